#pragma once
// Preferences page "Measures View": the chord sheet's entry options and its measures per line.
#include "app/ui/CSAPrefsSubDlg.h"

class CMeasuresViewPrefsPage : public CSAPrefsSubDlg {
public:
    CMeasuresViewPrefsPage();
};
