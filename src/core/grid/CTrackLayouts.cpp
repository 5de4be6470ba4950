/*
 * Keeps the track column layouts in memory and converts them to and from text in which each column
 * type appears as a key word. read() empties the store, loads the file and lets parse_text() add
 * the layouts found; write() sends the output of to_text() to the same path. Both directions
 * depend on the KEYS table, through key_to_type() and type_to_key(). Failures of either file call
 * are shown to the user in a warning box.
 */
#include "core/grid/CTrackLayouts.h"

#include "core/base/atomic_file.h"
#include "core/base/message_boxes.h"
#include "core/document/layout_text.h"

#include <new>

CTrackLayouts g_track_layouts;

namespace {

// The position in this table is the column type, so "TRACK_NAME" is type 1 and "TRACK_PAN" is type
// 11. Reordering entries changes which type a key in a stored file loads as.
constexpr const char* KEYS[CTrackLayouts::TYPE_COUNT] = {
    "TRACK_NUMBER", "TRACK_NAME",     "TRACK_TYPE",        "TRACK_MUTE",       "TRACK_SOLO",      "TRACK_PORT",
    "TRACK_CHANNEL", "TRACK_BANK",    "TRACK_PATCH",       "TRACK_LEVEL",      "TRACK_VELOCITY",  "TRACK_PAN",
    "TRACK_REVERB",  "TRACK_CHORUS",  "TRACK_PLAYER",      "TRACK_ACTION",     "TRACK_EDIT_STYLE", "TRACK_TIME_SHIFT",
    "TRACK_TRANSPOSE", "TRACK_METERS", "TRACK_EVENT_COUNT",
};

constexpr int MIN_WIDTH = 10;

}  // namespace

void CTrackLayouts::set_folder(const std::string& folder) {
    m_folder = folder;
    rebuild_path();
}

// Adds a slash only when the folder lacks one: "cfg" and "cfg/" give the same path. An empty
// folder leaves the bare file name, a relative path.
void CTrackLayouts::rebuild_path() {
    m_path = m_folder;
    if (!m_path.empty() && m_path.back() != '/') m_path += '/';
    m_path += m_file_name;
}

int CTrackLayouts::key_to_type(std::string_view key) {
    for (int i = 0; i < TYPE_COUNT; ++i)
        if (key == KEYS[i]) return i;
    return -1;
}

const char* CTrackLayouts::type_to_key(int type) {
    return type >= 0 && type < TYPE_COUNT ? KEYS[type] : "UNKNOWN";
}

int CTrackLayouts::parse_column(std::string_view line, GRID_COLUMN& column) {
    column = GRID_COLUMN{};
    // Set before any early return, so a refused line is left with type -1.
    column.type = -1;
    column.width = -1;
    const std::size_t c1 = line.find(',');
    if (c1 == std::string_view::npos) return 0;
    const std::size_t c2 = line.find(',', c1 + 1);
    if (c2 == std::string_view::npos) return 0;
    // The third comma is optional; when present, it ends the width and the text after it is
    // ignored.
    std::size_t c3 = line.find(',', c2 + 1);
    if (c3 == std::string_view::npos) c3 = line.size();
    const std::string_view key = line.substr(0, c1);
    const std::string_view caption = line.substr(c1 + 1, c2 - c1 - 1);
    bool digits = false;
    int width = layout_text::read_decimal(line.substr(c2 + 1, c3 - c2 - 1), &digits);
    // In "TRACK_PAN,Pan,4" the commas are at 9 and 13, so the width text is "4" and is raised to
    // 10. A width without digits also becomes 10 and does not refuse the line.
    if (!digits || width < MIN_WIDTH) width = MIN_WIDTH;
    column.width = width;
    const int type = key_to_type(key);
    if (type < 0 || caption.empty()) return 0;
    column.type = type;
    column.caption = std::string(caption);
    return 1;
}

// Adds to the layouts already stored; read() does the clearing beforehand.
void CTrackLayouts::parse_text(std::string_view text) {
    std::unique_ptr<CGridLayout> pending;
    for (const std::string& line : layout_text::split_lines(text)) {
        if (layout_text::is_comment_line(line)) continue;
        if (line.rfind("layout=", 0) == 0) {
            // A layout still pending without "end" is dropped; after a line with an
            // empty name the column lines up to the next named layout are ignored.
            pending.reset();
            if (line.size() > 7) pending = std::make_unique<CGridLayout>(line.substr(7));
            continue;
        }
        if (!pending) continue;
        if (line.compare(0, 3, "end") == 0) {
            // Only a layout that reaches its "end" line with at least one valid column enters the
            // store.
            if (!pending->m_columns.empty()) m_layouts.push_back(std::move(pending));
            pending.reset();
            continue;
        }
        GRID_COLUMN column;
        if (parse_column(line, column)) pending->m_columns.push_back(std::move(column));
    }
}

void CTrackLayouts::read() {
    // Comes before the file access, so after a failed read the store is empty.
    remove_all();
    rebuild_path();
    std::string text;
    if (!layout_text::read_whole_file(m_path, text)) {
        warning_box("Unable to read " + m_path + ".");
        return;
    }
    parse_text(text);
}

std::string CTrackLayouts::to_text() const {
    std::string out;
    for (const auto& layout : m_layouts) {
        out += "layout=" + layout->m_name + "\r\n";
        for (const GRID_COLUMN& c : layout->m_columns)
            out += std::string(type_to_key(c.type)) + "," + c.caption + "," + std::to_string(c.width) + "\r\n";
        out += "end\r\n\r\n";
    }
    return out;
}

bool CTrackLayouts::write() {
    rebuild_path();
    const int err = write_file_atomically(m_path, to_text());
    if (err == 0) return true;
    warning_box("Unable to write " + m_path + ".\n" + errno_cause_text(err));
    return false;
}

CGridLayout* CTrackLayouts::get_at(int index) const {
    return index >= 0 && index < get_count() ? m_layouts[static_cast<std::size_t>(index)].get() : nullptr;
}

void CTrackLayouts::remove_at(int index) {
    // Destroys the layout, so pointers to it become invalid, and later layouts move down one
    // index.
    if (index >= 0 && index < get_count()) m_layouts.erase(m_layouts.begin() + index);
}

CGridLayout* CTrackLayouts::append(std::string name) {
    // Thrown before the store is touched, so the list is unchanged.
    if (m_fail_allocations) throw std::bad_alloc();
    m_layouts.push_back(std::make_unique<CGridLayout>(std::move(name)));
    return m_layouts.back().get();
}
