// The Style Builder as a user drives it with the display's mouse and keyboard under a
// window manager: the Builder a MIDI file starts comes forward, a file already open is
// told in words, the pages' foot buttons stay in view in a pane of the tiled layout, and
// Ctrl+W closes the window from a value edit.
#include "style_builder_fixture.h"

#include "common/test_support.h"
#include "gui/app/view_window_commands.h"
#include "core/base/settings_values.h"
#include "gui/controls/CValueEdit.h"
#include "gui/styleeditor/CWizardStyleBandStylePages.h"
#include "gui/styleeditor/CWizardStyle_AddMusiciansToBandStyle.h"
#include "gui/styleeditor/CWizardStyle_Main.h"
#include "gui/styleeditor/style_builder_midi_pages.h"
#include "gui/tracks/CTracksView.h"
#include "gui/base/modal_boxes.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A real click of the display's mouse in the middle of the window.
void click_centre(wxWindow* window) {
    const wxSize size = window->GetClientSize();
    EXPECT_TRUE(gui_test::click_at(window, wxPoint(size.x / 2, size.y / 2))) << "the click reached no window";
}
// A real click on the page's own scroll bar (client coordinates), which the toolkit takes
// and no window of the program hears: the events run until the page scrolled, or a while
// showed it would not.
template <class PAGE>
void click_scroll_bar(PAGE* page, const wxPoint& at) {
    const wxPoint start = page->GetViewStart();
    gui_test::pointer_to(page->ClientToScreen(at));
    wxUIActionSimulator().MouseClick();
    gui_test::pump_until([&] { return page->GetViewStart() != start; }, 1000);
    gui_test::display_caught_up();
}

class BuilderByHand : public StyleBuilderTest {
protected:
    // Clicks the page's button of the id with the display's mouse; false when the page has
    // none shown, or the click left the page as it was.
    bool click_button(int id) {
        wxWindow* b = page() ? page()->button(id) : nullptr;
        if (!b || !b->IsShownOnScreen()) return false;
        CWizardStylePage* before = page();
        // Scrolled out of the pane: the page's scroll bar brings it back, as a user does.
        const wxSize client = before->GetClientSize(), whole = before->GetSize();
        for (int i = 0; i < 40 && whole.x > client.x; ++i) {
            const wxRect at = b->GetRect();
            if (at.GetTop() >= 0 && at.GetBottom() < client.y) break;
            click_scroll_bar(before, wxPoint((client.x + whole.x) / 2, at.GetTop() < 0 ? 30 : whole.y - 30));
            gui_test::pump_events(500);   // apart from the click before: no double click
        }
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
    // The MIDI file opened as a song, then this song's Builder started from its menu
    // command and clicked to the Select MIDI Source page.
    void open_song_then_midi_source(const std::filesystem::path& path, CVorbelDoc*& open_file) {
        open_file = wxGetApp().open_document_file(path.string());
        ASSERT_NE(open_file, nullptr);
        extra_docs.push_back(open_file);
        gui_test::settle_song_windows(open_file);
        bring_forward(doc);
        ASSERT_EQ(wxGetApp().get_active_document(), doc);
        open();
        ASSERT_TRUE(gui_test::activate(g_main_frame));
        ASSERT_TRUE(click_button(SB_MAIN_CREATE_ID));
        ASSERT_TRUE(click_button(SB_FROM_MIDI_ID));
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
    EXPECT_TRUE(gui_test::pump_until([&] { return in_front(second); }, 3000));
    gui_test::display_caught_up();
    g_settings_values.first_time_run = first_run;
    EXPECT_TRUE(in_front(second));
    EXPECT_EQ(wxGetApp().get_active_document(), opened);
    std::filesystem::remove(path);
}

TEST_F(BuilderByHand, AMidiFileAlreadyOpenIsToldAndLeavesNoRequestForTheNextSong) {
    const std::filesystem::path path = write_style_source_midi_file("builder_open_already.mid");
    CVorbelDoc* open_file = nullptr;
    ASSERT_NO_FATAL_FAILURE(open_song_then_midi_source(path, open_file));
    {
        test::BoxRecorder boxes;
        gui_test::Choosers choosers;
        choosers.file = path.string();
        click_centre(page()->button(SB_USE_MIDI_FILE_ID));
        ASSERT_TRUE(gui_test::pump_until([&] { return !boxes.boxes.empty(); }, 3000));
        EXPECT_NE(boxes.boxes[0].text.find(path.filename().string()), std::string::npos) << boxes.boxes[0].text;
        EXPECT_NE(boxes.boxes[0].text.find("already open"), std::string::npos) << boxes.boxes[0].text;
    }
    gui_test::display_caught_up();
    EXPECT_EQ(g_style_builder_midi_file_pending, 0);
    // The Builder stays where it was, for another choice.
    EXPECT_EQ(find_style_builder(doc), frame);
    EXPECT_EQ(page_code(), SB_PAGE_FROM_MIDI_FILE);
    EXPECT_EQ(find_style_builder(open_file), nullptr);
    // The next new song is a song only.
    CVorbelDoc* next = open_other_song();
    ASSERT_NE(next, nullptr);
    gui_test::display_caught_up();
    EXPECT_EQ(find_style_builder(next), nullptr);
    std::filesystem::remove(path);
}

// True while GTK shows a tool tip on the display.
bool tool_tip_shown() {
    using List = struct GList_ {
        void* data;
        GList_* next;
        GList_* prev;
    };
    static const auto toplevels = reinterpret_cast<List* (*)()>(dlsym(RTLD_DEFAULT, "gtk_window_list_toplevels"));
    static const auto type_name = reinterpret_cast<const char* (*)(void*)>(dlsym(RTLD_DEFAULT, "g_type_name_from_instance"));
    static const auto mapped = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    static const auto list_free = reinterpret_cast<void (*)(List*)>(dlsym(RTLD_DEFAULT, "g_list_free"));
    if (!toplevels || !type_name || !mapped || !list_free) return false;
    List* all = toplevels();
    bool shown = false;
    for (List* l = all; l; l = l->next)
        shown |= std::string(type_name(l->data)) == "GtkTooltipWindow" && mapped(l->data);
    list_free(all);
    return shown;
}

// The picture button clicked rests under the pointer while the box that its file brings
// ("already open as a song") is read: no tool tip is drawn over the box.
TEST_F(BuilderByHand, NoToolTipIsDrawnOverTheBoxAPictureButtonOpens) {
    const std::filesystem::path path = write_style_source_midi_file("builder_tool_tip.mid");
    CVorbelDoc* open_file = nullptr;
    ASSERT_NO_FATAL_FAILURE(open_song_then_midi_source(path, open_file));
    gui_test::RealDialogs real;
    // The file chosen in the file dialog, which closes with the pointer back over the
    // page's picture button.
    wxWindow* picture = page()->button(SB_USE_MIDI_FILE_ID);
    const FileDialogHook saved = set_file_dialog_hook([&](const FILE_DIALOG_REQUEST&, std::string& chosen) {
        gui_test::move_to(picture, wxPoint(-40, -40));
        gui_test::move_to(picture, wxPoint(picture->GetSize().x / 2, picture->GetSize().y / 2 + 2));
        chosen = path.string();
        return true;
    });
    bool read = false, tip_over_box = false;
    gui_test::WhenReady reader([] { return modal_box_running(); }, [&] {
        // Longer than a tool tip's delay: what would show has shown.
        gui_test::pump_events(gui_test::scaled_ms(1500));
        tip_over_box = tool_tip_shown();
        gui_test::keep_window_shot(g_main_frame, "style-builder-already-open-box");
        read = true;
        gui_test::act_until([] { wxUIActionSimulator().Char(WXK_RETURN); }, [] { return !modal_box_running(); }, 1000);
    });
    click_centre(page()->button(SB_USE_MIDI_FILE_ID));
    ASSERT_TRUE(gui_test::pump_until([&] { return read && !modal_box_running(); }, 10000));
    set_file_dialog_hook(saved);
    EXPECT_FALSE(tip_over_box) << "a tool tip is drawn over the box";
    EXPECT_EQ(picture->GetToolTipText(), "Create a band style using the tracks and measures from a Standard MIDI File.")
        << "the box took the button's tip for good";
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

// The page's buttons of its foot row (Back, Next, Finished ...) lie wholly in the part of
// the window the pane shows, and the page scrolls (by its bar, which stands beside it)
// from end to end, the buttons in view all the way; a hidden control on the page must
// not make GTK complain as it scrolls (a Gtk warning fails the test).
void expect_foot_row_in_view(CWizardStylePage* page, const std::vector<int>& buttons, const std::string& shot) {
    ASSERT_NE(page, nullptr);
    gui_test::pump_until_idle();
    const wxWindow* window = page->GetParent();
    const auto in_view = [&] {
        const wxRect shown(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
        std::string out;
        for (int id : buttons) {
            wxWindow* b = page->button(id);
            if (!b || !b->IsShown()) continue;
            const wxRect at = b->GetScreenRect();
            if (!shown.Contains(at))
                out += wxString::Format(" %s (%d,%d %dx%d)", b->GetLabel(), at.x - shown.x, at.y - shown.y, at.width,
                                        at.height)
                           .utf8_string();
        }
        return out.empty() ? out : "out of the shown part (" + std::to_string(shown.width) + "x" +
                                       std::to_string(shown.height) + "):" + out;
    };
    EXPECT_EQ(in_view(), "");
    if (!shot.empty()) gui_test::keep_window_shot(g_main_frame, shot);
    const wxSize client = page->GetClientSize();
    if (page->GetVirtualSize().y <= client.y) return;
    EXPECT_LT(client.x, page->GetSize().x) << "the page is taller than the pane and no scroll bar stands beside it";
    const int bar_x = client.x + (page->GetSize().x - client.x) / 2;
    const auto at_end = [&] { return page->GetViewStart().y * 5 + client.y >= page->GetVirtualSize().y - 5; };
    for (int i = 0; i < 30 && !at_end(); ++i) click_scroll_bar(page, wxPoint(bar_x, page->GetSize().y - 3));
    EXPECT_TRUE(at_end());
    EXPECT_EQ(in_view(), "");
    for (int i = 0; i < 30 && page->GetViewStart().y > 0; ++i) click_scroll_bar(page, wxPoint(bar_x, 3));
    EXPECT_EQ(page->GetViewStart().y, 0);
    EXPECT_EQ(in_view(), "");
}

// The road of a band style made from scratch, clicked through in a pane of the tiled
// layout: "<< Back" and "Next >>" never need the page scrolled to be pressed.
TEST_F(BuilderByHand, InTheTiledLayoutTheFromScratchRoadKeepsItsButtonsInView) {
    using namespace add_musicians_ids;
    // The song's windows tiled, the Builder opened from the Styles menu into a pane.
    gui_test::tile_song_windows();
    open();
    ASSERT_TRUE(gui_test::activate(g_main_frame));
    gui_test::display_caught_up();
    const char* dir = std::getenv("VORBEL_SCREENSHOT_DIR");
    const std::vector<int> foot = {STYLE_BUILDER_BACK_ID, STYLE_BUILDER_NEXT_ID, FINISHED, CHOOSE_MORE};
    expect_foot_row_in_view(page(), foot, dir ? "style-builder-first-page-tiled" : "");
    ASSERT_TRUE(click_button(SB_MAIN_CREATE_ID));
    expect_foot_row_in_view(page(), foot, "");
    ASSERT_TRUE(click_button(SB_EMPTY_BAND_STYLE_ID));
    ASSERT_EQ(page_code(), SB_PAGE_FROM_SCRATCH);
    expect_foot_row_in_view(page(), foot, dir ? "style-builder-from-scratch-tiled" : "");
    ASSERT_TRUE(click_button(STYLE_BUILDER_NEXT_ID));
    ASSERT_EQ(page_code(), SB_PAGE_LOCATION);
    expect_foot_row_in_view(page(), foot, dir ? "style-builder-location-tiled" : "");
    ASSERT_TRUE(click_button(STYLE_BUILDER_NEXT_ID));   // "Create Band Style"
    ASSERT_EQ(page_code(), SB_PAGE_ADD_MUSICIANS);
    expect_foot_row_in_view(page(), foot, dir ? "style-builder-add-musicians-tiled" : "");
    frame->close_without_asking(doc, false);
    EXPECT_TRUE(wait_closed());
}

// In the upper pane of the default tiled layout every page shows its texts, pictures and
// controls above its foot row at every place of its scroll bar; each page's picture at its
// top is kept.
TEST_F(BuilderByHand, InTheTiledPaneNoPageRunsUnderItsFootRow) {
    gui_test::tile_song_windows();
    const std::uint32_t band = place_a_band_style();
    open();
    frame->m_data.m_band_style_id = band;
    ASSERT_TRUE(gui_test::activate(g_main_frame));
    gui_test::display_caught_up();
    std::string faults;
    for (int code = SB_PAGE_MAIN; code <= SB_PAGE_LAUNCH_MIDI_TO_STYLE; ++code) {
        frame->go_to_page(code);
        ASSERT_EQ(page_code(), code);
        gui_test::pump_until_idle();
        ASSERT_LT(frame->GetClientSize().y, page()->template_size().y) << "the Builder's pane shows its pages whole";
        std::string header = page()->item<wxStaticText>(STYLE_BUILDER_HEADER_ID)->GetLabel().Lower().utf8_string();
        faults += under_foot_row(page(), header);
        std::replace(header.begin(), header.end(), ' ', '-');
        header.erase(std::remove(header.begin(), header.end(), ':'), header.end());
        gui_test::keep_window_shot(g_main_frame, "issue-111-style-builder-" + std::string(code < 10 ? "0" : "") +
                                                     std::to_string(code) + "-" + header + "-tiled");
    }
    frame->close_without_asking(doc, false);
    EXPECT_TRUE(wait_closed());
    EXPECT_EQ(faults, "");
}

}  // namespace
