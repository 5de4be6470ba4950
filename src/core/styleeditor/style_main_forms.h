#pragma once
// The values shown by the main pages of the style editor's band style, musician and
// riff items and by the riff's revoicing page, and the rules that move a record into
// them and back. The pages only copy these values to and from their controls, so the
// rules run without a display.
#include "core/styles/style_records.h"

#include <cstdint>
#include <string>
#include <vector>

class CSong;

// The index of the first item that begins with the text (the lists' typed-prefix
// search: "1" finds "16" in a list without "1"); -1 for none or an empty text.
int find_item_with_prefix(const std::vector<std::string>& items, const std::string& text);
// "1" .. "19" and "2", "4", "8", "16", "32": the time signature lists.
const std::vector<std::string>& time_sig_numerator_items();
const std::vector<std::string>& time_sig_denominator_items();
// The number an item text starts with; `fallback` for an empty or non-numeric text.
int leading_number_or(const std::string& text, int fallback);

// ---- band style ----------------------------------------------------------------------

inline constexpr int BAND_STYLE_TEMPO_MIN = 20;
inline constexpr int BAND_STYLE_TEMPO_MAX = 300;
inline constexpr std::size_t BAND_STYLE_DESCRIPTION_MAX = 255;

struct CBandStyleForm {
    std::string numerator_text;     // the selected list texts; empty for no selection
    std::string denominator_text;
    bool convert_major = false;
    bool convert_minor6 = false;
    bool fit_to_key = false;
    bool is_ending = false;         // hidden control
    bool use_tempo = false;
    unsigned tempo = 0;
    std::string description;
    // The hidden fill list: "None", then every band style of the song; the selected row.
    std::vector<std::string> fill_items;
    int fill_index = -1;

    void load(const BAND_STYLE& band, const ISR_SONG& store);
    // Everything into the record at once; the tempo clamped (also in the form), a fill
    // row naming no band style stores 0, and the measure length follows the signature.
    void store(BAND_STYLE& band, const ISR_SONG& store);
};

// ---- musician ------------------------------------------------------------------------

inline constexpr const char* DRUM_NOTE_FROM_RIFFS = "-- Use drum notes from the riffs --";
const std::vector<std::string>& composer_type_items();
const std::vector<std::string>& musician_type_items();
// DRUM_NOTE_FROM_RIFFS, then the drum sound table's names.
const std::vector<std::string>& forced_drum_note_items();
// The row that shows a forced drum note: that of the first table entry with the note,
// 0 for none (or 0).
int forced_drum_note_row(std::uint8_t note);
// The note a row stands for (rows outside the list clamped into it).
std::uint8_t forced_drum_note_of_row(int row);
// The style patch list: the table's patches less those named like drum sounds.
std::vector<std::string> musician_style_patch_items();

struct MUSICIAN_PAGE_CONTROLS {
    bool drum_sounds = false;   // forced drum note list and label
    bool options = false;       // the six check boxes, both edits, Effects
    bool wildcards = false;     // "Force all riff notes to be wildcards"
};
MUSICIAN_PAGE_CONTROLS musician_page_controls(int composer_type);

// The line that says to which track the musician's part goes.
std::string musician_track_assignment(CSong& song, BAND_STYLE& band, const MUSICIAN_STYLE& musician);

struct CMusicianStyleForm {
    int composer_type = -1;
    int musician_type = -1;
    bool play_through_leadins = false, play_through_fill = false, note_at_fill_start = false;
    bool let_notes_ring = false, align_to_chords = false;
    bool channel_sharing = false, main_melody = false, remove_from_drum_fills = false, all_wildcards = false;
    bool orchestration[4]{};
    int transpose = 0;
    int sub_pattern_length = 0;
    int drum_note_row = 0;
    bool set_name_from_patch = false;   // the program's setting
    std::vector<std::string> patch_items;
    int patch_row = -1;

    void load(const MUSICIAN_STYLE& musician);
    // Returns true when the composer type changed (the page must then be made anew);
    // a change to Drum Fill also gives the musician to no track, in Compose mode.
    bool store(MUSICIAN_STYLE& musician);
};
// A style patch chosen from the list: the musician takes its name, and with `rename`
// also the musician's name.
void choose_musician_style_patch(MUSICIAN_STYLE& musician, const std::string& patch, bool rename);

// ---- riff main page ------------------------------------------------------------------

inline constexpr int RIFF_BENDER_RANGE_MAX = 24;
const std::vector<std::string>& riff_root_items();
const std::vector<std::string>& riff_chord_type_items();
const std::vector<std::string>& riff_voicing_items();

struct CRiffForm {
    unsigned start = 0, length = 0, leadin = 0;
    int max_slash_transpose_up = 0;
    int root = -1, chord_type = -1, voicing = -1;
    unsigned bender_range = 0;
    std::string level_offset_text, lower_limit_text;
    bool align_to_chords = false, blues = false, leadin_once = false, solo = false, slash_bass = false;
    unsigned transition_align = 0;

    void load(const RIFF& riff);
    // Writes the form into the riff. The solo flag only when the form's solo differs
    // from `shown_solo` (the state the page last showed), so that a solo set in the
    // tree meanwhile stays. Returns true when a compiled riff lost its compilation and
    // must be compiled again.
    bool store(RIFF& riff, bool shown_solo);
};
// "Lower limit transpose:" is for every composer but the bass.
inline bool riff_lower_limit_enabled(int composer_type) { return composer_type != COMPOSER_BASS; }

// ---- riff revoicing page -------------------------------------------------------------

inline constexpr int RIFF_MAX_REVOICE_NOTES = 128;
inline constexpr int RIFF_NOTE_LENGTH_MAX = 65535;

struct CRiffRevoicingForm {
    unsigned velocity = 0;
    bool groove_overlap = false, bypass_expression = false, full_voicing = false, odd_boundary = false;
    unsigned max_notes = 0;
    bool seat_top_voice = false, solo = false;
    unsigned end_expression = 0, start_expression = 0, sweep = 0;
    bool no_revoicing = false, ringing_notes = false;
    int duration = 0, strum = 0, suspension = 0, reentry = 0;   // the note-length combos

    void load(const RIFF& riff, int composer_type);
    // As CRiffForm::store for the solo flag; lengths limited to 16 bits, never cut.
    void store(RIFF& riff, bool shown_solo) const;
};

struct REVOICING_ENABLING {
    bool max_notes = false;      // the edit and its label
    bool full_voicing = false;
    bool ringing_notes = false;
};
REVOICING_ENABLING revoicing_enabling(bool no_revoicing, bool full_voicing, int composer_type);
