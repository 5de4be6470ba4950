#pragma once
// Developer listings of an End-Of-Track-terminated event array: as compiled riff
// events or as plain events, with "\r\n" line ends. Positions assume 4/4.
#include "core/model/event32.h"

#include <cstdint>
#include <string>

// Appends the listing of the events whose compile channel (low nibble of byte 11) is
// in the mask; events without a MIDI channel are always listed.
void format_compiled_events(std::string& text, const EVENT32* events, uint16_t channel_mask);
void format_events(std::string& text, const EVENT32* events, uint16_t channel_mask);

// The texts of single events; the zone kind is the high nibble of byte 11.
std::string describe_compiled_type(const EVENT32& ev);
std::string describe_event(const EVENT32& ev);
std::string format_compiled_value(const EVENT32& ev, const char* name);
std::string format_chord_tone(const EVENT32& ev, const char* name);
std::string describe_chord_tone(const EVENT32& ev);
bool uses_compile_channel(const EVENT32* events, int channel);

// The whole array under all channels, then one listing per compile channel in use.
std::string compiled_events_listing(const EVENT32* events);
std::string events_listing(const EVENT32* events);

// Put the listing on the clipboard, but only while the profile value "Enable Debug
// Output" of "Special" is exactly 1.
void dump_compiled_events_to_clipboard(const EVENT32* events);
void dump_events_to_clipboard(const EVENT32* events);
