#pragma once
// "Adjust": shifts, transposes and re-velocities the events of a range, scales or sets
// note durations and can put every event on one channel.
#include "core/document/range_edit_operations.h"
#include "gui/document/CRangeEditDlg.h"

// Not 5008: that is wxID_REDO, and a text entry with that id disables itself by its own
// undo state at every idle time.
inline constexpr int AD_FROM_ID = 6008;
inline constexpr int AD_THRU_ID = 5014;
inline constexpr int AD_ALL_ID = 5011;
inline constexpr int AD_TRACKS_ID = 5016;
inline constexpr int AD_VELOCITY_ID = 5018;
inline constexpr int AD_TRANSPOSE_ID = 5017;
inline constexpr int AD_TIME_SHIFT_ID = 5015;
inline constexpr int AD_DURATION_PERCENT_ID = 5007;
inline constexpr int AD_SET_CHANNEL_ID = 5012;
inline constexpr int AD_CHANNEL_ID = 5006;
inline constexpr int AD_SET_DURATION_ID = 5013;
inline constexpr int AD_DURATION_ID = 5009;
inline constexpr int AD_RESET_ID = 5010;
inline constexpr int ADJUST_HELP_ID = 272;

class CAdjustDlg : public CRangeEditDlg {
public:
    explicit CAdjustDlg(wxWindow* parent);
    ADJUST_OPTIONS m_options;

protected:
    void init_controls() override;
    void update_controls() override;
    void read_controls() override;
    void on_command(int id) override;
    const char* undo_name() const override { return "Adjust"; }
    void apply(CEventList& events, std::uint32_t from, std::uint32_t to) override {
        adjust_events(events, from, to, m_options);
    }
};
