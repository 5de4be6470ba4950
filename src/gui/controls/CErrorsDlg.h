#pragma once
// "Errors": a block of error lines to read, with OK. The caller sets m_text and, for
// its own title, m_caption, and runs it.
#include "gui/controls/CTemplateDialog.h"

#include <string>

inline constexpr int ERRORS_TEXT_ID = 5624;

class CErrorsDlg : public CTemplateDialog {
public:
    explicit CErrorsDlg(wxWindow* parent);

    std::string m_text;
    std::string m_caption;

protected:
    void on_init() override;
};
