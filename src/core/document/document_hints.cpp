/*
 * Turns hint numbers into names, and turns the untyped object the song passes with a hint into a
 * typed DOCUMENT_HINT. The hint number alone decides how the object pointer is read, so sender and
 * switch must agree on its type. The result holds borrowed pointers to lists and tracks and owns
 * none of them.
 */
#include "core/document/document_hints.h"

#include "core/song/CSong.h"

const char* hint_name(int hint) {
    // Indexed by hint number, so the names must stay in numeric order; a new hint needs both a
    // higher HINT_LAST and its name here, or the last entry is a null pointer.
    static const char* const names[HINT_LAST + 1] = {
        "",
        "HINT_RANGE_EDITED",
        "HINT_TRACK_EVENTS_CHANGED",
        "HINT_TRACKS_DELETED",
        "HINT_TRACKS_CHANGED",
        "HINT_STYLE_CONTENT_CHANGED",
        "HINT_STYLE_MARKS_CHANGED",
        "HINT_TRACK_SELECTION_CHANGED",
        "HINT_SONG_CHANGED",
        "HINT_CURRENT_CLOCKS",
        "HINT_TRACK_SOLO_CHANGED",
        "HINT_TRACK_MUTE_CHANGED",
        "HINT_TRACK_PATCH_CHANGED",
        "HINT_TRACK_CHANNEL_CHANGED",
        "HINT_TRACK_BANK_CHANGED",
        "HINT_TRACK_PATCH_APPLIED",
        "HINT_DEVICES_CHANGED",
        "HINT_TIME_SELECTION_CHANGED",
        "HINT_CHORDS_CHANGED",
        "HINT_BAND_STYLE_EVENTS_CHANGED",
        "HINT_PROGRESSION_STYLES_CHANGED",
        "HINT_DRUM_FILLS_CHANGED",
        "HINT_PLAYBACK_STOPPED",
        "HINT_BAND_STYLES_CHANGED",
        "HINT_VOICING_TABLES_CHANGED",
        "HINT_ENGINE_STATE_CHANGED",
        "HINT_PLAYBACK_TEMPO",
        "HINT_LOOP_CHANGED",
        "HINT_PUNCH_CHANGED",
        "HINT_PLAYBACK_KEY_SIG",
        "HINT_TEMPO_CHANGED",
        "HINT_KEY_SIGS_CHANGED",
        "HINT_TIME_SIGS_CHANGED",
        "HINT_PREFERENCES_CHANGED",
        "HINT_PLAYBACK_SETTINGS_CHANGED",
        "HINT_MUSICIANS_ADDED",
        "HINT_MUSICIAN_NAME_CHANGED",
    };
    return is_known_hint(hint) ? names[hint] : "";
}

DOCUMENT_HINT make_hint_from_song(int hint, const void* object, const CSong* song) {
    DOCUMENT_HINT h;
    h.hint = hint;
    switch (hint) {
        case HINT_RANGE_EDITED:
        case HINT_TRACK_EVENTS_CHANGED:
        case HINT_TRACKS_DELETED:
            // Null leaves has_object false and concerns() true for everything, while an empty
            // vector sets it and concerns() matches nothing.
            if (object) {
                h.has_object = true;
                for (const CEventList* l : *static_cast<const std::vector<CEventList*>*>(object)) h.items.push_back(l);
            }
            break;
        case HINT_TRACK_PATCH_CHANGED:
        case HINT_TRACK_CHANNEL_CHANGED:
        case HINT_TRACK_BANK_CHANGED:
        case HINT_TRACK_PATCH_APPLIED:
            if (object) {
                h.has_object = true;
                for (const CSongTrack* t : *static_cast<const std::vector<CSongTrack*>*>(object)) h.items.push_back(t);
            }
            break;
        case HINT_CURRENT_CLOCKS:
            h.has_object = true;
            // A null object falls back to the song's position, and without a song to 0.
            h.clocks = object ? *static_cast<const std::uint32_t*>(object) : (song ? song->m_current_clocks : 0);
            break;
        default:
            break;
    }
    return h;
}
