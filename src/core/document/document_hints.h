#pragma once
// Update hints: the vocabulary between whoever changes a song and the views of that
// song. A sender changes the song, marks the document modified where the change is
// the user's, then sends one hint to every view but the one to skip. A receiver
// ignores every hint it does not handle, and every number outside 0..36.
#include "core/song/song_document_hooks.h"

#include <cstdint>
#include <vector>

class CSong;

// The hints the song itself sends (HINT_TRACK_EVENTS_CHANGED, HINT_TRACKS_DELETED,
// HINT_TRACKS_CHANGED, HINT_SONG_CHANGED, HINT_CURRENT_CLOCKS, HINT_TRACK_SOLO_CHANGED,
// HINT_TIME_SELECTION_CHANGED, HINT_CHORDS_CHANGED, HINT_PROGRESSION_STYLES_CHANGED,
// HINT_BAND_STYLES_CHANGED, HINT_LOOP_CHANGED, HINT_PUNCH_CHANGED) are numbered where
// the song can see them; the rest of the vocabulary is here.
enum DOCUMENT_HINT_NUMBER : int {
    HINT_NONE = 0,                         // initial update of a new view
    HINT_RANGE_EDITED = 1,                 // items: CEventList* of every edited track
    // 2 HINT_TRACK_EVENTS_CHANGED         // items: CEventList* of changed tracks, or no object
    // 3 HINT_TRACKS_DELETED               // items: CEventList* of the deleted tracks
    // 4 HINT_TRACKS_CHANGED
    HINT_STYLE_CONTENT_CHANGED = 5,
    HINT_STYLE_MARKS_CHANGED = 6,
    HINT_TRACK_SELECTION_CHANGED = 7,
    // 8 HINT_SONG_CHANGED
    // 9 HINT_CURRENT_CLOCKS               // clocks: the new song position
    // 10 HINT_TRACK_SOLO_CHANGED
    HINT_TRACK_MUTE_CHANGED = 11,
    HINT_TRACK_PATCH_CHANGED = 12,         // items: CSongTrack*
    HINT_TRACK_CHANNEL_CHANGED = 13,       // items: the CSongTrack*
    HINT_TRACK_BANK_CHANGED = 14,          // items: CSongTrack*
    HINT_TRACK_PATCH_APPLIED = 15,         // items: CSongTrack*, or no object
    HINT_DEVICES_CHANGED = 16,
    // 17 HINT_TIME_SELECTION_CHANGED
    // 18 HINT_CHORDS_CHANGED
    HINT_BAND_STYLE_EVENTS_CHANGED = 19,
    // 20 HINT_PROGRESSION_STYLES_CHANGED
    HINT_DRUM_FILLS_CHANGED = 21,
    HINT_PLAYBACK_STOPPED = 22,
    // 23 HINT_BAND_STYLES_CHANGED
    HINT_VOICING_TABLES_CHANGED = 24,
    HINT_ENGINE_STATE_CHANGED = 25,
    HINT_PLAYBACK_TEMPO = 26,              // the tempo is in the document
    // 27 HINT_LOOP_CHANGED
    // 28 HINT_PUNCH_CHANGED
    HINT_PLAYBACK_KEY_SIG = 29,            // the key is in the document
    HINT_TEMPO_CHANGED = 30,
    HINT_KEY_SIGS_CHANGED = 31,
    HINT_TIME_SIGS_CHANGED = 32,
    HINT_PREFERENCES_CHANGED = 33,         // items: one item of the preferences
    HINT_PLAYBACK_SETTINGS_CHANGED = 34,
    HINT_MUSICIANS_ADDED = 35,
    HINT_MUSICIAN_NAME_CHANGED = 36,
};

static_assert(HINT_TRACK_EVENTS_CHANGED == 2 && HINT_TRACKS_DELETED == 3 && HINT_TRACKS_CHANGED == 4 &&
              HINT_SONG_CHANGED == 8 && HINT_CURRENT_CLOCKS == 9 && HINT_TRACK_SOLO_CHANGED == 10 &&
              HINT_TIME_SELECTION_CHANGED == 17 && HINT_CHORDS_CHANGED == 18 &&
              HINT_PROGRESSION_STYLES_CHANGED == 20 && HINT_BAND_STYLES_CHANGED == 23 &&
              HINT_LOOP_CHANGED == 27 && HINT_PUNCH_CHANGED == 28);

inline constexpr int HINT_LAST = 36;

inline constexpr bool is_known_hint(int hint) { return hint >= 0 && hint <= HINT_LAST; }

// What travels with a hint. `has_object` false stands for the null hint object:
// receivers that filter by list or track then act on everything.
struct DOCUMENT_HINT {
    int hint = HINT_NONE;
    bool has_object = false;
    std::vector<const void*> items;   // event lists, tracks or a preferences item
    std::uint32_t clocks = 0;         // HINT_CURRENT_CLOCKS only

    // True when the receiver's own list or track is named, or when no object came.
    bool concerns(const void* item) const {
        if (!has_object) return true;
        for (const void* p : items)
            if (p == item) return true;
        return false;
    }
};

// The name of a hint number ("HINT_SONG_CHANGED"); "" outside 1..36.
const char* hint_name(int hint);

// The payload of a hint the song sent through its document hook: the song passes
// std::vector<CEventList*>* for the event-list hints (1-3), std::vector<CSongTrack*>*
// for the track hints (12-15) and, for HINT_CURRENT_CLOCKS, a std::uint32_t* or null
// (then the song's position is taken).
DOCUMENT_HINT make_hint_from_song(int hint, const void* object, const CSong* song);
