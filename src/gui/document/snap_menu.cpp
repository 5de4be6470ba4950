/*
 * Shows the snap menu and turns the choice into an on flag and a clock count.
 * choose_snap_from_menu() fills and tracks the menu, then apply_snap_choice() writes the result
 * through the two references.
 */
#include "gui/document/snap_menu.h"

#include "gui/controls/CPopupMenu.h"
#include "gui/controls/shared_dialogs.h"
#include "core/document/snap_values.h"

#include <wx/gdicmn.h>

void fill_snap_menu(CPopupMenu& menu, int snap_on, int snap_clocks) {
    menu.create();
    for (const SNAP_MENU_ITEM& item : snap_menu_items()) {
        // Command 0 marks a separator in the item table.
        if (item.command == 0) menu.append_separator();
        else menu.append(item.text, item.command);
    }
    menu.check(snap_checked_command(snap_on != 0, snap_clocks), true);
}

bool apply_snap_choice(int command, int& snap_on, int& snap_clocks) {
    if (command != SNAP_OTHER_COMMAND) return apply_snap_command(command, snap_on, snap_clocks);
    // The prompt edits a copy, so Cancel leaves the caller's clocks as they were.
    int clocks = snap_clocks;
    if (!enter_number(clocks, "Snap clocks", "Enter snap clocks:", 0, SNAP_CLOCKS_MAX, SNAP_CLOCKS_HELP_ID))
        return false;
    apply_other_snap_clocks(clocks, snap_on, snap_clocks);
    return true;
}

bool choose_snap_from_menu(int& snap_on, int& snap_clocks, bool left_button, int flags, wxWindow* owner,
                           const wxPoint* point, wxWindow* anchor) {
    CPopupMenu menu;
    fill_snap_menu(menu, snap_on, snap_clocks);
    int chosen = -1;
    if (anchor)
        chosen = menu.track_at_window(left_button, flags, anchor, owner);
    else if (point)
        chosen = menu.track(point->x, point->y, left_button, flags, owner);
    else
        chosen = menu.track_at_cursor(left_button, flags, owner);
    // A negative result means that nothing was chosen, and the setting is then not touched.
    return chosen >= 0 && apply_snap_choice(chosen, snap_on, snap_clocks);
}
