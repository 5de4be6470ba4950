#pragma once
// The snap value menu of the piano roll's snap button and the measures view, built in
// code from the table of document/snap_values.h: it checks the current setting and
// stores the choice.
class CPopupMenu;
class wxPoint;
class wxWindow;

// Shows the menu at the anchor window (else at the screen point, else at the mouse
// cursor) and stores the choice: "&No Snap" turns snap off, a note value sets its
// clocks, "Other..." asks for a number (0 turns snap off). True when a value was
// chosen; a dismissed menu or a cancelled number changes nothing.
bool choose_snap_from_menu(int& snap_on, int& snap_clocks, bool left_button, int flags, wxWindow* owner,
                           const wxPoint* point = nullptr, wxWindow* anchor = nullptr);

// The menu's items with the setting's item checked.
void fill_snap_menu(CPopupMenu& menu, int snap_on, int snap_clocks);
// What choosing a command does to the setting (the number prompt for "Other...").
bool apply_snap_choice(int command, int& snap_on, int& snap_clocks);
