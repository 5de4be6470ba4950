#pragma once
// Preferences page "Tracks": meters, the MIDI changes the tracks view sends, its font and row height.
#include "gui/app/CSAPrefsSubDlg.h"

class CTracksPrefsPage : public CSAPrefsSubDlg {
public:
    CTracksPrefsPage();
    static constexpr int FONT_SIZE_ID = 5870;
    void on_ok() override;
protected:
    void put() override;
    void get() override;
};
