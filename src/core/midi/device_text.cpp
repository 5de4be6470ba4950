/*
 * Turns raw file bytes into lines, fields, numbers and fixed-size names for the device code. A
 * line is cut to a maximum length, freed of control characters and made valid UTF-8 before it is
 * split at commas. Names are cut at character boundaries, so a stored name stays readable.
 */
#include "core/midi/device_text.h"

#include "core/base/text_encoding.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace devtext {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Changes ASCII letters only; the bytes of UTF-8 sequences pass unchanged, so "É" and "é" compare
// as different.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool read_text_line(std::FILE* file, std::string& line) {
    line.clear();
    bool any = false;
    bool cut = false;
    for (;;) {
        const int c = std::getc(file);
        if (c == EOF) break;
        any = true;
        if (c == '\n') break;
        if (line.size() < MAX_LINE_BYTES) line += static_cast<char>(c);
        else cut = true;
    }
    // A last line without a line end still counts, as does an empty line; a line broken off by a
    // read error is dropped.
    if (!any || std::ferror(file)) return false;
    // cut_utf8 checks the first byte it drops, so the limit is one below the line's length. A
    // split sequence would fail the UTF-8 check below and have the whole line converted.
    if (cut) line = cut_utf8(line, MAX_LINE_BYTES - 1);  // never end inside a UTF-8 sequence
    while (!line.empty() && line.back() == '\r') line.pop_back();
    // Control characters have no place in these files; as blanks they cannot cut a
    // name short (NUL) or vanish on the next read (a carriage return at a line end).
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') c = ' ';
    if (!is_valid_utf8(line)) line = cp1252_to_utf8(line);
    return true;
}

// For example ",a,,b," gives "a" and "b": an empty field vanishes and the later ones move up.
std::vector<std::string> split_fields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ',') ++i;
        if (i >= line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ',') ++i;
        fields.emplace_back(line.substr(start, i - start));
    }
    return fields;
}

std::int32_t parse_decimal(std::string_view f) {
    std::size_t i = 0;
    while (i < f.size() && (is_blank(f[i]) || f[i] == '\n' || f[i] == '\r' || f[i] == '\v' || f[i] == '\f')) ++i;
    bool negative = false;
    if (i < f.size() && (f[i] == '+' || f[i] == '-')) negative = f[i++] == '-';
    std::int64_t v = 0;
    for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i) {
        v = v * 10 + (f[i] - '0');
        // Stops one past INT32_MAX: further digits cannot overflow, and "-2147483648" is still
        // read exactly.
        if (v > static_cast<std::int64_t>(INT32_MAX) + 1) v = static_cast<std::int64_t>(INT32_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    return static_cast<std::int32_t>(v);
}

void trim_trailing_blanks(std::string& s) {
    while (!s.empty() && is_blank(s.back())) s.pop_back();
}

std::string cut_utf8(std::string_view s, std::size_t max_bytes) {
    if (s.size() <= max_bytes) return std::string(s);
    // s[n] is the first byte dropped. For "é" (C3 A9) with max_bytes 1, s[1] is a continuation
    // byte, so n falls to 0 and the result is empty.
    std::size_t n = max_bytes;
    // Step back over continuation bytes so that no sequence is split.
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return std::string(s.substr(0, n));
}

void copy_name(char* field, std::size_t size, std::string_view text) {
    if (size == 0) return;
    // The cut text is a separate copy, so the field may be cleared even when text points into it.
    const std::string cut = cut_utf8(text.substr(0, std::min(text.size(), text.find('\0'))), size - 1);
    std::memset(field, 0, size);
    std::memcpy(field, cut.data(), cut.size());
}

std::string_view field_text(const char* field, std::size_t size) {
    const void* nul = std::memchr(field, 0, size);
    return std::string_view(field, nul ? static_cast<const char*>(nul) - field : size);
}

bool equals_ignore_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace devtext
