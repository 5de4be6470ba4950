// The menu walkers: after every use of a menu the keys are with the place that had them.
// The menus come from the program's own tables (the bar's menus and submenus with each
// item's letter, every window's own menu, the style tree's node menus), the places from
// the windows: the chord sheet, the tracks grid, the event list, the piano roll, the
// style tree and a style page's field. Each use is made as a user makes it: a menu opened
// with a click on its title and closed with Escape or another click, a submenu shown by
// the pointer resting on its title, an item chosen with a click, Alt and the letters down
// to an item, the letters typed into a menu opened with a click, a window's own menu
// closed, and every item that opens a dialog chosen with a click, its dialog cancelled
// with Escape. An item chosen by a click or a letter is held where it starts (the walk
// checks the item chosen: that of the menu showing it); a dialog runs for real. Then the
// place's own keys are typed: they must act there (a menu that brings its own window
// forward, Tracks or Measures, takes the keys there: the walk notes it). The uses are
// dealt out over the places by their names; each prints one line.
#include "key_walker_support.h"
#include "menu_clicks.h"
#include "style_page_cases.h"

#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/CHelpSystem.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/eventlist/CEventListEditView.h"
#include "gui/eventlist/CEventListGrid.h"
#include "gui/styleeditor/CWizardStyleChildFrame.h"

#include <wx/aui/tabmdi.h>
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace key_walker;

constexpr int PARTS = 8;   // each place's share in parts, each well inside a test's time limit

// The places that own keys, in the order the uses are dealt out to them.
const char* const PLACES[] = {"chord sheet", "tracks grid", "event list", "piano roll", "style tree", "style page field"};
constexpr int PLACE_COUNT = int(std::size(PLACES));
constexpr int FIRST_STYLE_EDITOR_PLACE = 4;

// A use of a menu: what went wrong, empty when nothing did.
struct MENU_USE {
    std::string name;
    std::function<std::string()> use;
};

std::string ids_text(const std::vector<int>& ids) {
    if (ids.empty()) return "nothing";
    std::string text;
    for (int id : ids) {
        wxMenuItem* item = g_main_frame->GetMenuBar()->FindItem(id);
        text += (text.empty() ? "\"" : ", \"") + (item ? item->GetItemLabelText().utf8_string() : std::to_string(id)) + "\"";
    }
    return text;
}

// Escape until no menu is up (a menu opened from the keys closes a level at a time).
void close_menus() {
    for (int i = 0; i < 4 && gui_test::menu_up(); ++i) gui_test::key(WXK_ESCAPE);
    gui_test::menus_closed();
}

bool ends_with_dots(const wxMenuItem* item) { return item->GetItemLabelText().EndsWith("..."); }

// The item of the id in the menu or its submenus, as the menu holds it now (the Window
// menu's list is made anew).
wxMenuItem* item_now(wxMenu* menu, int id) {
    wxMenu* holder = nullptr;
    return menu ? menu->FindItem(id, &holder) : nullptr;
}

// Alt and the menu's letter, or a click on its title; then each item's letter once the
// menu holding it shows. The item chosen is held: it must be the one of the letters. A
// greyed item is not chosen: its letter chooses nothing, or, where its menu shows no
// highlight (every item of it greyed), the item of that letter in the menu showing it.
std::string use_letters(const MENU_PATH& path, const std::vector<int>& ids, bool by_mouse) {
    gui_test::MenuCommands chosen(true);
    if (by_mouse) {
        if (!gui_test::click_menu_title(path.menu)) return "a click on its title opened nothing";
    } else {
        gui_test::key(path.menu_letter, wxMOD_ALT);
        if (!gui_test::pump_until(gui_test::menu_up)) return "Alt and its letter opened nothing";
    }
    std::vector<wxMenu*> shown = {path.menu};   // the menus on the way, as they open
    std::size_t typed = 0;
    bool offered = true;
    for (; typed < ids.size() && offered; ++typed) {
        wxMenuItem* item = item_now(path.menu, ids[typed]);
        if (!item) {
            close_menus();
            return "";   // the list changed: nothing to choose
        }
        if (!gui_test::pump_until([&] { return gui_test::menu_shown(shown.back()); })) {
            close_menus();
            return "a menu on the way did not show for the letter " + std::string(1, char(std::toupper(path.letters[typed])));
        }
        offered = item->IsEnabled();
        gui_test::key(path.letters[typed]);
        if (item->GetSubMenu()) shown.push_back(item->GetSubMenu());
    }
    gui_test::pump_until([&] { return !chosen.fired.empty(); }, offered ? -1 : 300);
    close_menus();
    if (offered) {
        if (chosen.fired != std::vector<int>{ids.back()})
            return "chose " + ids_text(chosen.fired) + ", not " + ids_text({ids.back()});
        return "";
    }
    const int letter = path.letters[typed - 1];
    for (const int id : chosen.fired) {
        bool on_the_way = false;   // an item of that letter in a menu the greyed one lies under
        for (auto m = shown.begin(); m + 1 != shown.end(); ++m) {
            const wxMenuItem* item = (*m)->FindChildItem(id);
            on_the_way = on_the_way || (item && gui_test::mnemonic_of(item->GetItemLabel().BeforeFirst('\t')) == letter);
        }
        if (!on_the_way) return "the greyed item's letter chose " + ids_text(chosen.fired);
    }
    return "";
}

// The menu's first offered item of a kind (a command, or one that opens a dialog), as the
// menu shows it once opened; null when none.
wxMenuItem* first_offered(wxMenu* menu, bool dialog) {
    for (wxMenuItem* item : menu->GetMenuItems())
        if (!item->IsSeparator() && !item->GetSubMenu() && item->IsEnabled() && ends_with_dots(item) == dialog) return item;
    return nullptr;
}

// The menu (a bar's menu, or one of its submenus under `title`) opened with the mouse.
std::string open_by_mouse(wxMenu* bar_menu, wxMenuItem* title) {
    if (!gui_test::click_menu_title(bar_menu)) return "a click on its title opened nothing";
    if (title && !gui_test::point_at_menu_item(title, false)) return "the submenu did not show under the pointer";
    return "";
}

// Cancels what an item chosen opens: the native boxes and the desktop's choosers at once;
// the program's own dialogs run and Escape cancels them once they have the keys; Escape
// closes a menu that comes up (an item's list of choices), other than `chosen_in`, the
// menu the item is chosen in.
class DialogsCancelled : public wxModalDialogHook, public wxTimer {
public:
    explicit DialogsCancelled(const wxMenu* chosen_in) : m_chosen_in(chosen_in) {
        Register();
        Start(50);
    }
    ~DialogsCancelled() override {
        Stop();
        Unregister();
    }
protected:
    int Enter(wxDialog* dialog) override {
        const bool native = dynamic_cast<wxMessageDialog*>(dialog) || dynamic_cast<wxColourDialog*>(dialog) ||
                            dynamic_cast<wxFileDialog*>(dialog) || dynamic_cast<wxDirDialog*>(dialog) ||
                            dynamic_cast<wxFontDialog*>(dialog);
        return native ? wxID_CANCEL : wxID_NONE;
    }
    void Exit(wxDialog*) override {}
    // Once the dialog that runs has the keys; again while it stays (an Escape that came
    // before it could take it).
    void Notify() override {
        wxDialog* dlg = gui_test::newest_modal_dialog();
        if (!dlg && gui_test::menu_up() && !gui_test::menu_shown(m_chosen_in) && ++m_menu_ticks % 20 == 1)
            wxUIActionSimulator().Char(WXK_ESCAPE);
        if (!dlg || !gui_test::has_keyboard(dlg)) return;
        if (dlg != m_escaped) m_escapes = 0;
        m_escaped = dlg;
        if (++m_escapes > ESCAPES) {
            stuck.push_back("\"" + dlg->GetTitle().utf8_string() + "\"");
            dlg->EndModal(wxID_CANCEL);
        } else if (m_escapes % 20 == 1) {
            wxUIActionSimulator().Char(WXK_ESCAPE);
        }
    }

public:
    std::vector<std::string> stuck;   // dialogs that Escape did not cancel

private:
    static constexpr int ESCAPES = 100;   // ticks: five Escapes a second apart
    const wxMenu* m_chosen_in;
    wxDialog* m_escaped = nullptr;
    int m_escapes = 0;
    int m_menu_ticks = 0;
};

// The menus of the bar used with the mouse and the letters, from the bar's own tables.
std::vector<MENU_USE> bar_uses() {
    std::vector<MENU_USE> uses;
    wxMenuBar* bar = g_main_frame->GetMenuBar();
    for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
        wxMenu* menu = bar->GetMenu(m);
        const std::string title = bar->GetMenuLabelText(m).utf8_string();
        uses.push_back({title + " opened with a click on its title, closed with Escape", [menu] {
                            const std::string fault = open_by_mouse(menu, nullptr);
                            close_menus();
                            return fault;
                        }});
        uses.push_back({title + " opened and closed with clicks on its title", [menu] {
                            std::string fault = open_by_mouse(menu, nullptr);
                            if (fault.empty() && !gui_test::click_menu_title(menu)) fault = "a second click left it open";
                            close_menus();
                            return fault;
                        }});
        // Each menu and submenu: its first offered command chosen with a click (held), and
        // every item that opens a dialog chosen with a click, the dialog cancelled.
        std::vector<std::pair<wxMenuItem*, std::string>> menus = {{nullptr, title}};
        for (std::size_t i = 0; i < menus.size(); ++i) {
            wxMenu* shown = menus[i].first ? menus[i].first->GetSubMenu() : menu;
            for (wxMenuItem* item : shown->GetMenuItems()) {
                const std::string name = menus[i].second + " > " + item->GetItemLabelText().utf8_string();
                if (item->GetSubMenu()) {
                    menus.push_back({item, name});
                    uses.push_back({name + " shown by the pointer on its title, closed with Escape", [menu, item] {
                                        const std::string fault = open_by_mouse(menu, item);
                                        close_menus();
                                        return fault;
                                    }});
                } else if (!item->IsSeparator() && ends_with_dots(item)) {
                    const int id = item->GetId();
                    uses.push_back({name + " chosen with clicks, its dialog cancelled", [menu, title = menus[i].first, id] {
                                        std::string fault = open_by_mouse(menu, title);
                                        wxMenuItem* now = item_now(menu, id);
                                        if (fault.empty() && now && now->IsEnabled()) {
                                            gui_test::RealDialogs real;
                                            gui_test::Choosers choosers;   // Cancel
                                            DialogsCancelled dialogs(now->GetMenu());
                                            if (!gui_test::point_at_menu_item(now, true)) fault = "the click chose nothing";
                                            gui_test::pump_until_idle();
                                            for (const std::string& d : dialogs.stuck) fault += "Escape did not cancel " + d + " ";
                                        }
                                        close_menus();
                                        return fault;
                                    }});
                }
            }
            uses.push_back({menus[i].second + ": its first offered command chosen with a click",
                            [menu, title = menus[i].first] {
                                gui_test::MenuCommands chosen(true);
                                std::string fault = open_by_mouse(menu, title);
                                wxMenuItem* item = fault.empty() ? first_offered(title ? title->GetSubMenu() : menu, false) : nullptr;
                                const int id = item ? item->GetId() : 0;
                                if (item && !gui_test::point_at_menu_item(item, true)) fault = "the click chose nothing";
                                close_menus();
                                if (fault.empty() && item && chosen.fired != std::vector<int>{id})
                                    fault = "chose " + ids_text(chosen.fired) + ", not " + ids_text({id});
                                return fault;
                            }});
        }
    }
    for (const MENU_PATH& path : menu_letter_paths()) {
        std::vector<int> ids;
        for (const wxMenuItem* item : path.items) ids.push_back(item->GetId());
        for (const bool by_mouse : {false, true})
            uses.push_back({(by_mouse ? "a click on " + path.item.substr(0, path.item.find(" >")) + ", then" : path.keys) +
                                (by_mouse ? path.keys.substr(path.keys.find(',') + 1) : "") + " (" + path.item + ")",
                            [path, ids, by_mouse] { return use_letters(path, ids, by_mouse); }});
    }
    return uses;
}

// A place that owns keys, as a walk reaches it.
struct PLACE_WALKED {
    std::string name;
    std::function<wxView*()> view;
    std::function<void()> give;                    // a click there gives it the keys
    std::function<std::string(int visit)> typed;   // its keys typed there: what they did, empty: nothing
    std::vector<MENU_USE> own_menus;               // its window's own menus
};

// Windows other than the walked one that a use opened (the Style Builder, the help viewer).
void close_opened(CVorbelDoc* doc) {
    if (CWizardStyleChildFrame* builder = find_style_builder(doc)) builder->close_without_asking(doc, false);
    g_help_system.close_all();
    gui_test::pump_until_idle();
}

// Where a use is dealt, by its name (FNV-1a): the same place and part however many uses
// the menus offer now (the Window menu lists the windows open).
std::uint32_t dealt(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (const char c : name) h = (h ^ std::uint8_t(c)) * 16777619u;
    return h;
}

// Walks the uses dealt to the place and part; the uses walked.
int walk(const PLACE_WALKED& place, int place_index, int part, CVorbelDoc* doc) {
    const std::vector<MENU_USE> shared = bar_uses();
    std::vector<const MENU_USE*> mine;
    if (part == 0)
        for (const MENU_USE& u : place.own_menus) mine.push_back(&u);
    for (const MENU_USE& u : shared) {
        const std::uint32_t h = dealt(u.name);
        if (int(h % PLACE_COUNT) == place_index && int(h / PLACE_COUNT % PARTS) == part) mine.push_back(&u);
    }
    int visit = 0, walked = 0;
    for (const MENU_USE* u : mine) {
        if (::testing::Test::HasFailure() &&
            ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() > 20)
            break;   // one fault tends to repeat everywhere
        const std::string where = place.name + ", " + u->name;
        SCOPED_TRACE(where);
        place.give();
        if (wxGetApp().get_active_view() != place.view()) {
            ADD_FAILURE() << where << ": the click left another window in front";
            continue;
        }
        const std::string fault = u->use();
        if (!fault.empty()) ADD_FAILURE() << where << ": " << fault;
        ++walked;
        if (gui_test::help_viewer()) {   // a window of its own, with the keys
            std::printf("menu walk: %s: opened the help viewer\n", where.c_str());
            close_opened(doc);
            continue;
        }
        if (wxGetApp().get_active_view() != place.view()) {
            std::printf("menu walk: %s: brought another window forward\n", where.c_str());
            close_opened(doc);
            // Its pane shows the place's window again.
            if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(place.view()->GetFrame())) frame->Activate();
            gui_test::display_caught_up();
            continue;
        }
        const std::string typed = place.typed(visit++);
        if (typed.empty()) ADD_FAILURE() << where << ": the keys typed then did nothing there (they are on "
                                         << class_of(wxWindow::FindFocus()) << ")";
        std::printf("menu walk: %s: %s\n", where.c_str(), typed.empty() ? "nothing" : typed.c_str());
        std::fflush(stdout);
        close_opened(doc);
    }
    return walked;
}

// ---- the song's windows --------------------------------------------------------------

// Whether a key came down in the window while it lives.
class KeyComesTo : public wxEventFilter {
public:
    explicit KeyComesTo(const wxWindow* window) : m_window(window) { wxEvtHandler::AddFilter(this); }
    ~KeyComesTo() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_KEY_DOWN && event.GetEventObject() == m_window) came = true;
        return Event_Skip;
    }
    bool came = false;

private:
    const wxWindow* m_window;
};

// The place's window kind among the song windows the focus tests share.
const focus_test::WINDOW_KIND& kind_of(const std::string& name) {
    for (const focus_test::WINDOW_KIND& k : focus_test::window_kinds())
        if (k.name == name || (name == "tracks grid" && k.name == "tracks")) return k;
    return focus_test::window_kinds().front();
}

class SongWindowMenuWalk : public focus_test::SongWindows, public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    PLACE_WALKED place() {
        const focus_test::WINDOW_KIND& kind = kind_of(PLACES[std::get<0>(GetParam())]);
        const auto& kinds = focus_test::window_kinds();
        // The tracks window under every other; the chord sheet under the tracks window.
        const focus_test::WINDOW_KIND& other = &kind == &kinds[0] ? kinds[1] : kinds[0];
        wxView* walked = view_of(kind);
        arrange(walked, view_of(other));
        PLACE_WALKED p;
        p.name = PLACES[std::get<0>(GetParam())];
        p.view = [walked] { return walked; };
        p.give = [&kind, walked] {
            focus_test::click(kind.clicked(*walked), kind.click_point(*walked));
            gui_test::pump_until([walked] { return wxGetApp().get_active_view() == walked; });
        };
        p.typed = [&kind, walked](int visit) { return kind.type_keys(*walked, visit); };
        // Its own menu is a Type cell's, which takes typed digits for a menu of its own,
        // and a dialog item may delete its rows: an arrow typed must come to the grid.
        if (auto* events = dynamic_cast<CEventListEditView*>(walked))
            p.typed = [events](int visit) -> std::string {
                KeyComesTo arrival(events->grid());
                focus_test::key(visit % 2 ? WXK_LEFT : WXK_RIGHT);
                if (!gui_test::pump_until([&] { return arrival.came; }, gui_test::scaled_ms(1000))) return {};
                return std::string(visit % 2 ? "Left" : "Right") + " came to the grid";
            };
        if (kind.context_menu)
            p.own_menus.push_back({"its own menu, closed with Escape", [&kind, walked] { return kind.context_menu(*walked); }});
        return p;
    }
};

TEST_P(SongWindowMenuWalk, KeysActWhereTheyWereAfterEveryMenu) {
    const int walked = walk(place(), std::get<0>(GetParam()), std::get<1>(GetParam()), doc);
    std::printf("menu walk: %s, part %d: %d uses\n", PLACES[std::get<0>(GetParam())], std::get<1>(GetParam()) + 1, walked);
    EXPECT_GT(walked, 0);
}

std::string place_name(int index) {
    std::string name;
    for (const char* c = PLACES[index]; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Place, SongWindowMenuWalk,
                         ::testing::Combine(::testing::Range(0, FIRST_STYLE_EDITOR_PLACE), ::testing::Range(0, PARTS)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return place_name(std::get<0>(info.param)) + "Part" + std::to_string(std::get<1>(info.param) + 1);
                         });

// ---- the style editor over the tracks window -------------------------------------------

class StyleEditorMenuWalk : public StylePagesOverTracks, public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    // Right of the chosen node's label: a press there keeps the node and starts no rename.
    wxPoint beside_chosen_node() {
        wxTreeCtrl* t = tree();
        const wxTreeItemId chosen = t->GetSelection();
        wxRect r;
        if (!chosen.IsOk() || !t->GetBoundingRect(chosen, r, true)) return wxPoint(t->GetClientSize().x - 6, 6);
        return wxPoint(std::min(r.GetRight() + 30, t->GetClientSize().x - 6), r.y + r.height / 2);
    }

    PLACE_WALKED place() {
        PLACE_WALKED p;
        p.name = PLACES[std::get<0>(GetParam())];
        p.view = [this] { return static_cast<wxView*>(view); };
        if (std::get<0>(GetParam()) == FIRST_STYLE_EDITOR_PLACE) {
            show({"Groove", STYLE_PAGE::VORBIN, -1});
            p.give = [this] {
                focus_test::click(tree(), beside_chosen_node());
                gui_test::pump_until([this] { return wxWindow::FindFocus() == tree(); });
            };
            p.typed = [this](int visit) { return focus_test::window_kinds()[2].type_keys(*view, visit); };
            const std::pair<const char*, std::function<std::uint32_t()>> nodes[] = {
                {"band style", [this] { return band(0).id; }},
                {"musician", [this] { return musician(0, 0).id; }},
                {"groove", [this] { return musician(0, 0).grooves[0].id; }},
                {"transition", [this] { return musician(0, 0).transitions[0].id; }},
                {"riff", [this] { return musician(0, 0).grooves[0].riffs[0].id; }},
            };
            for (const auto& [kind, id] : nodes)
                p.own_menus.push_back({std::string("a ") + kind + "'s menu, closed with Escape", [this, id = id] {
                                           return tree_menu(id(), 0).shown ? "" : "no menu";
                                       }});
        } else {
            p.give = [this] {
                wxTextCtrl* f = transpose_field_in_view();
                if (!f) return;
                focus_test::click(f, wxPoint(f->GetClientSize().x / 2, f->GetClientSize().y / 2));
                gui_test::pump_until([f] { return wxWindow::FindFocus() == f; });
            };
            p.typed = [this](int visit) -> std::string {
                // Without a window manager the main window takes the focus back a moment
                // after a dialog closes, as a user's next key would find it.
                auto* transpose = view->page()->item<CValueEdit>(MUSICIAN_FORM_TRANSPOSE_ID);
                wxTextCtrl* f = transpose ? transpose->text_ctrl() : nullptr;
                if (!f || !gui_test::pump_until([f] { return wxWindow::FindFocus() == f; })) return {};
                const std::string digit(1, char('1' + visit % 9));
                focus_test::key(WXK_HOME);
                focus_test::key(WXK_END, wxMOD_SHIFT);
                focus_test::type(digit);
                if (!gui_test::pump_until([&] { return f->GetValue() == digit; }, gui_test::scaled_ms(1000))) return {};
                return "\"" + digit + "\" typed over the Transpose field's text";
            };
            p.own_menus.push_back({"its own menu, closed with Escape", [this] {
                                       wxTextCtrl* f = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
                                       if (!f) return std::string("no field has the keys");
                                       focus_test::click(f, wxPoint(f->GetClientSize().x / 2, f->GetClientSize().y / 2),
                                                         wxMOUSE_BTN_RIGHT);
                                       const bool up = gui_test::pump_until(gui_test::menu_up);
                                       close_menus();
                                       return up ? std::string() : std::string("no menu");
                                   }});
        }
        return p;
    }
};

TEST_P(StyleEditorMenuWalk, KeysActWhereTheyWereAfterEveryMenu) {
    const int walked = walk(place(), std::get<0>(GetParam()), std::get<1>(GetParam()), doc);
    std::printf("menu walk: %s, part %d: %d uses\n", PLACES[std::get<0>(GetParam())], std::get<1>(GetParam()) + 1, walked);
    EXPECT_GT(walked, 0);
}

INSTANTIATE_TEST_SUITE_P(Place, StyleEditorMenuWalk,
                         ::testing::Combine(::testing::Range(FIRST_STYLE_EDITOR_PLACE, PLACE_COUNT), ::testing::Range(0, PARTS)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return place_name(std::get<0>(info.param)) + "Part" + std::to_string(std::get<1>(info.param) + 1);
                         });

}  // namespace
