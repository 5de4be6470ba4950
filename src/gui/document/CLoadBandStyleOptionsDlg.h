#pragma once
// "Load Band Style Options" ("Assignment Options" when band style placement shows it):
// the measure a band style goes on, shown and typed 1-based, and the tempo, bass,
// melody and track reference switches. OK writes the caller's record and the tempo
// setting; Cancel leaves both alone.
#include "gui/controls/CTemplateDialog.h"

#include <string>

struct LOAD_BAND_STYLE_OPTIONS;

inline constexpr int LBO_MEASURE_ID = 5020;
inline constexpr int LBO_TEMPO_ID = 5023;
inline constexpr int LBO_ONE_BASS_ID = 5022;
inline constexpr int LBO_MELODY_ID = 5019;
inline constexpr int LBO_KEEP_REFERENCES_ID = 5021;
inline constexpr int LOAD_BAND_STYLE_OPTIONS_HELP_ID = 336;

class CLoadBandStyleOptionsDlg : public CTemplateDialog {
public:
    explicit CLoadBandStyleOptionsDlg(wxWindow* parent);

    LOAD_BAND_STYLE_OPTIONS* m_options = nullptr;
    std::string m_caption;

protected:
    void on_init() override;
    void on_ok() override;
};

// Fills the band style placement's options dialog hook with this dialog.
void install_band_style_options_dialog_hook();
