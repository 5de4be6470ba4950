/*
 * Binds each colour key of a fixed table to the same index in the scheme's own block, and looks up
 * live settings by index.
 */
#include "core/base/CColorSchemeFile.h"

void CColorSchemeFile::bind_keys() {
    for (int i = 0; i < m_count; ++i) bind_color(m_keys[i].section, m_keys[i].key, &m_block[i], m_keys[i].def);
}

void CColorSchemeFile::load(const std::string& path) {
    rebind();
    CSettingsFile::load(path);
}

COLORREF* CColorSchemeFile::setting_of(const COLOR_SCHEME_KEY* keys, int count, int index) {
    if (index < 0 || index >= count) return nullptr;
    return &(g_settings_values.*keys[index].setting);
}
