#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The engine's log: one line per call, to stderr by default. Tests capture it with LogCapture.
class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void write(LogLevel level, std::string_view text);
  static void debug(std::string_view text) { write(LogLevel::Debug, text); }
  static void info(std::string_view text) { write(LogLevel::Info, text); }
  static void warning(std::string_view text) { write(LogLevel::Warning, text); }
  static void error(std::string_view text) { write(LogLevel::Error, text); }
  // For the exception being handled (call it inside a catch block): writes "<what> failed:
  // <reason>" at error level, or "<what> failed" for something that is no std::exception.
  // Game code may throw anything; the engine logs it here and goes on.
  static void failure(std::string_view what);

  // Replaces where lines go; an empty sink restores stderr. Returns the previous sink.
  static Sink set_sink(Sink sink);
  // Lines below this level are dropped (Debug by default).
  static void set_min_level(LogLevel level);
};

const char* to_string(LogLevel level);

// Collects every line written while it lives (and still forwards nothing to stderr).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  // Number of captured lines that contain the fragment.
  int count(std::string_view fragment) const;
  bool contains(std::string_view fragment) const { return count(fragment) > 0; }
  void clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  Log::Sink previous_;
};

}  // namespace engine
