#pragma once
// The Style Builder's first page: create a new band style or edit one of the song's;
// it also acts on the start request another window left for it.
#include "gui/styleeditor/CWizardStylePage.h"

inline constexpr int SB_MAIN_CREATE_ID = 6180;
inline constexpr int SB_MAIN_EDIT_ID = 6182;

class CWizardStyle_Main : public CWizardStylePage {
public:
    CWizardStyle_Main(wxWindow* parent, CWizardStyleChildFrame* frame);

    void on_create();
    void on_edit();
    // The start requests, acted on after the initial update returned.
    void start_midi();
    void start_create();
    void start_band_style();

protected:
    void on_initial_update() override;
};
