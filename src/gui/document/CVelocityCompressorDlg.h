#pragma once
// "Velocity Compressor / Expander": pulls velocities toward a centre, or pushes them
// away from it, by a strength, and adds an offset.
#include "core/document/range_edit_operations.h"
#include "gui/document/CRangeEditDlg.h"

inline constexpr int VC_FROM_ID = 6146;
inline constexpr int VC_THRU_ID = 6151;
inline constexpr int VC_ALL_ID = 6149;
inline constexpr int VC_TRACKS_ID = 6152;
inline constexpr int VC_CENTER_ID = 6145;
inline constexpr int VC_OFFSET_ID = 6147;
inline constexpr int VC_STRENGTH_ID = 6150;
inline constexpr int VC_PRESETS_ID = 6148;
inline constexpr int VELOCITY_COMPRESSOR_HELP_ID = 271;

class CVelocityCompressorDlg : public CRangeEditDlg {
public:
    explicit CVelocityCompressorDlg(wxWindow* parent);
    VELOCITY_COMPRESSOR_OPTIONS m_options;

protected:
    void init_controls() override;
    void update_controls() override;
    void read_controls() override;
    const char* undo_name() const override { return "Velocity Compressor/Expander"; }
    void apply(CEventList& events, std::uint32_t from, std::uint32_t to) override {
        compress_velocity_events(events, from, to, m_options);
    }
};
