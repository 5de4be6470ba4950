#pragma once
// Text forms of the typed values held in ini files. Parsing and formatting never
// depend on the process locale, and parsers never read past the text they are given.
#include "core/base/win_types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ini_text {

bool is_blank(char c);
// Without the blanks (space, tab, CR, LF, VT, FF) at either end.
std::string_view trim(std::string_view s);
std::string_view trim_left(std::string_view s);
// The program's one trimmed copy of a text.
std::string trimmed(std::string_view s);

// Leading white space, optional sign, decimal digits up to the first other character;
// no digits gives 0. Values beyond 32 bits are held at the nearest limit.
std::int32_t parse_int(std::string_view s);
// Same, and reports how many characters the number took (0 when there were no digits).
std::int32_t parse_int_prefix(std::string_view s, std::size_t* used);
std::string format_int(std::int32_t v);

// Leading white space, then the longest decimal number (sign, digits, point, exponent); else 0.0.
double parse_double(std::string_view s);
// "%-10f": six decimals, left-aligned and padded with blanks to ten characters.
std::string format_double(double v);

// "left top right bottom"; an empty text gives the default.
RECT parse_rect(std::string_view s, const RECT& def);
std::string format_rect(const RECT& r);

// "#rrggbb" in either letter case after trimming; anything else gives the default.
COLORREF parse_color(std::string_view s, COLORREF def);
// "#" and six lower-case hex digits, red first.
std::string format_color(COLORREF c);

// Runs of decimal digits give the bytes (modulo 256) until count are found; the rest
// are fill. Returns how many numbers were found.
std::size_t parse_byte_list(std::string_view s, std::uint8_t* out, std::size_t count, std::uint8_t fill);
// Each byte as a decimal number followed by one blank.
std::string format_byte_list(const std::uint8_t* bytes, std::size_t count);

}  // namespace ini_text
