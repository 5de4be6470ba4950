/*
 * Expands a compact list of percussion names into a table indexed directly by MIDI note number,
 * and looks names up in it. Notes without a name hold an empty string rather than null, so callers
 * can print or test the result without a null check.
 */
#include "core/song/gm_drum_names.h"

#include <cstddef>

namespace {

// General MIDI percussion names of notes 27-87.
constexpr const char* GM_DRUM_NAMES[] = {
    "High Q",          "Slap",           "Scratch Push",    "Scratch Pull",   "Sticks",
    "Square Click",    "Metronome Click", "Metronome Bell", "Acoustic Bass Drum", "Bass Drum 1",
    "Side Stick",      "Acoustic Snare", "Hand Clap",       "Electric Snare", "Low Floor Tom",
    "Closed Hi-Hat",   "High Floor Tom", "Pedal Hi-Hat",    "Low Tom",        "Open Hi-Hat",
    "Low-Mid Tom",     "Hi-Mid Tom",     "Crash Cymbal 1",  "High Tom",       "Ride Cymbal 1",
    "Chinese Cymbal",  "Ride Bell",      "Tambourine",      "Splash Cymbal",  "Cowbell",
    "Crash Cymbal 2",  "Vibraslap",      "Ride Cymbal 2",   "Hi Bongo",       "Low Bongo",
    "Mute Hi Conga",   "Open Hi Conga",  "Low Conga",       "High Timbale",   "Low Timbale",
    "High Agogo",      "Low Agogo",      "Cabasa",          "Maracas",        "Short Whistle",
    "Long Whistle",    "Short Guiro",    "Long Guiro",      "Claves",         "Hi Wood Block",
    "Low Wood Block",  "Mute Cuica",     "Open Cuica",      "Mute Triangle",  "Open Triangle",
    "Shaker",          "Jingle Bell",    "Belltree",        "Castanets",      "Mute Surdo",
    "Open Surdo",
};
// The position in the list decides the note, so a missing or extra name would shift those after
// it; the build stops unless there are 61.
static_assert(sizeof(GM_DRUM_NAMES) / sizeof(GM_DRUM_NAMES[0]) == 87 - 27 + 1);

// Entry i lands on note 27 + i: "Acoustic Bass Drum", at i = 8, becomes note 35.
constexpr std::array<const char*, 128> gm_drum_table() {
    std::array<const char*, 128> table{};
    for (const char*& name : table) name = "";
    for (std::size_t i = 0; i < std::size(GM_DRUM_NAMES); ++i) table[27 + i] = GM_DRUM_NAMES[i];
    return table;
}

}  // namespace

const std::array<const char*, 128> g_gm_drum_note_names = gm_drum_table();

// The range test comes before the conversion to an unsigned index, which would turn -1 into a huge
// one.
const char* gm_drum_note_name(int note) { return note >= 0 && note < 128 ? g_gm_drum_note_names[std::size_t(note)] : ""; }
