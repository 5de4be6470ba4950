/*
 * Fills in a window's settings record and hands it to the song-wide copy, cut or paste functions.
 * Defaults are set only while is_set is 0, so later calls keep the record's other settings.
 */
#include "core/grid/track_list_clipboard.h"

#include "core/grid/event_list_editing.h"
#include "core/fileio/song_data_edit.h"
#include "core/song/CSong.h"

void copy_or_cut_track_list(CSong& song, const CEventList& list, SONG_COPY_SETTINGS& record, bool cut) {
    if (!record.is_set) {
        record.include_track_events = 1;
        record.is_set = 1;
    }
    // Range, scope and track are worked out anew on each call, whatever the record held before.
    const EVENT_LIST_COPY_RANGE range = event_list_copy_range(song, list);
    record.track_scope = range.selected_events ? 7 : 1;
    record.track_index = song.index_of_event_list_track(&list);
    record.from = std::int32_t(range.from);
    record.thru = std::int32_t(range.thru);
    if (cut) cut_song_data(song, &record, nullptr);
    else copy_song_data(song, &record, SONG_DATA_COPY, nullptr, 0);
}

void paste_into_track_list(CSong& song, const CEventList& list, SONG_PASTE_SETTINGS& record) {
    if (!record.is_set) {
        record = SONG_PASTE_SETTINGS{};
        record.repetitions = 1;
        record.paste_mode = PASTE_SLIDE_TRACKS;
        record.paste_band_styles_linked = 1;
        record.is_set = 1;
    }
    // Set on every paste, so an earlier destination or track number in the record has no effect.
    record.destination = PASTE_SINGLE_TRACK;
    record.starting_track = song.index_of_event_list_track(&list);
    paste_song_data(song, &record, nullptr, 0, "Paste");
}
