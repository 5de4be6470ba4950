#pragma once
// Preferences page "Recording": the size of the recording buffer.
#include "app/ui/CSAPrefsSubDlg.h"

class CRecordingPrefsPage : public CSAPrefsSubDlg {
public:
    CRecordingPrefsPage();
};
