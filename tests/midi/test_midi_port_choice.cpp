// The ports proposed while none are chosen: sound before stand-ins, never a loopback input.
#include "core/midi/midi_port_choice.h"
#include "core/midi/midi_port_setup.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

TEST(MidiPortChoice, TheOutputThatSoundsAndTheInputThatPlaysAreProposed) {
    struct Case {
        const char* what;
        Names outputs;
        bool mapper;
        std::string output;
        // Has a default so that only the row about a failed synthesizer needs to set it.
        bool synth_fails = false;
    };
    const Case outputs[] = {
        {"the built-in synthesizer first, wherever it is listed",
         {"Midi Through:Midi Through Port-0", "FLUID Synth (1234):Synth input port (1234:0)", "Built-in Synthesizer"},
         true, "Built-in Synthesizer"},
        {"else the first port that is no stand-in",
         {"Midi Through:Midi Through Port-0", "fluidsynth:midi_00", "other:in"}, true, "fluidsynth:midi_00"},
        {"only loopback ports: the mapper", {"Loopback 1", "Loopback 2"}, true, MIDI_MAPPER},
        {"not the synthesizer that failed to open", {"Loopback 1", "Built-in Synthesizer"}, true, MIDI_MAPPER, true},
        {"nothing at all", {}, false, ""},
    };
    for (const Case& c : outputs)
        EXPECT_EQ(proposed_output_port(c.outputs, c.mapper, c.synth_fails), c.output) << c.what;

    EXPECT_EQ(proposed_input_port({"Loopback 1", "Midi Through:Midi Through Port-0", "USB Keys:USB Keys MIDI 1"}),
              "USB Keys:USB Keys MIDI 1");
    EXPECT_EQ(proposed_input_port({"Loopback 1", "Loopback 2"}), "");
    // Only the exact stand-in names: a device merely called "Loopback ..." is a device.
    EXPECT_FALSE(is_stand_in_port("Loopback Synth"));
    EXPECT_TRUE(is_stand_in_port("Loopback 4"));
}

}  // namespace
