#pragma once
// The riff's revoicing page: whether and how the composer revoices the riff's chords,
// and the velocity, length, strum and expression of the notes it adds. Every change
// goes into the riff at once.
#include "core/styleeditor/style_main_forms.h"
#include "gui/styleeditor/style_pages.h"

class CEngineMessageEvent;

inline constexpr int REVOICING_FORM_SOLO_ID = 5452;
inline constexpr int REVOICING_FORM_NOT_COMPILED_ID = 5453;
inline constexpr int REVOICING_FORM_NO_REVOICING_ID = 5462;
inline constexpr int REVOICING_FORM_RINGING_ID = 5463;
inline constexpr int REVOICING_FORM_FULL_VOICING_ID = 5460;
inline constexpr int REVOICING_FORM_SEAT_TOP_ID = 5454;
inline constexpr int REVOICING_FORM_BYPASS_ID = 5440;
inline constexpr int REVOICING_FORM_OVERLAP_ID = 5438;
inline constexpr int REVOICING_FORM_MAX_NOTES_LABEL_ID = 6203;
inline constexpr int REVOICING_FORM_MAX_NOTES_ID = 5446;
inline constexpr int REVOICING_FORM_VELOCITY_ID = 5436;
inline constexpr int REVOICING_FORM_DURATION_ID = 5429;
inline constexpr int REVOICING_FORM_STRUM_ID = 5434;
inline constexpr int REVOICING_FORM_SUSPENSION_ID = 5433;
inline constexpr int REVOICING_FORM_REENTRY_ID = 5432;
inline constexpr int REVOICING_FORM_ODD_BOUNDARY_ID = 5461;
inline constexpr int REVOICING_FORM_START_EXPRESSION_ID = 5435;
inline constexpr int REVOICING_FORM_END_EXPRESSION_ID = 5430;
inline constexpr int REVOICING_FORM_SWEEP_ID = 5431;

class CEditRiffRevoicingForm : public CStylePage {
public:
    CEditRiffRevoicingForm(wxWindow* parent, CSongTreeView* tree);

    void store_controls();

protected:
    void on_initial_update() override;

private:
    void changed();
    void update_enabling();
    void on_message(CEngineMessageEvent& event);

    int m_composer_type = -1;
    CRiffRevoicingForm m_form;
};
