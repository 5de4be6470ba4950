#include "gui/app/CSongDocManager.h"

#include "gui/app/CMainApp.h"
#include "gui/app/CRecentFileHistory.h"

// Initialised here, not by the base, so that the base makes our recent-file list.
CSongDocManager::CSongDocManager() : wxDocManager(0, false) {
    Initialize();
    // wx answers only nine recent files; the list holds ten.
    Bind(wxEVT_MENU, &CSongDocManager::on_recent_file, this, wxID_FILE1, wxID_FILE1 + CRecentFileHistory::FILE_COUNT - 1);
}

wxFileHistory* CSongDocManager::OnCreateFileHistory() { return new CRecentFileHistory; }

wxDocTemplate* CSongDocManager::FindTemplateForPath(const wxString&) {
    for (wxDocTemplate* t : GetTemplatesVector())
        if (t->IsVisible()) return t;
    return nullptr;
}

void CSongDocManager::OnMRUFileNotExist(unsigned n, const wxString&) { RemoveFileFromHistory(n); }

// The song's own message has told the user why a recent file did not open; it leaves the list.
void CSongDocManager::on_recent_file(wxCommandEvent& event) {
    const unsigned n = static_cast<unsigned>(event.GetId() - wxID_FILE1);
    wxFileHistory* history = GetFileHistory();
    if (!history || n >= history->GetCount()) return;
    const wxString path = history->GetHistoryFile(n);
    if (!wxGetApp().open_document_file(path.utf8_string())) OnMRUFileNotExist(n, path);
}
