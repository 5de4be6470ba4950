#pragma once
// The named column layouts of the event list editor, kept in memory for the run
// and stored in "Event List Layouts.cfg": read at start-up, written at exit.
#include "core/grid/CGridLayout.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CGridLayouts {
public:
    static constexpr const char* FILE_NAME = "Event List Layouts.cfg";

    CGridLayouts() = default;
    virtual ~CGridLayouts() = default;
    CGridLayouts(const CGridLayouts&) = delete;
    CGridLayouts& operator=(const CGridLayouts&) = delete;

    // Replaces the store by the file's layouts. 1 on success; 0 when the file
    // cannot be read ("Unable to read %s." in the error text).
    int read();
    // Writes every layout to the file (atomically). 1 on success; 0 on a file error
    // ("Unable to write %s." in the error text).
    int write();
    // The text write() stores.
    std::string to_text() const;
    // Replaces the store by the layouts of a file's text.
    void parse_text(std::string_view text);

    // First layout whose name equals `name` without regard to case; null when none.
    CGridLayout* find(std::string_view name) const;
    // Stores copies of `columns` under `name`; creates the layout when missing and
    // `create` is set. 0 when the column list is empty or the layout is missing.
    int set_layout(std::string_view name, const std::vector<GRID_COLUMN>& columns, int create);
    void remove_all();
    static void clear_columns(CGridLayout& layout);
    // One column line: "type,caption,width" with empty fields skipped. 1 when valid.
    static int parse_column(std::string_view line, GRID_COLUMN& column);

    std::size_t count() const { return m_layouts.size(); }
    CGridLayout* get_at(std::size_t index) const { return index < m_layouts.size() ? m_layouts[index].get() : nullptr; }
    CGridLayout* append(std::string name);

    std::string m_file_path;
    std::string m_error_text;
    std::vector<std::unique_ptr<CGridLayout>> m_layouts;
};

// The store of the event list editor.
extern CGridLayouts g_event_list_layouts;
