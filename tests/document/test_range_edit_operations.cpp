// The options of the range-edit dialogs and what their OK operations add to the list
// operations: first-use values, presets, the bounds the dialogs hold, the filter
// switched on and off around Quantize.
#include "core/document/range_edit_operations.h"
#include "core/model/CEventList.h"
#include "core/model/event32.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Runs the option-driven operations of the range-edit dialogs on small event lists and checks
// clocks, velocities and keys afterwards. An options record is first prepared with first-use
// values, then perhaps changed by a preset or by hand, and handed to an operation with a list and
// a range. The end of that range is exclusive, so 0 to 480 matches a head of 0 to 479. A list
// carries a closing event after the appended ones, which is why loops and counts leave out the
// last.
constexpr RANGE_EDIT_HEAD MEASURE_1{0, 479, TRACK_CHOICE_ONE, 0};

void notes(CEventList& list, std::initializer_list<std::pair<uint32_t, uint8_t>> clock_velocity, uint8_t key = 60) {
    for (auto [clock, velocity] : clock_velocity) list.append_event(clock, EV_NOTE_ON, key, velocity, 60);
}

}  // namespace

TEST(RangeEditOperations, FirstUseValuesOnlyForAnUntouchedRecord) {
    ADJUST_OPTIONS adjust;
    prepare_adjust_options(adjust);
    EXPECT_EQ(adjust.duration_percent, 100);
    EXPECT_EQ(adjust.duration, 120);
    QUANTIZE_OPTIONS quantize;
    prepare_quantize_options(quantize);
    EXPECT_EQ(quantize.grid, 60);
    EXPECT_EQ(quantize.filter.kinds, EF_NOTES);
    HUMANIZE_OPTIONS humanize;
    humanize.drift_max = 9;   // used before: kept
    prepare_humanize_options(humanize);
    EXPECT_EQ(humanize.drift_rate, 0);
    CONTROLLER_FILL_OPTIONS fill;
    prepare_controller_fill_options(fill);
    EXPECT_EQ(fill.controller, 7);
    EXPECT_EQ(fill.start_value, 90);

    adjust.head = MEASURE_1;
    adjust.transpose = 5;
    adjust.set_channel = 1;
    reset_adjust_options(adjust);
    EXPECT_EQ(adjust.transpose, 0);
    EXPECT_EQ(adjust.set_channel, 0);
    EXPECT_EQ(adjust.duration_percent, 100);
    EXPECT_EQ(adjust.head.thru_clocks, 479u) << "Reset keeps the range";
    EXPECT_EQ(adjust.head.track_choice, TRACK_CHOICE_ONE);
}

TEST(RangeEditOperations, AdjustFoldsTransposedNotesIntoRange) {
    CEventList list;
    notes(list, {{0, 100}}, 5);
    ADJUST_OPTIONS o;
    prepare_adjust_options(o);
    o.transpose = -12;
    // 5 - 12 = -7 lies below the lowest key; one octave up gives 5 again.
    adjust_events(list, 0, 480, o);
    EXPECT_EQ(list[0].data1, 5);
}

TEST(RangeEditOperations, QuantizeWithTheFilterKeepsControllersAndSwitchesItOff) {
    CEventList list;
    list.append_event(130, EV_NOTE_ON, 60, 100, 60);
    list.append_event(130, 0xB0, 7, 100, 0);
    QUANTIZE_OPTIONS o;
    prepare_quantize_options(o);
    o.grid = 120;
    quantize_events(list, 0, 480, o);
    // 120 is the nearest multiple of the grid to 130.
    EXPECT_EQ(list[0].clocks, 120u);
    EXPECT_EQ(list[1].clocks, 130u) << "controllers do not pass the notes-only filter";
    // The filter belongs to the list; left on, it would go on restricting later operations.
    EXPECT_FALSE(list.filter_on());

    o.grid = 0;   // never reaches the list as 0
    o.use_filter = 0;
    quantize_events(list, 0, 480, o);
    // Without the filter the controller takes part too, yet grid 0 leaves it at 130.
    EXPECT_EQ(list[1].clocks, 130u);
}

TEST(RangeEditOperations, HumanizeBounds) {
    HUMANIZE_OPTIONS o;
    o.drift_min = 5;
    o.drift_max = 3;   // fixed at 5
    o.drift_rate = 480;
    CEventList list;
    notes(list, {{10, 100}, {200, 100}, {470, 100}});
    humanize_events(list, 0, 480, o);
    EXPECT_EQ(list[0].clocks, 15u);
    EXPECT_EQ(list[1].clocks, 205u);
    EXPECT_EQ(list[2].clocks, 475u);

    o.drift_min = o.drift_max = -4;
    CEventList early;
    notes(early, {{2, 100}});
    humanize_events(early, 0, 480, o);
    // 2 - 4 would be -2; clocks are unsigned, so the result is held at 0 instead of wrapping.
    EXPECT_EQ(early[0].clocks, 0u);

    o.drift_min = o.drift_max = 0;
    o.velocity_variance = 3;
    for (int rate : {1, 480}) {
        o.drift_rate = rate;
        CEventList loud;
    notes(loud, {{0, 126}, {100, 126}, {200, 126}, {300, 126}, {400, 126}});
        humanize_events(loud, 0, 480, o);
        for (uint32_t i = 0; i + 1 < loud.count(); ++i) {
            // 126 with a variance of 3 spans 123 to 129, cut at 127.
            EXPECT_GE(loud[i].data2, 123);
            EXPECT_LE(loud[i].data2, 127);
            EXPECT_EQ(loud[i].clocks, i * 100) << "no drift, no time variance";
        }
    }
}

TEST(RangeEditOperations, HumanizeTakesTheLargestTypedValuesWithoutFault) {
    HUMANIZE_OPTIONS o;
    o.direction_change_percent = 100;
    // The span from INT_MIN to INT_MAX does not fit in an int, so it cannot be computed as a plain
    // int difference.
    o.drift_min = INT_MIN;
    o.drift_max = INT_MAX;
    o.drift_rate = INT_MAX;
    o.time_variance = INT_MAX;
    o.velocity_variance = INT_MAX;
    CEventList list;
    notes(list, {{0, 100}, {240, 1}, {479, 127}});
    humanize_events(list, 0, 480, o);
    for (uint32_t i = 0; i + 1 < list.count(); ++i) {
        // 479 is the latest start; drift and variance can add at most their limits.
        EXPECT_LE(list[i].clocks, 479u + HUMANIZE_DRIFT_LIMIT + HUMANIZE_VARIANCE_LIMIT);
        EXPECT_LE(list[i].data2, 127);
    }
    // The list operation itself, unbounded.
    CEventList raw;
    notes(raw, {{0, 100}, {240, 1}});
    raw.humanize(0, 480, 50, INT_MIN, INT_MAX, 1, INT_MAX, INT_MAX);
    // Two notes and the closing event: nothing is lost or added.
    EXPECT_EQ(raw.count(), 3u);
}

TEST(RangeEditOperations, VelocityPresets) {
    VELOCITY_SCALE_OPTIONS scale;
    scale.head = MEASURE_1;
    choose_velocity_scale_preset(scale, 2);   // "Fade Out"
    EXPECT_EQ(scale.range_start, 100);
    EXPECT_EQ(scale.range_end, 0);
    EXPECT_EQ(scale.head.thru_clocks, 479u);
    CEventList fade;
    notes(fade, {{0, 100}, {240, 100}, {479, 100}});
    scale_velocity_events(fade, 0, 480, scale);
    EXPECT_EQ(fade[0].data2, 100);
    // Halfway through the range the percentage is 50, and at 479 it is nearly 0.
    EXPECT_EQ(fade[1].data2, 50);
    EXPECT_LE(fade[2].data2, 1);

    choose_velocity_scale_preset(scale, 6);   // "Louder"
    CEventList loud;
    notes(loud, {{0, 100}, {100, 120}});
    scale_velocity_events(loud, 0, 480, scale);
    EXPECT_EQ(loud[0].data2, 115);
    // 120 at 115 percent is 138, held at 127.
    EXPECT_EQ(loud[1].data2, 127);

    scale.range_start = scale.range_end = 100;
    // With percentages off, the range values are velocities themselves and replace 30 and 90.
    scale.percentages = 0;
    CEventList flat;
    notes(flat, {{0, 30}, {400, 90}});
    scale_velocity_events(flat, 0, 480, scale);
    EXPECT_EQ(flat[0].data2, 100);
    EXPECT_EQ(flat[1].data2, 100);

    VELOCITY_COMPRESSOR_OPTIONS compress;
    prepare_velocity_compressor_options(compress);
    choose_velocity_compressor_preset(compress, 6);   // "Heavy Expansion"
    EXPECT_EQ(compress.strength, -60);
    EXPECT_EQ(compress.center, 64);
    CEventList wide;
    notes(wide, {{0, 100}, {10, 30}});
    compress_velocity_events(wide, 0, 480, compress);
    // Strength -60 widens distances from the center by 1.6: 36 becomes 57.6, cut to 57, and 64 +
    // 57 = 121. Below the center, 34 becomes 54.4, cut to 54, and 64 - 54 = 10.
    EXPECT_EQ(wide[0].data2, 121);
    EXPECT_EQ(wide[1].data2, 10);
}

TEST(RangeEditOperations, ControllerFillPresetsAndRamp) {
    EXPECT_STREQ(controller_fill_preset_text(0), "Fade out from 127");
    EXPECT_STREQ(controller_fill_preset_text(7), "Fade out from 60");
    EXPECT_STREQ(controller_fill_preset_text(8), "Fade in to 60");
    EXPECT_STREQ(controller_fill_preset_text(15), "Fade in to 127");

    CONTROLLER_FILL_OPTIONS o;
    prepare_controller_fill_options(o);
    o.controller = 10;
    // Chosen numbers start at 1 and text indexes at 0: 16 here is the text at 15, Fade in to 127.
    choose_controller_fill_preset(o, 16, true);   // Control held: the controller stays
    EXPECT_EQ(o.controller, 10);
    EXPECT_EQ(o.start_value, 0);
    EXPECT_EQ(o.end_value, 127);
    choose_controller_fill_preset(o, 1, false);
    EXPECT_EQ(o.controller, 7);
    EXPECT_EQ(o.start_value, 127);

    CEventList list;
    fill_controller_events(list, 0, 480, o);
    const uint32_t events = list.count() - 1;
    // A fall from 127 to 0 takes 128 values, about one event for each.
    EXPECT_GE(events, 127u);
    EXPECT_LE(events, 129u);
    EXPECT_EQ(list[0].data2, 127);
    EXPECT_EQ(list[events - 1].clocks, 479u);
    EXPECT_EQ(list[events - 1].data2, 0);
}
