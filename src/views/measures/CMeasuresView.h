#pragma once
// The song as a chord sheet, in its own frame: the position read-out strip above the
// sheet (CMeasuresCanvas), answering the document's update hints.
#include "app/ui/CSongWindowView.h"

class CChordPositionReadout;
class CMeasuresCanvas;
class CMeasuresToolBar;
class CSong;
class CVorbelDoc;

class CMeasuresView : public CSongWindowView {
public:
    CMeasuresView() = default;
    ~CMeasuresView() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    bool OnClose(bool delete_window) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    std::string frame_title() const override;

    CVorbelDoc* doc() const;
    CSong* song() const;
    CMeasuresCanvas* canvas() const { return m_canvas; }
    CChordPositionReadout* readout() const { return m_readout; }
    CMeasuresToolBar* toolbar() const { return m_toolbar; }

protected:
    void create_content(wxWindow* frame) override;

private:
    CMeasuresCanvas* m_canvas = nullptr;
    CChordPositionReadout* m_readout = nullptr;
    CMeasuresToolBar* m_toolbar = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CMeasuresView);
};
