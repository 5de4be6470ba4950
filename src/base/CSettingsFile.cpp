/*
 * Ties program variables to entries of an INI file through a list of bindings, each with a type, a
 * section, a key, an address and a default. load fills the variables from the file; save copies
 * them back into m_ini and writes it. Both then take a snapshot of the values as text, which
 * has_changes compares with the present ones, so code may change a bound variable directly without
 * telling this class. Bindings must be in place before load, since only bound variables are
 * filled.
 */
#include "base/CSettingsFile.h"

#include "base/CIniFileException.h"
#include "base/ini_text.h"
#include "base/message_boxes.h"

CSettingsFile::CSettingsFile() = default;
CSettingsFile::~CSettingsFile() = default;

// The binding holds a raw address, so the variable must outlive it and have exactly the type the
// tag names: load, save and the snapshot cast the address by that tag alone.
void CSettingsFile::add_binding(SETTING_BINDING binding) {
    m_bindings.push_back(std::make_unique<SETTING_BINDING>(std::move(binding)));
}

void CSettingsFile::bind_int(const std::string& section, const std::string& key, std::int32_t* address,
                             std::int32_t def) {
    SETTING_BINDING b;
    b.type = SETTING_TYPE_INT;
    b.section = section;
    b.key = key;
    b.address = address;
    b.default_int = def;
    add_binding(std::move(b));
}

void CSettingsFile::bind_string(const std::string& section, const std::string& key, std::string* address,
                                const std::string& def) {
    SETTING_BINDING b;
    b.type = SETTING_TYPE_STRING;
    b.section = section;
    b.key = key;
    b.address = address;
    b.default_string = def;
    add_binding(std::move(b));
}

void CSettingsFile::bind_color(const std::string& section, const std::string& key, COLORREF* address,
                               COLORREF def) {
    SETTING_BINDING b;
    b.type = SETTING_TYPE_COLOR;
    b.section = section;
    b.key = key;
    b.address = address;
    // Colours share default_int with the integers; load casts it back to COLORREF.
    b.default_int = def;
    add_binding(std::move(b));
}

void CSettingsFile::bind_double(const std::string& section, const std::string& key, double* address, double def) {
    SETTING_BINDING b;
    b.type = SETTING_TYPE_DOUBLE;
    b.section = section;
    b.key = key;
    b.address = address;
    b.default_double = def;
    add_binding(std::move(b));
}

void CSettingsFile::rebind() {
    // Without this, a second call would bind each key twice. The snapshot still belongs to the old
    // list until the next load or save.
    m_bindings.clear();
    bind_keys();
}

void CSettingsFile::load(const std::string& path) {
    m_ini.read(path);
    for (const auto& b : m_bindings) {
        switch (b->type) {
        case SETTING_TYPE_INT:
            *static_cast<std::int32_t*>(b->address) =
                m_ini.get_int(b->section, b->key, static_cast<std::int32_t>(b->default_int));
            break;
        case SETTING_TYPE_STRING:
            *static_cast<std::string*>(b->address) = m_ini.get_string(b->section, b->key, b->default_string);
            break;
        case SETTING_TYPE_RECT:
            *static_cast<RECT*>(b->address) = m_ini.get_rect(b->section, b->key, b->default_rect);
            break;
        case SETTING_TYPE_COLOR:
            *static_cast<COLORREF*>(b->address) =
                m_ini.get_color(b->section, b->key, static_cast<COLORREF>(b->default_int));
            break;
        case SETTING_TYPE_DOUBLE:
            *static_cast<double*>(b->address) = m_ini.get_double(b->section, b->key, b->default_double);
            break;
        }
    }
    m_load_failed = m_ini.read_failed();
    // Remembers which file could not be read, so that save holds back for that path alone.
    m_failed_path = m_load_failed ? path : std::string();
    m_changed = false;
    // Must follow the loop, so that the snapshot shows the values just loaded.
    m_loaded_texts = current_texts();
}

// Gives one text per binding in binding order, so two snapshots can be compared position by
// position. A change too small to show in the formatted text does not count.
std::vector<std::string> CSettingsFile::current_texts() const {
    std::vector<std::string> texts;
    texts.reserve(m_bindings.size());
    for (const auto& b : m_bindings) {
        switch (b->type) {
        case SETTING_TYPE_INT: texts.push_back(ini_text::format_int(*static_cast<std::int32_t*>(b->address))); break;
        case SETTING_TYPE_STRING: texts.push_back(*static_cast<std::string*>(b->address)); break;
        case SETTING_TYPE_RECT: texts.push_back(ini_text::format_rect(*static_cast<RECT*>(b->address))); break;
        case SETTING_TYPE_COLOR: texts.push_back(ini_text::format_color(*static_cast<COLORREF*>(b->address))); break;
        case SETTING_TYPE_DOUBLE: texts.push_back(ini_text::format_double(*static_cast<double*>(b->address))); break;
        }
    }
    return texts;
}

// A value changed and then set back to its loaded text is no change, unless m_changed is set.
bool CSettingsFile::has_changes() const { return m_changed || current_texts() != m_loaded_texts; }

// Sets only the bound entries in m_ini; nothing reaches the disk until save calls write.
void CSettingsFile::store_bound_values() {
    for (const auto& b : m_bindings) {
        switch (b->type) {
        case SETTING_TYPE_INT: m_ini.set_int(b->section, b->key, *static_cast<std::int32_t*>(b->address)); break;
        case SETTING_TYPE_STRING: m_ini.set_string(b->section, b->key, *static_cast<std::string*>(b->address)); break;
        case SETTING_TYPE_RECT: m_ini.set_rect(b->section, b->key, *static_cast<RECT*>(b->address)); break;
        case SETTING_TYPE_COLOR: m_ini.set_color(b->section, b->key, *static_cast<COLORREF*>(b->address)); break;
        case SETTING_TYPE_DOUBLE: m_ini.set_double(b->section, b->key, *static_cast<double*>(b->address)); break;
        }
    }
}

bool CSettingsFile::save(const std::string& path) {
    // A file we could not read holds settings we never saw: writing defaults over it
    // would lose them, so leave it alone until the user actually changes something.
    if (m_load_failed && path == m_failed_path && !has_changes()) return false;
    store_bound_values();
    // If this throws, the lines below are skipped: the failed-read state and the old snapshot
    // stay, and the changes still count as unsaved.
    m_ini.write(path);
    // The unreadable file has now been replaced, so the guard above is lifted for this path.
    if (path == m_failed_path) {
        m_load_failed = false;
        m_failed_path.clear();
    }
    m_changed = false;
    m_loaded_texts = current_texts();
    return true;
}

// Turns a failed write into a message box and false. A save held back by the guard in save is no
// error here: the result is true and no message appears.
bool CSettingsFile::save_and_report(const std::string& path) {
    try {
        save(path);
        return true;
    } catch (const CIniFileException& e) {
        warning_box("Unable to save " + path + ".\n" + get_file_exception_text(e.m_cause));
        return false;
    }
}
