#pragma once
// The Style Builder's view: the one view of its frame, which shows the pages and
// passes the song's update hints on to the page shown.
#include "gui/base/CSongWindowView.h"

class CWizardStyleChildFrame;

class CWizardStyleView : public CSongWindowView {
public:
    CWizardStyleView() = default;

    std::string frame_title() const override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    CWizardStyleChildFrame* wizard_frame() const;

protected:
    CSongChildFrame* new_frame() const override;
    void create_content(wxWindow* frame) override;

    wxDECLARE_DYNAMIC_CLASS(CWizardStyleView);
};
