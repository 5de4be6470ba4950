#pragma once
// A colour scheme file: a fixed table of colour keys bound to a block of the scheme's
// own (not to the live settings), each key paired with the setting it stands for.
#include "core/base/CSettingsFile.h"
#include "core/base/settings_values.h"

struct COLOR_SCHEME_KEY {
    const char* section;
    const char* key;
    COLORREF def;
    COLORREF SETTINGS_VALUES::*setting;
};

class CColorSchemeFile : public CSettingsFile {
public:
    void bind_keys() override;
    void load(const std::string& path) override;

protected:
    CColorSchemeFile(const COLOR_SCHEME_KEY* keys, COLORREF* block, int count)
        : m_keys(keys), m_block(block), m_count(count) {}
    // The live setting of key `index`, or nullptr outside the table.
    static COLORREF* setting_of(const COLOR_SCHEME_KEY* keys, int count, int index);

private:
    const COLOR_SCHEME_KEY* m_keys;
    COLORREF* m_block;
    int m_count;
};
