// The controller lane without a window: drawing a controller or pitch-wheel curve and
// merging it, erasing a stretch, dragging velocities (which notes, the lowest value),
// the undo item of each drag, cancelling, and what the lane and its legend draw.
#include "common/song_riff.h"
#include "core/pianoroll/CPianoRollModel.h"
#include "core/document/CUndoManager.h"
#include "core/pianoroll/piano_roll_lane.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"
#include "document/song_undo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

CVorbelDoc* const SOME_DOC = reinterpret_cast<CVorbelDoc*>(0x10);   // never dereferenced here
// At a height of 128 each pixel row stands for one value, 127 - y, so y 27 means 100 and y 127
// means 0. The expected values in the drag tests follow from this.
constexpr int W = 400, H = 128;

// Tests fill the first track's list, attach the model with a lane kind and tool, and send the lane
// a press, moves and a release or cancel in pixels. The lane reads kind, controller, tool and
// scale from the model and edits the attached list. Velocities change during the moves, while a
// controller or bend drag reports its change at release. The results are checked in the list, in
// the undo manager and in the notice and modified values that end a drag.
struct PianoRollLane : ::testing::Test {
    CSong song;
    CUndoManager* undo = nullptr;
    CPianoRollModel model;
    // The lane is built on the model, so the model must be declared before it.
    CPianoRollLane lane{model};

    void SetUp() override {
        undo = give_song_undo(song);
        song.m_tracks.get_at(0)->m_kind = TRACK_KIND_MIDI;
    }
    void TearDown() override {
        song.m_undo_manager = nullptr;
        delete undo;
    }
    CEventList& list() { return song.m_tracks.get_at(0)->m_event_list; }
    // Sorting after each append lets a test add events in any order and still index them by clock.
    void add(std::uint32_t clocks, std::uint8_t status, std::uint8_t data1, std::uint8_t data2, std::uint16_t dur = 3) {
        list().append_event(clocks, status, data1, data2, dur);
        list().sort_by_clocks();
    }
    // Attached at 4 clocks per pixel from clock 0: x = clock / 4.
    void attach(int kind, int controller = 0, int tool = PR_TOOL_EDIT) {
        ASSERT_TRUE(model.attach_track(&list(), &song, SOME_DOC));
        model.set_h_level(2);
        model.m_left_clock = 0;
        model.m_lane_kind = kind;
        model.m_lane_controller = controller;
        model.m_tool = tool;
    }
    // Press at the first point, move through the rest, release.
    PIANO_ROLL_LANE_END drag(const std::vector<POINT>& points) {
        // The path needs at least one point, and the press must be accepted; tests where the lane
        // refuses it call press themselves.
        EXPECT_TRUE(lane.press(points.front(), W, H));
        for (std::size_t i = 1; i < points.size(); ++i) lane.move(points[i], W, H);
        return lane.release();
    }
    // Copies the events up to the end-of-track event, so sizes here are one less than
    // list().count(). Being copies, they also serve as a snapshot to compare with after a drag.
    std::vector<EVENT32> events() {
        std::vector<EVENT32> out;
        for (std::uint32_t i = 0; i < list().count() && list()[i].status != EV_END_OF_TRACK; ++i) out.push_back(list()[i]);
        return out;
    }
    // Durations and flags are not compared. Passing both end iterators makes lists of different
    // lengths unequal.
    static bool same(const std::vector<EVENT32>& a, const std::vector<EVENT32>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const EVENT32& x, const EVENT32& y) {
            return x.clocks == y.clocks && x.status == y.status && x.data1 == y.data1 && x.data2 == y.data2;
        });
    }
};

}  // namespace

TEST_F(PianoRollLane, AFlatDragCreatesOneEventAtTheStartOfTheStretch) {
    struct Case {
        int kind;
        std::uint8_t status, data1;
        const char* undo_name;
    } cases[] = {{LANE_CONTROLLER, 0xB0, 7, "Piano Roll - Edit Controllers"},
                 {LANE_PITCH_WHEEL, 0xE0, 0, "Piano Roll - Edit Pitch Bends"}};
    for (const Case& c : cases) {
        // Both kinds run on one song, so the event drawn by the first case has to be cleared
        // before the second.
        list().free_events();
        add(0, 0x90, 60, 100, 60);
        attach(c.kind, 7);
        const int items = undo->undo_count();
        // Every point lies on row 27, value 100. Thirty moves with the same value give one event,
        // not thirty, because a controller keeps its value until the next event.
        std::vector<POINT> path{{10, 27}};
        for (int x = 11; x <= 40; ++x) path.push_back({x, 27});
        const PIANO_ROLL_LANE_END end = drag(path);
        EXPECT_EQ(end.notice, 2);
        EXPECT_EQ(undo->undo_count(), items + 1);
        EXPECT_EQ(undo->undo_name(), c.undo_name);
        const std::vector<EVENT32> after = events();
        ASSERT_EQ(after.size(), 2u) << c.undo_name;
        const EVENT32& drawn = after[1];
        EXPECT_EQ(drawn.clocks, 44u);   // the first move's x, 11
        EXPECT_EQ(drawn.status, c.status);
        EXPECT_EQ(drawn.data1, c.data1);
        EXPECT_EQ(drawn.data2, 100);
        EXPECT_EQ(+drawn.dur, 3);
        EXPECT_FALSE(lane.dragging());
        EXPECT_TRUE(lane.trace().empty());
    }
}

TEST_F(PianoRollLane, AVerticalDragInOneColumnLeavesTheLastValueAndReplacesTheOldOnes) {
    add(80, 0xB3, 7, 10);    // channel 4, at the column's clock: replaced
    add(80, 0xB0, 10, 10);   // another controller stays
    add(200, 0xB0, 7, 90);   // outside the range stays
    attach(LANE_CONTROLLER, 7);
    // All points share x 20, clock 80, so each move overwrites the column's value and only the
    // last, row 70, remains: 127 - 70 = 57. The old event on channel 4 is matched by controller
    // number alone, and the new one is written as 0xB0.
    const PIANO_ROLL_LANE_END end = drag({{20, 100}, {20, 90}, {20, 50}, {20, 90}, {20, 70}});
    EXPECT_EQ(end.notice, 2);
    const std::vector<EVENT32> after = events();
    ASSERT_EQ(after.size(), 3u);
    // At one clock the list's own events come first.
    EXPECT_EQ(after[0].data1, 10);
    EXPECT_EQ(after[1].clocks, 80u);
    EXPECT_EQ(after[1].status, 0xB0);
    EXPECT_EQ(after[1].data2, 127 - 70);
    EXPECT_EQ(after[2].clocks, 200u);
}

TEST_F(PianoRollLane, APressAndReleaseRecordsAnUndoItemAndChangesNothing) {
    add(40, 0xB0, 7, 64);
    add(60, 0xE2, 0, 80);
    const std::vector<EVENT32> before = events();
    for (int kind : {LANE_CONTROLLER, LANE_PITCH_WHEEL})
        for (int tool : {PR_TOOL_EDIT, PR_TOOL_DRAW, PR_TOOL_ERASE}) {
            attach(kind, 7, tool);
            const int items = undo->undo_count();
            // x 10 is clock 40, exactly where the controller event lies, yet without a move not
            // even the eraser takes it.
            ASSERT_TRUE(lane.press({10, 20}, W, H));
            const PIANO_ROLL_LANE_END end = lane.release();
            EXPECT_EQ(end.notice, 0);
            // modified is true and an undo item exists although no event changed: an accepted
            // press that is released counts as an edit, and only cancel avoids the item.
            EXPECT_TRUE(end.modified);
            EXPECT_EQ(undo->undo_count(), items + 1);
            EXPECT_TRUE(same(events(), before)) << kind << " " << tool;
        }
}

TEST_F(PianoRollLane, ErasingTakesTheControllerOfEveryChannelInTheRangeOnly) {
    add(0, 0x90, 60, 100, 480);
    add(100, 0xB0, 7, 50);
    add(110, 0xB0, 10, 50);
    add(110, 0xE0, 0, 70);
    add(120, 0xB5, 7, 60);
    add(400, 0xB0, 7, 70);
    attach(LANE_CONTROLLER, 7, PR_TOOL_ERASE);
    // A drag from x 20 to 35 (clocks 80..140) right to left and back.
    const PIANO_ROLL_LANE_END end = drag({{20, 5}, {30, 5}, {35, 5}, {25, 9}});
    EXPECT_EQ(end.notice, 2);
    EXPECT_EQ(undo->undo_name(), "Piano Roll - Erase Controllers");
    std::vector<std::uint32_t> left;
    for (const EVENT32& ev : events()) left.push_back(ev.clocks);
    // Controller 7 at 100 and 120 is gone, on channels 1 and 6. The two events at 110 are
    // controller 10 and a bend, which this lane leaves alone. The event at 120 went although the
    // drag ended back at x 25, clock 100, so turning back does not shrink the erased range.
    EXPECT_EQ(left, (std::vector<std::uint32_t>{0, 110, 110, 400}));

    // The pitch wheel lane takes bends of every channel, nothing else.
    add(112, 0xE7, 0, 20);
    attach(LANE_PITCH_WHEEL, 0, PR_TOOL_ERASE);
    drag({{20, 5}, {35, 5}});
    EXPECT_EQ(undo->undo_name(), "Piano Roll - Erase Pitch Bends");
    for (const EVENT32& ev : events()) EXPECT_FALSE(is_pitch_bend_status(ev.status));
    // The note, controller 10 at 110 and controller 7 at 400 remain; the bends at 110 and 112 on
    // two channels are gone.
    EXPECT_EQ(events().size(), 3u);
}

TEST_F(PianoRollLane, VelocityDragsChangeTheEligibleNotesWithOneUndoItem) {
    add(0, 0x90, 60, 100, 60);
    add(40, 0x91, 62, 100, 60);
    add(80, 0x90, 64, 100, 60);
    add(400, 0x90, 65, 100, 60);
    attach(LANE_VELOCITY);
    const int items = undo->undo_count();
    // The lowest row of a 128-pixel lane gives 1, not 0.
    ASSERT_TRUE(lane.press({0, 50}, W, H));
    // The notes lie at x 0, 10, 20 and 100. A move gives the notes it passes the value of its new
    // row, not a slope from the last point, so the first three all get 1, whatever their channel.
    // The one at x 100 is not reached.
    EXPECT_TRUE(lane.move({20, 127}, W, H));
    EXPECT_FALSE(lane.move({20, 127}, W, H));   // nothing new: no second notice
    const PIANO_ROLL_LANE_END end = lane.release();
    // The moves have already reported the new velocities, so the release has no notice left to
    // give and only says that the song was modified.
    EXPECT_EQ(end.notice, 0);
    EXPECT_TRUE(end.modified);
    EXPECT_EQ(undo->undo_count(), items + 1);
    EXPECT_EQ(undo->undo_name(), "Piano Roll - Edit Velocities");
    std::vector<int> velocities;
    for (const EVENT32& ev : events()) velocities.push_back(ev.data2);
    EXPECT_EQ(velocities, (std::vector<int>{1, 1, 1, 100}));

    // With a time selection only the notes inside it; then by the marks.
    song.set_selection(40, 80, false, nullptr);
    // The drag covers clocks 0 to 100, but the selection 40..80 leaves out its own end, so only
    // the note at 40 changes: 127 - 10 = 117.
    drag({{0, 10}, {25, 10}});
    velocities.clear();
    for (const EVENT32& ev : events()) velocities.push_back(ev.data2);
    EXPECT_EQ(velocities, (std::vector<int>{1, 117, 1, 100}));
    // An empty range means no time selection, so the mark set next decides. The drag then passes
    // all four notes, and only the marked one at x 100 gets 127.
    song.set_selection(0, 0, false, nullptr);
    list()[3].flags |= EVF_SELECTED;
    drag({{0, 0}, {110, 0}});
    velocities.clear();
    for (const EVENT32& ev : events()) velocities.push_back(ev.data2);
    EXPECT_EQ(velocities, (std::vector<int>{1, 117, 1, 127}));
}

TEST_F(PianoRollLane, TheEraserDoesNothingOverVelocities) {
    add(0, 0x90, 60, 100, 60);
    attach(LANE_VELOCITY, 0, PR_TOOL_ERASE);
    const int items = undo->undo_count();
    // A refused press starts no drag, so the move and release that follow must do nothing either
    // and leave no undo item.
    EXPECT_FALSE(lane.press({0, 120}, W, H));
    EXPECT_FALSE(lane.move({30, 120}, W, H));
    EXPECT_EQ(lane.release().notice, 0);
    EXPECT_EQ(undo->undo_count(), items);
    EXPECT_EQ(list()[0].data2, 100);
}

TEST_F(PianoRollLane, ACancelledDragLeavesTheListAndTheUndoListAsBefore) {
    add(0, 0x90, 60, 100, 60);
    add(40, 0xB0, 7, 64);
    const std::vector<EVENT32> before = events();
    const int items = undo->undo_count();
    attach(LANE_VELOCITY);
    ASSERT_TRUE(lane.press({0, 10}, W, H));
    EXPECT_TRUE(lane.move({5, 60}, W, H));
    // Read before the drag ends: the velocity is already 127 - 60 = 67 in the list, which is why
    // cancel has to put the old one back.
    EXPECT_EQ(list()[0].data2, 67);
    EXPECT_EQ(lane.cancel().notice, 1);   // the velocities went back
    EXPECT_TRUE(same(events(), before));
    EXPECT_EQ(undo->undo_count(), items);

    for (int tool : {PR_TOOL_EDIT, PR_TOOL_ERASE}) {
        attach(LANE_CONTROLLER, 7, tool);
        ASSERT_TRUE(lane.press({0, 10}, W, H));
        // The drag passes x 10, where the controller event lies, so a release would have changed
        // the list with either tool. Cancel gives notice 0 here, unlike the velocity drag above.
        lane.move({30, 20}, W, H);
        const PIANO_ROLL_LANE_END end = lane.cancel();
        EXPECT_EQ(end.notice, 0);
        EXPECT_FALSE(end.modified);
        EXPECT_FALSE(lane.dragging());
        EXPECT_TRUE(same(events(), before));
        EXPECT_EQ(undo->undo_count(), items);
    }
}

TEST_F(PianoRollLane, TheLaneDrawsBarsAndMarkersOnePixelRightOfTheirClock) {
    add(8, 0xB0, 7, 0);
    add(16, 0xB0, 7, 27);
    add(16, 0xB0, 8, 27);   // another controller: not shown
    add(24, 0xE0, 0, 64);
    add(24, 0xE0, 5, 64);   // not the exact centre: a bar of one row
    add(32, 0xE0, 0, 96);
    add(4000, 0xB0, 7, 27);   // right of the lane
    attach(LANE_CONTROLLER, 7);
    // The lane is 100 pixels wide and 120 high. Clock 8 gives x 8 / 4 + 1 = 3, and value 27 gives
    // row 127 - 27 = 100 whatever the height. Value 0 would fall on row 127, below this lane, so
    // its marker is held at the bottom edge. Clock 4000 would be far past the width.
    auto marks = piano_roll_lane_marks(model, 100, 120);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_TRUE(marks[0].marker);
    EXPECT_EQ(marks[0].x, 3);
    EXPECT_EQ(marks[0].top, 116);   // on the bottom edge of a 120-pixel lane
    EXPECT_EQ(marks[0].bottom, 120);
    EXPECT_FALSE(marks[1].marker);
    EXPECT_EQ(marks[1].top, 100);
    // Marks are worked out from the model on each call, so a change of lane kind needs no new
    // attach.
    model.m_lane_kind = LANE_PITCH_WHEEL;
    marks = piano_roll_lane_marks(model, 100, 120);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_TRUE(marks[0].marker);
    EXPECT_EQ(marks[0].top, 62);
    EXPECT_EQ(marks[0].bottom, 67);
    EXPECT_FALSE(marks[1].marker);
    EXPECT_EQ(marks[2].top, 31);   // from the value's row down to the centre line
    EXPECT_EQ(marks[2].bottom, 65);

    // Velocity guides mark the values 120, 100 and 80; the next, 60 on row 67, falls outside a
    // height of 60. Pitch-wheel guides sit at the quarters of the height instead.
    EXPECT_EQ(piano_roll_lane_guides(LANE_VELOCITY, 60), (std::vector<int>{7, 27, 47}));
    EXPECT_EQ(piano_roll_lane_guides(LANE_PITCH_WHEEL, 128), (std::vector<int>{32, 64, 96}));
}

TEST_F(PianoRollLane, TheLegendNeverLabelsZeroAndShowsThePitchWheelAroundTheCentre) {
    for (int height : {128, 127, 90, 20}) {
        const PIANO_ROLL_LEGEND legend = piano_roll_lane_legend(LANE_CONTROLLER, height);
        for (const PIANO_ROLL_LEGEND_LABEL& label : legend.labels) {
            EXPECT_NE(label.text, "0") << height;
            // Labels keep the scale of one row per value at every height: a shorter lane loses its
            // low values instead of squeezing them.
            EXPECT_EQ(label.text, std::to_string(127 - label.y));
            EXPECT_LT(label.y, height);
        }
    }
    const PIANO_ROLL_LEGEND full = piano_roll_lane_legend(LANE_VELOCITY, 128);
    // The last line, row 127, is value 0. It is drawn but gets no label, hence seven lines and six
    // labels.
    EXPECT_EQ(full.line_ys, (std::vector<int>{7, 27, 47, 67, 87, 107, 127}));
    EXPECT_EQ(full.labels.size(), 6u);
    EXPECT_EQ(full.labels.front().text, "120");
    EXPECT_EQ(full.labels.back().text, "20");

    const PIANO_ROLL_LEGEND wheel = piano_roll_lane_legend(LANE_PITCH_WHEEL, 128);
    // The two extremes are labelled at the top and bottom rows but have no line, so there are five
    // labels and three lines.
    ASSERT_EQ(wheel.labels.size(), 5u);
    EXPECT_EQ(wheel.labels[0].text, "8191");
    EXPECT_EQ(wheel.labels[0].align, 0);
    EXPECT_EQ(wheel.labels[2].text, "0");
    EXPECT_EQ(wheel.labels[2].y, 64);
    EXPECT_EQ(wheel.labels[4].text, "-8192");
    EXPECT_EQ(wheel.labels[4].y, 127);
    EXPECT_EQ(wheel.labels[4].align, 2);
    EXPECT_EQ(wheel.line_ys, (std::vector<int>{32, 64, 96}));
    EXPECT_EQ(wheel.indent_chars, 7);
}

TEST_F(PianoRollLane, InARiffVelocitiesFollowTheMarksNotTheSongsSelection) {
    const SONG_RIFF made = add_song_riff(song);
    ASSERT_NE(made.riff, nullptr);
    BAND_STYLE& band = *made.band;
    MUSICIAN_STYLE& musician = *made.musician;
    RIFF& riff = *made.riff;
    riff.events.clear();
    for (std::uint32_t clock : {0u, 40u}) {
        EVENT32 ev{};
        ev.clocks = clock;
        ev.status = 0x90;
        ev.data1 = 60;
        ev.data2 = 100;
        ev.dur = 30;
        // Inserting at count() appends, which keeps the notes in clock order.
        riff.events.insert(riff.events.count(), ev, 1);
    }
    CEventList working;
    // Attaching loads the riff's events into the working list; the edits below are read from
    // there.
    ASSERT_TRUE(model.attach_riff(&working, &song, SOME_DOC, &band, &musician, &musician.grooves[0], &riff));
    model.set_h_level(2);
    model.m_lane_kind = LANE_VELOCITY;
    song.set_selection(40, 80, false, nullptr);   // the song's, not the riff's
    const int items = undo->undo_count();
    // Row 37 is value 90. If the song's selection counted, the note at 0 would keep 100; both
    // notes change because nothing in the riff is marked.
    ASSERT_TRUE(lane.press({0, 37}, W, H));
    lane.move({20, 37}, W, H);
    lane.release();
    EXPECT_EQ(undo->undo_count(), items + 1);   // the riff's item
    EXPECT_EQ(working[0].data2, 90);
    EXPECT_EQ(working[1].data2, 90);
    working[1].flags |= EVF_SELECTED;
    // The drag again passes both notes, but now one is marked, so only that one takes 127 - 47 =
    // 80.
    ASSERT_TRUE(lane.press({0, 47}, W, H));
    lane.move({20, 47}, W, H);
    lane.release();
    EXPECT_EQ(working[0].data2, 90);
    EXPECT_EQ(working[1].data2, 80);
}
