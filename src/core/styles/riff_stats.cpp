/*
 * Derives a riff's summary fields from its compiled events and checks a musician's riffs before
 * composing. check_musician_riffs walks grooves, then transitions; each riff with events has its
 * clock range tested and then goes through compile_riff_stats, whose channel count feeds the
 * musician's maximum. That walk is not read-only: it repairs clock fields in the riff and
 * out-of-range values in the events. The first failure stops the check and leaves its message in
 * the shared g_riff_check_text.
 */
#include "core/styles/riff_stats.h"

#include "core/base/message_boxes.h"

#include <algorithm>
#include <cstdio>

// A passing check does not clear this text, so it is meaningful only right after
// check_musician_riffs returned 0.
char g_riff_check_text[RIFF_CHECK_TEXT_SIZE];

namespace {

constexpr uint8_t MAJOR_STEPS[7] = {0, 2, 4, 5, 7, 9, 11};

bool in(uint8_t v, uint8_t lo, uint8_t hi) { return v >= lo && v <= hi; }

}  // namespace

bool is_chord_based_compiled_type(uint8_t t) { return in(t, 0x70, 0x73) || in(t, 0x90, 0x96); }

bool is_compiled_note_family(uint8_t t) {
    return in(t, 0x50, 0x53) || in(t, 0x60, 0x63) || in(t, 0x70, 0x73) || in(t, 0x90, 0x96) ||
           in(t, 0xA0, 0xA1) || in(t, 0xB0, 0xB4) || in(t, 0xC0, 0xC3) || in(t, 0xD0, 0xD3) || in(t, 0xF0, 0xF3);
}

// Adds up the octave base, the interval the type stands for and the note offset. For type 0x70
// with cval 9, octoff 48 and a noff of 1 scale step, cval becomes 2, its major step is 4 and the
// offset counts 2, giving 54.
uint8_t get_normalized_composed_value(EVENT32& ev) {
    const int off = (ev.flags & EVF_NOFF_ABS) ? ev.noff : 2 * ev.noff;  // a scale step counts two semitones
    const int base = ev.octoff;
    int v;
    switch (ev.ctype) {
        case 0x70:
            ev.cval = static_cast<uint8_t>(ev.cval % 7);
            v = MAJOR_STEPS[ev.cval] + base + off;
            break;
        case 0x71:
            ev.cval = static_cast<uint8_t>(ev.cval % 12);
            v = ev.cval + base + off;
            break;
        case 0x72: v = base + 10 + off; break;
        case 0x73: v = base + 3 + off; break;
        case 0x90: case 0x91: v = base + off; break;
        case 0x92: case 0x93: case 0x94: case 0x95: v = base + 4 + off; break;
        case 0x96: v = base + 7 + off; break;
        default:
            // Not reached from compile_riff_stats, which calls this for chord-based types alone;
            // another caller passing a different type gets the warning and a mid-range 64.
            warning_box("Unknown compiled type found in get_normalized_composed_value");
            return 64;
    }
    return static_cast<uint8_t>(std::clamp(v, 0, 127));
}

// Event order matters: initial volume and expression, and the bender zone check, depend on what
// came earlier in the list. With null `events` the clock repairs still happen and the statistics
// keep their starting values, with a channel count of 1.
void compile_riff_stats(EVENT32* events, std::size_t count, RIFF& r) {
    r.flags2 = static_cast<uint8_t>(r.flags2 & ~(RIFF_F2_HAS_BENDS | RIFF_F2_EARLY_CONTROLLERS | RIFF_F2_HAS_CONTROLLERS));
    r.initial_volume = 127;
    r.initial_expression = 127;
    // 255 lies above any note (0 to 127), so it survives the minimum and marks that no such note
    // was found. For the wrap range, lowest above highest means no wrap notes.
    r.lowest_note = 255;
    r.lowest_octave_note = 255;
    r.lowest_wrap_note = 255;
    r.highest_wrap_note = 0;

    if (r.start > 100000) r.start = 100000;
    if (r.start >= r.end) r.end = r.start + 480;
    // A lead-in longer than the start would put leadin_start before clock 0. The start must
    // already be limited here, since both lines use it.
    if (r.leadin_length > r.start) r.leadin_length = 0;
    r.leadin_start = r.start - r.leadin_length;

    bool reference_seen = false, start_seen = false, end_seen = false;
    bool volume_note_seen = false, expression_note_seen = false;
    int highest_channel = 0;

    for (std::size_t i = 0; events && i < count && events[i].status != EV_END_OF_TRACK; ++i) {
        EVENT32& ev = events[i];
        // The window runs from the lead-in up to, but not including, the end. Events outside it
        // count for nothing, not even as a bender zone or a channel.
        if (ev.clocks < r.leadin_start || ev.clocks >= r.end) continue;

        // cchn packs two values: the zone in the high nibble and the channel in the low one.
        const int zone = ev.cchn >> 4;
        if (zone >= 1 && zone <= 4) reference_seen = true;
        if (zone == 5) start_seen = true;
        if (zone == 6) end_seen = true;
        highest_channel = std::max(highest_channel, ev.cchn & 0x0F);

        const uint8_t t = ev.ctype;
        // Once a note has been met, a later volume or expression event is a change during the
        // riff, not its initial value. A volume of 90 before the first note is taken; after it,
        // initial_volume stays 127.
        if (is_compiled_note_family(t)) volume_note_seen = expression_note_seen = true;

        // Here octoff is an upper bound for cval: it is brought into 1 to 19 first, then cval is
        // cut to below it. With octoff 4, cval 6 becomes 3; with octoff 0, octoff becomes 1 and
        // cval 0.
        if (in(t, 0x50, 0x63)) {
            if (ev.octoff == 0) ev.octoff = 1;
            if (ev.octoff >= 20) ev.octoff = 19;
            if (ev.cval >= ev.octoff) ev.cval = static_cast<uint8_t>(ev.octoff - 1);
        } else if (is_chord_based_compiled_type(t)) {
            const uint8_t v = get_normalized_composed_value(ev);
            // Rounds up to a multiple of 12: 50 becomes 60, while 48 stays 48.
            const uint8_t octave = static_cast<uint8_t>((v + 11) / 12 * 12);
            r.lowest_note = std::min(r.lowest_note, v);
            r.lowest_octave_note = std::min(r.lowest_octave_note, octave);
            if (ev.flags & EVF_WRAP) {
                r.lowest_wrap_note = std::min(r.lowest_wrap_note, v);
                r.highest_wrap_note = std::max(r.highest_wrap_note, v);
            }
        } else if (t == 1 || t == 2) {
            r.flags2 |= RIFF_F2_HAS_BENDS | RIFF_F2_HAS_CONTROLLERS;
            if (ev.clocks < r.start) r.flags2 |= RIFF_F2_EARLY_CONTROLLERS;
            // Type 1 needs all three zone kinds (1 to 4, 5 and 6) earlier in the window; type 2
            // does not.
            if (t == 1 && !(reference_seen && start_seen && end_seen))
                info_box("A chord based bender event was found with no preceding bender zone events");
        } else if (t >= 3 && t <= 6) {
            if (t == 3 && !volume_note_seen) {
                r.initial_volume = ev.data2;
                volume_note_seen = true;
            }
            if (t == 4 && !expression_note_seen) {
                r.initial_expression = ev.data2;
                expression_note_seen = true;
            }
            r.flags2 |= RIFF_F2_HAS_CONTROLLERS;
            if (ev.clocks < r.start) r.flags2 |= RIFF_F2_EARLY_CONTROLLERS;
        }
    }
    // Counts up to the highest channel used, gaps included: channels 0 and 5 give 6.
    r.channel_count = static_cast<uint8_t>(highest_channel + 1);
}

void compile_riff_stats(RIFF& riff) { compile_riff_stats(riff.events.data(), riff.events.count(), riff); }

namespace {

// Checks the riffs of one groove or transition array; false with the message on failure.
bool check_riffs(CStyleArray<VORBIN_STYLE, MAX_VORBIN_STYLES>& array, const char* what, int& most_channels) {
    for (std::size_t k = 0; k < array.count(); ++k) {
        VORBIN_STYLE& v = array[k];
        for (std::size_t n = 0; n < v.riffs.count(); ++n) {
            RIFF& r = v.riffs[n];
            // Riffs without event data are passed over, neither tested nor repaired.
            if (!r.events.data()) continue;
            const unsigned kk = static_cast<unsigned>(k + 1), nn = static_cast<unsigned>(n + 1);
            // Must come before compile_riff_stats, which would lengthen such a riff to 480 clocks
            // and hide the error.
            if (r.start >= r.end) {
                std::snprintf(g_riff_check_text, sizeof g_riff_check_text,
                              "Invalid riff clock length. (%s %u, riff %u)", what, kk, nn);
                return false;
            }
            compile_riff_stats(r);
            if (r.channel_count == 0) {
                std::snprintf(g_riff_check_text, sizeof g_riff_check_text,
                              "Channel count is zero. (%s %u, riff %u)", what, kk, nn);
                return false;
            }
            if (r.channel_count > MAX_RIFF_CHANNELS) {
                std::snprintf(g_riff_check_text, sizeof g_riff_check_text,
                              "Riff requires too many channels. Maximum channels per riff is %d. (%s %u, riff %u)",
                              MAX_RIFF_CHANNELS, what, kk, nn);
                return false;
            }
            most_channels = std::max(most_channels, static_cast<int>(r.channel_count));
        }
    }
    return true;
}

}  // namespace

// On failure max_riff_channels keeps its old value, but riffs already passed keep their recomputed
// statistics.
int check_musician_riffs(MUSICIAN_STYLE& m) {
    int most_channels = 0;
    if (!check_riffs(m.grooves, "groove", most_channels)) return 0;
    if (!check_riffs(m.transitions, "transition", most_channels)) return 0;
    // At least 1, even when no riff holds events.
    m.max_riff_channels = static_cast<uint8_t>(std::max(most_channels, 1));
    return 1;
}

// Types without a rule here pass with any value, and *text is written only on failure.
int validate_compiled_value(uint8_t type, uint8_t value, std::string* text) {
    const char* reason = nullptr;
    if (in(type, 0x50, 0x63) && value >= 20) reason = "Invalid voice number";
    else if (type == 0x70 && value >= 7) reason = "Invalid chord based fixup note";
    else if (type == 0x71 && value >= 12) reason = "Invalid chord based absolute note";
    else if (in(type, 0xD0, 0xD3) && value >= 4) reason = "Invalid wildcard groove arp note";
    if (!reason) return 1;
    if (text) *text = reason;
    return 0;
}
