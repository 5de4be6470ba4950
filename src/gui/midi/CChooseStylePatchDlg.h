#pragma once
// "Choose Style Patch": picks one record of the global style patch table by name.
#include "gui/controls/CTemplateDialog.h"
#include "core/midi/style_patches.h"

#include <string_view>

class wxListBox;

inline constexpr int CHOOSE_STYLE_PATCH_LIST_ID = 5109;
inline constexpr int CHOOSE_STYLE_PATCH_HELP_TOPIC = 48;

class CChooseStylePatchDlg : public CTemplateDialog {
public:
    explicit CChooseStylePatchDlg(wxWindow* parent);

    int m_initial = -1;               // preselected record, -1 for none
    STYLE_PATCH* m_chosen = nullptr;  // after OK

protected:
    void on_init() override;
    void on_ok() override;

private:
    wxListBox* list() const;
};

// The record the user chose, the one named `current` preselected; null when the
// table is empty (after the warning) or after Cancel.
STYLE_PATCH* choose_style_patch(wxWindow* parent, std::string_view current);
