#pragma once
// "Delete Tempo Changes": removes the tempo changes of a range; the tempo at clock 0 stays.
#include "core/document/dialog_start_values.h"
#include "gui/document/CRangeEditDlg.h"

inline constexpr int DT_FROM_ID = 5254;
inline constexpr int DT_THRU_ID = 5255;
inline constexpr int DT_ALL_ID = 5253;
inline constexpr int DELETE_TEMPO_CHANGES_HELP_ID = 280;

class CDeleteTempoChangesDlg : public CRangeEditDlg {
public:
    explicit CDeleteTempoChangesDlg(wxWindow* parent);
    CLOCK_RANGE m_clocks;

protected:
    void init_controls() override;
    void read_controls() override;
    void on_ok() override;
};

void run_delete_tempo_changes_dialog(CSong& song, const CLOCK_RANGE& range);
