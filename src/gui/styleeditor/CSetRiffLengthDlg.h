#pragma once
// "Set Riff Length": a riff's length typed as measures of a time signature chosen
// here (used for the conversion only), given back in clocks.
#include "gui/controls/CTemplateDialog.h"

inline constexpr int RIFF_LENGTH_MEASURES_ID = 6205;
inline constexpr int RIFF_LENGTH_NUMERATOR_ID = 6206;
inline constexpr int RIFF_LENGTH_DENOMINATOR_ID = 6207;
inline constexpr int SET_RIFF_LENGTH_HELP_TOPIC = 114;

class CSetRiffLengthDlg : public CTemplateDialog {
public:
    explicit CSetRiffLengthDlg(wxWindow* parent);

    int m_numerator = 4;
    int m_denominator = 4;
    int m_length_clocks = 0;
    float m_measures = 0;

    // The measures of m_length_clocks in the signature.
    void update_measures();

protected:
    void on_init() override;
    void on_ok() override;
};
