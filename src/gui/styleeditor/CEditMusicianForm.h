#pragma once
// The musician's main page: style patch, composer and musician type, playing options,
// transpose, sub pattern length, the forced drum sound, the track it plays on and the
// Effects dialog over its bender profile. Every change goes into the musician at once;
// a new composer type makes the tree show the musician's page anew.
#include "core/styleeditor/style_main_forms.h"
#include "gui/styleeditor/style_pages.h"

inline constexpr int MUSICIAN_FORM_PATCH_ID = 5398;
inline constexpr int MUSICIAN_FORM_SET_NAME_ID = 5397;
inline constexpr int MUSICIAN_FORM_COMPOSER_ID = 5366;
inline constexpr int MUSICIAN_FORM_MUSICIAN_TYPE_ID = 5386;
inline constexpr int MUSICIAN_FORM_TRACK_TEXT_ID = 5354;
inline constexpr int MUSICIAN_FORM_ALIGN_ID = 5352;
inline constexpr int MUSICIAN_FORM_LEADINS_ID = 5395;
inline constexpr int MUSICIAN_FORM_NO_DRUM_FILLS_ID = 5396;
inline constexpr int MUSICIAN_FORM_RING_ID = 5380;
inline constexpr int MUSICIAN_FORM_MAIN_MELODY_ID = 5377;
inline constexpr int MUSICIAN_FORM_WILDCARDS_ID = 5378;
inline constexpr int MUSICIAN_FORM_TRANSPOSE_LABEL_ID = 5423;
inline constexpr int MUSICIAN_FORM_TRANSPOSE_ID = 5422;
inline constexpr int MUSICIAN_FORM_SUB_PATTERN_LABEL_ID = 5400;
inline constexpr int MUSICIAN_FORM_SUB_PATTERN_ID = 5399;
inline constexpr int MUSICIAN_FORM_DRUM_NOTE_LABEL_ID = 5371;
inline constexpr int MUSICIAN_FORM_DRUM_NOTE_ID = 5370;
inline constexpr int MUSICIAN_FORM_EFFECTS_ID = 5359;
inline constexpr int MUSICIAN_FORM_CHANNEL_SHARING_ID = 5363;
inline constexpr int MUSICIAN_FORM_FILL_START_NOTE_ID = 5392;
inline constexpr int MUSICIAN_FORM_THROUGH_FILL_ID = 5394;
inline constexpr int MUSICIAN_FORM_ORCHESTRATION_LABEL_ID = 5391;
inline constexpr int MUSICIAN_FORM_ORCHESTRATION_ID = 5387;   // four boxes from here

class CEditMusicianForm : public CStylePage {
public:
    CEditMusicianForm(wxWindow* parent, CSongTreeView* tree);

    // The musician into the controls, and the controls into the musician.
    void fill_controls();
    void store_controls();
    // A preferences change may change what the page shows (the name-from-patch box).
    void on_document_update(int hint) override;

protected:
    void on_initial_update() override;

private:
    void setup_controls();
    void on_style_patch_changed();
    void on_effects();

    CMusicianStyleForm m_form;
    bool m_replaced = false;
};
