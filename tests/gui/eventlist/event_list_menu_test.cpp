// The event list editor's Edit menu as the main window's menu bar shows and runs it.
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "event_list_support.h"
#include "core/model/CEventList.h"
#include "gui/document/CQuantizeDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "gui/eventlist/CEventListEditView.h"
#include "gui/eventlist/CEventListGrid.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <wx/aui/tabmdi.h>
#include <wx/menu.h>
#include <wx/testing.h>

using eventlist_test::event;

namespace {

class EditorMenus : public eventlist_test::EditorWindow {
protected:
    // Chooses the menu bar's item as the frame dispatches a menu choice.
    void choose(int command) {
        wxCommandEvent e(wxEVT_MENU, menu_id(command));
        e.SetEventObject(g_main_frame->GetMenuBar());
        g_main_frame->ProcessWindowEvent(e);
        gui_test::pump_until_idle();
    }
};

}  // namespace

// Edit > Delete deletes the current event as the Delete key does, and is disabled where
// the key does nothing (the End Of Track).
TEST_F(EditorMenus, EditDeleteActsOnTheCurrentEventAndIsDisabledOnTheEnd) {
    for (std::uint32_t c : {0u, 240u}) track(0).m_event_list.append(event(c, 0x90, std::uint8_t(60 + c / 240)));
    open_editor();
    grid->set_current_row(0);
    const gui_test::SHOWN_ITEM item = gui_test::menu_bar_item(menu_id(cmd::EDIT_DELETE));
    ASSERT_NE(item.id, 0);
    EXPECT_TRUE(item.enabled) << "main frame: Edit > Delete";
    choose(cmd::EDIT_DELETE);
    EXPECT_EQ(list().count(), 2u);
    grid->set_current_row(1);   // the End Of Track
    EXPECT_FALSE(gui_test::menu_bar_item(menu_id(cmd::EDIT_DELETE)).enabled);
}

// A range-edit dialog run from the main window's menu while the editor is the active
// window starts on the editor's track, not on the tracks window's current track.
TEST_F(EditorMenus, RangeEditDialogsStartOnTheEditorsTrack) {
    for (std::uint32_t c : {0u, 240u}) track(0).m_event_list.append(event(c, 0x90, 60));
    open_editor();
    for (wxView* v : doc->GetViewsVector())
        if (auto* tracks = dynamic_cast<CTracksView*>(v)) tracks->grid()->set_current_row(2);
    ASSERT_EQ(song().get_current_track_index(), 2);
    if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(view->GetFrame())) frame->Activate();
    view->Activate(true);
    gui_test::pump_until_idle();
    int started_on = -1;
    gui_test::Answering<CQuantizeDlg> look([&](CQuantizeDlg* dlg) {
        started_on = dlg->m_options.head.track;
        return wxID_CANCEL;
    });
    wxTEST_DIALOG(choose(cmd::QUANTIZE), look);
    EXPECT_EQ(started_on, 0) << "event list editor: Edit > Quantize";
}
