#include "platform/engine/log.hpp"

#include <cstdio>
#include <exception>
#include <string>
#include <utility>

namespace engine {
namespace {

Log::Sink& sink() {
  static Log::Sink s;
  return s;
}

LogLevel& min_level() {
  static LogLevel level = LogLevel::Debug;
  return level;
}

}  // namespace

const char* to_string(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::write(LogLevel level, std::string_view text) {
  if (level < min_level()) return;
  if (sink()) {
    sink()(LogLine{level, std::string(text)});
    return;
  }
  std::fprintf(stderr, "[%s] %.*s\n", to_string(level), static_cast<int>(text.size()), text.data());
}

void Log::failure(std::string_view what) {
  std::string line(what);
  line += " failed";
  if (std::current_exception()) {
    try {
      throw;
    } catch (const std::exception& e) {
      line += ": ";
      line += e.what();
    } catch (...) {
      // Not a std::exception: there is no reason to add.
    }
  }
  error(line);
}

Log::Sink Log::set_sink(Sink s) {
  return std::exchange(sink(), std::move(s));
}

void Log::set_min_level(LogLevel level) {
  min_level() = level;
}

LogCapture::LogCapture() {
  previous_ = Log::set_sink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
  Log::set_sink(std::move(previous_));
}

int LogCapture::count(std::string_view fragment) const {
  int n = 0;
  for (const auto& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace engine
