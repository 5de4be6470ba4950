/*
 * Creates the document manager before the frame that needs it, and deletes it at exit, once the
 * windows are gone.
 */
#include "app/ui/CMainApp.h"

#include "app/ui/CMainFrame.h"

CMainApp::CMainApp() = default;
CMainApp::~CMainApp() = default;

bool CMainApp::OnInit() {
    m_doc_manager = new wxDocManager;
    m_main_frame = new CMainFrame(m_doc_manager);
    SetTopWindow(m_main_frame);
    m_main_frame->Show();
    return true;
}

int CMainApp::OnExit() {
    delete m_doc_manager;
    m_doc_manager = nullptr;
    return wxApp::OnExit();
}
