#pragma once
// The main window: the AUI MDI parent that holds every song window, with the one
// shared menu bar, the tool bar and the status bar.
#include <wx/docview.h>
#include <wx/aui/tabmdi.h>

using CMainFrameBase = wxDocParentFrameAny<wxAuiMDIParentFrame>;

class CMainFrame : public CMainFrameBase {
public:
    explicit CMainFrame(wxDocManager* manager);
    ~CMainFrame() override;
};

extern CMainFrame* g_main_frame;
