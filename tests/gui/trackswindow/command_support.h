#pragma once
// A song in its tracks window with the main frame's commands at hand, as the menus send them.
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CVorbelDoc.h"
#include "tracks/tracks_support.h"

namespace tracks_test {

class TracksCommandWindow : public TracksWindow {
protected:
    void run(int command) {
        wxCommandEvent e(wxEVT_MENU, menu_id(command));
        g_main_frame->ProcessWindowEvent(e);
        gui_test::pump_until_idle();
    }
    wxUpdateUIEvent update(int command) {
        wxUpdateUIEvent e(menu_id(command));
        e.SetEventObject(g_main_frame);
        g_main_frame->ProcessWindowEvent(e);
        return e;
    }
    bool enabled(int command) {
        const wxUpdateUIEvent e = update(command);
        return !e.GetSetEnabled() || e.GetEnabled();
    }
    bool checked(int command) {
        const wxUpdateUIEvent e = update(command);
        return e.GetSetChecked() && e.GetChecked();
    }
    CUndoManager& undo() { return *doc->get_undo_manager(); }
};

}  // namespace tracks_test
