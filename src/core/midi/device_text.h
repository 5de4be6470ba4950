#pragma once
// Line and field handling shared by the device, style patch and port/channel files:
// reading lines safely, comma fields, lenient numbers, name fields cut at a
// character boundary, and atomic saves.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace devtext {

// Longest line kept; the rest of a longer line is dropped so that no file can make
// us hold an unbounded line.
inline constexpr std::size_t MAX_LINE_BYTES = 4096;

// Reads one line without its line end ("\n" and any carriage returns before it).
// Control characters other than tab become blanks. Lines that are not valid UTF-8
// are taken as Windows-1252 and converted.
// Returns false at the end of the file or on a read error (see std::ferror).
bool read_text_line(std::FILE* file, std::string& line);

// Fields separated by commas; a run of commas is one separator, so no field is empty.
std::vector<std::string> split_fields(std::string_view line);

// Decimal number after optional leading blanks, with an optional sign, up to the
// first non-digit; 0 when there is none. Saturates at the 32-bit range.
std::int32_t parse_decimal(std::string_view field);

inline std::uint8_t low_byte(std::int32_t v) { return static_cast<std::uint8_t>(v & 0xFF); }

void trim_trailing_blanks(std::string& s);

// At most max_bytes of s, never splitting a UTF-8 sequence.
std::string cut_utf8(std::string_view s, std::size_t max_bytes);

// Copies text into a fixed field of `size` bytes: cut to size - 1 bytes at a
// character boundary, the rest zero-filled.
void copy_name(char* field, std::size_t size, std::string_view text);

// Length of a fixed name field up to its NUL (or its whole size).
std::string_view field_text(const char* field, std::size_t size);

bool equals_ignore_case(std::string_view a, std::string_view b);


}  // namespace devtext
