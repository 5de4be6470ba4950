// The walkers of the input means besides a press and a key, over the style editor's pages
// (above the song's tracks window) and the song's other windows, each over another: the
// wheel turned over every view and page that scrolls before the keys of the tables are
// typed at a place that takes them; Tab and Shift+Tab through every page taller than its
// pane; a press on every label and static child (group box, picture, line) of a scrolled
// page. The test programs check the rule of where keys act on every key typed; besides,
// Tab leaves the keys on a control the pane shows whole, and after a press on a static
// child the window itself owns the keys: Down and Delete change nothing. Each walk
// prints one line a place.
#include "key_walker_support.h"
#include "style_page_walk.h"

#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/CSongWindowView.h"

#include <wx/aui/tabmdi.h>
#include <wx/scrolwin.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace key_walker;

bool inside(const wxWindow* window, const wxWindow* outer) {
    for (; window; window = window->GetParent())
        if (window == outer) return true;
    return false;
}

// The places of the window that take keys and that a user presses before the wheel: the
// first control that takes keys and the tree.
std::vector<PLACE> first_key_places(wxWindow* frame) {
    std::vector<PLACE> out;
    for (const PLACE& p : places(frame))
        if (p.takes_keys() && (out.empty() || p.kind == PLACE_KIND::TREE)) out.push_back(p);
    return out;
}

// The walks over one window, made anew by `reopen` after a fault.
class MeansWalk {
public:
    explicit MeansWalk(std::function<TARGET()> reopen) : m_reopen(std::move(reopen)) {}

    // Each place that takes keys, pressed after a press in the other pane; the wheel turned
    // down over each view that scrolls; then the keys of the tables.
    int wheel_then_keys() {
        m_target = m_reopen();
        const std::vector<TABLE_KEY> keys = owner_keys();
        int walked = 0;
        std::vector<std::pair<std::size_t, std::string>> pairs;   // the key place, the wheel place
        const std::vector<PLACE> owners = key_places(), overs = wheel_places(frame());
        for (std::size_t o = 0; o < owners.size(); ++o)
            for (const PLACE& over : overs) pairs.push_back({o, over.name});
        if (pairs.empty())
            std::printf("means walk: %s: %zu places that take keys, %zu that scroll\n", m_target.name.c_str(), owners.size(),
                        overs.size());
        for (const auto& [o, over_name] : pairs) {
            m_target.from_other_pane();
            gui_test::pump_until_idle();
            const std::vector<PLACE> now = key_places();   // a page made anew holds new windows
            if (o >= now.size()) continue;
            const PLACE& owner = now[o];
            const std::string where = m_target.name + ", " + owner.name + ", " + over_name;
            SCOPED_TRACE(where);
            press(owner);
            const PLACE over = find_wheel_place(over_name);
            if (!over.window) continue;
            gui_test::pointer_to(over.window->ClientToScreen(over.at));
            gui_test::wheel(10);
            KEYS_AT at;
            at.where = where;
            at.in_sight = m_target.shown;
            at.in_sight.insert("mark");
            if (owner.kind == PLACE_KIND::TREE) at.in_sight.insert({"tree", "store"});
            at.takes_keys = true;
            std::string typed;
            const int before = faults();
            type_table_keys(m_target, keys, at, m_closer, typed);
            gui_test::key(WXK_ESCAPE);   // ends what a key began (the tree's name edit)
            gui_test::pump_until_idle();
            std::printf("means walk: %s, 10 notches down:%s\n", where.c_str(), typed.c_str());
            ++walked;
            if (faults() > before) m_target = m_reopen();
            m_closer.take_dialogs();
        }
        return walked;
    }

    // Every page taller than its pane: a press on its first static child, then Tab and
    // Shift+Tab round the window's controls; each control reached shows whole.
    int tab_through_tall_pages() {
        m_target = m_reopen();
        int walked = 0;
        for (wxWindow* page : tall_pages(frame())) {
            const std::string where = m_target.name + ", " + class_of(page);
            SCOPED_TRACE(where);
            // A press where no control is gives the keys to the window itself; Tab then
            // reaches the first control.
            const std::vector<PLACE> statics = static_places(page);
            if (statics.empty()) continue;
            m_target.from_other_pane();
            scroll_page_to(page, statics.front().window);
            press(statics.front());
            gui_test::key(WXK_TAB);
            gui_test::pump_until_idle();
            if (!inside(wxWindow::FindFocus(), frame()) || wxWindow::FindFocus() == frame()) {
                ADD_FAILURE() << where << ": Tab from the window itself reached no control";
                continue;
            }
            for (const int modifiers : {wxMOD_NONE, wxMOD_SHIFT}) {
                int tabs = 0;
                const wxWindow* from = wxWindow::FindFocus();
                for (; tabs < MAX_TABS; ++tabs) {
                    gui_test::key(WXK_TAB, modifiers);
                    gui_test::pump_until_idle();
                    const wxWindow* focus = wxWindow::FindFocus();
                    if (!focus || !inside(focus, frame())) {
                        ADD_FAILURE() << where << ": Tab " << tabs + 1 << " left the window's keys on " << class_of(focus);
                        break;
                    }
                    if (!shown_whole(focus))
                        ADD_FAILURE() << where << ": Tab " << tabs + 1 << " reached a " << class_of(focus) << " the pane shows "
                                      << (shown_to_user(focus) ? "only in part" : "not at all");
                    if (focus == from) break;
                }
                std::printf("means walk: %s: %s round in %d\n", where.c_str(), modifiers ? "Shift+Tab" : "Tab", tabs + 1);
            }
            ++walked;
        }
        return walked;
    }

    // Every static child of the window's scrolled pages, scrolled into view, pressed after
    // a press in the other pane: the window comes forward owning the keys itself. Part
    // `part` of `parts`: every parts-th child from the part-th.
    int press_statics(int part, int parts) {
        m_target = m_reopen();
        int walked = 0;
        std::vector<std::string> names;
        for (wxWindow* page : scrolled_pages(frame()))
            for (const PLACE& p : static_places(page)) names.push_back(p.name);
        const std::vector<TABLE_KEY> keys = {{WXK_DOWN, 0, 0, "Down", "Down"}, {WXK_DELETE, 0, 0, "Delete", "Delete"}};
        for (std::size_t i = std::size_t(part); i < names.size(); i += std::size_t(parts)) {
            const std::string where = m_target.name + ", " + names[i];
            SCOPED_TRACE(where);
            m_target.from_other_pane();
            gui_test::pump_until_idle();
            PLACE place = find_static(names[i], i);
            if (!place.window) continue;
            scroll_page_to(place.window->GetParent(), place.window);
            place = find_static(names[i], i);
            if (!place.window || !shown_to_user(place.window)) continue;
            const int before = faults();
            const wxWeakRef<wxWindow> pressed(place.window);
            press(place);
            const bool opened = !m_closer.take_dialogs().empty();
            if (!opened && wxGetApp().get_active_view() != m_target.view)
                ADD_FAILURE() << where << ": the press left another window in front";
            const wxWindow* focus = wxWindow::FindFocus();
            const bool page_left = !pressed || !pressed->IsShownOnScreen();
            if (opened || page_left ||
                (focus && focus != frame() && focus->GetParent() == pressed->GetParent() && shown_to_user(focus))) {
                // A caption that answers a press as its control beside it does (a picture
                // button's, which may show another page or open a dialog).
                std::printf("means walk: %s: pressed as the caption of a %s\n", where.c_str(), class_of(focus).c_str());
                m_target = m_reopen();
                m_closer.take_dialogs();
                continue;
            }
            if (focus != frame())
                ADD_FAILURE() << where << ": the keys are on a " << class_of(focus) << ", not on the window itself";
            KEYS_AT at;
            at.where = where;
            std::string typed;
            type_table_keys(m_target, keys, at, m_closer, typed);
            std::printf("means walk: %s:%s\n", where.c_str(), typed.c_str());
            ++walked;
            if (faults() > before) m_target = m_reopen();
            m_closer.take_dialogs();
        }
        return walked;
    }

private:
    static constexpr int MAX_TABS = 80;

    wxWindow* frame() const { return m_target.view->GetFrame(); }
    std::vector<PLACE> key_places() const { return m_target.key_places ? m_target.key_places() : first_key_places(frame()); }
    PLACE find_wheel_place(const std::string& name) const {
        for (const PLACE& p : wheel_places(frame()))
            if (p.name == name) return p;
        return {};
    }
    static void collect_pages(wxWindow* w, std::vector<wxWindow*>& out) {
        for (wxWindow* c : w->GetChildren()) {
            if (c->IsTopLevel() || !c->IsShownOnScreen()) continue;
            if (dynamic_cast<wxScrolledWindow*>(c)) out.push_back(c);
            collect_pages(c, out);
        }
    }
    static std::vector<wxWindow*> scrolled_pages(wxWindow* frame) {
        std::vector<wxWindow*> out;
        collect_pages(frame, out);
        return out;
    }
    // The static child of that name, the index-th of the walk's list (a page made anew
    // holds new windows).
    PLACE find_static(const std::string& name, std::size_t index) const {
        std::size_t n = 0;
        PLACE found;
        for (wxWindow* page : scrolled_pages(frame()))
            for (const PLACE& p : static_places(page)) {
                if (n++ == index && p.name == name) return p;
                if (!found.window && p.name == name) found = p;
            }
        return found;
    }

    std::function<TARGET()> m_reopen;
    TARGET m_target;
    Closer m_closer;
};

// ---- the style editor's pages over the tracks window -------------------------------------

// The static children are walked in parts, each well inside a test's time limit.
constexpr int STATIC_PARTS = 3;

std::string part_name(const std::string& name, int part) { return alnum(name) + "Part" + std::to_string(part + 1); }

class StylePageMeans : public StylePageWalk, public ::testing::WithParamInterface<PAGE_CASE> {
protected:
    const PAGE_CASE& page_case() const override { return GetParam(); }
};

TEST_P(StylePageMeans, TheWheelOverEveryViewBeforeTheKeys) {
    MeansWalk walk([this] { return reopen(); });
    std::printf("means walk: %s: %d wheel cases\n", GetParam().name, walk.wheel_then_keys());
}

TEST_P(StylePageMeans, TabThroughEveryPageTallerThanItsPane) {
    MeansWalk walk([this] { return reopen(); });
    std::printf("means walk: %s: %d tall pages\n", GetParam().name, walk.tab_through_tall_pages());
}

INSTANTIATE_TEST_SUITE_P(Page, StylePageMeans, ::testing::ValuesIn(STYLE_PAGE_CASES), page_case_name);

class StylePageStatics : public StylePageWalk, public ::testing::WithParamInterface<std::tuple<PAGE_CASE, int>> {
protected:
    const PAGE_CASE& page_case() const override { return std::get<0>(GetParam()); }
};

TEST_P(StylePageStatics, APressOnEveryStaticChildOfAScrolledPage) {
    MeansWalk walk([this] { return reopen(); });
    const int part = std::get<1>(GetParam());
    std::printf("means walk: %s: %d static children\n", page_case().name, walk.press_statics(part, STATIC_PARTS));
}

INSTANTIATE_TEST_SUITE_P(Page, StylePageStatics,
                         ::testing::Combine(::testing::ValuesIn(STYLE_PAGE_CASES), ::testing::Range(0, STATIC_PARTS)),
                         [](const ::testing::TestParamInfo<std::tuple<PAGE_CASE, int>>& info) {
                             return part_name(std::get<0>(info.param).name, std::get<1>(info.param));
                         });

// ---- the song's windows, each over another -------------------------------------------------

// A kind of song window stacked over another (the tracks window; it over the chord sheet),
// made anew after a fault.
class SongWindowWalk : public focus_test::SongWindows {
protected:
    virtual std::size_t index() const = 0;
    const focus_test::WINDOW_KIND& kind() const { return focus_test::window_kinds()[index()]; }
    bool opened = false;
    TARGET reopen() {
        if (std::exchange(opened, true)) renew();
        wxView* beside = nullptr;
        wxView* walked = arrange_over_other(index(), beside);
        TARGET t = song_window_target(doc, views, index(), walked, beside);
        const focus_test::WINDOW_KIND* mine = &kind();
        t.key_places = [walked, mine] {
            wxWindow* clicked = mine->clicked(*walked);
            const PLACE_KIND kind = dynamic_cast<wxTreeCtrl*>(clicked) ? PLACE_KIND::TREE : PLACE_KIND::CONTROL;
            return std::vector<PLACE>{{kind, "the place clicked, " + class_of(clicked), clicked, mine->click_point(*walked)}};
        };
        return t;
    }
};

class SongWindowMeans : public SongWindowWalk, public ::testing::WithParamInterface<std::size_t> {
protected:
    std::size_t index() const override { return GetParam(); }
};

TEST_P(SongWindowMeans, TheWheelOverEveryViewBeforeTheKeys) {
    MeansWalk walk([this] { return reopen(); });
    std::printf("means walk: %s: %d wheel cases\n", kind().name.c_str(), walk.wheel_then_keys());
}

TEST_P(SongWindowMeans, TabThroughEveryPageTallerThanItsPane) {
    MeansWalk walk([this] { return reopen(); });
    std::printf("means walk: %s: %d tall pages\n", kind().name.c_str(), walk.tab_through_tall_pages());
}

INSTANTIATE_TEST_SUITE_P(Window, SongWindowMeans, ::testing::Range<std::size_t>(0, focus_test::window_kinds().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return alnum(focus_test::window_kinds()[info.param].name);
                         });

class SongWindowStatics : public SongWindowWalk, public ::testing::WithParamInterface<std::tuple<std::size_t, int>> {
protected:
    std::size_t index() const override { return std::get<0>(GetParam()); }
};

TEST_P(SongWindowStatics, APressOnEveryStaticChildOfAScrolledPage) {
    MeansWalk walk([this] { return reopen(); });
    const int part = std::get<1>(GetParam());
    std::printf("means walk: %s: %d static children\n", kind().name.c_str(), walk.press_statics(part, STATIC_PARTS));
}

INSTANTIATE_TEST_SUITE_P(Window, SongWindowStatics,
                         ::testing::Combine(::testing::Range<std::size_t>(0, focus_test::window_kinds().size()),
                                            ::testing::Range(0, STATIC_PARTS)),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, int>>& info) {
                             return part_name(focus_test::window_kinds()[std::get<0>(info.param)].name, std::get<1>(info.param));
                         });

}  // namespace
