#include "gui/base/CSongWindowView.h"

#include "core/base/message_boxes.h"
#include "core/song/CSong.h"
#include "gui/base/engine_messages.h"
#include "gui/base/key_dispatch.h"
#include "gui/base/modal_boxes.h"
#include "gui/base/press_watch.h"
#include "gui/base/shell_services.h"
#include "gui/base/toolkit_calls.h"

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/bitmap.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textentry.h>
#include <wx/wupdlock.h>

#include <algorithm>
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

// A drop list with nothing to choose: GTK greys its button, which takes neither a press
// nor the keys.
bool empty_drop_list(const wxWindow* window) {
    const auto* list = dynamic_cast<const wxChoice*>(window);
    return list && list->IsEmpty() && !dynamic_cast<const wxTextEntry*>(window);
}

// A window that takes keys itself: a control, a list, the tree, the piano roll, the
// mixing board. Panels and splitters only hold windows and pass the focus on.
bool takes_keys(const wxWindow* window) {
    return takes_focus(window) && window->AcceptsFocus() && !dynamic_cast<const wxPanel*>(window) &&
           !dynamic_cast<const wxSplitterWindow*>(window) && !empty_drop_list(window);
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

// A page: a form, a panel that scrolls its controls (a style page, a Style Builder page,
// a form of the voicing or progression windows).
bool is_page(const wxWindow* window) { return dynamic_cast<const wxScrolledWindow*>(window) != nullptr; }

// Whether the window shows at least in part through every window around it up to
// `frame`: a control scrolled out of its page's view does not.
bool shown_in_panes(const wxWindow* window, const wxWindow* frame) {
    const wxRect rect = window->GetScreenRect();
    for (const wxWindow* w = window->GetParent(); w && w != frame; w = w->GetParent())
        if (!rect.Intersects(wxRect(w->ClientToScreen(wxPoint(0, 0)), w->GetClientSize()))) return false;
    return true;
}

// Who owns the keys after a press on `clicked` inside `frame`: the first window up from
// it that takes keys itself, else (a page's background, a label, a sash, a tool bar, a
// greyed control, a scroll bar) the frame itself.
wxWindow* key_owner_pressed(wxWindow* clicked, wxWindow* frame, bool on_scroll_bar) {
    if (on_scroll_bar) return frame;
    for (wxWindow* w = clicked; w && w != frame; w = w->GetParent()) {
        if (is_page(w) || dynamic_cast<const CToolStrip*>(w)) return frame;
        if (takes_keys(w)) return w;
    }
    return frame;
}

// The windows Tab visits inside `outer`, in order: every one that takes keys from the
// keyboard, depth first; of a group of radio buttons only the one chosen, as the toolkit
// does it.
void tab_ring(const wxWindow* outer, std::vector<wxWindow*>& ring) {
    for (wxWindow* child : outer->GetChildren()) {
        if (!takes_focus(child)) continue;
        if (!takes_keys(child)) {
            tab_ring(child, ring);
            continue;
        }
        const auto* radio = dynamic_cast<const wxRadioButton*>(child);
        if (child->AcceptsFocusFromKeyboard() && (!radio || radio->GetValue())) ring.push_back(child);
    }
}

// Whether the focused window uses Tab itself: a grid, the chord sheet, an edit inside
// them. Inside a page every control leaves Tab to the page, as in a dialog.
bool keeps_tab(const wxWindow* focus, const wxWindow* frame) {
    for (const wxWindow* w = focus; w && w != frame; w = w->GetParent()) {
        if (is_page(w)) return false;
        if (w->HasFlag(wxWANTS_CHARS)) return true;
    }
    return false;
}

long squared_distance(const wxRect& r, const wxPoint& p) {
    const long dx = p.x < r.x ? r.x - p.x : (p.x > r.GetRight() ? p.x - r.GetRight() : 0);
    const long dy = p.y < r.y ? r.y - p.y : (p.y > r.GetBottom() ? p.y - r.GetBottom() : 0);
    return dx * dx + dy * dy;
}

// The window inside `outer` that takes keys nearest the point (screen coordinates); the
// first one, depth first, among those as near.
void nearest_key_window(const wxWindow* outer, const wxPoint& at, wxWindow*& best, long& best_distance) {
    for (wxWindow* child : outer->GetChildren()) {
        if (!takes_focus(child)) continue;
        if (takes_keys(child)) {
            const long d = squared_distance(child->GetScreenRect(), at);
            if (!best || d < best_distance) {
                best = child;
                best_distance = d;
            }
            continue;
        }
        nearest_key_window(child, at, best, best_distance);
    }
}

// The song window around `window`, null outside one.
CSongChildFrame* frame_of(wxWindow* window) {
    for (wxWindow* w = window; w && !w->IsTopLevel(); w = w->GetParent())
        if (auto* frame = dynamic_cast<CSongChildFrame*>(w)) return frame;
    return nullptr;
}

// Gives the window the focus where it was left: a scrolled form around it brings a child
// that takes the focus into view, which would show a window brought forward again scrolled
// to its keyboard window instead of as the user left it; a field selects its whole text
// as it takes the focus from the program, which the next key typed would replace.
void focus_keeping_place(wxWindow* target, const wxWindow* frame) {
    std::vector<std::pair<wxScrollHelper*, wxPoint>> kept;
    for (wxWindow* w = target->GetParent(); w && w != frame; w = w->GetParent())
        if (auto* scrolled = dynamic_cast<wxScrollHelper*>(w)) kept.emplace_back(scrolled, scrolled->GetViewStart());
    auto* text = dynamic_cast<wxTextEntry*>(target);
    long from = 0, to = 0;
    if (text) text->GetSelection(&from, &to);
    const long caret = text ? text->GetInsertionPoint() : 0;
    target->SetFocus();
    for (const auto& [scrolled, at] : kept)
        if (scrolled->GetViewStart() != at) scrolled->Scroll(at);
    if (!text) return;
    if (from != to) text->SetSelection(from, to);
    else text->SetInsertionPoint(caret);
}

// The song window that a press in the main window outside every song window leaves
// the keys with: on the empty part of a pane's tab strip, the pane's window; on the main
// window's own bars (tool bar, transport bar), the active one. Null where the press
// chooses itself (a tab, a menu, the notebook's sash, the tempo field).
CSongChildFrame* frame_pressed_outside(wxWindow* clicked, const wxPoint& at) {
    wxAuiMDIParentFrame* main_frame = shell_services().main_frame();
    if (!main_frame || !clicked || wxGetTopLevelParent(clicked) != main_frame) return nullptr;
    for (wxWindow* w = clicked; w && w != main_frame; w = w->GetParent()) {
        if (auto* tabs = dynamic_cast<wxAuiTabCtrl*>(w)) {
            const wxPoint p = tabs->ScreenToClient(at);
            wxWindow* tab = nullptr;
            wxAuiTabContainerButton* button = nullptr;
            const int shown = tabs->GetActivePage();
            if (tabs->TabHitTest(p.x, p.y, &tab) || tabs->ButtonHitTest(p.x, p.y, &button) || shown < 0) return nullptr;
            return dynamic_cast<CSongChildFrame*>(tabs->GetPage(shown).window);
        }
        if (w == main_frame->GetNotebook() || dynamic_cast<wxMenuBar*>(w) || dynamic_cast<wxTextEntry*>(w)) return nullptr;
    }
    return dynamic_cast<CSongChildFrame*>(main_frame->GetActiveChild());
}

// Scrolls of a window inside a song window (the wheel, a scroll bar): the keys leave a
// control that went out of view. Watching while any song window is open.
class ScrollWatch : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_SCROLLWIN_LINEUP && type != wxEVT_SCROLLWIN_LINEDOWN && type != wxEVT_SCROLLWIN_PAGEUP &&
            type != wxEVT_SCROLLWIN_PAGEDOWN && type != wxEVT_SCROLLWIN_THUMBTRACK && type != wxEVT_SCROLLWIN_TOP &&
            type != wxEVT_SCROLLWIN_BOTTOM)
            return Event_Skip;
        if (CSongChildFrame* frame = frame_of(dynamic_cast<wxWindow*>(event.GetEventObject())))
            frame->CallAfter([frame] { frame->drop_hidden_keys(); });   // once the window has scrolled
        return Event_Skip;
    }
};

ScrollWatch g_scroll_watch;
int g_frames = 0;

struct FOCUS_CALLS : TOOLKIT_CALLS {
    unsigned long (*signal_connect_data)(void*, const char*, void*, void*, void*, int) = nullptr;
    void* (*widget_get_toplevel)(void*) = nullptr;
    void* (*window_get_focus)(void*) = nullptr;
    int (*widget_is_ancestor)(void*, void*) = nullptr;
    int (*type_check_instance_is_a)(void*, unsigned long) = nullptr;
    unsigned long (*radio_button_get_type)() = nullptr;
    FOCUS_CALLS() {
        find(signal_connect_data, "g_signal_connect_data");
        find(widget_get_toplevel, "gtk_widget_get_toplevel");
        find(window_get_focus, "gtk_window_get_focus");
        find(widget_is_ancestor, "gtk_widget_is_ancestor");
        find(type_check_instance_is_a, "g_type_check_instance_is_a");
        find(radio_button_get_type, "gtk_radio_button_get_type");
    }
};

const FOCUS_CALLS& focus_calls() {
    static const FOCUS_CALLS calls;
    return calls;
}

constexpr int GTK_DIR_UP = 2, GTK_DIR_RIGHT = 5;   // the arrows' directions (GtkDirectionType)

// An arrow key that no control took makes the toolkit move the keys to the nearest
// control that way, anywhere in the main window: out of a text field (the style tree's
// name edit) that has no use for the arrow, onto the window itself, into the song window
// beside it. In a song window the arrows move the keys nowhere: the owner answers them or
// nothing does; only a radio button moves along its group, as the toolkit's own does.
int keep_arrow_keys_with_owner(void* widget, int direction, void*) {
    if (direction < GTK_DIR_UP || direction > GTK_DIR_RIGHT) return 0;
    const FOCUS_CALLS& gtk = focus_calls();
    void* focus = gtk.window_get_focus(gtk.widget_get_toplevel(widget));
    const bool inside = focus && (focus == widget || gtk.widget_is_ancestor(focus, widget));
    return inside && gtk.type_check_instance_is_a(focus, gtk.radio_button_get_type()) ? 0 : 1;
}

}  // namespace

CSongChildFrame::CSongChildFrame() {
    if (g_frames++ == 0) wxEvtHandler::AddFilter(&g_scroll_watch);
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

CSongChildFrame::~CSongChildFrame() {
    release_modal_boxes(this);
    if (--g_frames == 0) wxEvtHandler::RemoveFilter(&g_scroll_watch);
}

void CSongChildFrame::GTKHandleRealized() {
    wxWindow::GTKHandleRealized();
    if (m_guarded || !focus_calls().complete || !GetHandle()) return;
    m_guarded = true;
    focus_calls().signal_connect_data(GetHandle(), "focus", reinterpret_cast<void*>(&keep_arrow_keys_with_owner),
                                      nullptr, nullptr, 0);
}

wxWindow* CSongChildFrame::focus_target() const {
    if (m_last_focus == this) return const_cast<CSongChildFrame*>(this);
    if (takes_focus(m_last_focus) && is_inside(m_last_focus, this))
        return shown_in_panes(m_last_focus, this) ? m_last_focus.get() : const_cast<CSongChildFrame*>(this);
    const auto* view = dynamic_cast<const CSongWindowView*>(m_childView);
    if (wxWindow* keys = view ? view->keyboard_window() : nullptr; takes_focus(keys)) return keys;
    return first_focusable(this);
}

wxWindow* page_key_window(wxWindow* page) {
    wxWindow* best = nullptr;
    long distance = 0;
    if (page) nearest_key_window(page, page->GetScreenPosition(), best, distance);
    return best ? best : page;
}

CSongChildFrame* CSongChildFrame::pressed(wxWindow* clicked, const wxPoint& at, bool on_scroll_bar, wxWindow*& keys) {
    CSongChildFrame* frame = frame_of(clicked);
    keys = frame ? key_owner_pressed(clicked, frame, on_scroll_bar) : nullptr;
    if (!frame && (frame = frame_pressed_outside(clicked, at))) keys = frame;
    return frame && !frame->IsBeingDeleted() ? frame : nullptr;
}

void CSongChildFrame::on_press(wxWindow* clicked, const wxPoint& at, bool on_scroll_bar, int button) {
    wxWindow* keys = nullptr;
    CSongChildFrame* frame = pressed(clicked, at, on_scroll_bar, keys);
    if (!frame) return;
    // A field pressed with the left button places its caret where the press is: a
    // selection it had would make the press the start of a drag of its text instead. The
    // right button's menu cuts or copies the selection, the middle button pastes it.
    if (auto* text = dynamic_cast<wxTextEntry*>(keys); text && button == wxMOUSE_BTN_LEFT)
        text->SetInsertionPoint(text->GetInsertionPoint());
    if (!frame->is_active()) {
        // Never back to where they were when the window was left, unless the press says so.
        frame->m_last_focus = keys;
        frame->Activate();
    } else if (keys == frame) {
        frame->take_keys_itself();
    } else if (!is_inside(wxWindow::FindFocus(), keys)) {
        focus_keeping_place(keys, frame);   // before the press: a control that handles it may not take them itself
    }
}

void CSongChildFrame::on_unhandled_left_down(wxMouseEvent& event) {
    event.Skip();
    auto* clicked = dynamic_cast<wxWindow*>(event.GetEventObject());
    wxWindow* keys = nullptr;
    CSongChildFrame* frame = clicked ? pressed(clicked, clicked->ClientToScreen(event.GetPosition()), false, keys) : nullptr;
    if (frame && keys == frame) event.Skip(false);
}

void CSongChildFrame::take_keys_itself() {
    m_last_focus = this;
    if (is_active()) focus_itself();
}

void CSongChildFrame::focus_itself() {
    if (wxWindow::FindFocus() == this) return;
    SetCanFocus(true);
    wxWindow::SetFocus();
}

void CSongChildFrame::drop_hidden_keys() {
    wxWindow* keys = is_active() ? wxWindow::FindFocus() : m_last_focus.get();
    if (keys && keys != this && is_inside(keys, this) && !shown_in_panes(keys, this)) take_keys_itself();
}

void CSongChildFrame::hold_lost_keys(wxAuiMDIParentFrame* main_frame) {
    if (!main_frame || !main_frame->IsActive() || wxWindow::FindFocus() || innermost_modal_box()) return;
    auto* frame = dynamic_cast<CSongChildFrame*>(main_frame->GetActiveChild());
    if (frame && !frame->IsBeingDeleted()) frame->take_keys_itself();
}

void CSongChildFrame::on_focus(wxWindow* focused, bool now) {
    CSongChildFrame* frame = frame_of(focused);
    if (!frame || focused == frame || frame->IsBeingDeleted()) return;
    frame->m_last_focus = focused;
    if (frame->is_active()) return;
    // The keys are in a window not active without a press that brought it forward (the
    // toolkit's own drop list took the press): it comes forward, so that the menus and
    // commands act on the window that has the keys. A focus change, once it has settled.
    if (now) {
        frame->Activate();
        return;
    }
    frame->CallAfter([frame] {
        if (!frame->is_active() && is_inside(wxWindow::FindFocus(), frame)) frame->Activate();
    });
}

bool CSongChildFrame::is_active() const {
    const wxAuiMDIParentFrame* main_frame = GetMDIParentFrame();
    return !main_frame || main_frame->GetActiveChild() == this;
}

bool CSongChildFrame::on_tab_key(wxWindow* focus, bool backward) {
    CSongChildFrame* frame = frame_of(focus);
    if (!frame || keeps_tab(focus, frame)) return false;
    std::vector<wxWindow*> ring;
    tab_ring(frame, ring);
    if (ring.empty()) return false;
    const auto at = std::find_if(ring.begin(), ring.end(), [focus](const wxWindow* w) { return is_inside(focus, w); });
    const std::size_t count = ring.size();
    std::size_t next = backward ? count - 1 : 0;
    if (at != ring.end()) next = static_cast<std::size_t>(at - ring.begin()) + (backward ? count - 1 : 1);
    wxWindow* reached = ring[next % count];
    reached->SetFocusFromKbd();
    show_key_place(reached);   // a page taller than its pane scrolls to it
    return true;
}

namespace {

// AUI measures a strip's tabs as it draws them, in its protected Render: reached here to
// draw a strip into memory.
struct TabStripDrawing : wxAuiTabCtrl {
    static void draw(wxAuiTabCtrl& strip) {
        const wxSize size = strip.GetClientSize();
        if (size.x <= 0 || size.y <= 0) return;
        wxBitmap picture(size);
        wxMemoryDC dc(picture);
        dc.SetFont(strip.GetFont());
        const auto render = &TabStripDrawing::Render;
        (strip.*render)(&dc, &strip);
    }
};

// Scrolls the strip's tabs so that the tab at `index` shows whole. Until the strip has
// drawn its tabs as they are now, AUI takes every tab for shown (and a tab just added, or
// moved to the strip by a tile, stayed out of view; the display draws the strip later):
// it is drawn into memory first.
void show_tab_on_strip(wxAuiTabCtrl& tabs, int index) {
    TabStripDrawing::draw(tabs);
    tabs.MakeTabVisible(index, &tabs);
}

}  // namespace

void CSongChildFrame::show_tab() {
    wxAuiMDIParentFrame* main_frame = GetMDIParentFrame();
    wxAuiNotebook* notebook = main_frame ? main_frame->GetNotebook() : nullptr;
    // Asked for once the window came forward: one that did not stay there (the window
    // before a dialog came forward again as it closed, then a song opened) leaves the
    // strips to the window that did.
    if (!notebook || !is_active()) return;
    // Its own tab and those of its song's windows in front of the other strips: a song's
    // windows come forward together (a song opened, its windows tiled), one made active.
    for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
        auto* frame = dynamic_cast<CSongChildFrame*>(notebook->GetPage(i));
        wxAuiTabCtrl* tabs = nullptr;
        int index = -1;
        if (!frame || frame->GetDocument() != GetDocument() || !notebook->FindTab(frame, &tabs, &index)) continue;
        if (frame == this || tabs->GetActivePage() == index) show_tab_on_strip(*tabs, index);
    }
}

void CSongChildFrame::SetFocus() {
    const auto give = [this] {
        wxWindow* target = focus_target();
        if (target == this) focus_itself();
        else if (target) focus_keeping_place(target, this);
        else CSongChildFrameBase::SetFocus();
    };
    give();
    // AUI gives the focus while it changes pages, before the new page is shown, where a
    // control cannot take it yet: given again once the page shows, unless the owner has
    // it by then, or a control inside took it (the one clicked, a chord edit opened by
    // the first key typed).
    CallAfter([this, give] {
        wxAuiMDIParentFrame* main_frame = GetMDIParentFrame();
        if (!main_frame || main_frame->GetActiveChild() != this) return;
        const wxWindow* focus = wxWindow::FindFocus();
        if (focus && is_inside(focus, this) && (focus != this || focus_target() == this)) return;
        give();
    });
}

bool CSongWindowView::OnCreate(wxDocument* doc, long flags) {
    wxAuiMDIParentFrame* main_frame = shell_services().main_frame();
    if (!wxView::OnCreate(doc, flags) || !main_frame) return false;
    watch_presses(main_frame, [](const PRESS& press) {
        CSongChildFrame::on_press(press.window, press.at, press.on_scroll_bar, press.button);
    });
    static const bool app_bound = [] {
        if (wxTheApp) wxTheApp->Bind(wxEVT_LEFT_DOWN, &CSongChildFrame::on_unhandled_left_down);
        return wxTheApp != nullptr;
    }();
    (void)app_bound;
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
