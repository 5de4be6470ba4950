// The event list editor and the piano roll follow their track through undo and redo of
// Insert Track, which put the tracks back slot by slot: title, rows and edits stay with
// the track; a window whose track is gone closes and says so. Real keys throughout.
#include "gui/app/CMainApp.h"
#include "common/test_support.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "trackswindow/command_support.h"
#include "gui/eventlist/CEventListEditView.h"
#include "gui/eventlist/CEventListGrid.h"
#include "gui/pianoroll/CPianoRollView.h"
#include "gui/tracks/CTracksGrid.h"

#include <wx/aui/tabmdi.h>
#include <wx/uiaction.h>

using namespace tracks_test;

namespace {

class FollowedTrack : public TracksCommandWindow {
protected:
    // A key pressed on the keyboard while `focus` has the focus; null: wherever it is.
    void real_key(wxWindow* focus, int code, int modifiers = wxMOD_NONE) {
        if (focus && wxWindow::FindFocus() != focus) {
            focus->SetFocus();
            ASSERT_TRUE(gui_test::pump_until([focus] { return wxWindow::FindFocus() == focus; }, 1000));
        }
        gui_test::key(code, modifiers);
    }
    CSongTrack& named_track(int row, const char* name, int note) {
        CSongTrack& t = midi_track(row, 0, row);
        t.m_name = name;
        t.m_event_list[0].data1 = std::uint8_t(note);
        return t;
    }
    template <class VIEW>
    std::vector<VIEW*> windows() const {
        std::vector<VIEW*> out;
        for (wxView* v : doc->GetViewsVector())
            if (auto* w = dynamic_cast<VIEW*>(v)) out.push_back(w);
        return out;
    }
    static std::string title(wxView* v) {
        return static_cast<wxAuiMDIChildFrame*>(v->GetFrame())->GetTitle().utf8_string();
    }
    // Both windows show the track at the row, under its number and name.
    void expect_shown(CEventListEditView* editor, CPianoRollView* roll, int row) {
        const std::string label = "(track " + std::to_string(row + 1) + ": " + track(row).m_name + ")";
        EXPECT_EQ(editor->list(), &track(row).m_event_list);
        EXPECT_EQ(roll->list(), &track(row).m_event_list);
        EXPECT_NE(title(editor).find(label), std::string::npos) << title(editor);
        EXPECT_NE(title(roll).find(label), std::string::npos) << title(roll);
    }
    // A click on the first event of the editor, which takes the keys.
    void click_first_row(CEventListGrid* rows) {
        wxRect rect;
        rows->get_cell_rect(rect, 0, 1);
        EXPECT_TRUE(gui_test::click_at(rows, rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
        ASSERT_TRUE(gui_test::pump_until([rows] { return wxWindow::FindFocus() == rows; }, 1000));
        EXPECT_EQ(rows->current_row(), 0);
    }
    // Makes the row current and opens (or brings forward) its window with the key.
    void open_for_row(int row, int key) {
        run(cmd::VIEW_TRACKS);
        go_to(row, TRACK_NAME);
        real_key(grid, key, wxMOD_CONTROL);
    }

};

TEST_F(FollowedTrack, EditorAndPianoRollFollowTheirTrackThroughUndoAndRedoOfInsertTrack) {
    named_track(0, "Bass", 36);
    CSongTrack& piano = named_track(1, "Piano", 60);
    named_track(2, "Guitar", 64);
    const std::uint32_t piano_id = piano.m_id;
    open_for_row(1, 'E');
    open_for_row(1, 'P');
    ASSERT_EQ(windows<CEventListEditView>().size(), 1u);
    ASSERT_EQ(windows<CPianoRollView>().size(), 1u);
    CEventListEditView* editor = windows<CEventListEditView>()[0];
    CPianoRollView* roll = windows<CPianoRollView>()[0];
    expect_shown(editor, roll, 1);

    // Insert Track before the piano, then undo and redo it from the tracks window.
    run(cmd::VIEW_TRACKS);
    go_to(1, TRACK_NAME);
    real_key(grid, WXK_INSERT);
    ASSERT_EQ(undo().undo_name(), "Insert Track");
    expect_shown(editor, roll, 2);
    real_key(grid, 'Z', wxMOD_CONTROL);
    ASSERT_EQ(track(1).m_id, piano_id);
    expect_shown(editor, roll, 1);
    EXPECT_EQ(editor->grid()->event_at(0)->data1, 60);
    real_key(grid, 'Y', wxMOD_CONTROL);
    ASSERT_EQ(track(2).m_id, piano_id);
    expect_shown(editor, roll, 2);
    real_key(grid, 'Z', wxMOD_CONTROL);
    expect_shown(editor, roll, 1);

    // The keys bring the same windows forward, and their edits land in the piano's track.
    open_for_row(1, 'P');
    ASSERT_EQ(windows<CPianoRollView>().size(), 1u);
    real_key(nullptr, 'v');   // one step louder
    EXPECT_EQ(track(1).m_event_list[0].data2, 101);
    open_for_row(1, 'E');
    ASSERT_EQ(windows<CEventListEditView>().size(), 1u);
    click_first_row(windows<CEventListEditView>()[0]->grid());
    real_key(nullptr, WXK_DELETE);
    EXPECT_LT(track(1).m_event_list.count(), 2u) << "the piano's only note deleted";
    EXPECT_EQ(track(2).m_event_list.count(), 2u);
    EXPECT_EQ(track(2).m_event_list[0].data2, 100);
    EXPECT_EQ(track(2).m_event_list[0].data1, 64);
}

TEST_F(FollowedTrack, WindowsOfATrackThatUndoTakesAwayCloseAndSaySo) {
    named_track(0, "Bass", 36);
    named_track(1, "Piano", 60);
    run(cmd::VIEW_TRACKS);
    go_to(1, TRACK_NAME);
    real_key(grid, WXK_INSERT);
    open_for_row(1, 'E');   // on the new blank track
    open_for_row(1, 'P');
    ASSERT_EQ(windows<CEventListEditView>().size(), 1u);
    ASSERT_EQ(windows<CPianoRollView>().size(), 1u);
    test::BoxRecorder boxes;
    run(cmd::VIEW_TRACKS);
    real_key(grid, 'Z', wxMOD_CONTROL);
    ASSERT_TRUE(gui_test::pump_until(
        [&] { return windows<CEventListEditView>().empty() && windows<CPianoRollView>().empty(); }, 3000));
    ASSERT_EQ(boxes.boxes.size(), 2u);
    std::vector<std::string> texts{boxes.boxes[0].text, boxes.boxes[1].text};
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"The track of this event list no longer exists. Its window is closed.",
                                               "The track of this piano roll no longer exists. Its window is closed."}));
}

}  // namespace
