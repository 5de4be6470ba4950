#pragma once
// Version-4 pattern grids: one byte per 10-clock step, read by four interpreters
// (melodic, rhythm, drum kit, drum fill) straight into compiled riff events.
// The old records are read by byte offset, so a grid never depends on how the
// 673-byte band record or the 900-byte composer record are declared elsewhere.
#include "core/model/CEventList.h"

#include <cstdint>
#include <string>
#include <vector>

class CSong;
struct RIFF;

// Byte offsets in the 900-byte version-4 composer record.
inline constexpr std::size_t V4C_DRUM_SOUND_NAME = 21;      // char[65]
inline constexpr std::size_t V4C_ALT_DRUM_SOUND_NAME = 86;  // char[65]
inline constexpr std::size_t V4C_COMPOSER_KIND = 153;
inline constexpr std::size_t V4C_NORMAL_VELOCITY = 214;
inline constexpr std::size_t V4C_ACCENT_VELOCITY = 215;
inline constexpr std::size_t V4C_SOFT_VELOCITY = 216;
inline constexpr std::size_t V4C_LOW_NOTE = 218;
inline constexpr std::size_t V4C_ALT_SOUND_TRACK = 221;
inline constexpr std::size_t V4C_GHOST_VELOCITY = 223;
// Byte offsets in the 673-byte version-4 band record.
inline constexpr std::size_t V4B_TEMPO = 351;  // u16, beats per minute

enum V4ComposerKind : uint8_t {
    V4_KICK = 0,
    V4_SNARE = 1,
    V4_PERCUSSION = 2,
    V4_BASS = 3,
    V4_RHYTHM = 4,
    V4_MELODY = 5,
    V4_DRUM_FILL = 57,
};

enum V4GridNoteKind : uint32_t {
    v4_DNOTE_WILDCARD = 0,
    v4_DNOTE_CHORD = 1,
    v4_DNOTE_KEY = 2,
    v4_DNOTE_SEMITONE_UP = 3,
    v4_DNOTE_SEMITONE_DOWN = 4,
    v4_DNOTE_SCALE_STEP = 5,
    v4_DNOTE_REPEAT = 6,
    v4_DNOTE_MAJOR_SCALE_INTERVAL = 7,
    v4_DNOTE_BLUE_THIRD = 8,
    v4_DNOTE_ONE_OR_FIVE = 9,
    v4_DNOTE_WILDCARD_HOLD_SCALE = 10,
    v4_DNOTE_SIXTH_OR_MINOR_SEVENTH = 11,
    v4_DNOTE_DOMINANT_SEVENTH = 12,
};

struct V4_GRID_NOTE {
    uint32_t kind;
    int8_t offset;   // semitones (chord, key, sixth/seventh) or scale steps
    uint8_t accent;  // '#', '*' or '+': whose velocity the note takes
    uint32_t fixup;  // nonzero: the fixup form of chord and key notes
    uint32_t bend;   // nonzero: the note is bent into
};
// The entry of a grid byte 0x21-0xFF (bytes below that map to a silent wildcard).
const V4_GRID_NOTE& v4_grid_note(uint8_t byte);

// What the interpreters need besides the grid.
struct V4_GRID_JOB {
    const uint8_t* band_record = nullptr;  // 673 bytes
    const uint8_t* composer = nullptr;     // 900 bytes
    uint32_t rhythm_mode = 0;              // 0 chording, 1 picking, 2 arpeggio
    uint32_t arpeggio_kind = 0;            // 0 up, 1 down, 2 round, 3 random
    uint32_t is_transition = 0;
    // While a song loads, a kit's second sound may come from an old track's patch name.
    bool loading_song = false;
    const std::vector<std::string>* old_style_patch_names = nullptr;
    // Set by a dominant-seventh byte: the band style converts major to dominant.
    bool convert_major_to_dominant = false;
};

inline constexpr uint8_t V4_RHYTHM_CHORDING = 0;
inline constexpr uint8_t V4_RHYTHM_PICKING = 1;
inline constexpr uint8_t V4_RHYTHM_ARPEGGIO = 2;

uint16_t grid_step_duration(const char* p);
uint16_t grid_rest_duration(const char* p);
uint8_t grid_velocity(const uint8_t* composer, uint8_t byte);
// The C above the composer's low note for bass, rhythm and melody; 48 otherwise (unclamped).
int grid_base_note(const uint8_t* composer);
uint8_t grid_drum_note(uint8_t composer_kind, const char* sound_name);
int chord_degree_of_note(int note);
int key_degree_of_note(int note);

// The interpreters build into `out`. `riff` (may be null) takes the keyword riffs'
// length and voicing settings.
void build_melodic_grid_events(CEventList& out, RIFF* riff, V4_GRID_JOB& job, const char* grid);
void build_rhythm_grid_events(CEventList& out, RIFF* riff, V4_GRID_JOB& job, const char* grid);
void build_drum_kit_grid_events(CEventList& out, const V4_GRID_JOB& job, const char* grid);
void build_drum_fill_grid_events(CEventList& out, const char* grid);

// Copies the built events into the riff's event array through the song. A riff that
// cannot take them keeps no events; nothing is reported (returns false then).
bool store_grid_events(CSong& song, RIFF& riff, const CEventList& events);

// Interpreter and store in one step.
void convert_melodic_grid(CSong& song, RIFF& riff, V4_GRID_JOB& job, const char* grid);
void convert_rhythm_grid(CSong& song, RIFF& riff, V4_GRID_JOB& job, const char* grid);
void convert_drum_kit_grid(CSong& song, RIFF& riff, const V4_GRID_JOB& job, const char* grid);
void convert_drum_fill_grid(CSong& song, RIFF& riff, const char* grid);
