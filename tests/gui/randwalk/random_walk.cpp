#include "random_walk.h"

#include "walk_support.h"

#include "common/slowness.h"
#include "help_dialogs.h"

#include "core/document/CUndoManager.h"
#include "core/song/CSong.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/CHelpSystem.h"
#include "gui/base/CSongWindowView.h"
#include "gui/base/command_ids.h"
#include "gui/controls/CBitmapPanel.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/style_pages.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace random_walk {

bool settings_from_environment(SETTINGS& settings) {
    const char* walk = std::getenv("VORBEL_WALK");
    if (!walk) return false;
    settings.weighting = std::string(walk) == "session" ? WEIGHTING::SESSION : WEIGHTING::KEYS;
    if (const char* seed = std::getenv("VORBEL_WALK_SEED")) settings.seed = unsigned(std::strtoul(seed, nullptr, 10));
    if (const char* actions = std::getenv("VORBEL_WALK_ACTIONS")) settings.actions = std::max(1, std::atoi(actions));
    return true;
}

namespace {
constexpr int PROBE_LIMIT_S = 1;   // the program answers a probe within this (an idle machine's time)
}  // namespace

// ---- the walk ---------------------------------------------------------------------------

struct Walk::IMPL {
    explicit IMPL(const SETTINGS& s) : settings(s), random(s.seed), saves(s.seed) {}

    SETTINGS settings;
    std::mt19937 random;
    int done = 0;
    bool over = false;
    CVorbelDoc* doc = nullptr;
    Answers answers;
    SaveNames saves;
    std::map<std::string, int> table;   // "means|place kind|window|key"

    // The control a press on an editable view gave the keys, while the walk has used
    // only menus since (and the wheel): a key typed next must reach it.
    struct KEY_TARGET {
        wxWeakRef<wxWindow> window;
        std::string kind, pressed;
        wxView* view = nullptr;
        std::vector<std::string> menus;   // the menu uses since the press
    } target;
    int key_checks = 0, key_checks_left_out = 0;
    bool chose_item = false;   // the last menu shown ended with an item chosen, not Escape

    int probes = 0;
    double slowest_idle = 0, slowest_wall = 0;

    // ---- choosing -----------------------------------------------------------------------
    int pick(int n) { return n <= 1 ? 0 : int(random() % unsigned(n)); }
    bool chance(int percent) { return pick(100) < percent; }
    template <class T>
    const T& one_of(const std::vector<T>& items) {
        return items[std::size_t(pick(int(items.size())))];
    }
    // An index by weight.
    std::size_t weighted(const std::vector<int>& weights) {
        int sum = 0;
        for (int w : weights) sum += w;
        int at = pick(sum);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (at < weights[i]) return i;
            at -= weights[i];
        }
        return 0;
    }

    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    void say(const std::string& text) {
        const double at = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("walk %u.%d [%.1f s]: %s\n", settings.seed, done + 1, at, text.c_str());
        std::fflush(stdout);
    }
    void then(const std::string& text) {
        std::printf("walk %u.%d:   %s\n", settings.seed, done + 1, text.c_str());
        std::fflush(stdout);
    }
    void count(const std::string& means, const std::string& place, const std::string& window, const std::string& key) {
        ++table[means + "|" + place + "|" + window + "|" + key];
    }
    std::string fault_prefix() const {
        return "seed " + std::to_string(settings.seed) + ", action " + std::to_string(done + 1) + ": ";
    }

    // ---- places ----------------------------------------------------------------------
    std::vector<wxView*> shown_views() {
        std::vector<wxView*> shown;
        for (wxView* v : song_views())
            if (v->GetFrame() && v->GetFrame()->IsShownOnScreen()) shown.push_back(v);
        return shown;
    }

    std::optional<wxPoint> point_in(wxWindow* w) {
        const wxRect r = shown_rect(w).Deflate(3);
        if (r.width < 4 || r.height < 4) return std::nullopt;
        return w->ScreenToClient(wxPoint(r.x + pick(r.width), r.y + pick(r.height)));
    }

    // The places of the window's own: its controls of each kind, labels, background,
    // sash, scroll bars, tool bar and the transport bar (the key walkers' places).
    std::vector<SPOT> own_places(wxView* v) {
        std::vector<SPOT> spots;
        for (const PLACE& p : key_walker::places(v->GetFrame()))
            spots.push_back({p, key_walker::place_kind_name(p.kind), p.kind == PLACE_KIND::TRANSPORT_BAR ? nullptr : v});
        return spots;
    }

    // The window's own cells: the grid's, the sheet's measures, the roll's notes area, the
    // tree's nodes, the style page and its tabs.
    std::vector<SPOT> cells(wxView* v, bool nodes_too) {
        std::vector<SPOT> spots;
        const auto add = [&](wxWindow* w, const char* kind) {
            if (!w || !w->IsShownOnScreen()) return;
            if (const std::optional<wxPoint> at = point_in(w)) spots.push_back({{PLACE_KIND::CONTROL, kind, w, *at}, kind, v});
        };
        auto* song_window = dynamic_cast<CSongWindowView*>(v);
        if (auto* tree_view = dynamic_cast<CSongTreeView*>(v)) {
            if (nodes_too)
                for (const wxTreeItemId& node : shown_nodes(tree_view->tree_ctrl())) {
                    wxRect r;
                    tree_view->tree_ctrl()->GetBoundingRect(node, r, true);
                    spots.push_back({{PLACE_KIND::TREE, "node", tree_view->tree_ctrl(), r.GetPosition() + wxPoint(r.width / 2, r.height / 2)},
                                     "node", v});
                }
            if (CStylePage* page = tree_view->page()) {
                add(page, "page");
                if (CBitmapPanel* bar = page->header_bar(); bar && bar->IsShownOnScreen())
                    for (const auto& region : bar->m_regions)
                        spots.push_back({{PLACE_KIND::CONTROL, "page tab", bar,
                                          wxPoint((region->rect.left + region->rect.right) / 2, (region->rect.top + region->rect.bottom) / 2)},
                                         "page tab", v});
            }
        } else if (song_window) {
            add(song_window->keyboard_window(), dynamic_cast<CMeasuresView*>(v) ? "measure" : "cell");
        }
        return spots;
    }

    // The tabs of the main window's panes, each on its label (not its close button).
    std::vector<SPOT> tabs() {
        std::vector<SPOT> spots;
        for (wxWindow* c : g_main_frame->GetNotebook()->GetChildren()) {
            auto* strip = dynamic_cast<wxAuiTabCtrl*>(c);
            if (!strip || !strip->IsShownOnScreen()) continue;
            for (size_t i = 0; i < strip->GetPageCount(); ++i) {
                const wxAuiNotebookPage& page = strip->GetPage(i);
                const wxPoint at(page.rect.x + std::min(20, page.rect.width / 3), page.rect.y + page.rect.height / 2);
                // A tab the strip scrolled away keeps the place it had.
                wxWindow* hit = nullptr;
                if (page.rect.width < 20 || !strip->TabHitTest(at.x, at.y, &hit) || hit != page.window) continue;
                spots.push_back({{PLACE_KIND::CONTROL, "tab", strip, at}, "tab", view_of(page.window)});
            }
        }
        return spots;
    }

    // Somewhere to press: a place of a shown window, a cell, a node, a tab.
    std::optional<SPOT> somewhere(bool with_tabs) {
        const std::vector<wxView*> shown = shown_views();
        if (shown.empty()) return std::nullopt;
        wxView* v = one_of(shown);
        std::vector<std::vector<SPOT>> groups = {own_places(v), cells(v, false), cells(v, true), with_tabs ? tabs() : std::vector<SPOT>{}};
        // Of the cells, those with nodes are the same but for the nodes.
        std::erase_if(groups[2], [](const SPOT& s) { return s.kind != "node"; });
        // A long session works in the style tree more than anywhere.
        const int nodes = settings.weighting == WEIGHTING::SESSION ? 40 : 15;
        const std::size_t group = weighted({30, 40, groups[2].empty() ? 0 : nodes, groups[3].empty() ? 0 : 15});
        if (groups[group].empty()) return std::nullopt;
        return one_of(groups[group]);
    }

    // A place of a view's own area (a cell, the sheet, the roll, a node, the style page
    // unless `page_too` is false: it has no menu of its own).
    std::optional<SPOT> in_an_area(bool page_too = true) {
        std::vector<SPOT> spots;
        for (wxView* v : shown_views())
            for (const SPOT& s : cells(v, true))
                if (s.kind != "page tab" && (page_too || s.kind != "page")) spots.push_back(s);
        if (spots.empty()) return std::nullopt;
        return one_of(spots);
    }

    // ---- actions ---------------------------------------------------------------------
    // A press brings its window forward, wherever in it it lands (a control may open
    // another window, and the transport bar serves the window in front).
    void press(const SPOT& s, const std::string& means) {
        // Told before the press: what it opens (a file dialog of a style page's button,
        // answered) may rebuild the control pressed.
        const std::string text = s.text();
        say(means + ": " + text);
        const wxPoint on_screen = s.place.window->ClientToScreen(s.place.at);
        key_walker::press(s.place);
        count(means, s.kind, window_name(s.view), "-");
        if (s.view && s.kind != key_walker::place_kind_name(PLACE_KIND::CONTROL) &&
            !gui_test::pump_until([&] { return wxGetApp().get_active_view() == s.view; }, 1000)) {
            wxWindow* under = wxFindWindowAtPoint(on_screen);
            ADD_FAILURE() << fault_prefix() << "the press on the " << text << " left the "
                          << window_name(wxGetApp().get_active_view()) << " in front (under the press now: "
                          << (under ? class_of(under) + " of the " + window_name(view_of(under)) : std::string("no window")) << ")";
        }
        target = {};
        wxWindow* focus = wxWindow::FindFocus();
        if (s.view && focus && view_of(focus) == s.view && !editable_kind(focus).empty())
            target = {focus, editable_kind(focus), text, s.view, {}};
    }

    struct KEY {
        std::string name;   // the table's
        int code;
        int modifiers;
        std::string text;
    };
    KEY key_of_kind(const std::string& kind) {
        if (kind == "letter") {
            const char c = char('a' + pick(26));
            return {kind, c, wxMOD_NONE, std::string(1, c)};
        }
        if (kind == "digit") {
            const char c = char('0' + pick(10));
            return {kind, c, wxMOD_NONE, std::string(1, c)};
        }
        if (kind == "arrow") {
            static const std::pair<int, const char*> arrows[] = {{WXK_LEFT, "Left"}, {WXK_RIGHT, "Right"}, {WXK_UP, "Up"}, {WXK_DOWN, "Down"}};
            const auto& [code, text] = arrows[pick(4)];
            return {kind, code, wxMOD_NONE, text};
        }
        static const std::map<std::string, std::pair<int, int>> named = {
            {"Tab", {WXK_TAB, wxMOD_NONE}},         {"Shift+Tab", {WXK_TAB, wxMOD_SHIFT}}, {"Delete", {WXK_DELETE, wxMOD_NONE}},
            {"Enter", {WXK_RETURN, wxMOD_NONE}},    {"Escape", {WXK_ESCAPE, wxMOD_NONE}},  {"Ctrl+X", {'x', wxMOD_CONTROL}},
            {"Ctrl+C", {'c', wxMOD_CONTROL}},       {"Ctrl+V", {'v', wxMOD_CONTROL}},      {"Ctrl+Z", {'z', wxMOD_CONTROL}},
            {"Ctrl+Y", {'y', wxMOD_CONTROL}},       {"Ctrl+S", {'s', wxMOD_CONTROL}},      {"Space", {WXK_SPACE, wxMOD_NONE}},
            {"F7", {WXK_F7, wxMOD_NONE}},           {"Ctrl+1", {'1', wxMOD_CONTROL}},      {"Ctrl+2", {'2', wxMOD_CONTROL}},
            {"Ctrl+3", {'3', wxMOD_CONTROL}},       {"Ctrl+4", {'4', wxMOD_CONTROL}},
        };
        const auto& [code, modifiers] = named.at(kind);
        return {kind, code, modifiers, kind};
    }

    void type(const KEY& k, const std::string& means, bool keeps_target = false) {
        const std::string window = window_name(wxGetApp().get_active_view());
        say(means + ": " + k.text + " (" + where_keys_are() + ")");
        gui_test::key(k.code, k.modifiers);
        count(means, "-", window, k.name);
        if (!keeps_target) target = {};
    }

    // The walk's keys, by weight.
    KEY a_key() {
        static const std::vector<std::pair<const char*, int>> walk_keys = {
            {"Tab", 5},    {"Shift+Tab", 2}, {"letter", 9}, {"digit", 6},  {"Delete", 4}, {"arrow", 8},
            {"Ctrl+X", 2}, {"Ctrl+C", 2},    {"Ctrl+V", 2}, {"Ctrl+Z", 2}, {"Enter", 3},  {"Escape", 2}};
        static const std::vector<std::pair<const char*, int>> session_keys = {
            {"letter", 4}, {"digit", 3}, {"Delete", 4}, {"arrow", 4}, {"Enter", 2}, {"Escape", 2},
            {"Tab", 2},    {"Ctrl+Z", 1}, {"Ctrl+X", 2}, {"Ctrl+C", 1}, {"Ctrl+V", 2}};
        const auto& keys = settings.weighting == WEIGHTING::KEYS ? walk_keys : session_keys;
        std::vector<int> weights;
        for (const auto& k : keys) weights.push_back(k.second);
        return key_of_kind(keys[weighted(weights)].first);
    }

    // What the walk does in a menu that shows: Escape, an item by the arrows and Enter,
    // or an item's letter (`letters` from the menu's own texts); never an item it leaves alone.
    int choose_in(const gui_test::SHOWN_MENU& shown, wxMenu* menu, int how) {
        chose_item = false;
        std::vector<std::size_t> items;
        for (std::size_t i = 0; i < shown.top_items && i < shown.items.size(); ++i)
            if (walk_may_choose(shown.items[i])) items.push_back(i);
        if (how == 0 || items.empty()) {
            then("Escape");
            return 0;
        }
        const gui_test::SHOWN_ITEM& item = shown.items[one_of(items)];
        chose_item = true;
        wxMenuItem* own = menu ? menu->FindChildItem(item.id) : nullptr;
        const char letter = own ? mnemonic_of(own->GetItemLabel().BeforeFirst('\t')) : 0;
        if (how == 2 && letter) {
            then(std::string("'") + letter + "' for \"" + item.label + "\"");
            wxUIActionSimulator().Char(letter);
            return gui_test::KEYS_TYPED;
        }
        then("the arrows to \"" + item.label + "\", Enter");
        return item.id;
    }

    // A menu of the bar opened with the mouse on its title, or with Alt and its letter.
    void bar_menu_use(bool by_mouse) {
        wxMenuBar* bar = g_main_frame->GetMenuBar();
        const size_t index = size_t(pick(int(bar->GetMenuCount())));
        wxMenu* menu = bar->GetMenu(index);
        const std::string title = bar->GetMenuLabelText(index).utf8_string();
        const char letter = mnemonic_of(bar->GetMenuLabel(index));
        if (!by_mouse && !letter) return;
        const int how = title == "Help" ? 0 : pick(3);
        const std::string means = by_mouse ? "menu by mouse" : "menu by letters";
        say(means + ": " + (by_mouse ? "a click on \"" + title + "\"" : std::string("Alt+") + letter + " (" + title + ")") +
            " (" + where_keys_are() + ")");
        const gui_test::SHOWN_MENU shown = answers.walk_menu([&] {
            return gui_test::use_popup(
            g_main_frame,
            [&] {
                if (by_mouse) {
                    gui_test::pointer_to(menu_title_point(menu));
                    wxUIActionSimulator().MouseClick();
                } else {
                    wxUIActionSimulator().Char(letter, wxMOD_ALT);
                }
            },
            [&](const gui_test::SHOWN_MENU& s) { return choose_in(s, menu, how); });
        });
        count(means, by_mouse ? "menu title" : "-", "menu bar", by_mouse ? "-" : "Alt+letter");
        if (!shown.shown) {
            then("no menu came");
            target = {};
            return;
        }
        menu_used(means + " " + title);
    }

    // A right press on a view's area and what its menu offers.
    void context_menu() {
        const std::optional<SPOT> s = in_an_area(false);
        if (!s) return;
        say("context menu: a right press on the " + s->text());
        const int how = pick(2);
        const gui_test::SHOWN_MENU shown = answers.walk_menu([&] {
            return gui_test::use_popup(
                s->place.window, [&] { gui_test::click_at(s->place.window, s->place.at, wxMOUSE_BTN_RIGHT); },
                [&](const gui_test::SHOWN_MENU& m) { return choose_in(m, nullptr, how); }, {}, 1);
        });
        count("context menu", s->kind, window_name(s->view), "-");
        // A right press elsewhere than on the control that has the keys moves them.
        if (!shown.shown || s->place.window != target.window.get()) {
            if (!shown.shown) then("no menu came");
            target = {};
            return;
        }
        menu_used("the context menu of the " + s->text());
    }

    void menu_used(const std::string& what) {
        if (!target.window) return;
        target.menus.push_back(what);
        if (wxGetApp().get_active_view() != target.view || !target.window->IsShownOnScreen() || gui_test::menu_up() ||
            gui_test::newest_modal_dialog()) {
            target = {};   // the command brought another window forward, or made the control anew
            return;
        }
        // A command chosen may open a field of its own in the window and give it the keys
        // (the chord sheet's Edit Chord): the keys belong there now.
        wxWindow* focus = wxWindow::FindFocus();
        if (chose_item && focus && focus != target.window.get() && view_of(focus) == target.view && !editable_kind(focus).empty()) {
            then("the command gave the keys to the " + editable_kind(focus) + " (" + class_of(focus) + ") it opened");
            target = {};
            return;
        }
        key_after_menu();
    }

    // After a press on an editable control and the menus used since, a key typed reaches
    // that control, shown in what it holds.
    void key_after_menu() {
        wxWindow* w = target.window.get();
        const KEY_SHOWS shows = keys_that_show(w);
        if (shows.keys.empty()) {
            ++key_checks_left_out;   // no key would show that it came
            target = {};
            return;
        }
        const std::function<long()>& state = shows.state;
        std::string typed;
        bool came = false;
        KeysSeen seen;
        ++key_checks;
        for (const auto& [code, text] : shows.keys) {
            const long before = state();
            say("key after menu: " + text + " to the " + target.kind + " (" + class_of(w) + " at " + std::to_string(before) +
                ") of the " + window_name(target.view) + " (" + where_keys_are() + ")");
            typed += (typed.empty() ? "" : ", then ") + text;
            gui_test::key(code);
            count("key after menu", target.kind, window_name(target.view), text.size() == 1 ? "letter" : "arrow");
            came = gui_test::pump_until([&] { return target.window && state() != before; }, gui_test::scaled_ms(1000));
            if (came || !target.window) break;
        }
        if (!came && target.window) {
            std::string menus;
            for (const std::string& m : target.menus) menus += ", then " + m;
            ADD_FAILURE() << fault_prefix() << "a press on the " << target.pressed << menus << ": " << typed
                          << " did not reach the " << target.kind << " (the keys went to "
                          << (seen.went_to.empty() ? "no window" : seen.went_to) << "; it stayed at " << state() << ")";
        }
        target = {};
    }

    void wheel_over() {
        const std::optional<SPOT> s = in_an_area();
        if (!s) return;
        const int notches = 1 + pick(12);
        const bool down = chance(60);
        say("wheel: " + std::to_string(notches) + " notches " + (down ? "down" : "up") + " over the " + s->text());
        gui_test::pointer_to(s->place.window->ClientToScreen(s->place.at));
        gui_test::wheel(down ? notches : -notches);
        count("wheel", s->kind, window_name(s->view), "-");
    }

    void drag() {
        const std::vector<wxView*> shown = shown_views();
        if (shown.empty()) return;
        wxView* v = one_of(shown);
        std::vector<SPOT> sashes;
        for (const SPOT& s : own_places(v))
            if (s.place.kind == PLACE_KIND::SASH) sashes.push_back(s);
        std::optional<SPOT> s;
        std::vector<wxPoint> over;
        if (!sashes.empty() && chance(25)) {
            s = one_of(sashes);
            const int by = (chance(50) ? 1 : -1) * (20 + pick(60));
            const auto* splitter = dynamic_cast<const wxSplitterWindow*>(s->place.window);
            const bool sideways = splitter && splitter->GetSplitMode() == wxSPLIT_VERTICAL;
            over = {s->place.at + (sideways ? wxPoint(by / 2, 0) : wxPoint(0, by / 2)),
                    s->place.at + (sideways ? wxPoint(by, 0) : wxPoint(0, by))};
        } else {
            std::vector<SPOT> areas = cells(v, true);
            std::erase_if(areas, [](const SPOT& a) { return a.kind == "page tab"; });
            if (areas.empty()) return;
            s = one_of(areas);
            for (int i = 0, n = 1 + pick(3); i < n; ++i)
                if (const std::optional<wxPoint> p = point_in(s->place.window)) over.push_back(*p);
        }
        std::string path;
        for (const wxPoint& p : over) path += " " + std::to_string(p.x) + "," + std::to_string(p.y);
        say("drag: from the " + s->text() + " over" + path);
        // A press held on some controls opens a window of their own (a track's value
        // slider) that runs until the button comes up, and the moves wait inside it: as
        // a user does, the walk lets go.
        bool over_yet = false;
        gui_test::Later let_go([&] {
            if (over_yet) return;
            then("held in a window of its own: the button let go");
            wxUIActionSimulator().MouseUp();
        }, gui_test::scaled_ms(8000));
        gui_test::drag(s->place.window, s->place.at, over);
        over_yet = true;
        let_go.Stop();
        count("drag", s->kind, window_name(s->view), "-");
        target = {};
    }

    void double_click() {
        const std::optional<SPOT> s = in_an_area();
        if (!s) return;
        say("double click: " + s->text());
        gui_test::double_click_at(s->place.window, s->place.at);
        count("double click", s->kind, window_name(s->view), "-");
        target = {};
    }

    // ---- the long session's own ----------------------------------------------------------
    void undo_run() {
        std::vector<const char*> run = {"Ctrl+Z", "Ctrl+Z", "Ctrl+Y"};
        if (chance(40)) {
            run.clear();
            for (int i = 0, n = 1 + pick(3); i < n; ++i) run.push_back("Ctrl+Z");
            for (int i = 0, n = pick(3); i < n; ++i) run.push_back("Ctrl+Y");
        }
        // Typed as a user types a run, each key on its way before the program handled the
        // one before: a key may arrive while an undo is still being taken in.
        std::string keys;
        for (const char* k : run) keys += std::string(keys.empty() ? "" : " ") + k;
        const std::string window = window_name(wxGetApp().get_active_view());
        say("undo run: " + keys + " (" + where_keys_are() + ")");
        std::vector<std::pair<char, bool>> letters;
        for (const char* k : run) {
            const KEY key = key_of_kind(k);
            letters.push_back({char(key.code), true});
            count("undo run", "-", window, key.name);
        }
        type_ahead(letters);
        gui_test::display_caught_up();
        target = {};
    }

    void short_play() {
        type(key_of_kind("Space"), "short play");
        const bool playing = doc->song().is_this_song_playing();
        const int moment = 200 + pick(800);
        then(std::string(playing ? "playing" : "not playing") + ", " + std::to_string(moment) + " ms, Space");
        gui_test::pump_events(moment);
        gui_test::key(WXK_SPACE);
        count("short play", "-", window_name(wxGetApp().get_active_view()), "Space");
    }

    void save() {
        type(key_of_kind("Ctrl+S"), "save");
        gui_test::pump_until_idle();
        then(doc->IsModified() ? "the song is still marked changed" : "saved");
    }

    // A dialog of a menu opened with the mouse, F1 in it (the help viewer comes up over
    // it; Escape closes the viewer), then Escape ends the dialog.
    void dialog_with_help() {
        const HELP_DIALOG& d = HELP_DIALOGS[std::size_t(pick(int(std::size(HELP_DIALOGS))))];
        wxMenuBar* bar = g_main_frame->GetMenuBar();
        wxMenu* holder = nullptr;
        if (!bar->FindItem(menu_id(d.command), &holder) || !holder) return;
        wxMenu* menu = holder;
        while (menu->GetParent()) menu = menu->GetParent();
        int index = -1;
        for (size_t m = 0; m < bar->GetMenuCount(); ++m)
            if (bar->GetMenu(m) == menu) index = int(m);
        if (index < 0) return;
        const std::string title = bar->GetMenuLabelText(size_t(index)).utf8_string();
        say(std::string("dialog: ") + d.name + " from the " + title + " menu by mouse, F1 in it, Escape in the help viewer, Escape (" +
            where_keys_are() + ")");
        answers.pass_next = true;
        int topic = 0;
        std::string fault;
        {
            gui_test::RealDialogs real;
            fault = gui_test::in_modal_dialog(
                [&] {
                    answers.walk_menu([&] {
                        return gui_test::use_popup(g_main_frame, [&] {
                            gui_test::pointer_to(menu_title_point(menu));
                            wxUIActionSimulator().MouseClick();
                        }, menu_id(d.command));
                    });
                },
                nullptr, [&](wxDialog* dlg) -> std::string {
                    topic = help_by_f1();
                    if (!topic) return "F1 brought up no help";
                    gui_test::key(WXK_ESCAPE);
                    if (!gui_test::pump_until([dlg] { return !dlg->IsModal(); }, gui_test::scaled_ms(3000)))
                        return "Escape left the dialog open";
                    return {};
                });
        }
        answers.pass_next = false;
        const std::vector<std::string> answered = answers.take_dialogs();
        if (fault == "no dialog opened") {
            then("no dialog opened" + (answered.empty() ? std::string() : ", answered " + answered.front()));
        } else if (!fault.empty()) {
            ADD_FAILURE() << fault_prefix() << d.name << ": " << fault;
        } else {
            then("help topic " + std::to_string(topic) + ", the dialog closed");
        }
        count("dialog with F1", "menu item", "dialog", "F1, Escape");
        target = {};
    }

    // F1 typed in the dialog; Escape in the viewer once it is up. The topic it showed, 0
    // when none came up.
    int help_by_f1() {
        int topic = 0, escapes = 0;
        // Over a modal dialog the viewer runs a loop of its own until it closes: Escape is
        // typed inside that loop and left to it (what closed the viewer must not be freed
        // before the loop returns), typed again while the viewer stays up.
        constexpr int ESCAPES = 3;
        wxTimer again;
        again.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!g_help_system.is_open() || escapes >= ESCAPES) return again.Stop();
            ++escapes;
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
        gui_test::WhenUp in_viewer(gui_test::help_viewer, [&](wxTopLevelWindow* viewer) {
            topic = g_help_system.last_context();
            gui_test::pump_until([viewer] { return gui_test::has_keyboard(viewer); }, gui_test::scaled_ms(3000));
            ++escapes;
            wxUIActionSimulator().Char(WXK_ESCAPE);
            again.Start(gui_test::scaled_ms(1000));
        });
        gui_test::act_until([] { wxUIActionSimulator().Char(WXK_F1); }, [&] { return in_viewer.ran(); }, gui_test::scaled_ms(3000));
        const bool closed = gui_test::pump_until([&] { return in_viewer.ran() && !g_help_system.is_open(); }, gui_test::scaled_ms(3000));
        in_viewer.Stop();
        again.Stop();
        if (in_viewer.ran() && !closed) ADD_FAILURE() << fault_prefix() << "Escape left the help viewer open";
        g_help_system.close_all();
        return topic;
    }

    void act();
    // What an action left up is closed before the next, and said: the walk goes on.
    void tidy_up();
    // A move of the pointer over the main window's status bar is handled within a second.
    void probe();
};

Walk::Walk(const SETTINGS& settings) : m(std::make_unique<IMPL>(settings)) {}
Walk::~Walk() = default;
int Walk::done() const { return m->done; }

void Walk::set_up() {
    IMPL& w = *m;
    std::printf("walk %u: %s, %d actions\n", w.settings.seed, w.settings.weighting == WEIGHTING::KEYS ? "keys" : "session",
                w.settings.actions);
    w.doc = wxGetApp().get_active_document();
    ASSERT_NE(w.doc, nullptr) << "no first song";
    gui_test::pump_until_idle();
    gui_test::tile_song_windows();
    auto* tracks = dynamic_cast<CTracksView*>(w.doc->find_tracks_view());
    ASSERT_NE(tracks, nullptr);
    // The windows' keys typed in the tracks window, as a user opens them.
    const auto in_tracks = [&](int code, int modifiers) {
        static_cast<wxAuiMDIChildFrame*>(tracks->GetFrame())->Activate();
        gui_test::display_caught_up();
        wxRect cell;
        tracks->grid()->get_cell_rect(cell, 0, 1);
        gui_test::click_at(tracks->grid(), cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
        gui_test::pump_until([&] { return wxGetApp().get_active_view() == tracks; });
        gui_test::key(code, modifiers);
        gui_test::pump_until_idle();
    };
    if (w.settings.weighting == WEIGHTING::SESSION) {
        in_tracks(WXK_F7, wxMOD_NONE);
        ASSERT_TRUE(gui_test::pump_until([&] { return w.doc->get_undo_manager()->undo_count() > 0; }, 20000)) << "F7 composed nothing";
        gui_test::key(WXK_SPACE);   // the song plays once composed: stopped
    }
    in_tracks('e', wxMOD_CONTROL);
    in_tracks('p', wxMOD_CONTROL);
    in_tracks('3', wxMOD_CONTROL);
    ASSERT_TRUE(gui_test::pump_until([&] {
        return dynamic_cast<CSongTreeView*>(wxGetApp().get_active_view()) != nullptr;
    })) << "Ctrl+3 did not bring the style editor forward";
    w.doc->song().stop_if_playing();
    gui_test::display_caught_up();
    std::printf("walk %u: windows:", w.settings.seed);
    for (wxView* v : song_views()) std::printf(" %s%s", window_name(v).c_str(), v->GetFrame()->IsShownOnScreen() ? " (shown)" : "");
    std::printf("\n");
    std::fflush(stdout);
}

void Walk::run(int count) {
    IMPL& w = *m;
    for (int i = 0; i < count && w.done < w.settings.actions && !w.over; ++i) {
        w.act();
        w.tidy_up();
        ++w.done;
    }
    if (!w.over && w.done < w.settings.actions) w.probe();   // the last one comes with the end
}

void Walk::IMPL::act() {
    IMPL& w = *this;
    // Weights of: press, double click, context menu, wheel, drag, menu by mouse, menu by
    // letters, key, press with keys after it, undo run, dialog with F1, window key, save,
    // short play, compose.
    enum { PRESS, DOUBLE_CLICK, CONTEXT_MENU, WHEEL, DRAG, MENU_BY_MOUSE, MENU_BY_LETTERS, KEY, PRESS_AND_KEYS, UNDO_RUN,
           DIALOG, WINDOW_KEY, SAVE, PLAY, COMPOSE };
    const std::vector<int> keys_walk = {25, 3, 6, 8, 4, 8, 8, 38, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<int> session = {4, 3, 4, 4, 8, 5, 4, 8, 28, 10, 5, 8, 3, 4, 2};
    switch (w.weighted(w.settings.weighting == WEIGHTING::KEYS ? keys_walk : session)) {
        case PRESS:
            if (const std::optional<SPOT> s = w.somewhere(true)) w.press(*s, "press");
            break;
        case DOUBLE_CLICK: w.double_click(); break;
        case CONTEXT_MENU: w.context_menu(); break;
        case WHEEL: w.wheel_over(); break;
        case DRAG: w.drag(); break;
        case MENU_BY_MOUSE: w.bar_menu_use(true); break;
        case MENU_BY_LETTERS: w.bar_menu_use(false); break;
        case KEY: w.type(w.a_key(), "key"); break;
        case PRESS_AND_KEYS:
            if (const std::optional<SPOT> s = w.somewhere(true)) {
                w.press(*s, "press");
                for (int k = 0, n = 1 + w.pick(3); k < n; ++k) w.type(w.a_key(), "key after a press");
            }
            break;
        case UNDO_RUN: w.undo_run(); break;
        case DIALOG: w.dialog_with_help(); break;
        case WINDOW_KEY: w.type(w.key_of_kind(std::string("Ctrl+") + char('1' + w.pick(4))), "window key"); break;
        case SAVE: w.save(); break;
        case PLAY: w.short_play(); break;
        case COMPOSE: w.type(w.key_of_kind("F7"), "compose"); break;
    }
}

void Walk::IMPL::tidy_up() {
    IMPL& w = *this;
    gui_test::pump_until_idle();
    const std::vector<std::string> answered = w.answers.take_dialogs();
    for (const std::string& d : answered) w.then("answered " + d);
    if (!gui_test::menus_closed()) {
        w.then("a menu stayed up: Escape");
        wxUIActionSimulator().Char(WXK_ESCAPE);
        gui_test::menus_closed();
    }
    if (g_help_system.is_open()) {
        w.then("the help viewer is up: closed");
        g_help_system.close_all();
    }
    if (wxDialog* dlg = gui_test::newest_modal_dialog()) {
        w.then("a dialog stayed up: ended");
        dlg->EndModal(wxID_CANCEL);
    }
    if (wxWindow* held = wxWindow::GetCapture()) {
        ADD_FAILURE() << w.fault_prefix() << "the " << class_of(held) << " still holds the mouse after the action";
        held->ReleaseMouse();
    }
    const std::vector<CVorbelDoc*> songs = open_songs();
    if (std::find(songs.begin(), songs.end(), w.doc) == songs.end()) {
        ADD_FAILURE() << w.fault_prefix() << "the song the walk works on is closed";
        w.over = true;
        return;
    }
    if (!g_main_frame->IsActive()) {
        w.then("the main window is not the active one: brought forward");
        gui_test::activate(g_main_frame);
    }
}

void Walk::IMPL::probe() {
    IMPL& w = *this;
    wxWindow* over = g_main_frame->GetStatusBar();
    if (!over || !over->IsShownOnScreen()) over = g_main_frame->GetNotebook();
    const wxPoint at = over->ClientToScreen(wxPoint(over->GetClientSize().x / 2, over->GetClientSize().y / 2));
    gui_test::pointer_to(at);
    const wxPoint next = at + wxPoint(1, 0);
    MotionSeen seen(next);
    test::IdleTime idle;
    const auto start = std::chrono::steady_clock::now();
    wxUIActionSimulator().MouseMove(next);
    const bool answered = gui_test::pump_until([&] { return seen.came; }, 10000);
    const double idle_s = idle.seconds(),
                 wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++w.probes;
    w.slowest_idle = std::max(w.slowest_idle, idle_s);
    w.slowest_wall = std::max(w.slowest_wall, wall_s);
    std::printf("walk %u.%d: probe: answered in %.3f s (%.3f s as an idle machine counts it)\n", w.settings.seed, w.done,
                wall_s, idle_s);
    std::fflush(stdout);
    EXPECT_TRUE(answered && idle_s < PROBE_LIMIT_S)
        << "seed " << w.settings.seed << ", after action " << w.done << ": the program answered a pointer move "
        << (answered ? "after " + std::to_string(idle_s) + " s" : "not at all");
}

void Walk::finish() {
    IMPL& w = *m;
    w.tidy_up();
    w.probe();
    EXPECT_TRUE(g_main_frame && g_main_frame->IsShown()) << "the main window is gone";
    if (!w.over && w.doc) w.doc->song().stop_if_playing();
    // The program's exit asks about no song the walk changed.
    for (CVorbelDoc* song : open_songs()) song->Modify(false);
    for (const auto& [use, n] : w.table) std::printf("walk table: %s|%d\n", use.c_str(), n);
    std::printf("walk summary: seed %u, %s, %d actions, %d keys checked after menus (%d left out: no place to move), %d probes, "
                "slowest answer %.3f s (%.3f s as an idle machine counts it)\n",
                w.settings.seed, w.settings.weighting == WEIGHTING::KEYS ? "keys" : "session", w.done, w.key_checks,
                w.key_checks_left_out, w.probes, w.slowest_wall, w.slowest_idle);
    std::fflush(stdout);
}

}  // namespace random_walk
