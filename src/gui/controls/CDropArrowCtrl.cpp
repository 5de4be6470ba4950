/*
 * Turns a mouse press on the arrow into one pass through a menu: the subclass fills it, the arrow
 * shows pressed while it is open, the subclass handles the choice and the focus returns to the
 * edit.
 */
#include "gui/controls/CDropArrowCtrl.h"

#include "gui/controls/CPopupMenu.h"
#include "gui/controls/CValueEdit.h"

#include <wx/utils.h>

CDropArrowCtrl::CDropArrowCtrl(CValueEdit* buddy, wxWindowID id, bool on_left, int width)
    : CValueEditCompanion(buddy, id, on_left, width, 139, 140, 141) {
    Bind(wxEVT_LEFT_DOWN, &CDropArrowCtrl::on_press, this);
    // A quick second press arrives as a double click, not as another button-down, and must open
    // the menu too.
    Bind(wxEVT_LEFT_DCLICK, &CDropArrowCtrl::on_press, this);
    Bind(wxEVT_RIGHT_DOWN, &CDropArrowCtrl::on_press, this);
    Bind(wxEVT_RIGHT_DCLICK, &CDropArrowCtrl::on_press, this);
}

void CDropArrowCtrl::on_press(wxMouseEvent& event) {
    // A press of one button while the other is held is ignored.
    const bool left = event.GetEventType() == wxEVT_LEFT_DOWN || event.GetEventType() == wxEVT_LEFT_DCLICK;
    if (left ? event.RightIsDown() : event.LeftIsDown()) return;
    open_menu();
}

void CDropArrowCtrl::open_menu() {
    CPopupMenu menu;
    menu.create();
    if (!fill_menu(menu)) return;
    set_pressed(true);
    // Paints the pressed look now, before the menu takes over.
    Update();
    const int chosen = menu.track_at_window(true, POPUP_LEFT_EDGE | POPUP_RIGHT_ALIGN, this, this);
    on_menu_choice(chosen);
    set_pressed(false);
    m_buddy->focus_entry();
}

bool CDropArrowCtrl::negatives_allowed() const { return !m_buddy->has_range() || m_buddy->range_min() < 0; }

void CDropArrowCtrl::write_choice(int value) {
    // Control is read here, after the choice, not when the menu opens.
    if (negatives_allowed() && wxGetKeyState(WXK_CONTROL)) value = -value;
    m_buddy->set_value(value);
}
