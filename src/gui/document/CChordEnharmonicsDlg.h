#pragma once
// "Chord Enharmonics": how the chords of a range are spelled (sharps, flats, or after
// the key signature).
#include "core/document/dialog_start_values.h"
#include "gui/document/CRangeEditDlg.h"

inline constexpr int CE_FROM_ID = 5146;
inline constexpr int CE_THRU_ID = 5148;
inline constexpr int CE_ALL_ID = 5145;
inline constexpr int CE_SPELLING_ID = 5147;
inline constexpr int CHORD_ENHARMONICS_HELP_ID = 560;

class CChordEnharmonicsDlg : public CRangeEditDlg {
public:
    explicit CChordEnharmonicsDlg(wxWindow* parent);
    CLOCK_RANGE m_clocks;
    int m_display_mode = 2;   // CHORD_SPELLING

protected:
    void init_controls() override;
    void update_controls() override;
    void read_controls() override;
    void on_ok() override;
};

// True on OK, with the mode the user chose.
bool run_chord_enharmonics_dialog(CSong& song, const CLOCK_RANGE& range, int& display_mode);
