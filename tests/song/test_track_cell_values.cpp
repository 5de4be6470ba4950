// Typed and stepped track settings as the tracks view's cells read and show them.
#include "core/song/track_cell_values.h"

#include <gtest/gtest.h>

namespace {
// One above the highest 7-bit MIDI value, 127, so it cannot be mistaken for a real setting.
constexpr int NOT_SET = 128;
// One above the highest bank, 127 * 128 + 127 = 16383.
constexpr int NO_BANK = 16384;
}  // namespace

TEST(TrackCellValues, MixValuesStepThroughNotSet) {
    // Not set takes the place just below 0 when stepping: from there +10 gives -1 + 10 = 9, and 5
    // by -10 falls below 0 and becomes not set. At the top the value stops at 127.
    struct Case { int from, delta, to; } cases[] = {
        {NOT_SET, 1, 0}, {NOT_SET, 10, 9}, {NOT_SET, -1, NOT_SET}, {5, -10, NOT_SET},
        {0, -1, NOT_SET}, {127, 10, 127}, {64, 1, 65},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stepped_mix_value(std::uint8_t(c.from), c.delta), c.to) << c.from << " by " << c.delta;
    // The two ends differ for typed text: a number above 127 means not set, a negative one becomes
    // 0.
    EXPECT_EQ(typed_mix_value("129"), NOT_SET);
    EXPECT_EQ(typed_mix_value("-5"), 0);
    EXPECT_EQ(typed_mix_value("  100xyz"), 100);
    EXPECT_EQ(mix_value_text(NOT_SET), "---");
    EXPECT_EQ(mix_value_text(7), "7");
}

TEST(TrackCellValues, PanIsTypedByItsSideAndShownFromTheCentre) {
    // A side letter counts from the centre, 64: l10 is 64 - 10 = 54 and R 20 is 64 + 20 = 84. R70
    // gives 134, past 127, and so not set, while L70 gives -6 and stops at 0.
    struct Case { const char* text; int pan; } cases[] = {
        {"l10", 54}, {"R 20", 84}, {"c", 64}, {"R70", NOT_SET}, {"L70", 0}, {"abc", 0}, {" 30 ", 30}, {"200", NOT_SET},
    };
    for (const Case& c : cases) EXPECT_EQ(typed_pan(c.text), c.pan) << c.text;
    EXPECT_EQ(pan_text(64), "Ctr");
    EXPECT_EQ(pan_text(0), "L64");
    EXPECT_EQ(pan_text(127), "R63");
    EXPECT_EQ(pan_text(NOT_SET), "---");
}

TEST(TrackCellValues, OffsetsKeepTheirFieldsRanges) {
    // Typing stops at -127, yet stepping can still reach -128.
    EXPECT_EQ(typed_velocity_offset("-128"), -127);
    EXPECT_EQ(stepped_velocity_offset(-127, -1), -128);
    EXPECT_EQ(stepped_velocity_offset(127, 10), 127);
    EXPECT_EQ(signed_text(-128), "-128");
    EXPECT_EQ(signed_text(127), "+127");
    EXPECT_EQ(signed_text(0), "0");
    EXPECT_EQ(typed_time_shift("99999"), 32767);
    // This number does not fit 32 bits, so it must be limited and not wrapped.
    EXPECT_EQ(typed_time_shift("-99999999999"), -32768);
    EXPECT_EQ(stepped_time_shift(32767, 10), 32767);
    EXPECT_EQ(typed_transpose("-300"), -127);
    EXPECT_EQ(stepped_transpose(120, 12), 127);
}

TEST(TrackCellValues, PortsAndChannelsAreTypedFromOne) {
    EXPECT_EQ(typed_port("6"), 5);
    EXPECT_EQ(typed_port("0"), 0);
    EXPECT_EQ(typed_port("99"), 31);
    EXPECT_EQ(stepped_port(31, 1), 31);
    // Channel 16 stands for no channel, so typed 17 and anything higher end there.
    struct Case { const char* text; int channel; } cases[] = {{"0", 0}, {"1", 0}, {"10", 9}, {"17", 16}, {"40", 16}};
    for (const Case& c : cases) EXPECT_EQ(typed_channel(c.text), c.channel) << c.text;
    EXPECT_EQ(channel_text(16), "---");
    EXPECT_EQ(channel_text(9), "10");
    EXPECT_EQ(stepped_channel(16, 1), 16);
}

TEST(TrackCellValues, BanksTypedAsBytesNeverWrap) {
    // A pair is high * 128 + low: 1,5 is 128 + 5 = 133. Cut to a byte, 512 would turn into 0 and
    // give bank 5; it has to give no bank.
    struct Case { const char* text; int bank; } cases[] = {
        {"1,5", 133}, {"0,0", 0}, {"200", 200}, {"20000", NO_BANK}, {",5", 0}, {"512,5", NO_BANK}, {"127,127", 16383},
    };
    for (const Case& c : cases) EXPECT_EQ(typed_bank(c.text), c.bank) << c.text;
    EXPECT_EQ(stepped_bank(NO_BANK, -1), 16383);
    EXPECT_EQ(stepped_bank(16383, 1), NO_BANK);
    EXPECT_EQ(stepped_bank(0, -1), 0);
    EXPECT_EQ(bank_text(NO_BANK), "---");
}

TEST(TrackCellValues, PatchesAndFixedNotes) {
    EXPECT_EQ(typed_patch("300"), NOT_SET);
    // A patch has its not set place only above 127 and stays at 0 when stepped down. A fixed note
    // reaches not set from both ends.
    EXPECT_EQ(stepped_patch(127, 1), NOT_SET);
    EXPECT_EQ(stepped_patch(0, -1), 0);
    EXPECT_EQ(stepped_fixed_note(127, 1), NOT_SET);
    EXPECT_EQ(stepped_fixed_note(0, -1), NOT_SET);
    EXPECT_EQ(stepped_fixed_note(36, 1), 37);
}
