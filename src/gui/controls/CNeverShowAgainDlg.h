#pragma once
// A message with a "Never show this message again" check box, for notices and
// questions the user can silence. The caller stores m_check_state into the
// setting that guards the message.
#include <wx/dialog.h>

#include <string>

class wxCheckBox;
class wxStaticText;
class wxButton;

class CNeverShowAgainDlg : public wxDialog {
public:
    static constexpr int ID_MESSAGE = 5683;
    static constexpr int ID_CHECK = 5684;

    explicit CNeverShowAgainDlg(wxWindow* parent = nullptr);

    void set_check_box_text(const std::string& text) { m_check_box_text = text; }
    void set_ok_text(const std::string& text) { m_ok_text = text; }
    void set_cancel_text(const std::string& text) { m_cancel_text = text; }

    // Runs the dialog; IDOK or IDCANCEL.
    int show(const std::string& caption, const std::string& message, bool show_cancel);

    wxCheckBox* m_check_box = nullptr;
    wxStaticText* m_message_static = nullptr;
    wxButton* m_ok_button = nullptr;
    wxButton* m_cancel_button = nullptr;
    int m_check_state = 0;
    std::string m_check_box_text;
    std::string m_message_text;
    std::string m_caption_text;
    bool m_show_cancel = true;
    std::string m_ok_text;
    std::string m_cancel_text;

    // Puts the texts and the check state into the controls (done when the dialog opens).
    void init_controls();
};
