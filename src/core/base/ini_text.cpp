/*
 * Turns numbers, rectangles, colours and byte lists into text and back. Parsers work on views of
 * the caller's text and copy none of it, so a view returned by trim lives no longer than that
 * text. Bad input raises no error: each parser falls back to zero, a limit, a default or a fill
 * value. The rectangle and byte formats are built on the integer functions, so a change to those
 * reaches them as well.
 */
#include "core/base/ini_text.h"

#include <array>
#include <charconv>
#include <limits>

namespace ini_text {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trim_left(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && is_blank(s[i])) ++i;
    return s.substr(i);
}

std::string_view trim(std::string_view s) {
    s = trim_left(s);
    std::size_t n = s.size();
    while (n > 0 && is_blank(s[n - 1])) --n;
    return s.substr(0, n);
}

std::string trimmed(std::string_view s) { return std::string(trim(s)); }

static bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A caller can use the reported length to go on reading behind the number. It includes leading
// blanks and the sign, so " -12x" gives -12 and 4.
std::int32_t parse_int_prefix(std::string_view s, std::size_t* used) {
    std::size_t i = 0;
    while (i < s.size() && is_blank(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t first_digit = i;
    std::int64_t value = 0;
    // One above the largest positive value, because -2147483648 has a magnitude that the positive
    // range lacks.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < s.size() && is_digit(s[i]); ++i) {
        // Once the value is past the limit, further digits are consumed but not added. The 64-bit
        // value therefore cannot overflow, and the reported length still covers the whole number.
        if (value <= limit) value = value * 10 + (s[i] - '0');
    }
    // A lone sign or blanks alone count as 0 characters, even though the index has moved past
    // them.
    if (used) *used = i == first_digit ? 0 : i;
    if (i == first_digit) return 0;
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::int32_t parse_int(std::string_view s) { return parse_int_prefix(s, nullptr); }

std::string format_int(std::int32_t v) {
    // The longest result, "-2147483648", has 11 characters, so the conversion cannot run out of
    // room.
    std::array<char, 16> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return std::string(buf.data(), res.ptr);
}

double parse_double(std::string_view s) {
    s = trim_left(s);
    std::size_t i = 0;
    bool negative = false;
    // The sign is taken off here because from_chars accepts no leading '+'.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    // Counts digits on both sides of the point, so "5." and ".5" are numbers while "." alone is
    // not.
    std::size_t digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // The exponent is taken only if a digit follows, so "2e" and "2e+" are read as 2.
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && is_digit(s[j])) {
            while (j < s.size() && is_digit(s[j])) ++j;
            i = j;
        }
    }
    double value = 0.0;
    auto res = std::from_chars(s.data() + start, s.data() + i, value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone here; answer as the C runtime does.
        const std::string_view number = s.substr(start, i - start);
        const std::size_t e = number.find_first_of("eE");
        // "1e-400" is too small and becomes 0, while "1e400" becomes infinity.
        const bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (res.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

std::string format_double(double v) {
    // The largest double has 309 digits before the point; with sign, point and six decimals it
    // needs 317 characters.
    std::array<char, 400> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, 6);
    std::string out = res.ec == std::errc() ? std::string(buf.data(), res.ptr) : std::string("0.000000");
    // 1.5 gives "1.500000", eight characters, so two blanks follow.
    if (out.size() < 10) out.append(10 - out.size(), ' ');
    return out;
}

RECT parse_rect(std::string_view s, const RECT& def) {
    s = trim_left(s);
    if (s.empty()) return def;
    // Numbers that are absent stay 0 instead of taking the default's value: "10 20" gives 10, 20,
    // 0, 0. The default applies only to a text that is empty or blank.
    std::int32_t v[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        if (s.empty()) break;
        v[k] = parse_int(s);
        // Only a space ends a number's field here; other characters up to it are dropped, so "10px
        // 20" reads as 10 and 20.
        const std::size_t blank = s.find(' ');
        if (blank == std::string_view::npos) break;
        s = trim_left(s.substr(blank + 1));
    }
    return RECT{v[0], v[1], v[2], v[3]};
}

std::string format_rect(const RECT& r) {
    return format_int(r.left) + ' ' + format_int(r.top) + ' ' + format_int(r.right) + ' ' + format_int(r.bottom);
}

static int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

COLORREF parse_color(std::string_view s, COLORREF def) {
    s = trim(s);
    if (s.size() != 7 || s[0] != '#') return def;
    unsigned part[3];
    for (int k = 0; k < 3; ++k) {
        // The pairs stand at positions 1, 3 and 5, so "#ff8000" gives 255, 128 and 0. The length
        // test above keeps these indexes inside the text.
        const int hi = hex_value(s[1 + 2 * k]);
        const int lo = hex_value(s[2 + 2 * k]);
        if (hi < 0 || lo < 0) return def;
        part[k] = static_cast<unsigned>(hi * 16 + lo);
    }
    return RGB(part[0], part[1], part[2]);
}

std::string format_color(COLORREF c) {
    static const char digits[] = "0123456789abcdef";
    std::string out = "#";
    for (unsigned v : {GetRValue(c), GetGValue(c), GetBValue(c)}) {
        // The high half of the byte comes first: 200 is 12 times 16 plus 8 and gives "c8".
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

std::size_t parse_byte_list(std::string_view s, std::uint8_t* out, std::size_t count, std::uint8_t fill) {
    std::size_t found = 0;
    std::size_t i = 0;
    while (found < count && i < s.size()) {
        // Whatever is not a digit separates numbers, a minus sign included, so "-5" is read as 5.
        if (!is_digit(s[i])) {
            ++i;
            continue;
        }
        unsigned value = 0;
        // Masking after each digit gives the same remainder as masking at the end, without
        // overflow on long runs. "300" goes 3, 30, 300 and is stored as 44.
        for (; i < s.size() && is_digit(s[i]); ++i) value = (value * 10 + static_cast<unsigned>(s[i] - '0')) & 0xFF;
        out[found++] = static_cast<std::uint8_t>(value);
    }
    for (std::size_t k = found; k < count; ++k) out[k] = fill;
    return found;
}

std::string format_byte_list(const std::uint8_t* bytes, std::size_t count) {
    std::string out;
    // A byte takes at most three digits and a blank.
    out.reserve(count * 4);
    for (std::size_t k = 0; k < count; ++k) {
        out += format_int(bytes[k]);
        out += ' ';
    }
    return out;
}

}  // namespace ini_text
