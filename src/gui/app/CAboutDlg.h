#pragma once
// Help > About: the program's title and version, the maker's notice and web address.
#include <wx/dialog.h>

class wxStaticText;

class CAboutDlg : public wxDialog {
public:
    static constexpr int ID_TITLE_VERSION = 5000;
    static constexpr int ID_NOTICE = 6209;
    static constexpr const char* WEB_ADDRESS = "https://www.halvern.example/vorbel";

    explicit CAboutDlg(wxWindow* parent);

    wxStaticText* m_notice = nullptr;
    wxStaticText* m_title_version = nullptr;
};
