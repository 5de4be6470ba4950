#pragma once
// The document's Compose commands without a window: the mode the modifier keys pick,
// the compose and punch ranges taken from the time selection and the punch range,
// the name recorded for undo, and the run through the compose driver.
#include <cstdint>
#include <string>

class CSong;

// Modifier bits of the Compose command, summed as the keys are held.
inline constexpr int COMPOSE_KEY_CTRL = 1;
inline constexpr int COMPOSE_KEY_ALT = 2;
inline constexpr int COMPOSE_KEY_SHIFT = 4;

// The compose mode (0-7) for a sum of modifier bits.
int compose_mode_for_keys(int keys, bool ctrl_composes_current_track);
// "Compose", "Compose Selected Tracks", ...; "" for a mode out of range.
const char* compose_mode_name(int mode);

struct COMPOSE_PLAN {
    std::uint32_t from = 0;         // composed range, inclusive
    std::uint32_t thru = 0;
    std::uint32_t punch_from = 0;   // range written back, inclusive
    std::uint32_t punch_thru = 0;
    std::string name;               // "<mode name> <start> to <end>"
    bool selection = false;         // the range written is the time selection, not the punch range
    bool refused = false;           // the driver composed nothing: the song has no band styles
    bool replays = false;           // playback was asked to start after composing, at plays_from
    std::uint32_t plays_from = 0;
    bool chords_written = false;    // the progression composer changed the song's chords
    bool progression_off = false;   // chords alone were asked for while the progression composer is off
};

// The ranges and name of composing the song in a mode.
COMPOSE_PLAN plan_compose(CSong& song, int mode, bool allow_selection_instead_of_punch);

// The status bar's word on a compose run: which measures were written and why those,
// since chords outside the punch range otherwise get no notes without a word, that the
// progression composer wrote new chords (or is off when chords alone were asked for),
// and that the song plays now when the composer replays. Empty when the run was refused.
std::string compose_status_text(CSong& song, const COMPOSE_PLAN& plan);

// Stops playback, composes the planned range (the driver records the undo item and
// reports failures) and replays when the setting asks for it.
COMPOSE_PLAN run_compose_command(CSong& song, int mode);
