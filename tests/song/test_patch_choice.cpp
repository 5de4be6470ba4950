// What Choose Patch lists: the device's entries by search and order, and the force-note lines.
#include "core/midi/midi_devices.h"
#include "core/midi/port_channel_map.h"
#include "core/song/patch_choice.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Members copy the global device list and port map when the fixture is built, before SetUp
// replaces them. TearDown puts the copies back, so other tests see their own devices.
struct DeviceOnPort : ::testing::Test {
    std::vector<MIDI_DEVICE> saved_devices = g_devices;
    PORT_CHANNEL_MAP saved_map = g_port_channel_map;
    void SetUp() override {
        g_devices.clear();
        MIDI_DEVICE synth;
        synth.kind = DEVICE_INSTRUMENT;
        std::strcpy(synth.name, "Synth");
        for (const char* name : {"Grand Piano", "Strings", "E.Piano 2", "Bass"}) {
            DEVICE_PATCH p{};
            std::strcpy(p.name, name);
            // The size is read before push_back, so it is the index of the patch being added.
            // "E.Piano 2" therefore gets bank 129 and program 2, and the others get bank 0 with
            // their own index as program.
            p.bank = synth.patches.size() == 2 ? 129 : 0;
            p.program = std::uint8_t(synth.patches.size());
            synth.patches.push_back(p);
        }
        ASSERT_TRUE(append_device(synth));
        MIDI_DEVICE drums;
        drums.kind = DEVICE_DRUM;
        std::strcpy(drums.name, "Drums");
        DRUM_KIT kit{};
        std::strcpy(kit.name, "Room Kit");
        kit.program = 8;
        std::strcpy(kit.note_names[36], "Kick");
        drums.kits.push_back(kit);
        ASSERT_TRUE(append_device(drums));
        clear_port_channel_map();
        // Device indexes depend on the append order after the clear: 0 is the synth, 1 the drums.
        set_port_channel_device(1, 0, 0);
        set_port_channel_device(1, 9, 1);
    }
    void TearDown() override {
        g_devices = saved_devices;
        g_port_channel_map = saved_map;
    }
};

std::vector<std::string> names(const std::vector<PATCH_CHOICE>& choices) {
    std::vector<std::string> out;
    for (const PATCH_CHOICE& c : choices) out.push_back(c.name);
    return out;
}

}  // namespace

TEST_F(DeviceOnPort, SearchInAnyCaseAndSortByName) {
    using V = std::vector<std::string>;
    EXPECT_EQ(names(patch_choices(1, 0, "", false)), (V{"Grand Piano", "Strings", "E.Piano 2", "Bass"}));
    // Blanks around the search text are dropped, and a match may lie anywhere in the name.
    EXPECT_EQ(names(patch_choices(1, 0, "  piano ", false)), (V{"Grand Piano", "E.Piano 2"}));
    EXPECT_EQ(names(patch_choices(1, 0, "", true)), (V{"Bass", "E.Piano 2", "Grand Piano", "Strings"}));
    EXPECT_EQ(names(patch_choices(1, 9, "", false)), (V{"Room Kit"}));
    g_port_channel_map.ports[2].device_indexes[0] = 0xFFFF;
    EXPECT_TRUE(patch_choices(2, 0, "", false).empty());   // no device there
    EXPECT_TRUE(patch_choices(1, 16, "", false).empty());  // no channel
    const std::vector<PATCH_CHOICE> all = patch_choices(1, 0, "", false);
    // The result is an index into the given list, found by bank and program together. Bank 0 with
    // program 2 matches no entry, hence -1.
    EXPECT_EQ(find_patch_choice(all, 129, 2), 2);
    EXPECT_EQ(find_patch_choice(all, 0, 2), -1);
}

TEST_F(DeviceOnPort, ForceNoteLinesFromTheKitOrGeneralMidi) {
    const std::vector<std::string> kit = force_note_lines(1, 9, 0, 8);
    // One line for not forcing a note plus 128 notes, so note n stands at index n + 1 and note 36
    // at 37.
    ASSERT_EQ(kit.size(), 129u);
    EXPECT_EQ(kit[0], "Do not force a note");
    EXPECT_EQ(kit[37], "36. Kick");
    // Channel 0 plays the synth, which has no kit, so the names come from General MIDI and a note
    // without a name shows only its number.
    const std::vector<std::string> gm = force_note_lines(1, 0, 0, 0);
    EXPECT_EQ(gm[37], "Note 36 - Bass Drum 1");
    EXPECT_EQ(gm[1], "Note 0");
}
