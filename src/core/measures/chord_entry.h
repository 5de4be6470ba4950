#pragma once
// The chord entry window's work without a window: its three chord type lists, the root
// names in either spelling, the texts a chord shows as root, type and bass, writing the
// chord those texts name at a clock as one undo step, and the store rules of the chord
// preview settings.
#include "core/model/event32.h"

#include <cstdint>
#include <string>
#include <vector>

class CSong;
class CUndoManager;
struct CHORD_PREVIEW_VALUES;

// What the window shows: the root ("Bb"), the chord type ("maj" for the major triad,
// else the type's suffix) and the bass with its leading "/" ("/D"; "/" alone while a
// bass is being chosen). In slash mode the next root button sets the bass.
struct CHORD_ENTRY_TEXTS {
    std::string root, type, bass;
    bool slash = false;
    // The text the window writes and its "Current chord:" read-out: root, type, bass.
    std::string chord_text() const { return root + type + bass; }
};

// The spelling of a pitch class: flats ("Db") or sharps ("C#").
std::string chord_entry_root_name(int pitch_class, bool sharps);
// The chord types of a list in table order: 0 the left list (major types), 1 the middle
// list (minor types), 2 the right list (dominant, then altered dominant types).
std::vector<std::string> chord_entry_type_list(int list);
// The texts of a chord; slash mode is on when its bass differs from its root.
CHORD_ENTRY_TEXTS chord_entry_texts(const EVENT32& chord, bool sharps);

// A root button: the bass in slash mode, else the root.
void press_chord_entry_root(CHORD_ENTRY_TEXTS& texts, int pitch_class, bool sharps);
// The "/" button: turning slash mode on offers "/" as the bass and writes nothing
// (false); turning it off drops the bass, and the chord is written again (true).
bool toggle_chord_entry_slash(CHORD_ENTRY_TEXTS& texts);

// Writes the chord the text names at the clock with the undo item "Edit Chord", or
// deletes the chord there when the text names none. True when a chord was stored.
bool write_chord_entry(CSong& song, CUndoManager* undo, std::uint32_t clock, const std::string& text);

// ---- chord preview settings ----
// The musician a list preselects: the first name that begins with the stored one (case
// ignored, as a combo box's search), else
// the first name (0); -1 for an empty list.
int preview_musician_choice(const std::vector<std::string>& names, const std::string& stored);
// The dialog's values as they are stored: a velocity of 0 becomes 1, and a highest chord
// note below the lowest becomes the lowest. The bass has no upper note.
void store_chord_preview_choices(const CHORD_PREVIEW_VALUES& shown, CHORD_PREVIEW_VALUES& stored);
