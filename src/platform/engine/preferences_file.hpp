#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The on-disk form of the preference store. All numbers are little-endian.
//
//   header   magic "\x89FTPREF\n" (8 bytes), format version (u32), body size in bytes (u32)
//   body     entry count (u32), then per entry, in ascending byte order of the keys:
//              type (u8: 1 int, 2 float, 3 text), key size (u32), key bytes,
//              value: int as i32, float as its IEEE-754 bits (u32), text as size (u32) + bytes
//   trailer  CRC-32 (IEEE, as in zlib) of header and body (u32)
//
// The size in the header tells truncation apart from damage; the checksum catches the rest.
namespace engine {

using PreferenceValue = std::variant<std::int32_t, float, std::string>;
// std::less<> so that lookups take a string_view without building a std::string.
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

namespace preferences_file {

inline constexpr std::string_view kMagic{
    "\x89"
    "FTPREF\n",
    8};
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::size_t kTrailerSize = 4;
// Far beyond any real set of preferences; bounds what a load reads into memory.
inline constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;

std::uint32_t crc32(std::string_view bytes);

// The file for these values, or nothing when they would exceed kMaxFileSize. Equal maps give
// equal bytes.
std::optional<std::string> encode(const PreferenceMap& values);

// Fills `values` from a whole file and returns true, or returns false with `problem` saying what
// is wrong, worded to follow "the file": "is truncated (10 of 96 bytes)". `values` is left alone
// on failure.
bool decode(std::string_view bytes, PreferenceMap& values, std::string& problem);

}  // namespace preferences_file
}  // namespace engine
