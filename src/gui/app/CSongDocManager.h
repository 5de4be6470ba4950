#pragma once
// The document manager of the songs: every kind of song file the Open dialog lists
// (".cmp", ".cmt", ".vls", Standard MIDI Files) opens in the tracks window, whose
// document reads it by its extension; the recent-file list holds ten entries above
// Exit, and a recent file that fails to open leaves the list without a second message.
#include <wx/docview.h>

class CSongDocManager : public wxDocManager {
public:
    CSongDocManager();

    wxFileHistory* OnCreateFileHistory() override;
    // The first visible template (the tracks window) for any path.
    wxDocTemplate* FindTemplateForPath(const wxString& path) override;
    void OnMRUFileNotExist(unsigned n, const wxString& filename) override;

private:
    void on_recent_file(wxCommandEvent& event);
};
