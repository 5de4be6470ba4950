#pragma once
// "Enter A Number": a prompt and a value edit with spin arrows over the full int range,
// or min..max when neither limit is -1. enter_number (shared_dialogs.h) runs it.
#include "gui/controls/CTemplateDialog.h"

#include <string>

inline constexpr int ENTER_NUMBER_EDIT_ID = 5501;
inline constexpr int ENTER_NUMBER_PROMPT_ID = 5502;

class CEnterNumberDlg : public CTemplateDialog {
public:
    explicit CEnterNumberDlg(wxWindow* parent);

    std::string m_prompt;
    std::string m_title;
    int m_help_id = -1;
    int m_value = 0;
    int m_min = -1;
    int m_max = -1;

    bool has_limits() const { return m_min != -1 && m_max != -1; }
    // The value limited to min..max when there are limits.
    int limited(int value) const;

protected:
    void on_init() override;
    void on_ok() override;
};
