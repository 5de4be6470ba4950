#pragma once
// The folder browser behind the path object: the desktop's folder chooser, starting
// at a folder and titled with the instruction above the folders.
#include <wx/dirdlg.h>

#include <string>

class CFolderBrowser : public wxDirDialog {
public:
    CFolderBrowser(wxWindow* owner, const wxString& title, const wxString& start_folder);

    // The folder chosen; until the user has chosen one, the folder last set (GTK
    // reports its own choice only after OK).
    wxString GetPath() const override;
    void SetPath(const wxString& path) override;

    // Runs a browser; true with the chosen folder on OK. A null owner means the main window.
    static bool browse(const std::string& start_folder, wxWindow* owner, const std::string& title,
                       std::string& chosen);

private:
    wxString m_set_path;
};
