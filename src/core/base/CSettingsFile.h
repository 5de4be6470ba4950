#pragma once
// Ties program variables to entries of an ini file. A subclass lists its settings in
// bind_keys; load fills every bound variable from a file (or its default) and save
// writes them all back, keeping entries that no binding names.
#include "core/base/CIniFile.h"
#include "core/base/win_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum SETTING_TYPE : std::int32_t {
    SETTING_TYPE_INT = 0,
    SETTING_TYPE_STRING = 1,
    SETTING_TYPE_RECT = 2,
    SETTING_TYPE_COLOR = 3,
    SETTING_TYPE_DOUBLE = 4,
};

struct SETTING_BINDING {
    SETTING_TYPE type = SETTING_TYPE_INT;
    std::string section;
    std::string key;
    void* address = nullptr;  // not owned
    // The default, in the field that matches the type.
    std::int64_t default_int = 0;  // integer or colour
    double default_double = 0.0;
    RECT default_rect;
    std::string default_string;
};

class CSettingsFile {
public:
    CSettingsFile();
    virtual ~CSettingsFile();
    CSettingsFile(const CSettingsFile&) = delete;
    CSettingsFile& operator=(const CSettingsFile&) = delete;

    virtual void bind_keys() = 0;
    // Stores every bound variable and writes the file. Returns false without touching
    // the file when the last load found it there but unreadable: it holds settings
    // this run never saw, so it is never replaced by them. Throws CIniFileException
    // when the file cannot be written; the old file stays.
    virtual bool save(const std::string& path);
    virtual void load(const std::string& path);

    // Like save, but shows "Unable to save %s.\n%s" instead of throwing; false on failure.
    bool save_and_report(const std::string& path);

    void bind_int(const std::string& section, const std::string& key, std::int32_t* address, std::int32_t def);
    void bind_string(const std::string& section, const std::string& key, std::string* address, const std::string& def);
    void bind_color(const std::string& section, const std::string& key, COLORREF* address, COLORREF def);
    void bind_double(const std::string& section, const std::string& key, double* address, double def);
    void add_binding(SETTING_BINDING binding);

    bool load_failed() const { return m_load_failed; }
    // Why the last load could not read its file ("Permission denied", ...); empty when it could.
    const std::string& load_failure() const { return m_load_failure; }

    const std::vector<std::unique_ptr<SETTING_BINDING>>& bindings() const { return m_bindings; }
    CIniFile& ini() { return m_ini; }

protected:
    // Empties the binding list and binds afresh (so defaults computed at bind time are current).
    void rebind();
    void store_bound_values();

    std::vector<std::unique_ptr<SETTING_BINDING>> m_bindings;
    CIniFile m_ini;

private:
    bool m_load_failed = false;
    std::string m_failed_path;
    std::string m_load_failure;
};
