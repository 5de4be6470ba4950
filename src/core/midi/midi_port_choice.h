#pragma once
// The ports the MIDI Devices dialog proposes while none are chosen (the first start):
// the output that most likely makes sound and the input that most likely is a
// keyboard. Stand-ins are never proposed: the loopback ports and ALSA's "Midi Through"
// make no sound and play nothing.
#include <string>
#include <vector>

// The program's own synthesizer output, when it has one.
inline constexpr const char* BUILT_IN_SYNTH_PORT = "Built-in Synthesizer";

// A port that only passes MIDI on: "Loopback 1" .. and ALSA's "Midi Through" ports.
bool is_stand_in_port(const std::string& name);
// "Built-in Synthesizer" when listed and not known to fail (its last opening failed:
// no audio device, no SoundFont), else the first output that is no stand-in, else
// "MIDI Mapper" when there is one (the back end's first output), else "".
std::string proposed_output_port(const std::vector<std::string>& outputs, bool mapper, bool synth_fails = false);
// The first input that is no stand-in, else "" (a loopback input would hear the
// program's own output and send it round again through MIDI thru).
std::string proposed_input_port(const std::vector<std::string>& inputs);
