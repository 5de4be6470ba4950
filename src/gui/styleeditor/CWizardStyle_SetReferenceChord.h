#pragma once
// Set Reference Chord: the root and chord type the source material plays over.
#include "gui/styleeditor/CWizardStylePage.h"

class wxChoice;

class CWizardStyle_SetReferenceChord : public CWizardStylePage {
public:
    CWizardStyle_SetReferenceChord(wxWindow* parent, CWizardStyleChildFrame* frame);
    wxChoice* root_choice() const;
    wxChoice* type_choice() const;

protected:
    void on_initial_update() override;
};
