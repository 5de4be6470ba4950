#pragma once
// The song window that File New and Open show: a bare tracks window until the
// tracks view of the grid views takes its place in the templates. It lists the
// song's name and shows the song in an AUI child frame of the main window.
#include "platform/platform_post.h"

#include <wx/docview.h>

class wxStaticText;

class CSongWindowView : public wxView {
public:
    CSongWindowView() = default;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC* dc) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool delete_window) override;
    void OnActivateView(bool activate, wxView* activated, wxView* deactivated) override;
    void OnChangeFilename() override;

    // The handle through which the engine posts to this window.
    plat::WindowHandle engine_window() const { return m_engine_window; }

private:
    wxStaticText* m_label = nullptr;
    plat::WindowHandle m_engine_window = 0;

    wxDECLARE_DYNAMIC_CLASS(CSongWindowView);
};
