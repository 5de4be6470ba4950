#pragma once
// "MIDI File Export Settings": what goes into an exported Standard MIDI File. The
// window shows CMidiExportSettingsForm, which holds the rules; OK writes the record
// the caller handed in (and the duration trim setting), Cancel leaves it as the last
// change of the Measures list left it.
#include "gui/controls/CTemplateDialog.h"
#include "core/fileio/CMidiExportSettingsForm.h"

class CSong;

inline constexpr int MES_CHORUS_ID = 5701;
inline constexpr int MES_COMMENTS_ID = 5702;
inline constexpr int MES_KEY_SIG_ID = 5704;
inline constexpr int MES_LEVEL_ID = 5705;
inline constexpr int MES_PAN_ID = 5706;
inline constexpr int MES_REVERB_ID = 5707;
inline constexpr int MES_TEMPO_ID = 5708;
inline constexpr int MES_TIME_SIG_ID = 5709;
inline constexpr int MES_TRACK_NAME_ID = 5710;
inline constexpr int MES_FORMAT_ID = 5711;
inline constexpr int MES_CONTEXT_ID = 5712;
inline constexpr int MES_MEASURES_ID = 5713;
inline constexpr int MES_ACCENT_NOTE_ID = 5714;
inline constexpr int MES_ACCENT_VELOCITY_ID = 5715;
inline constexpr int MES_LEAD_IN_ID = 5716;
inline constexpr int MES_CHANNEL_ID = 5717;
inline constexpr int MES_NOTE_ID = 5718;
inline constexpr int MES_DURATION_ID = 5719;
inline constexpr int MES_VELOCITY_ID = 5720;
inline constexpr int MES_TRACKS_ID = 5721;
inline constexpr int MES_TRIM_ID = 5722;
inline constexpr int MIDI_EXPORT_HELP_ID = 237;

class CMidiExportSettingsDlg : public CTemplateDialog {
public:
    // A null song is a riff export (Tracks and Measures lists disabled).
    CMidiExportSettingsDlg(wxWindow* parent, MIDI_EXPORT_SETTINGS& settings, CSong* song);

    void on_measures_changed();

protected:
    void on_init() override;
    void on_ok() override;

private:
    void show_form();
    void read_form();
    void show_context_box();

    CMidiExportSettingsForm m_form;
};

// Runs the dialog on the record; true on OK.
bool run_midi_export_settings_dialog(MIDI_EXPORT_SETTINGS& settings, CSong* song);
