/*
 * Keeps no file contents between calls: a key object holds just its section path and an open flag,
 * and each open, query or set reads the INI file anew. The profile functions sit on top, opening a
 * temporary key under the application's path for one read or write. Writing creates a missing key;
 * reading does not, and falls back to the caller's default.
 */
#include "base/CRegistryKey.h"

#include "base/CIniFile.h"
#include "base/message_boxes.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// A key exists once it has a section marker entry, so empty keys survive a rewrite.
constexpr const char* KEY_MARKER = "@";

bool load(CIniFile& ini) { return ini.read(CRegistryKey::file_path()); }

bool store(CIniFile& ini) {
    std::error_code ec;
    // The error code keeps this call from throwing, since it stands outside the try block.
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
    // A variable that is set but empty counts as unset.
    if (config && *config) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "/tmp") + "/.config";
    }
    return base + "/Halvern/registry.ini";
}

bool CRegistryKey::open(const std::string& key, bool create) {
    // Any earlier key is closed first, so a failed open leaves the object closed.
    close();
    CIniFile ini;
    if (!load(ini)) return false;
    if (!ini.find_entry(key, KEY_MARKER)) {
        if (!create) return false;
        ini.set_string(key, KEY_MARKER, "");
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
    value = e->value;
    return true;
}

bool CRegistryKey::set_string(const std::string& name, const std::string& value) {
    // The marker's name is reserved, so no value can be stored under it.
    if (!m_open || name == KEY_MARKER) return false;
    CIniFile ini;
    if (!load(ini)) return false;
    // Puts the marker back in case the section vanished from the file after open; without it a
    // later open would not find the key.
    ini.set_string(m_key, KEY_MARKER, "");
    ini.set_string(m_key, name, value);
    return store(ini);
}

std::string profile_key(const std::string& section) {
    return std::string("Software\\Halvern\\") + APPLICATION_TITLE + "\\" + section;
}

std::string read_profile_string(const std::string& section, const std::string& name, const std::string& def) {
    CRegistryKey key;
    std::string value;
    if (key.open(profile_key(section), false) && key.query_string(name, value)) return value;
    return def;
}

int read_profile_int(const std::string& section, const std::string& name, int def) {
    const std::string text = read_profile_string(section, name, {});
    if (text.empty()) return def;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // Leading digits are enough: "12abc" gives 12, while "abc", where strtol consumes nothing,
    // gives def.
    return end == text.c_str() ? def : static_cast<int>(v);
}

bool write_profile_string(const std::string& section, const std::string& name, const std::string& value) {
    CRegistryKey key;
    return key.open(profile_key(section), true) && key.set_string(name, value);
}
