#pragma once
// "Enter Text": a prompt and a value edit holding a line of text, or in clock mode a
// clock length with the note-value picker. enter_text, enter_text_buffer and
// enter_clocks (shared_dialogs.h) run it.
#include "gui/controls/CTemplateDialog.h"

#include <string>

inline constexpr int ENTER_TEXT_EDIT_ID = 5503;
inline constexpr int ENTER_TEXT_PROMPT_ID = 5504;

class CEnterTextDlg : public CTemplateDialog {
public:
    explicit CEnterTextDlg(wxWindow* parent);

    std::string m_title;
    int m_help_id = -1;
    std::string m_text;
    bool m_clock_mode = false;
    std::string m_prompt;

protected:
    void on_init() override;
    void on_ok() override;
};
