// The walker over every window that takes the mouse. Each window of ours that a song
// window, a page of the style editor or the transport bar shows is pressed (one of each
// class in a place) while another song window is the active one, so that the press brings
// its window forward, dragged a little and released; afterwards nothing holds the mouse,
// as wx sees it and as the display does: a second X client grabs the pointer. Which
// windows take the mouse comes from the code: each source file of the window code that
// calls start_mouse_capture names its class, and a window of such a class is pressed at
// places across it until it takes the mouse; once the walk ran whole, every such place
// must have taken it wherever a window of its class was pressed, and the others are named.
#include "capture_support.h"

#include "focus/style_page_cases.h"
#include "gui/app/CTransportBar.h"
#include "gui/base/CSongWindowView.h"
#include "gui/base/mouse_capture.h"

#include <wx/combo.h>
#include <wx/menu.h>
#include <wx/treectrl.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <memory>
#include <sstream>
#include <typeinfo>

using capture_test::class_name;

constexpr int ACROSS = 12;                // a window that takes the mouse is tried at this many places
const wxPoint DRAG(12, 8);                // the pointer's move between press and release,
constexpr int DRAG_STEPS = 4;             // in this many steps
using focus_test::WINDOW_KIND;
namespace fs = std::filesystem;

namespace {

// The source files that took the mouse on the walk so far, the classes of the windows the
// walk pressed and of those whose press took it (with the classes they derive from), and
// the parts of the walk run.
std::set<std::string> g_sites_met;
std::set<std::string> g_classes_pressed;
std::set<std::string> g_classes_that_took;
std::set<std::string> g_parts_run;

// Every source file of the window code that takes the mouse.
std::set<std::string> sites_in_the_code() {
    std::set<std::string> sites;
    const fs::path src = fs::path(VORBEL_TEST_DATA) / "../../src/gui";
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(src)) {
        if (e.path().extension() != ".cpp" || e.path().filename() == "mouse_capture.cpp") continue;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("start_mouse_capture(") != std::string::npos) sites.insert(e.path().filename().string());
    }
    return sites;
}

// The class of a source file: one class a file, named after it ("CMeasuresCanvas_mouse.cpp").
std::string class_of_site(const std::string& site) { return site.substr(0, site.find_first_of("_.")); }

std::string demangled(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}

// The window's class and every class it derives from.
void class_names(const std::type_info& type, std::set<std::string>& names) {
    names.insert(demangled(type));
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&type)) {
        class_names(*single->__base_type, names);
    } else if (const auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&type)) {
        for (unsigned i = 0; i < multiple->__base_count; ++i) class_names(*multiple->__base_info[i].__base_type, names);
    }
}

// Whether the code has the window's class (or one it derives from) take the mouse.
bool takes_the_mouse(const wxWindow* window) {
    static const std::set<std::string> classes = [] {
        std::set<std::string> found;
        for (const std::string& site : sites_in_the_code()) found.insert(class_of_site(site));
        return found;
    }();
    std::set<std::string> names;
    class_names(typeid(*window), names);
    return std::any_of(names.begin(), names.end(), [](const std::string& n) { return classes.count(n) != 0; });
}

// A class of ours: the program's classes are named C and a capital.
bool ours(const wxWindow* window) {
    const std::string name = class_name(window);
    return name.size() > 1 && name[0] == 'C' && std::isupper(static_cast<unsigned char>(name[1]));
}

// The points of the window (client coordinates) where a press reaches it and no child of
// it, inside `shown` (screen coordinates), the likeliest first: its middle, then places
// across it (a fader takes the mouse only on the divider of its parts). A tree is pressed
// on its last node shown, whose drag is a style's.
std::vector<wxPoint> press_points(wxWindow* window, const wxRect& shown) {
    std::vector<wxPoint> points;
    if (auto* tree = dynamic_cast<wxTreeCtrl*>(window)) {
        wxRect r;
        for (wxTreeItemId item = tree->GetFirstVisibleItem(); item.IsOk(); item = tree->GetNextVisible(item))
            if (tree->GetBoundingRect(item, r, true) && shown.Contains(tree->ClientToScreen(r.GetPosition())))
                points.assign(1, r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
    }
    const wxSize size = window->GetClientSize();
    points.emplace_back(size.x / 2, size.y / 2);
    for (int i = 1; i < ACROSS; ++i) points.emplace_back(size.x * i / ACROSS, size.y / 2);
    std::erase_if(points, [&](const wxPoint& at) {
        const wxPoint screen = window->ClientToScreen(at);
        return !shown.Contains(screen) || wxFindWindowAtPoint(screen) != window;
    });
    return points;
}

// The first window inside `root`, depth first, of a class not pressed yet, that is shown
// and takes a press: one of ours or the view's keyboard window (the style tree); null
// when none is left.
wxWindow* next_to_press(wxWindow* root, const wxWindow* keys, const wxRect& shown, const std::set<std::string>& done) {
    for (wxWindow* child : root->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen()) continue;
        if ((ours(child) || child == keys) && child->IsEnabled() && !done.count(class_name(child)) &&
            !press_points(child, shown).empty())
            return child;
        if (wxWindow* inner = next_to_press(child, keys, shown, done)) return inner;
    }
    return nullptr;
}

// A drop-down list that a press opened holds the pointer while it is open, as a list of
// the toolkit's does: it is closed again before the check.
void close_drop_down_lists(wxWindow* root) {
    for (wxWindow* child : root->GetChildren()) {
        if (auto* combo = dynamic_cast<wxComboCtrl*>(child); combo && combo->IsPopupShown()) combo->Dismiss();
        close_drop_down_lists(child);
    }
}

// While the walk runs, what a press opens goes away again: a modal box as its Cancel,
// a popup menu as Escape.
class PressesOpenNothing : public wxModalDialogHook, public wxEventFilter {
public:
    PressesOpenNothing() {
        Register();
        wxEvtHandler::AddFilter(this);
    }
    ~PressesOpenNothing() override {
        wxEvtHandler::RemoveFilter(this);
        Unregister();
    }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_MENU_OPEN && static_cast<wxMenuEvent&>(event).IsPopup())
            wxTheApp->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
        return Event_Skip;
    }

protected:
    int Enter(wxDialog*) override { return wxID_CANCEL; }
    void Exit(wxDialog*) override {}
};

// A press at the point of the window (client coordinates), a short drag (the start of a
// drag of a tree's node or a grid's rows) and the release; afterwards nothing holds the
// mouse. The source file that took the mouse meanwhile, or an empty text.
std::string press_drag_release(wxWindow* window, const wxPoint& at, const std::function<wxWindow*()>& root) {
    take_last_mouse_capture_site();
    // A press that opens a window running a loop of its own until the release (a fader's
    // popup slider) returns only then: the release comes from within that loop.
    const gui_test::Later release_from_a_loop([] {
        if (wxGetMouseState().LeftIsDown()) wxUIActionSimulator().MouseUp();
    }, gui_test::scaled_ms(1500));
    // The press may make the window anew: the drag goes on by the screen's places.
    const wxPoint screen = window->ClientToScreen(at);
    EXPECT_TRUE(gui_test::press_at(window, at)) << "the press reached no window";
    for (int step = 1; step <= DRAG_STEPS; ++step) {   // a grid or a tree starts a drag after a few moves
        const wxPoint to = screen + wxPoint(DRAG.x * step / DRAG_STEPS, DRAG.y * step / DRAG_STEPS);
        wxUIActionSimulator().MouseMove(to);
        gui_test::pump_until([&] { return wxGetMousePosition() == to; });
    }
    gui_test::release();
    gui_test::pump_until_idle();
    if (wxWindow* place = root()) close_drop_down_lists(place);
    gui_test::pump_until_idle();
    gui_test::display_caught_up();
    EXPECT_EQ(capture_test::mouse_holder(), "") << "the mouse is still held";
    EXPECT_TRUE(gui_test::pointer_grab_free()) << "another client cannot grab the pointer";
    wxGetApp().stop_playback();
    return take_last_mouse_capture_site();
}

// Presses one window of each class in the place that `root` gives (see next_to_press),
// each with `away` clicked first (another song window active): see press_drag_release.
// A window of a class that takes the mouse is pressed at places across it until one
// takes it. What a press did may have made the place anew: the next window is looked
// for afresh each time. Returns the classes pressed, one a line.
std::string walk_place(const std::function<wxWindow*()>& root, const std::function<wxRect()>& shown,
                       const std::function<void()>& away, const wxWindow* keys = nullptr) {
    PressesOpenNothing nothing_opens;
    std::set<std::string> done;
    std::string pressed;
    while (wxWindow* place = root()) {
        wxWindow* window = next_to_press(place, keys, shown(), done);
        if (!window) break;
        const std::string name = class_name(window);
        done.insert(name);
        SCOPED_TRACE(name);
        std::set<std::string> classes;   // the press may take the window away
        class_names(typeid(*window), classes);
        g_classes_pressed.insert(classes.begin(), classes.end());
        const bool takes = takes_the_mouse(window);
        wxWeakRef<wxWindow> target(window);
        std::string site;
        for (int tries = 0; site.empty() && tries < (takes ? ACROSS : 1); ++tries) {
            away();
            const std::vector<wxPoint> points = target ? press_points(target, shown()) : std::vector<wxPoint>{};
            if (std::size_t(tries) >= points.size()) break;
            site = press_drag_release(target, points[std::size_t(tries)], root);
        }
        if (!site.empty()) {
            g_sites_met.insert(site);
            g_classes_that_took.insert(classes.begin(), classes.end());
        }
        pressed += "  " + name + (site.empty() ? "" : " (" + site + ")") + "\n";
    }
    return pressed;
}

wxRect screen_rect(const wxWindow* window) {
    return wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
}

// ---- the song's windows ------------------------------------------------------------

std::string kind_name(const ::testing::TestParamInfo<std::size_t>& info) {
    std::string name;
    for (char c : focus_test::window_kinds()[info.param].name)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

class CaptureWalkWindows : public focus_test::SongWindows, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(CaptureWalkWindows, APressThatBringsTheWindowForwardLeavesNoGrab) {
    const std::vector<WINDOW_KIND>& kinds = focus_test::window_kinds();
    const WINDOW_KIND& kind = kinds[GetParam()];
    const WINDOW_KIND& other = kinds[GetParam() == 0 ? 1 : 0];
    wxView* view = view_of(kind);
    wxView* away = view_of(other);
    arrange(away, view);
    const auto root = [&]() -> wxWindow* {
        for (wxView* v : doc->GetViewsVector())
            if (v == view) return v->GetFrame();
        return nullptr;
    };
    const auto* song_view = dynamic_cast<CSongWindowView*>(view);
    const std::string pressed = walk_place(
        root, [&] { return screen_rect(view->GetFrame()); },
        [&] { focus_test::click(other.clicked(*away), other.click_point(*away)); },
        song_view ? song_view->keyboard_window() : nullptr);
    std::printf("capture walk: %s:\n%s", kind.name.c_str(), pressed.c_str());
    EXPECT_FALSE(pressed.empty()) << "nothing of ours was pressed in the window";
    g_parts_run.insert("window " + kind.name);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, CaptureWalkWindows,
                         ::testing::Range<std::size_t>(0, focus_test::window_kinds().size()), kind_name);

class CaptureWalkTransport : public focus_test::SongWindows {};

// The transport bar under the main window's tool bar, with the song's tracks window active.
TEST_F(CaptureWalkTransport, TheTransportBarLeavesNoGrab) {
    const WINDOW_KIND& tracks = focus_test::window_kinds()[0];
    wxView* away = view_of(tracks);
    arrange(view_of(focus_test::window_kinds()[1]), away);
    const std::string pressed = walk_place([] { return static_cast<wxWindow*>(g_transport_bar); },
                                           [] { return screen_rect(g_transport_bar); },
                                           [&] { focus_test::click(tracks.clicked(*away), tracks.click_point(*away)); });
    std::printf("capture walk: transport bar:\n%s", pressed.c_str());
    g_parts_run.insert("transport bar");
}

// ---- the style editor's pages ------------------------------------------------------

class CaptureWalkPages : public StylePagesOverTracks, public ::testing::WithParamInterface<PAGE_CASE> {
protected:
    static constexpr int STRIP_HEIGHT = 140;
};

// The page's own windows (the style editor's tree and tool bar are walked with the
// window); a press that showed another page (a button that chose another node) is
// followed by the page shown again.
TEST_P(CaptureWalkPages, APressThatBringsTheStyleEditorForwardLeavesNoGrab) {
    const PAGE_CASE& c = GetParam();
    // The tracks window below keeps a strip that shows its first track: the page shows
    // as much of itself as it can.
    stack_song_windows(view, tracks, STRIP_HEIGHT);
    gui_test::pump_until_idle();
    show(c);
    const auto root = [this, &c]() -> wxWindow* {
        if (!view) return nullptr;
        if (shown_page() != c.page) show(c);
        return shown_page() == c.page ? view->page() : nullptr;
    };
    const std::string pressed =
        walk_place(root, [this] { return screen_rect(view->page()); }, [this] { click_tracks(); });
    std::printf("capture walk: style editor, %s:\n%s", c.name, pressed.c_str());
    g_parts_run.insert(std::string("page ") + c.name);
}

INSTANTIATE_TEST_SUITE_P(EveryPage, CaptureWalkPages, ::testing::ValuesIn(STYLE_PAGE_CASES), page_case_name);

// ---- what the walk met -------------------------------------------------------------

// Every place in the code that takes the mouse took it on the walk, wherever the walk
// pressed a window of its class: the press of each such window took the mouse, there or
// through a window it opened (a fader's popup slider). The places not met are named:
// their windows live in dialogs only, or take the mouse on a spot the walk did not press.
// Checked once every test ran, when the walk ran whole.
class EveryPlaceThatTakesTheMouseTookItOnTheWalk : public ::testing::Environment {
public:
    void TearDown() override {
        const std::size_t parts = focus_test::window_kinds().size() + 1 + std::size(STYLE_PAGE_CASES);
        if (g_parts_run.size() < parts) return;
        const std::set<std::string> code = sites_in_the_code();
        ASSERT_GT(code.size(), 10u);
        std::string not_met;
        for (const std::string& site : code) {
            if (g_sites_met.count(site)) continue;
            const std::string owner = class_of_site(site);
            EXPECT_TRUE(!g_classes_pressed.count(owner) || g_classes_that_took.count(owner))
                << site << ": a window of its class was pressed and took the mouse nowhere";
            not_met += " " + site + (g_classes_pressed.count(owner) ? " (pressed)" : "");
        }
        std::printf("capture walk: %zu places in the code take the mouse, %zu took it on the walk; not met:%s\n",
                    code.size(), g_sites_met.size(), not_met.c_str());
    }
};
[[maybe_unused]] const ::testing::Environment* const g_coverage =
    ::testing::AddGlobalTestEnvironment(new EveryPlaceThatTakesTheMouseTookItOnTheWalk);

}  // namespace
