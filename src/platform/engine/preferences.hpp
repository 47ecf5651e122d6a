#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/engine/preferences_file.hpp"

namespace engine {

// Small persistent settings: 32-bit ints, floats and text, each under a text key. Keys and text
// may hold any bytes, NUL and newlines included.
//
// Changes live in memory until flush() or save() writes the whole store to its file. A write
// replaces the file atomically (temporary file, fsync, rename, fsync of the folder), so a crash
// at any moment leaves either the previous file or the new one, whole.
//
// A file that cannot be read is never silently dropped: it is moved aside to
// "<file>.damaged-N", one log line says so, and the store starts empty.
//
// Nothing here throws on I/O trouble; failures are logged and reported through return values.
class Preferences {
 public:
  // A store that lives in memory only; flush() and save() have nothing to do.
  Preferences() = default;
  explicit Preferences(std::filesystem::path file);
  // Writes pending changes, so that a store going away loses nothing.
  ~Preferences();

  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;
  Preferences(Preferences&& other) noexcept;
  Preferences& operator=(Preferences&& other) noexcept;

  // Writes pending changes to the current file, if any, then binds to `file` and replaces the
  // contents with what it holds (a missing file is an empty store). An empty path makes the store
  // memory only.
  void open(std::filesystem::path file);
  // The bound file; empty for a memory-only store.
  const std::filesystem::path& file() const { return file_; }

  // $XDG_DATA_HOME/farm-transport/preferences.dat, falling back to ~/.local/share when
  // XDG_DATA_HOME is unset or empty, and to the current directory when HOME is.
  static std::filesystem::path default_path();

  // An absent key, or one holding another type, gives the fallback.
  std::int32_t get_int(std::string_view key, std::int32_t fallback = 0) const;
  float get_float(std::string_view key, float fallback = 0.0f) const;
  std::string get_string(std::string_view key, std::string_view fallback = {}) const;

  // A set replaces whatever the key held, whatever its type.
  void set_int(std::string_view key, std::int32_t value);
  void set_float(std::string_view key, float value);
  void set_string(std::string_view key, std::string_view value);

  bool has_key(std::string_view key) const;
  void delete_key(std::string_view key);
  void delete_all();

  // True when the contents differ from what was last written or loaded.
  bool dirty() const { return dirty_; }
  // Writes the file if dirty. False (one log line, still dirty) when the write fails.
  bool flush();
  // Writes the file even when nothing changed. False (one log line, still dirty) on failure.
  bool save();

 private:
  template <class T>
  const T* find_as(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
  }
  void put(std::string_view key, PreferenceValue value);
  void load();

  std::filesystem::path file_;
  PreferenceMap values_;
  bool dirty_ = false;
};

}  // namespace engine
