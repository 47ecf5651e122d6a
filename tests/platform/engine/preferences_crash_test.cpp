// A process killed at a random moment while saving must leave a whole file behind: the one from
// before the save or the one from after it, never a mix and never a fragment.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "platform/engine/log.hpp"
#include "platform/engine/preferences.hpp"
#include "support/temp_dir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 40;
// Stops early rather than overrun on a slow disk; every round done is still checked in full.
constexpr auto kTimeBudget = std::chrono::seconds(4);
constexpr int kMaxKillDelayMicros = 12000;
constexpr auto kSaverLifetime = std::chrono::seconds(10);

using TempDir = test_support::TempDir;

using test_support::read_bytes;

// The two contents differ in every value and in their number of keys, and are large enough
// (tens of kilobytes) that a save takes a while to write.
enum class Content { A, B };

void fill(Preferences& prefs, Content content) {
  const bool a = content == Content::A;
  prefs.delete_all();
  prefs.set_string("content", a ? "A" : "B");
  for (int i = 0; i < (a ? 300 : 340); ++i) {
    const std::string key = "setting-" + std::to_string(i);
    prefs.set_string(key, std::string(100, a ? 'a' : 'b') + std::to_string(i));
    prefs.set_int(key + "-count", a ? i : -i);
  }
}

std::string bytes_of(Content content) {
  TempDir dir;
  const fs::path file = dir.path() / "reference.dat";
  Preferences prefs(file);
  fill(prefs, content);
  EXPECT_TRUE(prefs.save());
  return read_bytes(file);
}

// Runs in the child: saves B, A, B, A... until killed, telling the parent after the first save so
// that the kill falls among saves rather than before them.
[[noreturn]] void save_until_killed(const fs::path& file, int ready_fd) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // Never outlive a test that died.
  Preferences prefs(file);
  const auto give_up = Clock::now() + kSaverLifetime;
  for (int i = 0; Clock::now() < give_up; ++i) {
    fill(prefs, i % 2 == 0 ? Content::B : Content::A);
    if (!prefs.save()) ::_exit(2);
    if (i == 0 && ::write(ready_fd, "r", 1) != 1) ::_exit(3);
  }
  ::_exit(4);
}

// Starts a saver on `file`, kills it after `delay` and returns its wait status.
int kill_saver_after(const fs::path& file, std::chrono::microseconds delay) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    save_until_killed(file, ready[1]);
  }
  ::close(ready[1]);
  char signal_byte = 0;
  const bool started = pid > 0 && ::read(ready[0], &signal_byte, 1) == 1;
  ::close(ready[0]);
  if (started) std::this_thread::sleep_for(delay);
  int status = -1;
  if (pid > 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  return status;
}

TEST(PreferencesCrash, AKilledSaveLeavesTheOldOrTheNewFileWhole) {
  const std::string a = bytes_of(Content::A);
  const std::string b = bytes_of(Content::B);
  ASSERT_NE(a, b);

  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delay_micros(0, kMaxKillDelayMicros);
  const auto deadline = Clock::now() + kTimeBudget;
  int rounds = 0;
  for (; rounds < kRounds && Clock::now() < deadline; ++rounds) {
    SCOPED_TRACE("round " + std::to_string(rounds));
    TempDir dir;
    const fs::path file = dir.path() / "preferences.dat";
    {
      Preferences first(file);
      fill(first, Content::A);
      ASSERT_TRUE(first.save());
    }

    const int status = kill_saver_after(file, std::chrono::microseconds(delay_micros(random)));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the saver stopped on its own, wait status " << status;

    const std::string found = read_bytes(file);
    ASSERT_TRUE(found == a || found == b) << "a file of " << found.size() << " bytes, neither "
                                          << a.size() << " (A) nor " << b.size() << " (B)";
    LogCapture log;
    Preferences loaded(file);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(loaded.get_string("content"), found == a ? "A" : "B");
    // Loading clears away the temporary file of the killed save.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  }
  EXPECT_GE(rounds, 5) << "too few rounds fit in the time budget to mean anything";
}

}  // namespace
}  // namespace engine
