#pragma once
// How the controls of a dialog template fit the toolkit: the templates were drawn for
// controls as tall as their text plus a few pixels, and GTK's theme pads its entries,
// drop lists, buttons and check boxes well past that. Windows built from templates ask
// for the compact look, and any control still taller than its place, or a drop list
// whose template height was its dropped list, takes its own natural height.
#include "gui/controls/dialog_template.h"

#include <wx/gdicmn.h>

class wxWindow;

// A template rectangle in pixels of `window`'s font: each edge is mapped, as the
// original platform did, so that adjacent items meet and a bottom item ends at the
// client's edge whatever the rounding.
wxRect dialog_rect_to_pixels(const wxWindow* window, const DLG_RECT& rect);

// Gives the native controls inside `container` (a dialog, page or form) the compact look.
void use_compact_controls(wxWindow* container);
struct BUILT_ITEM {
    DIALOG_ITEM item;
    wxWindow* control;
};
// After every item's control was made at its template place:
// - a control that needs more height than its place gets its natural height, centred on
//   the place; drop lists and combo boxes always take theirs;
// - a check box or radio button two or more lines tall breaks its text at its width;
// - a check box, radio button, text or push button whose text is wider than its place
//   grows to the right into free room (up to the next item on its line, the edge of its
//   group box or of the parent).
void fit_template_items(wxWindow* parent, const std::vector<BUILT_ITEM>& items);

// An item whose content needs `extra` pixels more than its template gives: it grows to
// the right, the items of its column (same left and right edges) grow with it and what
// lies within them stays centred, the items right of it move along and the parent grows
// by as much.
void widen_template_item(wxWindow* parent, wxWindow* item, int extra);
