/*
 * Shows a message box with a check box and an optional Cancel button, sized to its text. The
 * constructor builds the controls once; each call of show stores the texts, lets init_controls put
 * them into the controls and then runs the dialog modally. The check state lives in m_check_state,
 * which is read before opening and follows the box while the dialog is up, so it holds the user's
 * choice afterwards.
 */
#include "gui/controls/CNeverShowAgainDlg.h"

#include "core/base/message_boxes.h"
#include "gui/base/window_placement.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

constexpr int MESSAGE_WIDTH = 194;   // dialog units

}  // namespace

CNeverShowAgainDlg::CNeverShowAgainDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Title", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this);
    m_message_static = new wxStaticText(box->GetStaticBox(), ID_MESSAGE, wxEmptyString);
    m_check_box = new wxCheckBox(box->GetStaticBox(), ID_CHECK, "Never show this message again");
    box->Add(m_message_static, wxSizerFlags(1).Expand().Border());
    box->Add(m_check_box, wxSizerFlags().Border());
    m_ok_button = new wxButton(this, wxID_OK, "OK");
    m_cancel_button = new wxButton(this, wxID_CANCEL, "Cancel");
    m_ok_button->SetDefault();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(m_ok_button, wxSizerFlags().Border(wxRIGHT));
    buttons->Add(m_cancel_button);
    buttons->AddStretchSpacer();
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(box, wxSizerFlags(1).Expand().Border());
    top->Add(buttons, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM));
    SetSizer(top);
    SetEscapeId(wxID_ANY);   // Escape is Cancel, or OK when Cancel is hidden
    // The state changes at the click and not at OK, so a tick stays recorded even when the dialog
    // is then cancelled.
    m_check_box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { m_check_state = e.IsChecked() ? 1 : 0; });
}

void CNeverShowAgainDlg::init_controls() {
    // SetValue sends no wxEVT_CHECKBOX, so m_check_state is not touched here.
    m_check_box->SetValue(m_check_state != 0);
    m_message_static->SetLabel(wxString::FromUTF8(m_message_text));
    // The text breaks at the message's width and the box takes the height of its lines:
    // a one-line question is no larger than it needs, a long message grows downwards.
    const int width = ConvertDialogToPixels(wxSize(MESSAGE_WIDTH, 0)).x;
    m_message_static->Wrap(width);
    // The best height is taken after Wrap, when the label already holds its line breaks.
    m_message_static->SetMinSize(wxSize(width, m_message_static->GetBestSize().y));
    SetTitle(wxString::FromUTF8(m_caption_text));
    // An empty text leaves the label as it is, whether that is the one from the constructor or one
    // set for an earlier showing.
    if (!m_ok_text.empty()) m_ok_button->SetLabel(wxString::FromUTF8(m_ok_text));
    if (!m_cancel_text.empty()) m_cancel_button->SetLabel(wxString::FromUTF8(m_cancel_text));
    if (!m_check_box_text.empty()) m_check_box->SetLabel(wxString::FromUTF8(m_check_box_text));
    m_cancel_button->Show(m_show_cancel);
    // Fit comes after the labels and the hiding of Cancel, because the sizer gives a hidden button
    // no room.
    GetSizer()->Fit(this);
    Layout();
    place_over_owner(this, GetParent());
}

int CNeverShowAgainDlg::show(const std::string& caption, const std::string& message, bool show_cancel) {
    m_caption_text = caption;
    m_message_text = message;
    m_show_cancel = show_cancel;
    init_controls();
    return ShowModal() == wxID_OK ? IDOK : IDCANCEL;
}
