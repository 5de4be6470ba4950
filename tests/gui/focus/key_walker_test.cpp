// The key walkers. Their keys come from the program's own tables (the menu bar's
// accelerators and mnemonics, the style tree's node menus) and their places from the
// windows as they stand: for every window kind, every place a user presses there (a
// control of each class, the tree, a label, the background, the sash, each scroll bar, the
// empty tab strip, a greyed control, the tool bar, the transport bar), with the page at
// its top and at its bottom, each press made after one in the other pane. The press
// brings the window forward and leaves the keys on nothing hidden; after a press on a
// place that takes no keys no key of those tables changes the song; after one on a
// control nothing changes that the control does not show, and the style tree only after
// a press on it; Alt and a menu's letter open that menu. Each place prints one line.
#include "key_walker_support.h"
#include "one_song_test.h"
#include "style_page_walk.h"

#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CPreferencesDlg.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "gui/app/CTransportBar.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <wx/anybutton.h>
#include <wx/aui/tabmdi.h>
#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/textentry.h>
#include <wx/tglbtn.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace key_walker;

constexpr int FAULTS_SHOWN = 40;   // a walk stops after this many: one fault tends to repeat everywhere

bool inside(const wxWindow* window, const wxWindow* outer) {
    for (; window; window = window->GetParent())
        if (window == outer) return true;
    return false;
}


// A push button of any kind.
bool is_button(const wxWindow* w) {
    if (dynamic_cast<const wxRadioButton*>(w) || dynamic_cast<const wxCheckBox*>(w)) return false;
    return dynamic_cast<const wxAnyButton*>(w) || class_of(w).find("Button") != std::string::npos;
}

// The largest scrolled window of the frame whose content is taller than it shows.
wxScrolledWindow* scrolled_page(wxWindow* w) {
    wxScrolledWindow* best = nullptr;
    int area = 0;
    for (wxWindow* c : w->GetChildren()) {
        if (c->IsTopLevel() || !c->IsShownOnScreen()) continue;
        auto* s = dynamic_cast<wxScrolledWindow*>(c);
        if (!s) s = scrolled_page(c);
        if (s && s->GetVirtualSize().y > s->GetClientSize().y && s->GetClientSize().x * s->GetClientSize().y > area) {
            area = s->GetClientSize().x * s->GetClientSize().y;
            best = s;
        }
    }
    return best;
}

struct WALK_COUNT {
    int places = 0, cases = 0;
};

// Walks one window; `reopen` makes the song and the windows anew after a fault, which
// may have left them in any state.
class Walk {
public:
    Walk(std::function<TARGET()> reopen) : m_reopen(std::move(reopen)) {}

    // The places of part `part` of `parts`: every place the window shows with its page at
    // its top and at its bottom, dealt out in turn; a window of fewer places than parts
    // deals them again from the first, so that no part is empty.
    WALK_COUNT run(int part, int parts) {
        m_target = m_reopen();
        const std::vector<TABLE_KEY> keys = owner_keys();
        std::vector<TABLE_KEY> letters = menu_bar_mnemonics();
        WALK_COUNT count;
        if (letters.empty()) {
            ADD_FAILURE() << "the menu bar has no mnemonics";
            return count;
        }
        std::vector<std::pair<bool, std::string>> walk;   // at the page's bottom, the place's name
        bool scrolls = false;
        for (const bool bottom : {false, true}) {
            scrolls = reach(bottom, nullptr) || scrolls;
            if (bottom && !scrolls) break;
            for (const PLACE& p : places(frame())) walk.push_back({bottom, p.name});
        }
        const std::size_t dealt = std::min(walk.size(), std::size_t(parts));
        std::size_t turn = 0;   // the letter typed at each place, in turn
        for (std::size_t i = dealt ? std::size_t(part) % dealt : 0; i < walk.size(); i += dealt) {
            if (faults() >= FAULTS_SHOWN) return count;
            const auto& [bottom, name] = walk[i];
            const int before = faults();
            const std::string where = m_target.name + (scrolls ? bottom ? ", page at its bottom, " : ", page at its top, " : ", ") + name;
            SCOPED_TRACE(where);
            PLACE place;
            reach(bottom, &place, name);
            if (!place.window) {
                std::printf("key walk: %s: not shown after the press in the other pane\n", where.c_str());
                continue;
            }
            const TABLE_KEY letter = letters[turn++ % letters.size()];
            const int cases = visit(place, where, keys, letter);
            if (m_brought_forward && letters.size() > 1) {
                // Its menu brings its own song window forward as it opens (Measures, Tracks),
                // and the keys with it: the letter leaves the walk and the place is walked again.
                letters.erase(std::find_if(letters.begin(), letters.end(), [&](const TABLE_KEY& k) { return k.code == letter.code; }));
                m_target = m_reopen();
                m_closer.take_dialogs();
                i -= dealt;
                continue;
            }
            ++count.places;
            count.cases += cases;
            if (faults() > before) {
                m_target = m_reopen();
                m_closer.take_dialogs();
            }
        }
        return count;
    }

private:
    wxWindow* frame() const { return m_target.view->GetFrame(); }
    bool in_another_song_window(const wxWindow* w) const {
        for (; w; w = w->GetParent())
            if (dynamic_cast<const wxAuiMDIChildFrame*>(w)) return w != frame();
        return false;
    }

    // A press in the other pane, then the page scrolled; the place of the name found
    // again, since the press may have made the page anew. Whether the page scrolls.
    bool reach(bool bottom, PLACE* place, const std::string& name = {}) {
        m_target.from_other_pane();
        gui_test::pump_until_idle();
        wxScrolledWindow* page = scrolled_page(frame());
        const bool scrolls = page && scroll_to(page, bottom);
        if (place) *place = find_place(frame(), name);
        return scrolls;
    }

    // The press, the checks of where the keys went, then each key; the cases walked.
    int visit(const PLACE& place, const std::string& where, const std::vector<TABLE_KEY>& keys, const TABLE_KEY& letter) {
        // Before the press: a key may make the page, and the control, anew.
        const bool button = place.kind == PLACE_KIND::CONTROL && is_button(place.window);
        press(place);
        gui_test::pump_until_idle();
        const std::vector<std::string> opened = m_closer.take_dialogs();
        // The transport bar serves the window in front, whichever it is.
        const bool in_window = place.kind != PLACE_KIND::TRANSPORT_BAR;
        if (in_window && wxGetApp().get_active_view() != m_target.view)
            ADD_FAILURE() << where << ": the press left another window in front";
        const wxWindow* focus = wxWindow::FindFocus();
        if (in_window && focus && !focus->IsTopLevel()) {
            if (in_another_song_window(focus))
                ADD_FAILURE() << where << ": the keys stayed in a " << class_of(focus) << " of another window";
            else if (!shown_to_user(focus))
                ADD_FAILURE() << where << ": the keys are on a " << class_of(focus) << " the pane does not show";
        }
        std::set<std::string> in_sight;
        if (place.takes_keys()) {
            in_sight = m_target.shown;
            in_sight.insert("mark");
            if (place.kind == PLACE_KIND::TREE) in_sight.insert({"tree", "store"});
        }
        int cases = 1;
        std::string typed = " " + letter.keys;
        // Alt and a menu's letter reach the menu bar, whatever owns the keys (first: GTK
        // takes the keys after Ctrl+Shift+U, Unselect All Measures, for a character's code).
        const int menus = m_closer.menus_closed();
        wxView* in_front = wxGetApp().get_active_view();
        gui_test::key(letter.code, letter.modifiers);
        EXPECT_TRUE(gui_test::pump_until([&] { return gui_test::menu_up() || m_closer.menus_closed() > menus; },
                                         gui_test::scaled_ms(1500)))
            << where << ", then " << letter.keys << ": " << letter.item << " did not open";
        gui_test::menus_closed();
        gui_test::pump_until_idle();
        m_brought_forward = wxGetApp().get_active_view() != in_front;
        if (m_brought_forward) {
            std::printf("key walk: %s:%s: %s brought its window forward\n", where.c_str(), typed.c_str(), letter.item.c_str());
            return cases;
        }
        KEYS_AT keys_at;
        keys_at.where = where;
        keys_at.in_sight = in_sight;
        keys_at.button = button;
        keys_at.takes_keys = place.takes_keys();
        keys_at.in_window = in_window;
        cases += type_table_keys(m_target, keys, keys_at, m_closer, typed);
        std::printf("key walk: %s%s%s:%s\n", where.c_str(), opened.empty() ? "" : " (opened ",
                    opened.empty() ? "" : (opened.front() + ")").c_str(), typed.c_str());
        std::fflush(stdout);
        return cases;
    }

    std::function<TARGET()> m_reopen;
    TARGET m_target;
    bool m_brought_forward = false;   // the last place's menu letter brought another window forward
    Closer m_closer;
};

void print_count(const std::string& name, const WALK_COUNT& c) {
    std::printf("key walk: %s: %d places, %d cases\n", name.c_str(), c.places, c.cases);
}

// ---- the style editor's pages, over the song's tracks window ----------------------------------

constexpr int PARTS = 4;   // each window's walk in parts, each well inside a test's time limit

class StyleEditorKeyWalk : public StylePageWalk, public ::testing::WithParamInterface<std::tuple<PAGE_CASE, int>> {
protected:
    const PAGE_CASE& page_case() const override { return std::get<0>(GetParam()); }
};

TEST_P(StyleEditorKeyWalk, KeysOfTheTablesActOnlyWhereThePressGaveThem) {
    Walk walk([this] { return reopen(); });
    const WALK_COUNT count = walk.run(std::get<1>(GetParam()), PARTS);
    print_count(std::string("style editor, ") + page_case().name + ", part " + std::to_string(std::get<1>(GetParam()) + 1), count);
    EXPECT_GT(count.places, 0);
}

INSTANTIATE_TEST_SUITE_P(Page, StyleEditorKeyWalk,
                         ::testing::Combine(::testing::ValuesIn(STYLE_PAGE_CASES), ::testing::Range(0, PARTS)),
                         [](const ::testing::TestParamInfo<std::tuple<PAGE_CASE, int>>& info) {
                             return std::string(std::get<0>(info.param).name) + "Part" + std::to_string(std::get<1>(info.param) + 1);
                         });

// ---- the song's windows, each over another ---------------------------------------------------------

class SongWindowKeyWalk : public focus_test::SongWindows,
                          public ::testing::WithParamInterface<std::tuple<std::size_t, int>> {
protected:
    std::size_t index() const { return std::get<0>(GetParam()); }
    const focus_test::WINDOW_KIND& kind() const { return focus_test::window_kinds()[index()]; }
    bool opened = false;
    TARGET reopen() {
        if (std::exchange(opened, true)) renew();
        wxView* beside = nullptr;
        wxView* walked = arrange_over_other(index(), beside);
        return song_window_target(doc, views, index(), walked, beside);
    }
};

TEST_P(SongWindowKeyWalk, KeysOfTheTablesActOnlyWhereThePressGaveThem) {
    Walk walk([this] { return reopen(); });
    const WALK_COUNT count = walk.run(std::get<1>(GetParam()), PARTS);
    print_count(kind().name + ", part " + std::to_string(std::get<1>(GetParam()) + 1), count);
    EXPECT_GT(count.places, 0);
}

INSTANTIATE_TEST_SUITE_P(Window, SongWindowKeyWalk,
                         ::testing::Combine(::testing::Range<std::size_t>(0, focus_test::window_kinds().size()),
                                            ::testing::Range(0, PARTS)),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, int>>& info) {
                             return alnum(focus_test::window_kinds()[std::get<0>(info.param)].name) + "Part" +
                                    std::to_string(std::get<1>(info.param) + 1);
                         });

// The tables themselves, printed for the record: the walks above fail on no key they do
// not type.
class KeyWalkTables : public OneSongTest {};   // a song window's menu bar

TEST_F(KeyWalkTables, EveryTableGivesItsKeys) {
    const std::vector<TABLE_KEY> bar = menu_bar_keys(), tree = style_tree_keys(), owner = owner_keys(),
                                 letters = menu_bar_mnemonics();
    const std::pair<const char*, std::vector<TABLE_KEY>> tables[] = {
        {"menu bar", bar}, {"style tree", tree}, {"walked", owner}, {"mnemonics", letters}};
    for (const auto& [name, rows] : tables) {
        std::printf("key table %s: %zu keys:", name, rows.size());
        for (const TABLE_KEY& k : rows) std::printf(" %s", k.keys.c_str());
        std::printf("\n");
    }
    EXPECT_GT(bar.size(), 40u);
    EXPECT_GE(tree.size(), 6u);
    EXPECT_GE(letters.size(), 8u);
}

}  // namespace

// ---- every dialog the menu bar opens: its buttons and its prompt ---------------------------------

namespace {

// While it lives, a press of the button (its command event) is noted and goes no further.
class ButtonPress : public wxEventFilter {
public:
    explicit ButtonPress(wxWindow* button) : m_button(button) { wxEvtHandler::AddFilter(this); }
    ~ButtonPress() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if ((type != wxEVT_BUTTON && type != wxEVT_TOGGLEBUTTON) || event.GetEventObject() != m_button) return Event_Skip;
        m_pressed = true;
        return Event_Processed;
    }
    bool pressed() const { return m_pressed; }

private:
    wxWindow* m_button;
    bool m_pressed = false;
};

// One button of each class among the dialog's shown ones, in the order of the window tree.
void button_kinds(wxWindow* w, std::vector<wxWindow*>& out, std::set<std::string>& classes) {
    for (wxWindow* c : w->GetChildren()) {
        if (c->IsTopLevel() || !c->IsShownOnScreen() || !c->IsEnabled()) continue;
        if (is_button(c)) {
            if (classes.insert(class_of(c)).second) out.push_back(c);
            continue;
        }
        button_kinds(c, out, classes);
    }
}

// The dialogs a command of the menu opens, walked in a song's tracks window.
class DialogKeyWalk : public OneSongTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    // Typing at once replaces the text the dialog opens with in its first field.
    std::string typed_over_prompt(wxDialog* dlg) {
        wxWindow* focus = wxWindow::FindFocus();
        auto* entry = dynamic_cast<wxTextEntry*>(focus);
        if (!entry || !inside(focus, dlg) || !entry->IsEditable() || entry->GetValue().empty()) return {};
        ++prompts;
        const wxString was = entry->GetValue();
        gui_test::key('7');
        gui_test::pump_until([&] { return entry->GetValue() != was; }, gui_test::scaled_ms(1000));
        return entry->GetValue() == "7" ? std::string()
                                         : "typing \"7\" at once made \"" + was.utf8_string() + "\" into \"" +
                                               entry->GetValue().utf8_string() + "\"";
    }

    // Space on one button of each kind: it is pressed, the song stays silent.
    void space_on_buttons(wxDialog* dlg, const std::string& where) {
        std::vector<wxWindow*> buttons;
        std::set<std::string> classes;
        button_kinds(dlg, buttons, classes);
        for (wxWindow* b : buttons) {
            const std::string what = where + ", " + class_of(b) + " \"" + b->GetLabel().utf8_string() + "\"";
            if (!b->AcceptsFocus()) {
                std::printf("dialog walk: %s takes no keys\n", what.c_str());
                continue;
            }
            b->SetFocus();
            if (!gui_test::pump_until([&] { return wxWindow::FindFocus() == b; }, gui_test::scaled_ms(1000))) {
                std::printf("dialog walk: %s takes no focus\n", what.c_str());
                continue;
            }
            ButtonPress press(b);
            const focus_test::PlayRequests plays;
            gui_test::key(WXK_SPACE);
            gui_test::pump_until([&] { return press.pressed(); }, gui_test::scaled_ms(1000));
            gui_test::pump_until_idle();
            ++spaces;
            EXPECT_TRUE(press.pressed()) << what << ": Space did not press it";
            EXPECT_FALSE(transport_moved() || plays.count) << what << ": Space played the song";
            doc->song().stop_if_playing();
            if (!dlg->IsModal()) break;
        }
    }

    // The dialog's pages, each shown in turn (Preferences), else the dialog itself.
    std::string walk_dialog(wxDialog* dlg, const std::string& where) {
        const std::string prompt = typed_over_prompt(dlg);
        EXPECT_EQ(prompt, "") << where;
        if (auto* prefs = dynamic_cast<CPreferencesDlg*>(dlg)) {
            for (int p = 0; p < prefs->page_count() && dlg->IsModal(); ++p) {
                prefs->show_page(p);
                gui_test::pump_until_idle();
                wxTreeCtrl* pages = prefs->tree();
                const wxTreeItemId shown = pages ? pages->GetSelection() : wxTreeItemId();
                space_on_buttons(dlg, where + ", page \"" + (shown.IsOk() ? pages->GetItemText(shown).utf8_string() : std::to_string(p + 1)) + "\"");
            }
        } else {
            space_on_buttons(dlg, where);
        }
        return {};
    }

    int dialogs = 0, prompts = 0, spaces = 0;
};

bool native_dialog(const wxDialog* d) {
    return dynamic_cast<const wxMessageDialog*>(d) || dynamic_cast<const wxColourDialog*>(d) ||
           dynamic_cast<const wxFileDialog*>(d) || dynamic_cast<const wxDirDialog*>(d) || dynamic_cast<const wxFontDialog*>(d);
}

// Lets the first of the program's own dialogs through, once.
class FirstDialogRuns : public Closer {
protected:
    int Enter(wxDialog* dialog) override {
        if (pass_next && native_dialog(dialog)) pass_next = false;
        return Closer::Enter(dialog);
    }
};

void dialog_items(wxMenu* menu, const std::string& path, std::vector<std::pair<int, std::string>>& out) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        const std::string label = wxStripMenuCodes(item->GetItemLabel().BeforeFirst('\t')).utf8_string();
        if (item->GetSubMenu()) dialog_items(item->GetSubMenu(), path + " > " + label, out);
        else if (label.size() > 3 && label.compare(label.size() - 3, 3, "...") == 0) out.push_back({item->GetId(), path + " > " + label});
    }
}

}  // namespace

// Each menu of the bar: every item that opens a dialog, chosen as the menu dispatches it.
TEST_P(DialogKeyWalk, SpacePressesEveryKindOfButtonAndTypingReplacesThePrompt) {
    wxMenuBar* bar = g_main_frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    if (GetParam() >= bar->GetMenuCount()) GTEST_SKIP() << "the bar has no menu " << GetParam() + 1;
    std::vector<std::pair<int, std::string>> items;
    dialog_items(bar->GetMenu(GetParam()), bar->GetMenuLabelText(GetParam()).utf8_string(), items);
    gui_test::RealDialogs real;
    FirstDialogRuns closer;
    for (const auto& [id, where] : items) {
        if (faults() >= FAULTS_SHOWN) break;
        if (!gui_test::menu_bar_item(id).enabled) {
            std::printf("dialog walk: %s is greyed\n", where.c_str());
            continue;
        }
        closer.pass_next = true;
        const std::string fault = gui_test::in_modal_dialog(
            [&] {
                wxCommandEvent e(wxEVT_MENU, id);
                g_main_frame->ProcessWindowEvent(e);
            },
            nullptr, [&](wxDialog* dlg) {
                ++dialogs;
                return walk_dialog(dlg, where + " (\"" + dlg->GetTitle().utf8_string() + "\")");
            });
        closer.pass_next = false;
        const std::vector<std::string> answered = closer.take_dialogs();
        std::printf("dialog walk: %s: %s%s\n", where.c_str(), fault.empty() ? "walked" : fault.c_str(),
                    answered.empty() ? "" : (", answered " + answered.front()).c_str());
        gui_test::pump_until_idle();
        doc->song().stop_if_playing();
    }
    std::printf("dialog walk: %s: %zu items, %d dialogs, %d buttons, %d prompts\n",
                bar->GetMenuLabelText(GetParam()).utf8_string().c_str(), items.size(), dialogs, spaces, prompts);
}

INSTANTIATE_TEST_SUITE_P(Menu, DialogKeyWalk, ::testing::Range<std::size_t>(0, 11));
