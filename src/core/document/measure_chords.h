#pragma once
// The chord sheet's chord edits at the chord cursor without a window: the chord lying
// exactly at a clock, storing, replacing and deleting it as one undo step, the finish
// of a typed chord name with its list of recent chords, and the notes of the audible
// chord preview.
#include "core/model/event32.h"

#include <cstdint>
#include <string>
#include <vector>

class CSong;
class CUndoManager;
struct VOICING_TABLE;

// The chord exactly at the clock (not the End Of Track), of a known type; else null.
EVENT32* chord_exactly_at(CSong& song, std::uint32_t clock);
// Removes that chord; false when none lies there. No undo item.
bool delete_chord_at(CSong& song, std::uint32_t clock);
// Stores the chord's root, type, bass and enharmonic flags at the clock (a new event
// when none lies there), or removes the chord there when `chord` is null. No undo item.
void set_chord_at(CSong& song, std::uint32_t clock, const EVENT32* chord);

// The song's key signature in force at its position (null when it has none).
EVENT32* key_sig_at_position(CSong& song);
// The chord's name in the key in force at the song position.
std::string chord_name_at_position(CSong& song, const EVENT32& chord);

enum class ChordEditResult { unchanged, stored, deleted, invalid };

// The end of typing `text` over the clock: a chord name stores (or replaces) the chord
// there with the undo item "Edit Chord" (none when nothing differs) and moves the name to
// the end of the recent chords; an empty text deletes the chord that lay there; any
// other text changes nothing. The chord is looked up by its clock here, so a change of
// the chord list while the edit was open leaves nothing dangling. With the setting, the
// progression composer is set to keep mode on every path. A chord written past the
// song's ending takes it along (song_ending.h), in the same undo step; so do the drops.
ChordEditResult finish_chord_edit(CSong& song, CUndoManager* undo, std::uint32_t clock, const std::string& text);

// Drops an entry equal to `typed` (case ignored), appends `name` and keeps at most `max`
// entries, dropping the oldest.
void remember_recent_chord(std::vector<std::string>& recent, const std::string& typed, const std::string& name,
                           int max);

// The same as one undo step "Edit Chord" (the chord entry window's).
void set_chord_with_undo(CSong& song, CUndoManager* undo, std::uint32_t clock, const EVENT32* chord);

// The Delete key or command on the chord at the clock: the undo item "Delete Chord" is
// recorded even when no chord lies there.
void delete_chord_with_undo(CSong& song, CUndoManager* undo, std::uint32_t clock);

// ---- chord preview ----
struct CHORD_PREVIEW_SOUND {
    std::uint8_t port = 0;
    std::uint8_t channel = 15;
    std::uint16_t bank = 0x4000;   // no bank
    std::uint8_t patch = 0;
};
struct CHORD_PREVIEW_NOTE {
    std::uint8_t port;
    std::uint8_t channel;
    std::uint8_t note;
    std::uint8_t velocity;
};

// The chord and bass sounds of the preview: the preview musicians' style patches when
// they exist and a channel on their port is free of the song's tracks, else the defaults
// (chord channel 15 patch 0, bass channel 14 patch 33); the bass never shares the chord's
// port and channel.
void chord_preview_sounds(CSong& song, CHORD_PREVIEW_SOUND& chord, CHORD_PREVIEW_SOUND& bass);

// The chord's voicing notes (the voicing's intervals over the root, moved by octaves so
// its last note is the highest at or below `high_note`) and the bass note (raised by
// octaves to at least `bass_low`), each clamped to 0..127 after the transpose. `pick`
// chooses among the type's voicings. Empty when the type has no voicing or the voicing
// no notes. The bass comes first when `with_bass`.
std::vector<int> chord_preview_notes(const VOICING_TABLE& table, const EVENT32& chord, int high_note, int bass_low,
                                     int transpose, bool with_bass, int pick);

// ---- chord drops ----
// Moves (or with `copy` copies) the chords of [from, to) to start at `drop`: the chords
// of the destination range go first (and for a move those of the source), then the copies
// come in. One undo item "Drop Chords". False when the range is empty.
bool drop_chords(CSong& song, CUndoManager* undo, std::uint32_t from, std::uint32_t to, std::uint32_t drop, bool copy);
// The single chord at `source` to `drop` (undo item "Drop Chord"); false when no chord
// lies there or it would not move.
bool drop_chord(CSong& song, CUndoManager* undo, std::uint32_t source, std::uint32_t drop, bool copy);

// Tells the song's views (all but `sender`) a hint without a payload.
void tell_song_views(CSong& song, void* sender, int hint);
