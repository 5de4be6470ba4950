#pragma once
// A combo item of a dialog table made as the program's read-only combo box.
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CTemplateDialog.h"

inline CTemplateDialog::ItemFactory color_combo_item() {
    return [](wxWindow* parent, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) -> wxWindow* {
        return new CColorComboBox(parent, item.id, pos, size, wxCB_READONLY);
    };
}
