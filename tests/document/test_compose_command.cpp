// The document's compose command without a window: the mode the modifier keys pick,
// the ranges and undo name from the selection and punch range; and the values the
// song-level edit dialogs start from.
#include "core/base/message_boxes.h"
#include "core/document/compose_command.h"
#include "core/document/dialog_start_values.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>

namespace {

TEST(ComposeKeys, EachModifierSumPicksItsMode) {
    struct Case {
        int keys;
        bool ctrl_current;
        int mode;
    };
    const Case cases[] = {
        {0, false, 0}, {1, false, 1}, {1, true, 2}, {2, false, 4}, {3, false, 7},
        {4, false, 3}, {5, false, 6}, {6, false, 5}, {7, false, 0}, {7, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compose_mode_for_keys(c.keys, c.ctrl_current), c.mode) << "keys " << c.keys;
    EXPECT_STREQ(compose_mode_name(1), "Compose Selected Tracks");
    EXPECT_STREQ(compose_mode_name(7), "Compose Progression");
    EXPECT_STREQ(compose_mode_name(8), "");
}

struct ComposePlan : ::testing::Test {
    CSong song;
    void SetUp() override {
        song.m_time_sig_list.set_hold(false);
        song.m_time_sig_list.ensure_start_time_sig();   // 4/4: 480 clocks a measure
        song.m_punch_in = 480;
        song.m_punch_out = 2 * 480 - 1;               // measure 2
    }
};

TEST_F(ComposePlan, WithoutSelectionComposesThePunchRangeNamedByItsExclusiveEnd) {
    const COMPOSE_PLAN plan = plan_compose(song, 0, true);
    EXPECT_EQ(plan.from, 480u);
    EXPECT_EQ(plan.thru, 959u);
    EXPECT_EQ(plan.punch_from, 480u);
    EXPECT_EQ(plan.punch_thru, 959u);
    EXPECT_EQ(plan.name, "Compose 2.1.000 to 3.1.000");
}

TEST_F(ComposePlan, SelectionInsidePunchReplacesOnlyTheSelection) {
    song.set_selection(480 + 120, 480 + 240, false, nullptr);
    const COMPOSE_PLAN plan = plan_compose(song, 4, false);
    EXPECT_EQ(plan.from, 480u);
    EXPECT_EQ(plan.thru, 959u);
    EXPECT_EQ(plan.punch_from, 600u);
    EXPECT_EQ(plan.punch_thru, 719u);
    EXPECT_EQ(plan.name, "Compose Drums 2.2.000 to 2.3.000");
}

TEST_F(ComposePlan, SelectionOutsidePunchFollowsTheSetting) {
    song.set_selection(0, 3 * 480, false, nullptr);
    const COMPOSE_PLAN allowed = plan_compose(song, 0, true);
    EXPECT_EQ(allowed.from, 0u);
    EXPECT_EQ(allowed.thru, 3u * 480 - 1);
    EXPECT_EQ(allowed.punch_from, 0u);
    EXPECT_EQ(allowed.punch_thru, 3u * 480 - 1);
    EXPECT_EQ(allowed.name, "Compose 1.1.000 to 4.1.000");

    const COMPOSE_PLAN punch = plan_compose(song, 0, false);
    EXPECT_EQ(punch.from, 480u);
    EXPECT_EQ(punch.punch_thru, 959u);
}

TEST_F(ComposePlan, TheStatusTextNamesTheMeasuresWrittenAndWhyThose) {
    EXPECT_EQ(compose_status_text(song, plan_compose(song, 0, true)),
              "Composed measure 2 (the punch range; select measures to compose others)");
    song.set_selection(0, 3 * 480, false, nullptr);
    EXPECT_EQ(compose_status_text(song, plan_compose(song, 0, true)), "Composed measures 1 to 3 (the selected measures)");
    EXPECT_EQ(compose_status_text(song, plan_compose(song, 0, false)),
              "Composed measure 2 (the punch range; select measures to compose others)");
    // F7 plays at once while the composer replays (the default): the text says so.
    COMPOSE_PLAN replayed = plan_compose(song, 0, true);
    replayed.replays = true;
    replayed.plays_from = 480;
    EXPECT_EQ(compose_status_text(song, replayed),
              "Composed measures 1 to 3 (the selected measures); playing from measure 2 (Space stops)");
    // New chords from the progression composer are told; so is a Compose Progression Only
    // that wrote none because the composer is off.
    COMPOSE_PLAN chords = plan_compose(song, 0, true);
    chords.chords_written = true;
    EXPECT_EQ(compose_status_text(song, chords),
              "Composed measures 1 to 3 (the selected measures); the progression composer wrote new chords (Edit > "
              "Undo takes them back; Styles > Progression Composer turns it off)");
    COMPOSE_PLAN off = plan_compose(song, 7, true);
    off.progression_off = true;
    EXPECT_EQ(compose_status_text(song, off),
              "Composed measures 1 to 3 (the selected measures); no chords written: the progression composer is off "
              "(Styles > Progression Composer > Enable Progression Composer)");
    // A song without band styles is refused by the driver (with its box): nothing was composed.
    std::vector<std::string> boxes;
    UiHooks hooks;
    hooks.box = [&](BoxKind, const std::string& text) {
        boxes.push_back(text);
        return IDOK;
    };
    const UiHooks saved = set_ui_hooks(hooks);
    const COMPOSE_PLAN refused = run_compose_command(song, 0);
    set_ui_hooks(saved);
    EXPECT_EQ(boxes, std::vector<std::string>{"There are no band styles to compose."});
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(compose_status_text(song, refused), "");
}

TEST(DialogStartValues, SelectionElsePositionAndTheMapsInForce) {
    CSong song;
    song.m_time_sig_list.set_hold(false);
    song.m_key_sig_list.set_hold(false);
    song.m_time_sig_list.ensure_start_time_sig();
    song.m_time_sig_list.append_time_sig(480, 3, 4);   // measure 2 onwards in 3/4: 360 clocks
    EVENT32 key{};
    key.status = EV_KEY_SIG;
    song.m_key_sig_list.insert_key_sig(key);   // C Ionian from the start
    key.clocks = 480;
    key.status = EV_KEY_SIG;
    key.data1 = 3;
    key.data2 = 5;
    key.flags = KEY_SIG_FLATS;
    song.m_key_sig_list.insert_key_sig(key);

    // No selection: the position, and for the key the start of its measure.
    song.set_current_clocks_quiet(480 + 560);   // in the second 3/4 measure
    EXPECT_EQ(selection_or_position(song).from, 1040u);
    EXPECT_EQ(selection_or_position(song).thru, 1040u);
    const KEY_SIG_START k = key_sig_start(song);
    EXPECT_EQ(k.range.from, 840u);
    EXPECT_EQ(k.range.thru, 840u);
    EXPECT_EQ(k.root, 3);
    EXPECT_EQ(k.mode, 5);
    EXPECT_TRUE(k.flats);
    const TIME_SIG_START t = time_sig_start(song);
    EXPECT_EQ(t.measure, 2);
    EXPECT_EQ(t.numerator, 3);
    EXPECT_EQ(t.denominator, 4);

    // A selection gives From and Thru (end excluded); before the key change: C.
    song.set_selection(0, 240, false, nullptr);
    const KEY_SIG_START c = key_sig_start(song);
    EXPECT_EQ(c.range.from, 0u);
    EXPECT_EQ(c.range.thru, 239u);
    EXPECT_EQ(c.root, 0);
    EXPECT_FALSE(c.flats);
    EXPECT_EQ(time_sig_start(song).numerator, 4);

    TEMPO_CHANGES_KEPT kept;
    prepare_tempo_changes_kept(kept);
    EXPECT_EQ(kept.start_tempo, 120);
    EXPECT_EQ(kept.end_tempo, 120);
    EXPECT_EQ(kept.step, 1);
    kept = {90, 100, 5};
    prepare_tempo_changes_kept(kept);
    EXPECT_EQ(kept.start_tempo, 90);
}

TEST(DialogStartValues, InsertMeasuresCountsFromTheSelectionElseKeptValues) {
    CSong song;
    song.m_time_sig_list.set_hold(false);
    song.m_time_sig_list.ensure_start_time_sig();
    song.m_time_sig_list.append_time_sig(480, 3, 4);   // 360-clock measures from measure 2
    INSERT_MEASURES_KEPT kept;

    song.set_current_clocks_quiet(900);   // inside measure 3 (840 .. 1199)
    INSERT_MEASURES_START start = insert_measures_start(song, kept);
    EXPECT_EQ(start.at_clocks, 840u);
    EXPECT_EQ(start.numerator, 3);
    EXPECT_EQ(start.count_measures, 8);
    EXPECT_EQ(start.count_ticks, 480);
    EXPECT_FALSE(start.from_selection);
    EXPECT_EQ(start.tracks_choice, 0);
    start.count_measures = 2;
    keep_insert_measures_counts(kept, start);   // not from a selection: not kept
    EXPECT_EQ(kept.count_measures, 8);

    // A selection from inside measure 2 to inside measure 4: three measures of 3/4.
    song.set_selection(500, 1300, false, nullptr);
    song.m_tracks.get_at(3)->m_selected = 1;
    start = insert_measures_start(song, kept);
    EXPECT_EQ(start.at_clocks, 480u);
    EXPECT_EQ(start.count_measures, 3);
    EXPECT_EQ(start.count_ticks, 3 * 360);
    EXPECT_EQ(start.tracks_choice, 2);
    start.count_measures = 5;
    keep_insert_measures_counts(kept, start);
    EXPECT_EQ(kept.count_measures, 5);
}

}  // namespace
