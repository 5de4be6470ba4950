#pragma once
// Preferences page "Sequencer": playback delay, what a stop resets, and the timer.
#include "gui/app/CSAPrefsSubDlg.h"

class CSequencerPrefsPage : public CSAPrefsSubDlg {
public:
    CSequencerPrefsPage();
};
