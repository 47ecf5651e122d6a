/*
 * Checks the preference store mostly through real files in a temporary folder: values go in by the
 * setters, reach the disk by flush, save, open or destruction, and are read back by a second store
 * on the same path. Damaged files are cut or altered from one good encoding, while bodies with a
 * correct checksum are built by hand and given straight to the decoder. Log output is part of what
 * is checked, so a LogCapture has to exist before the call whose messages it should see. The last
 * test changes environment variables and puts them back.
 */
#include "platform/engine/preferences.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/log.hpp"
#include "platform/engine/preferences_file.hpp"
#include "support/named_cases.hpp"
#include "support/temp_dir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

using TempDir = test_support::TempDir;

using test_support::read_bytes;

// Replaces whatever the file held. Binary mode keeps the bytes exact, and the stream closes on
// return, so a store opened next sees the whole content.
void write_bytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Appends to the file name itself, giving "preferences.dat.damaged-1"; the / operator would name
// something inside a folder instead.
fs::path with_suffix(fs::path file, std::string_view suffix) {
  return file += suffix;
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator promises no order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  return names;
}

// Lets floats be compared by pattern: with == a NaN would differ from itself, and -0 would equal
// 0.
std::uint32_t bits(float f) {
  return std::bit_cast<std::uint32_t>(f);
}

// No test stores these values under a key it passes to expect_holds, so a returned fallback cannot
// be mistaken for stored data.
constexpr std::int32_t kIntFallback = -99;
constexpr float kFloatFallback = -9.5f;
constexpr std::string_view kTextFallback = "fallback";

// Checks that `key` holds exactly `expected`: the getter of its type returns it (floats to the
// bit) and the getters of the other types return their fallback.
void expect_holds(const Preferences& prefs, const std::string& key,
                  const PreferenceValue& expected) {
  // PrintToString escapes unprintable bytes, which some of the keys contain.
  SCOPED_TRACE("key " + testing::PrintToString(key));
  EXPECT_TRUE(prefs.has_key(key));
  // get_if yields null for a type the variant does not hold. For an expected int 7, get_int must
  // return 7, get_float -9.5 and get_string "fallback".
  const auto* i = std::get_if<std::int32_t>(&expected);
  const auto* f = std::get_if<float>(&expected);
  const auto* s = std::get_if<std::string>(&expected);
  EXPECT_EQ(prefs.get_int(key, kIntFallback), i ? *i : kIntFallback);
  EXPECT_EQ(bits(prefs.get_float(key, kFloatFallback)), bits(f ? *f : kFloatFallback));
  EXPECT_EQ(prefs.get_string(key, kTextFallback), s ? *s : std::string(kTextFallback));
}

void set_value(Preferences& prefs, const std::string& key, const PreferenceValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) prefs.set_int(key, *i);
  if (const auto* f = std::get_if<float>(&value)) prefs.set_float(key, *f);
  if (const auto* s = std::get_if<std::string>(&value)) prefs.set_string(key, *s);
}

std::string every_byte() {
  std::string all;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int c = 0; c < 256; ++c)
    all.push_back(static_cast<char>(c));
  return all;
}

const std::vector<std::pair<std::string, PreferenceValue>>& awkward_entries() {
  using namespace std::string_literals;
  // The s suffix keeps embedded NULs: "a\0b\0"s has four bytes, whereas a std::string made from
  // the plain literal would stop after "a". The list is built once and shared, so callers see the
  // same entries in the same order.
  static const std::vector<std::pair<std::string, PreferenceValue>> entries = {
      {"volume", std::int32_t{7}},
      {"lowest", std::numeric_limits<std::int32_t>::min()},
      {"highest", std::numeric_limits<std::int32_t>::max()},
      {"", std::int32_t{1}},
      {"ratio", 0.75f},
      {"negative zero", -0.0f},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"denormal", std::numeric_limits<float>::denorm_min()},
      {"nan with payload", std::bit_cast<float>(0x7FC12345u)},
      {"nul\0key"s, "a\0b\0"s},
      {"line\nbreak\r\n", "first\nsecond\n"s},
      {"empty text", ""s},
      {every_byte(), every_byte()},
  };
  return entries;
}

// gtest builds a new fixture for each test, so no test finds files left by another. dir_ must stay
// declared before file_, whose initialiser uses it.
class PreferencesTest : public testing::Test {
 protected:
  TempDir dir_;
  fs::path file_ = dir_.path() / "preferences.dat";
};

TEST_F(PreferencesTest, EveryTypeAndAnyBytesSurviveSaveAndLoad) {
  {
    Preferences prefs(file_);
    for (const auto& [key, value] : awkward_entries())
      set_value(prefs, key, value);
    ASSERT_TRUE(prefs.save());
  }
  // The file is read in the constructor on the next line, so the capture has to be in place first.
  LogCapture log;
  Preferences loaded(file_);
  EXPECT_TRUE(log.lines().empty());
  for (const auto& [key, value] : awkward_entries())
    expect_holds(loaded, key, value);
  // Keys are whole byte strings, not C strings cut at the first NUL.
  EXPECT_FALSE(loaded.has_key("nul"));
  EXPECT_FALSE(loaded.dirty());
}

TEST(Preferences, ASetReplacesTheValueAndItsTypeAtOnce) {
  Preferences prefs;
  prefs.set_int("k", 3);
  expect_holds(prefs, "k", std::int32_t{3});
  // A key has one value of one type: after this the int getter falls back instead of returning the
  // earlier 3.
  prefs.set_string("k", "text");
  expect_holds(prefs, "k", std::string("text"));
  prefs.set_float("k", 2.5f);
  expect_holds(prefs, "k", 2.5f);
  prefs.delete_key("k");
  EXPECT_FALSE(prefs.has_key("k"));
  EXPECT_EQ(prefs.get_float("k", kFloatFallback), kFloatFallback);
  prefs.set_int("a", 1);
  prefs.set_int("b", 2);
  prefs.delete_all();
  EXPECT_FALSE(prefs.has_key("a"));
  EXPECT_FALSE(prefs.has_key("b"));
}

TEST_F(PreferencesTest, SameContentGivesSameBytesWhateverTheOrderOfWrites) {
  const fs::path other = dir_.path() / "other.dat";
  {
    Preferences forward(file_);
    Preferences backward(other);
    const auto& entries = awkward_entries();
    for (auto it = entries.begin(); it != entries.end(); ++it)
      set_value(forward, it->first, it->second);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      set_value(backward, it->first, it->second);
    }
    // A key that was set and deleted must leave no trace in the bytes either.
    backward.set_int("removed again", 5);
    backward.delete_key("removed again");
    ASSERT_TRUE(forward.save());
    ASSERT_TRUE(backward.save());
  }
  EXPECT_EQ(read_bytes(file_), read_bytes(other));
}

TEST_F(PreferencesTest, FlushWritesOnlyWhenSomethingChanged) {
  Preferences prefs(file_);
  EXPECT_FALSE(prefs.dirty());
  // Having nothing to write counts as success, so the result does not tell whether a file was
  // written.
  EXPECT_TRUE(prefs.flush());
  EXPECT_FALSE(fs::exists(file_)) << "a missing file is not created until there is something new";

  prefs.set_int("speed", 40);
  prefs.set_float("zero", 0.0f);
  EXPECT_TRUE(prefs.dirty());
  ASSERT_TRUE(prefs.flush());
  EXPECT_FALSE(prefs.dirty());
  ASSERT_TRUE(fs::exists(file_));

  // A flush that writes anything would replace this marker.
  write_bytes(file_, "marker");
  // The setters compare with the stored value, and deleting an absent key is no change, so the
  // store stays clean and the flush leaves the marker alone.
  prefs.set_int("speed", 40);
  prefs.set_float("zero", 0.0f);
  prefs.delete_key("absent");
  EXPECT_FALSE(prefs.dirty()) << "writes that change nothing";
  EXPECT_TRUE(prefs.flush());
  EXPECT_EQ(read_bytes(file_), "marker");

  prefs.set_float("zero", -0.0f);
  EXPECT_TRUE(prefs.dirty()) << "-0 equals 0 but is a different value to store";
  prefs.set_float("zero", 0.0f);

  ASSERT_TRUE(prefs.save());
  EXPECT_NE(read_bytes(file_), "marker") << "save writes even without changes";
  // A second store on the same path reads what is on disk, not what `prefs` holds in memory.
  EXPECT_EQ(Preferences(file_).get_int("speed"), 40);
}

TEST_F(PreferencesTest, SaveCreatesMissingFolders) {
  const fs::path nested = dir_.path() / "a" / "b" / "preferences.dat";
  Preferences prefs(nested);
  prefs.set_string("name", "tractor");
  ASSERT_TRUE(prefs.flush());
  EXPECT_EQ(Preferences(nested).get_string("name"), "tractor");
}

TEST_F(PreferencesTest, DestructionWritesPendingChanges) {
  {
    Preferences prefs(file_);
    prefs.set_int("gear", 3);
    // Nothing calls flush or save, so the write comes from a destructor. Locals are destroyed in
    // reverse order: `moved` goes first with the pending change, and the moved-from `prefs` must
    // not then overwrite the file.
    Preferences moved(std::move(prefs));
  }
  EXPECT_EQ(Preferences(file_).get_int("gear"), 3);
}

TEST_F(PreferencesTest, OpenWritesTheOldFileBeforeLoadingTheNewOne) {
  const fs::path other = dir_.path() / "other.dat";
  {
    // The seed store writes its file when this block ends, before `prefs` opens it.
    Preferences seed(other);
    seed.set_int("from other", 2);
  }
  Preferences prefs(file_);
  prefs.set_int("from first", 1);
  // The pending "from first" has to reach the first file before the values are replaced, or it
  // would be lost.
  prefs.open(other);
  EXPECT_FALSE(prefs.has_key("from first"));
  EXPECT_EQ(prefs.get_int("from other"), 2);
  EXPECT_FALSE(prefs.dirty());
  EXPECT_EQ(Preferences(file_).get_int("from first"), 1);
}

// ---- Files that cannot be used -----------------------------------------------------------------

std::string good_file_bytes() {
  PreferenceMap values = {
      {"volume", std::int32_t{7}}, {"ratio", 0.5f}, {"player", std::string("Ann\nRow 2")}};
  return *preferences_file::encode(values);
}

std::string truncated_to(std::size_t size) {
  return good_file_bytes().substr(0, size);
}

// Flips a single bit, so the byte is sure to differ from the original. `at` must be below the size
// of the good file.
std::string with_flipped_byte(std::size_t at) {
  std::string bytes = good_file_bytes();
  bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
  return bytes;
}

struct BadFile {
  std::string name;
  std::string bytes;
};

// gtest uses this to print a parameter, so a failure shows the case's name and not its raw bytes.
std::ostream& operator<<(std::ostream& out, const BadFile& bad) {
  return out << bad.name;
}

// The offsets follow the file layout: magic in bytes 0 to 7, version in 8 to 11, body size in 12
// to 15, then the body, which begins with its entry count at 16, and the checksum in the last four
// bytes. A cut at 13 therefore ends one byte into the body size.
std::vector<BadFile> bad_files() {
  const std::size_t size = good_file_bytes().size();
  std::string newer = good_file_bytes();
  // The version is stored lowest byte first, so this alone makes it 2 as long as its other bytes
  // are zero.
  newer[8] = 2;
  return {
      {"Empty", ""},
      {"TruncatedInsideMagic", truncated_to(5)},
      {"TruncatedAfterMagic", truncated_to(8)},
      {"TruncatedInsideHeader", truncated_to(13)},
      {"TruncatedAfterHeader", truncated_to(16)},
      {"TruncatedToHalf", truncated_to(size / 2)},
      {"TruncatedByOneByte", truncated_to(size - 1)},
      {"FlippedInMagic", with_flipped_byte(0)},
      {"FlippedInVersion", with_flipped_byte(8)},
      {"FlippedInBodySize", with_flipped_byte(12)},
      {"FlippedInEntryCount", with_flipped_byte(16)},
      {"FlippedInValue", with_flipped_byte(size / 2)},
      {"FlippedInChecksum", with_flipped_byte(size - 1)},
      {"TrailingByte", good_file_bytes() + "x"},
      {"NewerVersion", newer},
      {"ForeignText", "[sound]\nvolume=7\n"},
      {"ForeignBinary", std::string("\x7F"
                                    "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0",
                                    18)},
  };
}

// Joins the temporary folder of the fixture with a parameter, so the test runs once per bad file,
// each time in a new folder.
class UnusableFileTest : public PreferencesTest, public testing::WithParamInterface<BadFile> {};

TEST_P(UnusableFileTest, IsReportedOnceKeptAsideAndReplacedByAFreshStore) {
  const std::string& bytes = GetParam().bytes;
  write_bytes(file_, bytes);
  const fs::path aside = with_suffix(file_, ".damaged-1");

  LogCapture log;
  Preferences prefs(file_);
  // An ASSERT, because front() below needs a line to exist.
  ASSERT_EQ(log.lines().size(), 1u);
  const LogLine& line = log.lines().front();
  EXPECT_TRUE(line.level == LogLevel::Warning || line.level == LogLevel::Error);
  EXPECT_TRUE(log.contains(file_.string())) << line.text;
  EXPECT_TRUE(log.contains(aside.string())) << line.text;

  // The unusable file is moved, not copied: its path is free again and its exact bytes are under
  // the new name.
  EXPECT_FALSE(fs::exists(file_));
  EXPECT_EQ(read_bytes(aside), bytes);
  // "volume" is in the good file that many cases derive from, so finding it would mean that part
  // of a rejected file had been loaded.
  EXPECT_FALSE(prefs.has_key("volume"));
  EXPECT_FALSE(prefs.dirty());

  log.clear();
  prefs.set_int("after", 1);
  ASSERT_TRUE(prefs.save());
  // Loading the replacement must log nothing, which the next line checks on the same capture.
  EXPECT_EQ(Preferences(file_).get_int("after"), 1);
  EXPECT_TRUE(log.lines().empty());
}

// The list is built when the tests are registered. The case names become part of the test names,
// so they must be unique and contain no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Preferences, UnusableFileTest, testing::ValuesIn(bad_files()),
                         test_support::CaseName{});

TEST_F(PreferencesTest, KeptAsideFilesNeverReplaceEarlierOnes) {
  LogCapture log;
  write_bytes(file_, "first bad file");
  { Preferences first(file_); }
  // The first store has moved its file aside by now, so the path is free for another bad file.
  // With ".damaged-1" taken, this one must go to ".damaged-2".
  write_bytes(file_, "second bad file");
  Preferences prefs(file_);

  EXPECT_EQ(read_bytes(with_suffix(file_, ".damaged-1")), "first bad file");
  EXPECT_EQ(read_bytes(with_suffix(file_, ".damaged-2")), "second bad file");
  EXPECT_EQ(log.count(with_suffix(file_, ".damaged-2").string()), 1);
}

TEST_F(PreferencesTest, AFolderInPlaceOfTheFileIsLeftAloneAndSavesFail) {
  // Makes preferences.dat itself a folder with something in it, so it can neither be read as a
  // file nor be replaced by one.
  fs::create_directories(file_ / "inside");
  LogCapture log;
  Preferences prefs(file_);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains(file_.string()));
  EXPECT_TRUE(fs::is_directory(file_ / "inside"));

  log.clear();
  prefs.set_int("k", 1);
  EXPECT_FALSE(prefs.flush());
  EXPECT_EQ(log.lines().size(), 1u);
  // The single name also shows that the folder was not moved aside as a damaged file would be.
  EXPECT_EQ(names_in(dir_.path()), std::vector<std::string>{"preferences.dat"})
      << "the temporary file is cleaned up";
}

// A way to make writing impossible. The test clears the obstacle by removing "blocker" from the
// top of the folder, so `make` must create a file of that name there.
struct WriteObstacle {
  std::string name;
  // Returns a file path whose folder cannot be made, given a fresh folder to build in.
  std::function<fs::path(const fs::path&)> make;
};

std::ostream& operator<<(std::ostream& out, const WriteObstacle& o) {
  return out << o.name;
}

class UnwritableTest : public PreferencesTest, public testing::WithParamInterface<WriteObstacle> {};

TEST_P(UnwritableTest, FlushFailsWithOneLogLineAndKeepsTheChanges) {
  const fs::path file = GetParam().make(dir_.path());
  Preferences prefs(file);
  prefs.set_int("k", 5);

  // Capturing starts after the store is opened, so the count below covers only the two failed
  // writes.
  LogCapture log;
  EXPECT_FALSE(prefs.flush());
  EXPECT_FALSE(prefs.save());
  ASSERT_EQ(log.lines().size(), 2u) << "one line per failed write";
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_TRUE(log.contains(file.string()));
  // A failed write must not clear the dirty flag, or the later flush would find nothing to do and
  // the change would be lost.
  EXPECT_TRUE(prefs.dirty());
  EXPECT_EQ(prefs.get_int("k"), 5);

  // With the file gone, the flush can create the missing folders and write the change that was
  // kept.
  fs::remove(dir_.path() / "blocker");
  EXPECT_TRUE(prefs.flush()) << "the changes are written once the way is clear";
  EXPECT_EQ(Preferences(file).get_int("k"), 5);
}

INSTANTIATE_TEST_SUITE_P(Preferences, UnwritableTest,
                         testing::Values(WriteObstacle{"ParentIsAFile",
                                                       [](const fs::path& dir) {
                                                         write_bytes(dir / "blocker", "x");
                                                         return dir / "blocker" / "preferences.dat";
                                                       }},
                                         WriteObstacle{"AncestorIsAFile",
                                                       [](const fs::path& dir) {
                                                         write_bytes(dir / "blocker", "x");
                                                         // Here the file sits one level higher, so the store
                                                         // fails while creating "sub" rather than the file's
                                                         // direct parent.
                                                         return dir / "blocker" / "sub" /
                                                                "preferences.dat";
                                                       }}),
                         test_support::CaseName{});

// ---- Decoding files whose checksum is right but whose body is not ------------------------------

std::string u32(std::uint32_t v) {
  std::string out;
  // Lowest byte first, whatever the byte order of the machine: 1000 is 0x3E8 and becomes E8 03 00
  // 00.
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<char>(v >> shift));
  return out;
}

std::string file_with_body(const std::string& body) {
  std::string out(preferences_file::kMagic);
  out += u32(preferences_file::kVersion) + u32(static_cast<std::uint32_t>(body.size())) + body;
  // The checksum covers magic, version, size and body, and is taken before it is appended. Because
  // it matches, the decoder has to find the fault in the body itself.
  return out + u32(preferences_file::crc32(out));
}

// Writes the tag, the key's length, the key and then the value as given. An int value is four bare
// bytes, while a text value must bring its own length in front.
std::string entry(char tag, const std::string& key, const std::string& value) {
  return std::string(1, tag) + u32(static_cast<std::uint32_t>(key.size())) + key + value;
}

TEST(PreferencesFile, RejectsBodiesNoWriterOfOursProduces) {
  const std::string int_value = u32(7);
  // The cases have lengths or counts that disagree with the bytes, or entries that may not occur.
  // "key longer than the body", for example, announces 1000 bytes of key and supplies two.
  const struct {
    const char* name;
    std::string body;
  } cases[] = {
      {"no entry count", ""},
      {"fewer entries than counted", u32(2) + entry(1, "a", int_value)},
      {"unknown type", u32(1) + entry(9, "a", int_value)},
      {"key longer than the body", u32(1) + "\x01" + u32(1000) + "ab"},
      {"text longer than the body", u32(1) + entry(3, "a", u32(1000) + "xy")},
      {"cut-off int", u32(1) + entry(1, "a", "\x07\0")},
      {"key twice", u32(2) + entry(1, "a", int_value) + entry(1, "a", int_value)},
      {"bytes after the last entry", u32(1) + entry(1, "a", int_value) + "z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with an entry so that a failed decode which clears the map or adds to it shows up in
    // the size check.
    PreferenceMap values = {{"untouched", std::int32_t{1}}};
    std::string problem;
    EXPECT_FALSE(preferences_file::decode(file_with_body(c.body), values, problem));
    EXPECT_TRUE(problem.starts_with("is malformed")) << problem;
    EXPECT_EQ(values.size(), 1u);
  }
  // The control case: if the helpers built broken files, the rejections above would prove nothing
  // about the bodies.
  PreferenceMap values;
  std::string problem;
  EXPECT_TRUE(
      preferences_file::decode(file_with_body(u32(1) + entry(1, "a", int_value)), values, problem))
      << "the helpers above build valid files: " << problem;
}

// ---- Where the file lives ----------------------------------------------------------------------

class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    // Copies the text, since a later setenv may invalidate the pointer from getenv. A variable
    // that was not set leaves saved_ without a value, and the destructor then unsets it again.
    if (const char* v = std::getenv(name)) saved_ = v;
  }
  ~EnvGuard() { set(saved_); }
  // A copy would restore the variable a second time, possibly undoing a later change.
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

  void set(const std::optional<std::string>& value) const {
    if (value) {
      ::setenv(name_, value->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(Preferences, DefaultPathFollowsTheEnvironment) {
  // The guards put both variables back when the test ends, even after a failed check, so later
  // tests in the process see the original values.
  const EnvGuard xdg("XDG_DATA_HOME");
  const EnvGuard home("HOME");
  const fs::path own = fs::path("farm-transport") / "preferences.dat";
  const fs::path here = fs::current_path();
  // XDG_DATA_HOME set to "/data" wins over HOME. With it unset, the path goes under HOME's
  // .local/share, and with both unset under .local/share in the current folder.
  const struct {
    std::optional<std::string> xdg, home;
    fs::path expected;
  } cases[] = {
      {"/data", "/home/ann", "/data" / own},
      {"", "/home/ann", "/home/ann/.local/share" / own},
      {std::nullopt, "/home/ann", "/home/ann/.local/share" / own},
      {std::nullopt, std::nullopt, here / ".local/share" / own},
      {"", "", here / ".local/share" / own},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.xdg) + " " + testing::PrintToString(c.home));
    // Both variables are set or unset for each case, so nothing carries over from the one before.
    xdg.set(c.xdg);
    home.set(c.home);
    EXPECT_EQ(Preferences::default_path(), c.expected);
  }
}

}  // namespace
}  // namespace engine
