#pragma once
// What the focus tests share: one song with every kind of window open, each reached
// by real clicks and keys on the display, and what each window shows it received.
#include "gui_test_support.h"

#include "gui/base/shell_hooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class CGridViewBase;
class CVorbelDoc;
class wxView;
class wxWindow;

namespace focus_test {

// The displayed column of a grid's column type, -1 when none; the middle of the cell of
// that row and column type (client coordinates).
int grid_column(const CGridViewBase& grid, int type);
wxPoint cell_centre(const CGridViewBase& grid, int row, int type);

// The window's class and place, for a failure's message.
std::string describe(const wxWindow* w);
// The letters and digits of the text, for a test's name.
std::string alnum(const std::string& text);

// Counts the songs the keys ask to play (none plays).
struct PlayRequests {
    int count = 0;
    SHELL_HOOKS saved = g_shell_hooks;
    PlayRequests() {
        g_shell_hooks.play_song = [this](CVorbelDoc*) { ++count; };
    }
    ~PlayRequests() { g_shell_hooks = saved; }
};

// A real click of the display's mouse at a point of the window (client coordinates).
void click(wxWindow* window, const wxPoint& at, int button = wxMOUSE_BTN_LEFT);
// A key on the display's keyboard, as the focused window gets it.
void key(int code, int modifiers = wxMOD_NONE);
// Characters typed on the display's keyboard.
void type(const std::string& text);

// One kind of song window, as the walker reaches it.
struct WINDOW_KIND {
    std::string name;
    wxView* (*open)(CVorbelDoc& doc) = nullptr;
    // The window and point (client coordinates) a user clicks into.
    wxWindow* (*clicked)(wxView& view) = nullptr;
    wxPoint (*click_point)(wxView& view) = nullptr;
    // Types keys the window takes (the n-th visit types other ones); what arrived, or an
    // empty text when nothing did.
    std::string (*type_keys)(wxView& view, int visit) = nullptr;
    // Opens the window's context menu with the right button at the click point: empty
    // when it shows the window's own states, else what is wrong (null: no context menu).
    std::string (*context_menu)(wxView& view) = nullptr;
};

// Every kind of window the View, Window and Styles menus open on one song.
const std::vector<WINDOW_KIND>& window_kinds();

// A new song with a MIDI track holding a note, a progression style change, and every
// kind of window open on it; closed unsaved at the end.
class SongWindows : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    wxView* view_of(const WINDOW_KIND& kind) const;
    // The two windows one above the other in panes of their own, each its pane's page.
    void arrange(wxView* upper, wxView* lower);
    // The window of the kind (its index in window_kinds()) arranged over the tracks window,
    // the tracks window over the chord sheet; the lower one in `beside`.
    wxView* arrange_over_other(std::size_t kind, wxView*& beside);
    // The song closed and made anew, its windows open again (a walk goes on after a fault).
    void renew();

    CVorbelDoc* doc = nullptr;
    std::vector<wxView*> views;   // in the order of window_kinds()
};

}  // namespace focus_test
