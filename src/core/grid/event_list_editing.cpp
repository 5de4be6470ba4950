/*
 * Formats MIDI events as cell text and writes edited values back into them, for a column grid and
 * for a dialog that shows raw fields. The grid side funnels reads, ranges and writes through
 * cell_value, cell_range and set_cell_value, so typing, stepping and dragging share one set of
 * limits; the dialog side cuts numbers to the field's width instead. Moving or inserting an event
 * puts a recognizable marker in the list, lets the list reorder itself, finds the marker again and
 * swaps the real event in. Bank selects written on insertion are the same ones the program name
 * lookup reads back.
 */
#include "core/grid/event_list_editing.h"

#include "core/grid/grid_column.h"
#include "core/midi/midi_devices.h"
#include "core/midi/port_channel_map.h"
#include "core/model/CEventList.h"
#include "core/model/CTimeSigEventList.h"
#include "core/model/compiled_note_types.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

// Indexed by the upper four bits of cchn, so all sixteen values need an entry. The first "Unknown"
// also ends the menu count in bender_zone_menu_count, which means a new named type has to follow
// directly after the last named one.
const char* const g_bender_zone_type_names[16] = {
    "Non bender zone event",
    "Chromatic flat bender zone reference note",
    "Chromatic ascending bender zone reference note",
    "Chromatic descending bender zone reference note",
    "Continuous bender zone reference note",
    "Bender zone starting note",
    "Bender zone ending note",
    "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown",
};

namespace {

struct NamedController {
    int number;
    const char* name;
};

// A sparse list in which gaps such as 3 or 9 are allowed. Each number must stay within 0-127,
// because ControllerTable uses it directly as an array index.
constexpr NamedController CONTROLLER_NAMES[] = {
    {0, "Bank Change MSB"}, {1, "Modulation Wheel"}, {2, "Breath Controller"}, {4, "Foot Controller"},
    {5, "Portamento Time"}, {6, "Data Entry MSB"}, {7, "Volume"}, {8, "Balance"}, {10, "Pan"},
    {11, "Expression"}, {32, "Bank Change LSB"}, {64, "Damper Pedal (Sustain)"}, {65, "Portamento"},
    {66, "Sostenuto"}, {67, "Soft Pedal"}, {69, "Hold 2"}, {91, "Reverb"}, {92, "Tremolo"}, {93, "Chorus"},
    {94, "Celeste (Detune)"}, {95, "Phaser"}, {96, "Data Increment"}, {97, "Data Decrement"},
    {98, "NRPN LSB"}, {99, "NRPN MSB"}, {100, "RPN LSB"}, {101, "RPN MSB"}, {122, "Local Control"},
    {123, "All Notes Off"}, {124, "Omni Mode Off"}, {125, "Omni Mode On"}, {126, "Mono Mode On"},
    {127, "Poly Mode On"},
};

// Spreads the sparse list over all 128 controller numbers at compile time, so a name is found by
// plain indexing.
struct ControllerTable {
    const char* names[128];
    constexpr ControllerTable() : names{} {
        // Unnamed controllers get an empty string rather than null, which lets readers test the
        // first character without a null check.
        for (const char*& n : names) n = "";
        for (const NamedController& c : CONTROLLER_NAMES) names[c.number] = c.name;
    }
};
constexpr ControllerTable CONTROLLER_TABLE;

// Text beyond 159 characters is cut off, since snprintf keeps the last byte for the terminator.
// The arguments pass through C varargs, so each must match its format specifier; that is why
// callers cast the small event fields first.
std::string format(const char* fmt, auto... args) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, fmt, args...);
    return buffer;
}

bool kind_in(std::uint8_t kind, std::initializer_list<int> kinds) {
    return std::find(kinds.begin(), kinds.end(), int(kind)) != kinds.end();
}

// These three kinds keep a signed 16-bit offset in dur, so code that shows, reads or limits dur
// asks here first.
bool is_level_offset_kind(std::uint8_t kind) { return kind >= 0x7A && kind <= 0x7C; }

// Needs the list and index as well as the event, because the name of a patch change depends on the
// bank selects that precede it.
std::string data1_text(const CEventList& list, std::uint32_t index, const EVENT_LIST_TRACK& track) {
    const EVENT32& ev = list[index];
    const std::uint8_t kind = status_kind(ev.status);
    const unsigned d1 = ev.data1;
    switch (kind) {
        case EV_CUSTOM_CONTROLLER: return d1 == 7 ? format("Level %% (%u) 0-127", d1) : format("%u", d1);
        case EV_RETURN_TO_TRACK_MIX:
            // These four numbers have entries in the name table, so 7 gives "Volume (7)". Number
            // 85 has none there and gets its text on the next line.
            if (d1 == 7 || d1 == 10 || d1 == 91 || d1 == 93) return format("%s (%u)", g_controller_plain_names[d1], d1);
            if (d1 == 85) return format("Pitch Bend Range (%u)", d1);
            return format("%u", d1);
        case EV_NOTE_ON:
        case EV_KEY_AFTERTOUCH: return note_name(int(d1), 0);
        case EV_CONTROLLER:
            // data1 is a full byte and the dialog can store values above 127 in it, so the bound
            // has to be tested before the table is indexed.
            if (d1 < 128 && g_controller_plain_names[d1][0]) return format("%s (%u)", g_controller_plain_names[d1], d1);
            return format("%u", d1);
        case EV_PATCH: return format_program_name(list, index, track, true);
        default: return format("%u", d1);
    }
}

// Note lengths are split into units of 120 clocks: a dur of 130 gives "1.010 (130)". A pitch bend
// shows its bend value here, which comes from the two data bytes and not from dur.
std::string duration_text(const EVENT32& ev) {
    const std::uint8_t kind = status_kind(ev.status);
    if (is_level_offset_kind(kind)) return format("Level offset: %i", int(std::int16_t(ev.dur)));
    if (kind == EV_NOTE_ON) return format("%u.%03u (%u)", ev.dur / 120u, ev.dur % 120u, unsigned(ev.dur));
    if (kind == EV_PITCH_BEND) return format("%i", bender_value_of(ev));
    return format("%u", unsigned(ev.dur));
}

// Both ends are inclusive, as std::clamp expects.
struct Range {
    int low, high;
};

// The value a typed column edits, in the units its text shows less the channel's +1.
int cell_value(const EVENT32& ev, int column) {
    switch (column) {
        case EVCOL_CHANNEL: return ev.status & 0x0F;
        case EVCOL_DATA1: return ev.data1;
        case EVCOL_DATA2: return ev.data2;
        case EVCOL_DURATION: {
            const std::uint8_t kind = status_kind(ev.status);
            // The cast restores the sign of an offset kept in an unsigned field: a stored 65531
            // reads as -5.
            if (is_level_offset_kind(kind)) return std::int16_t(ev.dur);
            if (kind == EV_PITCH_BEND) return bender_value_of(ev);
            return ev.dur;
        }
        case EVCOL_COMPILED_VALUE: return ev.cval;
        case EVCOL_COMPILED_CHANNEL: return ev.cchn & 0x0F;
        case EVCOL_OCTAVE_OFFSET: return ev.octoff;
        case EVCOL_NOTE_OFFSET: return ev.noff;
        default: return 0;
    }
}

// Must cover the same columns as cell_value and set_cell_value. The default of 0-127 serves Data1,
// Data2 and the octave offset; a column that can hold more needs its own case, or edits will be
// cut to 127.
Range cell_range(const EVENT32& ev, int column) {
    switch (column) {
        case EVCOL_CHANNEL:
        case EVCOL_COMPILED_CHANNEL: return {0, 15};
        case EVCOL_DURATION: {
            const std::uint8_t kind = status_kind(ev.status);
            if (is_level_offset_kind(kind)) return {-127, 127};
            if (kind == EV_PITCH_BEND) return {-8192, 8191};
            return {0, 65535};
        }
        case EVCOL_COMPILED_VALUE: return {0, 255};
        case EVCOL_NOTE_OFFSET: return {-127, 127};
        default: return {0, 127};
    }
}

// Clamping comes before the narrowing casts and the nibble merges. Without it a channel of 16
// would spill into the kind bits of the status, and a data value of 256 would wrap to 0.
void set_cell_value(EVENT32& ev, int column, int value) {
    const Range r = cell_range(ev, column);
    value = std::clamp(value, r.low, r.high);
    switch (column) {
        case EVCOL_CHANNEL: ev.status = std::uint8_t((ev.status & 0xF0) | value); break;
        case EVCOL_DATA1: ev.data1 = std::uint8_t(value); break;
        case EVCOL_DATA2: ev.data2 = std::uint8_t(value); break;
        case EVCOL_DURATION:
            // The bend value lives in the data bytes, so editing Duration on a pitch bend rewrites
            // data1 and data2 and leaves dur alone. For level offsets the other branch stores
            // negatives in two's complement, which cell_value undoes.
            if (status_kind(ev.status) == EV_PITCH_BEND) bender_value_to_data(value, ev.data1, ev.data2);
            else ev.dur = std::uint16_t(value);
            break;
        case EVCOL_COMPILED_VALUE: ev.cval = std::uint8_t(value); break;
        case EVCOL_COMPILED_CHANNEL: ev.cchn = std::uint8_t((ev.cchn & 0xF0) | value); break;
        case EVCOL_OCTAVE_OFFSET: ev.octoff = std::uint8_t(value); break;
        case EVCOL_NOTE_OFFSET: ev.noff = std::int8_t(value); break;
        default: break;
    }
}

// Picks out the cells that are edited as note names instead of numbers. Edit text and typed text
// both ask here, so the two directions stay in step.
bool is_note_data1(const EVENT32& ev, int column) {
    const std::uint8_t kind = status_kind(ev.status);
    return column == EVCOL_DATA1 && (kind == EV_NOTE_ON || kind == EV_KEY_AFTERTOUCH);
}

// Every byte except the time is 0xFF, a pattern meant to differ from real events, so a
// whole-struct memcmp can recognize it even among events at the same time. Only the clocks matter
// to the sort.
EVENT32 marker_at(std::uint32_t clocks) {
    EVENT32 m;
    std::memset(&m, 0xFF, sizeof m);
    m.clocks = clocks;
    return m;
}

// The marker's index, searched forward from the first event at its time.
std::uint32_t find_marker(CEventList& list, const EVENT32& marker) {
    const std::uint32_t start = list.index_of(list.find_first_at_or_after(marker.clocks));
    for (std::uint32_t i = start; i < list.count(); ++i)
        if (std::memcmp(&list[i], &marker, sizeof marker) == 0) return i;
    // Falls back to the events before the starting point, so the marker is still found if the list
    // does not have it at or after that position.
    for (std::uint32_t i = 0; i < start && i < list.count(); ++i)
        if (std::memcmp(&list[i], &marker, sizeof marker) == 0) return i;
    // The count stands for "not found"; callers have to test for it before they use the result as
    // an index.
    return list.count();
}

}  // namespace

// The macros expand to the 128 entries of the compile-time table, eight per N8, so the array needs
// no code at startup and its order follows the controller numbers.
const char* const g_controller_plain_names[128] = {
#define N(i) CONTROLLER_TABLE.names[i]
#define N8(i) N(i), N(i + 1), N(i + 2), N(i + 3), N(i + 4), N(i + 5), N(i + 6), N(i + 7)
    N8(0), N8(8), N8(16), N8(24), N8(32), N8(40), N8(48), N8(56),
    N8(64), N8(72), N8(80), N8(88), N8(96), N8(104), N8(112), N8(120),
#undef N8
#undef N
};

// The order fixes the order of the flag texts at the end of event_row_texts. The bend-into and
// non-groove flags are not among them; those are reached through event_flag_mask.
const std::uint8_t g_event_dialog_flags[4] = {EVF_NOFF_ABS, EVF_PLAY_SLASH, EVF_NO_TONIC_OVERRIDE, EVF_WRAP};

// The two lists differ only in 0x60, the bender zone kind, which is offered in riff mode. They are
// static, so the returned reference stays valid after the call.
const std::vector<std::uint8_t>& event_type_menu_kinds(bool riff_mode) {
    static const std::vector<std::uint8_t> track{0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0x50, 0x7A, 0x7B, 0x7C, 0x7D};
    static const std::vector<std::uint8_t> riff{0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0x50, 0x60, 0x7A, 0x7B, 0x7C, 0x7D};
    return riff_mode ? riff : track;
}

// With the present table the loop stops at entry 7, the first "Unknown", and returns 7. The bound
// is tested first so that a table without "Unknown" would end at 16.
int bender_zone_menu_count() {
    int n = 0;
    while (n < 16 && g_bender_zone_type_names[n][0] && std::strcmp(g_bender_zone_type_names[n], "Unknown") != 0) ++n;
    return n;
}

// The Style layout is the seven Normal columns followed by twelve more, so both layouts start
// alike.
std::vector<GRID_COLUMN> default_event_list_columns(bool style) {
    // Time, Channel and Duration are wider than the old defaults: the GUI's small font
    // needs the room for "12.4.060", its caption and "1.010 (130)".
    std::vector<GRID_COLUMN> c{{25, EVCOL_SELECT, " "},     {64, EVCOL_TIME, "Time"},   {102, EVCOL_TYPE, "Type"},
                               {52, EVCOL_CHANNEL, "Channel"}, {71, EVCOL_DATA1, "Data1"}, {40, EVCOL_DATA2, "Data2"},
                               {84, EVCOL_DURATION, "Duration"}};
    if (!style) return c;
    const std::vector<GRID_COLUMN> more{{75, EVCOL_COMPILED_TYPE, "Compiled Type"},
                                        {83, EVCOL_COMPILED_VALUE, "Compiled Value"},
                                        {93, EVCOL_COMPILED_CHANNEL, "Compiled Channel"},
                                        {80, EVCOL_BENDER_ZONE_TYPE, "Bender Zone Type"},
                                        {80, EVCOL_OCTAVE_OFFSET, "Octave Offset"},
                                        {80, EVCOL_NOTE_OFFSET, "Note Offset"},
                                        {80, EVCOL_NOTE_OFFSET_ABS, "Note Offset Is Absolute"},
                                        {80, EVCOL_PLAY_SLASH, "Play Slash Chord Bass"},
                                        {80, EVCOL_NO_TONIC_OVERRIDE, "No Tonic Override"},
                                        {80, EVCOL_WRAP, "Wrapping Note"},
                                        {80, EVCOL_BEND_INTO, "Bend Into Note"},
                                        {80, EVCOL_NON_GROOVE, "Non Groove Event"}};
    c.insert(c.end(), more.begin(), more.end());
    return c;
}

// strtol gives 0 for text without a number and saturates on overflow. The clamp to two billion
// leaves headroom in an int, so a caller can still subtract 1 for the channel without overflowing.
int leading_int(const std::string& text) {
    const long v = std::strtol(text.c_str(), nullptr, 10);
    return int(std::clamp<long>(v, -2000000000L, 2000000000L));
}

std::string format_program_name(const CEventList& list, std::uint32_t index, const EVENT_LIST_TRACK& track,
                                bool with_number) {
    const EVENT32& ev = list[index];
    const std::string number = format("%u", unsigned(ev.data1));
    if (g_device_count == 0) return number;
    // Larger values are capped at 0x4000, which is one past the highest bank that two 7-bit halves
    // can form (127 * 128 + 127 = 16383). This bank is used when no bank select precedes the patch
    // change.
    const std::uint32_t default_bank = track.bank <= 0x4000 ? track.bank : 0x4000;
    std::uint32_t bank = default_bank;
    if (index > 0) {
        int msb = -1, lsb = -1;
        // Walks backwards from the patch change, so the nearest value of each controller wins.
        // Testing k against index keeps the unsigned subtraction from running below the first
        // event, and anything other than a bank select ends the search.
        for (std::uint32_t k = 1; k <= 2 && k <= index; ++k) {
            const EVENT32& c = list[index - k];
            if (!is_controller_status(c.status)) break;
            // On a track with its own channel the channel bits in the events are ignored.
            // Otherwise a bank select for another channel is passed over, though it still uses up
            // one of the two steps.
            const bool counts = track.has_channel() || (c.status & 0x0F) == (ev.status & 0x0F);
            if (c.data1 == 0) {
                if (counts && msb < 0) msb = c.data2;
            } else if (c.data1 == 32) {
                if (counts && lsb < 0) lsb = c.data2;
                else if (counts) break;
            } else {
                break;
            }
        }
        // With both halves present, CC0 = 5 and CC32 = 3 give bank 5 * 128 + 3 = 643. A single
        // controller is taken as the whole bank, so CC0 = 5 alone means bank 5 and not 640,
        // matching what insert_composed_event writes for devices that use just one of them.
        if (msb >= 0 && lsb >= 0) bank = std::uint32_t(msb * 128 + lsb);
        else if (msb >= 0) bank = std::uint32_t(msb);
        else if (lsb >= 0) bank = std::uint32_t(lsb);
    }
    const int channel = track.has_channel() ? track.channel : ev.status & 0x0F;
    const MIDI_DEVICE* device = get_port_channel_device(track.port, channel);
    std::uint32_t found = 0;
    if (!device || !find_device_patch_index(*device, bank, ev.data1, found)) return number;
    const char* name = nullptr;
    // The index refers to patches or kits depending on the device kind. It is checked against the
    // matching array, and for other kinds the name stays null and the plain number is returned.
    if (device->kind == DEVICE_INSTRUMENT && found < device->patches.size()) name = device->patches[found].name;
    if (device->kind == DEVICE_DRUM && found < device->kits.size()) name = device->kits[found].name;
    if (!name) return number;
    return with_number ? format("%s (%u)", name, unsigned(ev.data1)) : std::string(name);
}

// Decides per kind which columns mean something. Patch (0xC0) and channel pressure (0xD0) are left
// out of Data2 because those MIDI messages carry a single data byte.
bool event_cell_visible(const EVENT32& ev, int column) {
    const std::uint8_t kind = status_kind(ev.status);
    const bool eot = ev.status == EV_END_OF_TRACK;
    switch (column) {
        case EVCOL_TIME:
        case EVCOL_TYPE: return true;
        case EVCOL_CHANNEL: return kind_in(kind, {0x50, 0x60, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0});
        case EVCOL_DATA1: return kind_in(kind, {0x50, 0x71, 0x72, 0x73, 0x7D, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0});
        case EVCOL_DATA2: return kind_in(kind, {0x50, 0x71, 0x72, 0x73, 0x80, 0x90, 0xA0, 0xB0, 0xE0});
        case EVCOL_DURATION: return kind_in(kind, {0x70, 0x73, 0x7A, 0x7B, 0x7C, 0x80, 0x90, 0xE0});
        case EVCOL_BENDER_ZONE_TYPE: return kind == EV_BENDER_ZONE;
        // Covers the select, compiled, offset and flag columns, which show for every event but the
        // End Of Track. Column numbers outside the enum are rejected here.
        default: return column >= 0 && column < EVCOL_COUNT && !eot;
    }
}

// The End Of Track row shows its time and type but does not let them be edited, since its time
// follows from the other events.
bool event_cell_enabled(const EVENT32& ev, int column) {
    if (column == EVCOL_TIME || column == EVCOL_TYPE) return ev.status != EV_END_OF_TRACK;
    return event_cell_visible(ev, column);
}

bool event_cell_drags(int column) {
    // Reuses kind_in for column numbers; the enum's values are small, so the cast to a byte loses
    // nothing.
    return kind_in(std::uint8_t(column), {EVCOL_BENDER_ZONE_TYPE, EVCOL_CHANNEL, EVCOL_COMPILED_CHANNEL,
                                          EVCOL_COMPILED_VALUE, EVCOL_DATA1, EVCOL_DATA2, EVCOL_DURATION,
                                          EVCOL_NOTE_OFFSET, EVCOL_OCTAVE_OFFSET});
}

// Zero doubles as "not a flag column", and event_cell_text relies on that to choose between Yes/No
// and the other texts.
std::uint8_t event_flag_mask(int column) {
    switch (column) {
        case EVCOL_NOTE_OFFSET_ABS: return EVF_NOFF_ABS;
        case EVCOL_PLAY_SLASH: return EVF_PLAY_SLASH;
        case EVCOL_NO_TONIC_OVERRIDE: return EVF_NO_TONIC_OVERRIDE;
        case EVCOL_WRAP: return EVF_WRAP;
        case EVCOL_BEND_INTO: return EVF_BEND_INTO;
        case EVCOL_NON_GROOVE: return EVF_NON_GROOVE;
        default: return 0;
    }
}

// The order of the checks matters: the index is tested before the event is read, and hidden cells
// return before any flag or value is formatted, so a hidden flag column stays empty instead of
// showing "No".
std::string event_cell_text(const CEventList& list, std::uint32_t index, int column, const EVENT_LIST_TRACK& track,
                            CTimeSigEventList& times) {
    if (index >= list.count()) return {};
    const EVENT32& ev = list[index];
    if (!event_cell_visible(ev, column)) return {};
    if (const std::uint8_t mask = event_flag_mask(column)) return (ev.flags & mask) ? "Yes" : "No";
    switch (column) {
        case EVCOL_SELECT: return {};
        case EVCOL_TIME: {
            int measure = 0, beat = 0, tick = 0;
            times.clocks_to_mbt(ev.clocks, measure, &beat, &tick, true);
            return format("%i.%i.%03i", measure, beat, tick);
        }
        // Channels are stored as 0-15 and shown as 1-16. The compiled channel further down is
        // shown as stored, without the added 1.
        case EVCOL_CHANNEL: return format("%u", unsigned(ev.status & 0x0F) + 1);
        case EVCOL_TYPE: return event_kind_name(ev.status);
        case EVCOL_DATA1: return data1_text(list, index, track);
        case EVCOL_DATA2: return format("%u", unsigned(ev.data2));
        case EVCOL_DURATION: return duration_text(ev);
        case EVCOL_COMPILED_TYPE: {
            const char* name = compiled_note_type_name(ev.ctype, false);
            return name ? name : "n/a";
        }
        case EVCOL_COMPILED_VALUE: return format("%u", unsigned(ev.cval));
        case EVCOL_COMPILED_CHANNEL: return format("%u", unsigned(ev.cchn & 0x0F));
        // Shifting a byte right by four leaves at most 15, so the index stays inside the sixteen
        // names.
        case EVCOL_BENDER_ZONE_TYPE: return g_bender_zone_type_names[ev.cchn >> 4];
        case EVCOL_OCTAVE_OFFSET: return format("%u", unsigned(ev.octoff));
        case EVCOL_NOTE_OFFSET: return format("%i", int(ev.noff));
        default: return {};
    }
}

// Gives the bare value instead of the display text, so that event_cell_take_text can read it back:
// a note of 130 clocks starts as "130", not "1.010 (130)".
std::string event_cell_edit_text(const EVENT32& ev, int column) {
    if (is_note_data1(ev, column)) return note_name(ev.data1, 0);
    const int value = cell_value(ev, column);
    return format("%i", column == EVCOL_CHANNEL ? value + 1 : value);
}

void event_cell_take_text(EVENT32& ev, int column, const std::string& text) {
    if (is_note_data1(ev, column)) {
        ev.data1 = std::uint8_t(clamp_7bit(parse_note_name(text, ev.data1)));
        return;
    }
    // Text without digits counts as 0. For the channel, typing 3 stores 2, while 0 or "abc"
    // becomes -1 and is clamped to 0, the first channel.
    const int typed = leading_int(text);
    set_cell_value(ev, column, column == EVCOL_CHANNEL ? typed - 1 : typed);
}

void event_cell_step(EVENT32& ev, int column, int step) { set_cell_value(ev, column, cell_value(ev, column) + step); }

// Clamps before comparing, so dragging further at the end of the range reports no change: data2 at
// 127 with direction +1 stays 127 and returns false.
bool event_cell_drag(EVENT32& ev, int column, int direction) {
    const int old = cell_value(ev, column);
    const Range r = cell_range(ev, column);
    const int wanted = std::clamp(old + direction, r.low, r.high);
    if (wanted == old) return false;
    set_cell_value(ev, column, wanted);
    return true;
}

// Bank selects feed the program names of the patch rows after them, and a pitch bend is shown in
// Data1, Data2 and Duration at once. The channel matters only when the track has none of its own,
// because format_program_name then matches events by channel.
bool event_change_repaints_all(const EVENT32& ev, int column, bool track_has_channel) {
    const std::uint8_t kind = status_kind(ev.status);
    const bool bank_select = kind == EV_CONTROLLER && (ev.data1 == 0 || ev.data1 == 32);
    switch (column) {
        case EVCOL_CHANNEL: return !track_has_channel && (bank_select || kind == EV_PATCH);
        // Any controller counts here, not just 0 and 32: changing the number can turn an event
        // into a bank select or out of one, and another controller in between ends the bank
        // search.
        case EVCOL_DATA1: return kind == EV_CONTROLLER || kind == EV_PITCH_BEND;
        case EVCOL_DATA2: return bank_select || kind == EV_PITCH_BEND;
        case EVCOL_DURATION: return kind == EV_PITCH_BEND;
        default: return false;
    }
}

bool change_event_kind(EVENT32& ev, std::uint8_t kind) {
    if (status_kind(ev.status) == kind) return false;
    // Only the status changes; data bytes and duration keep their values and are read under the
    // new kind. A note-on 0x93 changed to 0xB0 becomes 0xB3, while a kind without a channel is
    // stored as it is.
    if (status_has_channel(kind))
        ev.status = std::uint8_t(kind | (status_has_channel(ev.status) ? (ev.status & 0x0F) : 0));
    else
        ev.status = kind;
    return true;
}

std::uint32_t move_event_to_time(CEventList& list, std::uint32_t index, std::uint32_t new_clocks, bool& moved) {
    moved = false;
    if (index >= list.count()) return index;
    const std::uint32_t count = list.count();
    // At either end of the list the event stands in for its missing neighbour. Moving the first
    // event earlier or the last one later therefore fails the test below and takes the sorting
    // path.
    const EVENT32& p = list[index > 0 ? index - 1 : index];
    const EVENT32& n = list[index + 1 < count ? index + 1 : index];
    // Equal times count as in order. Between neighbours at 240 and 480, any new time from 240 to
    // 480 is written in place without a sort.
    if (p.clocks <= new_clocks && new_clocks <= n.clocks) {
        list[index].clocks = new_clocks;
        const std::uint32_t end_before = list[count - 1].clocks;
        list.fix_end_of_track();
        moved = list[list.count() - 1].clocks != end_before;
        return index;
    }
    // The event is copied out before the marker takes its slot. Sorting the marker instead of the
    // event makes the new position certain even when identical events share the time.
    EVENT32 saved = list[index];
    saved.clocks = new_clocks;
    const EVENT32 marker = marker_at(new_clocks);
    list[index] = marker;
    list.sort_by_clocks();
    const std::uint32_t at = find_marker(list, marker);
    if (at >= list.count()) return index;
    list[at] = saved;
    moved = true;
    return at;
}

EVENT32 insert_template(const CEventList& list, int current_row) {
    EVENT32 ev{};
    // The sign is tested before the cast, because a row of -1 would otherwise turn into a huge
    // unsigned index.
    if (list.count() < 2 || current_row < 0 || std::uint32_t(current_row) >= list.count()) {
        ev.status = EV_NOTE_ON;
        ev.data1 = 60;
        ev.data2 = 90;
        ev.dur = 120;
        return ev;
    }
    // Fields beyond these five keep the zeros from the initialization, so the new event does not
    // inherit the flags, offsets or compiled values of the current row.
    const EVENT32& c = list[std::uint32_t(current_row)];
    ev.clocks = c.clocks;
    ev.status = c.status;
    ev.data1 = c.data1;
    ev.data2 = c.data2;
    ev.dur = c.dur;
    return ev;
}

std::uint32_t insert_composed_event(CEventList& list, const EVENT32& composed, const MIDI_DEVICE* device,
                                    std::uint32_t patch_index) {
    EVENT32 ev{};
    ev.clocks = composed.clocks;
    ev.status = composed.status;
    ev.data1 = composed.data1;
    ev.data2 = composed.data2;
    ev.dur = composed.dur;
    const EVENT32 marker = marker_at(ev.clocks);
    // The marker goes in first and holds the place of the composed event. Each later insertion at
    // the same time lands ahead of it, so the bank selects end up before the patch change.
    list.insert(marker, false);
    // Inside this block data1 is overwritten with the record's program whatever the status is, so
    // a device should be passed only for a patch change. With a null device or an index past its
    // items, the composed event goes in unchanged.
    if (device && patch_index < device->item_count() &&
        (device->kind == DEVICE_INSTRUMENT || device->kind == DEVICE_DRUM)) {
        const bool drum = device->kind == DEVICE_DRUM;
        ev.data1 = drum ? device->kits[patch_index].program : device->patches[patch_index].program;
        const std::uint32_t bank = drum ? device->kits[patch_index].bank : device->patches[patch_index].bank;
        const int channel = ev.status & 0x0F;
        auto controller = [&](std::uint8_t number, std::uint32_t value) {
            EVENT32 c{};
            make_controller(c, channel, ev.clocks, number, std::uint8_t(value & 0x7F));
            list.insert(c, false);
        };
        switch (device->bank_select_method) {
            case BANK_SELECT_NORMAL:
                // Bank 643 is written as CC32 = 3 and CC0 = 5. The one inserted last comes first,
                // so the list reads CC0, CC32, patch. A bank of 0x4000 or more does not fit in two
                // 7-bit values and gets no bank select.
                if (bank < 0x4000) {
                    controller(32, bank % 128);
                    controller(0, bank / 128);
                }
                break;
            case BANK_SELECT_CC0_ONLY: controller(0, bank & 0xFF); break;
            case BANK_SELECT_CC32_ONLY: controller(32, bank & 0xFF); break;
            // For these devices the bank itself is sent as a patch change, placed ahead of the one
            // that picks the program.
            case BANK_SELECT_PATCH_CHANGE: {
                EVENT32 p{};
                make_patch(p, channel, ev.clocks, std::uint8_t(bank & 0x7F));
                list.insert(p, false);
                break;
            }
            default: break;
        }
    }
    // The search has to follow all insertions, since each one shifts the marker's index. If the
    // marker is not found, the returned index equals the count at that moment.
    const std::uint32_t at = find_marker(list, marker);
    if (at < list.count()) list[at] = ev;
    list.fix_end_of_track();
    return at;
}

// The offset of 8192 makes the value unsigned before it is split into 7-bit halves: 0 becomes
// 8192, giving data1 = 0 and data2 = 64, and 8191 gives 127 and 127. bender_value_of reverses
// this.
void bender_value_to_data(int value, std::uint8_t& data1, std::uint8_t& data2) {
    const int v = std::clamp(value + 8192, 0, 16383);
    data1 = std::uint8_t(v % 128);
    data2 = std::uint8_t(v / 128);
}

int bender_value_of(const EVENT32& ev) { return ev.data2 * 128 + ev.data1 - 8192; }

// Kinds 0x70 to 0x7D use the low four bits as part of the kind, so no channel is added to them. A
// kind without a case, such as 0x50, appears as two hexadecimal digits: 0x52 gives "52".
std::string event_status_name(std::uint8_t status) {
    const std::uint8_t kind = status_kind(status);
    const int channel = (status & 0x0F) + 1;
    switch (kind) {
        case 0x60: return format("BenderZone:%d", channel);
        case 0x70: return "Tempo";
        case 0x71: return "TimeSig";
        case 0x72: return "KeySig";
        case 0x73: return "Chord";
        case 0x74: return "BandStyle";
        case 0x75: return "FillStyle";
        case 0x76: return "MusicianStyle";
        case 0x77: return "VorbinStyle";
        case 0x78: return "Riff";
        case 0x79: return "LeadinStart";
        case 0x7A: return "StyleLevelOffset";
        case 0x7B: return "RiffLevelOffset";
        case 0x7C: return "TrackLevelOffset";
        case 0x7D: return "ReturnToTrackMix";
        case 0x80: return format("NoteOff:%d", channel);
        case 0x90: return format("NoteOn:%d", channel);
        case 0xA0: return format("KeyPressure:%d", channel);
        case 0xB0: return format("Controller:%d", channel);
        case 0xC0: return format("Patch:%d", channel);
        case 0xD0: return format("ChannelPressure:%d", channel);
        case 0xE0: return format("Bender:%d", channel);
        case 0xFC: return "EndOfTrack";
        default: return format("%02x", unsigned(status));
    }
}

// Returns eleven field texts, four flag texts and one blank, and the order must match the dialog's
// columns. cchn supplies two of them, the compiled channel from its low half and the bender zone
// type from its high half.
std::vector<std::string> event_row_texts(const EVENT32& ev) {
    const char* ctype = compiled_note_type_name(ev.ctype, false);
    std::vector<std::string> t{format("%u", ev.clocks),
                               event_status_name(ev.status),
                               format("%u", unsigned(ev.data1)),
                               format("%u", unsigned(ev.data2)),
                               format("%u", unsigned(ev.dur)),
                               ctype && ctype[0] ? std::string(ctype) : format("%u", unsigned(ev.ctype)),
                               format("%u", unsigned(ev.cval)),
                               format("%u", unsigned(ev.cchn & 15)),
                               format("%u", unsigned(ev.cchn >> 4)),
                               format("%u", unsigned(ev.octoff)),
                               format("%i", int(ev.noff))};
    for (std::uint8_t mask : g_event_dialog_flags) t.push_back((ev.flags & mask) ? "1" : "0");
    t.emplace_back();
    return t;
}

// Gives numbers where event_row_texts may give names, because set_event_field has to parse the
// result: status 0x91 is "91" here and "NoteOn:2" in the row.
std::string event_field_text(const EVENT32& ev, int field) {
    switch (field) {
        case EVF_FIELD_CLOCKS: return format("%u", ev.clocks);
        case EVF_FIELD_STATUS: return format("%x", unsigned(ev.status));
        case EVF_FIELD_DATA1: return format("%u", unsigned(ev.data1));
        case EVF_FIELD_DATA2: return format("%u", unsigned(ev.data2));
        case EVF_FIELD_DUR: return format("%u", unsigned(ev.dur));
        case EVF_FIELD_CTYPE: return format("%u", unsigned(ev.ctype));
        case EVF_FIELD_CVAL: return format("%u", unsigned(ev.cval));
        case EVF_FIELD_CCHN: return format("%u", unsigned(ev.cchn & 15));
        case EVF_FIELD_OCTOFF: return format("%u", unsigned(ev.octoff));
        case EVF_FIELD_BZTYPE: return format("%u", unsigned(ev.cchn >> 4));
        case EVF_FIELD_NOFF: return format("%i", int(ev.noff));
        default: return {};
    }
}

namespace {

// Decimal digits after leading spaces, kept to 32 bits; the field keeps its low bits.
std::uint32_t read_decimal(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative || (i < text.size() && text[i] == '+')) ++i;
    std::uint32_t v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) v = v * 10u + std::uint32_t(text[i] - '0');
    // Negation wraps in unsigned arithmetic, so "-5" becomes 4294967291. Its low eight bits are
    // 251, which set_event_field stores in noff as -5.
    return negative ? 0u - v : v;
}

// The first one to four hexadecimal digits of the trimmed text.
std::uint32_t read_hex(const std::string& text) {
    // A "0x" prefix is not understood: reading stops at the x and the result is 0. Text without
    // hexadecimal digits gives 0 too.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::uint32_t v = 0;
    for (int n = 0; n < 4 && i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++n, ++i) {
        const char c = char(std::tolower(static_cast<unsigned char>(text[i])));
        v = v * 16u + std::uint32_t(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return v;
}

}  // namespace

// Values are cut to the field's width, not clamped as in the grid cells: 300 typed for data1
// stores 44, where the grid would store 127.
void set_event_field(EVENT32& ev, int field, const std::string& text) {
    const std::uint32_t d = read_decimal(text);
    switch (field) {
        case EVF_FIELD_CLOCKS: ev.clocks = d; break;
        case EVF_FIELD_STATUS: ev.status = std::uint8_t(read_hex(text) & 0xFF); break;
        case EVF_FIELD_DATA1: ev.data1 = std::uint8_t(d); break;
        case EVF_FIELD_DATA2: ev.data2 = std::uint8_t(d); break;
        case EVF_FIELD_DUR: ev.dur = std::uint16_t(d); break;
        case EVF_FIELD_CTYPE: ev.ctype = std::uint8_t(d); break;
        case EVF_FIELD_CVAL: ev.cval = std::uint8_t(d); break;
        // The compiled channel and the bender zone type share one byte, so each of the two cases
        // masks in its own half and keeps the other.
        case EVF_FIELD_CCHN: ev.cchn = std::uint8_t((ev.cchn & 0xF0) | (d & 0x0F)); break;
        case EVF_FIELD_OCTOFF: ev.octoff = std::uint8_t(d); break;
        case EVF_FIELD_BZTYPE: ev.cchn = std::uint8_t((ev.cchn & 0x0F) | ((d & 0x0F) << 4)); break;
        case EVF_FIELD_NOFF: ev.noff = std::int8_t(std::uint8_t(d)); break;
        default: break;
    }
}

EVENT_LIST_COPY_RANGE event_list_copy_range(CSong& song, const CEventList& list) {
    EVENT_LIST_COPY_RANGE r;
    if (song.has_selection()) {
        r.from = song.get_select_from();
        // thru is inclusive, hence the 1 taken off the selection's end. An end of 0 is kept, as
        // subtracting from it would wrap to the largest unsigned value.
        r.thru = song.get_select_to() == 0 ? 0 : song.get_select_to() - 1;
        return r;
    }
    // Without a time selection the range is the whole current measure. If it starts at 480 and the
    // next one at 960, the range is 480 to 959.
    const int m = song.m_time_sig_list.measure_at(song.get_current_clocks());
    r.from = song.m_time_sig_list.measure_to_clocks(m);
    r.thru = song.m_time_sig_list.measure_to_clocks(m + 1) - 1;
    r.selected_events = list.has_selected();
    return r;
}

// Old End Of Track events are left out during the copy and the ending is set up once at the end,
// so the working list does not depend on how the riff stored it.
void copy_riff_events(const RIFF& riff, CEventList& working) {
    working.free_events();
    for (const EVENT32& ev : riff.events)
        if (ev.status != EV_END_OF_TRACK) working.append(ev);
    working.fix_end_of_track();
}

int replace_riff_events(CSong& song, RIFF& riff, const CEventList& working) {
    // Moving the events out keeps the old array intact without a copy and lets add_riff_events
    // start from an empty riff. On an error the array is moved back.
    auto saved = std::move(riff.events);
    riff.events = {};
    // A lone End Of Track is no event: the riff is left without an array.
    const bool only_end = working.count() == 1 && working[0].status == EV_END_OF_TRACK;
    if (working.count() > 0 && !only_end) {
        if (const int code = song.add_riff_events(&riff, working.count())) {
            riff.events = std::move(saved);
            return code;
        }
        // Relies on a zero code from add_riff_events meaning that riff.events now has room for
        // working.count() events. When the working list is empty or holds only the End Of Track,
        // this block is skipped, the old events are dropped and the result is still 0.
        std::memcpy(riff.events.data(), working.events(), sizeof(EVENT32) * working.count());
    }
    return 0;
}
