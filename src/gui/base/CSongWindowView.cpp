#include "gui/base/CSongWindowView.h"

#include "core/base/message_boxes.h"
#include "core/song/CSong.h"
#include "gui/base/engine_messages.h"
#include "gui/base/modal_boxes.h"
#include "gui/base/shell_services.h"

#include <wx/aui/auibook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/wupdlock.h>

#include <utility>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(CSongWindowView, wxView);

namespace {

bool is_inside(const wxWindow* window, const wxWindow* outer) {
    for (; window; window = window->GetParent())
        if (window == outer) return true;
    return false;
}

bool takes_focus(const wxWindow* window) {
    return window && window->IsShownOnScreen() && window->IsEnabled() && !window->IsBeingDeleted();
}

// The first window inside, depth first, that takes the keyboard.
wxWindow* first_focusable(const wxWindow* outer) {
    for (wxWindow* child : outer->GetChildren()) {
        if (!takes_focus(child)) continue;
        if (child->AcceptsFocus()) return child;
        if (wxWindow* inner = first_focusable(child)) return inner;
    }
    return nullptr;
}

// The window a click on `clicked` gives the keys to: the first one up to the frame that
// takes keys itself (a control, the piano roll, the mixing board). Null when none does
// (a page's background, a picture); panels only pass the focus on to their controls.
wxWindow* clicked_key_window(wxWindow* clicked, const wxWindow* frame) {
    for (wxWindow* w = clicked; w && w != frame; w = w->GetParent())
        if (takes_focus(w) && w->AcceptsFocus() && !dynamic_cast<wxPanel*>(w)) return w;
    return nullptr;
}

// Gives the window the focus where it was left: a scrolled form around it brings a child
// that takes the focus into view, which would show a window brought forward again scrolled
// to its keyboard window instead of as the user left it.
void focus_keeping_scroll(wxWindow* target, const wxWindow* frame) {
    std::vector<std::pair<wxScrollHelper*, wxPoint>> kept;
    for (wxWindow* w = target->GetParent(); w && w != frame; w = w->GetParent())
        if (auto* scrolled = dynamic_cast<wxScrollHelper*>(w)) kept.emplace_back(scrolled, scrolled->GetViewStart());
    target->SetFocus();
    for (const auto& [scrolled, at] : kept)
        if (scrolled->GetViewStart() != at) scrolled->Scroll(at);
}

}  // namespace

CSongChildFrame::CSongChildFrame() {
    Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& event) {
        event.Skip();
        wxWindow* focus = wxWindow::FindFocus();
        if (focus && focus != this && is_inside(focus, this)) m_last_focus = focus;
    });
    // A close while a box runs waits for the box; bound first, so the window's own close
    // handlers run before this one.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (close_after_modal_boxes([this, force = !event.CanVeto()] { Close(force); }, this)) {
            if (event.CanVeto()) event.Veto();
            return;
        }
        event.Skip();
    });
}

CSongChildFrame::~CSongChildFrame() { release_modal_boxes(this); }

void CSongChildFrame::GTKHandleRealized() { wxWindow::GTKHandleRealized(); }

wxWindow* CSongChildFrame::focus_target() const {
    if (takes_focus(m_last_focus) && m_last_focus != this && is_inside(m_last_focus, this)) return m_last_focus;
    const auto* view = dynamic_cast<const CSongWindowView*>(m_childView);
    if (wxWindow* keys = view ? view->keyboard_window() : nullptr; takes_focus(keys)) return keys;
    return first_focusable(this);
}

void CSongChildFrame::activate_on_click(wxWindow* clicked) {
    for (wxWindow* w = clicked; w && !w->IsTopLevel(); w = w->GetParent()) {
        auto* frame = dynamic_cast<CSongChildFrame*>(w);
        if (!frame) continue;
        wxAuiMDIParentFrame* main_frame = frame->GetMDIParentFrame();
        if (main_frame && main_frame->GetActiveChild() != frame) {
            // The keys go to what was clicked, else to the keyboard window, never back to
            // where they were when the window was left.
            frame->m_last_focus = clicked_key_window(clicked, frame);
            frame->Activate();
        }
        return;
    }
}

void CSongChildFrame::show_tab() {
    wxAuiMDIParentFrame* main_frame = GetMDIParentFrame();
    wxAuiNotebook* notebook = main_frame ? main_frame->GetNotebook() : nullptr;
    wxAuiTabCtrl* tabs = nullptr;
    int index = -1;
    if (!notebook || !notebook->FindTab(this, &tabs, &index)) return;
    tabs->MakeTabVisible(index, tabs);
}

void CSongChildFrame::SetFocus() {
    if (wxWindow* target = focus_target()) focus_keeping_scroll(target, this);
    else CSongChildFrameBase::SetFocus();
    // AUI gives the focus while it changes pages, before the new page is shown, where a
    // control cannot take it yet: given again once the page shows, unless a control inside
    // has it by then (the one clicked, a chord edit opened by the first key typed).
    CallAfter([this] {
        wxAuiMDIParentFrame* main_frame = GetMDIParentFrame();
        if (!main_frame || main_frame->GetActiveChild() != this) return;
        if (const wxWindow* focus = wxWindow::FindFocus(); focus && focus != this && is_inside(focus, this)) return;
        if (wxWindow* target = focus_target()) focus_keeping_scroll(target, this);
    });
}

bool CSongWindowView::OnCreate(wxDocument* doc, long flags) {
    wxAuiMDIParentFrame* main_frame = shell_services().main_frame();
    if (!wxView::OnCreate(doc, flags) || !main_frame) return false;
    // The new page, its sizing and its activation each lay the windows out: painted once, at the end.
    wxWindowUpdateLocker frozen(main_frame);
    // Made in two steps, so that its creation already runs CSongChildFrame's own realize step.
    CSongChildFrame* frame = new_frame();
    if (!frame->Create(doc, this, main_frame, wxID_ANY, wxString::FromUTF8(frame_title()))) {
        delete frame;
        return false;
    }
    create_content(frame);
    frame->SetTitle(wxString::FromUTF8(frame_title()));   // what the content shows may name the window
    SetFrame(frame);
    m_engine_window = register_engine_window(frame);
    frame->Layout();   // AUI sized the page before the panel existed
    frame->Show();
    Activate(true);    // AUI selected the page before the doc frame could follow it
    return true;
}

void CSongWindowView::create_content(wxWindow* frame) {
    auto* panel = new wxPanel(frame);
    m_label = new wxStaticText(panel, wxID_ANY, wxString::FromUTF8(frame_title()));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_label, wxSizerFlags().Border());
    panel->SetSizer(sizer);
}

void CSongWindowView::OnDraw(wxDC*) {}

void CSongWindowView::OnUpdate(wxView*, wxObject*) {
    if (m_label && GetDocument()) m_label->SetLabel(wxString::FromUTF8(frame_title()));
}

void CSongWindowView::follow_track_of(const CSong& song, const CEventList* list) {
    const CSongTrack* track = list ? song.find_track_by_event_list(list) : nullptr;
    m_track_id = track ? track->m_id : 0;
}

CSongTrack* CSongWindowView::moved_track(const CSong& song, const CEventList* shown, const char* window_name,
                                         bool& gone) {
    gone = false;
    if (!m_track_id) return nullptr;
    CSongTrack* track = song.find_track_by_id(m_track_id);
    if (track) return &track->m_event_list == shown ? nullptr : track;
    gone = true;
    m_track_id = 0;
    if (wxWindow* frame = GetFrame()) {
        const std::string text = std::string("The track of this ") + window_name + " no longer exists. Its window is closed.";
        frame->CallAfter([frame, text] {
            frame->Close();
            info_box(text);
        });
    }
    return nullptr;
}

std::string CSongWindowView::frame_title() const {
    return GetDocument() ? GetDocument()->GetUserReadableName().utf8_string() : std::string();
}

bool CSongWindowView::OnClose(bool delete_window) {
    // Only the song's last window asks to save; closing one of several never does.
    if (GetDocument() && GetDocument()->GetViewsVector().size() == 1 && !wxView::OnClose(delete_window)) return false;
    Activate(false);
    if (delete_window && GetFrame()) {
        GetFrame()->Destroy();
        SetFrame(nullptr);
    }
    return true;
}

// wx tells the view before it makes the view current: made current first, the main
// window's title and the engine follow this song, not the one before. The window that
// comes forward takes the keyboard, unless a click inside it chose where the keys go.
void CSongWindowView::OnActivateView(bool activate, wxView*, wxView*) {
    if (activate && GetDocumentManager()) GetDocumentManager()->ActivateView(this, true);
    shell_services().song_frame_activated(activate);
    if (!activate) return;
    // Once the page is laid out and titled.
    if (auto* frame = dynamic_cast<CSongChildFrame*>(GetFrame())) frame->CallAfter(&CSongChildFrame::show_tab);
    take_keyboard();
}

void CSongWindowView::take_keyboard() {
    wxWindow* frame = GetFrame();
    if (!frame || frame->IsBeingDeleted() || is_inside(wxWindow::FindFocus(), frame)) return;
    frame->SetFocus();
}

void CSongWindowView::OnChangeFilename() {
    if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(GetFrame())) frame->SetTitle(wxString::FromUTF8(frame_title()));
    OnUpdate(nullptr, nullptr);
    shell_services().update_title();
}
