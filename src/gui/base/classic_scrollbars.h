#pragma once
// Scrollbars beside a window's client area rather than over it.
class wxWindow;

// GTK's overlay scrollbars lie over the right and bottom edges of the client area and
// widen under the pointer, so a click on the end of a row's last measure scrolls instead.
// A canvas whose click targets run to its edges takes its scrollbars out of its client
// area, as its layout and hit tests expect. Call once the window is created.
void use_classic_scrollbars(wxWindow* window);
