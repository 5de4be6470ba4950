/*
 * Renders event arrays as text tables for debugging, in a compiled form that decodes ctype, cval
 * and zone data, and a plain form that decodes status and data bytes. Either public listing runs
 * its formatter through listing(), once for all channels and then once for each channel in use.
 * The formatters walk the array up to its end-of-track event, so every array passed in must have
 * one. The clipboard dumps do nothing unless the debug setting is on.
 */
#include "core/document/event_listings.h"
#include "core/base/printf_text.h"

#include "core/base/CRegistryKey.h"
#include "core/model/event_list_diagnostics.h"

#include <cstdarg>
#include <cstdio>

namespace {

const char* const kCompiledHeader = "clocks     cc  midi msg  event\r\n";
const char* const kPlainHeader = "clocks     ch  midi msg  event\r\n";
const std::string kDashes = std::string(94, '-') + "\r\n";

// Shows a clock as measure, beat and remainder, the first two 1-based. It counts 480 clocks to a
// measure and 120 to a beat whatever the song's time signatures say, so clock 1000 reads
// 03:01:040.
std::string position(uint32_t clocks) {
    return printf_text("%02d:%02d:%03d", static_cast<int>(clocks / 480 + 1), static_cast<int>(clocks % 480 / 120 + 1),
                       static_cast<int>(clocks % 120));
}

// Events without a channel pass every mask, so they appear in each channel's section as well as in
// the full one. For the others, bit n of the mask stands for channel n in the low nibble of cchn.
bool listed(const EVENT32& ev, uint16_t mask) {
    return !event_has_channel(&ev) || (mask & (1u << (ev.cchn & 0x0F))) != 0;
}

// The high nibble of cchn gives the event's role in a bender zone and the low nibble its channel:
// 0x53 is kind 5 on channel 3. format_compiled_events switches on this kind.
int zone_kind(const EVENT32& ev) { return ev.cchn >> 4; }

// A bend of 0..16383 around the centre 8192, as "-%u" below it.
std::string bend_text(const char* lead, unsigned value, const char* tail_fmt, unsigned a, unsigned b) {
    std::string out = lead;
    // The value is unsigned, so the lower half is subtracted the other way round and given its
    // sign as text: 8000 prints -192, 8192 prints 0 and 16383 prints 8191.
    out += value < 8192 ? printf_text("-%u", 8192 - value) : printf_text("%u", value - 8192);
    return out + printf_text(tail_fmt, a, b);
}

void put_on_clipboard(const std::string& text) {
    // The writer lives behind the model's hook; borrow it for the one call.
    ClipboardTextWriter writer = set_clipboard_text_writer(nullptr);
    set_clipboard_text_writer(writer);
    if (writer) writer(text);
}

// A null array gives an empty string without even a header. With events on channels 0 and 9 the
// text has three sections: everything, then mask 0x0001, then mask 0x0200.
std::string listing(const EVENT32* events, void (*fmt)(std::string&, const EVENT32*, uint16_t)) {
    std::string text;
    if (!events) return text;
    fmt(text, events, 0xFFFF);
    for (int ch = 0; ch < 16; ++ch)
        if (uses_compile_channel(events, ch)) fmt(text, events, static_cast<uint16_t>(1u << ch));
    return text;
}

bool debug_output_on() { return read_profile_int("Special", "Enable Debug Output", 0) == 1; }

}  // namespace

std::string format_compiled_value(const EVENT32& ev, const char* name) {
    // Keeps the masked flag bit as it is, so a set flag prints the value of EVF_NOFF_ABS, while
    // wrap is reduced to 0 or 1.
    const unsigned offabs = ev.flags & EVF_NOFF_ABS;
    const unsigned wrap = (ev.flags & EVF_WRAP) ? 1 : 0;
    const int kind = zone_kind(ev);
    // In zone starting and ending notes, dur holds a signed bend instead of a length, so it is
    // reread as 16-bit signed: 65436 prints as -100.
    if (kind == 5 || kind == 6)
        return printf_text("%s  cval=%u  offset=%d  offabs=%u  signed bender=%+d  wrap=%u", name, ev.cval, ev.noff,
                           offabs, static_cast<int>(static_cast<int16_t>(ev.dur)), wrap);
    return printf_text("%s  cval=%u  offset=%d  offabs=%u  dur=%u  wrap=%u", name, ev.cval, ev.noff, offabs, ev.dur,
                       wrap);
}

// Names the chord or scale tone a compiled note stands for, followed by its offset and, in
// brackets, the octave from octoff. With ctype 0x70, cval 2, noff -1 and octoff 60 the result is
// "3rd-1 [5]".
std::string describe_chord_tone(const EVENT32& ev) {
    const unsigned octave = ev.octoff / 12u;
    const int offset = ev.noff;
    auto tone = [&](const char* name, bool show_offset) {
        return show_offset ? printf_text("%s%+d [%u]", name, offset, octave) : printf_text("%s [%u]", name, octave);
    };
    switch (ev.ctype) {
    case 0x70: {
        static const char* const names[] = {"tonic", "2nd", "3rd", "4th", "5th", "6th", "7th"};
        // Guards the table lookup: seven names cover cval 0 to 6. The chromatic table below has
        // twelve and its own limit of 11.
        if (ev.cval > 6) return "invalid note";
        // The tonic shows only a downward offset.
        return tone(names[ev.cval], ev.cval == 0 ? offset < 0 : offset != 0);
    }
    case 0x71: {
        static const char* const names[] = {"1st", "b2", "2nd", "b3", "3rd", "4th",
                                            "b5",  "5th", "b6", "6th", "b7", "maj7"};
        if (ev.cval > 11) return "invalid note";
        return tone(names[ev.cval], offset != 0);
    }
    // From here on the tone is a choice between alternatives, so cval is not consulted and the
    // offset is shown even when it is 0.
    case 0x72: return tone("6/m7", true);
    case 0x73: return tone("9/m3", true);
    case 0x90: return tone("1/7", true);
    case 0x91: return tone("1/7/6", true);
    case 0x92: return tone("3/4", true);
    case 0x93: return tone("3/4/9", true);
    case 0x94: return tone("3/9", true);
    case 0x95: return tone("3/9/4", true);
    case 0x96: return tone("5/6", true);
    default: return "unknown note";
    }
}

// Counterpart of format_compiled_value for types that name a tone: describe_chord_tone replaces
// the raw cval and offset, and dur follows the same zone rule.
std::string format_chord_tone(const EVENT32& ev, const char* name) {
    const int offabs = ev.flags & EVF_NOFF_ABS;
    const int wrap = (ev.flags & EVF_WRAP) ? 1 : 0;
    const int kind = zone_kind(ev);
    const std::string tone = describe_chord_tone(ev);
    if (kind == 5 || kind == 6)
        return printf_text("%s  %s  offabs=%d  signed bender=%+d  wrap=%d", name, tone.c_str(), offabs,
                           static_cast<int>(static_cast<int16_t>(ev.dur)), wrap);
    return printf_text("%s  %s  offabs=%d  dur=%u  wrap=%d", name, tone.c_str(), offabs, ev.dur, wrap);
}

std::string describe_compiled_type(const EVENT32& ev) {
    // For bender types, octoff and noff hold the low and high 7 bits of the bend, so 0 and 64 make
    // 8192, the centre. The cast stops a negative noff from pulling the sum below zero. For note
    // types the same fields mean octave and offset, and this value goes unused.
    const unsigned bend = ev.octoff + 128u * static_cast<uint8_t>(ev.noff);
    const unsigned d12 = ev.octoff;
    const unsigned d13 = static_cast<uint8_t>(ev.noff);
    switch (ev.ctype) {
    case 0:
        // A type 0 event may still carry a note or a bend, so its status decides which details are
        // shown.
        if (is_note_on_status(ev.status)) return printf_text("**nop**  note=%d  dur=%d", ev.data1, ev.dur);
        if (is_pitch_bend_status(ev.status))
            return bend_text("**nop**  bender  cv_pitch=", bend, "  cv_data1=%02x  cv_data2=%02x", d12, d13);
        return "**nop**";
    case 1: {
        std::string out = bend_text("bender relative  cv_pitch=", bend, "  cv_data1=%02x  cv_data2=%02x", d12, d13);
        out += printf_text("  zone%%=%u", ev.dur);
        if (ev.flags & 0x01) out += "  <anchor>";
        return out;
    }
    case 2: return bend_text("bender absolute  cv_pitch=", bend, "  cv_data1=%02x  cv_data2=%02x", d12, d13);
    case 3: return "level";
    case 4: return printf_text("expression  %u", ev.data2);
    case 5: return "pan";
    case 6: return "modulation";
    case 8: return "misc controller";
    case 0x50: return format_compiled_value(ev, "arp voice (lowest+upper,w1)");
    case 0x51: return format_compiled_value(ev, "arp voice (split,w1)");
    case 0x52: return format_compiled_value(ev, "arp voice (lower,w1)");
    case 0x53: return format_compiled_value(ev, "arp voice (upper,w1)");
    case 0x60: return format_compiled_value(ev, "chord voice (lowest+upper)");
    case 0x61: return format_compiled_value(ev, "chord voice (split)");
    case 0x62: return format_compiled_value(ev, "chord voice (lower)");
    case 0x63: return format_compiled_value(ev, "chord voice (upper)");
    case 0xB1: return format_compiled_value(ev, "wildcard groove (chord)");
    case 0xB2: return format_compiled_value(ev, "wildcard groove (pentatonic)");
    case 0xB3: return format_compiled_value(ev, "wildcard groove (major)");
    case 0xF1: return format_compiled_value(ev, "chord voice (auto-chord)");
    case 0x70: return format_chord_tone(ev, "chord based fixup");
    case 0x71: return format_chord_tone(ev, "chord based abs");
    case 0x72: return format_chord_tone(ev, "major 6 or m7");
    case 0x73: return format_chord_tone(ev, "9 or m3");
    case 0x90: return format_chord_tone(ev, "tonic or 7");
    case 0x91: return format_chord_tone(ev, "tonic or 7 or 6");
    case 0x92: return format_chord_tone(ev, "3rd or 4th");
    case 0x93: return format_chord_tone(ev, "3rd or 4th or 9th");
    case 0x94: return format_chord_tone(ev, "3rd or 9th");
    case 0x95: return format_chord_tone(ev, "3rd or 9th or 4th");
    case 0x96: return format_chord_tone(ev, "5th or 6th");
    default: return "unknown type";
    }
}

// Describes an event from its status and data bytes alone, without the compiled fields. The style
// and riff kinds show the id from event_id, and the level offsets read dur as a signed 16-bit
// number.
std::string describe_event(const EVENT32& ev) {
    switch (status_kind(ev.status)) {
    case EV_CUSTOM_CONTROLLER:
    case EV_CONTROLLER: return printf_text("controller=%d  data=%d", ev.data1, ev.data2);
    case EV_BENDER_ZONE: return "bender zone";
    case EV_TEMPO: return "tempo";
    case EV_TIME_SIG: return "time sig";
    case EV_KEY_SIG: return "key sig";
    case EV_CHORD: return "chord";
    case EV_BAND_STYLE: return printf_text("band style=%d", static_cast<int>(event_id(ev)));
    case EV_FILL_STYLE: return printf_text("fill style=%d", static_cast<int>(event_id(ev)));
    case EV_MUSICIAN_STYLE: return printf_text("musician style=%d", static_cast<int>(event_id(ev)));
    case EV_VORBIN_STYLE: return printf_text("vorbin style=%d", static_cast<int>(event_id(ev)));
    case EV_RIFF: return printf_text("riff=%d", static_cast<int>(event_id(ev)));
    case EV_LEADIN_START: return "leadin start";
    case EV_STYLE_LEVEL_OFFSET: return printf_text("style level offset  %d", static_cast<int16_t>(ev.dur));
    case EV_RIFF_LEVEL_OFFSET: return printf_text("riff level offset  %d", static_cast<int16_t>(ev.dur));
    case EV_TRACK_LEVEL_OFFSET: return printf_text("track level offset  %d", static_cast<int16_t>(ev.dur));
    case EV_RETURN_TO_TRACK_MIX:
        // data1 tells which track setting is returned to, by controller number: 7 is level and 10
        // is pan.
        switch (ev.data1) {
        case 7: return "return to track mix level";
        case 10: return "return to track mix pan";
        case 85: return "return to track pitch bend range";
        case 91: return "return to track mix reverb";
        case 93: return "return to track mix chorus";
        default: return "return to track mix unknown type";
        }
    case EV_NOTE_ON: {
        char name[32];
        format_note_name(name, sizeof name, ev.data1, 0);
        return printf_text("note=%s  dur=%d", name, ev.dur);
    }
    case EV_PITCH_BEND:
        // data1 is the low 7 bits and data2 the high 7, so 0 and 64 give 8192 and print as 0.
        return bend_text("bender  pitch=", ev.data1 + 128u * ev.data2, "  data1=%02x  data2=%02x", ev.data1,
                         ev.data2);
    default: return "unknown event";
    }
}

bool uses_compile_channel(const EVENT32* events, int channel) {
    for (const EVENT32* ev = events; ev && !is_end_of_track(ev); ++ev)
        if ((ev->cchn & 0x0F) == channel) return true;
    return false;
}

// Appends to text, so listing() can stack several sections in one string. Style, riff and lead-in
// markers get a line without a channel; other events are laid out by their zone kind.
void format_compiled_events(std::string& text, const EVENT32* events, uint16_t channel_mask) {
    text += kCompiledHeader;
    text += kDashes;
    bool after_zone = false;
    for (const EVENT32* ev = events; ev && !is_end_of_track(ev); ++ev) {
        if (!listed(*ev, channel_mask)) continue;
        const std::string pos = position(ev->clocks);
        // Relies on the marker statuses lying in one unbroken range from EV_BAND_STYLE to
        // EV_LEADIN_START. A status added within it without its own case would be listed as a
        // lead-in start.
        if (ev->status >= EV_BAND_STYLE && ev->status <= EV_LEADIN_START) {
            const std::string p = printf_text("%s  --  %02x-%02x-%02x", pos.c_str(), ev->status, ev->data1, ev->data2);
            const int id = static_cast<int>(event_id(*ev));
            switch (ev->status) {
            case EV_BAND_STYLE: text += printf_text("%s  ----- band style -----  id=%d\r\n", p.c_str(), id); break;
            case EV_FILL_STYLE: text += printf_text("%s  ----- fill style -----  id=%d\r\n", p.c_str(), id); break;
            case EV_MUSICIAN_STYLE:
                text += printf_text("%s  ----- musician style -----  id=%d\r\n", p.c_str(), id);
                break;
            case EV_VORBIN_STYLE: text += printf_text("%s  ----- vorbin style -----  id=%d\r\n", p.c_str(), id); break;
            case EV_RIFF: text += printf_text("\r\n%s  ----- riff -----  id=%d\r\n\r\n", p.c_str(), id); break;
            default: text += printf_text("\r\n%s  ----- leadin start -----\r\n", p.c_str()); break;
            }
            continue;
        }
        const std::string p = printf_text("%s  %02u  %02x-%02x-%02x", pos.c_str(), (ev->cchn & 0x0Fu) + 1, ev->status,
                                          ev->data1, ev->data2);
        const int kind = zone_kind(*ev);
        switch (kind) {
        case 0: {
            // Sets a blank line between a finished zone and the next ordinary event. Only kind 0
            // clears after_zone, so the lines within a zone stay together.
            if (after_zone) text += "\r\n";
            const std::string t = describe_compiled_type(*ev);
            // Types below 0x40 are benders, controllers and nops, so just the voice and chord tone
            // types above get the word "note".
            text += ev->ctype < 0x40 ? printf_text("%s  %s\r\n", p.c_str(), t.c_str())
                                     : printf_text("%s  note  %s\r\n", p.c_str(), t.c_str());
            after_zone = false;
            break;
        }
        case 1:
        case 2:
        case 3:
        case 4: {
            static const char* const names[] = {"flat", "ascending", "descending", "continuous"};
            // A reference note opens a new zone, hence the blank line before it. Kinds 1 to 4 pick
            // the zone's shape, with kind 1 at index 0.
            text += "\r\n";
            text += printf_text("%s  %s zone reference note  %s\r\n", p.c_str(), names[kind - 1],
                                describe_compiled_type(*ev).c_str());
            after_zone = true;
            break;
        }
        case 5:
            text += printf_text("%s  zone starting note  %s\r\n", p.c_str(), describe_compiled_type(*ev).c_str());
            after_zone = true;
            break;
        case 6:
            text += printf_text("%s  zone ending note  %s\r\n", p.c_str(), describe_compiled_type(*ev).c_str());
            after_zone = true;
            break;
        case 15:
            // This event carries no note: octoff and noff combine into the lowest bend as two
            // 7-bit halves, and dur is the width of the range.
            text += printf_text("%s  zone pitch range  lowest bender=%u  pitch range=%u\r\n", p.c_str(),
                                ev->octoff + 128u * static_cast<uint8_t>(ev->noff), static_cast<unsigned>(ev->dur));
            after_zone = true;
            break;
        default: break;
        }
    }
    text += "\r\n";
}

void format_events(std::string& text, const EVENT32* events, uint16_t channel_mask) {
    text += kPlainHeader;
    text += kDashes;
    for (const EVENT32* ev = events; ev && !is_end_of_track(ev); ++ev) {
        if (!listed(*ev, channel_mask)) continue;
        // The channel shown comes from the status byte and is 0-based, while the mask tests cchn
        // and the compiled listing prints channels from 1.
        const std::string ch = status_has_channel(ev->status) ? printf_text("%02d", ev->status & 0x0F) : "--";
        text += printf_text("%s  %s  %02x-%02x-%02x  %s\r\n", position(ev->clocks).c_str(), ch.c_str(), ev->status,
                            ev->data1, ev->data2, describe_event(*ev).c_str());
    }
    text += "\r\n";
}

std::string compiled_events_listing(const EVENT32* events) { return listing(events, &format_compiled_events); }

std::string events_listing(const EVENT32* events) { return listing(events, &format_events); }

void dump_compiled_events_to_clipboard(const EVENT32* events) {
    // Checked first, so no text is built and the clipboard keeps its content while the setting is
    // off.
    if (!debug_output_on()) return;
    put_on_clipboard(compiled_events_listing(events));
}

void dump_events_to_clipboard(const EVENT32* events) {
    if (!debug_output_on()) return;
    put_on_clipboard(events_listing(events));
}
