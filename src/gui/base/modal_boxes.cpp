#include "gui/base/modal_boxes.h"

#include "gui/base/window_placement.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/tooltip.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <dlfcn.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int GTK_RESPONSE_DELETE_EVENT = -4;
constexpr int RETRY_MS = 20;
// A box whose own close handler keeps it open is ended outright after this many tries.
constexpr int CLOSE_TRIES = 50;

// The native message box runs gtk_dialog_run and has a widget only while it runs;
// every other box runs wx's modal loop.
bool native_box(wxDialog* box) { return dynamic_cast<wxMessageDialog*>(box) != nullptr; }

bool box_runs(wxDialog* box) { return box->IsModal() || (native_box(box) && box->GetHandle()); }

bool owned_by(const wxDialog* box, const wxWindow* window) {
    for (const wxWindow* w = box->GetParent(); w; w = w->GetParent())
        if (w == window) return true;
    return false;
}

// The GTK calls that answer a native box, bring a box to the front and take a popup
// menu down, found in the toolkit wx already loaded (its development headers are not
// part of the build).
void answer_native_box(void* widget) {
    using RESPONSE = void (*)(void*, int);
    static const auto respond = reinterpret_cast<RESPONSE>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    if (respond && widget) respond(widget, GTK_RESPONSE_DELETE_EVENT);
}

void bring_to_front(wxDialog* box) {
    if (!native_box(box)) {
        if (box->IsShown()) box->Raise();
        return;
    }
    using PRESENT = void (*)(void*);
    static const auto present = reinterpret_cast<PRESENT>(dlsym(RTLD_DEFAULT, "gtk_window_present"));
    if (present && box->GetHandle()) present(box->GetHandle());
}

void dismiss_popup(wxMenu* menu) {
    using POPDOWN = void (*)(void*);
    static const auto popdown = reinterpret_cast<POPDOWN>(dlsym(RTLD_DEFAULT, "gtk_menu_popdown"));
    if (popdown && menu->m_menu) popdown(menu->m_menu);
}

// The tool tips of the windows under a box, taken while it runs: the windows wait for the
// box, and a tip whose delay ran out as the box came up (the pointer back over its
// control after a file dialog) stayed drawn over the box with nothing to take it down.
using TAKEN_TIPS = std::vector<std::pair<wxWeakRef<wxWindow>, wxString>>;

void take_tool_tips(wxWindow* window, const wxDialog* box, TAKEN_TIPS& taken) {
    if (window == box) return;
    if (const wxToolTip* tip = window->GetToolTip()) {
        taken.emplace_back(window, tip->GetTip());
        window->UnsetToolTip();
    }
    for (wxWindow* child : window->GetChildren()) take_tool_tips(child, box, taken);
}

void give_tool_tips_back(const TAKEN_TIPS& taken) {
    for (const auto& [window, text] : taken)
        if (window && !window->GetToolTip()) window->SetToolTip(text);
}

class ModalBoxes : public wxModalDialogHook, public wxTimer, public wxEventFilter {
public:
    // The popup menus up now: each is seen when it opens and when it closes, whoever
    // shows it (wx's popup runs its own loop until the menu hides).
    bool popup_up() {
        std::erase_if(m_popups, [](const wxWeakRef<wxMenu>& m) { return !m; });
        return !m_popups.empty() || !m_own_popups.empty();
    }
    void popup_opened(const CTrackedPopup* popup, std::function<void()> dismiss) {
        m_own_popups.push_back({popup, std::move(dismiss)});
    }
    void popup_closed(const CTrackedPopup* popup) {
        std::erase_if(m_own_popups, [popup](const OWN_POPUP& p) { return p.popup == popup; });
    }

    // The boxes that run or have not yet returned, outermost first. A box that another
    // hook answered never ran: it is dropped here, and a destroyed one has cleared its
    // reference.
    std::vector<wxDialog*> running() {
        std::erase_if(m_boxes, [](BOX& b) {
            if (!b.box) return true;
            if (box_runs(b.box.get())) b.seen_running = true;
            return !b.seen_running;
        });
        std::vector<wxDialog*> boxes;
        for (const BOX& b : m_boxes) boxes.push_back(b.box.get());
        return boxes;
    }

    bool close_after(std::function<void()> close, wxWindow* window) {
        const std::vector<wxDialog*> boxes = running();
        if (boxes.empty() && !popup_up()) return false;
        m_closes.push_back({std::move(close), window, window != nullptr});
        end_innermost(boxes);
        if (!IsRunning()) Start(RETRY_MS);
        return true;
    }

    bool ended_by_close(const wxDialog* box) {
        std::erase_if(m_ended, [](const wxWeakRef<wxDialog>& b) { return !b; });
        return std::any_of(m_ended.begin(), m_ended.end(), [box](const wxWeakRef<wxDialog>& b) { return b.get() == box; });
    }

    void release(wxWindow* window) {
        const std::vector<wxDialog*> boxes = running();
        bool released = false;
        for (wxDialog* box : boxes) {
            if (!owned_by(box, window)) continue;
            released = true;
            wxWindow* parent = box->GetParent();
            if (std::find(boxes.begin(), boxes.end(), parent) != boxes.end()) continue;   // goes with its owner box
            parent->RemoveChild(box);
            box->SetParent(nullptr);
        }
        if (!released) return;
        end_innermost(boxes);
        if (!IsRunning()) Start(RETRY_MS);
    }

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_MENU_OPEN && type != wxEVT_MENU_CLOSE) return Event_Skip;
        auto& menu_event = static_cast<wxMenuEvent&>(event);
        wxMenu* menu = menu_event.GetMenu();
        if (!menu || !menu_event.IsPopup()) return Event_Skip;
        std::erase_if(m_popups, [menu](const wxWeakRef<wxMenu>& m) { return !m || m.get() == menu; });
        if (type == wxEVT_MENU_OPEN) m_popups.emplace_back(menu);
        return Event_Skip;
    }

protected:
    int Enter(wxDialog* box) override {
        m_boxes.push_back({box, false, {}, {}});
        for (wxWindow* top : wxTopLevelWindows) take_tool_tips(top, box, m_boxes.back().tips);
        // The desktop's box is made as it shows: it is put over its owner once it shows.
        if (native_box(box)) place_over_owner(box, box->GetParent());
        if (wxTheApp) wxTheApp->CallAfter([this, box = wxWeakRef<wxDialog>(box)] {
            if (box && box_runs(box.get())) on_box_up(box.get());
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* box) override {
        for (auto it = m_boxes.rbegin(); it != m_boxes.rend(); ++it)
            if (it->box.get() == box) {
                for (const THAWED& t : it->thawed)
                    for (int i = 0; t.window && i < t.count; ++i) t.window->Freeze();
                give_tool_tips_back(it->tips);
                m_boxes.erase(std::next(it).base());
                break;
            }
    }
    void Notify() override {
        const std::vector<wxDialog*> boxes = running();
        if (!boxes.empty() || popup_up()) {
            end_innermost(boxes);
            return;
        }
        Stop();
        // A close may open boxes of its own (a question about saving) and ask again.
        std::vector<CLOSE> closes = std::move(m_closes);
        m_closes.clear();
        for (CLOSE& c : closes)
            if (!c.watched || c.window) c.close();
    }

private:
    // A window frozen by the code that opened a box, thawed while the box runs.
    struct THAWED {
        wxWeakRef<wxWindow> window;
        int count = 0;
    };
    struct BOX {
        wxWeakRef<wxDialog> box;
        bool seen_running = false;   // kept from then on until its Exit
        std::vector<THAWED> thawed;  // frozen again at its Exit
        TAKEN_TIPS tips;             // given back at its Exit
    };

    // Once it shows, a box comes to the front (a window manager may have stacked it under
    // its owner, say one that was being maximised, where it blocks the owner unseen), and
    // the windows behind it are drawn: one that its caller froze to paint once at the end
    // would stay unpainted (black) for as long as the box is up.
    void on_box_up(wxDialog* box) {
        bring_to_front(box);
        auto entry = std::find_if(m_boxes.begin(), m_boxes.end(), [box](const BOX& b) { return b.box.get() == box; });
        if (entry == m_boxes.end()) return;
        for (wxWindow* window : wxTopLevelWindows) {
            if (window == box || !window->IsFrozen()) continue;
            THAWED thawed{window, 0};
            for (; window->IsFrozen(); ++thawed.count) window->Thaw();
            entry->thawed.push_back(thawed);
        }
    }
    struct CLOSE {
        std::function<void()> close;
        wxWeakRef<wxWindow> window;
        bool watched = false;
    };

    // Only the innermost loop: a popup menu is above any box (it holds the input while
    // up), and ending a loop below the innermost one would quit the wrong loop.
    void end_innermost(const std::vector<wxDialog*>& boxes) {
        if (!m_own_popups.empty()) {
            // Its own code ends it; the entry goes when that has returned.
            if (std::function<void()> dismiss = std::exchange(m_own_popups.back().dismiss, nullptr)) dismiss();
            return;
        }
        if (popup_up()) {
            for (const wxWeakRef<wxMenu>& menu : m_popups) dismiss_popup(menu.get());
            return;
        }
        if (!boxes.empty()) end(boxes.back());
    }

    // A box already ended is left to return.
    void end(wxDialog* box) {
        if (!box_runs(box)) return;
        if (box != m_ending) {
            m_ending = box;
            m_tries = 0;
            m_ended.emplace_back(box);
        }
        if (native_box(box))
            answer_native_box(box->GetHandle());
        else if (++m_tries <= CLOSE_TRIES)
            box->Close();   // its Cancel, Escape or close box, with whatever that runs
        else
            box->EndModal(wxID_CANCEL);
    }

    struct OWN_POPUP {
        const CTrackedPopup* popup;
        std::function<void()> dismiss;   // emptied once called
    };

    std::vector<BOX> m_boxes;
    std::vector<wxWeakRef<wxMenu>> m_popups;
    std::vector<OWN_POPUP> m_own_popups;
    std::vector<CLOSE> m_closes;
    std::vector<wxWeakRef<wxDialog>> m_ended;   // boxes ended here, not by their user
    const wxDialog* m_ending = nullptr;
    int m_tries = 0;
};

ModalBoxes* g_boxes = nullptr;

}  // namespace

void install_modal_box_tracking() {
    if (g_boxes) return;
    g_boxes = new ModalBoxes;   // lives to the end of the process, as the hook and filter lists do
    g_boxes->Register();
    wxEvtHandler::AddFilter(g_boxes);
}

CTrackedPopup::CTrackedPopup(std::function<void()> dismiss) {
    if (g_boxes) g_boxes->popup_opened(this, std::move(dismiss));
}

CTrackedPopup::~CTrackedPopup() {
    if (g_boxes) g_boxes->popup_closed(this);
}

bool modal_box_running() { return innermost_modal_box() != nullptr; }

wxDialog* innermost_modal_box() {
    if (!g_boxes) return nullptr;
    const std::vector<wxDialog*> boxes = g_boxes->running();
    return boxes.empty() ? nullptr : boxes.back();
}

bool close_after_modal_boxes(std::function<void()> close, wxWindow* window) {
    return g_boxes && g_boxes->close_after(std::move(close), window);
}

bool modal_box_ended_by_close(const wxDialog* box) { return g_boxes && box && g_boxes->ended_by_close(box); }

void release_modal_boxes(wxWindow* window) {
    if (g_boxes && window) g_boxes->release(window);
}
