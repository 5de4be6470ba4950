#pragma once
// "Choose": one item of a list. The caller sets the prompt, the title and, to
// preselect, m_selection (-1 none), runs it with the items and reads m_selection
// after IDOK (then always a valid index). OK without a selection is refused.
#include "gui/controls/CTemplateDialog.h"

#include <string>
#include <vector>

inline constexpr int CHOOSE_PROMPT_ID = 5230;
inline constexpr int CHOOSE_LIST_ID = 5231;

class CChooseDlg : public CTemplateDialog {
public:
    explicit CChooseDlg(wxWindow* parent);

    std::string m_prompt;
    int m_selection = -1;
    std::string m_title;
    const std::vector<std::string>* m_items = nullptr;   // not owned

    // IDOK or IDCANCEL.
    int run(const std::vector<std::string>& items);

protected:
    void on_init() override;
    void on_ok() override;
};
