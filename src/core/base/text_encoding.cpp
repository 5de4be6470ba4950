/*
 * Checks, converts and shortens text held as bytes. The check steps by the length each lead byte
 * announces, the conversion takes one Windows-1252 byte at a time, and the cut backs up to the
 * start of a character.
 */
#include "core/base/text_encoding.h"

namespace {

// Windows-1252 0x80-0x9F; 0 marks the five unassigned codes.
constexpr char16_t CP1252_HIGH[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

std::size_t utf8_sequence_length(unsigned char c) {
    if (c < 0x80) return 1;
    // C0 and C1 could only begin overlong forms of ASCII, so they give 0.
    if ((c & 0xE0) == 0xC0) return c >= 0xC2 ? 2 : 0;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return c <= 0xF4 ? 4 : 0;
    return 0;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Three bytes are enough because the caller passes nothing above U+FFFD: 0x20AC becomes E2
        // 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

bool is_valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8_sequence_length(static_cast<unsigned char>(s[i]));
        // Tested before the loop below, which would otherwise read past the end on a truncated
        // sequence.
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

std::string cp1252_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        // From 0xA0 up the byte equals its code point, so only 0x80-0x9F needs the table.
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0xA0) append_utf8(out, CP1252_HIGH[c - 0x80] ? CP1252_HIGH[c - 0x80] : 0xFFFD);
        else append_utf8(out, c);
    }
    return out;
}

std::string cut_utf8(const std::string& text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return text;
    // text[n] is the first byte dropped; if it is a continuation byte, the cut would split a
    // character. For 61 E2 82 AC and a limit of 2, n falls to 1 and only 61 stays.
    std::size_t n = max_bytes;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}
