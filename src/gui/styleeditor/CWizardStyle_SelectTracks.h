#pragma once
// Select Tracks: a check list of the song's tracks, the ticked ones the sources of the
// new band style.
#include "gui/styleeditor/CWizardStylePage.h"

class wxCheckListBox;

class CWizardStyle_SelectTracks : public CWizardStylePage {
public:
    CWizardStyle_SelectTracks(wxWindow* parent, CWizardStyleChildFrame* frame);
    wxCheckListBox* track_list() const;

protected:
    void on_initial_update() override;

private:
    void fill_rows();
    void store_checks();
    void on_next();
};
