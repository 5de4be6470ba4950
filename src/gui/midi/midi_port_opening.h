#pragma once
// Opening the MIDI ports with the user: the start-up opening, the question when no
// ports are chosen yet, and the report of the ports that failed to open or opened in
// place of what was asked (MIDI Device Errors).
#include <string>

struct PORT_OPEN_RESULT;
class wxWindow;

inline constexpr const char* MIDI_PORTS_QUESTION =
    "You must select your MIDI devices before VORBEL can play and record music. \n\nWould you like to do so now?";

// Start-up, before the engine's timer starts: the settings' lists into the port block,
// then the opening. A first start with no output chosen tries the built-in
// synthesizer; when that makes no sound, the report says why and the question comes.
// When a list is empty, the question is asked once the main window is up: Yes runs
// "MIDI Devices...", No opens what the lists hold.
void open_midi_ports();
// Shows what an opening reports in the Errors dialog captioned "VORBEL Rozavediradi -
// MIDI Device Errors": the engine's lines about the ports that failed, then the notes;
// no_buffer_text when ports failed and the engine had nowhere to write why. Nothing
// when every port opened as asked, or when only notes the user was told last time remain.
void report_port_errors(const PORT_OPEN_RESULT& result, const std::string& no_buffer_text, wxWindow* owner);
// What the report says when the built-in synthesizer's SoundFont failed to load behind
// an opening that had succeeded (a report watches for it after every opening).
std::string synth_load_failure_text(const std::string& why);
