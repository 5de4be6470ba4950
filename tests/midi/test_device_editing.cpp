// The checks of the device editors: number fields, item names and a device's new name.
#include "devices_fixture.h"

#include "core/midi/device_editing.h"

#include <cstdio>

namespace test {
namespace {

// read_item_number returns an empty string when it takes the text and a message when it refuses
// it. Rows such as bank 16384 and 16385 sit on either side of a limit.
TEST(DeviceEditing, NumberFieldsTakeOnlyDecimalsWithinTheirRange) {
    struct Case {
        ItemNumberField field;
        const char* text;
        bool taken;
        int value;
    };
    const Case cases[] = {
        {ITEM_BANK, "16384", true, 16384},   {ITEM_BANK, "16385", false, 0}, {ITEM_BANK, "-1", false, 0},
        {ITEM_BANK, " 7 ", true, 7},         {ITEM_BANK, "", false, 0},      {ITEM_BANK, "12x", false, 0},
        {ITEM_PROGRAM, "128", true, 128},    {ITEM_PROGRAM, "129", false, 0},
        {ITEM_VELOCITY, "-127", true, -127}, {ITEM_VELOCITY, "128", false, 0},
        {ITEM_TRANSPOSE, "+12", true, 12},   {ITEM_TRANSPOSE, "-128", false, 0},
        {ITEM_BANK, "99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        int value = 0;
        const std::string refusal = read_item_number(c.field, c.text, value);
        EXPECT_EQ(refusal.empty(), c.taken) << c.text;
        // The value is compared for accepted text only; what a refusal leaves in it is not laid
        // down here.
        if (c.taken) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    int value = 0;
    EXPECT_EQ(read_item_number(ITEM_BANK, "16385", value), "Bank number must be between 0 and 16384.");
    EXPECT_EQ(read_item_number(ITEM_TRANSPOSE, "x", value), "Transpose value must be between -127 and 127.");
}

TEST(DeviceEditing, ItemNamesAreCutAndRefuseCommas) {
    // The name is passed by reference and shortened in place: 40 letters go in, PATCH_NAME_MAX
    // stay, and the cut alone is no refusal.
    std::string name(40, 'a');
    EXPECT_EQ(check_item_name(name, "no"), "");
    EXPECT_EQ(name.size(), PATCH_NAME_MAX);
    // The caller supplies the refusal text, which comes back unchanged when the name holds a
    // comma.
    name = "a,b";
    EXPECT_EQ(check_item_name(name, "Commas are not allowed in note names."), "Commas are not allowed in note names.");
}

class DeviceRename : public DevicesTest {};

TEST_F(DeviceRename, ANewNameIsCheckedAgainstTheOtherDevicesInAnyCase) {
    MIDI_DEVICE a, b;
    std::snprintf(a.name, sizeof a.name, "Synth");
    std::snprintf(b.name, sizeof b.name, "Drums");
    ASSERT_TRUE(append_device(a));
    ASSERT_TRUE(append_device(b));
    // Taken after both appends, because adding an entry may move the ones already in the table.
    MIDI_DEVICE& synth = g_devices[0];
    EXPECT_EQ(apply_device_rename(synth, "DRUMS"), "DRUMS is already in use.");
    EXPECT_EQ(apply_device_rename(synth, "  "), "Blank device names are not allowed");
    EXPECT_EQ(apply_device_rename(synth, "A,B"), "Commas are not allowed in device names.");
    EXPECT_EQ(apply_device_rename(synth, "SYNTH"), "");   // a change of case only is not taken
    EXPECT_EQ(synth.name_view(), "Synth");
    // Trailing blanks are removed before the name is stored, so "Lead  " becomes "Lead".
    EXPECT_EQ(apply_device_rename(synth, "Lead  "), "");
    EXPECT_EQ(synth.name_view(), "Lead");
}

}  // namespace
}  // namespace test
