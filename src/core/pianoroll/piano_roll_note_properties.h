#pragma once
// What the Note Properties dialogs do to the notes, without a window: the compiled
// value choices of each compiled type, the single dialog's OK on one note, the
// several-notes dialog's result (only the fields the user filled in or changed) and
// its application to the notes in scope with one undo item.
#include "core/model/event32.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CPianoRollModel;
class CTimeSigEventList;

inline constexpr const char* NOTE_PROPERTIES_UNDO_NAME = "Piano Roll - Note Properties";
inline constexpr const char* MULTIPLE_NOTE_PROPERTIES_UNDO_NAME = "Piano Roll - Multiple Note Properties";

// The Compiled value list of a compiled type and the label of its field ("n/a:" when
// the type takes no value and the list stays empty).
struct COMPILED_VALUE_CHOICES {
    std::vector<std::string> entries;
    const char* label = "n/a:";
};
COMPILED_VALUE_CHOICES compiled_value_choices(std::uint8_t type);
// The Octave offset field's label for a type; `enabled` false for "n/a:".
const char* octave_offset_label(std::uint8_t type, bool& enabled);
// The type the value list shows without a chosen type: raw MIDI notes in a riff.
inline std::uint8_t default_compiled_type(bool riff_host) { return riff_host ? 0xF0 : 0; }
// The wildcard groove and transition types, whose notes take no note offset.
bool is_wildcard_compiled_type(std::uint8_t type);

// The single dialog's fields as read at OK. Lists without a selection are -1.
struct NOTE_PROPERTIES {
    std::uint32_t clocks = 0;
    int note = 0, velocity = 1, duration = 3;
    int channel = 0;
    int ctype = -1;            // a compiled type code, -1: no type chosen
    int cval = -1;             // the value list's row
    int compiled_channel = 0;
    int octave_offset = 0, note_offset = 0;
    bool wrap = false, play_slash = false, no_tonic_override = false, noff_abs = false;
};
// The fields of a note (ctype as the note holds it, cval its value).
NOTE_PROPERTIES note_properties_of(const EVENT32& note);
// Writes the fields into the note, all but its clock; true when the time field differs
// from the note's clock (the caller moves the note there).
bool apply_note_properties(EVENT32& note, const NOTE_PROPERTIES& fields, bool riff_host);

// The several-notes dialog's change flags, in its order.
enum MULTI_NOTE_FIELD : int {
    MNF_WRAP,
    MNF_VELOCITY,
    MNF_TIME,
    MNF_PLAY_SLASH,
    MNF_NOFF_ABS,
    MNF_NOTE_OFFSET,
    MNF_NOTE,
    MNF_NO_TONIC_OVERRIDE,
    MNF_DURATION,
    MNF_COMPILED_CHANNEL,
    MNF_CHANNEL,
    MNF_OCTAVE_OFFSET,
    MNF_COMPILED_VALUE,
    MNF_COMPILED_TYPE,
    MNF_COUNT
};

struct MULTI_NOTE_PROPERTIES {
    std::array<int, MNF_COUNT> changed{};
    EVENT32 result{};

    bool has(MULTI_NOTE_FIELD f) const { return changed[std::size_t(f)] != 0; }
    void set(MULTI_NOTE_FIELD f) { changed[std::size_t(f)] = 1; }
    // A check box's state (0, 1, 2 undetermined) into its flag bit.
    void take_check(MULTI_NOTE_FIELD f, std::uint8_t bit, int state);
    // The compiled type row's code (-1: none) and the value row (-1: none) into the
    // result: wildcard types and raw MIDI notes take note offset 0. Outside a riff the
    // value is left alone, as the single dialog leaves it.
    void take_compiled(int ctype, int cval_row, bool riff_host);
};

// The several-notes dialog is the one in use: a song track with a time selection, or
// any marked event in the list.
bool note_properties_use_multiple(const CPianoRollModel& model);
// Copies the changed fields into every note-on in scope after one undo item; the list is
// re-sorted when the time changed. The number of notes changed.
int apply_multi_note_properties(CPianoRollModel& model, const MULTI_NOTE_PROPERTIES& properties);

// A map of one signature at clock 0.
void set_single_time_sig(CTimeSigEventList& map, int numerator, int denominator);
// A copy of the song's map that starts at clock 0 with its measures numbered.
void copy_song_time_sigs(const CTimeSigEventList& song_map, CTimeSigEventList& map);
