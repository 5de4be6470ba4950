#include "gui/app/CRecentFileHistory.h"

#include "core/app/recent_file_names.h"

#include <wx/filename.h>
#include <wx/menu.h>

// A name that opens nothing (a song never saved, a file since removed) is not listed.
void CRecentFileHistory::AddFileToHistory(const wxString& file) {
    if (!wxFileName::FileExists(file)) return;
    wxFileHistory::AddFileToHistory(file);
    refresh_menu();
}

void CRecentFileHistory::RemoveFileFromHistory(size_t i) {
    wxFileHistory::RemoveFileFromHistory(i);
    refresh_menu();
}

// The menu is kept here, not in the base's list, so the base never appends to it.
void CRecentFileHistory::UseMenu(wxMenu* menu) {
    m_menu = menu;
    m_separator = nullptr;
    refresh_menu();
}

void CRecentFileHistory::RemoveMenu(wxMenu* menu) {
    if (menu == m_menu) m_menu = nullptr;
}

void CRecentFileHistory::AddFilesToMenu() { refresh_menu(); }
void CRecentFileHistory::AddFilesToMenu(wxMenu* menu) {
    if (menu == m_menu) refresh_menu();
}

void CRecentFileHistory::refresh_menu() {
    if (!m_menu) return;
    for (int i = 0; i < GetMaxFiles(); ++i)
        if (wxMenuItem* item = m_menu->FindChildItem(GetBaseId() + i)) m_menu->Destroy(item);
    if (m_separator) m_menu->Destroy(m_separator);
    m_separator = nullptr;
    if (GetCount() == 0) return;
    size_t position = m_menu->GetMenuItemCount();
    m_menu->FindChildItem(wxID_EXIT, &position);
    std::vector<std::string> paths;
    for (size_t i = 0; i < GetCount(); ++i) paths.push_back(GetHistoryFile(i).utf8_string());
    const std::vector<std::string> texts = recent_file_menu_texts(paths, wxFileName::GetHomeDir().utf8_string());
    for (size_t i = 0; i < GetCount(); ++i) {
        wxString label = wxString::FromUTF8(texts[i]);
        label.Replace("&", "&&");
        // The whole path is the item's help, shown in the status bar.
        m_menu->Insert(position++, GetBaseId() + static_cast<int>(i),
                       wxString::Format("&%d %s", static_cast<int>(i + 1) % 10, label), GetHistoryFile(i));
    }
    m_separator = m_menu->InsertSeparator(position);
}
