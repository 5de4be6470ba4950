#pragma once
// The track settings as the tracks view's cells show, read and step them. A typed text
// or a step never leaves its field's range: the results here are what the field holds.
//
// Mix values (level, pan, reverb, chorus), the patch and the fixed note are 7-bit with
// 128 meaning not set; the bank is 14-bit with 16384 meaning not set; the channel is
// 0..15 with 16 meaning none.
#include <cstdint>
#include <string>
#include <string_view>

// The decimal number at the start of a text, after blanks and an optional sign; 0 when
// there is none. Limited to the int range.
int leading_number(std::string_view text);
// "%+i" for a value other than 0, else "0".
std::string signed_text(int value);

// Level, reverb and chorus: a typed number below 0 gives 0, above 128 not set.
std::uint8_t typed_mix_value(std::string_view text);
// Steps run not set, 0, 1 .. 127: from not set +n gives n - 1, down past 0 clears the
// value, up stops at 127.
std::uint8_t stepped_mix_value(std::uint8_t value, int delta);
std::string mix_value_text(std::uint8_t value);   // "%i", or "---" when not set

// Pan 64 is the centre. A typed "C..." is 64, "L n" 64 - n, "R n" 64 + n, else the
// number; limited to 0..128.
std::uint8_t typed_pan(std::string_view text);
std::string pan_text(std::uint8_t pan);   // "Ctr", "L%i", "R%i" or "---"

// Velocity offsets: typed -127..127, stepped -128..127.
std::int8_t typed_velocity_offset(std::string_view text);
std::int8_t stepped_velocity_offset(std::int8_t offset, int delta);

// Time shift in clocks, limited to the field's -32768..32767.
std::int16_t typed_time_shift(std::string_view text);
std::int16_t stepped_time_shift(std::int16_t shift, int delta);
// Transpose in semitones, -127..127.
std::int8_t typed_transpose(std::string_view text);
std::int8_t stepped_transpose(std::int8_t transpose, int delta);

// Ports are shown from 1: a typed number less one, 0..31.
std::uint8_t typed_port(std::string_view text);
std::uint8_t stepped_port(std::uint8_t port, int delta);
// Channels are shown from 1: a typed number less one, 0..16 (0 and 1 give channel 1).
std::uint8_t typed_channel(std::string_view text);
std::uint8_t stepped_channel(std::uint8_t channel, int delta);
std::string channel_text(std::uint8_t channel);   // "%i" from 1, or "---" for none

// Banks typed "MSB,LSB" (a comma anywhere but first) are MSB x 128 + LSB, not set when
// outside 0..16383; any other text is the number limited to 0..16384.
std::uint16_t typed_bank(std::string_view text);
// Steps are limited to 0..16384, so down from not set gives 16383.
std::uint16_t stepped_bank(std::uint16_t bank, int delta);
std::string bank_text(std::uint16_t bank);   // "%i", or "---" when not set

std::uint8_t typed_patch(std::string_view text);   // 0..128
std::uint8_t stepped_patch(std::uint8_t patch, int delta);
// A fixed note stepped outside 0..127 is cleared (not set).
std::uint8_t stepped_fixed_note(std::uint8_t note, int delta);
