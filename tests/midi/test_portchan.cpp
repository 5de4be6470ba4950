/*
 * Checks the map that assigns a device to each of 16 channels on 32 ports, held in
 * g_port_channel_map and stored in portchan.bin. An entry has a device name and an index into
 * g_devices; the name decides, and validation works the index out again from it. The device table
 * therefore has to be loaded before the map is read or validated, which the fixture does. The
 * lookups then go from port and channel to a device and on to its patch, kit and note names.
 */
#include "devices_fixture.h"

#include "core/base/error_codes.h"
#include "core/midi/device_text.h"

#include <gmock/gmock.h>

#include <cstring>

using namespace test;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::StartsWith;

namespace {

std::string entry_name(int port, int channel) {
    return std::string(devtext::field_text(g_port_channel_map.ports[port].device_names[channel], DEVICE_NAME_SIZE));
}

// The fixture file fills the table with Synth A, Drums B, Flat C and Odd Method as devices 0 to 3,
// the numbers the tests use below.
class PortChannelMap : public DevicesTest {
protected:
    void SetUp() override {
        DevicesTest::SetUp();
        ASSERT_EQ(read_devices_file(fixture_path("multi.ini").string()), ERR_NO_ERROR);
    }
    std::string map_file() const { return in_dir("portchan.bin"); }
    // An image naming `name` for every entry, with junk between each name's NUL and the field's end.
    static std::string image_naming(const std::string& name) {
        // One port takes 1072 bytes: 16 names of 65 bytes, which is 1040, then 16 two-byte
        // indexes. Port 2, channel 9 thus has its name at 2 * 1072 + 9 * 65 = 2729.
        std::string bytes(PORT_CHANNEL_FILE_SIZE, '\xAB');
        for (int p = 0; p < 32; ++p)
            for (int c = 0; c < 16; ++c) {
                std::memcpy(&bytes[p * 1072 + c * 65], name.c_str(), name.size() + 1);
                bytes[p * 1072 + c * 65 + 64] = '\0';
            }
        return bytes;
    }
};

TEST_F(PortChannelMap, MissingShortAndLongFilesGiveTheFirstDeviceEverywhere) {
    struct Case {
        const char* what;
        int size;  // -1: no file
        int code;
    } cases[] = {{"missing", -1, ERR_NO_ERROR},
                 {"one byte short", PORT_CHANNEL_FILE_SIZE - 1, ERR_FILE_READ_ERROR},
                 {"one byte long", PORT_CHANNEL_FILE_SIZE + 1, ERR_FILE_READ_ERROR}};
    for (const Case& c : cases) {
        std::filesystem::remove(map_file());
        if (c.size >= 0) {
            // The image names Drums B, so entries taken from a file of the wrong size would show
            // up against the expected Synth A.
            std::string bytes = image_naming("Drums B");
            bytes.resize(static_cast<std::size_t>(c.size), 'x');
            write_file(map_file(), bytes);
        }
        EXPECT_EQ(read_port_channel_map(), c.code) << c.what;
        for (int p = 0; p < 32; ++p)
            for (int ch = 0; ch < 16; ++ch) {
                ASSERT_EQ(entry_name(p, ch), "Synth A") << c.what;
                ASSERT_EQ(g_port_channel_map.ports[p].device_indexes[ch], 0) << c.what;
            }
    }
    EXPECT_TRUE(boxes->boxes.empty());
}

TEST_F(PortChannelMap, ValidationKeepsKnownNamesAndReplacesOthers) {
    std::string bytes = image_naming("Nobody");
    std::memcpy(&bytes[2 * 1072 + 9 * 65], "drums b", 8);             // other letter case
    std::memcpy(&bytes[3 * 1072 + 1 * 65], "Odd Method", 11);
    // A field filled to its last byte has no end mark; it must be read within its 65 bytes and
    // then counts as an unknown name.
    std::memset(&bytes[4 * 1072 + 0 * 65], 'Q', 65);                  // no NUL at all
    std::memcpy(&bytes[5 * 1072 + 1040 + 3 * 2], "\x03\x00", 2);      // stored index is ignored
    write_file(map_file(), bytes);
    EXPECT_EQ(read_port_channel_map(), ERR_NO_ERROR);
    EXPECT_EQ(entry_name(2, 9), "drums b");
    EXPECT_EQ(g_port_channel_map.ports[2].device_indexes[9], 1);
    EXPECT_EQ(entry_name(3, 1), "Odd Method");
    EXPECT_EQ(g_port_channel_map.ports[3].device_indexes[1], 3);
    EXPECT_EQ(entry_name(4, 0), "Synth A");
    EXPECT_EQ(entry_name(5, 3), "Synth A");
    EXPECT_EQ(g_port_channel_map.ports[5].device_indexes[3], 0);

    // A renamed device keeps its entries.
    devtext::copy_name(g_devices[1].name, DEVICE_NAME_SIZE, "Kit Box");
    // Without this call the validation would find no device called "drums b" any more and give the
    // entry to Synth A. The old name is matched without regard to case.
    rename_port_channel_device("Drums B", "Kit Box");
    validate_port_channel_map();
    EXPECT_EQ(entry_name(2, 9), "Kit Box");
    EXPECT_EQ(g_port_channel_map.ports[2].device_indexes[9], 1);

    // A removed device's entries move to the first device on validation.
    remove_device(3);
    validate_port_channel_map();
    EXPECT_EQ(entry_name(3, 1), "Synth A");
    EXPECT_EQ(g_port_channel_map.ports[2].device_indexes[9], 1);

    free_device_tables();
    validate_port_channel_map();
    EXPECT_EQ(entry_name(2, 9), "");
    std::uint16_t index = 7;
    EXPECT_FALSE(get_port_channel_device_index(0, 0, index));
    EXPECT_EQ(get_port_channel_device(0, 0), nullptr);
    // Without a device the program number itself is shown, and "---" for 200, which is beyond the
    // programs 0 to 127.
    EXPECT_EQ(format_device_patch_name(0, 0, 5, 0), "5");
    EXPECT_EQ(format_device_patch_name(0, 0, 200, 0), "---");
}

TEST_F(PortChannelMap, RoundTripsBytesIncludingJunkAfterNames) {
    std::string bytes = image_naming("Synth A");
    std::memcpy(&bytes[7 * 1072 + 9 * 65], "Drums B", 8);
    write_file(map_file(), bytes);
    ASSERT_EQ(read_port_channel_map(), ERR_NO_ERROR);
    const PORT_CHANNEL_MAP first = g_port_channel_map;
    ASSERT_TRUE(write_port_channel_map());
    const std::string written = read_file(map_file());
    ASSERT_EQ(written.size(), PORT_CHANNEL_FILE_SIZE);
    // Only the names are compared with the image, since its index bytes were junk and are written
    // anew.
    EXPECT_EQ(written.substr(7 * 1072, 1040), bytes.substr(7 * 1072, 1040));
    EXPECT_EQ(written.substr(7 * 1072 + 1040 + 18, 2), std::string("\x01\x00", 2));  // index little-endian

    ASSERT_EQ(read_port_channel_map(), ERR_NO_ERROR);
    // Compares raw bytes, so the junk behind the names has to survive the round trip too.
    EXPECT_EQ(std::memcmp(&first, &g_port_channel_map, sizeof first), 0);
    ASSERT_TRUE(write_port_channel_map());
    EXPECT_EQ(read_file(map_file()), written);
    EXPECT_TRUE(boxes->boxes.empty());
}

TEST_F(PortChannelMap, WriteFailuresWarnAndKeepTheOldFile) {
    validate_port_channel_map();
    std::filesystem::create_directory(map_file());
    EXPECT_FALSE(write_port_channel_map());
    set_devices_folder(in_dir("no/such/folder"));
    EXPECT_FALSE(write_port_channel_map());
    EXPECT_THAT(box_texts(), ElementsAre(StartsWith("Error writing the port / channel map file " + map_file() + ".\n"),
                                         AllOf(StartsWith("Could not save the port / channel mapping to " + in_dir("no/such/folder")),
                                               EndsWith("portchan.bin.\nThe file could not be located."))));
    EXPECT_TRUE(std::filesystem::is_directory(map_file()));
}

TEST_F(PortChannelMap, LookupsByPortAndChannel) {
    validate_port_channel_map();  // Synth A everywhere
    set_port_channel_device(1, 9, 1);   // Drums B
    set_port_channel_device(1, 2, 2);   // Flat C
    set_port_channel_device(31, 15, 3); // Odd Method

    std::uint16_t index = 0;
    EXPECT_TRUE(get_port_channel_device_index(31, 15, index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(get_port_channel_device_index(32, 0, index));
    EXPECT_FALSE(get_port_channel_device_index(0, 16, index));
    // 257 & 0xFF = 1 and 265 & 0xFF = 9, whereas 32 and 16 above fit in a byte and are refused as
    // out of range.
    EXPECT_TRUE(get_port_channel_device_index(256 + 1, 256 + 9, index));  // only the low bytes count
    EXPECT_EQ(index, 1);
    ASSERT_NE(get_port_channel_device(1, 9), nullptr);
    EXPECT_EQ(get_port_channel_device(1, 9)->kind, DEVICE_DRUM);

    // The display wraps the port, 33 % 32 = 1, where the index lookup refuses 32. A channel of 16
    // is not wrapped and yields the bare program number.
    struct Case {
        int port, channel;
        std::uint8_t program;
        std::uint32_t bank;
        const char* text;
    } cases[] = {
        {0, 0, 0, 0, "Piano Bank 0"},      {0, 0, 0, 1, "Piano Bank 1"},
        {0, 0, 0, 16384, "Piano Bank 0"},   // no bank matches a patch of any bank
        {0, 0, 0, 2, "0"},                  {0, 0, 1, 0, "1"},
        {0, 0, 1, 16384, "No Bank Patch"},  {0, 0, 200, 0, "---"},  // no name for "no program" on instruments
        {0, 0, 128, 0, "---"},              {1, 2, 10, 99, "Flat Ten"},
        {33, 2, 11, 0, "Flat Eleven"},      // port index 33 is port 1
        {0, 16, 0, 0, "0"},                 {1, 9, 1, 0, "Kit Two"},
        {1, 9, 200, 0, "Unnamed Kit"},      // 200 is taken as 128, which a kit has
        {1, 9, 0, 2, "Kit Bank 2"},         {1, 9, 0, 9, "0"},
    };
    // The kit of program 128 has an empty name; give it one for the display test.
    std::strcpy(g_devices[1].kits[2].name, "Unnamed Kit");
    for (const Case& c : cases)
        EXPECT_EQ(format_device_patch_name(c.port, c.channel, c.program, c.bank), c.text)
            << c.port << "/" << c.channel << " " << int(c.program) << " bank " << c.bank;

    // The bank comes before the program here, the other way round from format_device_patch_name:
    // (1, 9, 0, 1) is bank 0, program 1.
    const auto* names = get_drum_note_names(1, 9, 0, 0);
    ASSERT_NE(names, nullptr);
    EXPECT_STREQ(names[36], "Kick");
    EXPECT_STREQ(get_drum_note_names(1, 9, 0, 1)[36], "Kit Two Kick");
    // Its low byte is 1, so a comparison of bytes would have found Kit Two.
    EXPECT_EQ(get_drum_note_names(1, 9, 0, 0x101), nullptr);  // full-width program comparison
    EXPECT_EQ(get_drum_note_names(1, 9, 7, 0), nullptr);
    EXPECT_EQ(get_drum_note_names(0, 0, 0, 0), nullptr);  // an instrument device
}

}  // namespace
