// The Style Builder as a user drives it with the display's mouse and keyboard under a
// window manager: the Builder a MIDI file starts comes forward, a file already open is
// told in words, the pages' buttons can be reached in a pane of the tiled layout, and
// Ctrl+W closes the window from a value edit.
#include "style_builder_fixture.h"

#include "common/test_support.h"
#include "gui/app/view_window_commands.h"
#include "core/base/settings_values.h"
#include "gui/controls/CValueEdit.h"
#include "gui/styleeditor/CWizardStyleBandStylePages.h"
#include "gui/styleeditor/CWizardStyle_Main.h"
#include "gui/styleeditor/style_builder_midi_pages.h"
#include "gui/tracks/CTracksView.h"

#include <wx/aui/auibook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <string>

namespace {

// A real click of the display's mouse at a point of the window (client coordinates).
void click_at(wxWindow* window, const wxPoint& at) {
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(at));
    gui_test::pump_events(40);
    sim.MouseClick();
    gui_test::pump_events(80);
}
void click_centre(wxWindow* window) {
    const wxSize size = window->GetClientSize();
    click_at(window, wxPoint(size.x / 2, size.y / 2));
}

class BuilderByHand : public StyleBuilderTest {
protected:
    // Clicks the page's button of the id with the display's mouse; false when the page has
    // none shown, or the click left the page as it was.
    bool click_button(int id) {
        wxWindow* b = page() ? page()->button(id) : nullptr;
        if (!b || !b->IsShownOnScreen()) return false;
        CWizardStylePage* before = page();
        click_centre(b);
        gui_test::pump_until_idle();
        return page() != before || !frame || find_style_builder(doc) != frame;
    }
    // The Builder's window on top of its pane and the main window's active child.
    static bool in_front(CWizardStyleChildFrame* builder) {
        auto* notebook = g_main_frame->GetNotebook();
        const int index = notebook->GetPageIndex(builder);
        wxAuiTabCtrl* ctrl = nullptr;
        int at = -1;
        return index >= 0 && notebook->FindTab(builder, &ctrl, &at) && ctrl->GetActivePage() == at &&
               g_main_frame->GetActiveChild() == builder && builder->IsShownOnScreen();
    }
    // Where the song's style builder with a MIDI file's song, other than `except`, is.
    static CVorbelDoc* song_with_builder(CVorbelDoc* except) {
        for (wxDocument* d : wxGetApp().doc_manager()->GetDocumentsVector())
            if (auto* v = dynamic_cast<CVorbelDoc*>(d); v && v != except && find_style_builder(v)) return v;
        return nullptr;
    }
};

TEST_F(BuilderByHand, TheBuilderAMidiFileStartsComesForwardOverItsSongsWindows) {
    const std::filesystem::path path = write_style_source_midi_file("builder_forward.mid");
    open();
    ASSERT_TRUE(gui_test::activate(g_main_frame));
    ASSERT_TRUE(click_button(SB_MAIN_CREATE_ID));
    ASSERT_TRUE(click_button(SB_FROM_MIDI_ID));
    gui_test::Choosers choosers;
    choosers.file = path.string();
    // In the session of the program's first start the new song's windows are tiled too.
    const int first_run = g_settings_values.first_time_run;
    g_settings_values.first_time_run = 1;
    ASSERT_TRUE(click_button(SB_USE_MIDI_FILE_ID));
    CVorbelDoc* opened = nullptr;
    ASSERT_TRUE(gui_test::pump_until([&] { return (opened = song_with_builder(doc)) != nullptr; }, 5000));
    extra_docs.push_back(opened);
    CWizardStyleChildFrame* second = find_style_builder(opened);
    ASSERT_TRUE(gui_test::pump_until([&] { return !second->m_page_history.empty(); }));
    // Whatever the song's own windows did after it opened, the Builder ends on top.
    gui_test::pump_events(1500);
    g_settings_values.first_time_run = first_run;
    EXPECT_TRUE(in_front(second));
    EXPECT_EQ(wxGetApp().get_active_document(), opened);
    std::filesystem::remove(path);
}

TEST_F(BuilderByHand, AMidiFileAlreadyOpenIsToldAndLeavesNoRequestForTheNextSong) {
    const std::filesystem::path path = write_style_source_midi_file("builder_open_already.mid");
    CVorbelDoc* open_file = wxGetApp().open_document_file(path.string());
    ASSERT_NE(open_file, nullptr);
    extra_docs.push_back(open_file);
    gui_test::settle_song_windows(open_file);
    bring_forward(doc);
    ASSERT_EQ(wxGetApp().get_active_document(), doc);
    open();
    ASSERT_TRUE(gui_test::activate(g_main_frame));
    ASSERT_TRUE(click_button(SB_MAIN_CREATE_ID));
    ASSERT_TRUE(click_button(SB_FROM_MIDI_ID));
    {
        test::BoxRecorder boxes;
        gui_test::Choosers choosers;
        choosers.file = path.string();
        click_centre(page()->button(SB_USE_MIDI_FILE_ID));
        ASSERT_TRUE(gui_test::pump_until([&] { return !boxes.boxes.empty(); }, 3000));
        EXPECT_NE(boxes.boxes[0].text.find(path.filename().string()), std::string::npos) << boxes.boxes[0].text;
        EXPECT_NE(boxes.boxes[0].text.find("already open"), std::string::npos) << boxes.boxes[0].text;
    }
    gui_test::pump_events(300);
    EXPECT_EQ(g_style_builder_midi_file_pending, 0);
    // The Builder stays where it was, for another choice.
    EXPECT_EQ(find_style_builder(doc), frame);
    EXPECT_EQ(page_code(), SB_PAGE_FROM_MIDI_FILE);
    EXPECT_EQ(find_style_builder(open_file), nullptr);
    // The next new song is a song only.
    CVorbelDoc* next = open_other_song();
    ASSERT_NE(next, nullptr);
    gui_test::pump_events(500);
    EXPECT_EQ(find_style_builder(next), nullptr);
    std::filesystem::remove(path);
}

TEST_F(BuilderByHand, CtrlWInAValueEditClosesTheBuilder) {
    open();
    frame->go_to_page(SB_PAGE_SELECT_MEASURES);
    gui_test::pump_until_idle();
    auto* edit = page()->item<CValueEdit>(SB_RIFF_FIRST_MEASURE_ID);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(gui_test::activate(g_main_frame));
    click_centre(edit->text_ctrl());
    ASSERT_TRUE(gui_test::pump_until([edit] { return wxWindow::FindFocus() == edit->text_ctrl(); }));
    test::BoxRecorder boxes(IDYES);
    wxUIActionSimulator().Char('w', wxMOD_CONTROL);
    EXPECT_TRUE(wait_closed());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Close the Style Builder?");
}

}  // namespace
