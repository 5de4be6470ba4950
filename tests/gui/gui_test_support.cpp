#include "gui_test_support.h"

#include "common/slowness.h"

#include "core/midi/sequencer_binding.h"
#include "gui/midi/midi_port_opening.h"
#include "core/platform/platform_midi.h"
#include "gui/base/CHelpSystem.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/view_window_commands.h"
#include "gui/base/command_ids.h"
#include "gui/base/toolkit_calls.h"
#include "gui/base/window_placement.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/tracks/CTracksView.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/time.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <cstdlib>
#include <filesystem>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace gui_test {

void pump_events(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < end);
}

void settle_song_windows(CVorbelDoc* doc, bool tracks_forward) {
    wxWeakRef<CTracksView> tracks(doc ? dynamic_cast<CTracksView*>(doc->find_tracks_view()) : nullptr);
    if (!tracks) return;
    pump_until([&] { return !tracks || tracks->song_windows_opened(); }, 3000);
    pump_until_idle();   // the tiling queued meanwhile
    if (!tracks || !tracks_forward) return;
    if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(tracks->GetFrame())) frame->Activate();
    tracks->Activate(true);
    display_caught_up();
}

void tile_song_windows() {
    g_tile_without_asking = 1;
    wxCommandEvent tile(wxEVT_MENU, menu_id(cmd::TILE_TRACKS_AND_MEASURES));
    g_main_frame->ProcessWindowEvent(tile);
    pump_until_idle();
}

namespace {

// The X window of a shown top-level window; 0 when there is none (another display server).
unsigned long x_window_of(wxTopLevelWindow* window) {
    static auto window_of = reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static auto xid_of = reinterpret_cast<unsigned long (*)(void*)>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    void* gdk_window = window_of && window->GetHandle() ? window_of(window->GetHandle()) : nullptr;
    return gdk_window && xid_of ? xid_of(gdk_window) : 0;
}

}  // namespace

void resize(wxWindow* window, wxSize size) {
    // wx tells the size asked for at once; the window manager gives it later, and a
    // maximised window only once it has let it go.
    auto* top = dynamic_cast<wxTopLevelWindow*>(window);
    if (top) {
        pump_until([top] { return window_placed(top); });
        if (top->IsMaximized()) {
            top->Maximize(false);
            pump_until([top] { return !top->IsMaximized(); });
        }
    }
    window->SetSize(size);
    pump_until([&] {
        if (!top) return window->GetSize() == size;
        const PLACE_RECT frame = frame_rect(top);
        return std::abs(frame.width - size.x) <= 1 && std::abs(frame.height - size.y) <= 1;
    });
    display_caught_up();
}

bool move_window(wxTopLevelWindow* window, wxPoint to) {
    pump_until([window] { return window_placed(window); });
    window->Move(to);
    constexpr int SLACK = 1;
    const bool there = pump_until([window, to] {
        const PLACE_RECT frame = frame_rect(window);
        return std::abs(frame.x - to.x) <= SLACK && std::abs(frame.y - to.y) <= SLACK;
    });
    display_caught_up();
    return there;
}

bool activate(wxTopLevelWindow* window, int timeout_ms) {
    if (!window) return false;
    window->Raise();
    if (pump_until([window] { return window->IsActive(); }, std::min(timeout_ms, 400))) return true;
    // A window manager keeps a window shown without a user's event behind the active one;
    // the user picks it from the task list, which asks the window manager as a pager does.
    if (const unsigned long xid = x_window_of(window)) {
        const std::string command = "xdotool windowactivate " + std::to_string(xid) + " 2>/dev/null";
        if (std::system(command.c_str()) != 0) return false;
    }
    return pump_until([window] { return window->IsActive(); }, timeout_ms);
}

bool has_keyboard(wxTopLevelWindow* window) {
    using GetFocus = int (*)(void*, unsigned long*, int*);
    using QueryTree = int (*)(void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned*);
    static auto display_of = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "gdk_x11_get_default_xdisplay"));
    static auto get_focus = reinterpret_cast<GetFocus>(dlsym(RTLD_DEFAULT, "XGetInputFocus"));
    static auto query_tree = reinterpret_cast<QueryTree>(dlsym(RTLD_DEFAULT, "XQueryTree"));
    static auto x_free = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "XFree"));
    if (!window || !window->IsActive()) return false;
    const unsigned long xid = x_window_of(window);
    if (!xid || !display_of || !get_focus || !query_tree || !x_free) return true;   // not X: wx's word
    void* display = display_of();
    unsigned long focus = 0;
    int revert = 0;
    get_focus(display, &focus, &revert);
    constexpr unsigned long POINTER_ROOT = 1;   // no window manager: the keys follow the pointer
    if (focus == xid || focus == POINTER_ROOT) return true;
    // GTK gives the focus to a child window of the top-level one.
    unsigned long root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (focus <= POINTER_ROOT || !query_tree(display, focus, &root, &parent, &children, &count)) return false;
    if (children) x_free(children);
    return parent == xid;
}

bool stacked_above(wxTopLevelWindow* upper, wxTopLevelWindow* lower) {
    using QueryTree = int (*)(void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned*);
    static auto display_of = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "gdk_x11_get_default_xdisplay"));
    static auto query_tree = reinterpret_cast<QueryTree>(dlsym(RTLD_DEFAULT, "XQueryTree"));
    static auto x_free = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "XFree"));
    const unsigned long upper_xid = x_window_of(upper), lower_xid = x_window_of(lower);
    if (!display_of || !query_tree || !x_free || !upper_xid || !lower_xid) return true;
    void* display = display_of();
    // The screen's window that holds it: itself, or the frame a window manager put it in.
    const auto top_of = [&](unsigned long xid, unsigned long& root) {
        for (;;) {
            unsigned long parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!query_tree(display, xid, &root, &parent, &children, &count)) return 0ul;
            if (children) x_free(children);
            if (parent == root) return xid;
            xid = parent;
        }
    };
    unsigned long root = 0;
    const unsigned long upper_top = top_of(upper_xid, root), lower_top = top_of(lower_xid, root);
    unsigned long parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!upper_top || !lower_top || !query_tree(display, root, &root, &parent, &children, &count)) return false;
    int upper_at = -1, lower_at = -1;   // bottom to top
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == upper_top) upper_at = int(i);
        if (children[i] == lower_top) lower_at = int(i);
    }
    if (children) x_free(children);
    return upper_at > lower_at && lower_at >= 0;
}

bool pointer_grab_free() {
    using OpenDisplay = void* (*)(const char*);
    using DefaultRoot = unsigned long (*)(void*);
    using GrabPointer = int (*)(void*, unsigned long, int, unsigned, int, int, unsigned long, unsigned long, unsigned long);
    using UngrabPointer = int (*)(void*, unsigned long);
    static auto open_display = reinterpret_cast<OpenDisplay>(dlsym(RTLD_DEFAULT, "XOpenDisplay"));
    static auto default_root = reinterpret_cast<DefaultRoot>(dlsym(RTLD_DEFAULT, "XDefaultRootWindow"));
    static auto grab = reinterpret_cast<GrabPointer>(dlsym(RTLD_DEFAULT, "XGrabPointer"));
    static auto ungrab = reinterpret_cast<UngrabPointer>(dlsym(RTLD_DEFAULT, "XUngrabPointer"));
    static auto close_display = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "XCloseDisplay"));
    if (!open_display || !default_root || !grab || !ungrab || !close_display) return true;
    void* other = open_display(nullptr);   // $DISPLAY, the one this program's windows are on
    if (!other) return true;
    constexpr int GRAB_MODE_ASYNC = 1, GRAB_SUCCESS = 0;
    constexpr unsigned BUTTON_PRESS_MASK = 1u << 2;
    const int result = grab(other, default_root(other), 0, BUTTON_PRESS_MASK, GRAB_MODE_ASYNC, GRAB_MODE_ASYNC, 0, 0, 0);
    if (result == GRAB_SUCCESS) ungrab(other, 0);
    close_display(other);   // the round trip of closing ends the grab before anything goes on
    return result == GRAB_SUCCESS;
}

wxDialog* newest_modal_dialog(const wxDialog* below) {
    wxDialog* found = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal() && d->IsShownOnScreen()) found = d;
    return found != below ? found : nullptr;
}

std::string in_modal_dialog(const std::function<void()>& open, const wxDialog* below,
                            const std::function<std::string(wxDialog*)>& act) {
    std::string fault = "no dialog opened";
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxDialog* dlg = newest_modal_dialog(below);
        if (!dlg) return;
        poll.Stop();
        // Without a window manager the keyboard follows the pointer.
        wxUIActionSimulator().MouseMove(dlg->GetScreenRect().GetPosition() + wxPoint(4, 4));
        if (!pump_until([&] { return has_keyboard(dlg); }, 3000) && !activate(dlg)) {
            fault = "the dialog takes no keyboard";
        } else {
            pump_until([&] { return window_placed(dlg); });   // a click would miss it while it moves
            fault = act(dlg);
        }
        if (dlg->IsModal()) dlg->EndModal(wxID_CANCEL);
    });
    poll.Start(50);
    open();
    poll.Stop();
    return fault;
}

void type_keys(const std::string& text, int interval_ms) {
    for (char c : text) {
        key(c, c >= 'A' && c <= 'Z' ? wxMOD_SHIFT : wxMOD_NONE);
        pump_events(interval_ms);
    }
}

namespace {
int g_queued_work_waits = 0;
}

QueuedWorkWaits::QueuedWorkWaits() {
    ++g_queued_work_waits;
    wxTheApp->SuspendProcessingOfPendingEvents();
}
QueuedWorkWaits::~QueuedWorkWaits() {
    wxTheApp->ResumeProcessingOfPendingEvents();
    --g_queued_work_waits;
}

const SHOWN_ITEM* SHOWN_MENU::find(int id) const {
    for (const SHOWN_ITEM& item : items)
        if (item.id == id) return &item;
    return nullptr;
}

namespace {

void read_menu(wxMenu* menu, std::vector<SHOWN_ITEM>& out) {
    std::vector<wxMenu*> subs;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        out.push_back({item->GetId(), item->GetItemLabelText().utf8_string(), item->IsEnabled(), item->IsCheckable(),
                       item->IsCheckable() && item->IsChecked(), item->GetSubMenu() != nullptr});
        if (item->GetSubMenu()) subs.push_back(item->GetSubMenu());
    }
    for (wxMenu* sub : subs) read_menu(sub, out);
}

}  // namespace

SHOWN_MENU use_popup(wxWindow* window, const std::function<void()>& open, int choose,
                     const std::function<void()>& while_up, int tries) {
    return use_popup(window, open, [choose](const SHOWN_MENU&) { return choose; }, while_up, tries);
}

SHOWN_MENU use_popup(wxWindow* window, const std::function<void()>& open,
                     const std::function<int(const SHOWN_MENU&)>& choose_of, const std::function<void()>& while_up,
                     int tries) {
    SHOWN_MENU seen;
    int choose = 0;
    wxMenu* top = nullptr;
    bool closed = false;
    auto on_open = [&](wxMenuEvent& e) {
        if (!top && e.GetMenu() && !e.GetMenu()->GetParent()) top = e.GetMenu();
        e.Skip();
    };
    auto on_close = [&](wxMenuEvent& e) {
        if (top && e.GetMenu() == top) closed = true;
        e.Skip();
    };
    // A menu of the menu bar opened from the keyboard comes up with its first item
    // highlighted: the Down keys count from there.
    int highlighted = wxID_NONE, highlights = 0;
    auto on_highlight = [&](wxMenuEvent& e) {
        highlighted = e.GetMenuId();
        ++highlights;
        e.Skip();
    };
    window->Bind(wxEVT_MENU_OPEN, on_open);
    window->Bind(wxEVT_MENU_HIGHLIGHT, on_highlight);
    // The chosen command may replace the window (a page made anew).
    wxWeakRef<wxWindow> alive(window);
    window->Bind(wxEVT_MENU_CLOSE, on_close);
    // A sanitizer build on a loaded machine may take seconds to show one.
    const long no_menu_ms = scaled_ms(3000);
    wxLongLong opened_at = wxGetLocalTimeMillis(), keys_at = 0;
    bool acted = false, opening = false, escaped = false, choosing = false;
    int downs_sent = 0, highlights_seen = -1;
    wxLongLong down_at = 0;
    // Made before the menu is asked for: made while a popup is being set up, the
    // simulator can block the event loop for good (the menu never seen, never closed).
    wxUIActionSimulator sim;
    wxTimer read;
    wxLongLong up_at = 0;
    read.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const wxLongLong now = wxGetLocalTimeMillis();
        if (top && !closed) {
            if (!acted) {
                // Keys go to the menu once it holds them, a moment after it shows.
                if (up_at == 0) up_at = now;
                if (!menu_up() && now - up_at < no_menu_ms) return;
                acted = true;
                keys_at = now;
                seen.shown = true;
                if (while_up) while_up();
                read_menu(top, seen.items);
                for (wxMenuItem* item : top->GetMenuItems()) seen.top_items += item->IsSeparator() ? 0 : 1;
                choose = choose_of(seen);
                if (choose == KEYS_TYPED) return;
                if (choose && seen.find(choose) && seen.find(choose)->enabled) {
                    choosing = true;
                    return;
                }
                sim.Char(WXK_ESCAPE);
                return;
            }
            // Down one item at a time until the one to choose is highlighted, each Down
            // once the last one's highlight came (the pointer over the menu may move the
            // highlight too), then Enter.
            if (choosing) {
                if (highlighted == choose) {
                    choosing = false;
                    keys_at = now;
                    sim.Char(WXK_RETURN);
                } else if (highlights != highlights_seen || now - down_at > no_menu_ms) {
                    if (++downs_sent > 2 * int(seen.items.size()) + 2) {
                        choosing = false;   // Escape below, the choice never highlighted
                        return;
                    }
                    highlights_seen = highlights;
                    down_at = now;
                    sim.Char(WXK_DOWN);
                }
                return;
            }
            // Keys that went elsewhere leave the menu up: Escape closes it, and the test
            // fails on what the choice did not do instead of hanging in the menu's loop.
            if (now - keys_at > no_menu_ms) {
                keys_at = now;
                sim.Char(WXK_ESCAPE);
            }
            return;
        }
        // An opener still running with no menu seen is held by whatever came up without
        // saying so.
        if (!top && opening && !escaped && now - opened_at > no_menu_ms) {
            escaped = true;
            sim.Char(WXK_ESCAPE);
        }
    });
    read.Start(50);
    const bool came = act_until(
        [&] {
            opened_at = wxGetLocalTimeMillis();
            escaped = false;
            opening = true;
            open();
            opening = false;
            if (top) closed = true;   // the menu's own loop ended with open()
        },
        [&] { return top != nullptr; }, 3000, tries);
    if (came) pump_until([&] { return closed; }, 8000);
    else if (!escaped) sim.Char(WXK_ESCAPE);   // whatever came up without saying so
    read.Stop();
    menus_closed();
    if (alive) {
        alive->Unbind(wxEVT_MENU_CLOSE, on_close);
        alive->Unbind(wxEVT_MENU_OPEN, on_open);
        alive->Unbind(wxEVT_MENU_HIGHLIGHT, on_highlight);
    }
    return seen;
}

SHOWN_ITEM menu_bar_item(int id) {
    SHOWN_ITEM state;
    wxFrame* frame = g_main_frame;
    wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
    if (!bar) return state;
    bar->UpdateMenus();
    wxMenuItem* item = bar->FindItem(id);
    if (!item) return state;
    state = {id, item->GetItemLabelText().utf8_string(), item->IsEnabled(), item->IsCheckable(),
             item->IsCheckable() && item->IsChecked()};
    return state;
}

void send_command(wxWindow* control, wxEventType type, int value) {
    wxCommandEvent event(type, control->GetId());
    event.SetInt(value);
    event.SetEventObject(control);
    control->ProcessWindowEvent(event);
}

namespace {
int g_midi_port_questions = 0;
int g_real_dialogs = 0;
}

RealDialogs::RealDialogs() { ++g_real_dialogs; }
RealDialogs::~RealDialogs() { --g_real_dialogs; }
bool RealDialogs::active() { return g_real_dialogs > 0; }

int MidiPortQuestionAnswer::answered() { return g_midi_port_questions; }

int MidiPortQuestionAnswer::Enter(wxDialog* dialog) {
    const auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    if (!box || box->GetMessage().utf8_string() != MIDI_PORTS_QUESTION) return wxID_NONE;
    ++g_midi_port_questions;
    return wxID_NO;
}

bool redrawn(wxWindow* window, int timeout_ms) {
    bool drawn = false;
    const auto on_paint = [&drawn](wxPaintEvent& e) {
        drawn = true;
        e.Skip();   // the window paints itself as usual
    };
    window->Bind(wxEVT_PAINT, on_paint);
    window->Refresh();
    pump_until([&] { return drawn; }, timeout_ms);
    window->Unbind(wxEVT_PAINT, on_paint);
    display_caught_up();   // what it drew, and the windows inside it
    display_caught_up();   // drawn by the windows inside it
    return drawn;
}

wxImage window_picture(wxWindow* window, const std::string& name) {
    if (!window) return {};
    redrawn(window);
    const std::string whole = std::filesystem::temp_directory_path() / ("vorbel-root-" + name + ".png");
    const std::string command = "import -window root '" + whole + "'";
    if (std::system(command.c_str()) != 0) return {};
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage root(wxString::FromUTF8(whole), wxBITMAP_TYPE_PNG);
    std::filesystem::remove(whole);
    if (!root.IsOk()) return {};
    return root.GetSubImage(window->GetScreenRect().Intersect(wxRect(root.GetSize())));
}

bool show_drawn(wxWindow* window, int timeout_ms) {
    window->Show();
    return redrawn(window, timeout_ms);
}

int f1_help_context(wxWindow* window) {
    g_main_frame->show_help_for_f1(window);
    const int asked = g_help_system.last_context();
    g_help_system.close_all();
    return asked;
}

wxTopLevelWindow* help_viewer() {
    wxWindow* page = g_help_system.html_window();
    auto* viewer = page ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(page)) : nullptr;
    return viewer && viewer->IsShownOnScreen() ? viewer : nullptr;
}

int asked_help_topic(wxTopLevelWindow* window, bool by_f1, int button_id) {
    int topic = 0;
    // Over a modal dialog the viewer runs a loop of its own until it closes: it is read and
    // closed inside that loop.
    WhenUp in_viewer(help_viewer, [&](wxTopLevelWindow*) {
        topic = g_help_system.last_context();
        g_help_system.close_all();
    });
    if (by_f1) {
        act_until([] { wxUIActionSimulator().Char(WXK_F1); }, [&] { return in_viewer.ran(); }, scaled_ms(3000));
    } else if (wxWindow* help = window->FindWindow(button_id)) {
        click_at(help, wxPoint(help->GetSize().x / 2, help->GetSize().y / 2));
    }
    pump_until([&] { return in_viewer.ran() && !g_help_system.is_open(); }, scaled_ms(3000));
    in_viewer.Stop();
    g_help_system.close_all();
    return topic;
}

bool keep_window_shot(wxWindow* window, const std::string& name) {
    const char* dir = std::getenv("VORBEL_SCREENSHOT_DIR");
    if (!dir || !*dir || !window) return false;
    const wxImage picture = window_picture(window, name);
    return picture.IsOk() &&
           picture.SaveFile(wxString::FromUTF8(std::string(dir) + "/" + name + ".png"), wxBITMAP_TYPE_PNG);
}

namespace {

// How much longer than the usual build this one takes (a sanitizer build is given a
// longer time limit).
double build_slowness() {
    static const double build = [] {
        const char* limit = std::getenv("VORBEL_GUI_TEST_TIMEOUT");
        return std::max(1.0, (limit ? std::atof(limit) : 60.0) / 60.0);
    }();
    return build;
}

}  // namespace

bool pump_until(const std::function<bool()>& pred, int timeout_ms) {
    if (timeout_ms < 0) timeout_ms = 2000;
    return test::wait_until(pred, int(timeout_ms * build_slowness()), [] {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    });
}

bool pump_until_idle(int timeout_ms) {
    // One round at least: what the toolkit has for the program (a new size, a window to
    // destroy) and the idle work run though nothing of the program's own is queued.
    pump_events();
    // Work held back on purpose (QueuedWorkWaits) is not waited for.
    return pump_until([] { return g_queued_work_waits > 0 || !wxTheApp->HasPendingEvents(); }, timeout_ms);
}

int scaled_ms(int ms) { return int(ms * build_slowness() * test::machine_slowness()); }

namespace {

// The toolkit's calls that say where the display's pointer events go and bring what the
// display made for the input sent to it.
struct INPUT_CALLS : TOOLKIT_CALLS {
    void* (*display_get_default)() = nullptr;
    void* (*display_get_default_seat)(void*) = nullptr;
    void* (*seat_get_pointer)(void*) = nullptr;
    void* (*device_get_window_at_position)(void*, int*, int*) = nullptr;
    void (*window_get_user_data)(void*, void**) = nullptr;
    void* (*widget_get_toplevel)(void*) = nullptr;
    void* (*grab_get_current)() = nullptr;
    void* (*x_display)() = nullptr;
    int (*x_sync)(void*, int) = nullptr;
    int (*events_pending)() = nullptr;

    INPUT_CALLS() {
        find(display_get_default, "gdk_display_get_default");
        find(display_get_default_seat, "gdk_display_get_default_seat");
        find(seat_get_pointer, "gdk_seat_get_pointer");
        find(device_get_window_at_position, "gdk_device_get_window_at_position");
        find(window_get_user_data, "gdk_window_get_user_data");
        find(widget_get_toplevel, "gtk_widget_get_toplevel");
        find(grab_get_current, "gtk_grab_get_current");
        find(x_display, "gdk_x11_get_default_xdisplay");
        find(x_sync, "XSync");
        find(events_pending, "gtk_events_pending");
    }
};

const INPUT_CALLS& input_calls() {
    static const INPUT_CALLS calls;
    return calls;
}

// The program's window (or a window inside it) whose handle is `handle`.
wxWindow* window_of_handle(wxWindow* from, void* handle) {
    if (from->GetHandle() == handle) return from;
    for (wxWindow* child : from->GetChildren())
        if (wxWindow* found = window_of_handle(child, handle)) return found;
    return nullptr;
}

// The program's top-level window (a popup too) that the display's pointer events go to
// now: the one holding the mouse, else the one under the pointer, unless the pointer is
// over another client or the window manager's frame, or a grab of the toolkit (a menu, a
// modal dialog above that window) takes them. Null when none of them has them.
wxWindow* pointer_window() {
    if (wxWindow* held = wxWindow::GetCapture()) return held;
    const INPUT_CALLS& t = input_calls();
    if (!t.complete) return wxFindWindowAtPoint(wxGetMousePosition());
    int x = 0, y = 0;
    void* pointer = t.seat_get_pointer(t.display_get_default_seat(t.display_get_default()));
    void* under = t.device_get_window_at_position(pointer, &x, &y);
    void* widget = nullptr;
    if (under) t.window_get_user_data(under, &widget);
    void* top = widget ? t.widget_get_toplevel(widget) : nullptr;
    if (!top) return nullptr;
    void* grab = t.grab_get_current();
    if (grab && t.widget_get_toplevel(grab) != top) return nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (wxWindow* found = window_of_handle(w, top)) return found;
    return nullptr;   // a menu, or another window of the toolkit's own
}

// Notes the presses and releases of a mouse button that reach a window or one inside it
// (any of the program's windows when `window` is null).
class ClickArrival : public wxEventFilter {
public:
    ClickArrival(wxWindow* window, int button) : m_window(window), m_any(!window) {
        if (button == wxMOUSE_BTN_RIGHT) {
            m_down = wxEVT_RIGHT_DOWN, m_double = wxEVT_RIGHT_DCLICK, m_up = wxEVT_RIGHT_UP;
        } else if (button == wxMOUSE_BTN_MIDDLE) {
            m_down = wxEVT_MIDDLE_DOWN, m_double = wxEVT_MIDDLE_DCLICK, m_up = wxEVT_MIDDLE_UP;
        }
        wxEvtHandler::AddFilter(this);
    }
    ~ClickArrival() override { wxEvtHandler::RemoveFilter(this); }
    ClickArrival(const ClickArrival&) = delete;
    ClickArrival& operator=(const ClickArrival&) = delete;

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type != m_down && type != m_double && type != m_up) return Event_Skip;
        auto* to = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (to && type != m_up) went_to = to->GetClassInfo()->GetClassName();
        if (to && (m_any || (m_window && (to == m_window || m_window->IsDescendant(to))))) {
            (type == m_up ? released : pressed) = true;
            ++(type == m_up ? releases : presses);
        }
        return Event_Skip;
    }

    bool pressed = false, released = false;
    int presses = 0, releases = 0;   // a double click is two of each
    wxString went_to = "no window of the program";   // where the last press went, for a failure's message

private:
    wxWeakRef<wxWindow> m_window;
    bool m_any;
    wxEventType m_down = wxEVT_LEFT_DOWN, m_double = wxEVT_LEFT_DCLICK, m_up = wxEVT_LEFT_UP;
};

// Notes a move of the pointer that reached one of the program's windows at a screen point.
class MotionArrival : public wxEventFilter {
public:
    explicit MotionArrival(wxPoint place) : m_place(place) { wxEvtHandler::AddFilter(this); }
    ~MotionArrival() override { wxEvtHandler::RemoveFilter(this); }
    MotionArrival(const MotionArrival&) = delete;
    MotionArrival& operator=(const MotionArrival&) = delete;

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_MOTION) return Event_Skip;
        auto* to = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (to && to->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition()) == m_place) came = true;
        return Event_Skip;
    }

    bool came = false;

private:
    wxPoint m_place;
};

// Notes a key press with the code that reached one of the program's windows.
class KeyArrival : public wxEventFilter {
public:
    explicit KeyArrival(int code) : m_code(code) { wxEvtHandler::AddFilter(this); }
    ~KeyArrival() override { wxEvtHandler::RemoveFilter(this); }
    KeyArrival(const KeyArrival&) = delete;
    KeyArrival& operator=(const KeyArrival&) = delete;

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_KEY_DOWN && static_cast<wxKeyEvent&>(event).GetKeyCode() == m_code &&
            dynamic_cast<wxWindow*>(event.GetEventObject()))
            came = true;
        return Event_Skip;
    }

    bool came = false;

private:
    int m_code;
};

// Holds the modifier keys down (or lets them go) and waits until the display has them so:
// a press sent meanwhile would arrive without them.
void hold_modifiers(wxUIActionSimulator& sim, int modifiers, bool down) {
    for (const auto& [mod, key] : {std::pair{wxMOD_SHIFT, WXK_SHIFT}, std::pair{wxMOD_CONTROL, WXK_CONTROL},
                                   std::pair{wxMOD_ALT, WXK_ALT}}) {
        if (!(modifiers & mod)) continue;
        if (down) sim.KeyDown(key);
        else sim.KeyUp(key);
        pump_until([&, key = key] { return wxGetKeyState(key) == down; }, 500);
    }
    display_caught_up();
}

bool click(wxWindow* window, wxPoint at, int button, int modifiers, bool twice) {
    if (!window) return false;
    wxUIActionSimulator sim;
    ClickArrival arrival(window, button);
    hold_modifiers(sim, modifiers, true);
    // A press that opens a menu or a box returns once that closed: the wait is over then.
    // Each try goes where the window is now: one that moved since (a dialog put in its
    // place, a pane laid out again) is missed at its old place; none goes to a window the
    // first one destroyed (a page made anew under the press).
    const wxWeakRef<wxWindow> target(window);
    act_until(
        [&] {
            if (!target) return;
            pointer_to(target->ClientToScreen(at));
            if (twice) sim.MouseDblClick(button);
            else sim.MouseClick(button);
        },
        [&] { return arrival.pressed || !target; }, 3000);
    // The releases (a menu that opened on the press took them) and what the click queued.
    if (arrival.pressed) pump_until([&] { return arrival.releases >= (twice ? 2 : 1); }, 500);
    hold_modifiers(sim, modifiers, false);
    display_caught_up();
    if (!arrival.pressed && target)
        std::fprintf(stderr, "a click at %d,%d of a %s went to %s\n", at.x, at.y,
                     wxString(target->GetClassInfo()->GetClassName()).utf8_str().data(), arrival.went_to.utf8_str().data());
    return arrival.pressed;
}

}  // namespace

bool menu_up() {
    const INPUT_CALLS& t = input_calls();
    void* grab = t.complete ? t.grab_get_current() : nullptr;
    if (!grab) return false;
    void* top = t.widget_get_toplevel(grab);
    for (wxWindow* w : wxTopLevelWindows)
        if (window_of_handle(w, top)) return false;   // a modal dialog's
    return true;
}

bool menus_closed() {
    const bool closed = pump_until([] { return !menu_up(); });
    display_caught_up();   // the display let go of the grab
    return closed;
}

void display_caught_up() {
    const INPUT_CALLS& t = input_calls();
    if (t.x_display && t.x_sync) t.x_sync(t.x_display(), 0);
    if (t.events_pending) pump_until([&] { return !t.events_pending(); });
    pump_until_idle();
}

void pointer_to(wxPoint place) {
    // Already there: a window shown under it since had no move. A pixel aside and back.
    if (wxGetMousePosition() == place) pointer_to(place + wxPoint(place.x > 0 ? -1 : 1, 0));
    MotionArrival motion(place);
    wxUIActionSimulator().MouseMove(place);
    pump_until([&] { return motion.came || wxGetMousePosition() == place; }, 500);
    if (!motion.came && pointer_window()) pump_until([&] { return motion.came; }, 1000);
    display_caught_up();
}

bool mouse_button(int button, bool down) {
    // A release goes to the window that had the press, wherever the pointer is now.
    wxWindow* target = pointer_window();
    ClickArrival arrival(down ? target : nullptr, button);
    wxUIActionSimulator sim;
    if (down) sim.MouseDown(button);
    else sim.MouseUp(button);
    const bool came = !target || pump_until([&] { return down ? arrival.pressed : arrival.released; }, 3000);
    display_caught_up();
    return came;
}

namespace {

// The X buttons that stand for the wheel's notches, pressed on the display's mouse.
struct WHEEL_CALLS : TOOLKIT_CALLS {
    int (*fake_button)(void*, unsigned, int, unsigned long) = nullptr;
    int (*flush)(void*) = nullptr;
    WHEEL_CALLS() {
        find(fake_button, "XTestFakeButtonEvent");
        find(flush, "XFlush");
    }
};

// Counts the wheel's turns that reach a window of the program.
class WheelArrival : public wxEventFilter {
public:
    WheelArrival() { wxEvtHandler::AddFilter(this); }
    ~WheelArrival() override { wxEvtHandler::RemoveFilter(this); }
    WheelArrival(const WheelArrival&) = delete;
    WheelArrival& operator=(const WheelArrival&) = delete;
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_MOUSEWHEEL) ++turns;
        return Event_Skip;
    }
    int turns = 0;
};

}  // namespace

bool wheel(int notches) {
    static const WHEEL_CALLS x;
    const INPUT_CALLS& t = input_calls();
    if (!x.complete || !t.x_display) return false;
    const unsigned button = notches > 0 ? 5 : 4;
    bool came = true;
    for (int i = 0; i < std::abs(notches); ++i) {
        const bool to_window = pointer_window() != nullptr;
        WheelArrival arrival;
        x.fake_button(t.x_display(), button, 1, 0);
        x.fake_button(t.x_display(), button, 0, 0);
        x.flush(t.x_display());
        if (to_window) came = pump_until([&] { return arrival.turns > 0; }, 3000) && came;
        display_caught_up();
    }
    return came;
}

bool mouse_double_click(int button) {
    wxWindow* target = pointer_window();
    ClickArrival arrival(target, button);
    wxUIActionSimulator().MouseDblClick(button);
    const bool came = !target || pump_until([&] { return arrival.presses >= 2 && arrival.releases >= 2; }, 3000);
    display_caught_up();
    return came;
}

void key(int code, int modifiers) {
    wxUIActionSimulator().Char(code, modifiers);
    display_caught_up();
}

bool key_to_window(int code, int modifiers) {
    KeyArrival arrival(code);
    const bool came = act_until([&] { wxUIActionSimulator().Char(code, modifiers); }, [&] { return arrival.came; }, 1000);
    display_caught_up();
    return came;
}

bool act_until(const std::function<void()>& act, const std::function<bool()>& came, int wait_ms, int tries) {
    for (int i = 0; i < tries && !came(); ++i) {
        act();
        pump_until(came, wait_ms);
    }
    return came();
}

bool click_at(wxWindow* window, wxPoint at, int button, int modifiers) {
    return click(window, at, button, modifiers, false);
}

bool double_click_at(wxWindow* window, wxPoint at, int button) { return click(window, at, button, wxMOD_NONE, true); }

bool press_at(wxWindow* window, wxPoint at, int button) {
    if (!window) return false;
    wxUIActionSimulator sim;
    ClickArrival arrival(window, button);
    bool down = false;
    const wxWeakRef<wxWindow> target(window);
    act_until(
        [&] {
            if (down) sim.MouseUp(button);
            if (!target) return;
            pointer_to(target->ClientToScreen(at));   // where it is now (see click)
            sim.MouseDown(button);
            down = true;
        },
        [&] { return arrival.pressed || !target; }, 3000);
    display_caught_up();
    return arrival.pressed;
}

void move_to(wxWindow* window, wxPoint at) { pointer_to(window->ClientToScreen(at)); }

void release(int button, int modifiers) {
    wxUIActionSimulator sim;
    hold_modifiers(sim, modifiers, true);
    mouse_button(button, false);
    hold_modifiers(sim, modifiers, false);
}

bool drag(wxWindow* window, wxPoint from, const std::vector<wxPoint>& over, int modifiers,
          const std::function<void()>& while_held) {
    const bool pressed = press_at(window, from);
    for (const wxPoint& p : over) move_to(window, p);
    if (while_held) while_held();
    release(wxMOUSE_BTN_LEFT, modifiers);
    return pressed;
}

FileWrites::FileWrites(const std::vector<std::string>& folders) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    for (const std::string& f : folders) inotify_add_watch(m_fd, f.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
}

FileWrites::~FileWrites() { close(m_fd); }

std::vector<std::string> FileWrites::order() {
    alignas(inotify_event) char buf[65536];
    for (ssize_t n; (n = read(m_fd, buf, sizeof buf)) > 0;)
        for (char* p = buf; p < buf + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            if (e->len && e->name[0] != '.') {
                std::erase(m_names, std::string(e->name));
                m_names.emplace_back(e->name);
            }
            p += sizeof(inotify_event) + e->len;
        }
    return m_names;
}

Choosers::Choosers() {
    m_saved_files = set_file_dialog_hook([this](const FILE_DIALOG_REQUEST& r, std::string& path) {
        files_offered.push_back(r);
        path = file;
        return !file.empty();
    });
    m_saved_folders =
        set_folder_browser_hook([this](const std::string& start, void*, const std::string& title, std::string& path) {
            folders_offered.push_back(start);
            folder_titles.push_back(title);
            path = folder;
            return !folder.empty();
        });
}

Choosers::~Choosers() {
    set_file_dialog_hook(m_saved_files);
    set_folder_browser_hook(m_saved_folders);
}

StandInOpener::StandInOpener() : m_path(std::getenv("PATH") ? std::getenv("PATH") : "") {
    m_folder = std::filesystem::temp_directory_path() / ("vorbel-opener-" + std::to_string(getpid()));
    std::filesystem::create_directories(m_folder);
    setenv("PATH", m_folder.c_str(), 1);
}

StandInOpener::~StandInOpener() {
    setenv("PATH", m_path.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void StandInOpener::set(const char* script) {
    const std::filesystem::path opener = m_folder / "xdg-open";
    std::filesystem::remove(opener);
    if (!script) return;
    std::FILE* f = std::fopen(opener.c_str(), "w");
    if (!f) return;
    std::fputs(script, f);
    std::fclose(f);
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
}

CVorbelDoc* open_song_file(const std::string& path) {
    Choosers choose;
    choose.file = path;
    wxCommandEvent open(wxEVT_MENU, menu_id(cmd::FILE_OPEN));
    g_main_frame->ProcessWindowEvent(open);
    CVorbelDoc* doc = wxGetApp().get_active_document();
    if (doc) settle_song_windows(doc);
    return doc;
}

LoopbackOutputs::LoopbackOutputs() {
    MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
    for (int i = 0; i < 2; ++i) {
        std::string name;
        plat::midi_out_name(i, &name);
        std::snprintf(block->output_names[i], VLSEQ_PORT_NAME_SIZE, "%s", name.c_str());
    }
    seq32_open_midi_output_ports();
    for (int i = 0; i < plat::LOOPBACK_PORTS; ++i) plat::loopback_tap_clear(i);
}

LoopbackOutputs::~LoopbackOutputs() {
    seq32_close_midi_output_ports();
    for (int i = 0; i < 2; ++i) seq32_get_midi_port_ptr()->output_names[i][0] = 0;
}

SynthWithoutAudioDevice::SynthWithoutAudioDevice() {
    m_empty_config = (std::filesystem::temp_directory_path() / ("no-alsa-" + std::to_string(getpid()) + ".conf")).string();
    std::FILE* f = std::fopen(m_empty_config.c_str(), "w");
    if (f) std::fclose(f);
    const std::pair<const char*, std::string> settings[] = {
        {"VORBEL_SYNTH", "on"},
        {"PIPEWIRE_REMOTE", "vorbel-test-no-such-server"},
        {"PULSE_SERVER", "unix:/nonexistent/vorbel-test"},
        {"ALSA_CONFIG_PATH", m_empty_config},
        {"JACK_DEFAULT_SERVER", "vorbel-test-no-such-server"},
    };
    for (const auto& [name, value] : settings) {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old ? old : "\x01");
        setenv(name, value.c_str(), 1);
    }
}

SynthWithoutAudioDevice::~SynthWithoutAudioDevice() {
    for (const auto& [name, value] : m_saved) {
        if (value == "\x01")
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
    std::remove(m_empty_config.c_str());
}

}  // namespace gui_test
