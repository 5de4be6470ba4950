#pragma once
// "Velocity Scale": a straight line of velocities, or of percentages of each note's own
// velocity, from the start of a range to its end (fades).
#include "core/document/range_edit_operations.h"
#include "gui/document/CRangeEditDlg.h"

inline constexpr int VS_FROM_ID = 6153;
inline constexpr int VS_THRU_ID = 6159;
inline constexpr int VS_ALL_ID = 6158;
inline constexpr int VS_TRACKS_ID = 6160;
inline constexpr int VS_START_ID = 6156;
inline constexpr int VS_END_ID = 6157;
inline constexpr int VS_PERCENTAGES_ID = 6154;
inline constexpr int VS_PRESETS_ID = 6155;
inline constexpr int VELOCITY_SCALE_HELP_ID = 270;

class CVelocityScaleDlg : public CRangeEditDlg {
public:
    explicit CVelocityScaleDlg(wxWindow* parent);
    VELOCITY_SCALE_OPTIONS m_options;

protected:
    void init_controls() override;
    void update_controls() override;
    void read_controls() override;
    const char* undo_name() const override { return "Velocity Scale"; }
    void apply(CEventList& events, std::uint32_t from, std::uint32_t to) override {
        scale_velocity_events(events, from, to, m_options);
    }
};
