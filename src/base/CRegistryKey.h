#pragma once
// The per-user registry: one key/value file ($XDG_CONFIG_HOME/Halvern/registry.ini)
// whose sections are key paths such as "Software\Halvern\Common\Pro". A CRegistryKey
// holds one open key; writes go to the file at once (atomically).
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
