#pragma once
// Preferences page "Measures View": the chord sheet's entry options and its measures per line.
#include "gui/app/CSAPrefsSubDlg.h"

class CMeasuresViewPrefsPage : public CSAPrefsSubDlg {
public:
    CMeasuresViewPrefsPage();
};
