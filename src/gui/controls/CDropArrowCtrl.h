#pragma once
// A narrow arrow beside a value edit that drops a menu of ready values and writes the
// chosen one into the edit. Subclasses build the menu and act on the choice. When the
// edit takes negative values (no range, or a negative minimum) the menu starts with a
// hint, and a value chosen while Control is held is written negated.
#include "gui/controls/CValueEditCompanion.h"

class CPopupMenu;

class CDropArrowCtrl : public CValueEditCompanion {
public:
    CDropArrowCtrl(CValueEdit* buddy, wxWindowID id, bool on_left, int width);

    // Builds the menu; 0 when there is nothing to show.
    virtual int fill_menu(CPopupMenu& menu) = 0;
    // The chosen command, or -1 when the menu was dismissed.
    virtual void on_menu_choice(int command) = 0;

    // What a press does: the menu at the arrow, the choice, the focus back to the edit.
    void open_menu();

protected:
    bool negatives_allowed() const;
    // Writes the value into the edit, negated when Control is held and negatives are allowed.
    void write_choice(int value);

private:
    void on_press(wxMouseEvent& event);
};
