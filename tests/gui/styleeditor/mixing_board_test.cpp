// The band style's mixer tab (knobs, steppers and the level fader worked with the
// mouse) and its board window, and the riff's piano roll tab with its copy back into
// the riff, the event list editor and undo.
#include "core/app/shell_state.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "core/base/error_codes.h"
#include "gui/controls/CBitmapPanel.h"
#include "gui/controls/window_messages.h"
#include "core/mixingboard/CBoardElement.h"
#include "core/mixingboard/CBoardElementGroup.h"
#include "core/document/CUndoManager.h"
#include "core/mixingboard/band_style_mix.h"
#include "core/mixingboard/board_kinds.h"
#include "core/document/document_hints.h"
#include "document/style_store_builder.h"
#include "gui/document/CHintObject.h"
#include "gui/document/CVorbelDoc.h"
#include "core/fileio/midi_clipboard.h"
#include "core/fileio/song_files.h"
#include "gui_test_support.h"
#include "core/midi/style_patches.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CEditBandStyleFormMix.h"
#include "gui/styleeditor/CEditRiffFormPianoRoll.h"
#include "gui/mixingboard/CMixingBoardWnd.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "style_editor_fixture.h"
#include "gui/base/command_ids.h"
#include "gui/base/engine_messages.h"
#include "gui/eventlist/CEventListDlg.h"
#include "gui/pianoroll/CPianoRollEditArea.h"
#include "gui/pianoroll/CPianoRollKeys.h"
#include "gui/pianoroll/CPianoRollToolbar.h"
#include "gui/pianoroll/CPianoRollWnd.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// The style editor on an empty song; each test fills the style store it needs.
class StylePages : public StyleEditor {
protected:
    void SetUp() override {
        doc = wxGetApp().new_empty_song();
        ASSERT_NE(doc, nullptr);
        gui_test::pump_until_idle();
    }
    void TearDown() override {
        StyleEditor::TearDown();
        g_allow_riff_event_list_editor = saved_allow;
    }
    // The band style's mixer tab, through the tree and the header bar.
    CEditBandStyleFormMix* open_mix_page(int b) {
        open_with_ctrl_3();
        return show_mix_page(b);
    }
    CEditBandStyleFormMix* show_mix_page(int b) {
        click_node(band(b).id);
        click_tab(BAND_STYLE_PAGE_MIX);
        auto* page = dynamic_cast<CEditBandStyleFormMix*>(view->page());
        EXPECT_NE(page, nullptr);
        return page;
    }
    CBoardElement& element(CMixingBoardWnd* board, int strip, int id) {
        CBoardElementGroup& g = *board->get_group(strip);
        for (int i = 0; i < g.element_count(); ++i)
            if (g.get_element(i)->m_index == id) return *g.get_element(i);
        ADD_FAILURE() << "no element " << id;
        return *g.get_element(0);
    }
    // What a display shows.
    std::string shown_text(CMixingBoardWnd* board, int strip, int id) {
        const CBoardElement& e = element(board, strip, id);
        return digits_text(*board_block<BOARD_DIGITS_BLOCK>(e, BOARD_KIND_DIGITS), e.m_value);
    }
    // A drag with the left button from one board point over others.
    void drag(CMixingBoardWnd* board, POINT from, std::initializer_list<POINT> over) {
        std::vector<wxPoint> path;
        for (const POINT& p : over) path.emplace_back(p.x, p.y);
        EXPECT_TRUE(gui_test::drag(board, wxPoint(from.x, from.y), path)) << "the press reached no window";
    }

    int saved_allow = g_allow_riff_event_list_editor;
};

TEST_F(StylePages, MixPageKnobsSteppersAndFaderWriteTheMusician) {
    ASSERT_TRUE(fill_style_store(song(), {1, 3, 1, 0, 1}));
    MUSICIAN_STYLE& m = musician(0, 1);
    m.chorus = 200;
    m.pan = 64;
    m.level_offset_2 = 0;
    m.style_level_offset = 0;
    doc->Modify(false);
    CEditBandStyleFormMix* page = open_mix_page(0);
    ASSERT_NE(page, nullptr);
    CMixingBoardWnd* board = page->board();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetSize(), wxSize(3 * 76, 440));
    EXPECT_EQ(board->GetPosition().y, page->board_top());

    // Chorus 200 is unset: the knob at its minimum, the display OFF.
    CBoardElement& chorus = element(board, 1, MIX_CHORUS_KNOB);
    EXPECT_EQ(chorus.m_value, -1);
    EXPECT_EQ(shown_text(board, 1, MIX_CHORUS_DIGITS), "OFF");
    // A press up and to the left (-143 degrees: 40), then a drag down into the gap's left side.
    const POINT pivot = knob_pivot(chorus);
    drag(board, POINT{pivot.x - 8, pivot.y - 6}, {});
    EXPECT_TRUE(gui_test::pump_until([&] { return m.chorus == 40; }));
    EXPECT_TRUE(doc->IsModified());
    drag(board, POINT{pivot.x, pivot.y - 8}, {POINT{pivot.x - 1, pivot.y + 10}});
    EXPECT_TRUE(gui_test::pump_until([&] { return m.chorus == 255; }));
    EXPECT_EQ(element(board, 1, MIX_CHORUS_DIGITS).m_value, -1);

    // Pan 64 shows CTR; the upper half of its stepper: R01, written through the knob.
    EXPECT_EQ(shown_text(board, 1, MIX_PAN_DIGITS), "CTR");
    const CBoardElement& pan_step = element(board, 1, MIX_PAN_SPINNER);
    click_at(board, wxPoint(pan_step.m_board_rect.left + 3, pan_step.m_board_rect.top + 3));
    EXPECT_TRUE(gui_test::pump_until([&] { return m.pan == 65; }));
    EXPECT_EQ(shown_text(board, 1, MIX_PAN_DIGITS), "R01");

    // A right click on the lower half of the velocity stepper: ten down.
    const CBoardElement& vel_step = element(board, 1, MIX_VELOCITY_SPINNER);
    click_at(board, wxPoint(vel_step.m_board_rect.left + 3, vel_step.m_board_rect.bottom - 2), wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(gui_test::pump_until([&] { return m.level_offset_2 == -10; }));

    // The level fader dragged on its thumb to the top, the bottom, and off to the side.
    CBoardElement& fader = element(board, 1, MIX_LEVEL_FADER);
    const RECT f = fader.m_board_rect;
    const POINT thumb{f.left + 24, f.top + 64 + 21};
    drag(board, thumb, {POINT{f.left + 24, f.top - 40}});
    EXPECT_TRUE(gui_test::pump_until([&] { return m.style_level_offset == 127; }));
    drag(board, POINT{f.left + 24, f.top + 21}, {POINT{f.left + 24, f.bottom + 60}});
    EXPECT_TRUE(gui_test::pump_until([&] { return m.style_level_offset == -127; }));
    // Grabbed at the bottom and pulled up to 110, then sideways: back to -127.
    EXPECT_TRUE(gui_test::press_at(board, wxPoint(f.left + 24, f.bottom - 22)));
    gui_test::move_to(board, wxPoint(f.left + 24, f.top + 30));
    EXPECT_TRUE(gui_test::pump_until([&] { return m.style_level_offset == 110; }));
    gui_test::move_to(board, wxPoint(f.right + 30, f.top + 30));
    gui_test::release();
    EXPECT_TRUE(gui_test::pump_until([&] { return m.style_level_offset == -127; }));
    EXPECT_EQ(element(board, 1, MIX_LEVEL_DIGITS).m_value, -127);
    // The other musicians kept theirs.
    EXPECT_EQ(musician(0, 0).pan, musician(0, 2).pan);
    gui_test::keep_window_shot(view->GetFrame(), "issue-63-mix-page");
    gui_test::keep_window_shot(board, "issue-102-mixer-name-plates");   // the names in the middle of their plates

    // Changed elsewhere while another page is shown: the mixer shows it when it comes back.
    click_tab(BAND_STYLE_PAGE_MAIN);
    m.reverb = 90;
    click_tab(BAND_STYLE_PAGE_MIX);
    page = dynamic_cast<CEditBandStyleFormMix*>(view->page());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(gui_test::pump_until([&] { return page->board() != nullptr; }));
    EXPECT_EQ(element(page->board(), 1, MIX_REVERB_KNOB).m_value, 90);
    EXPECT_EQ(element(page->board(), 1, MIX_PAN_KNOB).m_value, 65);
    EXPECT_EQ(element(page->board(), 1, MIX_LEVEL_FADER).m_value, -127);
    EXPECT_EQ(element(page->board(), 1, MIX_VELOCITY_DIGITS).m_value, -10);

    // The saved song holds the new fields.
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "mix-page-test.cmp";
    ASSERT_EQ(save_song_to_path(song(), file.string()), 0);
    CSong reread;
    ASSERT_EQ(load_song_from_path(reread, file.string()), 0);
    std::filesystem::remove(file);
    const MUSICIAN_STYLE& back = reread.m_isr_song->band_styles[0].musicians[1];
    EXPECT_EQ(back.chorus, 255);
    EXPECT_EQ(back.pan, 65);
    EXPECT_EQ(back.level_offset_2, -10);
    EXPECT_EQ(back.style_level_offset, -127);
    EXPECT_EQ(back.reverb, 90);
}

// A knob turned on the mixer, and Ctrl+Z typed before the program took in the knob's
// notice: the undo puts the band styles back as they were before a cut, and the notice
// of the page that the undo replaced changes nothing.
TEST_F(StylePages, AMixerNoticeLeftFromBeforeAnUndoChangesNothing) {
    ASSERT_TRUE(fill_style_store(song(), {2, 2, 1, 0, 1}));
    open_with_ctrl_3();
    click_node(band(1).id);
    gui_test::key('x', wxMOD_CONTROL);
    ASSERT_TRUE(gui_test::pump_until([&] { return song().m_isr_song->band_styles.count() == 1; }));
    const CEditBandStyleFormMix* page = show_mix_page(0);
    ASSERT_NE(page, nullptr);
    CMixingBoardWnd* board = page->board();
    ASSERT_NE(board, nullptr);
    const std::uint8_t chorus = musician(0, 0).chorus;
    const POINT pivot = knob_pivot(element(board, 0, MIX_CHORUS_KNOB));
    {
        gui_test::QueuedWorkWaits later;
        // Up and to the left of the knob's middle: a value the musician does not have.
        EXPECT_TRUE(gui_test::click_at(board, wxPoint(pivot.x - 8, pivot.y - 6)));
        gui_test::key('z', wxMOD_CONTROL);
        ASSERT_TRUE(gui_test::pump_until([&] { return doc->get_undo_manager()->redo_count() == 1; }));
    }
    gui_test::pump_until_idle();
    ASSERT_EQ(song().m_isr_song->band_styles.count(), 2u);
    EXPECT_EQ(musician(0, 0).chorus, chorus);
    auto* shown = dynamic_cast<CEditBandStyleFormMix*>(view->page());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->path().lpband_style, &band(0));
}

TEST_F(StylePages, NamesSelectTheirMusicianAndTenStripsScroll) {
    ASSERT_TRUE(fill_style_store(song(), {1, 10, 1, 0, 1}));
    open_with_ctrl_3();
    // The page narrower than the board.
    view->splitter()->SetSashPosition(view->splitter()->GetClientSize().x - 500);
    gui_test::display_caught_up();
    CEditBandStyleFormMix* page = show_mix_page(0);
    ASSERT_NE(page, nullptr);
    CMixingBoardWnd* board = page->board();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetSize().x, 760);
    EXPECT_GE(page->GetVirtualSize().x, 760);
    EXPECT_LT(page->GetClientSize().x, 760);
    EXPECT_TRUE(page->HasScrollbar(wxHORIZONTAL));
    gui_test::keep_window_shot(view->GetFrame(), "issue-63-ten-strips");

    const CBoardElement& name = element(board, 2, MIX_NAME_LABEL);
    click_at(board, wxPoint(name.m_board_rect.left + 10, name.m_board_rect.top + 5));
    EXPECT_TRUE(gui_test::pump_until([&] { return view->selected_id() == musician(0, 2).id; }));
    EXPECT_FALSE(doc->IsModified());
}

// The board alone in a frame that takes its notices.
TEST_F(StylePages, BoardWindowPaintsHitsAndPostsThroughTheQueue) {
    auto* frame = new wxFrame(g_main_frame, wxID_ANY, "Board", wxPoint(80, 80));
    frame->SetClientSize(300, 460);
    auto* board = new CMixingBoardWnd;
    ASSERT_TRUE(board->create(frame, wxRect(0, 0, 200, 450), MIXING_BOARD_ID));
    std::vector<const CBoardElement*> notices;
    frame->Bind(EVT_ENGINE_MESSAGE, [&](CEngineMessageEvent& e) {
        if (e.message() == WM_BOARD_ELEMENT) notices.push_back(reinterpret_cast<const CBoardElement*>(e.lparam()));
    });
    board->m_notify_window = register_engine_window(frame);
    MUSICIAN_STYLE m{};
    std::strcpy(m.name, "A long musician name");
    m.pan = 10;
    build_mix_strip(*board, 0, m, g_settings_values.mixer_text_font, 0);
    frame->Show();
    ASSERT_TRUE(gui_test::pump_until([&] { return !board->first_paint_pending(); }, 3000));
    // Beside the one strip the first paint left black.
    const auto pixel = [&](int x, int y) {
        wxImage image = board->canvas().ConvertToImage();
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    EXPECT_EQ(pixel(150, 200), *wxBLACK);
    EXPECT_NE(pixel(5, 200), *wxBLACK);   // the strip's background
    gui_test::keep_window_shot(frame, "issue-63-board");

    // Inside the strip on no element: the mouse is taken and given back, nothing changes.
    click_at(board, wxPoint(3, 200));
    EXPECT_FALSE(board->m_left_down);
    EXPECT_FALSE(board->HasCapture());
    EXPECT_TRUE(notices.empty());

    // The knob's last column misses; its last-but-one hits (right of the pivot: 101).
    CBoardElement& knob = element(board, 0, MIX_PAN_KNOB);
    CBoardElement& display = element(board, 0, MIX_PAN_DIGITS);
    const POINT pivot = knob_pivot(knob);
    click_at(board, wxPoint(knob.m_board_rect.right, pivot.y));
    EXPECT_EQ(knob.m_value, 10);
    click_at(board, wxPoint(knob.m_board_rect.right - 1, pivot.y));
    EXPECT_EQ(knob.m_value, 101);
    // Both linked elements changed once; only the knob notifies (press and release),
    // and the notices came through the queue, after the mouse handler.
    EXPECT_EQ(display.m_value, 101);
    ASSERT_TRUE(gui_test::pump_until([&] { return notices.size() == 2; }));
    EXPECT_EQ(notices[0], &knob);
    EXPECT_EQ(notices[1], &knob);

    // A double click straight up: the second press sets the same value, no further change.
    notices.clear();
    EXPECT_TRUE(gui_test::double_click_at(board, wxPoint(pivot.x, pivot.y - 8)));
    EXPECT_EQ(knob.m_value, 63);
    EXPECT_EQ(display.m_value, 63);
    gui_test::pump_until([&] { return notices.size() >= 3; }, 500);
    // One change (posted at the first press); each press's release posts again.
    int changes = 0;
    for (const CBoardElement* e : notices) changes += e == &knob;
    EXPECT_GE(changes, 2);
    EXPECT_FALSE(board->HasCapture());

    // A held stepper steps once, again after 300 ms, then every 50 ms.
    const CBoardElement& step = element(board, 0, MIX_PAN_SPINNER);
    const int before = display.m_value;
    ASSERT_TRUE(gui_test::press_at(board, wxPoint(step.m_board_rect.left + 3, step.m_board_rect.top + 2)));
    ASSERT_TRUE(gui_test::pump_until([&] { return display.m_value >= before + 4; }, 3000));
    gui_test::release();
    const int held = display.m_value;
    gui_test::pump_events(200);   // a while for a change that must not come
    EXPECT_EQ(display.m_value, held);
    EXPECT_EQ(knob.m_value, held);
    frame->Destroy();
    gui_test::pump_until_idle();
}

// ---- the riff's piano roll tab ----

class RiffPage : public StylePages {
protected:
    void SetUp() override {
        StylePages::SetUp();
        ASSERT_TRUE(fill_style_store(song(), {1, 1, 1, 0, 1}));
        RIFF& r = riff();
        r.events.clear();
        for (int i = 0; i < 2; ++i) {
            EVENT32 note{};
            note.clocks = std::uint32_t(i * 480);
            note.status = 0x90;
            note.data1 = std::uint8_t(60 + 4 * i);
            note.data2 = 100;
            note.dur = 240;
            r.events.insert(r.events.count(), note, 1);
        }
        EVENT32 end{};
        end.clocks = 960;
        end.status = EV_END_OF_TRACK;
        r.events.insert(r.events.count(), end, 1);
        doc->Modify(false);
    }
    RIFF& riff() { return musician(0, 0).grooves[0].riffs[0]; }
    CEditRiffFormPianoRoll* open_riff_page() {
        open_with_ctrl_3();
        click_node(riff().id);
        click_tab(RIFF_PAGE_PIANO_ROLL);
        auto* page = dynamic_cast<CEditRiffFormPianoRoll*>(view->page());
        EXPECT_NE(page, nullptr);
        if (page) {
            EXPECT_NE(page->piano_roll(), nullptr);
        }
        return page;
    }
    CEditRiffFormPianoRoll* shown() { return dynamic_cast<CEditRiffFormPianoRoll*>(view->page()); }
    // The note area's point on a note's row at its clock.
    wxPoint note_point(CPianoRollWnd* roll, std::uint32_t clock, int note) {
        CPianoRollModel& m = roll->model();
        return wxPoint(m.x_of(clock) + 4, m.y_of(note) + m.m_row_height / 2);
    }
    void click_note(CPianoRollWnd* roll, std::uint32_t clock, int note) {
        click_at(roll->edit_area(), note_point(roll, clock, note));
    }
    void drag_notes(CPianoRollWnd* roll, std::pair<std::uint32_t, int> from, std::pair<std::uint32_t, int> to) {
        EXPECT_TRUE(gui_test::drag(roll->edit_area(), note_point(roll, from.first, from.second),
                                   {note_point(roll, to.first, to.second) + wxPoint(10, 0)}))
            << "the press reached no window";
    }
    void undo_with_ctrl_z() {
        view->tree_ctrl()->SetFocus();
        gui_test::pump_until([this] { return wxWindow::FindFocus() == view->tree_ctrl(); });
        gui_test::key('z', wxMOD_CONTROL);
    }
};

TEST_F(RiffPage, EditsGoIntoTheRiffAndUndoBringsThemBack) {
    CEditRiffFormPianoRoll* page = open_riff_page();
    ASSERT_NE(page, nullptr);
    CPianoRollWnd* roll = page->piano_roll();
    roll->model().m_top_note = 72;
    roll->invalidate_all();
    EXPECT_EQ(roll->model().m_drum_mode, 0);
    gui_test::keep_window_shot(view->GetFrame(), "issue-63-riff-piano-roll");

    // Both notes erased with one eraser drag: the riff has no events left.
    roll->SetFocus();
    gui_test::pump_until([&] { return wxWindow::FindFocus() == roll; });
    gui_test::key('e');
    ASSERT_TRUE(gui_test::pump_until([&] { return roll->model().m_tool == PR_TOOL_ERASE; }));
    drag_notes(roll, {0, 60}, {480, 64});
    ASSERT_TRUE(gui_test::pump_until([&] { return riff().events.count() == 0; }));
    EXPECT_EQ(riff().events.data(), nullptr);
    EXPECT_TRUE(doc->IsModified());

    // Ctrl+Z as the frame dispatches it: the notes are back in the riff and on the page.
    undo_with_ctrl_z();
    ASSERT_TRUE(gui_test::pump_until([&] { return riff().events.count() == 3; }, 3000));
    EXPECT_EQ(riff().events[0].data1, 60);
    EXPECT_EQ(riff().events[1].data1, 64);
    ASSERT_TRUE(gui_test::pump_until([&] { return shown() && shown()->piano_roll() &&
                                                   shown()->working_events().count() == 3; }, 3000));
}

// A click that changes nothing records nothing and marks nothing: on an empty spot (a
// rubber band of no size) and on a note's middle, where a drag would change its pitch.
TEST_F(RiffPage, ClicksThatChangeNothingMarkNothing) {
    CEditRiffFormPianoRoll* page = open_riff_page();
    ASSERT_NE(page, nullptr);
    CPianoRollWnd* roll = page->piano_roll();
    roll->model().m_top_note = 72;
    roll->invalidate_all();
    // The edit tool, whichever the window kept.
    roll->SetFocus();
    gui_test::pump_until([&] { return wxWindow::FindFocus() == roll; });
    gui_test::key('s');
    ASSERT_TRUE(gui_test::pump_until([&] { return roll->model().m_tool == PR_TOOL_EDIT; }));
    CPianoRollModel& m = roll->model();
    const std::vector<EVENT32> before(riff().events.begin(), riff().events.end());
    const struct {
        const char* what;
        wxPoint at;
    } clicks[] = {
        {"empty spot", wxPoint(m.x_of(720), m.y_of(70) + m.m_row_height / 2)},
        {"middle of a note", wxPoint((m.x_of(0) + m.x_of(240)) / 2, m.y_of(60) + m.m_row_height / 2)},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.what);
        click_at(roll->edit_area(), c.at);
        gui_test::pump_until_idle();
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(doc->get_undo_manager()->undo_count(), 0) << doc->get_undo_manager()->undo_name();
        const std::vector<EVENT32> after(riff().events.begin(), riff().events.end());
        EXPECT_EQ(std::memcmp(after.data(), before.data(), before.size() * sizeof(EVENT32)), 0);
    }
}

TEST_F(RiffPage, DrumPatchesShowTheLegendAndDevicesUpdateTheKeyNames) {
    STYLE_PATCH_TABLE saved_patches = g_style_patch_table;
    g_style_patch_table.allocate();
    g_style_patch_table.count = 1;
    STYLE_PATCH& kit = g_style_patch_table.records[0];
    std::strcpy(kit.name, "Riff Kit");
    kit.is_drum = 1;
    std::strcpy(musician(0, 0).style_patch, "Riff Kit");
    CEditRiffFormPianoRoll* page = open_riff_page();
    ASSERT_NE(page, nullptr);
    CPianoRollWnd* roll = page->piano_roll();
    EXPECT_EQ(roll->model().m_drum_mode, 1);
    EXPECT_EQ(roll->model().m_legend_width, g_settings_values.piano_roll_drums_legend_width);

    // The key names come from the patch's device: after a change of devices, anew.
    roll->model().m_device_drum_names.assign(128, "Stale");
    CHintObject hint(HINT_DEVICES_CHANGED);
    doc->UpdateAllViews(nullptr, &hint);
    gui_test::pump_until_idle();
    EXPECT_NE(roll->model().m_device_drum_names, std::vector<std::string>(128, "Stale"));
    g_style_patch_table = saved_patches;
}

TEST_F(RiffPage, EventListEditorOnlyWhenAllowedAndItsEditUndoes) {
    CEditRiffFormPianoRoll* page = open_riff_page();
    ASSERT_NE(page, nullptr);
    // Not allowed: the request is ignored.
    g_allow_riff_event_list_editor = 0;
    post_window_message(page, WM_OPEN_RIFF_EVENT_LIST, 0, 0);
    gui_test::pump_until_idle();
    EXPECT_EQ(view->page(), page);

    // Allowed: a right click on the piano roll's tool bar opens it; the first event is
    // deleted and the changes kept.
    g_allow_riff_event_list_editor = 1;
    CPianoRollToolbar* bar = page->piano_roll()->toolbar();
    int rows = -1;
    auto answer = [&](CEventListDlg* dlg) {
        rows = dlg->m_list->GetItemCount();
        dlg->m_list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        dlg->on_selection_changed();
        dlg->delete_selected();
        return wxID_OK;
    };
    wxTEST_DIALOG(click_at(bar, wxPoint(bar->GetClientSize().x - 20, 20), wxMOUSE_BTN_RIGHT),
                  gui_test::Answering<CEventListDlg>(answer));
    EXPECT_EQ(rows, 2);
    ASSERT_TRUE(gui_test::pump_until([&] { return view->page() != page && shown() && shown()->piano_roll(); }));
    EXPECT_EQ(riff().events.count(), 2u);
    EXPECT_EQ(riff().events[0].data1, 64);
    EXPECT_EQ(shown()->working_events().count(), 2u);
    EXPECT_EQ(song().m_undo_manager->undo_name(), "Event List Edits");

    undo_with_ctrl_z();
    ASSERT_TRUE(gui_test::pump_until([&] { return riff().events.count() == 3; }, 3000));
    EXPECT_EQ(riff().events[0].data1, 60);
}

TEST_F(RiffPage, AnEditPastTheRiffLimitIsRefusedAndTheRiffKeepsItsEvents) {
    // A full riff: 4094 notes and the End Of Track.
    RIFF& r = riff();
    r.events.clear();
    for (int i = 0; i < 4094; ++i) {
        EVENT32 note{};
        note.clocks = std::uint32_t(i * 2);
        note.status = 0x90;
        note.data1 = 40;
        note.data2 = 90;
        note.dur = 1;
        r.events.insert(r.events.count(), note, 1);
    }
    EVENT32 end{};
    end.clocks = 8200;
    end.status = EV_END_OF_TRACK;
    r.events.insert(r.events.count(), end, 1);
    CEditRiffFormPianoRoll* page = open_riff_page();
    ASSERT_NE(page, nullptr);
    CPianoRollWnd* roll = page->piano_roll();
    roll->model().m_top_note = 80;
    roll->invalidate_all();
    const int undo_before = song().m_undo_manager->undo_count();

    test::BoxRecorder boxes;
    roll->SetFocus();
    gui_test::pump_until([&] { return wxWindow::FindFocus() == roll; });
    gui_test::key('d');
    ASSERT_TRUE(gui_test::pump_until([&] { return roll->model().m_tool == PR_TOOL_DRAW; }));
    click_note(roll, 0, 70);   // draws a note
    ASSERT_TRUE(gui_test::pump_until([&] { return !boxes.boxes.empty(); }, 3000));
    EXPECT_EQ(boxes.boxes[0].text, error_code_text(ERR_MAX_EVENTS_EXCEEDED));
    EXPECT_EQ(r.events.count(), 4095u);
    for (const EVENT32& ev : r.events) ASSERT_NE(ev.data1, 70);
    // The window shows the riff again, without the refused note or its undo step.
    ASSERT_TRUE(gui_test::pump_until([&] { return shown() && shown() != page && shown()->piano_roll(); }));
    EXPECT_EQ(shown()->working_events().count(), 4095u);
    EXPECT_EQ(song().m_undo_manager->undo_count(), undo_before);
}

TEST_F(RiffPage, PasteMidiFileWaitsForTheFormat) {
    CEditRiffFormPianoRoll* page = open_riff_page();
    ASSERT_NE(page, nullptr);
    CPianoRollEditArea* area = page->piano_roll()->edit_area();
    bool shown_menu = false, paste_enabled = true;
    area->track_menu = [&](wxMenu& menu, const wxPoint&) {
        shown_menu = true;
        if (wxMenuItem* item = menu.FindItem(menu_id(32918))) paste_enabled = item->IsEnabled();
        return -1;
    };
    wxTheClipboard->Clear();
    click_at(area, wxPoint(30, 30), wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(gui_test::pump_until([&] { return shown_menu; }));
    EXPECT_FALSE(paste_enabled);
}


// One track of a Standard MIDI File: note 50 for half a beat on channel 1, then the end.
std::string one_note_midi_file() {
    const unsigned char bytes[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0,
                                   'M', 'T', 'r', 'k', 0, 0, 0, 13, 0x00, 0x90, 50, 100, 0x81, 0x70,
                                   0x80, 50, 0,    0x00, 0xFF, 0x2F, 0x00};
    return {reinterpret_cast<const char*>(bytes), sizeof bytes};
}

// The piano roll's Import and Paste MIDI File items are the tree's own commands: enabled
// as the tree's menu has them, and each reads into the riff in one undo step.
TEST_F(RiffPage, PianoRollImportsAMidiFileIntoTheRiffAsTheTreeDoes) {
    CEditRiffFormPianoRoll* page = open_riff_page();
    ASSERT_NE(page, nullptr);
    const std::vector<EVENT32> original(riff().events.begin(), riff().events.end());
    auto holds_note_50 = [&] {
        return riff().events.count() == 2 && riff().events[0].data1 == 50 && shown() && shown() != page &&
               shown()->piano_roll() && shown()->working_events().count() == 2;
    };
    auto undo_restores = [&] {
        undo();
        ASSERT_TRUE(gui_test::pump_until([&] { return riff().events.count() == original.size(); }));
        for (std::size_t i = 0; i < original.size(); ++i)
            EXPECT_EQ(std::memcmp(&riff().events[i], &original[i], sizeof(EVENT32)), 0) << i;
    };
    // A right click on the edit area, and `choose` chosen from its menu (0: none); true
    // for each import item when enabled.
    struct OFFERED {
        bool import = false, paste = false;
    };
    auto roll_menu = [&](int choose) {
        CPianoRollEditArea* area = shown()->piano_roll()->edit_area();
        OFFERED offered;
        bool up = false;
        area->track_menu = [&](wxMenu& menu, const wxPoint&) {
            up = true;
            offered.import = menu.FindItem(menu_id(32917))->IsEnabled();
            offered.paste = menu.FindItem(menu_id(32918))->IsEnabled();
            return choose ? menu_id(choose) : -1;
        };
        click_at(area, wxPoint(30, 30), wxMOUSE_BTN_RIGHT);
        EXPECT_TRUE(gui_test::pump_until([&] { return up; }));
        return offered;
    };

    g_settings_values.dont_show_import_midi_into_riff = 1;   // the notice before each read
    ASSERT_EQ(copy_smf_to_clipboard(one_note_midi_file()), 0);
    const OFFERED offered = roll_menu(32918);
    EXPECT_TRUE(offered.import);
    EXPECT_TRUE(offered.paste);
    ASSERT_TRUE(gui_test::pump_until(holds_note_50, 3000));
    EXPECT_EQ(song().m_undo_manager->undo_count(), 1);
    undo_restores();

    // From a file the user picks.
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("one-note-" + std::to_string(getpid()) + ".mid")).string();
    std::ofstream(file, std::ios::binary) << one_note_midi_file();
    page = shown();
    {
        gui_test::Choosers choose;
        choose.file = file;
        roll_menu(32917);
        ASSERT_TRUE(gui_test::pump_until(holds_note_50, 3000));
        EXPECT_EQ(choose.files_offered.size(), 1u);
    }
    std::filesystem::remove(file);
    EXPECT_EQ(song().m_undo_manager->undo_count(), 1);
    undo_restores();

    // Without a riff's MIDI file on the clipboard Paste is off, in the tree's menu too.
    wxTheClipboard->Clear();
    gui_test::pump_until_idle();
    EXPECT_FALSE(roll_menu(0).paste);
    EXPECT_FALSE(tree_menu(riff().id, 0).find(menu_id(32918))->enabled);
}

}  // namespace
