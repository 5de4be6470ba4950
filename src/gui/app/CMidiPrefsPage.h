#pragma once
// Preferences page "MIDI": MIDI thru and clock options, and the buttons of the device commands.
#include "gui/app/CSAPrefsSubDlg.h"

class CMidiPrefsPage : public CSAPrefsSubDlg {
public:
    CMidiPrefsPage();
    static constexpr int CLOCK_PORT_ID = 5849;
    // The built-in synthesizer's SoundFont: its path, and the button choosing one.
    static constexpr int SOUNDFONT_ID = 6990;
    static constexpr int SOUNDFONT_CHOOSE_ID = 6991;
protected:
    void set_up() override;
    void put() override;
    void get() override;
    void on_command(int id) override;
private:
    void choose_soundfont();
};
