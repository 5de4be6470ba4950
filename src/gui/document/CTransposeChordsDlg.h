#pragma once
// "Transpose Chords": moves chord roots and basses, and optionally key signature roots,
// by a number of half steps over a range.
#include "core/document/dialog_start_values.h"
#include "gui/document/CRangeEditDlg.h"

inline constexpr int TC_FROM_ID = 5471;
inline constexpr int TC_THRU_ID = 5473;
inline constexpr int TC_ALL_ID = 5469;
inline constexpr int TC_HALF_STEPS_ID = 5472;
inline constexpr int TC_CHORDS_ID = 5470;
inline constexpr int TC_KEY_SIGS_ID = 5474;
inline constexpr int TRANSPOSE_CHORDS_HELP_ID = 282;

class CTransposeChordsDlg : public CRangeEditDlg {
public:
    explicit CTransposeChordsDlg(wxWindow* parent);
    CLOCK_RANGE m_clocks;
    TRANSPOSE_CHORDS_KEPT m_how;

protected:
    void init_controls() override;
    void update_controls() override;
    void read_controls() override;
    void on_ok() override;
};

// True on OK, with the values the user chose.
bool run_transpose_chords_dialog(CSong& song, const CLOCK_RANGE& range, TRANSPOSE_CHORDS_KEPT& how);
