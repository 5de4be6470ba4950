#pragma once
// "Controller Fill": a straight ramp of one controller on one channel over a range,
// replacing that controller's events there (volume fades, pan sweeps).
#include "core/document/range_edit_operations.h"
#include "gui/document/CRangeEditDlg.h"

inline constexpr int CF_FROM_ID = 5180;
inline constexpr int CF_THRU_ID = 5185;
inline constexpr int CF_ALL_ID = 5183;
inline constexpr int CF_TRACKS_ID = 5186;
inline constexpr int CF_CONTROLLER_ID = 5178;
inline constexpr int CF_CHANNEL_ID = 5177;
inline constexpr int CF_START_ID = 5184;
inline constexpr int CF_END_ID = 5179;
inline constexpr int CF_INTERVAL_ID = 5181;
inline constexpr int CF_PRESETS_ID = 5182;
inline constexpr int CONTROLLER_FILL_HELP_ID = 275;

class CControllerFillDlg : public CRangeEditDlg {
public:
    explicit CControllerFillDlg(wxWindow* parent);
    CONTROLLER_FILL_OPTIONS m_options;
    // Row 1-16 of the presets; `control_held` keeps the chosen controller.
    void choose_preset(int row, bool control_held);

protected:
    void init_controls() override;
    void update_controls() override;
    void read_controls() override;
    const char* undo_name() const override { return "Controller Fill"; }
    void apply(CEventList& events, std::uint32_t from, std::uint32_t to) override {
        fill_controller_events(events, from, to, m_options);
    }
};
