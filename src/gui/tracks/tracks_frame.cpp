/*
 * Gives a tracks window its tool bar and makes closing it close the song's document. Both steps
 * find the document through the frame's view; without one, no bar is added and the close event
 * takes its default course.
 */
#include "gui/tracks/tracks_frame.h"

#include "gui/base/CSongWindowView.h"
#include "gui/base/shell_services.h"
#include "core/base/message_boxes.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/tracks/CTracksToolBar.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>

namespace {

CVorbelDoc* song_of(wxWindow* frame) {
    auto* child = dynamic_cast<CSongChildFrame*>(frame);
    wxView* view = child ? child->GetView() : nullptr;
    return view ? dynamic_cast<CVorbelDoc*>(view->GetDocument()) : nullptr;
}

void add_tool_bar(wxWindow* frame) {
    CVorbelDoc* doc = song_of(frame);
    if (!doc || !frame->GetSizer() || find_tracks_tool_bar(frame)) return;
    auto* bar = new CTracksToolBar;
    if (!bar->create(frame, doc)) {
        // Once a native window exists, wxWidgets has to destroy it; before that, plain delete is
        // enough.
        if (bar->GetHandle()) bar->Destroy();
        else delete bar;
        wxMessageBox("Unable to create tracks view tool bar", APPLICATION_TITLE, wxOK | wxICON_NONE, frame);
        return;
    }
    frame->GetSizer()->Insert(0, bar, 0, wxEXPAND);
    frame->Layout();
}

// One question about saving for the whole song; all its windows close with it.
void close_song(wxWindow* frame, wxCloseEvent& event) {
    CVorbelDoc* doc = song_of(frame);
    if (!doc) {
        event.Skip();
        return;
    }
    // A close that cannot be vetoed is forced; otherwise a refused close vetoes the event and the
    // window stays.
    if (!shell_services().doc_manager()->CloseDocument(doc, !event.CanVeto()) && event.CanVeto()) event.Veto();
}

}  // namespace

void install_tracks_frame(wxWindow* frame) {
    frame->Bind(wxEVT_CLOSE_WINDOW, [frame](wxCloseEvent& event) { close_song(frame, event); });
    // Deferred to the event loop, since add_tool_bar gives up when the frame has no sizer yet.
    frame->CallAfter([frame] { add_tool_bar(frame); });
}
