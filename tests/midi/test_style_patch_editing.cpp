// The rules behind the style patch dialogs: what the map offers, how a form becomes a
// record, new names, and the export's file name.
#include "devices_fixture.h"

#include "core/midi/device_text.h"
#include "core/midi/style_patch_editing.h"
#include "core/midi/style_patch_exchange.h"

#include <cstdio>

namespace test {
namespace {

using Names = std::vector<std::string>;

// The three devices go in as index 0 "Synth", 1 "Drums" and 2 "Off". The tests name devices by
// these numbers, so a change in the order of the add calls changes what forms and map entries
// point at.
class StylePatchEditing : public DevicesTest {
protected:
    void SetUp() override {
        DevicesTest::SetUp();
        add("Synth", DEVICE_INSTRUMENT);
        add("Drums", DEVICE_DRUM);
        add("Off", DEVICE_INACTIVE);
        // Runs before the assignments so that unassigned channels point at device 0. The tests
        // count on that: with channel 9 of port 0 given to "Drums", 16 - 1 = 15 channels remain
        // for "Synth".
        validate_port_channel_map();
        set_port_channel_device(0, 9, 1);
        set_port_channel_device(3, 2, 1);
        set_port_channel_device(5, 0, 2);
    }
    // Anything but a drum device gets a patch list, so the inactive "Off" also holds a "Piano"
    // patch.
    static void add(const char* name, std::uint8_t kind) {
        MIDI_DEVICE d;
        std::snprintf(d.name, sizeof d.name, "%s", name);
        d.kind = kind;
        if (kind == DEVICE_DRUM) {
            d.kits.push_back(DRUM_KIT{});
            std::snprintf(d.kits[0].name, PATCH_NAME_SIZE, "Room");
            d.kits[0].bank = 3;
            d.kits[0].program = 8;
        } else {
            d.patches.push_back(DEVICE_PATCH{});
            std::snprintf(d.patches[0].name, PATCH_NAME_SIZE, "Piano");
            d.patches[0].bank = 5;
            d.patches[0].program = 2;
        }
        ASSERT_TRUE(append_device(d));
    }
    // Several values are out of range or not numbers on purpose, so that a stored record shows the
    // clamping: level 200 becomes 128, velocity -300 becomes -127, and both reverb "x" and chorus
    // "-5" become 0.
    static STYLE_PATCH_FORM form(int device, const char* patch) {
        STYLE_PATCH_FORM f;
        f.suggested_track_name = "Track  ";
        f.port = 0;
        f.channels = {0, 2};
        f.device_index = device;
        f.patch_name = patch;
        f.level = "200";
        f.velocity = "-300";
        f.pan = "64";
        f.reverb = "x";
        f.chorus = "-5";
        return f;
    }
};

TEST_F(StylePatchEditing, TheMapOffersDevicesPortsAndChannelsInOrder) {
    EXPECT_EQ(mapped_device_names(), (Names{"Synth", "Drums", "Off"}));
    EXPECT_EQ(device_ports(1), (std::vector<int>{0, 3}));
    EXPECT_EQ(device_port_channels(0, 1), std::vector<int>{9});
    EXPECT_EQ(device_port_channels(0, 0).size(), 15u);
    // Ports count from 0 in the code and from 1 on screen. Port 4 lies beyond the two outputs
    // given and still gets a name from that list.
    EXPECT_EQ(format_style_patch_port(4, {"A", "B"}), "5: A");
    EXPECT_EQ(format_style_patch_port(0, {}), "1: (No MIDI Output Devices Selected)");
}

TEST_F(StylePatchEditing, AFormIsStoredStepByStepAndTheFirstFailureStops) {
    STYLE_PATCH r = make_default_style_patch("P");
    STYLE_PATCH_FORM f = form(0, "Piano");
    f.port = -1;
    EXPECT_EQ(store_style_patch_form(r, f), "You must select a port for this style patch.");
    EXPECT_STREQ(r.suggested_track_name, "Track");   // stored before the failing step
    f = form(0, "Piano");
    f.channels.clear();
    EXPECT_EQ(store_style_patch_form(r, f), "You have no channels selected for this style patch.");
    EXPECT_EQ(store_style_patch_form(r, form(0, "")), "You have no patch selected.");
    EXPECT_EQ(store_style_patch_form(r, form(0, "Organ")), "Cannot resolve selected patch name.");

    ASSERT_EQ(store_style_patch_form(r, form(0, "Piano")), "");
    EXPECT_EQ(r.level, 128);
    EXPECT_EQ(r.velocity, -127);
    EXPECT_EQ(r.reverb, 0);
    EXPECT_EQ(r.chorus, 0);
    // Bank and program are not in the form. They come from the device's patch whose name matches,
    // here "Piano" with bank 5 and program 2.
    EXPECT_EQ(r.bank, 5u);
    EXPECT_EQ(r.program, 2);
    EXPECT_EQ(r.is_drum, 0u);
    // Channels are stored as flags of 0 or 1, so channels 0 and 2 of the form add up to 1 + 0 + 1.
    EXPECT_EQ(r.channels[0] + r.channels[1] + r.channels[2], 2);

    f = form(0, "Piano");
    f.instrument_type = 2;   // "Percussion" on an instrument device
    ASSERT_EQ(store_style_patch_form(r, f), "");
    EXPECT_EQ(r.is_drum, 1u);
    // This form leaves the instrument type alone, so here the drum flag follows from the device
    // being a drum device.
    ASSERT_EQ(store_style_patch_form(r, form(1, "Room")), "");
    EXPECT_EQ(r.is_drum, 1u);
    EXPECT_EQ(r.bank, 3u);
}

TEST_F(StylePatchEditing, NamesAreTrimmedAndCheckedAgainstTheOtherRecords) {
    STYLE_PATCH_TABLE table;
    ASSERT_TRUE(append_style_patch(table, "Bass"));
    ASSERT_TRUE(append_style_patch(table, "Kick"));
    std::string name = "bass  ";
    // Case and trailing spaces do not make a name new. The last argument is the index of the
    // record being renamed, and -1 exempts none.
    EXPECT_EQ(check_style_patch_name(table, name, -1), "The style patch name that you entered already exists.");
    name = "BASS";
    EXPECT_EQ(check_style_patch_name(table, name, 0), "");   // its own
    name = "   ";
    EXPECT_EQ(check_style_patch_name(table, name, -1), "Blank style patch names are not allowed.");
    name = "a,b";
    EXPECT_EQ(check_style_patch_name(table, name, -1), "Commas are not allowed in style patch names.");
    delete_style_patch(table, 0);
    ASSERT_EQ(table.count, 1u);
    // Deleting moves the later records down and blanks the slot that this frees.
    EXPECT_STREQ(table.records[0].name, "Kick");
    EXPECT_EQ(table.records[1].name[0], 0);
    while (table.count < MAX_STYLE_PATCHES) ASSERT_TRUE(append_style_patch(table, "x"));
    // The loop fills the table with equal names, so the duplicate check is a separate step that
    // callers must make before appending.
    EXPECT_FALSE(append_style_patch(table, "y"));
}

TEST_F(StylePatchEditing, TheExportFileNameGetsItsExtensionInPlaceOfAnother) {
    // Only what follows the last dot is replaced, so "a.b.c" keeps "a.b". A dot at the very start
    // does not begin an extension, and a blank name stays empty and gets none.
    const std::pair<const char*, const char*> cases[] = {
        {"mine.spn", "mine.spn"}, {"mine.txt  ", "mine.spn"}, {"mine", "mine.spn"}, {".hidden", ".hidden.spn"},
        {"a.b.c", "a.b.spn"},     {"   ", ""},              {"", ""},
    };
    for (const auto& [typed, file] : cases) EXPECT_EQ(export_spn_file_name(typed), file) << typed;
}

TEST_F(StylePatchEditing, KeyMapNamesAreTheKitsOrTheGeneralMidiOnes) {
    NOTE_NAMES gm;
    gm[36] = "GM Kick";
    g_devices[1].kits[0].note_names[36][0] = 'K';
    STYLE_PATCH r = make_default_style_patch("D");
    // The default patch has its channels switched on. With channel 9 alone left, the lookup goes
    // through port 0, channel 9 to "Drums", where bank 3 and program 8 pick the "Room" kit.
    std::fill(std::begin(r.channels), std::end(r.channels), std::uint8_t{0});
    r.channels[9] = 1;
    r.bank = 3;
    r.program = 8;
    EXPECT_EQ(key_map_note_names(r, true, gm)[36], "K");
    EXPECT_EQ(key_map_note_names(r, false, gm)[36], "GM Kick");
    r.program = 9;   // no kit of that program: the General MIDI names
    EXPECT_EQ(key_map_note_names(r, true, gm)[36], "GM Kick");
}

}  // namespace
}  // namespace test
