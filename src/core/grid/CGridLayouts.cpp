/*
 * Turns a layout text file into a list of owned column sets and back. read() loads the file and
 * passes it to parse_text(), which rebuilds m_layouts line by line through parse_column(), and
 * write() saves the text that to_text() builds from the same list. find() and set_layout() work on
 * that list in memory, so their changes reach the disk only through write(). m_file_path must be
 * set before either file call, and a failure leaves its message in m_error_text.
 */
#include "core/grid/CGridLayouts.h"

#include "core/base/message_boxes.h"

#include "core/base/atomic_file.h"
#include "core/document/layout_text.h"

#include <cctype>

CGridLayouts g_event_list_layouts;

namespace {

bool equal_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Fields between commas, empty ones skipped (",," is one separator).
std::vector<std::string_view> split_skipping_empty(std::string_view line) {
    // The views point into the text behind `line` and are valid only as long as it is.
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos <= line.size()) {
        std::size_t end = line.find(',', pos);
        if (end == std::string_view::npos) end = line.size();
        if (end > pos) fields.push_back(line.substr(pos, end - pos));
        pos = end + 1;
    }
    return fields;
}

constexpr int MIN_WIDTH = 10;

}  // namespace

int CGridLayouts::parse_column(std::string_view line, GRID_COLUMN& column) {
    column = GRID_COLUMN{};
    const auto fields = split_skipping_empty(line);
    // Counted after empty fields are dropped: "5,,Time,80" still has three fields, while "5,,80"
    // has two and is refused.
    if (fields.size() < 3) return 0;
    column.type = layout_text::read_decimal(fields[0]);
    column.caption = std::string(fields[1]);
    column.width = layout_text::read_decimal(fields[2]);
    if (column.type < 0 || column.caption.empty()) return 0;
    if (column.width < MIN_WIDTH) column.width = MIN_WIDTH;
    return 1;
}

void CGridLayouts::parse_text(std::string_view text) {
    remove_all();
    std::unique_ptr<CGridLayout> open;
    for (const std::string& line : layout_text::split_lines(text)) {
        if (layout_text::is_comment_line(line)) continue;
        if (line.rfind("layout=", 0) == 0) {
            // A layout left open without "end" is dropped.
            open.reset();
            if (line.size() > 7) open = std::make_unique<CGridLayout>(line.substr(7));
            continue;
        }
        if (!open) continue;
        if (line.compare(0, 3, "end") == 0) {
            // A layout is stored only at its "end" line and only with at least one valid column.
            if (!open->m_columns.empty()) m_layouts.push_back(std::move(open));
            open.reset();
            continue;
        }
        GRID_COLUMN column;
        // A line that does not parse is skipped, and the layout stays open for the next one.
        if (parse_column(line, column)) open->m_columns.push_back(std::move(column));
    }
}

int CGridLayouts::read() {
    // Cleared before the file is opened, so a failed read leaves the store empty.
    remove_all();
    std::string text;
    if (!layout_text::read_whole_file(m_file_path, text)) {
        m_error_text = "Unable to read " + m_file_path + ".";
        return 0;
    }
    parse_text(text);
    return 1;
}

std::string CGridLayouts::to_text() const {
    std::string out;
    for (const auto& layout : m_layouts) {
        out += "layout=" + layout->m_name + "\r\n";
        for (const GRID_COLUMN& c : layout->m_columns)
            out += std::to_string(c.type) + "," + c.caption + "," + std::to_string(c.width) + "\r\n";
        out += "end\r\n\r\n";
    }
    return out;
}

int CGridLayouts::write() {
    if (const int err = write_file_atomically(m_file_path, to_text())) {
        m_error_text = "Unable to write " + m_file_path + ".\n" + errno_cause_text(err);
        return 0;
    }
    return 1;
}

CGridLayout* CGridLayouts::find(std::string_view name) const {
    for (const auto& layout : m_layouts)
        if (equal_nocase(layout->m_name, name)) return layout.get();
    return nullptr;
}

// The store owns the layout. The pointer survives later appends, since only the owning pointers
// move when the vector grows, but not remove_all() or a new parse.
CGridLayout* CGridLayouts::append(std::string name) {
    m_layouts.push_back(std::make_unique<CGridLayout>(std::move(name)));
    return m_layouts.back().get();
}

int CGridLayouts::set_layout(std::string_view name, const std::vector<GRID_COLUMN>& columns, int create) {
    // Tested before the lookup, so an empty list leaves an existing layout's columns as they were.
    if (columns.empty()) return 0;
    CGridLayout* layout = find(name);
    if (!layout) {
        if (!create) return 0;
        layout = append(std::string(name));
    }
    layout->m_columns = columns;
    return 1;
}

void CGridLayouts::remove_all() { m_layouts.clear(); }

void CGridLayouts::clear_columns(CGridLayout& layout) { layout.m_columns.clear(); }
