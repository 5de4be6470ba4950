/*
 * Wraps the platform's folder dialog so that it always has a path to report, and offers a single
 * modal call that takes and returns UTF-8 strings.
 */
#include "gui/controls/CFolderBrowser.h"

#include "gui/base/window_placement.h"
#include <wx/app.h>

CFolderBrowser::CFolderBrowser(wxWindow* owner, const wxString& title, const wxString& start_folder)
    : wxDirDialog(owner, title, start_folder, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST), m_set_path(start_folder) {}

wxString CFolderBrowser::GetPath() const {
    const wxString chosen = wxDirDialog::GetPath();
    return chosen.empty() ? m_set_path : chosen;
}

void CFolderBrowser::SetPath(const wxString& path) {
    m_set_path = path;
    wxDirDialog::SetPath(path);
}

bool CFolderBrowser::browse(const std::string& start_folder, wxWindow* owner, const std::string& title,
                            std::string& chosen) {
    // Settled first, because the owner serves as both parent and placement reference.
    if (!owner && wxTheApp) owner = wxTheApp->GetTopWindow();
    CFolderBrowser browser(owner, wxString::FromUTF8(title), wxString::FromUTF8(start_folder));
    place_over_owner(&browser, owner);
    // Cancelling leaves the caller's string untouched.
    if (browser.ShowModal() != wxID_OK) return false;
    chosen = browser.GetPath().utf8_string();
    // An empty path counts as no choice, even after OK.
    return !chosen.empty();
}
