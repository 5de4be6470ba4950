#pragma once
// The vocabulary of compiled riff notes: the 42 compiled note types that the riff
// compiler writes into EVENT32::ctype and the composers read, and the one-line
// description of a compiled riff event that the riff editors show.
#include "core/model/event32.h"

#include <cstdint>
#include <string>

inline constexpr int NUMBER_OF_COMPILED_NOTE_TYPES = 42;

#pragma pack(push, 1)
struct COMPILED_NOTE_TYPE_INFO {
    uint8_t code;  // the ctype value
    char long_name[128];
    char short_name[64];
};
#pragma pack(pop)
static_assert(sizeof(COMPILED_NOTE_TYPE_INFO) == 193);

// Families of codes.
enum : uint8_t {
    CNT_GET_DIFFERENT_VOICING = 0x07,
    CNT_DRUM_SYSTEM = 0x40,
    CNT_DRUM_ABSOLUTE = 0x41,
    CNT_DRUM_FILL_WILDCARD = 0x42,
    CNT_VOICING_ARP_FIRST = 0x50,
    CNT_VOICING_CHORDING_LAST = 0x63,
    CNT_CHORD_FIXUP = 0x70,
    CNT_CHORD_ABSOLUTE = 0x71,
    CNT_KEY_FIXUP = 0xA0,
    CNT_KEY_ABSOLUTE = 0xA1,
    CNT_GROOVE_ARP_FIRST = 0xD0,
    CNT_GROOVE_ARP_LAST = 0xD3,
    CNT_RAW_MIDI_NOTE = 0xF0,
    CNT_AUTO_CHORD = 0xF1,
};

extern const COMPILED_NOTE_TYPE_INFO compiled_note_type_table[NUMBER_OF_COMPILED_NOTE_TYPES];

// Drum names per MIDI note, filled from the device definitions by the MIDI device code;
// an empty entry means the note has no drum name.
extern char g_drum_note_names[128][21];

extern const char degree_names[7][6];
extern const char interval_names[12][6];
extern const char arpeggio_names[4][11];

// The long (or short) name of a code; null for a code not in the table.
const char* compiled_note_type_name(uint8_t code, bool short_name);
const char* compiled_note_type_short_name(uint8_t code);
// The code whose long name equals the text exactly; CNT_RAW_MIDI_NOTE when none does.
uint8_t compiled_note_type_from_name(const std::string& text);

// "{Chord fixup 3rd}  {psb nto wr}"; "Empty event list." for no event.
std::string describe_riff_event(const EVENT32* ev, bool short_names);
