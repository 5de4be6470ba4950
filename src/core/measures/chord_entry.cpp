/*
 * Turns chord events into the root, type and bass texts of the entry window, changes those texts
 * as buttons are pressed, and writes the joined text back to the song by parsing it as a chord
 * name. The texts are the state between presses: the slash flag decides whether a root press lands
 * in the bass or in the root. The preview helpers at the end are independent of this.
 */
#include "core/measures/chord_entry.h"

#include "core/base/settings_values.h"
#include "core/document/CUndoManager.h"
#include "core/document/measure_chords.h"
#include "core/model/chord_types.h"
#include "core/song/CSong.h"

#include <strings.h>

namespace {

// The major triad has an empty suffix in the chord table, so it is given a visible word.
std::string type_text(unsigned type) {
    const char* suffix = chord_type_info(type).suffix;
    return *suffix ? std::string(suffix) : std::string("maj");
}

}  // namespace

std::string chord_entry_root_name(int pitch_class, bool sharps) {
    // The second modulo brings negative values into 0..11: -1 gives -1, then 11, then 11, while 14
    // gives 2.
    const int pc = ((pitch_class % 12) + 12) % 12;
    return sharps ? sharp_root_names[pc] : flat_root_names[pc];
}

std::vector<std::string> chord_entry_type_list(int list) {
    std::vector<std::string> out;
    // Each call scans the whole table for one class, so list 2 shows all plain dominants before
    // the first altered one.
    auto add_class = [&out](std::uint8_t chord_class) {
        for (unsigned t = 0; t < NUMBER_OF_CHORD_TYPES_DEFINED; ++t)
            if (g_chord_table[t].chord_class == chord_class) out.push_back(type_text(t));
    };
    switch (list) {
    case 0: add_class(CHORD_CLASS_MAJOR); break;
    case 1: add_class(CHORD_CLASS_MINOR); break;
    case 2:
        add_class(CHORD_CLASS_DOMINANT);
        add_class(CHORD_CLASS_ALTERED_DOMINANT);
        break;
    default: break;
    }
    return out;
}

CHORD_ENTRY_TEXTS chord_entry_texts(const EVENT32& chord, bool sharps) {
    CHORD_ENTRY_TEXTS t;
    const int root = valid_pitch_class(chord.data1);
    const int bass = valid_pitch_class(chord_bass(chord));
    t.root = chord_entry_root_name(root, sharps);
    t.type = type_text(chord.data2);
    t.slash = root != bass;
    if (t.slash) t.bass = "/" + chord_entry_root_name(bass, sharps);
    return t;
}

void press_chord_entry_root(CHORD_ENTRY_TEXTS& texts, int pitch_class, bool sharps) {
    // The bass text is replaced whole, so "/D" becomes "/G" and not "/D/G".
    if (texts.slash) texts.bass = "/" + chord_entry_root_name(pitch_class, sharps);
    else texts.root = chord_entry_root_name(pitch_class, sharps);
}

bool toggle_chord_entry_slash(CHORD_ENTRY_TEXTS& texts) {
    texts.slash = !texts.slash;
    texts.bass = texts.slash ? "/" : "";
    return !texts.slash;
}

bool write_chord_entry(CSong& song, CUndoManager* undo, std::uint32_t clock, const std::string& text) {
    EVENT32 parsed{};
    const bool stored = parse_chord_name(text.c_str(), &parsed) != 0;
    // The null pointer is how the deletion is asked for.
    set_chord_with_undo(song, undo, clock, stored ? &parsed : nullptr);
    return stored;
}

int preview_musician_choice(const std::vector<std::string>& names, const std::string& stored) {
    if (names.empty()) return -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].size() >= stored.size() && strncasecmp(names[i].c_str(), stored.c_str(), stored.size()) == 0)
            return static_cast<int>(i);
    return 0;
}

void store_chord_preview_choices(const CHORD_PREVIEW_VALUES& shown, CHORD_PREVIEW_VALUES& stored) {
    // The corrections are made on the stored copy, so the shown values stay as entered. A low note
    // of 60 with a high note of 48 is stored as 60 and 60.
    stored = shown;
    if (stored.chord_velocity == 0) stored.chord_velocity = 1;
    if (stored.bass_velocity == 0) stored.bass_velocity = 1;
    if (stored.chord_high_note < stored.chord_low_note) stored.chord_high_note = stored.chord_low_note;
}
