// The piano roll's note tools without a window: what a press at a point of a note
// grabs and what its release changes, the rubber band's selection modes, the Draw
// tool's note, erase marks that leave the list untouched until released, scrubbing's
// 128 sounding notes, and the hover text.
#include "core/pianoroll/CPianoRollModel.h"
#include "core/document/CUndoManager.h"
#include "core/pianoroll/piano_roll_notes.h"
#include "core/pianoroll/piano_roll_tools.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"
#include "document/song_undo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

CVorbelDoc* const SOME_DOC = reinterpret_cast<CVorbelDoc*>(0x10);   // never dereferenced here

struct NoteTools : ::testing::Test {
    CSong song;
    CUndoManager* undo = nullptr;
    CPianoRollModel model;

    void SetUp() override {
        undo = give_song_undo(song);
        track().m_kind = TRACK_KIND_MIDI;
        model.m_top_note = 71;
        model.set_v_level(9);   // 10-pixel rows
        model.set_h_level(0);   // 1 clock a pixel
    }
    void TearDown() override {
        song.m_undo_manager = nullptr;
        delete undo;
    }
    CSongTrack& track() { return *song.m_tracks.get_at(0); }
    CEventList& list() { return track().m_event_list; }
    EVENT32& note(std::uint32_t clocks, std::uint8_t pitch = 60, std::uint16_t dur = 60) {
        return *list().append_event(clocks, 0x90, pitch, 100, dur);
    }
    void attach() { ASSERT_TRUE(model.attach_track(&list(), &song, SOME_DOC)); }
    std::vector<EVENT32> snapshot() { return {list().events(), list().events() + list().count()}; }
    int row_middle(int pitch) const { return model.y_of(pitch) + 5; }
};

bool same_events(const std::vector<EVENT32>& a, const CEventList& b) {
    return a.size() == b.count() && (a.empty() || std::memcmp(a.data(), b.events(), a.size() * sizeof(EVENT32)) == 0);
}

}  // namespace

// A press on a note 30, 100 or 2 pixels wide grabs a zone by where it lands; its
// release then changes the pitch, the time (snapped) or the duration (not snapped).
TEST_F(NoteTools, ZonesOfNotesByWidthAndWhatTheirDragsChange) {
    struct Case {
        std::uint16_t dur;   // at 1 clock a pixel: 31 clocks are 30 pixels from edge to edge
        int press_x;         // from the note's left edge
        int zone;
    } cases[] = {
        {31, 10, PR_ZONE_MOVE},  {31, 11, PR_ZONE_PITCH},  {31, 20, PR_ZONE_PITCH}, {31, 21, PR_ZONE_DURATION},
        {101, 25, PR_ZONE_MOVE}, {101, 26, PR_ZONE_PITCH}, {101, 75, PR_ZONE_PITCH}, {101, 76, PR_ZONE_DURATION},
        {3, 0, PR_ZONE_DURATION}, {3, 2, PR_ZONE_DURATION},
    };
    for (const Case& c : cases) {
        list().free_events();
        note(1000, 60, c.dur);
        note(2000, 64);
        attach();
        model.m_left_clock = 960;
        const RECT r = piano_roll_note_rect(model, &list()[0], false);
        const POINT press{r.left + c.press_x, row_middle(60)};
        ASSERT_EQ(piano_roll_hit_test(model, press), &list()[0]) << c.dur << " " << c.press_x;
        const int zone = piano_roll_grab_zone(press.x, r);
        EXPECT_EQ(zone, c.zone) << c.dur << " " << c.press_x;
        // Released 100 pixels right and 2 rows up.
        const POINT release{press.x + 100, press.y - 20};
        const int items = undo->undo_count();
        ASSERT_TRUE(piano_roll_finish_note_drag(model, 0, zone, release, press.x - r.left));
        EXPECT_EQ(undo->undo_count(), items + 1);
        const EVENT32& moved = list()[0];
        switch (zone) {
            case PR_ZONE_PITCH:
                EXPECT_EQ(moved.data1, 62);
                EXPECT_EQ(undo->undo_name(), PR_UNDO_EDIT_PITCH);
                break;
            case PR_ZONE_MOVE:
                EXPECT_EQ(moved.clocks, 1080u);   // 1100 snapped to 60
                EXPECT_EQ(undo->undo_name(), PR_UNDO_EDIT_TIME);
                break;
            default:
                EXPECT_EQ(+moved.dur, c.press_x + 100);   // not snapped
                EXPECT_EQ(undo->undo_name(), PR_UNDO_EDIT_DURATION);
                break;
        }
    }
}

TEST_F(NoteTools, DragResultsAtTheirLimits) {
    note(600, 60, 200);
    note(900, 62);
    attach();
    model.m_left_clock = 480;
    // A resize released left of the note's start leaves 3 clocks.
    EXPECT_TRUE(piano_roll_finish_note_drag(model, 0, PR_ZONE_DURATION, POINT{10, 0}, 0));
    EXPECT_EQ(+list()[0].dur, 3);
    // A pitch drag released above note 127 or below note 0 stops at the range's end.
    model.m_top_note = 127;
    EXPECT_TRUE(piano_roll_finish_note_drag(model, 0, PR_ZONE_PITCH, POINT{0, -45}, 0));
    EXPECT_EQ(list()[0].data1, 127);
    EXPECT_TRUE(piano_roll_finish_note_drag(model, 0, PR_ZONE_PITCH, POINT{0, 1300}, 0));
    EXPECT_EQ(list()[0].data1, 0);
    // A move that snaps back to the note's own clock records nothing.
    const int items = undo->undo_count();
    EXPECT_FALSE(piano_roll_finish_note_drag(model, 0, PR_ZONE_MOVE, POINT{120 + 29, 0}, 0));
    EXPECT_EQ(undo->undo_count(), items);
    // A move past a later note keeps the list in clock order.
    EXPECT_TRUE(piano_roll_finish_note_drag(model, 0, PR_ZONE_MOVE, POINT{600, 0}, 0));
    EXPECT_EQ(list()[0].clocks, 900u);
    EXPECT_EQ(list()[1].clocks, 1080u);
    EXPECT_EQ(list()[1].data1, 0);
    // The outline of a duration drag never gets narrower than 3 pixels.
    const RECT start{100, 0, 150, 10};
    EXPECT_EQ(piano_roll_drag_outline(model, PR_ZONE_DURATION, list()[0], start, POINT{20, 5}, 0).right, 103);
    EXPECT_EQ(piano_roll_drag_outline(model, PR_ZONE_MOVE, list()[0], start, POINT{70, 5}, 20).left, 50);
}

// A Draw click inserts the last drawn duration at the snapped clock; a drag gives its own.
TEST_F(NoteTools, DrawnNotes) {
    note(0, 50);
    attach();
    EVENT32 drawn{};
    ASSERT_TRUE(piano_roll_draw_template(model, POINT{95, row_middle(65)}, drawn));
    EXPECT_EQ(drawn.clocks, 120u);   // 95 snapped to 60
    EXPECT_EQ(drawn.status, 0x90);
    EXPECT_EQ(drawn.data1, 65);
    EXPECT_EQ(drawn.data2, 90);
    EXPECT_EQ(piano_roll_drawn_duration(model, drawn, false, 400, 120), 120);
    EXPECT_EQ(piano_roll_drawn_duration(model, drawn, true, 400, 120), 280);
    EXPECT_EQ(piano_roll_drawn_duration(model, drawn, true, 50, 120), 3);
    model.set_h_level(8);
    EXPECT_EQ(piano_roll_drawn_duration(model, drawn, true, 5000, 120), 65535);
    drawn.dur = 120;
    const int items = undo->undo_count();
    ASSERT_NE(piano_roll_insert_drawn(model, drawn), nullptr);
    EXPECT_EQ(undo->undo_count(), items + 1);
    EXPECT_EQ(undo->undo_name(), PR_UNDO_ADD_NOTE);
    ASSERT_EQ(list().count(), 3u);
    EXPECT_EQ(list()[1].data1, 65);
    EXPECT_EQ(list()[2].status, EV_END_OF_TRACK);
    // Below note 0 nothing can be drawn.
    model.m_top_note = 3;
    EXPECT_FALSE(piano_roll_draw_template(model, POINT{0, 45}, drawn));
}

// Marks hide notes without touching the list; releasing removes them with one undo item.
TEST_F(NoteTools, ErasingEveryNoteLeavesNoEventsAndUnreleasedMarksChangeNothing) {
    note(0, 60);
    note(0, 62);
    note(240, 60);
    attach();
    const std::vector<EVENT32> before = snapshot();
    for (POINT p : {POINT{10, row_middle(60)}, POINT{10, row_middle(62)}, POINT{250, row_middle(60)}})
        EXPECT_TRUE(piano_roll_mark_erased(model, p));
    EXPECT_FALSE(piano_roll_mark_erased(model, POINT{10, row_middle(60)}));   // marked notes are not hit again
    EXPECT_TRUE(same_events(before, list()));
    int shown = 0;
    piano_roll_visible_notes(model, 500, 200, [&](const PIANO_ROLL_NOTE_CELL&) { ++shown; });
    EXPECT_EQ(shown, 0);
    // An unreleased drag (Esc, lost capture) only drops the marks.
    model.m_erase_marks.clear();
    EXPECT_TRUE(same_events(before, list()));
    for (std::uint32_t i = 0; i < list().count(); ++i) EXPECT_NE(list()[i].status, 0xFA);
    EXPECT_FALSE(piano_roll_erase_marked(model));

    const int items = undo->undo_count();
    piano_roll_mark_erased(model, POINT{10, row_middle(62)});
    ASSERT_TRUE(piano_roll_erase_marked(model));
    EXPECT_EQ(undo->undo_count(), items + 1);
    EXPECT_EQ(undo->undo_name(), PR_UNDO_ERASE_NOTES);
    ASSERT_EQ(list().count(), 3u);
    EXPECT_EQ(list()[0].data1, 60);
    EXPECT_EQ(list()[1].clocks, 240u);
    EXPECT_TRUE(model.m_erase_marks.empty());

    piano_roll_mark_erased(model, POINT{10, row_middle(60)});
    piano_roll_mark_erased(model, POINT{250, row_middle(60)});
    ASSERT_TRUE(piano_roll_erase_marked(model));
    EXPECT_EQ(list().count(), 0u);   // not even the End Of Track
}

TEST_F(NoteTools, ScrubbingSoundsAtMost128NotesAndStopsThemAll) {
    for (int i = 0; i < 140; ++i) note(100, std::uint8_t(i % 128), 100);
    note(150, 60, 10);
    note(400, 61);
    attach();
    std::vector<std::pair<int, int>> sent;   // status, note
    const auto send = [&](std::uint8_t s, std::uint8_t n, std::uint8_t) { sent.emplace_back(s, n); };
    CPianoRollScrub scrub;
    scrub.start(model, 150, send);
    EXPECT_EQ(scrub.sounding(), 128u);
    EXPECT_EQ(sent.size(), 128u);
    for (const auto& m : sent) EXPECT_EQ(m.first, 0x90);
    // Past the chord: all of it stops; the short note at 150 lasts until 160.
    sent.clear();
    scrub.move(model, 405, send);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), std::pair<int, int>(0x80, 0)), 1);
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](auto& m) { return m.first == 0x80; }), 128);
    EXPECT_EQ(sent.back(), std::make_pair(0x90, 61));
    EXPECT_EQ(scrub.sounding(), 1u);
    sent.clear();
    scrub.stop(send);
    EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{0x80, 61}}));
    EXPECT_FALSE(scrub.active());
}

TEST_F(NoteTools, RubberBandModes) {
    note(0, 60);
    note(0, 61);
    note(240, 60);
    note(960, 70);
    attach();
    const RECT band = piano_roll_band_rect(model, 0, 61, 100, 60);   // both rows, first 100 clocks
    EXPECT_EQ(band.top, model.y_of(61));
    EXPECT_EQ(band.bottom, model.y_of(60) + 10);
    auto selected = [&] {
        std::string s;
        for (std::uint32_t i = 0; i + 1 < list().count(); ++i) s += list()[i].flags & EVF_SELECTED ? '1' : '0';
        return s;
    };
    list()[1].flags |= EVF_SELECTED;
    list()[3].flags |= EVF_SELECTED;
    // Ctrl removes the touched notes' selection and leaves the rest.
    EXPECT_TRUE(piano_roll_band_select(model, band, piano_roll_select_mode(true, false, false)));
    EXPECT_EQ(selected(), "0001");
    EXPECT_FALSE(piano_roll_band_select(model, band, PR_SELECT_REMOVE));   // nothing changed: no notice
    // Alt inverts them.
    list()[0].flags |= EVF_SELECTED;
    EXPECT_TRUE(piano_roll_band_select(model, band, piano_roll_select_mode(false, false, true)));
    EXPECT_EQ(selected(), "0101");
    // A plain band replaces the selection.
    EXPECT_TRUE(piano_roll_band_select(model, band, piano_roll_select_mode(false, false, false)));
    EXPECT_EQ(selected(), "1100");
    // Shift with a time selection: the time selection becomes marked events first.
    song.set_selection(900, 1000, false, nullptr);
    const RECT later = piano_roll_band_rect(model, 200, 60, 300, 60);
    EXPECT_TRUE(piano_roll_band_select(model, later, piano_roll_select_mode(false, true, false)));
    EXPECT_FALSE(song.has_selection());
    EXPECT_EQ(selected(), "0011");
}

TEST_F(NoteTools, HoverTextOfANote) {
    EVENT32& n = note(600, 60, 90);
    n.status = 0x92;
    attach();
    const std::string text = piano_roll_hover_text(model, &list()[0]);
    EXPECT_EQ(text.rfind("Time:2.2.000  Note:C5  Ch:3  Vel:100  Dur:90  ", 0), 0u) << text;
    EXPECT_EQ(piano_roll_hover_text(model, nullptr), "");
}
