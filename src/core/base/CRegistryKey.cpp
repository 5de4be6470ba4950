/*
 * Keeps string values in one ini file and builds the application profile on top of them. A
 * CRegistryKey remembers only a key name and whether it is open; open, query_string and set_string
 * each read the whole file again, so a change made through another object is seen by the next
 * call. A key must be opened before values can be read or set. The profile functions open a key of
 * their own for each call, and numbers, colours, rectangles and fonts all travel as text through
 * read_profile_string and write_profile_string.
 */
#include "core/base/CRegistryKey.h"

#include "core/base/CIniFile.h"
#include "core/base/ini_text.h"
#include "core/base/message_boxes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

namespace {

// A key is made with a section marker entry, so empty keys survive a rewrite.
constexpr const char* KEY_MARKER = "@";

// A false from here makes open, query_string and set_string give up before they write anything.
bool load(CIniFile& ini) { return ini.read(CRegistryKey::file_path()); }

bool same_text_ignoring_case(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts matter too: tolower is undefined for a negative char, which bytes above 127 can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A key exists once it has its marker entry, or any value: a section written by hand
// holds only its values.
bool key_exists(const CIniFile& ini, const std::string& key) {
    // The marker lookup settles the usual case; the scan is for sections that have values but no
    // marker.
    if (ini.find_entry(key, KEY_MARKER)) return true;
    return std::any_of(ini.m_entries.begin(), ini.m_entries.end(),
                       [&](const std::unique_ptr<INI_ENTRY>& e) { return same_text_ignoring_case(e->section, key); });
}

bool store(CIniFile& ini) {
    std::error_code ec;
    // With ec passed, a folder that cannot be made does not throw. The error is not looked at, so
    // the result depends on the write alone.
    std::filesystem::create_directories(std::filesystem::path(CRegistryKey::file_path()).parent_path(), ec);
    try {
        ini.write(CRegistryKey::file_path());
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

CRegistryKey::~CRegistryKey() { close(); }

std::string CRegistryKey::file_path() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // An empty variable counts as unset. With XDG_CONFIG_HOME unset and HOME set to /home/u, the
    // file is /home/u/.config/Halvern/registry.ini.
    if (config && *config) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "/tmp") + "/.config";
    }
    return base + "/Halvern/registry.ini";
}

bool CRegistryKey::open(const std::string& key, bool create) {
    // The earlier key is given up first, so after a failed open no key is open, not even the old
    // one.
    close();
    CIniFile ini;
    if (!load(ini)) return false;
    if (!key_exists(ini, key)) {
        if (!create) return false;
        ini.set_string(key, KEY_MARKER, "");
        // A new key must reach the file before the object counts as open.
        if (!store(ini)) return false;
    }
    m_key = key;
    m_open = true;
    return true;
}

bool CRegistryKey::close() {
    m_open = false;
    m_key.clear();
    return true;
}

bool CRegistryKey::query_string(const std::string& name, std::string& value) const {
    if (!m_open) return false;
    CIniFile ini;
    if (!load(ini)) return false;
    const INI_ENTRY* e = ini.find_entry(m_key, name);
    if (!e) return false;
    // The caller's value changes only on success; each failing path above leaves it as it was.
    value = e->value;
    return true;
}

bool CRegistryKey::set_string(const std::string& name, const std::string& value) {
    // The marker's name is reserved: a value stored under it would overwrite the marker entry.
    if (!m_open || name == KEY_MARKER) return false;
    CIniFile ini;
    if (!load(ini)) return false;
    // Every start records the same values again: an unchanged file is not written (and flushed) anew.
    const INI_ENTRY* old = ini.find_entry(m_key, name);
    // The marker is checked as well, so a section written by hand gets one on its first
    // set_string, even when the value itself is unchanged.
    if (old && old->value == value && ini.find_entry(m_key, KEY_MARKER)) return true;
    ini.set_string(m_key, KEY_MARKER, "");
    ini.set_string(m_key, name, value);
    return store(ini);
}

std::string profile_key(const std::string& section) {
    // The backslashes are just part of one flat section name; creating this key makes no entries
    // for its parents.
    return std::string("Software\\Halvern\\") + APPLICATION_TITLE + "\\" + section;
}

std::string read_profile_string(const std::string& section, const std::string& name, const std::string& def) {
    CRegistryKey key;
    std::string value;
    // The default stands in for an unreadable file, a missing key or a missing value. A value
    // stored as empty text is returned as empty.
    if (key.open(profile_key(section), false) && key.query_string(name, value)) return value;
    return def;
}

int read_profile_int(const std::string& section, const std::string& name, int def) {
    // The empty default makes a missing value and an empty one look alike, and both give def.
    const std::string text = read_profile_string(section, name, {});
    if (text.empty()) return def;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // If end has not moved, no digits were found: "abc" gives def, while "12px" gives 12.
    return end == text.c_str() ? def : static_cast<int>(v);
}

bool write_profile_string(const std::string& section, const std::string& name, const std::string& value) {
    CRegistryKey key;
    // The first value of a new section writes the file twice, once in open for the marker and once
    // in set_string.
    return key.open(profile_key(section), true) && key.set_string(name, value);
}

bool write_profile_int(const std::string& section, const std::string& name, int value) {
    return write_profile_string(section, name, ini_text::format_int(value));
}

// --- colours, rectangles and fonts ------------------------------------------------

namespace {

constexpr const char* NO_COLOR = "None!";
constexpr const char* NO_RECT = "none";
constexpr std::size_t MAX_RECT_TEXT = 50;

bool equals_ignoring_case(const std::string& a, const char* b) {
    const std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Reads `count` numbers separated by white space from the start of the text, as a
// C scanner of "%u %u ..." would; false when one is missing.
bool scan_numbers(std::string_view text, int* out, int count) {
    for (int i = 0; i < count; ++i) {
        std::size_t used = 0;
        out[i] = ini_text::parse_int_prefix(text, &used);
        // Nothing consumed means no number stands here. Earlier slots of out may be filled by
        // then, so callers use them only after true.
        if (used == 0) return false;
        text.remove_prefix(used);
    }
    return true;
}

}  // namespace

COLORREF read_profile_color(const std::string& section, const std::string& name, COLORREF def) {
    // A missing value reads as NO_COLOR, so it takes the same way to def as a stored one. Text
    // after the third number is ignored.
    const std::string text = read_profile_string(section, name, NO_COLOR);
    int rgb[3];
    if (equals_ignoring_case(text, NO_COLOR) || !scan_numbers(text, rgb, 3)) return def;
    return RGB(static_cast<unsigned>(rgb[0]), static_cast<unsigned>(rgb[1]), static_cast<unsigned>(rgb[2]));
}

bool write_profile_color(const std::string& section, const std::string& name, COLORREF colour) {
    return write_profile_string(section, name,
                                ini_text::format_int(static_cast<int>(GetRValue(colour))) + " " +
                                    ini_text::format_int(static_cast<int>(GetGValue(colour))) + " " +
                                    ini_text::format_int(static_cast<int>(GetBValue(colour))));
}

void read_profile_rect(const std::string& section, const std::string& name, RECT& rect) {
    const std::string text = read_profile_string(section, name, NO_RECT);
    // Unlike the colour word, "none" must match in case. Text of 50 characters or more is ignored
    // as a whole.
    if (text == NO_RECT || text.size() >= MAX_RECT_TEXT) return;
    // Empty pieces between commas do not count, as a tokenizer would skip them.
    int values[4];
    int found = 0;
    std::size_t start = 0;
    while (found < 4 && start <= text.size()) {
        // Without a further comma the piece runs to the end of the text, and start then passes the
        // size and ends the loop. "10,,20,30,40" gives 10, skips the empty piece at position 3,
        // and goes on to 20, 30 and 40.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start) values[found++] = ini_text::parse_int(std::string_view(text).substr(start, comma - start));
        start = comma + 1;
    }
    if (found < 4) return;
    rect = RECT{values[0], values[1], values[2], values[3]};
}

bool write_profile_rect(const std::string& section, const std::string& name, const RECT& rect) {
    return write_profile_string(section, name,
                                ini_text::format_int(rect.left) + "," + ini_text::format_int(rect.top) + "," +
                                    ini_text::format_int(rect.right) + "," + ini_text::format_int(rect.bottom));
}

namespace {

// The font values in their stored order; the last eight are bytes of the record.
struct FONT_KEY {
    const char* name;
    // Exactly one of the two member pointers is set in each row; the reader and the writer test
    // int_field to choose.
    std::int32_t LOGFONT::*int_field;
    std::uint8_t LOGFONT::*byte_field;
};
constexpr FONT_KEY FONT_KEYS[] = {
    {"Height", &LOGFONT::lfHeight, nullptr},
    {"Width", &LOGFONT::lfWidth, nullptr},
    {"Escapement", &LOGFONT::lfEscapement, nullptr},
    {"Orientation", &LOGFONT::lfOrientation, nullptr},
    {"Weight", &LOGFONT::lfWeight, nullptr},
    {"Italic", nullptr, &LOGFONT::lfItalic},
    {"Underline", nullptr, &LOGFONT::lfUnderline},
    {"StrikeOut", nullptr, &LOGFONT::lfStrikeOut},
    {"CharSet", nullptr, &LOGFONT::lfCharSet},
    {"OutPrecision", nullptr, &LOGFONT::lfOutPrecision},
    {"ClipPrecision", nullptr, &LOGFONT::lfClipPrecision},
    {"Quality", nullptr, &LOGFONT::lfQuality},
    {"PitchAndFamily", nullptr, &LOGFONT::lfPitchAndFamily},
};
constexpr const char* FACE_NAME_KEY = "FaceName";
constexpr const char* COLOR_KEY = "Color";

// At most size - 1 bytes, cut at a character boundary, and a terminating zero.
void copy_face_name(char (&out)[LF_FACESIZE], const std::string& name) {
    // If the first byte left out has the form 10xxxxxx, it continues a UTF-8 character, so the cut
    // moves back until the whole character is left out.
    std::size_t n = std::min(name.size(), static_cast<std::size_t>(LF_FACESIZE - 1));
    while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    // Clearing the whole array supplies the terminating zero and leaves no bytes of an earlier,
    // longer name.
    std::memset(out, 0, sizeof out);
    std::memcpy(out, name.data(), n);
}

}  // namespace

void read_profile_font(const std::string& section, LOGFONT& font, COLORREF* colour, const LOGFONT* fallback) {
    for (const FONT_KEY& key : FONT_KEYS) {
        const int value = read_profile_int(section, key.name, 0);
        // Missing values arrive as 0 and overwrite what the caller had in font. A byte field keeps
        // only the low eight bits, so 300 becomes 44.
        if (key.int_field) font.*key.int_field = value;
        else font.*key.byte_field = static_cast<std::uint8_t>(value);
    }
    copy_face_name(font.lfFaceName, read_profile_string(section, FACE_NAME_KEY, ""));
    // The fallback replaces the whole record, including fields that were read. The colour below is
    // read apart from it and defaults to 0, black.
    if ((font.lfFaceName[0] == '\0' || font.lfHeight == 0) && fallback) font = *fallback;
    if (colour) *colour = read_profile_color(section, COLOR_KEY, 0);
}

bool write_profile_font(const std::string& section, const LOGFONT& font, COLORREF colour) {
    bool ok = true;
    for (const FONT_KEY& key : FONT_KEYS) {
        const int value = key.int_field ? font.*key.int_field : font.*key.byte_field;
        // The call stands left of ok so that one failed write does not keep the remaining values
        // from being written.
        ok = write_profile_int(section, key.name, value) && ok;
    }
    // The length is bounded because a face name filling the whole array has no terminating zero.
    const std::size_t face_length = strnlen(font.lfFaceName, LF_FACESIZE);
    ok = write_profile_string(section, FACE_NAME_KEY, std::string(font.lfFaceName, face_length)) && ok;
    return write_profile_color(section, COLOR_KEY, colour) && ok;
}
