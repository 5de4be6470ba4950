#pragma once
// "Clock Source": whether the song plays from the engine's own clock or follows
// incoming MIDI Time Code, the time code's frame format and offset, and the program
// setting that restarts playback when the time code drops out. OK records one undo
// item and stores; Cancel changes nothing (the song was stopped all the same).
#include "gui/controls/CTemplateDialog.h"

class CSong;
class CVorbelDoc;

inline constexpr int CLOCK_SOURCE_COMBO_ID = 5149;
inline constexpr int SMPTE_FORMAT_COMBO_ID = 6073;
inline constexpr int SMPTE_HOURS_ID = 6075;
inline constexpr int SMPTE_MINUTES_ID = 6076;
inline constexpr int SMPTE_SECONDS_ID = 6077;
inline constexpr int SMPTE_FRAMES_ID = 6074;
inline constexpr int SMPTE_RESTART_ID = 6048;

class CClockSourceDlg : public CTemplateDialog {
public:
    CClockSourceDlg(wxWindow* parent, CVorbelDoc& doc);

protected:
    void on_init() override;
    void on_ok() override;

private:
    void enable_smpte_fields();

    CVorbelDoc& m_doc;
    CSong& m_song;
};

// The Clock Source command; true on OK.
bool run_clock_source_dialog(CVorbelDoc& doc);
