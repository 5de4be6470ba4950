/*
 * Keeps ini text as a flat list of entries plus a hash index over section and key. m_entries owns
 * the entries and m_buckets holds plain pointers to them, so both must change together, as they do
 * in add_entry and clear. Reading goes through parse_text to add_entry, where the first of two
 * duplicates stays, while the setters go through set_value, which overwrites. Typed getters
 * convert the stored text at each call. Writing sorts the list and builds the text from the
 * entries alone, so comment lines of a file that was read are not carried over.
 */
#include "core/base/CIniFile.h"

#include "core/base/CIniFileException.h"
#include "core/base/atomic_file.h"
#include "core/base/ini_text.h"
#include "core/base/message_boxes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only A to Z change, whatever the locale. hash_text and equal_nocase both rely on this, so names
// that match land in the same bucket.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

// Bytes count as unsigned, so those above 127 sort after ASCII, and a prefix sorts before the
// longer name: "Tab" before "Table".
int compare_nocase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(fold(a[i]));
        const auto cb = static_cast<unsigned char>(fold(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool is_comment_start(char c) { return c == '/' || c == ';' || c == '#' || c == '\''; }

}  // namespace

int CIniFileException::cause_from_errno(int err) { return file_cause_of_errno(err); }

CIniFile::CIniFile() : m_buckets(BUCKET_COUNT) {}

CIniFile::~CIniFile() = default;

// Section and key run together with no mark between them, so "ab", "c" and "a", "bc" hash alike;
// find_entry tells them apart by comparing both texts.
std::uint32_t CIniFile::hash_text(std::string_view section, std::string_view key, int kind) {
    std::uint32_t h = 0;
    auto each = [&](auto&& step) {
        // Going through signed char gives the same hash where plain char is unsigned: byte 0xE9
        // enters as 0xFFFFFFE9.
        for (char c : section) step(static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(fold(c)))));
        for (char c : key) step(static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(fold(c)))));
    };
    switch (kind) {
    default:
    case 0:
        h = 19;
        // For "a" and "b": 19 * 33 + 97 = 724, then 724 * 33 + 98 = 23990, which bucket_of reduces
        // to 4709.
        each([&](std::uint32_t c) { h = h * 33 + c; });
        break;
    case 1:
    case 2:  // the PJW form with these constants gives the ELF values
        each([&](std::uint32_t c) {
            h = (h << 4) + c;
            // The top four bits are folded into bits 4 to 7 and then cleared, so h stays below
            // 2^28.
            const std::uint32_t g = h & 0xF0000000u;
            if (g) h ^= g >> 24;
            h &= ~g;
        });
        break;
    case 3:
        h = 17944;
        each([&](std::uint32_t c) { h = (h << 1) ^ c; });
        h *= 21859;
        break;
    case 4: {
        // A bitwise CRC, high bit first, with polynomial 0x8005. Only the low byte of c is used,
        // so sign extension has no effect here.
        std::uint16_t crc = 0;
        each([&](std::uint32_t c) {
            crc ^= static_cast<std::uint16_t>((c & 0xFF) << 8);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x8005) : static_cast<std::uint16_t>(crc << 1);
        });
        h = crc;
        break;
    }
    }
    return h;
}

// Uses m_hash_kind as it is at the call: changing it while entries are held would send lookups to
// other buckets.
std::size_t CIniFile::bucket_of(std::string_view section, std::string_view key) const {
    return hash_text(section, key, m_hash_kind) % BUCKET_COUNT;
}

INI_ENTRY* CIniFile::find_entry(std::string_view section, std::string_view key) const {
    for (INI_ENTRY* e : m_buckets[bucket_of(section, key)])
        if (equal_nocase(e->section, section) && equal_nocase(e->key, key)) return e;
    return nullptr;
}

INI_ENTRY* CIniFile::add_entry(std::string_view section, std::string_view key, std::string_view value) {
    auto& bucket = m_buckets[bucket_of(section, key)];
    for (INI_ENTRY* e : bucket)
        if (equal_nocase(e->section, section) && equal_nocase(e->key, key)) return nullptr;  // first one wins
    // The entry sits on the heap by itself, so the bucket's pointer survives growth and sorting of
    // m_entries.
    auto entry = std::make_unique<INI_ENTRY>(INI_ENTRY{std::string(section), std::string(key), std::string(value)});
    INI_ENTRY* raw = entry.get();
    m_entries.push_back(std::move(entry));
    bucket.push_back(raw);
    return raw;
}

// An existing entry keeps its spelling of section and key; only the value changes.
INI_ENTRY* CIniFile::set_value(std::string_view section, std::string_view key, std::string_view value) {
    if (INI_ENTRY* e = find_entry(section, key)) {
        e->value.assign(value);
        return e;
    }
    return add_entry(section, key, value);
}

std::string CIniFile::get_string(std::string_view section, std::string_view key, std::string_view def) const {
    const INI_ENTRY* e = find_entry(section, key);
    return e ? e->value : std::string(def);
}

// The default stands in only for a missing entry. A value that is present goes to parse_int
// without it, unlike get_rect and get_color, which pass the default on to the parser.
std::int32_t CIniFile::get_int(std::string_view section, std::string_view key, std::int32_t def) const {
    const INI_ENTRY* e = find_entry(section, key);
    return e ? ini_text::parse_int(e->value) : def;
}

INI_ENTRY* CIniFile::set_int(std::string_view section, std::string_view key, std::int32_t value) {
    return set_value(section, key, ini_text::format_int(value));
}

double CIniFile::get_double(std::string_view section, std::string_view key, double def) const {
    const INI_ENTRY* e = find_entry(section, key);
    return e ? ini_text::parse_double(e->value) : def;
}

INI_ENTRY* CIniFile::set_double(std::string_view section, std::string_view key, double value) {
    return set_value(section, key, ini_text::format_double(value));
}

RECT CIniFile::get_rect(std::string_view section, std::string_view key, const RECT& def) const {
    const INI_ENTRY* e = find_entry(section, key);
    return e ? ini_text::parse_rect(e->value, def) : def;
}

INI_ENTRY* CIniFile::set_rect(std::string_view section, std::string_view key, const RECT& value) {
    return set_value(section, key, ini_text::format_rect(value));
}

COLORREF CIniFile::get_color(std::string_view section, std::string_view key, COLORREF def) const {
    const INI_ENTRY* e = find_entry(section, key);
    return e ? ini_text::parse_color(e->value, def) : def;
}

INI_ENTRY* CIniFile::set_color(std::string_view section, std::string_view key, COLORREF value) {
    return set_value(section, key, ini_text::format_color(value));
}

void CIniFile::get_byte_list(std::string_view section, std::string_view key, std::uint8_t* buffer,
                             std::size_t count, std::uint8_t fill) const {
    const INI_ENTRY* e = find_entry(section, key);
    // A missing entry is parsed as empty text, so the parser still gets to handle the buffer.
    ini_text::parse_byte_list(e ? std::string_view(e->value) : std::string_view(), buffer, count, fill);
}

INI_ENTRY* CIniFile::set_byte_list(std::string_view section, std::string_view key, const std::uint8_t* bytes,
                                   std::size_t count) {
    return set_value(section, key, ini_text::format_byte_list(bytes, count));
}

void CIniFile::clear() {
    for (auto& bucket : m_buckets) bucket.clear();
    m_entries.clear();
}

void CIniFile::parse_text(std::string_view text) {
    std::string section;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = ini_text::trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || is_comment_start(line[0])) continue;
        if (line[0] == '[') {
            const std::string_view rest = line.substr(1);
            // Without a ']' find gives npos and the whole rest of the line becomes the name.
            section.assign(rest.substr(0, rest.find(']')));
            continue;
        }
        // Entries before the first header, or after "[]", belong to no section and are skipped.
        if (section.empty()) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0) continue;
        // The cut is at the first '=', so "a=b=c" gives key "a" and value "b=c".
        add_entry(section, ini_text::trim(line.substr(0, eq)), ini_text::trim(line.substr(eq + 1)));
    }
}

bool CIniFile::read(const std::string& path) {
    clear();
    m_read_failed = false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        // lstat does not follow links, so a dangling link counts as something that exists and sets
        // the failure flag.
        struct stat st;
        // Only a path that names nothing at all counts as "no file yet".
        m_read_failed = ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
        return !m_read_failed;
    }
    std::string text;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    // Must be asked before fclose. Parsing waits until the whole file is in, so a read error
    // leaves the model empty, not half filled.
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) {
        m_read_failed = true;
        return false;
    }
    parse_text(text);
    return true;
}

// add_entry keeps section and key pairs unique, so the result does not depend on the order of
// insertion.
void CIniFile::sort_entries() {
    std::sort(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) {
        const int s = compare_nocase(a->section, b->section);
        return s != 0 ? s < 0 : compare_nocase(a->key, b->key) < 0;
    });
}

std::string CIniFile::to_text() {
    // Sorting brings the entries of a section together; without it a header would be repeated
    // whenever the section changes.
    sort_entries();
    std::string out;
    const INI_ENTRY* previous = nullptr;
    for (const auto& e : m_entries) {
        if (!previous || !equal_nocase(previous->section, e->section)) {
            if (previous) out += "\r\n";
            out += '[';
            out += e->section;
            out += "]\r\n";
        }
        out += e->key;
        out += '=';
        out += e->value;
        out += "\r\n";
        previous = e.get();
    }
    return out;
}

void CIniFile::write(const std::string& path) {
    if (m_entries.empty()) return;
    const std::string text = to_text();

    // A nonzero result is an errno value, turned here into the cause number that callers show.
    if (const int err = write_file_atomically(path, text))
        throw CIniFileException(CIniFileException::cause_from_errno(err), path);
}

// Each name is compared only with the last one listed, so call sort_entries first, or a section
// scattered through the list appears more than once.
void CIniFile::list_sections() {
    m_sections.clear();
    for (const auto& e : m_entries)
        if (m_sections.empty() || m_sections.back() != e->section) m_sections.push_back(e->section);
}
