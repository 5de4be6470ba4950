#include "app/ui/CMainFrame.h"

#include "app/message_boxes.h"

CMainFrame* g_main_frame = nullptr;

CMainFrame::CMainFrame(wxDocManager* manager)
    : CMainFrameBase(manager, nullptr, wxID_ANY, APPLICATION_TITLE, wxDefaultPosition, wxSize(1200, 800)) {
    g_main_frame = this;
}

CMainFrame::~CMainFrame() {
    if (g_main_frame == this) g_main_frame = nullptr;
}
