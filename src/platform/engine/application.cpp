#include "platform/engine/application.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/engine/log.hpp"

extern char** environ;

namespace engine {
namespace {

constexpr const char* kOpener = "xdg-open";
constexpr const char* kAppFolder = "farm-transport";

std::string env_or_empty(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string current_folder() {
  std::error_code ec;
  const auto cwd = std::filesystem::current_path(ec);
  return ec ? "." : cwd.string();
}

// The XDG data home; a relative value is invalid there and is ignored.
std::string data_home() {
  std::string xdg = env_or_empty("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return xdg;
  const std::string home = env_or_empty("HOME");
  if (!home.empty()) return home + "/.local/share";
  return current_folder();
}

}  // namespace

Application::~Application() {
  reap_openers();
}

void Application::open_url(std::string url) {
  opened_urls_.push_back(url);
  if (headless_) {
    Log::info("open url: " + url);
    return;
  }
  reap_openers();
  // The opener would take a leading dash as one of its options.
  if (url.empty() || url.front() == '-') {
    Log::warning("open url refused: \"" + url + "\"");
    return;
  }
  spawn_opener(url);
}

void Application::spawn_opener(const std::string& url) {
  std::string program = kOpener;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // Started directly, never through a shell, so nothing in the URL is interpreted.
  const int error = posix_spawnp(&pid, kOpener, nullptr, nullptr, argv, environ);
  if (error != 0) {
    Log::warning("open url failed: " + url + ": " + std::strerror(error));
    return;
  }
  openers_.push_back(pid);
}

void Application::reap_openers() {
  // Only our own children, by pid: waiting on any child would steal other code's exits.
  std::erase_if(openers_, [](pid_t pid) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    return done == pid || (done < 0 && errno == ECHILD);
  });
}

std::string Application::persistent_data_path() const {
  if (persistent_data_path_) return *persistent_data_path_;
  return data_home() + "/" + kAppFolder;
}

std::string Application::data_path() const {
  if (data_path_) return *data_path_;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.has_parent_path()) return current_folder();
  return exe.parent_path().string();
}

bool Application::create_directory(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return std::filesystem::is_directory(path, ec);
}

}  // namespace engine
