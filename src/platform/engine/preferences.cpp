#include "platform/engine/preferences.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/engine/log.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempMarker = ".tmp-";
constexpr std::string_view kTempPattern = "XXXXXX";
constexpr std::string_view kAsideMarker = ".damaged-";
// Only reached if something keeps producing damaged files; stops the search from running forever.
constexpr int kMaxAsideSlots = 10000;

std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

std::error_code last_error() {
  return {errno, std::system_category()};
}

bool fail(std::string& failure, std::string_view step, std::error_code ec) {
  failure = std::string(step) + " (" + ec.message() + ")";
  return false;
}

fs::path folder_of(const fs::path& file) {
  fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

bool same_value(const PreferenceValue& a, const PreferenceValue& b) {
  // Floats compare by bits: 0.0 == -0.0 would hide a change, NaN != NaN would invent one.
  const auto* fa = std::get_if<float>(&a);
  const auto* fb = std::get_if<float>(&b);
  if (fa && fb) return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(*fb);
  return a == b;
}

// ---- Writing ----------------------------------------------------------------------------------

bool write_all(int fd, std::string_view bytes, std::string& failure) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(failure, "writing the temporary file failed", last_error());
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Makes the rename itself durable; without it a power cut could bring back the old directory entry.
bool sync_folder(const fs::path& folder, std::string& failure) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fail(failure, "opening the folder to sync it failed", last_error());
  // EINVAL: the file system cannot sync a folder, and there is nothing better to do.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  const std::error_code ec = last_error();
  ::close(fd);
  return ok || fail(failure, "syncing the folder failed", ec);
}

// Fills the temporary file and makes its contents durable before it may replace the real one.
bool fill_temp_file(int fd, std::string_view bytes, std::string& failure) {
  if (!write_all(fd, bytes, failure)) return false;
  if (::fsync(fd) != 0) return fail(failure, "syncing the temporary file failed", last_error());
  return true;
}

bool write_atomically(const fs::path& file, std::string_view bytes, std::string& failure) {
  const fs::path folder = folder_of(file);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return fail(failure, "creating the folder " + quoted(folder) + " failed", ec);

  // A unique name, so two processes saving at once cannot write into each other's file.
  std::string temp = file.string();
  temp.append(kTempMarker).append(kTempPattern);
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail(failure, "creating a temporary file failed", last_error());

  bool ok = fill_temp_file(fd, bytes, failure);
  if (::close(fd) != 0 && ok) ok = fail(failure, "closing the temporary file failed", last_error());
  if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
    ok = fail(failure, "replacing the file failed", last_error());
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  return sync_folder(folder, failure);
}

// ---- Loading ----------------------------------------------------------------------------------

enum class ReadResult { Missing, NotRegular, Rejected, Read };

ReadResult read_open_file(int fd, std::string& bytes, std::string& problem) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    problem = "cannot be examined (" + last_error().message() + ")";
    return ReadResult::Rejected;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > preferences_file::kMaxFileSize) {
    problem = "is too large to be a preferences file (" + std::to_string(st.st_size) + " bytes)";
    return ReadResult::Rejected;
  }
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = "cannot be read (" + last_error().message() + ")";
      return ReadResult::Rejected;
    }
    if (n == 0) break;  // Shrank since fstat; decoding will report it as cut off.
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return ReadResult::Read;
}

ReadResult read_file(const fs::path& file, std::string& bytes, std::string& problem) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) return ReadResult::Missing;
  if (ec) {
    problem = "cannot be examined (" + ec.message() + ")";
    return ReadResult::Rejected;
  }
  if (!fs::is_regular_file(status)) return ReadResult::NotRegular;

  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    problem = "cannot be opened (" + last_error().message() + ")";
    return ReadResult::Rejected;
  }
  const ReadResult result = read_open_file(fd, bytes, problem);
  ::close(fd);
  return result;
}

bool hard_links_unsupported(int error) {
  // ENOTSUP and EOPNOTSUPP are one value on Linux but not everywhere.
  return error == EPERM || error == ENOTSUP ||
         error == EOPNOTSUPP ||  // NOLINT(misc-redundant-expression)
         error == ENOSYS;
}

// Moves `file` to the first free "<file>.damaged-N". A hard link claims the new name atomically,
// so an earlier kept-aside file is never replaced, even by another process doing the same; where
// the file system has no hard links, a rename after checking the name is free has to do.
bool move_aside(const fs::path& file, fs::path& aside, std::error_code& ec) {
  for (int n = 1; n <= kMaxAsideSlots; ++n) {
    aside = file;
    aside += kAsideMarker;
    aside += std::to_string(n);
    if (::link(file.c_str(), aside.c_str()) == 0) {
      ::unlink(file.c_str());
      return true;
    }
    if (errno == EEXIST) continue;
    if (!hard_links_unsupported(errno)) {
      ec = last_error();
      return false;
    }
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(aside, ignored))) continue;
    if (::rename(file.c_str(), aside.c_str()) == 0) return true;
    ec = last_error();
    return false;
  }
  ec = std::make_error_code(std::errc::file_exists);
  return false;
}

void keep_aside(const fs::path& file, const std::string& problem) {
  const std::string what = "Preferences file " + quoted(file) + " " + problem;
  fs::path aside;
  std::error_code ec;
  if (!move_aside(file, aside, ec)) {
    Log::error(what + " and could not be moved aside (" + ec.message() +
               "); starting with empty preferences, the next save replaces it");
    return;
  }
  std::string ignored;
  sync_folder(folder_of(file), ignored);
  Log::warning(what + "; moved it to " + quoted(aside) + " and started with empty preferences");
}

// A save killed midway leaves its temporary file behind, and nothing will ever finish it. Another
// process saving this very moment would lose its temporary file too, but then its rename fails
// and it keeps its changes for the next save, so removing is safe.
void remove_leftover_temp_files(const fs::path& file) {
  const std::string prefix = file.filename().string() + std::string(kTempMarker);
  std::error_code ec;
  for (fs::directory_iterator it(folder_of(file), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == prefix.size() + kTempPattern.size() && name.starts_with(prefix)) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

}  // namespace

// ---- Preferences ------------------------------------------------------------------------------

Preferences::Preferences(fs::path file) {
  open(std::move(file));
}

Preferences::~Preferences() {
  flush();
}

Preferences::Preferences(Preferences&& other) noexcept
    : file_(std::exchange(other.file_, {})),
      values_(std::move(other.values_)),
      dirty_(std::exchange(other.dirty_, false)) {}

Preferences& Preferences::operator=(Preferences&& other) noexcept {
  if (this != &other) {
    flush();
    file_ = std::exchange(other.file_, {});
    values_ = std::move(other.values_);
    dirty_ = std::exchange(other.dirty_, false);
  }
  return *this;
}

void Preferences::open(fs::path file) {
  flush();
  file_ = std::move(file);
  values_.clear();
  dirty_ = false;
  if (!file_.empty()) load();
}

void Preferences::load() {
  remove_leftover_temp_files(file_);
  std::string bytes;
  std::string problem;
  switch (read_file(file_, bytes, problem)) {
    case ReadResult::Missing:
      return;
    case ReadResult::NotRegular:
      Log::error("Preferences file " + quoted(file_) +
                 " is not a regular file; left it in place and started with empty preferences");
      return;
    case ReadResult::Read:
      if (preferences_file::decode(bytes, values_, problem)) return;
      break;
    case ReadResult::Rejected:
      break;
  }
  keep_aside(file_, problem);
}

fs::path Preferences::default_path() {
  const fs::path own = fs::path("farm-transport") / "preferences.dat";
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / own;
  fs::path home;
  if (const char* env = std::getenv("HOME"); env && *env) {
    home = env;
  } else {
    std::error_code ec;
    home = fs::current_path(ec);
    if (ec) home = ".";
  }
  return home / ".local" / "share" / own;
}

std::int32_t Preferences::get_int(std::string_view key, std::int32_t fallback) const {
  const auto* v = find_as<std::int32_t>(key);
  return v ? *v : fallback;
}

float Preferences::get_float(std::string_view key, float fallback) const {
  const auto* v = find_as<float>(key);
  return v ? *v : fallback;
}

std::string Preferences::get_string(std::string_view key, std::string_view fallback) const {
  const auto* v = find_as<std::string>(key);
  return v ? *v : std::string(fallback);
}

void Preferences::set_int(std::string_view key, std::int32_t value) {
  put(key, value);
}

void Preferences::set_float(std::string_view key, float value) {
  put(key, value);
}

void Preferences::set_string(std::string_view key, std::string_view value) {
  put(key, std::string(value));
}

void Preferences::put(std::string_view key, PreferenceValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (!same_value(it->second, value)) {
    it->second = std::move(value);
  } else {
    return;  // Unchanged, so no reason to write the file again.
  }
  dirty_ = true;
}

bool Preferences::has_key(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void Preferences::delete_key(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Preferences::delete_all() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool Preferences::flush() {
  return !dirty_ || save();
}

bool Preferences::save() {
  if (file_.empty()) return true;
  std::string failure;
  const std::optional<std::string> bytes = preferences_file::encode(values_);
  if (!bytes) {
    failure = "the preferences exceed the size limit of the file";
  } else if (write_atomically(file_, *bytes, failure)) {
    dirty_ = false;
    return true;
  }
  Log::error("Could not save preferences to " + quoted(file_) + ": " + failure +
             "; the changes stay in memory");
  return false;
}

}  // namespace engine
