/*
 * Finds, updates and adds named column layouts in a CTrackLayouts store. Lookups go through
 * find_track_layout, a linear search that returns the store's own object, so a change made through
 * the pointer changes the stored layout. choose_track_layout also rewrites the song's layout name,
 * and save_new_track_layout the name it is given.
 */
#include "core/grid/track_layout_choice.h"

#include <array>
#include <new>

std::vector<GRID_COLUMN> default_track_columns() {
    struct Column { int width; const char* caption; };
    // A column's position here becomes its type number, so reordering the entries changes the
    // types. Each of the TYPE_COUNT entries needs a caption, as one left out would hold a null
    // pointer.
    static constexpr std::array<Column, CTrackLayouts::TYPE_COUNT> columns{{
        {30, "Track"}, {55, "Name"}, {55, "Type"}, {19, "Mute"}, {19, "Solo"}, {30, "Port"}, {32, "Channel"},
        {32, "Bank"}, {32, "Patch"}, {32, "Level"}, {32, "Velocity"}, {32, "Pan"}, {32, "Reverb"},
        {32, "Chorus"}, {32, "Player"}, {32, "Mode"}, {32, "Edit Style"}, {32, "Time Shift"},
        {32, "Transpose"}, {67, "Meters"}, {32, "Events"},
    }};
    std::vector<GRID_COLUMN> out;
    for (int type = 0; type < int(columns.size()); ++type)
        out.push_back(GRID_COLUMN{columns[std::size_t(type)].width, type, columns[std::size_t(type)].caption});
    return out;
}

CGridLayout* find_track_layout(const CTrackLayouts& store, const std::string& name) {
    for (int i = 0; i < store.get_count(); ++i)
        if (store.get_at(i)->m_name == name) return store.get_at(i);
    return nullptr;
}

// Tries the song's own name, then the default, then "Mix". The song takes the default name only
// when that layout exists, but it is set to "Mix" even when no such layout is stored and the
// result is null.
CGridLayout* choose_track_layout(const CTrackLayouts& store, std::string& song_layout, const std::string& default_name) {
    if (store.m_fail_allocations) throw std::bad_alloc();
    CGridLayout* found = nullptr;
    if (song_layout.empty() || !(found = find_track_layout(store, song_layout))) {
        found = find_track_layout(store, default_name);
        if (found) song_layout = default_name;
    }
    if (!found) {
        song_layout = TRACKS_FALLBACK_LAYOUT;
        found = find_track_layout(store, song_layout);
    }
    return found;
}

bool store_track_columns(CTrackLayouts& store, const std::string& name, const std::vector<GRID_COLUMN>& columns) {
    CGridLayout* layout = find_track_layout(store, name);
    // Only the number of columns is compared, not their types.
    if (!layout || layout->m_columns.size() != columns.size()) return false;
    layout->m_columns = columns;
    return true;
}

namespace {
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}  // namespace

std::string save_new_track_layout(CTrackLayouts& store, std::string& name, const std::vector<GRID_COLUMN>& columns) {
    // The cut comes before the trimming, so the final name can be shorter than 99. The caller's
    // name is changed even when the save is then refused.
    if (name.size() > 99) name.resize(99);
    while (!name.empty() && is_space(name.back())) name.pop_back();
    std::size_t start = 0;
    while (start < name.size() && is_space(name[start])) ++start;
    name.erase(0, start);
    if (name.empty()) return "Empty names are not allowed.";
    if (find_track_layout(store, name)) return "A layout named '" + name + "' already exists.";
    // Copied before the layout joins the store: a failed copy leaves no empty layout behind.
    std::vector<GRID_COLUMN> copy = columns;
    store.append(name)->m_columns = std::move(copy);
    return {};
}
