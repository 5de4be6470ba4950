#pragma once
// Facts about a compiled riff that the composers read without walking its events again
// (channels used, initial volume and expression, lowest chord-based note, wrap range,
// bends and controllers), the check of all riffs of a musician before composing, and
// the validation of compiled values against their type.
#include "core/model/event32.h"
#include "core/styles/style_records.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t RIFF_CHECK_TEXT_SIZE = 256;
inline constexpr int MAX_RIFF_CHANNELS = 16;

// The message of the last failed check_musician_riffs.
extern char g_riff_check_text[RIFF_CHECK_TEXT_SIZE];

// Repairs the riff's clock fields and recomputes its statistics from `events`, read up
// to the first End Of Track and never past `count` elements.
void compile_riff_stats(EVENT32* events, std::size_t count, RIFF& riff);
// The same over the riff's own events.
void compile_riff_stats(RIFF& riff);

// 1 when every riff of the musician passes (and max_riff_channels is set), else 0 with
// the reason in g_riff_check_text.
int check_musician_riffs(MUSICIAN_STYLE& musician);

// The note, relative to the octave base of the reference root, that a chord-based
// compiled note stands for (0..127). Reduces cval of types 0x70 and 0x71 in the event.
uint8_t get_normalized_composed_value(EVENT32& ev);

// 1 when the value suits the compiled type, else 0 with the reason in *text when given.
int validate_compiled_value(uint8_t type, uint8_t value, std::string* text);

// Chord-based compiled notes: 0x70-0x73 and 0x90-0x96.
bool is_chord_based_compiled_type(uint8_t type);
// Any type of the compiled note families.
bool is_compiled_note_family(uint8_t type);
