#include "core/platform/midi_names.h"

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

// The port lists keep 31 bytes of a name: longer names are cut (never inside a
// character, and without the blanks the cut leaves at the end, which a settings file
// would drop), and names alike in their first 31 bytes stay apart.
TEST(MidiNames, NamesFitThirtyOneBytesAndStayUnique) {
    const std::string fluid = "FLUID Synth (1234):Synth input port (1234:0)";
    const std::string accented = std::string(30, 'x') + "\xc3\xa9";   // a two-byte character at bytes 31-32
    const std::vector<std::string> names =
        plat::detail::unique_port_names({fluid, fluid + " more", accented, "Short"});
    EXPECT_EQ(names, (std::vector<std::string>{"FLUID Synth (1234):Synth input", "FLUID Synth (1234):Synth in (2)",
                                               std::string(30, 'x'), "Short"}));
    for (const std::string& n : names) EXPECT_LE(n.size(), 31u) << n;
}

TEST(MidiNames, TheProgramsOwnPortsAreNoDevices) {
    const std::string client = "VORBEL Rozavediradi";
    EXPECT_TRUE(plat::detail::is_own_port("VORBEL Rozavediradi:Output", client));
    EXPECT_TRUE(plat::detail::is_own_port("VORBEL Rozavediradi-01:Output", client));
    EXPECT_FALSE(plat::detail::is_own_port("VORBEL Rozavediradi", client));
    EXPECT_FALSE(plat::detail::is_own_port("VORBEL Rozavediradi Synth:in", client));
    EXPECT_FALSE(plat::detail::is_own_port("system:midi_playback_1", client));
}

}  // namespace
