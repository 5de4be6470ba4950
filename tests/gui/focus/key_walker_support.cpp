/*
 * Turns the main frame's menus and the style tree's menu tables into rows of keys, searches a
 * window's child windows for points to press, and compares text snapshots of a song taken before
 * and after a key. The key tables feed type_table_keys(), which types a row, lets the Closer
 * answer what opens, and asks SONG_STATE what changed. The searches return PLACE records that
 * press() clicks with the real pointer. A PLACE holds a raw window pointer and a point that fit
 * the layout at the time of the search, so search again after scrolling or rebuilding a window.
 * The lookups start from the globals g_main_frame and g_transport_bar, and press() counts through
 * g_presses.
 */
#include "key_walker_support.h"

#include "focus_support.h"
#include "gui_test_support.h"
#include "menu_clicks.h"

#include "core/document/CUndoManager.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CTransportBar.h"
#include "gui/base/command_ids.h"
#include "gui/base/press_watch.h"
#include "gui/controls/CBitmapPanel.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/style_pages.h"
#include "gui/styleeditor/style_tree_menus.h"

#include <wx/accel.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/scrolbar.h>
#include <wx/scrolwin.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>
#include <cctype>
#include <map>
#include <memory>
#include <set>

namespace key_walker {

namespace {

// Tests the flags bit by bit, so combinations carry over: wxACCEL_CTRL with wxACCEL_SHIFT gives
// wxMOD_CONTROL | wxMOD_SHIFT. A flag other than these three is dropped.
int modifiers_of(int accel_flags) {
    int m = 0;
    if (accel_flags & wxACCEL_CTRL) m |= wxMOD_CONTROL;
    if (accel_flags & wxACCEL_ALT) m |= wxMOD_ALT;
    if (accel_flags & wxACCEL_SHIFT) m |= wxMOD_SHIFT;
    return m;
}

// The row of an accelerator, or none (code 0).
TABLE_KEY key_of(const wxAcceleratorEntry& accel, int command, const std::string& item, const std::string& label) {
    TABLE_KEY k;
    k.command = command;
    k.code = accel.GetKeyCode();
    // Accelerators name letters in upper case, while the keys are typed in lower case: 'X' (88)
    // becomes 'x' (120). Shift is not lost by this, since it travels in the modifiers. Codes
    // outside A to Z stay as they are.
    if (k.code >= 'A' && k.code <= 'Z') k.code = std::tolower(k.code);
    k.modifiers = modifiers_of(accel.GetFlags());
    k.keys = accel.ToString().utf8_string();
    k.item = item;
    // The size test must come first: with a label of two characters, size() - 3 would wrap round
    // and compare() would throw. The label has to be free of its shortcut text by now, or the dots
    // would not be at its end.
    k.opens_dialog = label.size() >= 3 && label.compare(label.size() - 3, 3, "...") == 0;
    return k;
}

// Cuts at the tab before stripping the mnemonic mark, so "Cu&t\tCtrl+X" becomes "Cut". A text
// without a tab is kept whole.
std::string plain_label(const wxString& text) { return wxStripMenuCodes(text.BeforeFirst('\t')).utf8_string(); }

// Goes depth first, so the rows come out in the order the menus show them. A submenu's title gives
// no row of its own; it only lengthens the path of the items below it.
void menu_keys(wxMenu* menu, const std::string& path, std::vector<TABLE_KEY>& out) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        const std::string label = plain_label(item->GetItemLabel());
        if (item->GetSubMenu()) {
            menu_keys(item->GetSubMenu(), path + " > " + label, out);
            continue;
        }
        // GetAccel() hands over a new object, or null for an item without a shortcut, so the
        // pointer both frees it and needs the test.
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (accel && accel->IsOk()) out.push_back(key_of(*accel, item->GetId(), path + " > " + label, label));
    }
}

// Two rows are the same key when code and modifiers match, whatever their command or item. The
// first row added stays, so the order in which callers add decides which item a failure message
// names.
void add_unique(std::vector<TABLE_KEY>& rows, const TABLE_KEY& k) {
    for (const TABLE_KEY& r : rows)
        if (r.code == k.code && r.modifiers == k.modifiers) return;
    rows.push_back(k);
}

}  // namespace

std::vector<TABLE_KEY> menu_bar_keys() {
    std::vector<TABLE_KEY> keys;
    wxMenuBar* bar = g_main_frame->GetMenuBar();
    // The test of bar sits in the loop condition, so a frame without a menu bar gives an empty
    // list.
    for (size_t m = 0; bar && m < bar->GetMenuCount(); ++m)
        menu_keys(bar->GetMenu(m), bar->GetMenuLabelText(m).utf8_string(), keys);
    return keys;
}

std::vector<TABLE_KEY> menu_bar_mnemonics() {
    std::vector<TABLE_KEY> keys;
    wxMenuBar* bar = g_main_frame->GetMenuBar();
    for (size_t m = 0; bar && m < bar->GetMenuCount(); ++m) {
        TABLE_KEY k;
        // GetMenuLabel() keeps the mnemonic mark that this search needs; GetMenuLabelText() below
        // gives the title without it. A menu with no mnemonic yields 0 and is skipped. The command
        // stays 0, since the key opens a menu and runs no item.
        k.code = gui_test::mnemonic_of(bar->GetMenuLabel(m));
        if (!k.code) continue;
        k.modifiers = wxMOD_ALT;
        k.keys = "Alt+" + std::string(1, char(std::toupper(k.code)));
        k.item = "the " + bar->GetMenuLabelText(m).utf8_string() + " menu";
        keys.push_back(k);
    }
    return keys;
}

namespace {

// Each item extends its own copy of the way, so the letters of one branch never leak into its
// siblings. Starting from "Alt+Y", a submenu with letter c and an item in it with letter s give
// "Alt+Y, C, S".
void letter_paths(wxMenu* menu, const MENU_PATH& way, std::vector<MENU_PATH>& out) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        const int letter = item->IsSeparator() ? 0 : gui_test::mnemonic_of(item->GetItemLabel().BeforeFirst('\t'));
        // A submenu title without a letter ends the branch here: its items are left out even when
        // they have letters themselves.
        if (!letter) continue;
        MENU_PATH next = way;
        next.items.push_back(item);
        next.letters.push_back(letter);
        next.keys += ", " + std::string(1, char(std::toupper(letter)));
        next.item += " > " + plain_label(item->GetItemLabel());
        // Only an item without a submenu becomes a path; a submenu's title is a step on the way.
        if (wxMenu* sub = item->GetSubMenu()) letter_paths(sub, next, out);
        else out.push_back(next);
    }
}

}  // namespace

std::vector<MENU_PATH> menu_letter_paths() {
    std::vector<MENU_PATH> paths;
    wxMenuBar* bar = g_main_frame->GetMenuBar();
    for (size_t m = 0; bar && m < bar->GetMenuCount(); ++m) {
        // The way starts with the bar's menu alone, its items and letters empty. letter_paths()
        // fills those in, so menu and menu_letter are the same in every path below this menu.
        MENU_PATH way;
        way.menu = bar->GetMenu(m);
        way.menu_letter = gui_test::mnemonic_of(bar->GetMenuLabel(m));
        if (!way.menu_letter) continue;
        way.keys = "Alt+" + std::string(1, char(std::toupper(way.menu_letter)));
        way.item = bar->GetMenuLabelText(m).utf8_string();
        letter_paths(way.menu, way, paths);
    }
    return paths;
}

std::vector<TABLE_KEY> style_tree_keys() {
    std::vector<TABLE_KEY> keys;
    for (const std::uint32_t level : {STYLE_LEVEL_SONG, STYLE_LEVEL_BAND_STYLE, STYLE_LEVEL_MUSICIAN, STYLE_LEVEL_VORBIN,
                                      STYLE_LEVEL_RIFF})
        for (const std::uint32_t transition : {0u, 1u}) {
            // The transition flag is varied for the vorbin level only, which makes six paths in
            // all: the five levels, and the vorbin level a second time as a transition.
            if (transition && level != STYLE_LEVEL_VORBIN) continue;
            STYLE_ITEM_PATH path{};
            path.level = level;
            path.is_transition = transition;
            for (const STYLE_TREE_MENU_ITEM& item : style_tree_menu(path)) {
                if (!item.text) continue;
                const wxString text = wxString::FromUTF8(item.text);
                // Create() parses the shortcut after the tab and returns a new object, or null
                // when the text has none.
                std::unique_ptr<wxAcceleratorEntry> accel(wxAcceleratorEntry::Create(text));
                const std::string label = plain_label(text);
                // Several kinds of node can show the same key. It is kept once, under the label of
                // the first level in the list above that has it.
                if (accel && accel->IsOk()) add_unique(keys, key_of(*accel, menu_id(item.command), "style tree > " + label, label));
            }
        }
    return keys;
}

std::vector<TABLE_KEY> owner_keys() {
    std::vector<TABLE_KEY> keys;
    std::set<int> tree_commands;
    // The tree's rows go in first, so where the menu bar has the same key, add_unique() keeps the
    // tree's row. The commands gathered here then pick out the rows of the menu bar that run one
    // of them, even on a different key.
    for (const TABLE_KEY& k : style_tree_keys()) {
        add_unique(keys, k);
        tree_commands.insert(k.command);
    }
    for (const TABLE_KEY& k : menu_bar_keys()) {
        if (tree_commands.count(k.command) || (k.code == WXK_SPACE && k.modifiers == 0))
            add_unique(keys, k);
    }
    return keys;
}

// ---- places --------------------------------------------------------------------------

const char* place_kind_name(PLACE_KIND kind) {
    // These words are also the names of places: FINDER drops a second place with the same name and
    // find_place() compares against them, so two kinds must not share a word. With no default
    // case, a compiler's switch warning can point out a kind that has no word yet.
    switch (kind) {
        case PLACE_KIND::CONTROL: return "control";
        case PLACE_KIND::TREE: return "tree";
        case PLACE_KIND::LABEL: return "label";
        case PLACE_KIND::BACKGROUND: return "background";
        case PLACE_KIND::SASH: return "sash";
        case PLACE_KIND::VERTICAL_SCROLL_BAR: return "vertical scroll bar";
        case PLACE_KIND::HORIZONTAL_SCROLL_BAR: return "horizontal scroll bar";
        case PLACE_KIND::EMPTY_TAB_STRIP: return "empty tab strip";
        case PLACE_KIND::GREYED_CONTROL: return "greyed control";
        case PLACE_KIND::TOOL_BAR: return "tool bar";
        case PLACE_KIND::TRANSPORT_BAR: return "transport bar";
    }
    return "";
}

namespace {

constexpr int MIN_SHOWN = 6;   // a place shows at least this many pixels each way

// Screen coordinates let the rectangles of different windows be intersected and compared directly.
wxRect client_on_screen(const wxWindow* w) { return wxRect(w->ClientToScreen(wxPoint(0, 0)), w->GetClientSize()); }

// The part of the window's outer rectangle the display shows, on the screen: inside
// every parent's client area.
wxRect shown_on_screen(const wxWindow* w) {
    wxRect r = w->GetScreenRect();
    // The climb ends after the first top-level window, since a frame's owner does not clip it. A
    // control 300 pixels high in a pane that shows 40 of them comes out 40 high; one scrolled out
    // of view comes out empty and fails shows().
    for (const wxWindow* p = w->GetParent(); p; p = p->IsTopLevel() ? nullptr : p->GetParent())
        r.Intersect(client_on_screen(p));
    return r;
}

bool shows(const wxRect& r) { return r.width >= MIN_SHOWN && r.height >= MIN_SHOWN; }

}  // namespace

std::string class_of(const wxWindow* w) {
    if (!w) return "nothing";
    int status = 0;
    // typeid on the reference gives the class of the object itself, not wxWindow. The demangled
    // text is allocated with malloc, so it is copied into a string before free(). If demangling
    // fails the mangled name is used, and free() accepts the null.
    char* name = abi::__cxa_demangle(typeid(*w).name(), nullptr, nullptr, &status);
    const std::string text = status == 0 && name ? name : typeid(*w).name();
    std::free(name);
    return text;
}

namespace {

// Looks at direct children only, and skips hidden ones and dialogs or frames owned by the window,
// which do not cover its area as a child does.
bool on_a_child(const wxWindow* parent, const wxPoint& screen) {
    for (const wxWindow* c : parent->GetChildren())
        if (!c->IsTopLevel() && c->IsShown() && c->GetScreenRect().Contains(screen)) return true;
    return false;
}

// A point of the window's shown client area on none of its children, scanning from the
// bottom right (where forms and bars leave room); none: (-1, -1).
wxPoint free_point(const wxWindow* w, int step = 6) {
    // Three pixels are taken off each side to keep the point away from the borders. When nothing
    // of the window shows, the bottom lies above the top, the loops do not run and the answer is
    // (-1, -1). The scan moves in steps, so a gap narrower than a step can be passed over.
    const wxRect shown = client_on_screen(w).Intersect(shown_on_screen(w)).Deflate(3);
    for (int y = shown.GetBottom(); y >= shown.y; y -= step)
        for (int x = shown.GetRight(); x >= shown.x; x -= step)
            if (!on_a_child(w, wxPoint(x, y))) return w->ScreenToClient(wxPoint(x, y));
    return {-1, -1};
}

// walk() relies on this test when it casts the window to CBitmapPanel to read its regions.
bool is_header_bar(const wxWindow* w) {
    const auto* page = dynamic_cast<const CStylePage*>(w->GetParent());
    return page && page->header_bar() == w;
}

// Goes by the class name too, so a bar that does not derive from wxToolBar is still found. The
// search is case sensitive, hence the two spellings, and it matches the word anywhere in the name.
bool is_tool_bar(const wxWindow* w) {
    const std::string name = class_of(w);
    return dynamic_cast<const wxToolBar*>(w) || name.find("Toolbar") != std::string::npos ||
           name.find("ToolBar") != std::string::npos;
}

// Collects the places of one search. The biggest panel is only remembered during the walk, because
// which one is biggest is not known until the walk ends; places() then adds it as the background.
struct FINDER {
    std::vector<PLACE> found;
    std::set<std::string> names;
    wxWindow* biggest_panel = nullptr;
    int biggest_area = 0;

    void add(PLACE_KIND kind, const std::string& name, wxWindow* w, wxPoint at) {
        // The first place of a name wins and later ones are dropped, so a window with three
        // wxChoice controls gives one "control wxChoice", the first in child order.
        if (!names.insert(name).second) return;
        found.push_back({kind, name, w, at});
    }

    // The scroll bars GTK draws around the window's client area.
    void native_scroll_bars(wxWindow* w) {
        const wxRect outer = w->GetScreenRect(), client = client_on_screen(w), shown = shown_on_screen(w);
        for (const int orient : {wxVERTICAL, wxHORIZONTAL}) {
            // A range no larger than the thumb means there is nothing to scroll, so there is no
            // bar worth pressing.
            if (!w->HasScrollbar(orient) || w->GetScrollRange(orient) <= w->GetScrollThumb(orient)) continue;
            const bool vertical = orient == wxVERTICAL;
            // The bar is taken to fill the room between the client area and the outer edge. With
            // the client's right edge at 486 and the outer one at 500, the room is 14 and the
            // press goes to x = 486 + 7 + 1 = 494. A plain border leaves less than MIN_SHOWN and
            // is passed over.
            const int room = vertical ? outer.GetRight() - client.GetRight() : outer.GetBottom() - client.GetBottom();
            if (room < MIN_SHOWN) continue;
            const wxPoint screen = vertical ? wxPoint(client.GetRight() + room / 2 + 1, client.y + client.height / 2)
                                            : wxPoint(client.x + client.width / 2, client.GetBottom() + room / 2 + 1);
            // A parent may cut off the strip where the bar lies, even when part of the window
            // still shows.
            if (!shown.Contains(screen)) continue;
            add(vertical ? PLACE_KIND::VERTICAL_SCROLL_BAR : PLACE_KIND::HORIZONTAL_SCROLL_BAR,
                place_kind_name(vertical ? PLACE_KIND::VERTICAL_SCROLL_BAR : PLACE_KIND::HORIZONTAL_SCROLL_BAR), w,
                w->ScreenToClient(screen));
        }
    }

    // The order of the tests matters: the first that fits names the child, and a continue also
    // keeps the walk out of the child's own children. Cases without a continue fall through to the
    // general ones at the end and to the recursion.
    void walk(wxWindow* w) {
        for (wxWindow* c : w->GetChildren()) {
            if (c->IsTopLevel() || !c->IsShownOnScreen()) continue;
            const wxRect shown = shown_on_screen(c);
            if (!shows(shown)) continue;
            // The centre of the part that shows, not of the whole child, so a control cut off by
            // its pane is still pressed where it can be seen.
            const wxPoint centre = c->ScreenToClient(shown.GetPosition() + wxPoint(shown.width / 2, shown.height / 2));
            native_scroll_bars(c);
            if (auto* bar = dynamic_cast<wxScrollBar*>(c)) {
                const PLACE_KIND kind = bar->IsVertical() ? PLACE_KIND::VERTICAL_SCROLL_BAR : PLACE_KIND::HORIZONTAL_SCROLL_BAR;
                add(kind, place_kind_name(kind), c, centre);
                continue;
            }
            // There is no continue here: the sash is noted and the walk still goes on into the
            // panes. An unsplit splitter has no sash to press.
            if (auto* splitter = dynamic_cast<wxSplitterWindow*>(c); splitter && splitter->IsSplit()) {
                // The middle of the sash: at position 200 with a size of 6 the press goes to 203.
                const int at = splitter->GetSashPosition() + splitter->GetSashSize() / 2;
                const wxSize size = splitter->GetClientSize();
                add(PLACE_KIND::SASH, place_kind_name(PLACE_KIND::SASH), c,
                    splitter->GetSplitMode() == wxSPLIT_VERTICAL ? wxPoint(at, size.y / 2) : wxPoint(size.x / 2, at));
            }
            if (is_header_bar(c)) {
                const auto* bar = static_cast<CBitmapPanel*>(c);
                // The strip is empty to the right of its rightmost region. If the regions end at
                // 300 in a bar 400 wide, 100 pixels are free and the press goes to x = 350. With
                // 12 pixels or fewer left, no place is added.
                int right = 0;
                for (const auto& region : bar->m_regions) right = std::max(right, int(region->rect.right));
                const wxSize size = c->GetClientSize();
                if (size.x - right > 2 * MIN_SHOWN)
                    add(PLACE_KIND::EMPTY_TAB_STRIP, place_kind_name(PLACE_KIND::EMPTY_TAB_STRIP), c,
                        wxPoint((right + size.x) / 2, size.y / 2));
                continue;
            }
            if (is_tool_bar(c)) {
                auto* tools = dynamic_cast<wxToolBar*>(c);
                const wxSize size = c->GetClientSize();
                // Steps left from the right end along the middle of the bar until a point lies on
                // no child and no tool. A bar that is full all the way gives no place.
                // FindToolForPosition() exists only on a wxToolBar, so other bars are tested for
                // children alone.
                for (int x = size.x - 4; x > 0; x -= 4) {
                    const wxPoint at(x, size.y / 2);
                    if (on_a_child(c, c->ClientToScreen(at)) || (tools && tools->FindToolForPosition(at.x, at.y))) continue;
                    add(PLACE_KIND::TOOL_BAR, place_kind_name(PLACE_KIND::TOOL_BAR), c, at);
                    break;
                }
                continue;
            }
            // Stands before the test for disabled windows, so a greyed label still counts as a
            // label.
            if (dynamic_cast<wxStaticText*>(c)) {
                add(PLACE_KIND::LABEL, place_kind_name(PLACE_KIND::LABEL), c, centre);
                continue;
            }
            // Disabling a window disables what is in it, so the walk does not go further down. A
            // disabled window that holds others is a container and gives no place either.
            if (!c->IsEnabled()) {
                if (c->GetChildren().empty())
                    add(PLACE_KIND::GREYED_CONTROL, place_kind_name(PLACE_KIND::GREYED_CONTROL) + (" " + class_of(c)), c,
                        centre);
                continue;
            }
            if (auto* tree = dynamic_cast<wxTreeCtrl*>(c)) {
                // Below or beside the nodes: a press on the selected node's label would rename it.
                const wxSize size = tree->GetClientSize();
                // Tries the bottom right corner, then the middle of the bottom edge. If nodes fill
                // both points, the tree gives no place.
                for (const wxPoint at : {wxPoint(size.x - 6, size.y - 6), wxPoint(size.x / 2, size.y - 6)}) {
                    int flags = 0;
                    if (!tree->HitTest(at, flags).IsOk()) {
                        add(PLACE_KIND::TREE, place_kind_name(PLACE_KIND::TREE), c, at);
                        break;
                    }
                }
                continue;
            }
            bool parts = false;   // shown windows inside it
            for (const wxWindow* part : c->GetChildren()) parts = parts || (!part->IsTopLevel() && part->IsShown());
            // A form that takes the keys while none of its controls does is a background.
            if (c->AcceptsFocus() && !dynamic_cast<wxSplitterWindow*>(c) && !(parts && dynamic_cast<wxScrolledWindow*>(c))) {
                // Near the control's left end: its middle may open a list.
                const wxPoint left = c->ScreenToClient(shown.GetPosition() + wxPoint(std::min(6, shown.width / 2), shown.height / 2));
                // The inner parentheses are needed: they make a std::string first, since adding a
                // literal straight to the returned char pointer does not compile.
                add(PLACE_KIND::CONTROL, place_kind_name(PLACE_KIND::CONTROL) + (" " + class_of(c)), c, left);
                // A control without shown windows inside is finished here. One with parts is
                // walked further, so its inner controls become places too.
                if (!parts) continue;
            }
            // A control's own area (the piano roll's, between its scroll bars) is no background.
            const bool holder = !c->AcceptsFocus() || dynamic_cast<wxPanel*>(c);
            // Compares the area that shows, not the full size. The test is strict and a parent
            // comes before its children, so of two equal areas the outer panel is kept.
            if (parts && holder && !dynamic_cast<wxSplitterWindow*>(c) && shown.width * shown.height > biggest_area) {
                biggest_area = shown.width * shown.height;
                biggest_panel = c;
            }
            walk(c);
        }
    }
};

}  // namespace

std::vector<PLACE> places(wxWindow* window) {
    FINDER f;
    // walk() looks only at children, so the window's own scroll bars are taken here, and first,
    // which gives them precedence over bars of the same name further down.
    f.native_scroll_bars(window);
    f.walk(window);
    if (f.biggest_panel) {
        const wxPoint at = free_point(f.biggest_panel);
        if (at.x >= 0) f.add(PLACE_KIND::BACKGROUND, place_kind_name(PLACE_KIND::BACKGROUND), f.biggest_panel, at);
    }
    // The transport bar is reached through its global, whatever window was passed in, and a finer
    // step is used to find a gap between its controls.
    if (g_transport_bar && g_transport_bar->IsShownOnScreen()) {
        const wxPoint at = free_point(g_transport_bar, 4);
        if (at.x >= 0)
            f.add(PLACE_KIND::TRANSPORT_BAR, place_kind_name(PLACE_KIND::TRANSPORT_BAR), g_transport_bar, at);
    }
    return f.found;
}

bool shown_to_user(const wxWindow* window) { return window->IsShownOnScreen() && shows(shown_on_screen(window)); }

PLACE find_place(wxWindow* window, const std::string& name) {
    for (const PLACE& p : places(window))
        if (p.name == name) return p;
    return {};
}

namespace {

// Only ever counts up; press() compares it with the value it read beforehand, so no reset is
// needed.
int g_presses = 0;   // presses the toolkit delivered to the place's top-level window
void count_press(const PRESS&) { ++g_presses; }

}  // namespace

// wx hears no press on a greyed control, a scroll bar or a drop list, which the toolkit
// takes itself: the press is seen arriving where the program watches its presses.
bool press(const PLACE& place) {
    if (!place.window) return false;
    watch_presses(wxGetTopLevelParent(place.window), &count_press);
    // Read before the click, so that only a press arriving after it ends the wait.
    const int before = g_presses;
    const wxPoint at = place.window->ClientToScreen(place.at);
    // Pressed and released at once: a control may hold the mouse in a loop of its own
    // until the release.
    const bool came = gui_test::act_until(
        [&] {
            // MouseClick() clicks wherever the pointer is, so the pointer has to be moved first,
            // in screen coordinates.
            gui_test::pointer_to(at);
            wxUIActionSimulator().MouseClick();
        },
        [&] { return g_presses > before; }, 3000);
    // Lets the effects of the press settle, so a caller can look at focus or at the song as soon
    // as this returns.
    gui_test::display_caught_up();
    gui_test::pump_until_idle();
    // EXPECT does not end the test; the caller gets false and decides whether to go on.
    EXPECT_TRUE(came) << "the press reached no window";
    return came;
}

bool scroll_to(wxWindow* page, bool bottom) {
    auto* scrolled = dynamic_cast<wxScrolledWindow*>(page);
    if (!scrolled || scrolled->GetVirtualSize().y <= scrolled->GetClientSize().y) return false;
    int unit_x = 0, unit_y = 0;
    scrolled->GetScrollPixelsPerUnit(&unit_x, &unit_y);
    // A unit of 0 means the page does not scroll that way; it would also be a division by zero
    // below.
    if (unit_y <= 0) return false;
    // Scroll() counts in units and -1 leaves the horizontal position alone. A virtual height of
    // 1000 with a unit of 10 asks for 101, past the end, and the page stops at its last position.
    scrolled->Scroll(-1, bottom ? scrolled->GetVirtualSize().y / unit_y + 1 : 0);
    gui_test::display_caught_up();
    return true;
}

// ---- the other input means ----------------------------------------------------------------

namespace {

// A window with a scroll bar of its own, or a child scroll bar, that has more to show.
bool has_scroll_range(const wxWindow* w) {
    // A scroll helper can scroll a window other than itself; its virtual size tells something
    // about this window only when this window is the target.
    if (const auto* scrolled = dynamic_cast<const wxScrollHelper*>(w); scrolled && scrolled->GetTargetWindow() == w) {
        const wxSize virt = w->GetVirtualSize(), client = w->GetClientSize();
        if (virt.y > client.y || virt.x > client.x) return true;
    }
    // Covers windows that manage their scroll bars themselves, through the window style, without a
    // scroll helper.
    for (const int orient : {wxVERTICAL, wxHORIZONTAL})
        if (w->HasFlag(orient == wxVERTICAL ? wxVSCROLL : wxHSCROLL) && w->GetScrollRange(orient) > w->GetScrollThumb(orient))
            return true;
    for (const wxWindow* c : w->GetChildren())
        if (const auto* bar = dynamic_cast<const wxScrollBar*>(c); bar && bar->IsShown() && bar->GetRange() > bar->GetThumbSize())
            return true;
    return false;
}

// Where the wheel turns over the window: the middle of its largest part that is no scroll
// bar (a view made of panes), else of the window.
wxRect wheel_area(wxWindow* w) {
    // The window's own area is only the fallback: area starts at 0, so any child with a visible
    // area replaces it, and a larger one replaces that.
    wxRect best = shown_on_screen(w).Intersect(client_on_screen(w));
    int area = 0;
    for (const wxWindow* c : w->GetChildren()) {
        if (c->IsTopLevel() || !c->IsShownOnScreen() || dynamic_cast<const wxScrollBar*>(c)) continue;
        const wxRect r = shown_on_screen(c);
        if (r.width * r.height > area) {
            area = r.width * r.height;
            best = r;
        }
    }
    return best;
}

void find_wheel_places(wxWindow* w, std::vector<PLACE>& out) {
    for (wxWindow* c : w->GetChildren()) {
        if (c->IsTopLevel() || !c->IsShownOnScreen() || dynamic_cast<wxScrollBar*>(c)) continue;
        const wxRect shown = wheel_area(c);
        if (shows(shown) && has_scroll_range(c)) {
            // The kind follows from AcceptsFocus(), so takes_keys() tells a caller whether the
            // window under the wheel can own the keys. Unlike in places(), names are not made
            // unique here.
            out.push_back({c->AcceptsFocus() ? PLACE_KIND::CONTROL : PLACE_KIND::BACKGROUND, "wheel over " + class_of(c), c,
                           c->ScreenToClient(shown.GetPosition() + wxPoint(shown.width / 2, shown.height / 2))});
            continue;   // a view's panes scroll with it
        }
        find_wheel_places(c, out);
    }
}

void find_tall_pages(wxWindow* w, std::vector<wxWindow*>& out) {
    for (wxWindow* c : w->GetChildren()) {
        if (c->IsTopLevel() || !c->IsShownOnScreen()) continue;
        // The search goes on below a page it has listed, so a tall page inside another is listed
        // too, after the outer one.
        if (dynamic_cast<wxScrolledWindow*>(c) && c->GetVirtualSize().y > c->GetClientSize().y) out.push_back(c);
        find_tall_pages(c, out);
    }
}

// Serves two ends: it picks the windows to list, and it keeps one static window from counting as a
// cover over another, such as a label on a group box.
bool is_static(const wxWindow* w) {
    return dynamic_cast<const wxStaticText*>(w) || dynamic_cast<const wxStaticBox*>(w) ||
           dynamic_cast<const wxStaticBitmap*>(w) || dynamic_cast<const wxStaticLine*>(w);
}

// A point of the static child on no other child of its parent that takes a press (a
// button drawn over a label); none: (-1, -1).
wxPoint free_static_point(const wxWindow* s) {
    const wxSize size = s->GetSize();
    // Starts 12 pixels in, or at the middle of a narrower window, and moves on by 8: a label 100
    // wide is tried at 12, 20 and so on up to 92, one 10 wide only at 5. The cover test uses the
    // parent's coordinates, because GetPosition() and GetRect() are relative to it; the result is
    // relative to the child.
    for (int x = std::min(size.x / 2, 12); x < size.x; x += 8) {
        const wxPoint at = s->GetPosition() + wxPoint(x, size.y / 2);
        bool covered = false;
        for (const wxWindow* other : s->GetParent()->GetChildren())
            covered = covered || (other != s && !is_static(other) && other->IsShown() && other->GetRect().Contains(at));
        if (!covered) return wxPoint(x, size.y / 2);
    }
    return {-1, -1};
}

void find_statics(wxWindow* w, std::vector<PLACE>& out) {
    for (wxWindow* c : w->GetChildren()) {
        if (c->IsTopLevel() || !c->IsShown()) continue;
        if (is_static(c)) {
            const wxSize size = c->GetSize();
            const wxPoint at = free_static_point(c);
            // The height limit is 2 rather than MIN_SHOWN, since a static line may be only a few
            // pixels thick.
            if (size.x >= MIN_SHOWN && size.y >= 2 && at.x >= 0)
                out.push_back({PLACE_KIND::LABEL, class_of(c) + " \"" + c->GetLabel().utf8_string() + "\"", c, at});
        }
        // Goes into plain containers and group boxes, but not into controls that take the focus,
        // whose inner labels are parts of the control.
        if (!c->AcceptsFocus() || dynamic_cast<wxStaticBox*>(c)) find_statics(c, out);
    }
}

}  // namespace

// Only windows below the given one are candidates; the window itself is never listed.
std::vector<PLACE> wheel_places(wxWindow* window) {
    std::vector<PLACE> out;
    find_wheel_places(window, out);
    return out;
}

std::vector<wxWindow*> tall_pages(wxWindow* window) {
    std::vector<wxWindow*> out;
    find_tall_pages(window, out);
    return out;
}

std::vector<PLACE> static_places(wxWindow* page) {
    std::vector<PLACE> out;
    find_statics(page, out);
    return out;
}

void scroll_page_to(wxWindow* page, const wxWindow* inside) {
    auto* scrolled = dynamic_cast<wxScrolledWindow*>(page);
    if (!scrolled) return;
    int unit_x = 0, unit_y = 0;
    scrolled->GetScrollPixelsPerUnit(&unit_x, &unit_y);
    const wxPoint client = page->ScreenToClient(inside->GetScreenPosition());
    // Adds the present scroll offset back: a window seen at y = 50 on a page scrolled down by 100
    // lies at 150 in the page's contents.
    const wxPoint at = scrolled->CalcUnscrolledPosition(client);
    const bool across = client.x >= 0 && client.x + inside->GetSize().x <= page->GetClientSize().x;
    // Sideways the page moves only when the window does not already fit across; -1 leaves a
    // direction alone. The division rounds down, so 150 with a unit of 20 scrolls to 7 units, or
    // 140, and the window starts 10 pixels below the pane's top instead of being cut off.
    scrolled->Scroll(unit_x > 0 && !across ? at.x / unit_x : -1, unit_y > 0 ? at.y / unit_y : -1);
    gui_test::display_caught_up();
}

bool shown_whole(const wxWindow* window) {
    const wxRect whole = window->GetScreenRect();
    return window->IsShownOnScreen() && shown_on_screen(window) == whole;
}

// ---- the song --------------------------------------------------------------------------

namespace {

// Writes an event as "clocks:status,data1,data2 " with no line breaks, so changes_since() treats a
// whole list as one line.
void dump_events(const CEventList& list, std::string& out) {
    for (std::uint32_t i = 0; i < list.count(); ++i) {
        const EVENT32& e = list[i];
        out += std::to_string(e.clocks) + ":" + std::to_string(e.status) + "," + std::to_string(e.data1) + "," +
               std::to_string(e.data2) + " ";
    }
}

template <class LIST>
void dump_vorbins(const LIST& list, const char* kind, std::string& out) {
    // Takes any range of VORBIN_STYLE, so grooves and transitions share it. A riff is written as
    // its name and number of events, as in "Fill(12)".
    for (const VORBIN_STYLE& v : list) {
        out += std::string("    ") + kind + " " + v.name + ":";
        for (const RIFF& r : v.riffs) out += std::string(" ") + r.name + "(" + std::to_string(r.events.count()) + ")";
        out += "\n";
    }
}

}  // namespace

SONG_STATE song_state(CVorbelDoc& doc, CSongTreeView* tree_view) {
    SONG_STATE s;
    CSong& song = doc.song();
    // A song without a style store leaves the text empty. Otherwise each band style, musician,
    // groove and transition gets a line of its own, indented by depth, because changes_since()
    // reports the first line that differs.
    if (song.m_isr_song)
        for (const BAND_STYLE& b : song.m_isr_song->band_styles) {
            s.store += std::string(b.name) + "\n";
            for (const MUSICIAN_STYLE& m : b.musicians) {
                s.store += std::string("  ") + m.name + " [" + m.style_patch + "] level " +
                           std::to_string(m.style_level_offset) + " pan " + std::to_string(m.pan) + "\n";
                dump_vorbins(m.grooves, "groove", s.store);
                dump_vorbins(m.transitions, "transition", s.store);
            }
        }
    for (int t = 0; t < song.m_tracks.count(); ++t) {
        const CSongTrack& track = *song.m_tracks.get_at(t);
        s.tracks += std::to_string(t + 1) + " \"" + track.m_name + "\" kind " + std::to_string(track.m_kind) + " level " +
                    std::to_string(track.m_level) + " patch " + std::to_string(track.m_patch) + " mute " +
                    std::to_string(track.m_mute) + " events " + std::to_string(track.m_event_list.count()) + "\n";
    }
    dump_events(song.m_chord_list, s.chords);
    // Without a tree view the text stays empty. Compare snapshots taken with the same tree view,
    // or its opening and closing will read as a change of the tree.
    if (tree_view)
        s.tree = std::to_string(tree_view->item_count()) + " nodes, node " + std::to_string(tree_view->selected_id()) +
                 " selected";
    s.modified = doc.IsModified();
    if (CUndoManager* undo = doc.get_undo_manager()) s.undo_steps = undo->undo_count();
    return s;
}

std::string SONG_STATE::changes_since(const SONG_STATE& b, const std::set<std::string>& in_sight) const {
    std::string changes;
    const auto note = [&](const std::string& what) { changes += (changes.empty() ? "" : "; ") + what; };
    const auto differs = [&](const std::string& now, const std::string& was, const char* part, const char* what) {
        if (now == was || in_sight.count(part)) return;
        // The first line that differs.
        std::size_t at = 0;
        while (at < now.size() && at < was.size() && now[at] == was[at]) ++at;
        const std::size_t from = was.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t start = from == std::string::npos ? 0 : from + 1;
        const auto line = [&](const std::string& text) {
            // A text that ends before this line reads "(nothing)", as when a track is added at the
            // end. For a last line without a break, find() gives npos and substr() takes the rest.
            return start < text.size() ? text.substr(start, text.find('\n', start) - start) : std::string("(nothing)");
        };
        note(std::string(what) + " changed: \"" + line(was) + "\" became \"" + line(now) + "\"");
    };
    differs(tree, b.tree, "tree", "the style tree");
    differs(tracks, b.tracks, "tracks", "the tracks");
    differs(chords, b.chords, "chords", "the chords");
    differs(store, b.store, "store", "the style store");
    // The mark stands for the undo steps and the modified flag together, so both checks below are
    // skipped at once.
    if (in_sight.count("mark")) return changes;
    if (undo_steps != b.undo_steps) note("undo steps " + std::to_string(b.undo_steps) + " -> " + std::to_string(undo_steps));
    if (modified != b.modified) note("the song marked changed");
    return changes;
}

int faults() {
    // There is a current test only while one is running, so call this from inside a test.
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int n = 0;
    // failed() is true for fatal and non-fatal failures alike and adds 1; other results add 0.
    for (int i = 0; i < result->total_part_count(); ++i) n += result->GetTestPartResult(i).failed();
    return n;
}

TARGET song_window_target(CVorbelDoc* doc, const std::vector<wxView*>& views, std::size_t kind, wxView* walked,
                          wxView* beside) {
    const std::vector<focus_test::WINDOW_KIND>& kinds = focus_test::window_kinds();
    const std::string& name = kinds[kind].name;
    TARGET t;
    t.name = name;
    t.doc = doc;
    t.view = walked;
    for (wxView* v : views)
        if (auto* tree = dynamic_cast<CSongTreeView*>(v)) t.tree_view = tree;
    // The other pane is of the first kind, or of the second when the first is the one being
    // walked, so `beside` must be a view of that kind. The lambda below keeps this pointer and
    // `beside`, and both must outlive the target.
    const focus_test::WINDOW_KIND* pane = &kinds[kind == 0 ? 1 : 0];
    t.from_other_pane = [beside, pane] {
        focus_test::click(pane->clicked(*beside), pane->click_point(*beside));
        // The click alone is not enough: the view becomes active only once the events have been
        // handled.
        gui_test::pump_until([beside] { return wxGetApp().get_active_view() == beside; });
    };
    // A window of another name leaves the set empty, which means its controls show no part of the
    // song.
    if (name == "tracks" || name == "event list" || name == "piano roll") t.shown = {"tracks"};
    if (name == "chord sheet") t.shown = {"chords"};
    if (name == "style editor") t.shown = {"store"};
    return t;
}

int type_table_keys(const TARGET& target, const std::vector<TABLE_KEY>& keys, const KEYS_AT& at, Closer& closer,
                    std::string& typed) {
    int cases = 0;
    const focus_test::PlayRequests plays;   // Space asks; no song plays
    for (const TABLE_KEY& k : keys) {
        // Taken anew for each key, so a change is put down to the key just typed and not to an
        // earlier one.
        const SONG_STATE before = song_state(*target.doc, target.tree_view);
        const int played = plays.count;
        gui_test::key(k.code, k.modifiers);
        gui_test::pump_until_idle();
        // Empties the Closer's list for the next key. Titles noted before the first key would be
        // blamed on that key, so a caller should take them beforehand.
        const std::vector<std::string> dialogs = closer.take_dialogs();
        target.doc->song().stop_if_playing();
        ++cases;
        typed += " " + k.keys;
        const std::string changes = song_state(*target.doc, target.tree_view).changes_since(before, at.in_sight);
        if (!changes.empty()) ADD_FAILURE() << at.where << ", then " << k.keys << " (" << k.item << "): " << changes;
        if (plays.count != played && at.button)
            ADD_FAILURE() << at.where << ", then " << k.keys << ": the song was asked to play, the button not pressed";
        if (!at.takes_keys && !k.opens_dialog)
            for (const std::string& d : dialogs) ADD_FAILURE() << at.where << ", then " << k.keys << " (" << k.item << ") opened " << d;
        // After a change or a switch to another view, the next keys would no longer be typed in
        // the situation that at.where describes. The key that ends the loop is already counted and
        // appended to `typed`.
        if (!changes.empty() || (at.in_window && wxGetApp().get_active_view() != target.view)) break;
    }
    return cases;
}

// ---- what opens ------------------------------------------------------------------------

Closer::Closer() {
    // Two means are needed: the hook hears of modal dialogs, while popup menus do not pass through
    // it and are looked for by the timer every 50 milliseconds.
    wxModalDialogHook::Register();
    Start(50);
}

Closer::~Closer() {
    // Ends the ticks first, so that Notify() is not called on an object being taken down.
    Stop();
    wxModalDialogHook::Unregister();
}

// Hands out the list and leaves an empty one in its place in a single step.
std::vector<std::string> Closer::take_dialogs() { return std::exchange(m_dialogs, {}); }

int Closer::Enter(wxDialog* dialog) {
    // Lets a single dialog through: the flag is cleared before returning, so the next one is
    // cancelled again unless the caller sets it anew. The title of a dialog let through is not
    // noted.
    if (pass_next) {
        pass_next = false;
        return wxID_NONE;
    }
    m_dialogs.push_back("\"" + dialog->GetTitle().utf8_string() + "\"");
    // Any answer other than wxID_NONE becomes the result of ShowModal() without the dialog being
    // shown, so the code that opened it goes on as if the user had cancelled.
    return wxID_CANCEL;
}

void Closer::Notify() {
    // Without a menu up, the Escape would go to whatever owns the keys and disturb the walk. A
    // menu still up at the next tick gets another one.
    if (!gui_test::menu_up()) return;
    ++m_menus;
    wxUIActionSimulator().Char(WXK_ESCAPE);
}

}  // namespace key_walker
