#pragma once
// "Change Time Signature": sets the signature from a measure on; later signatures move
// by the change of the measure's length.
#include "gui/controls/CTemplateDialog.h"
#include "core/document/dialog_start_values.h"

inline constexpr int TS_MEASURE_ID = 6120;
inline constexpr int TS_NUMERATOR_ID = 6121;
inline constexpr int TS_DENOMINATOR_ID = 6119;
inline constexpr int CHANGE_TIME_SIG_HELP_ID = 278;

class CChangeTimeSigDlg : public CTemplateDialog {
public:
    explicit CChangeTimeSigDlg(wxWindow* parent);
    // IDCANCEL at once without a song.
    int run();

    CSong* m_song = nullptr;
    TIME_SIG_START m_sig{1, 4, 4};

protected:
    void on_init() override;
    void on_ok() override;

private:
    void update_controls();
    void read_controls();
};

void run_change_time_sig_dialog(CSong& song, const TIME_SIG_START& start);
