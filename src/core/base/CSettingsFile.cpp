/*
 * Moves values between program variables and an ini file by walking a list of bindings, each
 * holding a section, a key, a type, a default and the variable's address. The bindings must be in
 * place before load, which fills the variables; save copies them back into the same m_ini and
 * writes it, so entries read earlier but not bound are written too. Addresses are raw pointers, so
 * each variable must outlive its binding. A failed load is remembered with its path, and save then
 * refuses that path.
 */
#include "core/base/CSettingsFile.h"

#include "core/base/CIniFileException.h"
#include "core/base/ini_text.h"
#include "core/base/message_boxes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// What stops the file from being read, in the system's words.
std::string read_failure_cause(const std::string& path) {
    // Cleared so that a value left by an earlier call is not reported; zero at the end means the
    // system gave no reason.
    errno = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char byte;
        // Opening is not proof enough: a directory opens for reading, but reading from it fails.
        // An empty file returns 0 and counts as readable.
        const bool read_ok = ::read(fd, &byte, 1) >= 0;
        ::close(fd);
        if (read_ok) return "The file could not be read.";
    }
    return errno ? std::strerror(errno) : "The file could not be read.";
}

}  // namespace

CSettingsFile::CSettingsFile() = default;
CSettingsFile::~CSettingsFile() = default;

void CSettingsFile::add_binding(SETTING_BINDING binding) {
    // Each binding has its own allocation, so pointers to it stay valid when the vector grows.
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
    // The 64-bit field holds a full unsigned 32-bit colour as well as a negative integer without
    // loss; load casts it back.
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
    // Without this, each rebind would add a second binding for the same variables.
    m_bindings.clear();
    bind_keys();
}

void CSettingsFile::load(const std::string& path) {
    m_ini.read(path);
    for (const auto& b : m_bindings) {
        // The type alone decides how the untyped address is cast, so a binding passed to
        // add_binding must point to a variable of exactly that type.
        switch (b->type) {
        case SETTING_TYPE_INT:
            *static_cast<std::int32_t*>(b->address) =
                m_ini.get_int(b->section, b->key, static_cast<std::int32_t>(b->default_int));
            break;
        case SETTING_TYPE_STRING:
            *static_cast<std::string*>(b->address) = m_ini.get_string(b->section, b->key, b->default_string);
            break;
        // There is no bind_rect; rectangle bindings come in through add_binding.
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
    // Set on each load, so a later good load lifts the block on saving.
    m_load_failed = m_ini.read_failed();
    m_failed_path = m_load_failed ? path : std::string();
    m_load_failure = m_load_failed ? read_failure_cause(path) : std::string();
}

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
    // Paths are compared as text, and only the one that failed is refused; saving under another
    // path goes ahead.
    if (m_load_failed && path == m_failed_path) return false;
    store_bound_values();
    // An exception from here passes to the caller, with m_ini already holding the new values.
    m_ini.write(path);
    return true;
}

bool CSettingsFile::save_and_report(const std::string& path) {
    try {
        // save is virtual, so a subclass's own version runs here.
        save(path);
        return true;
    } catch (const CIniFileException& e) {
        warning_box("Unable to save " + path + ".\n" + get_file_exception_text(e.m_cause));
        return false;
    }
}
