#pragma once
// Preferences page "Measures View > Colors": the measures view's colours and their scheme files.
#include "gui/app/CViewColorsPrefsPage.h"

class CMeasuresViewColorsPrefsPage : public CViewColorsPrefsPage {
public:
    CMeasuresViewColorsPrefsPage();
};
