/*
 * Puts a riff event's compiled note type into words, and maps between type codes and their names.
 * A description starts with the name found by code, adds the voice, degree, interval, arpeggio
 * pattern or drum that the event's value selects for that kind of type, then the note offset if
 * the kind uses one, and ends with the flags. The reverse mapping accepts long names only. The
 * drum names are the one piece of shared state that can change; the other tables are constant.
 */
#include "core/model/compiled_note_types.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Rows are found by searching for the code, not by position, so their order is free and the codes
// need not be sorted. Long names are distinct, whereas short ones repeat: four voicing types are
// all "Voicing arpeggio/picking". Rewording a long name also changes the text that
// compiled_note_type_from_name accepts.
const COMPILED_NOTE_TYPE_INFO compiled_note_type_table[NUMBER_OF_COMPILED_NOTE_TYPES] = {
    {0x40, "Drum note using system defs", "System drum note"},
    {0x41, "Drum note using absolute midi", "MIDI drum note"},
    {0x42, "Drum fill wildcard note", "Drum fill wildcard"},
    {0x50, "Chord voicing arpeggio/picking note using lowest voice plus upper voices", "Voicing arpeggio/picking"},
    {0x51, "Chord voicing arpeggio/picking note using split voices", "Voicing arpeggio/picking"},
    {0x52, "Chord voicing arpeggio/picking note using lower voices", "Voicing arpeggio/picking"},
    {0x53, "Chord voicing arpeggio/picking note using upper voices", "Voicing arpeggio/picking"},
    {0x60, "Chord voicing chording/strumming note using lowest voice plus upper riff notes", "Voicing chording/strumming"},
    {0x61, "Chord voicing chording/strumming note using split riff notes", "Voicing chording/strumming"},
    {0x62, "Chord voicing chording/strumming note using lower riff notes", "Voicing chording/strumming"},
    {0x63, "Chord voicing chording/strumming note using upper riff notes", "Voicing chording/strumming"},
    {0xF1, "Chord voicing auto chord", "Auto chord"},
    {0x70, "Chord based fixup note", "Chord fixup"},
    {0x71, "Chord based absolute note", "Chord absolute"},
    {0x72, "Chord based major 6 or minor 7", "Chord based major 6 or minor 7"},
    {0x73, "Chord based 9 or minor third", "Chord based 9 or minor 3rd"},
    {0x90, "Chord based tonic or seventh", "Chord based tonic or 7th"},
    {0x91, "Chord based tonic or seventh or sixth", "Chord based tonic or 7th or 6th"},
    {0x92, "Chord based third or fourth", "Chord based 3rd or 4th"},
    {0x93, "Chord based third or fourth or ninth", "Chord based 3rd or 4th or 9th"},
    {0x94, "Chord based third or ninth", "Chord based 3rd or 9th"},
    {0x95, "Chord based third or ninth or fourth", "Chord based 3rd or 9th or 4th"},
    {0x96, "Chord based fifth or sixth", "Chord based 5th or 6th"},
    {0xA0, "Key sig based fixup note", "Key sig fixup"},
    {0xA1, "Key sig based absolute note", "Key sig absolute"},
    {0xB0, "Wildcard groove note using pool scale", "Wildcard groove note"},
    {0xB1, "Wildcard groove note using chord note scale", "Wildcard groove note"},
    {0xB2, "Wildcard groove note using pentatonic scale", "Wildcard groove note"},
    {0xB3, "Wildcard groove note using major scale", "Wildcard groove note"},
    {0xB4, "Wildcard 1 or 5", "Wildcard 1 or 5"},
    {0xD0, "Wildcard groove arp note using pool scale", "Wildcard groove arp pool note"},
    {0xD1, "Wildcard groove arp note using chord note scale", "Wildcard groove arp chord note"},
    {0xD2, "Wildcard groove arp note using pentatonic scale", "Wildcard groove arp pentatonic note"},
    {0xD3, "Wildcard groove arp note using major scale", "Wildcard groove arp major scale note"},
    {0xC0, "Wildcard transition note using pool scale", "Wildcard transition note"},
    {0xC1, "Wildcard transition note using chord note scale", "Wildcard transition note"},
    {0xC2, "Wildcard transition note using pentatonic scale", "Wildcard transition note"},
    {0xC3, "Wildcard transition note using major scale", "Wildcard transition note"},
    {0xF2, "Offset from last note", "Offset from last note"},
    {0xF3, "Scale tone offset", "Scale tone offset"},
    {0xF0, "Raw MIDI note (play note as is)", "Raw MIDI note"},
    {0x07, "Get different voicing", "Get different voicing"},
};

// Indexed by MIDI note, with room for 20 characters and a terminator. Entries start out empty, and
// an empty one makes the description fall back to the note name alone.
char g_drum_note_names[128][21] = {};

const char degree_names[7][6] = {"tonic", "2nd", "3rd", "4th", "5th", "6th", "7th"};
// Indexed by semitones above the tonic. The longest names, such as "#4/b5", fill the six bytes
// exactly with their terminator.
const char interval_names[12][6] = {"tonic", "b2", "2", "b3", "3", "4", "#4/b5", "5", "#5/b6", "6", "b7", "M7"};
const char arpeggio_names[4][11] = {"Arp up", "Arp down", "Arp round", "Arp random"};

// Returns nullptr for a code without a row, so callers have to check before printing. A found name
// points into the constant table and needs no freeing.
const char* compiled_note_type_name(uint8_t code, bool short_name) {
    for (const auto& row : compiled_note_type_table) {
        if (row.code == code) return short_name ? row.short_name : row.long_name;
    }
    return nullptr;
}

const char* compiled_note_type_short_name(uint8_t code) { return compiled_note_type_name(code, true); }

// The comparison is exact, including case. Text that matches no long name yields the raw MIDI
// type, so a caller can't tell a failed lookup from a real raw MIDI name.
uint8_t compiled_note_type_from_name(const std::string& text) {
    for (const auto& row : compiled_note_type_table) {
        if (text == row.long_name) return row.code;
    }
    return CNT_RAW_MIDI_NOTE;
}

namespace {

// The attribute lets the compiler check the arguments against the format string. It sits on a
// separate declaration because GCC does not accept it in this place on a definition.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    // Longer results are cut to 511 characters; vsnprintf still terminates them.
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

// The unit after a nonzero offset. The voice and absolute forms spell the plural
// of scale tones as one word.
std::string offset_unit(const EVENT32& ev, bool singular, bool one_word_plural) {
    // The closing brace is part of the unit, so callers leave theirs open whenever they append
    // one.
    if (ev.flags & EVF_NOFF_ABS) return singular ? " semitone}" : " semitones}";
    if (singular) return " scale tone}";
    return one_word_plural ? " scaletones}" : " scale tones}";
}

std::string type_part(const EVENT32& ev, bool short_names) {
    const uint8_t code = ev.ctype;
    const char* name = compiled_note_type_name(code, short_names);
    // Code 0 has no row and stands for an event not compiled yet; other codes without a row are
    // shown by number.
    if (name == nullptr || name[0] == '\0')
        return code == 0 ? std::string("{Uncompiled}") : format("{Unknown compiled type: %u}", code);
    const int offset = ev.noff;
    const unsigned value = ev.cval;
    // Voices are stored from 0 and shown from 1. The %+i format prints the sign, so value 0 with
    // offset 2 reads "voice 1 +2 scaletones".
    if (code >= CNT_VOICING_ARP_FIRST && code <= CNT_VOICING_CHORDING_LAST) {
        if (offset == 0) return format("{%s voice %u}", name, value + 1);
        return format("{%s voice %u %+i", name, value + 1, offset) + offset_unit(ev, offset == 1, true);
    }
    // The remainder keeps the index inside the seven names: value 8 gives 1, "2nd". Value 4 with
    // offset -1 reads "5th -1 scale tone".
    if (code == CNT_CHORD_FIXUP || code == CNT_KEY_FIXUP) {
        if (offset == 0) return format("{%s %s}", name, degree_names[value % 7]);
        return format("{%s %s %+i", name, degree_names[value % 7], offset) +
               offset_unit(ev, std::abs(offset) == 1, false);
    }
    // Here the value counts semitones, not degrees, so it wraps at 12: 15 gives 3, "b3".
    if (code == CNT_CHORD_ABSOLUTE || code == CNT_KEY_ABSOLUTE) {
        if (offset == 0) return format("{%s: %s}", name, interval_names[value % 12]);
        return format("{%s %s %+i", name, interval_names[value % 12], offset) +
               offset_unit(ev, std::abs(offset) == 1, true);
    }
    if (code >= CNT_GROOVE_ARP_FIRST && code <= CNT_GROOVE_ARP_LAST) {
        // There are only four patterns, and a larger value is reported as invalid instead of being
        // wrapped like the degrees above.
        if (value > 3) return format("{%s: INVALID:%i}", name, static_cast<int>(value));
        return format("{%s: %s}", name, arpeggio_names[value]);
    }
    if (code == CNT_DRUM_SYSTEM) {
        std::string drum;
        if (value > 127) {
            drum = format("Unknown note: %u", value);
        } else {
            const std::string note = note_name(static_cast<int>(value), 0);
            const char* drum_name = g_drum_note_names[value];
            // An entry that fills all 21 bytes has no terminator, and printing it with %s would
            // run on into the next entry, so it is treated as unnamed.
            if (strnlen(drum_name, sizeof g_drum_note_names[0]) == sizeof g_drum_note_names[0]) drum_name = "";
            drum = drum_name[0] != '\0' ? format("%s (%s)", drum_name, note.c_str()) : format("(%s)", note.c_str());
        }
        return format("{%s %s}", name, drum.c_str());
    }
    // The remaining types show their name only; the event's value and offset don't appear.
    return format("{%s}", name);
}

}  // namespace

// The flags follow the type in braces, in capitals when set and in lower case when clear, for
// example "{PSB nto wr}".
std::string describe_riff_event(const EVENT32* ev, bool short_names) {
    if (ev == nullptr) return "Empty event list.";
    std::string flags = "  {";
    flags += (ev->flags & EVF_PLAY_SLASH) ? "PSB " : "psb ";
    flags += (ev->flags & EVF_NO_TONIC_OVERRIDE) ? "NTO " : "nto ";
    // Each flag word brings its own trailing space; the loop below drops the last one, and stops
    // at the opening brace at the latest.
    flags += (ev->flags & EVF_WRAP) ? "WR " : "wr ";
    while (flags.back() == ' ') flags.pop_back();
    flags += '}';
    return type_part(*ev, short_names) + flags;
}
