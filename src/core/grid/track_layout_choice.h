#pragma once
// Which columns a song's tracks view shows, and how the view's changes reach the layout
// store. Names compare with case. The built-in default set (all 21 columns) is never
// stored on its own.
#include "core/grid/CTrackLayouts.h"

#include <string>
#include <vector>

inline constexpr const char* TRACKS_FALLBACK_LAYOUT = "Mix";

// The 21 columns with their default captions and widths.
std::vector<GRID_COLUMN> default_track_columns();
// The first stored layout of exactly this name, else null.
CGridLayout* find_track_layout(const CTrackLayouts& store, const std::string& name);

// The layout of a song that names `song_layout` (which may change to the default name or
// "Mix", as the song then keeps it); null means the default columns.
CGridLayout* choose_track_layout(const CTrackLayouts& store, std::string& song_layout, const std::string& default_name);

// A resized or moved column set goes into the layout of that name when it has as many
// columns; false when nothing was stored.
bool store_track_columns(CTrackLayouts& store, const std::string& name, const std::vector<GRID_COLUMN>& columns);

// Saves the columns as a new layout under the name trimmed of white space (written back to
// `name`); the warning text when refused, else "".
std::string save_new_track_layout(CTrackLayouts& store, std::string& name, const std::vector<GRID_COLUMN>& columns);
