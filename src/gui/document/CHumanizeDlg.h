#pragma once
// "Humanize": loosens the timing and velocities of the notes of a range with a slow
// random drift between two bounds plus a random variance per note.
#include "core/document/range_edit_operations.h"
#include "gui/document/CRangeEditDlg.h"

inline constexpr int HU_FROM_ID = 5599;
inline constexpr int HU_THRU_ID = 5601;
inline constexpr int HU_ALL_ID = 5600;
inline constexpr int HU_TRACKS_ID = 5603;
inline constexpr int HU_DRIFT_MIN_ID = 5596;
inline constexpr int HU_DRIFT_MAX_ID = 5597;
inline constexpr int HU_DRIFT_RATE_ID = 5598;
inline constexpr int HU_DIRECTION_ID = 5595;
inline constexpr int HU_TIME_VARIANCE_ID = 5602;
inline constexpr int HU_VELOCITY_VARIANCE_ID = 5604;
inline constexpr int HUMANIZE_HELP_ID = 274;

class CHumanizeDlg : public CRangeEditDlg {
public:
    explicit CHumanizeDlg(wxWindow* parent);
    HUMANIZE_OPTIONS m_options;

protected:
    void init_controls() override;
    void update_controls() override;
    void read_controls() override;
    const char* undo_name() const override { return "Humanize"; }
    void apply(CEventList& events, std::uint32_t from, std::uint32_t to) override {
        humanize_events(events, from, to, m_options);
    }
};
