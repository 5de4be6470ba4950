#pragma once
// Select Measures: the short range of measures, played over one chord, that riffs are
// made from; on leaving it takes the reference chord at the first of them.
#include "gui/styleeditor/CWizardStylePage.h"

class CValueEdit;

class CWizardStyle_SelectMeasures : public CWizardStylePage {
public:
    CWizardStyle_SelectMeasures(wxWindow* parent, CWizardStyleChildFrame* frame);

protected:
    void on_initial_update() override;

private:
    CValueEdit* first_edit() const;
    CValueEdit* thru_edit() const;
    void show_measures();
    void on_get_location();
    void on_next();
};
