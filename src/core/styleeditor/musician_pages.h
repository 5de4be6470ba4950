#pragma once
// What the style editor's musician pages show and store, without their windows: the
// chords page's voicing table list, the note range page's keyboards and key auditions,
// the harmony page's controls, presets, sources and forced drum note, and the drum
// fills page's sliders and note lists.
#include "core/midi/midi_devices.h"
#include "core/styles/composer_settings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CHarmonyPresets;
class CSong;
struct BAND_STYLE;
struct ISR_SONG;
struct MUSICIAN_STYLE;

// ---- chords page -----------------------------------------------------------------------

inline constexpr const char* DEFAULT_VOICING_TABLE_ITEM = "-- Use default voicing table --";
inline constexpr int STRUM_SPACING_MAX = 65535;   // the field holds 16 bits

// The default item, then every voicing table of the store in store order.
std::vector<std::string> voicing_table_items(ISR_SONG* store);
// The item of the last table named `name` (letter case aside); 0 when none is.
int voicing_table_item_of(ISR_SONG* store, const char* name);
// The musician's table name for a chosen item: the table's name exactly as the store
// spells it, or empty for item 0, no selection or an item past the tables.
void store_voicing_table_item(ISR_SONG* store, int item, MUSICIAN_STYLE& musician);

// ---- note range page -------------------------------------------------------------------

inline constexpr std::uint8_t NOTE_RANGE_AUDITION_VELOCITY = 90;

// The first key the keyboards show: 12 for a bass composer, else 36.
int note_range_first_key(const MUSICIAN_STYLE& musician);

// Where a musician's notes are auditioned: the port and first free channel of its
// style patch, after that patch's bank, patch and `level` went out on them; else the
// fallback port and channel, with nothing sent first.
struct AUDITION_PLACE {
    std::uint8_t port = 0;
    std::uint8_t channel = 15;
    bool own_channel = false;
};
AUDITION_PLACE prepare_musician_audition(CSong* song, const MUSICIAN_STYLE* musician, int fallback_port,
                                         int fallback_channel, int fallback_bank, int fallback_patch, int level);
// A keyboard's key notification (lparam: key << 16 | 0x90 or 0x80) sounded or silenced
// on the musician's sound, through the engine's immediate send, at velocity 90.
void audition_note_range_key(CSong* song, const MUSICIAN_STYLE* musician, std::intptr_t lparam);

// ---- harmony page ----------------------------------------------------------------------

// Control ids of the harmony form.
inline constexpr int HARMONY_WEIGHT_FIRST_IDS[HARMONY_VOICES] = {5550, 5559, 5568, 5577, 5586};
inline constexpr int HARMONY_SWITCH_IDS[HARMONY_VOICES] = {5558, 5567, 5576, 5585, 5594};
inline constexpr int HARMONY_INTERVAL_FIRST_ID = 5514;       // .. 5521, one per row
inline constexpr int HARMONY_VELOCITY_FIRST_ID = 5545;       // .. 5549
inline constexpr int HARMONY_TRANSPOSE_FIRST_ID = 5540;      // .. 5544
inline constexpr int HARMONY_CUT_FIRST_ID = 5506;            // .. 5510
inline constexpr int HARMONY_SKIP_FIRST_ID = 5529;           // .. 5533
inline constexpr int HARMONY_TIME_SHIFT_FIRST_ID = 5535;     // .. 5539
inline constexpr int HARMONY_CHORD_NOTES_ID = 5505, HARMONY_PENTATONIC_ID = 5525, HARMONY_MAJOR_SCALE_ID = 5523,
                     HARMONY_SCALE_CHANGE_ID = 5528, HARMONY_FIT_TO_KEY_ID = 5511, HARMONY_LOW_NOTE_ID = 5522,
                     HARMONY_HIGH_NOTE_ID = 5513, HARMONY_NOTES_ONLY_ID = 5524, HARMONY_DRUM_NOTE_ID = 5512,
                     HARMONY_PRESETS_ID = 5526, HARMONY_SAVE_ID = 5527, HARMONY_SOURCE_ID = 5534;
inline constexpr int HARMONY_VOICE_CONTROL_COUNT = 13;

// The thirteen controls a voice switch enables: eight weights, velocity offset,
// transpose, time shift, cut duration and skip.
std::vector<int> harmony_voice_controls(int voice);

// A slider's or edit's field in the block, by control id.
struct HARMONY_FIELD {
    enum KIND : std::uint8_t { NONE, SLIDER, EDIT } kind = NONE;
    std::size_t offset = 0;   // in HARMONY_COMPOSER_SETTINGS
    bool wide = false;        // 16 bits (the time shifts), else 8
    bool percent = false;     // a slider shown with a percent sign
};
HARMONY_FIELD harmony_field_of_control(int id);
int harmony_field_value(const HARMONY_COMPOSER_SETTINGS& block, const HARMONY_FIELD& field);
void set_harmony_field(HARMONY_COMPOSER_SETTINGS& block, const HARMONY_FIELD& field, int value);
// Every slider id and every edit id of the form.
std::vector<int> harmony_slider_ids();
std::vector<int> harmony_edit_ids();

// "Click here to force all output to a drum note" for 0, else the drum sound's name
// (first row of the note), else the note number.
std::string forced_drum_note_text(std::uint8_t note);
// The drum note chooser: "-- Do not force a drum note", then the 85 drum sounds; its
// rows as the musician page's (forced_drum_note_row), a row outside the list none.
std::vector<std::string> harmony_drum_note_items();
std::uint8_t forced_drum_note_of_item(int item);

// Applies the named preset to the musician's block; false (nothing changed) when the
// presets hold no such preset. The sources and "MIDI notes only" stay; a forced drum
// note goes.
bool apply_harmony_preset(const CHarmonyPresets& presets, std::string_view name, HARMONY_COMPOSER_SETTINGS& block);
bool harmony_preset_exists(const CHarmonyPresets& presets, std::string_view name);

enum class PRESET_NAME_CHECK { GOOD, BLANK, CUT_ON_READING };
inline constexpr const char* BLANK_PRESET_NAME_TEXT = "Blank preset names are not allowed.";
inline constexpr const char* BAD_PRESET_NAME_TEXT =
    "Preset names may not contain \"]\" or line breaks: the preset would not be found again.";
// The name trimmed of white space at both ends, and whether it can be stored.
PRESET_NAME_CHECK check_harmony_preset_name(std::string& name);

// The source of the harmony: another musician of the band style, a track, or none.
// Choosing one clears the other; the musician's own track and its linked musician,
// and the musician itself, give none.
void set_harmony_source_musician(MUSICIAN_STYLE& musician, std::uint32_t source_musician_id);
void set_harmony_source_track(MUSICIAN_STYLE& musician, std::uint32_t source_track_id);
void clear_harmony_source(MUSICIAN_STYLE& musician);

// The source menu's texts and the choose lists' items.
inline constexpr int HARMONY_MENU_NONE = 445, HARMONY_MENU_MUSICIAN = 446, HARMONY_MENU_TRACK = 447;
struct HARMONY_SOURCE_MENU {
    std::string musician_text;
    std::string track_text;
    int checked = HARMONY_MENU_NONE;
    int musician_position = -1;   // of the source in the band style, -1 none
    int track_position = -1;      // of the source in the track list, -1 none
};
HARMONY_SOURCE_MENU harmony_source_menu(const CSong& song, const BAND_STYLE* band_style,
                                        const MUSICIAN_STYLE& musician);
std::vector<std::string> harmony_source_musician_items(const BAND_STYLE& band_style);
std::vector<std::string> harmony_source_track_items(const CSong& song);

// The clear menu: ids 500-504 clear voice 1-5, 505 all voices; 506-510 clear the
// weights of voice 1-5, 511 of all.
inline constexpr int HARMONY_CLEAR_VOICE_FIRST = 500, HARMONY_CLEAR_ALL_VOICES = 505,
                     HARMONY_CLEAR_WEIGHTS_FIRST = 506, HARMONY_CLEAR_ALL_WEIGHTS = 511;
// False for an id of no clear command.
bool clear_harmony_command(MUSICIAN_STYLE& musician, int command);

// ---- drum fills page -------------------------------------------------------------------

inline constexpr const char* STYLE_PATCH_DRUM_NOTES_ITEM = "Use style patch drum notes";

struct DRUM_FILL_SLIDER {
    int id;
    std::size_t offset;   // in DRUM_FILL_COMPOSER_SETTINGS
    int min, max;
    bool percent;
};
inline constexpr int DRUM_FILL_SLIDER_COUNT = 15;
extern const DRUM_FILL_SLIDER DRUM_FILL_SLIDERS[DRUM_FILL_SLIDER_COUNT];
struct DRUM_FILL_NOTE_LIST {
    int id;
    std::size_t offset;
};
inline constexpr int DRUM_FILL_NOTE_LIST_COUNT = 9;
extern const DRUM_FILL_NOTE_LIST DRUM_FILL_NOTE_LISTS[DRUM_FILL_NOTE_LIST_COUNT];
inline constexpr int DRUM_FILL_DISABLED_ID = 5727;

// The 129 items of a note list: the style patch item, then notes 0-127 named from
// the kit (`kit` null: the General MIDI names, or the bare number).
std::vector<std::string> drum_fill_note_items(const char (*kit)[PATCH_NAME_SIZE]);
// The kit names for the lists: the drum fill track's device kit, else the musician's
// style patch's; null when neither names the notes.
const char (*drum_fill_kit_names(CSong* song, const MUSICIAN_STYLE& musician))[PATCH_NAME_SIZE];
// A list's selection into a note field: -1 or 0 give 255, item k gives k - 1.
inline std::uint8_t drum_fill_note_of_item(int item) { return drum_fill_note_of_choice(item); }
