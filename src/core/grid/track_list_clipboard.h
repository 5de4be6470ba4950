#pragma once
// Copy, cut and paste from a window on one track's events (event list editor, piano
// roll): each window keeps its own records for the run; the range is the time
// selection, else the measure at the song position, and only the marked events when
// the list has marks and there is no time selection. Paste goes to that one track.
#include "core/fileio/song_copy_settings.h"

class CEventList;
class CSong;

void copy_or_cut_track_list(CSong& song, const CEventList& list, SONG_COPY_SETTINGS& record, bool cut);
void paste_into_track_list(CSong& song, const CEventList& list, SONG_PASTE_SETTINGS& record);
