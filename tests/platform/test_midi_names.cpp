#include "platform/midi_names.h"

#include <gtest/gtest.h>

namespace {

TEST(MidiNames, AlsaNamesLoseTheirRunDependentNumbers) {
    struct Case {
        const char* raw;
        const char* stable;
    };
    const Case cases[] = {
        {"Midi Through:Midi Through Port-0 14:0", "Midi Through:Midi Through Port-0"},
        {"FLUID Synth (1234):Synth input port (1234:0) 128:0", "FLUID Synth (1234):Synth input port (1234:0)"},
        {"Synth:Port 130:12", "Synth:Port"},
        {"Synth:Port 1:", "Synth:Port 1:"},          // not a client:port pair
        {"Synth:Port :1", "Synth:Port :1"},
        {"Synth:Port a1:2", "Synth:Port a1:2"},
        {"Synth:Port 12", "Synth:Port 12"},
        {"NoSpaces", "NoSpaces"},
        {" 14:0", " 14:0"},                           // nothing would be left
    };
    for (const Case& c : cases) EXPECT_EQ(plat::detail::stable_port_name(c.raw, true), c.stable) << c.raw;
    // JACK names carry no numbers and stay as they are.
    EXPECT_EQ(plat::detail::stable_port_name("system:midi_playback_1 14:0", false), "system:midi_playback_1 14:0");
}

TEST(MidiNames, DuplicatesAreNumberedInOrder) {
    const std::vector<std::string> names = plat::detail::unique_port_names({"A", "B", "A", "A", "A (2)"});
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "A (2)", "A (3)", "A (2) (2)"}));
}

}  // namespace
