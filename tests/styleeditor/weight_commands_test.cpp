/*
 * Pins down how weight commands act on a style: first the arithmetic of weight_after on its own,
 * then whole lists changed through riff_targets and vorbin_targets, and last the weight offered
 * for entry. Targets stand for the style's own list, so a command's effect is read back from that
 * list. The offered weights and g_settings_values outlive a test, which is why the last test
 * resets them.
 */
#include "core/styleeditor/weight_commands.h"

#include "core/base/settings_values.h"

#include <gtest/gtest.h>

namespace {

struct WEIGHT_CASE {
    WEIGHT_COMMAND command;
    int before, n, after;
};

TEST(WeightCommands, WeightsAfterEachCommand) {
    // Halving rounds down but never turns a nonzero weight into 0: 3 gives 1, and 1 stays 1.
    // Doubling stops at 127, so 64 gives 127 and not 128. Only SET_N uses n.
    const WEIGHT_CASE cases[] = {
        {WEIGHT_COMMAND::HALVE, 0, 0, 0},     {WEIGHT_COMMAND::HALVE, 1, 0, 1},   {WEIGHT_COMMAND::HALVE, 2, 0, 1},
        {WEIGHT_COMMAND::HALVE, 3, 0, 1},     {WEIGHT_COMMAND::HALVE, 4, 0, 2},   {WEIGHT_COMMAND::HALVE, 127, 0, 63},
        {WEIGHT_COMMAND::DOUBLE, 0, 0, 0},    {WEIGHT_COMMAND::DOUBLE, 63, 0, 126},
        {WEIGHT_COMMAND::DOUBLE, 64, 0, 127}, {WEIGHT_COMMAND::DOUBLE, 127, 0, 127},
        {WEIGHT_COMMAND::CLEAR, 90, 0, 0},    {WEIGHT_COMMAND::SET_20, 0, 0, 20}, {WEIGHT_COMMAND::SET_50, 3, 0, 50},
        {WEIGHT_COMMAND::SET_N, 3, 77, 77},   {WEIGHT_COMMAND::MUTE, 9, 0, 9},
    };
    for (const WEIGHT_CASE& c : cases)
        EXPECT_EQ(weight_after(c.command, c.before, c.n), c.after)
            << static_cast<int>(c.command) << " on " << c.before;
}

VORBIN_STYLE riffs_of(std::initializer_list<std::pair<int, std::uint8_t>> weights_and_flags) {
    VORBIN_STYLE v{};
    for (auto [w, f] : weights_and_flags) {
        v.riffs.append(1, 1);
        v.riffs.back().weight = static_cast<std::uint8_t>(w);
        v.riffs.back().flags2 = f;
    }
    return v;
}

TEST(WeightCommands, FlagCommandsTouchOnlyTheirBitAndMarksFollowTheRiffs) {
    // The first riff is muted already and must stay so, since MUTE sets the bit and does not
    // toggle it. The 0x01 in the second is an unrelated bit that has to survive.
    VORBIN_STYLE v = riffs_of({{10, RIFF_F2_MUTED}, {0, 0x01}, {5, RIFF_F2_SOLO}});
    apply_weight_command(riff_targets(v), WEIGHT_COMMAND::MUTE, 0);
    apply_weight_command(riff_targets(v), WEIGHT_COMMAND::UNSOLO, 0);
    EXPECT_EQ(v.riffs[0].flags2, RIFF_F2_MUTED);
    EXPECT_EQ(v.riffs[1].flags2, 0x01 | RIFF_F2_MUTED);
    EXPECT_EQ(v.riffs[2].flags2, RIFF_F2_MUTED);
    EXPECT_EQ(v.riffs[2].weight, 5);

    VORBIN_STYLE w = riffs_of({{10, RIFF_F2_MUTED}, {0, 0}, {5, 0}});
    // Marks run parallel to the riffs, 1 meaning delete. Nothing is removed here, so the same list
    // serves all three calls.
    EXPECT_EQ(delete_marks(riff_targets(w), WEIGHT_DELETE::MUTED), (std::vector<std::uint8_t>{1, 0, 0}));
    EXPECT_EQ(delete_marks(riff_targets(w), WEIGHT_DELETE::UNWEIGHTED), (std::vector<std::uint8_t>{0, 1, 0}));
    EXPECT_EQ(delete_marks(riff_targets(w), WEIGHT_DELETE::ALL), (std::vector<std::uint8_t>{1, 1, 1}));

    // Grooves and transitions keep their flags in other bits.
    MUSICIAN_STYLE m{};
    m.grooves.append(2, 1);
    m.grooves[0].flags = VORBIN_MUTED;
    m.grooves[1].weight = 64;
    apply_weight_command(vorbin_targets(m.grooves), WEIGHT_COMMAND::DOUBLE, 0);
    apply_weight_command(vorbin_targets(m.grooves), WEIGHT_COMMAND::SOLO, 0);
    EXPECT_EQ(m.grooves[1].weight, 127);
    EXPECT_EQ(m.grooves[0].flags, VORBIN_MUTED | VORBIN_SOLO);
    EXPECT_EQ(delete_marks(vorbin_targets(m.grooves), WEIGHT_DELETE::MUTED), (std::vector<std::uint8_t>{1, 0}));
}

TEST(WeightCommands, OfferedWeightStartsAtTheDefaultKeptInRangeThenRemembersPerKind) {
    const SETTINGS_VALUES saved = g_settings_values;
    forget_offered_weights();
    // 128 is one above the highest weight and is offered as 127.
    g_settings_values.default_weight = 128;
    EXPECT_EQ(offered_weight(WEIGHT_KIND::RIFF), 127);
    g_settings_values.default_weight = 40;   // read once per run and page kind
    EXPECT_EQ(offered_weight(WEIGHT_KIND::RIFF), 127);
    remember_weight(WEIGHT_KIND::GROOVE, 33);
    EXPECT_EQ(offered_weight(WEIGHT_KIND::GROOVE), 33);
    EXPECT_EQ(offered_weight(WEIGHT_KIND::TRANSITION), 40);
    EXPECT_EQ(weight_undo_name(find_weight_item(WEIGHT_KIND::RIFF, 503), 33), "Set All Riff Weights to 33");
    EXPECT_EQ(find_weight_item(WEIGHT_KIND::GROOVE, 0).command, WEIGHT_COMMAND::NONE);
    forget_offered_weights();
    g_settings_values = saved;
}

}  // namespace
