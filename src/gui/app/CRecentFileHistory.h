#pragma once
// The recent-file list of the File menu, shown between the file commands and Exit (wx's
// own list appends its entries at the end of the menu, below Exit).
#include <wx/filehistory.h>

class wxMenuItem;

class CRecentFileHistory : public wxFileHistory {
public:
    static constexpr int FILE_COUNT = 10;
    CRecentFileHistory() : wxFileHistory(FILE_COUNT) {}

    void AddFileToHistory(const wxString& file) override;
    void RemoveFileFromHistory(size_t i) override;
    void UseMenu(wxMenu* menu) override;
    void RemoveMenu(wxMenu* menu) override;
    void AddFilesToMenu() override;
    void AddFilesToMenu(wxMenu* menu) override;

private:
    // Puts one item per file, and a separator after them, just above Exit.
    void refresh_menu();

    wxMenu* m_menu = nullptr;
    wxMenuItem* m_separator = nullptr;
};
