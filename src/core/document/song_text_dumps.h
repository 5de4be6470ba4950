#pragma once
// Developer dumps of a song as text blocks with "\r\n" line ends: every map of the
// song with the measure grid, and the ids of the style store. The dump functions put
// the joined blocks on the clipboard; the block functions give them to tests and files.
#include <string>
#include <vector>

class CSong;
struct BAND_STYLE;

std::vector<std::string> song_event_list_blocks(CSong& song);
void dump_event_lists(CSong& song);

// With a band style only that one is listed (as index 0), else every band style.
std::vector<std::string> style_id_blocks(CSong& song, const BAND_STYLE* band_style, bool musicians,
                                         bool grooves, bool transitions, bool riffs);
void dump_style_ids(CSong& song, const BAND_STYLE* band_style, bool musicians, bool grooves, bool transitions,
                    bool riffs);
