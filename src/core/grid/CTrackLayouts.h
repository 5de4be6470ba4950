#pragma once
// The named column layouts of the tracks view, kept in memory for the run and
// stored in "Track Layouts.cfg" in the configuration folder: read at start-up,
// written at exit. Column types are written as layout keys (TRACK_NAME, ...).
#include "core/grid/CGridLayout.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CTrackLayouts {
public:
    static constexpr const char* FILE_NAME = "Track Layouts.cfg";
    static constexpr int TYPE_COUNT = 21;   // column types 0..20

    CTrackLayouts() = default;
    virtual ~CTrackLayouts() = default;
    CTrackLayouts(const CTrackLayouts&) = delete;
    CTrackLayouts& operator=(const CTrackLayouts&) = delete;

    // The configuration folder; the path is rebuilt from it before every read and write.
    void set_folder(const std::string& folder);
    const std::string& path() const { return m_path; }

    // Replaces the store by the file's layouts; a failure shows "Unable to read %s.".
    void read();
    // Writes the store (atomically); a failure shows "Unable to write %s." and
    // gives false.
    bool write();
    // The text write() stores, and the reading of such a text.
    std::string to_text() const;
    void parse_text(std::string_view text);

    int get_count() const { return static_cast<int>(m_layouts.size()); }
    int get_last_index() const { return get_count() - 1; }
    CGridLayout* get_at(int index) const;
    void remove_at(int index);
    void remove_all() { m_layouts.clear(); }
    static void clear_columns(CGridLayout& layout) { layout.m_columns.clear(); }
    // Appends a new layout (the tracks view adds layouts only as new ones).
    CGridLayout* append(std::string name);

    // One column line "KEY,caption,width". 1 when valid; otherwise 0 with type -1
    // and an empty caption.
    static int parse_column(std::string_view line, GRID_COLUMN& column);
    // The type of a layout key (exact match), -1 for any other text.
    static int key_to_type(std::string_view key);
    // The key of a column type; "UNKNOWN" outside 0..20.
    static const char* type_to_key(int type);

    // Tests stand in for memory running out: while set, appending a layout and choosing
    // one for a window throw std::bad_alloc.
    bool m_fail_allocations = false;

    std::string m_file_name = FILE_NAME;
    std::string m_folder;
    std::string m_path;
    std::vector<std::unique_ptr<CGridLayout>> m_layouts;

private:
    void rebuild_path();
};

extern CTrackLayouts g_track_layouts;
