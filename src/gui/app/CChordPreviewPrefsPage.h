#pragma once
// Preferences page "Chord Preview Settings": one button that opens the chord preview settings.
#include "gui/app/CSAPrefsSubDlg.h"

class CChordPreviewPrefsPage : public CSAPrefsSubDlg {
public:
    CChordPreviewPrefsPage();

protected:
    void set_up() override;
    void on_command(int id) override;
};
