#pragma once
// The 16-byte event record shared by tracks, riffs and every song map, and the free
// functions that test, build, search, move and name single events.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

static_assert(std::endian::native == std::endian::little,
              "EVENT32 is stored and handed on as little-endian bytes");

#pragma pack(push, 1)
struct EVENT32 {
    uint32_t clocks;   // absolute time in clocks (120 per quarter note)
    uint8_t status;    // channel status 0x80-0xEF, program kind 0x50-0x7E, or 0xFC
    uint8_t data1;
    uint8_t data2;
    uint16_t dur;      // note length; other kinds keep other values here
    uint8_t ctype;     // compiled riff event fields (bytes 9-13)
    uint8_t cval;
    uint8_t cchn;      // low nibble compiled channel, high nibble bender zone type
    uint8_t octoff;
    int8_t noff;
    uint8_t flags;     // EVF_* bits
    uint8_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(EVENT32) == 16, "EVENT32 is copied whole into files and to the engine");
static_assert(offsetof(EVENT32, dur) == 7 && offsetof(EVENT32, flags) == 14);

inline constexpr uint32_t PPQ = 120;

// Event kinds of the program (statuses below the MIDI channel statuses).
enum : uint8_t {
    EV_CUSTOM_CONTROLLER = 0x50,
    EV_BENDER_ZONE = 0x60,
    EV_TEMPO = 0x70,
    EV_TIME_SIG = 0x71,
    EV_KEY_SIG = 0x72,
    EV_CHORD = 0x73,
    EV_BAND_STYLE = 0x74,
    EV_FILL_STYLE = 0x75,
    EV_MUSICIAN_STYLE = 0x76,
    EV_VORBIN_STYLE = 0x77,
    EV_RIFF = 0x78,
    EV_LEADIN_START = 0x79,
    EV_STYLE_LEVEL_OFFSET = 0x7A,
    EV_RIFF_LEVEL_OFFSET = 0x7B,
    EV_TRACK_LEVEL_OFFSET = 0x7C,
    EV_RETURN_TO_TRACK_MIX = 0x7D,
    EV_MEASURE_ITEM = 0x7E,
    EV_NOTE_OFF = 0x80,
    EV_NOTE_ON = 0x90,
    EV_KEY_AFTERTOUCH = 0xA0,
    EV_CONTROLLER = 0xB0,
    EV_PATCH = 0xC0,
    EV_CHANNEL_AFTERTOUCH = 0xD0,
    EV_PITCH_BEND = 0xE0,
    EV_END_OF_TRACK = 0xFC,
};

// Flag bits of EVENT32::flags.
enum : uint8_t {
    EVF_NOFF_ABS = 0x01,
    EVF_PLAY_SLASH = 0x02,
    EVF_NON_GROOVE = 0x04,
    EVF_NO_TONIC_OVERRIDE = 0x08,
    EVF_WRAP = 0x10,
    EVF_SELECTED = 0x20,
    EVF_BEND_INTO = 0x40,
};

// Chord and key signature spelling bits in EVENT32::flags.
enum : uint8_t {
    KEY_SIG_FLATS = 0x01,
    CHORD_ROOT_SHARP = 0x01,
    CHORD_ROOT_FLAT = 0x02,
    CHORD_BASS_SHARP = 0x04,
    CHORD_BASS_FLAT = 0x08,
};

// ---- fields that overlay several bytes of the record (little-endian) ----
// bytes 5-8: style ids of band style, musician style, riff and leadin events
inline uint32_t event_id(const EVENT32& ev) {
    uint32_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&ev) + 5, 4);
    return v;
}
inline void set_event_id(EVENT32& ev, uint32_t id) {
    std::memcpy(reinterpret_cast<uint8_t*>(&ev) + 5, &id, 4);
}
// bytes 9-10: 0-based measure number of a time signature
inline uint16_t time_sig_measure(const EVENT32& ev) {
    uint16_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&ev) + 9, 2);
    return v;
}
inline void set_time_sig_measure(EVENT32& ev, uint16_t measure) {
    std::memcpy(reinterpret_cast<uint8_t*>(&ev) + 9, &measure, 2);
}
// bytes 6-7: index of a measure item's text or record
inline uint16_t item_index(const EVENT32& ev) {
    uint16_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&ev) + 6, 2);
    return v;
}
inline void set_item_index(EVENT32& ev, uint16_t index) {
    std::memcpy(reinterpret_cast<uint8_t*>(&ev) + 6, &index, 2);
}
// byte 7 (low byte of dur): bass pitch class of a chord
inline uint8_t chord_bass(const EVENT32& ev) { return static_cast<uint8_t>(ev.dur & 0xFF); }
inline void set_chord_bass(EVENT32& ev, uint8_t bass) {
    ev.dur = static_cast<uint16_t>((ev.dur & 0xFF00) | bass);
}

// ---- status and event tests ----
constexpr bool is_note_on_status(uint8_t s) { return s >= 0x90 && s <= 0x9F; }
constexpr bool is_note_off_status(uint8_t s) { return s >= 0x80 && s <= 0x8F; }
constexpr bool is_note_status(uint8_t s) { return s >= 0x80 && s <= 0x9F; }
constexpr bool is_controller_status(uint8_t s) { return s >= 0xB0 && s <= 0xBF; }
constexpr bool is_patch_status(uint8_t s) { return s >= 0xC0 && s <= 0xCF; }
constexpr bool is_pitch_bend_status(uint8_t s) { return s >= 0xE0 && s <= 0xEF; }
constexpr bool is_end_of_track_status(uint8_t s) { return s == EV_END_OF_TRACK; }
constexpr bool status_has_channel(uint8_t s) { return (s >= 0x50 && s <= 0x6F) || (s >= 0x80 && s <= 0xEF); }
constexpr uint8_t status_kind(uint8_t s) { return status_has_channel(s) ? static_cast<uint8_t>(s & 0xF0) : s; }

inline bool is_note_on(const EVENT32* ev) { return ev && is_note_on_status(ev->status); }
inline bool is_note_off(const EVENT32* ev) { return ev && is_note_off_status(ev->status); }
inline bool is_note_event(const EVENT32* ev) { return ev && is_note_status(ev->status); }
inline bool is_controller(const EVENT32* ev) { return ev && is_controller_status(ev->status); }
inline bool is_pitch_bend(const EVENT32* ev) { return ev && is_pitch_bend_status(ev->status); }
inline bool is_tempo_event(const EVENT32* ev) { return ev && ev->status == EV_TEMPO; }
inline bool is_end_of_track(const EVENT32* ev) { return ev && ev->status == EV_END_OF_TRACK; }
inline bool event_has_channel(const EVENT32* ev) { return ev && status_has_channel(ev->status); }
constexpr bool is_black_key(int note) {
    const int pc = ((note % 12) + 12) % 12;
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}
// The event and the two after it select the pitch bend range (101/100 = 0 in either
// order) and set it (controller 6), all on `channel`, or on any channel when >= 16.
bool is_bend_range_rpn(const EVENT32* ev, int channel);

// ---- constructors: write clocks, status, data1, data2 and dur; bytes 9-15 stay ----
// Inline: the composers build an event this way for nearly every one they write.
inline void make_event_head(EVENT32& ev, uint32_t clocks, uint8_t status, uint8_t d1, uint8_t d2, uint16_t dur) {
    ev.clocks = clocks;
    ev.status = status;
    ev.data1 = d1;
    ev.data2 = d2;
    ev.dur = dur;
}
inline void make_end_of_track(EVENT32& ev, uint32_t clocks) { make_event_head(ev, clocks, EV_END_OF_TRACK, 0, 0, 1); }
void make_note_on(EVENT32& ev, int channel, uint32_t clocks, uint8_t note, uint8_t velocity, uint8_t duration);
void make_note_off(EVENT32& ev, int channel, uint32_t clocks, uint8_t note, uint8_t velocity, uint8_t duration);
inline void make_controller(EVENT32& ev, int channel, uint32_t clocks, uint8_t number, uint8_t value) {
    make_event_head(ev, clocks, static_cast<uint8_t>(EV_CONTROLLER + (channel & 0x0F)), number, value, 1);
}
void make_modulation(EVENT32& ev, int channel, uint32_t clocks, uint8_t value);
void make_patch(EVENT32& ev, int channel, uint32_t clocks, uint8_t program);
inline void make_pitch_bend(EVENT32& ev, int channel, uint32_t clocks, uint16_t value) {
    make_event_head(ev, clocks, static_cast<uint8_t>(EV_PITCH_BEND + (channel & 0x0F)), static_cast<uint8_t>(value & 0x7F),
                    static_cast<uint8_t>((value >> 7) & 0xFF), 1);
}

// ---- values ----
inline int get_14bit_value(const EVENT32& ev) { return ev.data2 * 128 + ev.data1; }
inline void set_14bit_value(EVENT32& ev, int value) {
    ev.data1 = static_cast<uint8_t>(value & 0x7F);
    ev.data2 = static_cast<uint8_t>((value >> 7) & 0xFF);
}
inline int compare_14bit_values(const EVENT32& a, const EVENT32& b) { return get_14bit_value(a) - get_14bit_value(b); }
constexpr int clamp_7bit(int value) { return value < 0 ? 0 : (value > 127 ? 127 : value); }
// Transposes and folds by octaves into 0-127, keeping the pitch class.
int fold_note_into_range(int note, int semitones);
// Data bytes of 128 and above all mean "none" and equal each other.
constexpr bool same_7bit_value(int a, int b) { return (a >= 128 || b >= 128) ? (a >= 128 && b >= 128) : a == b; }
inline void copy_event(EVENT32* dst, const EVENT32* src) { std::memcpy(dst, src, sizeof(EVENT32)); }
void swap_event_records(EVENT32* a, EVENT32* b);

// ---- arrays (terminated by one End Of Track; count includes it) ----
// First element at or after the clock (binary search, the terminator included).
// Raises a terminator that lies before the last real event onto that event's clock.
inline EVENT32* find_first_at_or_after(uint32_t clock, EVENT32* events, uint32_t count) {
    if (!events || count == 0) return nullptr;
    if (clock == 0) return events;
    if (count >= 2 && events[count - 1].clocks < events[count - 2].clocks)
        events[count - 1].clocks = events[count - 2].clocks;
    uint32_t low = 0, high = count - 1;
    while (low != high) {
        // Both bounds chosen by a mask, not a branch: the way a search goes cannot be
        // foreseen, and a wrong guess costs more than the whole step.
        const uint32_t middle = low + (high - low) / 2;
        const uint32_t after = 0u - static_cast<uint32_t>(clock > events[middle].clocks);
        low = (low & ~after) | ((middle + 1) & after);
        high = (high & after) | (middle & ~after);
    }
    return events + low;
}
// kind: a status kind; channel >= 16 means any; data1 >= 128 means any.
EVENT32* find_event(EVENT32* from, uint8_t kind, int channel, int data1);
EVENT32* find_event_backwards(EVENT32* from, EVENT32* begin, uint8_t kind, int channel, int data1);
void move_event(EVENT32* events, uint32_t count, EVENT32* ev, uint32_t new_clock);
bool has_events_outside(const EVENT32* events, uint32_t from, uint32_t to);

// ---- time (truncating) ----
uint32_t clocks_to_ms(uint32_t clocks, uint32_t bpm, uint32_t ppq);
uint32_t ms_to_clocks(uint32_t ms, uint32_t bpm, uint32_t ppq);

// ---- names ----
// "C%i", "C#%i" ... with octave note / 12; a nonzero flat_char spells E-flat and B-flat with it.
void format_note_name(char* buffer, std::size_t size, int note, char flat_char);
void note_name(std::string& text, int note, char flat_char);
std::string note_name(int note, char flat_char = 0);
int parse_note_name(const std::string& text, int default_note);
void event_kind_name(std::string& text, uint8_t status);
std::string event_kind_name(uint8_t status);
