#pragma once
// Preferences page "Recording": the size of the recording buffer.
#include "gui/app/CSAPrefsSubDlg.h"

class CRecordingPrefsPage : public CSAPrefsSubDlg {
public:
    CRecordingPrefsPage();
};
