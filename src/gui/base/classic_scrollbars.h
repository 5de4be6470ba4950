#pragma once
// Scrollbars beside a window's client area rather than over it, and scrolling a window
// whose children are not all shown.
#include <functional>

class wxWindow;

// GTK's overlay scrollbars lie over the right and bottom edges of the client area and
// widen under the pointer, so a click on the end of a row's last measure scrolls instead.
// A canvas whose click targets run to its edges takes its scrollbars out of its client
// area, as its layout and hit tests expect. Call once the window is created.
void use_classic_scrollbars(wxWindow* window);

// A left press on the trough of the window's vertical scroll bar, above or below its
// thumb, calls `page` (true: down) in place of GTK's own jump of the thumb to the
// pointer, which wx reports as a drag of the thumb. A press on the thumb drags it.
void page_on_trough_press(wxWindow* window, std::function<void(bool down)> page);

// wxWidgets 3.2 moves every child widget by hand as a window scrolls, the hidden ones too,
// which GTK refuses with a critical warning each (a form with a hidden control, scrolled
// by its bar or to a control that takes the keys). Runs `scroll` with the window's hidden
// children shown to the toolkit but kept unmapped, so never drawn, then hidden again.
void scroll_past_hidden_children(wxWindow* window, const std::function<void()>& scroll);
