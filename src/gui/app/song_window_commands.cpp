/*
 * Adds two closing commands to the Window menu. Each pairs an action with a test of whether it is
 * available, and both go through the same lookup, so the test looks at the very windows or songs
 * the action would close.
 */
#include "gui/app/song_window_commands.h"

#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/tracks/CTracksView.h"

#include <wx/menu.h>

#include <vector>

namespace {

wxView* first_extra_view(CVorbelDoc* doc) {
    if (!doc) return nullptr;
    for (wxView* view : doc->GetViewsVector())
        if (!dynamic_cast<CTracksView*>(view)) return view;
    return nullptr;
}

void close_extra() {
    CWaitCursor wait;
    CVorbelDoc* doc = wxGetApp().get_active_document();
    // Each closed frame changes the view list: start over until only tracks windows remain.
    for (wxView* view = first_extra_view(doc); view; view = first_extra_view(doc)) {
        wxWindow* frame = view->GetFrame();
        // A view that stays open would be found again without end, so the loop stops here.
        if (!frame || !frame->Close(true)) break;
    }
}

std::vector<CVorbelDoc*> other_songs() {
    std::vector<CVorbelDoc*> docs;
    wxGetApp().collect_open_documents(docs);
    // With no active song nothing is taken out of the list, hence the separate test for one where
    // the command is added.
    std::erase(docs, wxGetApp().get_active_document());
    return docs;
}

void close_other_songs() {
    // A song whose closing is cancelled stays open, and the loop goes on to the next.
    for (CVorbelDoc* doc : other_songs()) wxGetApp().doc_manager()->CloseDocument(doc, false);   // each may ask to save
}

}  // namespace

void add_song_window_commands(CMainFrame& frame, wxMenu* window_menu) {
    window_menu->Append(menu_id(cmd::CLOSE_EXTRA), "Close E&xtra\tCtrl+Shift+W");
    window_menu->Append(menu_id(cmd::CLOSE_OTHER_SONGS), "Close &Other Songs\tCtrl+Alt+W");
    frame.add_command(cmd::CLOSE_EXTRA, {&close_extra, [] { return first_extra_view(wxGetApp().get_active_document()) != nullptr; }, {}});
    frame.add_command(cmd::CLOSE_OTHER_SONGS,
                      {&close_other_songs, [] { return wxGetApp().get_active_document() && !other_songs().empty(); }, {}});
}
