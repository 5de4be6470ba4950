#pragma once
// "Bender Profile / Effects": the chances, weights and times with which the bender
// composer adds slides, bends, hammer-ons and vibrato to a musician's part. It edits
// the profile it is given in place, on OK and on Compose; Compose also composes the
// active song and Replay plays it, so the values can be heard before closing. The
// opener keeps a copy to put back after Cancel.
#include "gui/controls/CTemplateDialog.h"
#include "core/styles/composer_settings.h"

inline constexpr int BENDER_COMPOSE_ID = 5260;
inline constexpr int BENDER_REPLAY_ID = 5261;
inline constexpr int BENDER_STOP_ID = 5262;
inline constexpr int BENDER_HELP_TOPIC = 465;
// A percent slider's change message; nothing listens to it.
inline constexpr std::uint32_t WM_BENDER_SLIDER_CHANGED = 5758;

class CBenderProfileDlg : public CTemplateDialog {
public:
    explicit CBenderProfileDlg(wxWindow* parent);

    BENDER_PROFILE* m_profile = nullptr;

protected:
    void on_init() override;
    void on_ok() override;
    void on_command(int id) override;

private:
    void load();
    void store();
};
