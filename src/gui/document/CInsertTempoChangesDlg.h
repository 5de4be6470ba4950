#pragma once
// "Insert Tempo Changes": replaces the tempo changes of a range by a linear ramp from a
// starting to an ending tempo, with a tempo change at most every so many clocks.
#include "core/document/dialog_start_values.h"
#include "gui/document/CRangeEditDlg.h"

inline constexpr int IT_FROM_ID = 5619;
inline constexpr int IT_THRU_ID = 5622;
inline constexpr int IT_ALL_ID = 5617;
inline constexpr int IT_STEP_ID = 5620;
inline constexpr int IT_START_ID = 5621;
inline constexpr int IT_END_ID = 5618;
inline constexpr int INSERT_TEMPO_CHANGES_HELP_ID = 279;

class CInsertTempoChangesDlg : public CRangeEditDlg {
public:
    explicit CInsertTempoChangesDlg(wxWindow* parent);
    CLOCK_RANGE m_clocks;
    TEMPO_CHANGES_KEPT m_ramp;

protected:
    void init_controls() override;
    void update_controls() override;
    void read_controls() override;
    void on_ok() override;
};

// True on OK, with the values the user chose.
bool run_insert_tempo_changes_dialog(CSong& song, const CLOCK_RANGE& range, TEMPO_CHANGES_KEPT& ramp);
