#pragma once
// "Change Key Signature": sets the key from the measure holding From; the new key holds
// up to the next key signature after Thru.
#include "core/document/dialog_start_values.h"
#include "gui/document/CRangeEditDlg.h"

inline constexpr int KS_FROM_ID = 5301;
inline constexpr int KS_THRU_ID = 5304;
inline constexpr int KS_ALL_ID = 5300;
inline constexpr int KS_ROOT_ID = 5303;
inline constexpr int KS_MODE_ID = 5302;
inline constexpr int CHANGE_KEY_SIG_HELP_ID = 277;

class CChangeKeySigDlg : public CRangeEditDlg {
public:
    explicit CChangeKeySigDlg(wxWindow* parent);
    KEY_SIG_START m_key;

protected:
    void init_controls() override;
    void update_controls() override;
    void read_controls() override;
    void on_ok() override;
};

// Runs the dialog on the song from the launch values; the change is made on OK.
void run_change_key_sig_dialog(CSong& song, const KEY_SIG_START& start);
