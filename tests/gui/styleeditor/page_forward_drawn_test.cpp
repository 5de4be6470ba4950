// The window that comes forward in a pane as the one in front closes is drawn: the style
// editor on a riff's piano roll page in front of the tracks window, the song composed and
// playing (F7), Stop clicked on the transport bar and at once the style editor's close box.
#include "style_editor_fixture.h"

#include "gui/app/CTransportBar.h"
#include "gui/controls/CBitmapPushButton.h"

#include <wx/aui/auibook.h>
#include <wx/image.h>

#include <set>

namespace {

// More than a few colours on the screen where the window is: it was drawn.
bool drawn(wxWindow* window) {
    const wxImage picture = gui_test::window_picture(window, "page-forward");
    if (!picture.IsOk()) return false;
    std::set<unsigned> colours;
    for (int y = 0; y < picture.GetHeight(); y += 3)
        for (int x = 0; x < picture.GetWidth(); x += 3)
            colours.insert(unsigned(picture.GetRed(x, y)) << 16 | unsigned(picture.GetGreen(x, y)) << 8 |
                           picture.GetBlue(x, y));
    return colours.size() > 3;
}

TEST_F(StyleEditor, TheWindowComingForwardAsThePlayingStyleEditorClosesIsDrawn) {
    gui_test::LoopbackOutputs outputs;
    if (song().m_band_style_list.count() <= 1) {   // a band style on the first measure: F7 composes
        song().m_band_style_list.append_band_style(0, band(0).id);
        song().m_band_style_list.fix_end_of_track();
    }
    gui_test::settle_song_windows(doc);
    gui_test::tile_song_windows();
    ASSERT_TRUE(gui_test::activate(g_main_frame));
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        open_with_ctrl_3();
        click_node(musician(0, 0).grooves[0].riffs[1].id);
        click_tab(RIFF_PAGE_PIANO_ROLL);
        view->take_keyboard();
        ASSERT_TRUE(gui_test::pump_until([] { return wxGetTopLevelParent(wxWindow::FindFocus()) == g_main_frame; }));
        const int composed = doc->get_undo_manager()->undo_count();
        gui_test::key(WXK_F7);
        ASSERT_TRUE(gui_test::pump_until([&] { return doc->get_undo_manager()->undo_count() > composed; }, 10000));
        gui_test::pump_until_idle();   // what the compose queued
        // Stop, then at once the close box of the style editor's tab.
        wxAuiNotebook* notebook = g_main_frame->GetNotebook();
        wxAuiTabCtrl* tabs = nullptr;
        int index = -1;
        ASSERT_TRUE(notebook->FindTab(view->GetFrame(), &tabs, &index));
        // The strip lays its tabs out as it paints: read where the close box is once it
        // painted the captions the compose marked changed.
        gui_test::redrawn(tabs);
        const wxRect tab = tabs->GetPage(size_t(index)).rect;
        ASSERT_LT(tab.GetRight(), tabs->GetClientSize().x) << "the tab's close box is past the strip's edge";
        CBitmapPushButton* stop = g_transport_bar->button(2);
        EXPECT_TRUE(gui_test::click_at(stop, wxPoint(stop->GetSize().x / 2, stop->GetSize().y / 2)));
        EXPECT_TRUE(gui_test::click_at(tabs, wxPoint(tab.GetRight() - 10, tab.y + tab.height / 2)));
        ASSERT_TRUE(gui_test::pump_until([&] { return find_view<CSongTreeView>(nullptr) == nullptr; }, 5000));
        view = nullptr;
        gui_test::pump_until_idle();
        wxWindow* front = tabs->GetPage(size_t(tabs->GetActivePage())).window;
        ASSERT_NE(front, nullptr);
        // Drawn without a click on its tab, however long a busy machine takes to paint.
        EXPECT_TRUE(gui_test::pump_until([&] { return drawn(front); })) << front->GetLabel() << " came forward blank";
    }
}

}  // namespace
