/*
 * Turns clicks and keys of the display into steps a capture test can take, and undoes them after
 * each test. The fixture opens a song and tiles its windows first; the finders then go through
 * that document's views, so they need it open. The helpers work out a point inside a cell, tree
 * label or tab and pass it to one click function, which records a failure if the click does not
 * arrive. The tree and tab helpers also wait for the editor to react, so the next step meets its
 * new state.
 */
#include "capture_support.h"

#include "core/base/data_folders.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CTransportBar.h"
#include "gui/app/view_window_commands.h"
#include "gui/base/command_ids.h"
#include "gui/controls/CBitmapPanel.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/grid/CGridViewBase.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/style_pages.h"
#include "gui/tracks/CTracksView.h"

#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace capture_test {

wxPoint centre(const wxWindow* window) { return wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2); }

void click(wxWindow* window, const wxPoint& at, int button) {
    EXPECT_TRUE(gui_test::click_at(window, at, button)) << "the click reached no " << class_name(window);
}

void key(int code, int modifiers) {
    gui_test::key(code, modifiers);
}

wxPoint cell_centre(CGridViewBase* grid, int row, int type) {
    int column = -1;
    for (int c = 0; c < grid->column_count(); ++c)
        if (grid->columns()[std::size_t(c)].type == type) column = c;
    // With no column of that type, column is still -1 here; with several, the last one counts.
    wxRect r;
    grid->get_cell_rect(r, row, column);
    return r.GetPosition() + wxPoint(r.width / 2, r.height / 2);
}

CBitmapPushButton* transport_button(int command) {
    for (wxWindow* child : g_transport_bar->GetChildren())
        if (auto* button = dynamic_cast<CBitmapPushButton*>(child); button && button->GetId() == menu_id(command))
            return button;
    return nullptr;
}

std::string class_name(const wxWindow* window) {
    if (!window) return "";
    int status = 0;
    // The demangled name is allocated with malloc, so the pointer frees it with std::free. typeid
    // of the dereferenced pointer gives the window's run-time class, not wxWindow.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*window).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : typeid(*window).name();
}

std::string mouse_holder() { return class_name(wxWindow::GetCapture()); }

// A failed ASSERT leaves only this function; the calling test goes on unless it checks for fatal
// failures.
void click_node(CSongTreeView& editor, std::uint32_t id) {
    wxTreeCtrl* tree = editor.tree_ctrl();
    const wxTreeItemId item = editor.find_item_by_id(id);
    ASSERT_TRUE(item.IsOk());
    if (editor.selected_id() == id) return;   // a click on the selected node would rename it
    tree->EnsureVisible(item);
    gui_test::pump_until_idle();
    wxRect r;
    // True asks for the label's text alone: a label at x 40, 60 wide, is clicked at x 70.
    ASSERT_TRUE(tree->GetBoundingRect(item, r, true));
    click(tree, r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
    ASSERT_TRUE(gui_test::pump_until([&] { return editor.selected_id() == id; })) << "the node was not chosen";
}

void click_tab(CSongTreeView& editor, int tab) {
    const CStylePage* before = editor.page();
    ASSERT_NE(before, nullptr);
    CBitmapPanel* bar = before->header_bar();
    ASSERT_NE(bar, nullptr);
    // Copied: the click makes the page anew, and its bar's regions go with the old one.
    const PANEL_REGION region = *bar->m_regions[std::size_t(tab)];
    click(bar, wxPoint((region.rect.left + region.rect.right) / 2, (region.rect.top + region.rect.bottom) / 2));
    // A disabled tab leaves the page as it is, so waiting for another would only time out.
    if (region.state != PANEL_REGION_DISABLED) {   // an enabled tab makes its page anew
        EXPECT_TRUE(gui_test::pump_until([&] { return editor.page() != before; })) << "the tab's page was not made";
    }
}

void SongRoad::SetUp() {
    doc = gui_test::open_song_file(current_data_root() + "/Templates/Normal.cmt");
    ASSERT_NE(doc, nullptr);
    gui_test::tile_song_windows();
    ASSERT_NE(measures(), nullptr);
    ASSERT_TRUE(gui_test::activate(g_main_frame));
    gui_test::pump_until_idle();
}

void SongRoad::TearDown() {
    // A capture left behind would take every click of the tests after this one.
    for (int i = 0; i < 8 && wxWindow::GetCapture(); ++i) wxWindow::GetCapture()->ReleaseMouse();
    // No document means SetUp failed to open one, and there is nothing to close.
    if (!doc) return;
    // Marked unmodified first, so that closing has no changes to ask about.
    doc->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
    gui_test::pump_until_idle();
}

CTracksView* SongRoad::tracks() const { return dynamic_cast<CTracksView*>(doc->find_tracks_view()); }

CMeasuresView* SongRoad::measures() const { return find_view<CMeasuresView>(); }

}  // namespace capture_test
