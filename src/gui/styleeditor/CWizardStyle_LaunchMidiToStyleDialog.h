#pragma once
// Create Style From MIDI Data: hands the riff measures, tracks and reference chord to
// the document's MIDI To Style and closes the Style Builder.
#include "gui/styleeditor/CWizardStylePage.h"

class CWizardStyle_LaunchMidiToStyleDialog : public CWizardStylePage {
public:
    CWizardStyle_LaunchMidiToStyleDialog(wxWindow* parent, CWizardStyleChildFrame* frame);

protected:
    void on_initial_update() override;

private:
    void on_create_style();
};
