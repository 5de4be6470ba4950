// The rules behind the device set-up dialogs: the catalogue's list, the port/channel
// lines and new device names.
#include "devices_fixture.h"

#include "core/midi/device_configuration.h"

#include <cstdio>

namespace test {
namespace {

using Names = std::vector<std::string>;

class DeviceConfiguration : public DevicesTest {
protected:
    // The text is written to the test's folder and opened through the global path, so the two must
    // name the same file. The reader leaves the stream open, and it is closed here.
    std::string catalogue_names(const std::string& text, Names& names) {
        put("master.ini", text);
        std::FILE* f = std::fopen(g_master_file_path.c_str(), "r");
        const std::string refusal = read_catalogue_device_names(f, g_master_file_path, names);
        std::fclose(f);
        return refusal;
    }
};

TEST_F(DeviceConfiguration, TheCatalogueListsEveryValidHeaderOrSaysWhyNot) {
    Names names;
    // The section name matches in any case. Comments and the invalid "Bad,0,9" are passed over,
    // and the blank line ends the list, so C is not read.
    EXPECT_EQ(catalogue_names("; note\n[devices]\nB,0,0\n;skip\nBad,0,9\nA,0,1\nB,0,0\n\nC,0,0\n", names), "");
    EXPECT_EQ(names, (Names{"B", "A", "B"}));   // duplicates kept; the list sorts them
    EXPECT_EQ(catalogue_names("[Other]\nA,0,0\n", names), "No device headers found in:\n" + g_master_file_path);
    // Here the section is found but holds no valid header, which gives a different message from a
    // missing section.
    EXPECT_EQ(catalogue_names("[Devices]\nBad\n[A]\n", names), "No devices were found.");
    EXPECT_EQ(read_catalogue_device_names(nullptr, "x", names), "Device detail file is not open.");
}

TEST_F(DeviceConfiguration, PortLinesNameTheOpenOutputAndTheDevice) {
    EXPECT_EQ(format_port_channel_line(0, 0, {}), "1: / Ch. 1:  No devices");
    MIDI_DEVICE a, b;
    std::snprintf(a.name, sizeof a.name, "Synth");
    a.kind = DEVICE_INSTRUMENT;
    std::snprintf(b.name, sizeof b.name, "Drums");
    b.kind = DEVICE_DRUM;
    ASSERT_TRUE(append_device(a));
    ASSERT_TRUE(append_device(b));
    // Port, channel and device count from 0, while the lines print port and channel from 1: 4 and
    // 9 show as 5 and Ch. 10.
    set_port_channel_device(4, 9, 1);
    const Names outputs = {"Out 1", "Out 2"};
    EXPECT_EQ(format_port_channel_line(4, 9, outputs), "5:Out 1 / Ch. 10:  Drums");   // port 5 wraps to the first output
    // Port index 31 modulo two outputs is 1, hence Out 2. This channel was never assigned and so
    // shows device 0.
    EXPECT_EQ(format_port_channel_line(31, 15, outputs), "32:Out 2 / Ch. 16:  Synth");
    g_port_channel_map.ports[3].device_indexes[2] = 7;   // beyond the table
    EXPECT_EQ(format_port_channel_line(3, 2, {}), "4: / Ch. 3:  Synth");
    // Formatting the line also repaired the map: the index 7 was replaced by 0. The unary plus
    // passes a promoted copy of the field to the macro.
    EXPECT_EQ(+g_port_channel_map.ports[3].device_indexes[2], 0);
}

// Names keep at most 63 bytes. The last case has 62 plus a two-byte character, 64 in all, so the
// whole character goes and 62 remain. An empty refusal means the name is accepted.
TEST_F(DeviceConfiguration, NewDeviceNamesAreCutTrimmedAndChecked) {
    struct Case {
        std::string typed, kept, refusal;
    } cases[] = {
        {"New Kit  ", "New Kit", ""},
        {"   ", "", "Blank device names are not allowed"},
        {"A,B", "A,B", "Commas are not allowed in device names."},
        {std::string(70, 'x'), std::string(63, 'x'), ""},
        {std::string(62, 'x') + "\xc3\xa9", std::string(62, 'x'), ""},   // never half a character
    };
    for (Case& c : cases) {
        std::string name = c.typed;
        EXPECT_EQ(check_device_name(name), c.refusal) << c.typed;
        EXPECT_EQ(name, c.kept) << c.typed;
    }
}

}  // namespace
}  // namespace test
