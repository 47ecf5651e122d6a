/*
 * Turns a preference map into one self-checking byte string and back, working purely in memory.
 * encode builds the body first, because the header needs its size, then wraps it in header and
 * checksum. decode works from the outside in: header, length, checksum, and only then the entries,
 * so the first check that fails decides what the caller is told. Writing helpers and BodyReader
 * mirror each other, so a layout change has to be made on both sides.
 */
#include "platform/engine/preferences_file.hpp"

#include <array>
#include <bit>

namespace engine::preferences_file {
namespace {

// These numbers are stored in files, so renumbering them would make existing files load wrongly. A
// new type also needs a higher bound in decode_body and a case in tag_of, put_value and
// read_value.
enum class Tag : std::uint8_t { Int = 1, Float = 2, Text = 3 };

// Entry i is byte i pushed through eight single-bit steps, which lets crc32 handle a whole byte
// per lookup. The polynomial is in its bit-reversed form, hence the shifts to the right.
constexpr std::array<std::uint32_t, 256> make_crc_table() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit)
      c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr auto kCrcTable = make_crc_table();

// Shifting keeps the byte order independent of the platform: 272 (0x110) becomes 10 01 00 00.
void put_u32(std::string& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Does no bounds check of its own: the caller must know that four bytes exist from `at` on.
std::uint32_t get_u32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return v;
}

// A size too big for 32 bits would be cut by the cast, but encode then finds the body over
// kMaxFileSize and discards it.
void put_sized(std::string& out, std::string_view bytes) {
  put_u32(out, static_cast<std::uint32_t>(bytes.size()));
  out.append(bytes);
}

void put_value(std::string& out, const PreferenceValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    put_u32(out, static_cast<std::uint32_t>(*i));
  } else if (const auto* f = std::get_if<float>(&value)) {
    // The bits, not a decimal form, so that every float (NaN payloads, -0) comes back unchanged.
    put_u32(out, std::bit_cast<std::uint32_t>(*f));
  } else {
    put_sized(out, std::get<std::string>(value));
  }
}

Tag tag_of(const PreferenceValue& value) {
  if (std::holds_alternative<std::int32_t>(value)) return Tag::Int;
  if (std::holds_alternative<float>(value)) return Tag::Float;
  return Tag::Text;
}

// Walks the body; every read is bounds-checked because a valid checksum only proves the bytes are
// the ones written, not that the writer was ours.
class BodyReader {
 public:
  explicit BodyReader(std::string_view body) : rest_(body) {}

  bool at_end() const { return rest_.empty(); }

  bool u8(std::uint8_t& v) {
    if (rest_.empty()) return false;
    v = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return true;
  }

  bool u32(std::uint32_t& v) {
    if (rest_.size() < 4) return false;
    v = get_u32(rest_, 0);
    rest_.remove_prefix(4);
    return true;
  }

  // The size is compared with what is left before anything is copied, so a bogus size allocates
  // nothing. A failure may already have consumed the size bytes, so reading cannot resume after
  // it.
  bool sized(std::string& v) {
    std::uint32_t size = 0;
    if (!u32(size) || rest_.size() < size) return false;
    v.assign(rest_.substr(0, size));
    rest_.remove_prefix(size);
    return true;
  }

 private:
  std::string_view rest_;
};

bool read_value(BodyReader& reader, std::uint8_t tag, PreferenceValue& value) {
  std::uint32_t bits = 0;
  switch (static_cast<Tag>(tag)) {
    case Tag::Int:
      if (!reader.u32(bits)) return false;
      value = static_cast<std::int32_t>(bits);
      return true;
    case Tag::Float:
      if (!reader.u32(bits)) return false;
      value = std::bit_cast<float>(bits);
      return true;
    case Tag::Text: {
      std::string text;
      if (!reader.sized(text)) return false;
      value = std::move(text);
      return true;
    }
  }
  return false;
}

bool fail(std::string& problem, std::string text) {
  problem = std::move(text);
  return false;
}

bool decode_body(std::string_view body, PreferenceMap& values, std::string& problem) {
  BodyReader reader(body);
  std::uint32_t count = 0;
  if (!reader.u32(count)) return fail(problem, "is malformed (no entry count)");
  PreferenceMap decoded;
  // The count is not trusted for reserving memory; one that is too large simply ends in a failed
  // read.
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t tag = 0;
    std::string key;
    PreferenceValue value;
    if (!reader.u8(tag) || !reader.sized(key)) return fail(problem, "is malformed (cut-off entry)");
    // Checked before read_value, whose false would otherwise be reported as a cut-off value.
    if (tag < 1 || tag > 3) return fail(problem, "is malformed (unknown value type)");
    if (!read_value(reader, tag, value)) return fail(problem, "is malformed (cut-off value)");
    if (!decoded.emplace(std::move(key), std::move(value)).second) {
      return fail(problem, "is malformed (a key appears twice)");
    }
  }
  if (!reader.at_end()) return fail(problem, "is malformed (bytes after the last entry)");
  values = std::move(decoded);
  return true;
}

}  // namespace

std::uint32_t crc32(std::string_view bytes) {
  // Starting from all ones makes leading zero bytes affect the result. Empty input gives 0, as the
  // final inversion cancels the start value.
  std::uint32_t c = 0xFFFFFFFFu;
  for (char ch : bytes)
    c = kCrcTable[(c ^ static_cast<std::uint8_t>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::optional<std::string> encode(const PreferenceMap& values) {
  std::string body;
  put_u32(body, static_cast<std::uint32_t>(values.size()));
  // std::map iterates in key order, which makes the output deterministic.
  for (const auto& [key, value] : values) {
    body.push_back(static_cast<char>(tag_of(value)));
    put_sized(body, key);
    put_value(body, value);
    // Stops an oversized store early; the check after the loop also counts header and trailer.
    if (body.size() > kMaxFileSize) return std::nullopt;
  }
  if (kHeaderSize + body.size() + kTrailerSize > kMaxFileSize) return std::nullopt;

  std::string out;
  out.reserve(kHeaderSize + body.size() + kTrailerSize);
  out.append(kMagic);
  put_u32(out, kVersion);
  put_u32(out, static_cast<std::uint32_t>(body.size()));
  out.append(body);
  // The checksum is computed before put_u32 appends to the string, so it covers header and body
  // but not itself.
  put_u32(out, crc32(out));
  return out;
}

bool decode(std::string_view bytes, PreferenceMap& values, std::string& problem) {
  if (bytes.empty()) return fail(problem, "is empty");
  // Compares only as many bytes as both sides have, so a file cut inside the magic, say after 3
  // bytes, passes here and is reported as truncated below.
  if (kMagic.substr(0, bytes.size()) != bytes.substr(0, kMagic.size())) {
    return fail(problem, "is not a preferences file (unknown header)");
  }
  const std::size_t minimum = kHeaderSize + kTrailerSize;
  if (bytes.size() < minimum) {
    return fail(problem, "is truncated (" + std::to_string(bytes.size()) + " bytes, at least " +
                             std::to_string(minimum) + " expected)");
  }
  // Tested before size and checksum, so that another format version is named as such and not taken
  // for damage.
  const std::uint32_t version = get_u32(bytes, 8);
  if (version != kVersion) {
    return fail(problem, "has an unsupported format version (" + std::to_string(version) + ")");
  }
  const std::size_t expected = minimum + get_u32(bytes, 12);
  if (bytes.size() < expected) {
    return fail(problem, "is truncated (" + std::to_string(bytes.size()) + " of " +
                             std::to_string(expected) + " bytes)");
  }
  if (bytes.size() > expected) {
    return fail(problem, "is damaged (" + std::to_string(bytes.size() - expected) +
                             " unexpected bytes at the end)");
  }
  // For an empty store the body is just the 4-byte count: expected is 24, the checksum covers
  // bytes 0 to 19 and is stored at 20.
  const std::string_view covered = bytes.substr(0, expected - kTrailerSize);
  if (crc32(covered) != get_u32(bytes, expected - kTrailerSize)) {
    return fail(problem, "is damaged (checksum mismatch)");
  }
  return decode_body(covered.substr(kHeaderSize), values, problem);
}

}  // namespace engine::preferences_file
