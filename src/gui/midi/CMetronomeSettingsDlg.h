#pragma once
// "Metronome Settings": what the engine clicks while it plays and records (program
// settings) and the song's two count-ins. OK stores and marks the song modified (no
// undo item); Cancel changes nothing.
#include "gui/controls/CTemplateDialog.h"

#include <cstdint>
#include <string>
#include <vector>

class CVorbelDoc;

inline constexpr int METRONOME_PLAYBACK_LEAD_IN_ID = 5685;
inline constexpr int METRONOME_RECORDING_LEAD_IN_ID = 5686;
inline constexpr int METRONOME_ACCENT_FIRST_ID = 5687;
inline constexpr int METRONOME_ACCENT_NOTE_ID = 5688;
inline constexpr int METRONOME_ACCENT_VELOCITY_ID = 5689;
inline constexpr int METRONOME_CHANNEL_ID = 5690;
inline constexpr int METRONOME_DURATION_ID = 5691;
inline constexpr int METRONOME_DURING_PLAYBACK_ID = 5692;
inline constexpr int METRONOME_DURING_RECORDING_ID = 5693;
inline constexpr int METRONOME_NOTE_ID = 5694;
inline constexpr int METRONOME_PORT_ID = 5695;
inline constexpr int METRONOME_USE_MIDI_ID = 5696;
inline constexpr int METRONOME_PC_SPEAKER_ID = 5697;
inline constexpr int METRONOME_VELOCITY_ID = 5698;
inline constexpr int METRONOME_CHOOSE_ACCENT_ID = 5699;
inline constexpr int METRONOME_CHOOSE_NOTE_ID = 5700;

// The General MIDI drum names of notes 27 to 87.
const std::vector<std::string>& gm_drum_note_names();
// Lets the user pick a drum note by name: the chosen note after OK, else `note`.
std::uint8_t choose_gm_drum_note(std::uint8_t note);

class CMetronomeSettingsDlg : public CTemplateDialog {
public:
    CMetronomeSettingsDlg(wxWindow* parent, CVorbelDoc& doc);

protected:
    void on_init() override;
    void on_ok() override;
    void on_command(int id) override;

private:
    CVorbelDoc& m_doc;
    int m_open_outputs = 0;
};

void run_metronome_settings_dialog(CVorbelDoc& doc);
