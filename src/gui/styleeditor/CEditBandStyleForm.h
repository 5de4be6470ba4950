#pragma once
// The band style's main page: time signature, chord conversions, fitting to the key,
// tempo and description. Every change goes into the band style at once.
#include "core/styleeditor/style_main_forms.h"
#include "gui/styleeditor/style_pages.h"

inline constexpr int BAND_FORM_NUMERATOR_ID = 5298;
inline constexpr int BAND_FORM_DENOMINATOR_ID = 5297;
inline constexpr int BAND_FORM_CONVERT_MAJOR_ID = 5280;
inline constexpr int BAND_FORM_CONVERT_MINOR6_ID = 5279;
inline constexpr int BAND_FORM_FIT_TO_KEY_ID = 5294;
inline constexpr int BAND_FORM_USE_TEMPO_ID = 5299;
inline constexpr int BAND_FORM_TEMPO_ID = 5296;
inline constexpr int BAND_FORM_DESCRIPTION_ID = 5281;
inline constexpr int BAND_FORM_IS_ENDING_ID = 5295;
inline constexpr int BAND_FORM_FILL_ID = 5293;
inline constexpr int BAND_FORM_FILL_LABEL_ID = 5292;

class CEditBandStyleForm : public CStylePage {
public:
    CEditBandStyleForm(wxWindow* parent, CSongTreeView* tree);

    // All controls into the band style; nothing before the page is set up.
    void store_to_band_style();

protected:
    void on_initial_update() override;

private:
    void changed();
    void load_controls();

    CBandStyleForm m_form;
};
