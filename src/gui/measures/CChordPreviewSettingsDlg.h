#pragma once
// "Chord Preview Settings": the style patches that sound a previewed chord and its bass,
// the chord's note range and velocity, and the bass's lowest note and velocity. Run
// modally from the Settings menu, the Preferences and the chord entry window.
#include "gui/controls/CTemplateDialog.h"

class CChordPreviewSettingsDlg : public CTemplateDialog {
public:
    static constexpr int CHORD_MUSICIAN_ID = 5141;
    static constexpr int CHORD_LOW_ID = 5140;
    static constexpr int CHORD_HIGH_ID = 5139;
    static constexpr int CHORD_VELOCITY_ID = 5142;
    static constexpr int BASS_MUSICIAN_ID = 5137;
    static constexpr int BASS_LOW_ID = 5136;
    static constexpr int BASS_VELOCITY_ID = 5138;

    explicit CChordPreviewSettingsDlg(wxWindow* parent);

protected:
    void on_init() override;
    void on_ok() override;
};

// Without a style patch there is nothing to choose: a warning and IDCANCEL; otherwise
// the dialog's end code (OK stores the settings).
int run_chord_preview_settings(wxWindow* parent);
