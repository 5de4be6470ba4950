#pragma once
// The MIDI ports the engine opens: two ordered lists of device names in "Settings.ini"
// (32 inputs, 32 outputs; a list ends at its first empty value), copied into the
// engine's port block, opened by the engine, and written back after the user chose
// new ones. An output's place in its list is the port index that tracks, the
// metronome, MIDI clock and thru refer to.
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int MIDI_PORT_LIST_SIZE = 32;
// As the first input name: the user chose to open no input at all.
inline constexpr const char* ALLOW_NO_INPUT = "Allow No Input";
// As an output name: the back end's first output, whatever it is called.
inline constexpr const char* MIDI_MAPPER = "MIDI Mapper";
inline constexpr std::uint16_t MIDI_ERROR_BUFFER_SIZE = 60000;
inline constexpr const char* MIDI_DEVICE_ERRORS_CAPTION = "VORBEL Rozavediradi - MIDI Device Errors";

// Empties all 64 name slots, then copies each settings list into its slots up to its
// first empty value, each name cut to 31 bytes. The inputs ending early does not stop
// the outputs.
void copy_port_names_to_port_block();
// Writes every slot back into its setting (slot i to key number i + 1, an empty slot
// as an empty value) and saves "Settings.ini".
void copy_port_names_from_port_block();
// Closes whatever is open and empties the names and the open-failed flag: the port
// block as a first opening expects it.
void reset_port_block();

// The names of one direction's slots, up to the first empty one.
std::vector<std::string> port_block_names(bool output);
// Empties all 32 slots of the direction and fills them with the names in order; false
// when there are more than 32 (the first 32 are kept).
bool set_port_block_names(bool output, const std::vector<std::string>& names);
// Both lists name at least one port (or "Allow No Input").
bool port_lists_chosen();
// A first start with no output chosen plays through "MIDI Mapper", which is the
// built-in synthesizer, so that a song is heard without any set-up; no input unless
// one was chosen. False (nothing changed) when an output was chosen or the
// synthesizer is not offered.
bool choose_builtin_synth_output();
// Hands the synthesizer settings to the platform; opening the ports does it first.
void configure_builtin_synth();

// What one opening of the port block gave: whether any port failed, and the engine's
// lines about each failure (none when no error buffer could be had).
struct PORT_OPEN_RESULT {
    bool failed = false;
    bool have_error_buffer = false;
    std::string errors;
    // What opened in place of what was asked, a paragraph each, though nothing failed:
    // "MIDI Mapper" playing to a port that makes no sound, another SoundFont than the
    // chosen one.
    std::string notes;
    // Why "MIDI Mapper" makes no sound, in one line (the notes say it at length); empty
    // when it sounds.
    std::string silence;
};
// Opens the inputs, then the outputs (each call closes the previous ports of its
// kind), with an error buffer around both that is freed before returning.
PORT_OPEN_RESULT open_port_block();
// Why the ports open now make no sound (the silence of the last opening), once per
// opening: the first Play after it shows it. Empty after that, and when they sound.
std::string take_first_play_note();
// What a Play says while it waits for the built-in synthesizer's SoundFont.
inline constexpr const char* SYNTH_LOADING_NOTE =
    "The Built-in Synthesizer is loading its SoundFont: the song plays as soon as it is loaded.";

// A stored port number as the index of an open output: modulo the open outputs, 0
// when none is open.
std::uint8_t wrap_output_port(std::uint8_t port);
// The names of the engine's open outputs, in output order (empty without the engine).
std::vector<std::string> open_output_names();

// The devices of the current MIDI back end, in device order.
std::vector<std::string> midi_input_device_names();
std::vector<std::string> midi_output_device_names();
// "MIDI Mapper" can be opened: the back end has an output.
bool midi_mapper_present();

// The output list as the MIDI Devices dialog offers it: the saved names that are
// present now (in saved order), then "MIDI Mapper" unless saved, then every other
// device in device order. Names compare with case.
std::vector<std::string> build_output_port_list(const std::vector<std::string>& saved,
                                                const std::vector<std::string>& devices, bool mapper);
