#pragma once
// Preferences page "Tracks > Colors": the tracks view's colours and their scheme files.
#include "gui/app/CViewColorsPrefsPage.h"

class CTracksViewColorsPrefsPage : public CViewColorsPrefsPage {
public:
    CTracksViewColorsPrefsPage();
};
