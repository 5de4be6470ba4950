#pragma once
// The per-user registry: one key/value file ($XDG_CONFIG_HOME/Halvern/registry.ini)
// whose sections are key paths such as "Software\Halvern\Common\Pro". A CRegistryKey
// holds one open key; writes go to the file at once (atomically).
#include "core/base/win_types.h"

#include <string>

class CRegistryKey {
public:
    CRegistryKey() = default;
    ~CRegistryKey();
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    // The registry file of the current user.
    static std::string file_path();

    // Opens an existing key (create false) or opens it, making it when missing.
    bool open(const std::string& key, bool create);
    bool is_open() const { return m_open; }
    // Closes the key; true (success) also when none was open.
    bool close();

    bool query_string(const std::string& name, std::string& value) const;
    bool set_string(const std::string& name, const std::string& value);

private:
    std::string m_key;
    bool m_open = false;
};

// The application profile: HKEY_CURRENT_USER\Software\Halvern\<application title>\<section>.
std::string profile_key(const std::string& section);
int read_profile_int(const std::string& section, const std::string& name, int def);
std::string read_profile_string(const std::string& section, const std::string& name, const std::string& def);
bool write_profile_string(const std::string& section, const std::string& name, const std::string& value);
bool write_profile_int(const std::string& section, const std::string& name, int value);

// Colours are stored as "red green blue"; "None!" (any case) or a value that is not
// three numbers gives the default; each number counts modulo 256.
COLORREF read_profile_color(const std::string& section, const std::string& name, COLORREF def);
bool write_profile_color(const std::string& section, const std::string& name, COLORREF colour);
// Rectangles are stored as "left,top,right,bottom"; `rect` changes only when all four
// numbers are there.
void read_profile_rect(const std::string& section, const std::string& name, RECT& rect);
bool write_profile_rect(const std::string& section, const std::string& name, const RECT& rect);
// A font is fourteen values under its own section plus its colour under "Color". A
// section without a face name or height gives the fallback font when one is given.
void read_profile_font(const std::string& section, LOGFONT& font, COLORREF* colour, const LOGFONT* fallback);
bool write_profile_font(const std::string& section, const LOGFONT& font, COLORREF colour);
