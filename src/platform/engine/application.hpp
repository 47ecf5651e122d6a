#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace engine {

// The running program as the game sees it: platform, quitting, URLs, and where files live.
class Application {
 public:
  enum class Platform { Desktop, Android, IPhone, WindowsPhone };

  Application() = default;
  // Reaps the openers that have already finished; the rest are left to the system at exit.
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  Platform platform() const { return platform_; }
  void set_platform(Platform platform) { platform_ = platform; }

  // Asks the engine to stop; it acts on the request once the current frame ends.
  void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }
  void clear_quit() { quit_requested_ = false; }

  // Headless (the default, for tests and servers) only logs the URL; otherwise the desktop
  // opener is started for it and not waited for. Every URL is recorded either way.
  bool headless() const { return headless_; }
  void set_headless(bool headless) { headless_ = headless; }
  void open_url(std::string url);
  const std::vector<std::string>& opened_urls() const { return opened_urls_; }

  // Collects openers that have exited so none is left a zombie; open_url does it too.
  void reap_openers();
  // Openers started and not yet reaped.
  std::size_t running_openers() const { return openers_.size(); }

  // Saved games and settings: $XDG_DATA_HOME/farm-transport, or ~/.local/share/farm-transport.
  std::string persistent_data_path() const;
  void set_persistent_data_path(std::string path) { persistent_data_path_ = std::move(path); }
  // Shipped data: the executable's folder, or the current folder when that is unknown.
  std::string data_path() const;
  void set_data_path(std::string path) { data_path_ = std::move(path); }

  // Creates the folder and any missing parents; true if it is a folder afterwards.
  static bool create_directory(const std::string& path);

 private:
  void spawn_opener(const std::string& url);

  Platform platform_ = Platform::Desktop;
  bool quit_requested_ = false;
  bool headless_ = true;
  std::vector<std::string> opened_urls_;
  std::vector<pid_t> openers_;
  std::optional<std::string> persistent_data_path_;
  std::optional<std::string> data_path_;
};

}  // namespace engine
