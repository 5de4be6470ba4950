#pragma once
// The riff's main page: its place in time (start, length, leadin), reference chord,
// level, bender range, voicing and slash chord choices, switches, solo and, for a
// transition's riff, its right alignment. Every change goes into the riff at once; a
// new reference chord or bender range compiles a compiled riff again on the spot.
#include "core/styleeditor/style_main_forms.h"
#include "gui/styleeditor/style_pages.h"

inline constexpr int RIFF_FORM_SOLO_ID = 5455;
inline constexpr int RIFF_FORM_NOT_COMPILED_ID = 5453;
inline constexpr int RIFF_FORM_ROOT_ID = 5450;
inline constexpr int RIFF_FORM_CHORD_TYPE_ID = 5451;
inline constexpr int RIFF_FORM_LEVEL_ID = 5444;
inline constexpr int RIFF_FORM_START_ID = 5456;
inline constexpr int RIFF_FORM_LENGTH_ID = 5443;
inline constexpr int RIFF_FORM_SET_LENGTH_ID = 6208;
inline constexpr int RIFF_FORM_LEADIN_ID = 5442;
inline constexpr int RIFF_FORM_LEADIN_ONCE_ID = 5448;
inline constexpr int RIFF_FORM_BENDER_RANGE_ID = 5439;
inline constexpr int RIFF_FORM_VOICING_ID = 5462;
inline constexpr int RIFF_FORM_SLASH_BASS_ID = 5449;
inline constexpr int RIFF_FORM_SLASH_UP_ID = 5447;
inline constexpr int RIFF_FORM_LOWER_LIMIT_ID = 5445;
inline constexpr int RIFF_FORM_LOWER_LIMIT_LABEL_ID = 5446;
inline constexpr int RIFF_FORM_BLUES_ID = 5441;
inline constexpr int RIFF_FORM_ALIGN_ID = 5437;
inline constexpr int RIFF_FORM_TRANSITION_ALIGN_ID = 5457;
inline constexpr int RIFF_FORM_TRANSITION_LABEL_ID = 5458;
inline constexpr int RIFF_FORM_TRANSITION_NOTE_ID = 5459;

class CEditRiffForm : public CStylePage {
public:
    CEditRiffForm(wxWindow* parent, CSongTreeView* tree);

    void store_controls();

protected:
    void on_initial_update() override;

private:
    void changed();
    void show_compiled_state();
    void on_set_riff_length();

    CRiffForm m_form;
};
