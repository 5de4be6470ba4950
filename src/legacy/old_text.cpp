/*
 * Converts single-byte Windows-1252 text to UTF-8, either a whole view or a fixed-width field cut
 * at its first zero byte. The field version only finds the length and passes the rest to the view
 * version.
 */
#include "legacy/old_text.h"

#include <cstring>

namespace {

// Windows-1252 0x80-0x9F; 0 marks the five unassigned codes (U+FFFD).
constexpr char16_t CP1252_HIGH[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Three bytes are the longest form needed, since no code point passed in exceeds U+FFFD. U+20AC
// comes out as E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string old_text_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        if (c < 0x80) append_utf8(out, c);
        else if (c < 0xA0) append_utf8(out, CP1252_HIGH[c - 0x80] ? CP1252_HIGH[c - 0x80] : 0xFFFD);
        else append_utf8(out, c);
    }
    return out;
}

std::string old_field_text(const uint8_t* field, uint32_t width) {
    // A field filled to its last byte has no terminator, so width then serves as the length.
    const void* end = std::memchr(field, 0, width);
    const std::size_t length = end ? static_cast<std::size_t>(static_cast<const uint8_t*>(end) - field) : width;
    return old_text_to_utf8(std::string_view(reinterpret_cast<const char*>(field), length));
}
