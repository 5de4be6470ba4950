#pragma once
// Update hints: the vocabulary between whoever changes a song and the views of that
// song. A sender changes the song, marks the document modified where the change is
// the user's, then sends one hint to every view but the one to skip. A receiver
// ignores every hint it does not handle, and every number outside 0..36.
#include <cstdint>
#include <vector>

enum DOCUMENT_HINT_NUMBER : int {
    HINT_NONE = 0,                         // initial update of a new view
    HINT_RANGE_EDITED = 1,                 // items: CEventList* of every edited track
    HINT_TRACK_EVENTS_CHANGED = 2,         // items: CEventList* of changed tracks, or no object
    HINT_TRACKS_DELETED = 3,               // items: CEventList* of the deleted tracks
    HINT_TRACKS_CHANGED = 4,
    HINT_STYLE_CONTENT_CHANGED = 5,
    HINT_STYLE_MARKS_CHANGED = 6,
    HINT_TRACK_SELECTION_CHANGED = 7,
    HINT_SONG_CHANGED = 8,
    HINT_CURRENT_CLOCKS = 9,               // clocks: the new song position
    HINT_TRACK_SOLO_CHANGED = 10,
    HINT_TRACK_MUTE_CHANGED = 11,
    HINT_TRACK_PATCH_CHANGED = 12,         // items: CSongTrack*
    HINT_TRACK_CHANNEL_CHANGED = 13,       // items: the CSongTrack*
    HINT_TRACK_BANK_CHANGED = 14,          // items: CSongTrack*
    HINT_TRACK_PATCH_APPLIED = 15,         // items: CSongTrack*, or no object
    HINT_DEVICES_CHANGED = 16,
    HINT_TIME_SELECTION_CHANGED = 17,
    HINT_CHORDS_CHANGED = 18,
    HINT_BAND_STYLE_EVENTS_CHANGED = 19,
    HINT_PROGRESSION_STYLES_CHANGED = 20,
    HINT_DRUM_FILLS_CHANGED = 21,
    HINT_PLAYBACK_STOPPED = 22,
    HINT_BAND_STYLES_CHANGED = 23,
    HINT_VOICING_TABLES_CHANGED = 24,
    HINT_ENGINE_STATE_CHANGED = 25,
    HINT_PLAYBACK_TEMPO = 26,              // the tempo is in the document
    HINT_LOOP_CHANGED = 27,
    HINT_PUNCH_CHANGED = 28,
    HINT_PLAYBACK_KEY_SIG = 29,            // the key is in the document
    HINT_TEMPO_CHANGED = 30,
    HINT_KEY_SIGS_CHANGED = 31,
    HINT_TIME_SIGS_CHANGED = 32,
    HINT_PREFERENCES_CHANGED = 33,         // items: one item of the preferences
    HINT_PLAYBACK_SETTINGS_CHANGED = 34,
    HINT_MUSICIANS_ADDED = 35,
    HINT_MUSICIAN_NAME_CHANGED = 36,
};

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
