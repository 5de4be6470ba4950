#pragma once
// One ini-style text file held in memory: entries of section, key and value (all
// text, matched without regard to case) with a hash index, typed getters and setters,
// and whole-file read and write.
#include "core/base/win_types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct INI_ENTRY {
    std::string section;
    std::string key;
    std::string value;
};

class CIniFile {
public:
    static constexpr std::size_t BUCKET_COUNT = 6427;

    CIniFile();
    virtual ~CIniFile();
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    INI_ENTRY* find_entry(std::string_view section, std::string_view key) const;

    INI_ENTRY* set_value(std::string_view section, std::string_view key, std::string_view value);
    INI_ENTRY* set_string(std::string_view section, std::string_view key, std::string_view value) {
        return set_value(section, key, value);
    }
    std::string get_string(std::string_view section, std::string_view key, std::string_view def) const;

    std::int32_t get_int(std::string_view section, std::string_view key, std::int32_t def) const;
    INI_ENTRY* set_int(std::string_view section, std::string_view key, std::int32_t value);

    double get_double(std::string_view section, std::string_view key, double def) const;
    INI_ENTRY* set_double(std::string_view section, std::string_view key, double value);

    RECT get_rect(std::string_view section, std::string_view key, const RECT& def) const;
    INI_ENTRY* set_rect(std::string_view section, std::string_view key, const RECT& value);

    COLORREF get_color(std::string_view section, std::string_view key, COLORREF def) const;
    INI_ENTRY* set_color(std::string_view section, std::string_view key, COLORREF value);

    void get_byte_list(std::string_view section, std::string_view key, std::uint8_t* buffer, std::size_t count,
                       std::uint8_t fill) const;
    INI_ENTRY* set_byte_list(std::string_view section, std::string_view key, const std::uint8_t* bytes,
                             std::size_t count);

    void clear();

    // Replaces the model by the file's content. A missing file gives an empty model.
    // Returns false, with an empty model, when the path names something that exists
    // but cannot be read; read_failed() tells the same afterwards.
    bool read(const std::string& path);
    bool read_failed() const { return m_read_failed; }

    // Writes the model, sorted, by way of a temporary file renamed over the target,
    // so a failed write leaves the old file as it was. An empty model writes nothing.
    // Throws CIniFileException on failure.
    void write(const std::string& path);
    // The text that write would store (sorts the entries).
    std::string to_text();

    void list_sections();
    void sort_entries();

    static std::uint32_t hash_text(std::string_view section, std::string_view key, int kind);
    std::size_t bucket_of(std::string_view section, std::string_view key) const;

    std::size_t size() const { return m_entries.size(); }

    std::vector<std::unique_ptr<INI_ENTRY>> m_entries;
    std::vector<std::vector<INI_ENTRY*>> m_buckets;
    int m_hash_kind = 0;
    std::vector<std::string> m_sections;

protected:
    INI_ENTRY* add_entry(std::string_view section, std::string_view key, std::string_view value);
    void parse_text(std::string_view text);

private:
    bool m_read_failed = false;
};
