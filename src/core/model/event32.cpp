/*
 * Tests, builds, finds, moves and names single event records. Both searches share event_matches;
 * the forward one runs until an End Of Track, so its array must be terminated, while the backward
 * one stops at a given first record. The builders merge kind and channel into one status byte and
 * set only the head of the record. move_event restores clock order after a change by swapping
 * neighbours. The conversions between clocks, milliseconds, numbers and names keep no state.
 */
#include "core/model/event32.h"

#include <cctype>
#include <cstdio>

namespace {

// The mask keeps a large channel from spilling into the kind: 17 becomes 1, so a note on gets
// status 0x91.
inline uint8_t chan(int channel) { return static_cast<uint8_t>(channel & 0x0F); }

void make_basic(EVENT32& ev, uint32_t clocks, uint8_t status, uint8_t d1, uint8_t d2, uint16_t dur) {
    make_event_head(ev, clocks, status, d1, d2, dur);
}

bool is_rpn_controller(const EVENT32* ev, uint8_t number, int channel) {
    if (!ev || !is_controller_status(ev->status) || ev->data1 != number) return false;
    return channel >= 16 || (ev->status & 0x0F) == channel;
}

// With a channel below 16, a status that carries a channel must equal kind + channel exactly,
// while one without, such as Tempo, is decided by its kind alone and data1 is not compared.
bool event_matches(const EVENT32* ev, uint8_t kind, int channel, int data1) {
    if (channel >= 16) {
        if (status_kind(ev->status) != kind) return false;
    } else if (status_has_channel(ev->status)) {
        if (ev->status != static_cast<uint8_t>(kind + channel)) return false;
    } else {
        return ev->status == kind;
    }
    return data1 >= 128 || ev->data1 == data1;
}

}  // namespace

// Each record is checked for End Of Track before the next one is read, so the look-ahead stays
// inside a terminated array. The value that the third event sets is not tested.
bool is_bend_range_rpn(const EVENT32* ev, int channel) {
    if (!ev || ev->status == EV_END_OF_TRACK) return false;
    const EVENT32* second = ev + 1;
    if (second->status == EV_END_OF_TRACK) return false;
    const bool first_ok = (is_rpn_controller(ev, 101, channel) && is_rpn_controller(second, 100, channel)) ||
                          (is_rpn_controller(ev, 100, channel) && is_rpn_controller(second, 101, channel));
    if (!first_ok || ev->data2 != 0 || second->data2 != 0) return false;
    const EVENT32* third = second + 1;
    return third->status != EV_END_OF_TRACK && is_rpn_controller(third, 6, channel);
}

// The duration arrives as a byte, so a note built here lasts at most 255 clocks although dur has
// 16 bits.
void make_note_on(EVENT32& ev, int channel, uint32_t clocks, uint8_t note, uint8_t velocity, uint8_t duration) {
    make_basic(ev, clocks, static_cast<uint8_t>(EV_NOTE_ON + chan(channel)), note, velocity, duration);
}

void make_note_off(EVENT32& ev, int channel, uint32_t clocks, uint8_t note, uint8_t velocity, uint8_t duration) {
    make_basic(ev, clocks, static_cast<uint8_t>(EV_NOTE_OFF + chan(channel)), note, velocity, duration);
}

void make_modulation(EVENT32& ev, int channel, uint32_t clocks, uint8_t value) {
    make_controller(ev, channel, clocks, 1, value);
}

void make_patch(EVENT32& ev, int channel, uint32_t clocks, uint8_t program) {
    make_basic(ev, clocks, static_cast<uint8_t>(EV_PATCH + chan(channel)), program, 0, 1);
}

// For example, note 125 raised by 7 gives 132, which folds down to 120.
int fold_note_into_range(int note, int semitones) {
    int n = note + semitones;
    while (n < 0) n += 12;
    while (n > 127) n -= 12;
    return n;
}

// Swaps whole 16-byte records, so compiled fields and flags travel with the event; pointers to
// either slot then see the other event.
void swap_event_records(EVENT32* a, EVENT32* b) {
    EVENT32 t;
    copy_event(&t, a);
    copy_event(a, b);
    copy_event(b, &t);
}

// The record at from is tested too. The loop ends before the End Of Track is compared, so
// searching for that kind gives null.
EVENT32* find_event(EVENT32* from, uint8_t kind, int channel, int data1) {
    if (!from) return nullptr;
    for (EVENT32* ev = from; ev->status != EV_END_OF_TRACK; ++ev)
        if (event_matches(ev, kind, channel, data1)) return ev;
    return nullptr;
}

// Steps back before testing, so from itself is excluded and begin is included; passing the last
// hit as from continues the search.
EVENT32* find_event_backwards(EVENT32* from, EVENT32* begin, uint8_t kind, int channel, int data1) {
    if (!from || !begin) return nullptr;
    for (EVENT32* ev = from; ev > begin;) {
        --ev;
        if (event_matches(ev, kind, channel, data1)) return ev;
    }
    return nullptr;
}

// Expects the other events to be in clock order already. Afterwards ev may point at a different
// event, because the records move and the pointer does not. An unchanged clock leaves the array
// untouched.
void move_event(EVENT32* events, uint32_t count, EVENT32* ev, uint32_t new_clock) {
    if (!events || !ev || count == 0 || ev->clocks == new_clock) return;
    const uint32_t old_clock = ev->clocks;
    ev->clocks = new_clock;
    EVENT32* const end = events + count;
    if (new_clock > old_clock) {
        EVENT32* cur = ev;
        // The strict comparison stops in front of events with an equal clock; the backward loop
        // likewise stops behind them, so ties are never reordered among themselves.
        while (cur + 1 < end && cur[1].status != EV_END_OF_TRACK && cur[1].clocks < cur->clocks) {
            swap_event_records(cur, cur + 1);
            ++cur;
        }
        // The terminator is set one clock after the event once that has become the last one, even
        // if it lay later before: moved to 300, it leaves the End Of Track at 301.
        if (cur + 1 < end && cur[1].status == EV_END_OF_TRACK) cur[1].clocks = cur->clocks + 1;
    } else {
        EVENT32* cur = ev;
        while (cur > events && cur[-1].clocks > cur->clocks) {
            swap_event_records(cur, cur - 1);
            --cur;
        }
        // The moved event may have been the last one, so the terminator is placed again, one clock
        // after whichever real event is now last.
        if (count >= 2 && events[count - 1].status == EV_END_OF_TRACK)
            events[count - 1].clocks = events[count - 2].clocks + 1;
    }
}

// The range is half-open: an event at from is inside, one at to is outside. The End Of Track is
// not counted.
bool has_events_outside(const EVENT32* events, uint32_t from, uint32_t to) {
    if (!events) return false;
    for (const EVENT32* ev = events; ev->status != EV_END_OF_TRACK; ++ev)
        if (ev->clocks < from || ev->clocks >= to) return true;
    return false;
}

namespace {
// Converting a double outside the target's range is undefined behaviour in C++, so both ends are
// clamped before the cast.
uint32_t truncate_to_u32(double v) {
    if (!(v > 0.0)) return 0;  // also NaN
    if (v >= 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(v);
}
}  // namespace

uint32_t clocks_to_ms(uint32_t clocks, uint32_t bpm, uint32_t ppq) {
    // A zero tempo never reaches here from the maps; guard it anyway.
    if (bpm == 0 || ppq == 0) return 0;
    // Multiplying first keeps whole results exact (480 clocks at 120 bpm is 2000 ms, not 1999.99...).
    return truncate_to_u32(60000.0 * clocks / (static_cast<double>(bpm) * ppq));
}

// Both directions truncate, so a round trip can lose a clock: at 120 bpm and 120 ppq, 1 clock is 4
// ms, and 4 ms gives 0.96, which becomes 0.
uint32_t ms_to_clocks(uint32_t ms, uint32_t bpm, uint32_t ppq) {
    return truncate_to_u32(static_cast<double>(ms) * bpm * ppq / 60000.0);
}

// Note 63 gives "Eb5", or "E[5" with '[' as flat_char. Text that does not fit is cut but stays
// terminated.
void format_note_name(char* buffer, std::size_t size, int note, char flat_char) {
    static const char* const names[12] = {"C%i", "C#%i", "D%i", "Eb%i", "E%i", "F%i",
                                          "F#%i", "G%i", "G#%i", "A%i", "Bb%i", "B%i"};
    if (!buffer || size == 0) return;
    // The second modulo brings negative remainders into 0-11, so the table index is valid for any
    // note.
    const int pc = ((note % 12) + 12) % 12;
    const int octave = note / 12;
    if (flat_char && (pc == 3 || pc == 10))
        std::snprintf(buffer, size, pc == 3 ? "E%c%i" : "B%c%i", flat_char, octave);
    else
        std::snprintf(buffer, size, names[pc], octave);
}

void note_name(std::string& text, int note, char flat_char) {
    char buffer[20];
    format_note_name(buffer, sizeof buffer, note, flat_char);
    text = buffer;
}

std::string note_name(int note, char flat_char) {
    std::string s;
    note_name(s, note, flat_char);
    return s;
}

namespace {
// Reads a decimal number at p (no sign); saturates instead of overflowing.
long read_decimal(const char* p) {
    long v = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        v = v * 10 + (*p - '0');
        // Stopping here also keeps the later multiplication by 12 well within a 32-bit long.
        if (v > 100000) return v;  // far outside 0-127 already
        ++p;
    }
    return v;
}
}  // namespace

// Reads a letter, an optional accidental and an octave, or a plain number: "Eb4" is 3 + 48 = 51,
// and "51" is the same note. Results outside 0-127 give default_note.
int parse_note_name(const std::string& text, int default_note) {
    const char* p = text.c_str();
    while (*p && !std::isalnum(static_cast<unsigned char>(*p))) ++p;
    if (!*p) return default_note;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    if (c >= 'A' && c <= 'G') {
        static const int pcs[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        int pc = pcs[c - 'A'];
        ++p;
        if (*p == '#') {
            ++pc;
            ++p;
        } else if (*p == 'b' || *p == 'B') {
            --pc;
            if (pc < 0) pc += 12;
            ++p;
        }
        while (*p && !std::isdigit(static_cast<unsigned char>(*p))) ++p;
        // A letter without an octave is not a complete name, so it gives the default too.
        if (!*p) return default_note;
        const long note = pc + 12 * read_decimal(p);
        return (note >= 0 && note <= 127) ? static_cast<int>(note) : default_note;
    }
    // Anything else reads as a number; a letter outside A-G reads as 0.
    const long n = std::isdigit(static_cast<unsigned char>(*p)) ? read_decimal(p) : 0;
    return (n >= 0 && n <= 127) ? static_cast<int>(n) : default_note;
}

void event_kind_name(std::string& text, uint8_t status) {
    const char* name = nullptr;
    // Dropping the channel lets one case serve sixteen statuses: 0x93 is looked up as 0x90.
    switch (status_kind(status)) {
        case EV_CUSTOM_CONTROLLER: name = "Custom Controller"; break;
        case EV_BENDER_ZONE: name = "Bender Zone"; break;
        case EV_TEMPO: name = "Tempo"; break;
        case EV_TIME_SIG: name = "Time Sig"; break;
        case EV_KEY_SIG: name = "Key Sig"; break;
        case EV_CHORD: name = "Chord"; break;
        case EV_BAND_STYLE: name = "Band Style"; break;
        case EV_FILL_STYLE: name = "Fill Style"; break;
        case EV_MUSICIAN_STYLE: name = "Musician Style"; break;
        case EV_VORBIN_STYLE: name = "Vorbin Style"; break;
        case EV_RIFF: name = "Riff"; break;
        case EV_LEADIN_START: name = "Leadin Start"; break;
        case EV_STYLE_LEVEL_OFFSET: name = "Style Level Offset"; break;
        case EV_RIFF_LEVEL_OFFSET: name = "Riff Level Offset"; break;
        case EV_TRACK_LEVEL_OFFSET: name = "Track Level Offset"; break;
        case EV_RETURN_TO_TRACK_MIX: name = "Return To Track Mix"; break;
        case EV_MEASURE_ITEM: name = "MIDI Measure Item"; break;
        case EV_NOTE_OFF: name = "Note Off"; break;
        case EV_NOTE_ON: name = "Note On"; break;
        case EV_KEY_AFTERTOUCH: name = "Key Aftertouch"; break;
        case EV_CONTROLLER: name = "Controller"; break;
        case EV_PATCH: name = "Patch"; break;
        case EV_CHANNEL_AFTERTOUCH: name = "Channel Aftertouch"; break;
        case EV_PITCH_BEND: name = "Pitch Bend"; break;
        case EV_END_OF_TRACK: name = "End Of Track"; break;
        default: break;
    }
    if (name) {
        text = name;
    } else {
        char buffer[8];
        // Prints the full status, not the reduced kind, so an unknown value stays recognisable.
        std::snprintf(buffer, sizeof buffer, "0x%02x", status);
        text = buffer;
    }
}

std::string event_kind_name(uint8_t status) {
    std::string s;
    event_kind_name(s, status);
    return s;
}
