#pragma once
// Every mouse button pressed in a top-level window, as the toolkit delivers it, before
// any widget handles it. wx reports no press on a scroll bar, on a greyed control or on
// a tool button that takes the press itself; here each of them is seen.
#include <wx/gdicmn.h>

class wxWindow;

struct PRESS {
    wxWindow* window = nullptr;   // the innermost window holding the widget pressed
    wxPoint at;                   // screen coordinates
    bool on_scroll_bar = false;   // the widget pressed is one of the window's scroll bars
    int button = 1;               // 1 left, 2 middle, 3 right
};

using PRESS_HANDLER = void (*)(const PRESS& press);

// Reports each press inside `top` to `handler` (once for each window and handler,
// however often asked).
void watch_presses(wxWindow* top, PRESS_HANDLER handler);
