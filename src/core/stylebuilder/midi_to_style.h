#pragma once
// MIDI To Style without windows: the parts made from the selected measures of the
// chosen tracks, and the band style built from them (a musician per track, a new
// groove per run, a compiled riff per range). The document adds the dialog, the undo
// item, the hints and the style editor; the Style Builder calls the same steps.
#include "core/song/CMidiToStylePartList.h"
#include "core/styles/midi_to_style_maps.h"

#include <cstdint>
#include <optional>
#include <string>

class CSong;

inline constexpr const char* MIDI_TO_STYLE_NO_SELECTION_TEXT =
    "You must select an area that you want to process in the Measures View before doing this.";
inline constexpr const char* MIDI_TO_STYLE_NO_EVENTS_TEXT =
    "There were no events found in the range of measures you selected. Therefore, no riffs can be created.";
inline constexpr const char* MIDI_TO_STYLE_UNDO_NAME = "MIDI To Style";

// A reference chord the caller gives (the Style Builder). A given value, C and major
// included, takes the place of the chord the song has at the selection's start.
struct MIDI_TO_STYLE_CHORD {
    std::optional<std::uint8_t> root;   // 0-11
    std::optional<std::uint8_t> type;   // 0-83
};

struct MIDI_TO_STYLE_MAPS {
    MIDI_TO_STYLE_MAP style_patches;        // style patch name -> musician template file
    MIDI_TO_STYLE_MAP musician_compilers;   // musician template file -> compiler setup name
};
// The two map files of the template folder (its path ends with the separator); a
// missing file gives an empty map.
MIDI_TO_STYLE_MAPS load_midi_to_style_maps(const std::string& template_folder);

// One part per taken track that has a note-on in the selection: the selected tracks,
// or every track that is not blank when none is selected. Each part's one range is the
// selection, its reference chord the song's chord at the selection's start (or the
// given one), its style patch, template and compiler chosen from the maps.
void make_midi_to_style_parts(CSong& song, const MIDI_TO_STYLE_MAPS& maps, const MIDI_TO_STYLE_CHORD& chord,
                              CMidiToStylePartList& parts);

// The name of a new band style made from the song's MIDI data: the title of the
// Standard MIDI File the song was read from (song_path, the file the user chose) while
// no band style of the song bears it, else "Band Style %i" with the smallest number
// that none bears.
std::string first_free_band_style_name(const CSong& song, const std::string& song_path = {});

// Where the style goes: an existing band style (its index in the store) or a new one
// (-1) with its name; the rock feel flag to set (0, 1) or -1 to leave it.
struct MIDI_TO_STYLE_TARGET {
    int band_style_index = -1;
    std::string new_name;
    int rock_feel = -1;
};

struct MIDI_TO_STYLE_FOLDERS {
    std::string templates;   // musician templates (.msty); ends with the separator
    std::string compiler;    // compiler setups (.csp); ends with the separator
};

// Builds the style into the song: the band style (a new one takes the tempo and time
// signature in force where the selection starts), then for every part a musician (the
// one this track made in that band style before, else a new one from the part's
// template), a new groove and a riff per range that holds a note-on. Messages go to the
// message boxes: a store error ends the run (what was added stays); a part whose
// musician would harmonize is skipped with a message naming its track; a missing
// compiler setup is said once per run. The band style's id, or 0 when none was made.
std::uint32_t build_midi_to_style(CSong& song, const CMidiToStylePartList& parts, const MIDI_TO_STYLE_TARGET& target,
                                  const MIDI_TO_STYLE_FOLDERS& folders);

// The message for a skipped harmony part and for a compiler setup that is missing.
std::string midi_to_style_harmony_text(const std::string& track_name);
std::string midi_to_style_missing_setup_text(const std::string& setup_name);

// ---- what the MIDI To Style dialog decides ----------------------------------------
inline constexpr const char* MIDI_TO_STYLE_WELCOME_TITLE = "Reference Chord";
inline constexpr const char* MIDI_TO_STYLE_WELCOME_TEXT =
    "Welcome to the MIDI To Style dialog. This dialog is used to create styles from the MIDI data on the tracks in "
    "your song.\n\nIt is critical that you set the reference chord correctly, otherwise the created riffs may not "
    "compose properly. Keeping your riff lengths smaller should help. 1, 2 or 4 measures are common riff lengths but "
    "this can vary based upon the source material.\n\nFor more information, click the Help button in the MIDI To "
    "Style dialog.";
inline constexpr const char* MIDI_TO_STYLE_LARGE_RIFF_TITLE = "Riff Length";
inline constexpr const char* MIDI_TO_STYLE_LARGE_RIFF_TEXT =
    "You have entered a large riff length. While this technically will work, it is recommended that you create "
    "shorter riffs, usually 1, 2 or 4 measures in length.\n\nClick Ok to use the large riff length anyway and create "
    "the style data.\n\nClick Cancel to go back and change the riff length.";
inline constexpr int MIDI_TO_STYLE_LARGE_RIFF = 4;   // longer riffs earn the warning

// The name a new band style is offered under: a comment in the measure where the
// selection starts (the first one at or after it), else first_free_band_style_name.
std::string midi_to_style_new_band_style_name(CSong& song, std::uint32_t select_from, const std::string& song_path = {});
// The riff length the simple view starts with: the first part's first range in
// measures when under 5, else 2 (2 without parts).
int midi_to_style_initial_riff_length(CSong& song, const CMidiToStylePartList& parts);
// The riff length the simple view uses: the typed one (at least 1), at most the
// selection's measures (at least 1).
int midi_to_style_simple_riff_length(CSong& song, int typed, std::uint32_t select_from, std::uint32_t select_to);
// The simple view: every part gets the selection as its one range, cut into riffs of
// `measures` measures, a short last piece dropped.
void midi_to_style_apply_riff_length(CSong& song, CMidiToStylePartList& parts, int measures,
                                     std::uint32_t select_from, std::uint32_t select_to);
