#pragma once
// The application object: start-up, shut-down, the document templates and the
// operations on the active song.
#include <wx/app.h>
#include <wx/docview.h>

#include <memory>

class wxSingleInstanceChecker;
class CMainFrame;

class CMainApp : public wxApp {
public:
    CMainApp();
    ~CMainApp() override;

    bool OnInit() override;
    int OnExit() override;

    CMainFrame* main_frame() const { return m_main_frame; }
    wxDocManager* doc_manager() const { return m_doc_manager; }

private:
    wxDocManager* m_doc_manager = nullptr;
    CMainFrame* m_main_frame = nullptr;
};

wxDECLARE_APP(CMainApp);
