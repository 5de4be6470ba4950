#pragma once
// "Punch, Loop & Recording Settings": the song's punch and loop ranges and looping
// switch with the program's recording and loop-follow settings. The ends show one past
// the song's inclusive ends. OK stores (no undo item); the loop is not sent to a
// playing engine and takes effect at the next start. Cancel changes nothing.
#include "gui/controls/CTemplateDialog.h"

#include <cstdint>

class CSong;

inline constexpr int PUNCH_ALL_ID = 6023;
inline constexpr int PUNCH_AUTO_ID = 6024;
inline constexpr int PUNCH_DISABLE_LOOPING_ID = 6025;
inline constexpr int PUNCH_LOOP_FOLLOWS_ID = 6026;
inline constexpr int PUNCH_LOOP_PREROLL_ID = 6027;
inline constexpr int PUNCH_LOOP_FROM_ID = 6028;
inline constexpr int PUNCH_LOOP_TO_ID = 6029;
inline constexpr int PUNCH_IN_ID = 6030;
inline constexpr int PUNCH_OUT_ID = 6031;
inline constexpr int PUNCH_RECORDING_PREROLL_ID = 6032;
inline constexpr int PUNCH_BLEND_ID = 6033;
inline constexpr int PUNCH_LOOP_EQUALS_PUNCH_ID = 6034;

class CPunchLoopSettingsDlg : public CTemplateDialog {
public:
    CPunchLoopSettingsDlg(wxWindow* parent, CSong& song);

protected:
    void on_init() override;
    void on_ok() override;
    void on_command(int id) override;

private:
    CSong& m_song;
    std::uint32_t m_punch_in = 0, m_punch_out = 0;
};

void run_punch_loop_settings_dialog(CSong& song);
