#pragma once
// The records of a song's style store: band styles, their musicians, the musicians'
// grooves and transitions (both VORBIN_STYLE), their riffs with the riffs' events,
// the voicing tables and the meta event streams.
//
// Records without arrays are packed and match their stored bytes. Records that hold
// arrays own them through CStyleArray and are laid out naturally in memory; the
// stored (32-bit, packed) layout of each, field by field, is in style_record_layouts.h,
// and the file code writes them field by field from that. For every array the stored
// triple (count, pointer, allocation pointer) is reached through accessors named after
// the stored fields: `musician_count()`, `lpmusicians()`; the allocation pointer is the
// array object itself. Text fields are fixed character arrays holding a NUL-terminated
// string. Ids are u32 from the song's id counter; 0 means none in reference fields and
// `old_id` is STYLE_ID_NOT_SET when not set.
#include "core/model/chord_types.h"
#include "core/model/event32.h"
#include "core/model/utils.h"
#include "core/styles/CStyleArray.h"
#include "core/styles/compiler_setup.h"
#include "core/styles/composer_settings.h"
#include "core/styles/progression_settings.h"

#include <cstddef>
#include <cstdint>

inline constexpr uint32_t STYLE_ID_NOT_SET = 0xFFFFFFFFu;

// Limits of the arrays.
inline constexpr std::size_t MAX_BAND_STYLES = 65535;
inline constexpr std::size_t MAX_MUSICIANS = 65535;
inline constexpr std::size_t MAX_VORBIN_STYLES = 65535;
inline constexpr std::size_t MAX_RIFFS = 65535;
inline constexpr std::size_t MAX_POOL_ENTRIES = 0x3FFF;
inline constexpr std::size_t MAX_RIFF_EVENTS = 4095;
inline constexpr std::size_t MAX_META_EVENTS = 2849;
inline constexpr std::size_t MAX_META_EVENT_STREAMS = 256;
inline constexpr std::size_t MAX_VOICING_TABLES = 1024;
inline constexpr std::size_t MAX_VOICINGS = 255;
inline constexpr int VOICING_BANKS_PER_TABLE = NUMBER_OF_CHORD_TYPES_DEFINED;
inline constexpr int VOICING_NOTES = 20;
inline constexpr int VOICING_PATTERN_MAX = 8;
inline constexpr int MAX_FILL_STARTS = 8;
inline constexpr int MAX_MUSICIAN_WORD_LIST = 17;

#pragma pack(push, 1)

// One voicing of a bank (34 bytes, no pointers).
struct VOICING {
    uint8_t voicing_byte0;
    uint8_t reserved1;                  // not saved
    uint8_t restart_index;              // below pattern_length
    uint8_t octave_step;                // semitones added on each repeat
    uint8_t voicing_byte4;
    uint8_t notes[VOICING_NOTES];       // expanded pattern, rebuilt before composing; not saved
    uint8_t pattern_length;             // at most 8
    uint8_t pattern[VOICING_PATTERN_MAX];  // semitones above the chord's reference note, lowest first
};

// One entry of a meta event stream (23 bytes). Kinds 3 and 4 carry a band style id;
// kind 0 marks an unused entry.
struct META_EVENT {
    uint8_t kind;
    uint32_t value;
    uint32_t band_style_id;
    uint32_t old_id;       // not saved
    uint8_t reserved[2];   // not saved
    int16_t value2;
    int16_t value3;
    uint8_t bytes[4];
};

// One entry of a weighted pool (4 bytes).
struct STYLE_POOL_ENTRY {
    uint16_t threshold;  // cumulative weight up to and including this entry, 0..0x7FFF
    uint16_t index;      // of the groove, transition or riff in its array
};

// The song-level settings of the earlier file generation, carried unchanged (170 bytes).
// Comments give the value the song's reset sets.
struct ISR_LEGACY_SETTINGS {
    char name1[65];     // "Acoustic Grand Piano"
    uint8_t byte1;
    uint8_t key;        // 0; tonic pitch class of a riff exported as a MIDI file
    uint8_t mode;       // 0
    uint16_t word1;     // 120
    uint16_t word2;
    uint8_t byte2;
    uint8_t byte3;      // 0
    uint8_t byte4;      // 0
    uint8_t byte5;      // 0
    uint8_t byte6;      // 1
    uint8_t byte7;      // 0
    uint8_t byte8;      // 1
    uint32_t dword1;    // 120
    uint8_t byte9;      // 0
    int16_t short1;     // 0
    int16_t short2;
    int16_t short3;     // 0
    // The song's user patch; the style patch name is emptied by the file reader.
    char user_patch_style_patch[65];
    uint8_t user_patch_port;     // 0
    uint16_t user_patch_bank;    // 0
    uint8_t user_patch_channel;  // 0
    uint8_t user_patch_program;  // 0
    uint8_t byte13;     // 80
    uint8_t byte14;     // 64
    uint8_t byte15;     // 25
    uint8_t byte16;     // 0
    uint8_t byte17;
    uint8_t byte18;     // 2
    uint8_t byte19;
    uint8_t byte20;
    uint8_t byte21;
    uint8_t byte22;
};

#pragma pack(pop)
static_assert(sizeof(VOICING) == 34);
static_assert(sizeof(META_EVENT) == 23);
static_assert(sizeof(STYLE_POOL_ENTRY) == 4);
static_assert(sizeof(ISR_LEGACY_SETTINGS) == 170);

using STYLE_POOL = CStyleArray<STYLE_POOL_ENTRY, MAX_POOL_ENTRIES>;

// The voicings of one chord type.
struct VOICING_BANK {
    uint8_t chord_specific[12];  // per root C..B: voicing index; 255 or >= count means none
    CStyleArray<VOICING, MAX_VOICINGS, uint8_t> voicings;

    uint8_t voicing_count() const { return voicings.count(); }
    VOICING* lpvoicings() { return voicings.data(); }
    const VOICING* lpvoicings() const { return voicings.data(); }
};

// A named chord voicing table: one bank per chord type in chord type table order.
struct VOICING_TABLE {
    char name[65];  // unique in the store, compared without regard to case
    VOICING_BANK banks[VOICING_BANKS_PER_TABLE];
    uint8_t low_note;   // 36 when created
    uint8_t high_note;  // 71 when created
};

// A named list of meta events; nothing but id maintenance interprets it.
struct META_EVENT_STREAM {
    char name[65];
    CStyleArray<META_EVENT, MAX_META_EVENTS> meta_events;
    uint8_t stream_byte;
    uint32_t stream_value1;
    uint32_t stream_value2;
    uint8_t stream_bytes[7];  // the last three are 255 when created
    uint8_t stream_tail;

    uint16_t meta_event_count() const { return meta_events.count(); }
    META_EVENT* lpmeta_events() { return meta_events.data(); }
    const META_EVENT* lpmeta_events() const { return meta_events.data(); }
};

// flags1 bits
inline constexpr uint8_t RIFF_F1_COMPILED = 0x01;
inline constexpr uint8_t RIFF_F1_NOT_SAVED = 0x02;
inline constexpr uint8_t RIFF_F1_ALIGN_TO_CHORD_CHANGES = 0x04;
inline constexpr uint8_t RIFF_F1_BEST_FIT_VOICINGS = 0x08;
inline constexpr uint8_t RIFF_F1_FULL_VOICING = 0x10;
inline constexpr uint8_t RIFF_F1_RINGING_NOTES = 0x20;
inline constexpr uint8_t RIFF_F1_NO_REVOICING = 0x40;
inline constexpr uint8_t RIFF_F1_BYPASS_EXPRESSION = 0x80;
// flags2 bits
inline constexpr uint8_t RIFF_F2_GROOVE_OVERLAPS_ADDED = 0x01;
inline constexpr uint8_t RIFF_F2_ODD_BOUNDARY = 0x02;
inline constexpr uint8_t RIFF_F2_SEAT_TOP_VOICE = 0x04;
inline constexpr uint8_t RIFF_F2_MUTED = 0x08;
inline constexpr uint8_t RIFF_F2_SOLO = 0x10;
inline constexpr uint8_t RIFF_F2_HAS_BENDS = 0x20;
inline constexpr uint8_t RIFF_F2_EARLY_CONTROLLERS = 0x40;
inline constexpr uint8_t RIFF_F2_HAS_CONTROLLERS = 0x80;
// flags3 bits
inline constexpr uint8_t RIFF_F3_BLUES = 0x01;
inline constexpr uint8_t RIFF_F3_LEADIN_ONCE = 0x02;
inline constexpr uint8_t RIFF_F3_SLASH_BASS = 0x04;
inline constexpr uint8_t RIFF_F3_CHORD_SPECIFIC_VOICINGS = 0x08;

// One riff of a groove or transition.
struct RIFF {
    uint32_t tree_item;
    uint8_t editor_page;
    char name[33];  // "New Riff" when created
    uint32_t id;
    uint8_t weight;
    CStyleArray<EVENT32, MAX_RIFF_EVENTS> events;  // End Of Track included
    uint32_t start;
    uint32_t end;            // start plus the riff's length
    uint32_t leadin_start;   // start minus the leadin length
    uint32_t leadin_length;  // never more than start
    int16_t level_offset;
    uint8_t ref_root;        // 0..11
    uint8_t ref_chord_type;  // 0..83, index into the chord type table
    uint8_t bender_range;    // semitones
    int8_t lower_limit_transpose;
    uint8_t max_slash_transpose_up;
    COMPILER_SETUP compiler_setup;
    uint8_t channel_count;   // compiled channels the riff uses
    uint8_t initial_volume;  // statistics of the riff checks; not saved
    uint8_t initial_expression;
    uint8_t lowest_note;
    uint8_t lowest_octave_note;
    uint8_t lowest_wrap_note;
    uint8_t highest_wrap_note;
    uint8_t revoice_max_notes;
    uint8_t added_velocity;
    uint16_t added_duration;
    uint16_t added_strum_spacing;
    uint16_t groove_suspension;
    uint16_t groove_reentry_boundary;
    uint8_t start_expression;
    uint8_t end_expression;
    uint16_t expression_sweep;
    uint8_t flags1;  // RIFF_F1_*
    uint8_t flags2;  // RIFF_F2_*
    uint8_t flags3;  // RIFF_F3_*
    uint32_t trans_alignment_clocks;  // 0: the musician's
    uint8_t riff_bytes[7];
    uint16_t riff_word;

    uint16_t event_count() const { return events.count(); }
    EVENT32* lpevent32() { return events.data(); }
    const EVENT32* lpevent32() const { return events.data(); }
};

// One groove or one transition; which array holds it decides which.
struct VORBIN_STYLE {
    uint32_t tree_item;
    uint8_t expanded;
    uint8_t editor_page;
    char name[65];  // "New Groove" or "New Transition" when created
    uint32_t id;
    uint8_t weight;
    CStyleArray<RIFF, MAX_RIFFS> riffs;
    STYLE_POOL riff_pool;
    uint8_t flags;  // bit 0 muted, bit 1 solo

    uint16_t riff_count() const { return riffs.count(); }
    RIFF* lpriffs() { return riffs.data(); }
    const RIFF* lpriffs() const { return riffs.data(); }
    uint16_t riff_pool_count() const { return riff_pool.count(); }
    STYLE_POOL_ENTRY* lpriff_pool() { return riff_pool.data(); }
};

inline constexpr uint8_t VORBIN_MUTED = 0x01;
inline constexpr uint8_t VORBIN_SOLO = 0x02;

enum MusicianType : uint8_t {
    MUSICIAN_DRUMMER = 0,
    MUSICIAN_PERCUSSIONIST = 1,
    MUSICIAN_BASS = 2,
    MUSICIAN_RHYTHM_1 = 3,
    MUSICIAN_RHYTHM_2 = 4,
    MUSICIAN_RHYTHM_3 = 5,
    MUSICIAN_RHYTHM_4 = 6,
    MUSICIAN_MELODY = 7,
};
inline constexpr int NUMBER_OF_MUSICIAN_TYPES = 8;

enum ComposerType : uint8_t {
    COMPOSER_DRUMS = 0,
    COMPOSER_BASS = 1,
    COMPOSER_RHYTHM = 2,
    COMPOSER_MELODY = 3,
    COMPOSER_HARMONY = 4,
    COMPOSER_DRUM_FILL = 5,
};
inline constexpr int NUMBER_OF_COMPOSER_TYPES = 6;

enum TrackMode : uint8_t { TRACK_MODE_ERASE = 0, TRACK_MODE_KEEP = 1, TRACK_MODE_COMPOSE = 2 };

// options bits
inline constexpr uint8_t MUSICIAN_PLAY_THROUGH_LEADINS = 0x01;
inline constexpr uint8_t MUSICIAN_PLAY_THROUGH_FILL = 0x02;
inline constexpr uint8_t MUSICIAN_NOTE_AT_FILL_START = 0x04;
inline constexpr uint8_t MUSICIAN_LET_NOTES_RING = 0x08;
inline constexpr uint8_t MUSICIAN_ALIGN_TO_CHORD_CHANGES = 0x10;

struct MIX_SETTINGS {
    int16_t value1;   // 255 when created
    int16_t value2;
    uint8_t byte1;
    uint8_t byte2;
    uint8_t byte3;    // 1 when created
    uint8_t pan;      // stand-ins for pan, reverb and chorus when those are not set; 255
    uint8_t reverb;
    uint8_t chorus;
};

// One musician of a band style.
struct MUSICIAN_STYLE {
    uint32_t tree_item;
    uint8_t expanded;
    uint8_t editor_page;
    char name[65];
    char text[260];
    uint32_t id;
    uint32_t old_id;
    uint32_t linked_musician_id;  // another musician of the same band style, 0 none
    uint16_t word_list_count;     // at most 17
    uint16_t word_list[MAX_MUSICIAN_WORD_LIST];
    char style_patch[65];
    uint8_t max_riff_channels;    // not saved
    uint8_t port;
    uint8_t channel;              // 0..15
    uint16_t bank;
    uint8_t patch;
    uint8_t channel_sharing;
    MIX_SETTINGS mix_settings;
    int16_t style_level_offset;
    int16_t level_offset_2;
    int16_t transpose;
    uint8_t pan;                  // 0..127, 255 not set
    uint8_t reverb;
    uint8_t chorus;
    uint8_t musician_type;        // MusicianType
    uint8_t composer_type;        // ComposerType
    uint8_t force_drum_note;      // 0 none
    CStyleArray<VORBIN_STYLE, MAX_VORBIN_STYLES> grooves;
    STYLE_POOL groove_pool;
    CStyleArray<VORBIN_STYLE, MAX_VORBIN_STYLES> transitions;
    STYLE_POOL trans_pool;
    uint8_t groove_note_low;
    uint8_t groove_note_high;
    uint8_t voicing_note_low;
    uint8_t voicing_note_high;
    uint8_t chord_change_notes_pct;
    uint8_t options;              // MUSICIAN_* option bits; bits 5, 6 mixing board; bit 7 saved
    char voicing_table[65];       // empty: the built-in table
    // The banks of the bound voicing table (not owned, not saved); valid until the
    // store's voicing table array next changes.
    const VOICING_BANK* lpvoicing_banks;
    uint8_t voicing_drift_absolute;
    uint8_t voicing_drift_relative;
    uint8_t last_voicing_top;
    uint8_t orchestration[4];
    uint8_t block32[32];
    uint8_t scale_weights[11];
    uint8_t trans_into_notes_pct;
    uint8_t trans_into_chords_pct;
    uint8_t trans_into_riff_pct;
    uint32_t trans_max_length;
    uint8_t trans_max_start_interval;
    uint32_t trans_blank_space;
    uint8_t trans_original_duration;
    uint8_t trans_staccato_duration;
    uint8_t trans_slap_duration;
    uint8_t trans_hold_pct;
    uint8_t groove_cascade_pct;
    uint8_t groove_change_direction_pct;
    uint8_t groove_third_roll_up_pct;
    uint8_t trans_cascade_pct;
    uint8_t trans_change_direction_pct;
    uint8_t trans_third_roll_up_pct;
    uint32_t trans_alignment_clocks;
    uint8_t cadence_linear;
    uint8_t cadence_cascade;
    uint8_t cadence_five_of_one;
    uint8_t cadence_tritonic;
    uint8_t cadence_chromatic;
    uint32_t trans_min_length;
    uint8_t trans_allow_shortening;
    uint8_t trans_allow_joining;
    uint8_t trans_approach_below_pct;
    BENDER_PROFILE bender;
    EXPRESSION_PROFILE expression;
    uint32_t track_id;            // 0 none
    uint8_t track_mode;           // TrackMode
    uint32_t sub_pattern_length;
    uint8_t remove_from_drum_fills;
    uint8_t fill_mode_converted;
    uint8_t main_melody;
    HARMONY_COMPOSER_SETTINGS harmony;
    DRUM_FILL_COMPOSER_SETTINGS drum_fill;
    uint8_t wildcard_tonic_pct;
    uint8_t strum_chords_pct;
    uint16_t strum_spacing;
    uint8_t power_chords_pct;
    uint8_t scale_change_pct;
    uint8_t random_jump_pct;
    uint8_t all_wildcards;

    uint16_t groove_count() const { return grooves.count(); }
    VORBIN_STYLE* lpgrooves() { return grooves.data(); }
    const VORBIN_STYLE* lpgrooves() const { return grooves.data(); }
    uint16_t groove_pool_count() const { return groove_pool.count(); }
    STYLE_POOL_ENTRY* lpgroove_pool() { return groove_pool.data(); }
    uint16_t transition_count() const { return transitions.count(); }
    VORBIN_STYLE* lptransitions() { return transitions.data(); }
    const VORBIN_STYLE* lptransitions() const { return transitions.data(); }
    uint16_t trans_pool_count() const { return trans_pool.count(); }
    STYLE_POOL_ENTRY* lptrans_pool() { return trans_pool.data(); }
};

// BAND_STYLE flags bits
inline constexpr uint8_t BAND_MAJOR_TO_DOMINANT = 0x01;
inline constexpr uint8_t BAND_MINOR6_TO_MAJOR6 = 0x02;
inline constexpr uint8_t BAND_IS_ENDING = 0x04;
inline constexpr uint8_t BAND_FIT_TO_KEY_SIG = 0x08;

// One band style of the store.
struct BAND_STYLE {
    uint32_t tree_item;
    uint8_t expanded;
    uint8_t editor_page;
    PROGRESSION_SETTINGS progression;
    char name[257];  // "New Band Style" when created
    char description[256];
    uint32_t id;
    uint32_t old_id;
    GUID guid;
    CStyleArray<MUSICIAN_STYLE, MAX_MUSICIANS> musicians;
    uint8_t use_tempo;
    uint16_t tempo;  // 120 when created
    uint8_t time_sig_numerator;
    uint8_t time_sig_denominator;
    uint8_t flags;   // BAND_* bits
    uint32_t measure_clocks;
    uint32_t fill_band_style_id;  // 0 none
    uint32_t fill_length;
    uint8_t fill_start_count;     // used entries of fill_starts, 0..8
    uint32_t fill_starts[MAX_FILL_STARTS];
    uint32_t fill_boundary_threshold;
    uint8_t no_play_through_fill;

    uint16_t musician_count() const { return musicians.count(); }
    MUSICIAN_STYLE* lpmusicians() { return musicians.data(); }
    const MUSICIAN_STYLE* lpmusicians() const { return musicians.data(); }
};

// The style store of one song.
struct ISR_SONG {
    uint32_t tree_item;
    uint8_t expanded;
    uint8_t editor_page;
    CStyleArray<META_EVENT_STREAM, MAX_META_EVENT_STREAMS> meta_event_streams;
    uint8_t legacy_tables[3][128];  // 0xFF after reset; carried unchanged
    CStyleArray<BAND_STYLE, MAX_BAND_STYLES> band_styles;
    uint16_t legacy_word;       // 0 after reset
    uint16_t legacy_word2;      // 0xFFFF after reset; not saved
    uint8_t legacy_byte;        // 3 after reset; not saved
    CStyleArray<VOICING_TABLE, MAX_VOICING_TABLES> voicing_tables;
    ISR_LEGACY_SETTINGS legacy_settings;
    // Riff realignment while composing: "Align to chord changes", "Align to time
    // signature changes" and "Realign every" N "measures" (0 = never). 0 after reset.
    uint8_t realign_on_chords;
    uint8_t realign_on_time_sigs;
    uint8_t realign_measures;

    uint16_t meta_event_stream_count() const { return meta_event_streams.count(); }
    META_EVENT_STREAM* lpmeta_event_streams() { return meta_event_streams.data(); }
    uint16_t band_style_count() const { return band_styles.count(); }
    BAND_STYLE* lpband_styles() { return band_styles.data(); }
    const BAND_STYLE* lpband_styles() const { return band_styles.data(); }
    uint16_t voicing_table_count() const { return voicing_tables.count(); }
    VOICING_TABLE* lpvoicing_tables() { return voicing_tables.data(); }
};

// The locator that the id lookup fills.
struct STYLE_ITEM_PATH {
    ISR_SONG* lpstore;
    BAND_STYLE* lpband_style;
    MUSICIAN_STYLE* lpmusician;
    VORBIN_STYLE* lpvorbin_style;
    RIFF* lpriff;
    uint32_t is_transition;  // 1 through a transition, 0 through a groove
    int16_t band_style_index;
    int16_t musician_index;
    int16_t vorbin_index;
    int16_t riff_index;
    uint32_t level;          // 0 not found, 1 song, 2 band style, 3 musician, 4 groove/transition, 5 riff
};

// ---- small accessors (no range checks: the caller passes valid indexes) ----
VOICING_TABLE* get_voicing_table(ISR_SONG& store, int table);
VOICING_BANK* get_voicing_bank(ISR_SONG& store, int table, int chord_type);
VOICING* get_voicing(ISR_SONG& store, int table, int chord_type, int index);
// True for a non-null entry of kind 3 or 4.
bool is_band_style_meta_event(const META_EVENT* ev);
// True for a non-null musician whose composer type is Drums or Drum Fill.
bool is_drum_composer_musician(const MUSICIAN_STYLE* musician);
// The chord specific voicing of a root, or -1 when the bank has none for it.
int chord_specific_voicing(const VOICING_BANK& bank, int root);

// ---- riffs ----
enum class RiffVoicingMode { any, chord_specific, best_fit };
RiffVoicingMode riff_voicing_mode(const RIFF& r);
// Sets the mode's bit and clears the other, so the two are never set together.
void set_riff_voicing_mode(RIFF& r, RiffVoicingMode mode);
// Changing the reference chord or the bender range clears the compiled bit, so the
// riff is compiled again before use; setting the same values keeps it.
void set_riff_reference_chord(RIFF& r, uint8_t root, uint8_t chord_type);
void set_riff_bender_range(RIFF& r, uint8_t semitones);
// An edit of the riff's events (`edited` and `count` are the events it is to hold) that
// changes more than their selection marks leaves their compiled meaning behind: the
// compiled bit is cleared, and Compose compiles the riff again before it plays it.
void note_riff_events_edit(RIFF& r, const EVENT32* edited, std::size_t count);

// ---- the store as a whole ----
// Empties the store (every array freed) and sets the legacy fields to their reset values.
void reset_style_store(ISR_SONG& store);
// The reset values of the legacy settings run.
void reset_legacy_settings(ISR_LEGACY_SETTINGS& s);
