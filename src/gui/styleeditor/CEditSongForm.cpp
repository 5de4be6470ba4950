/*
 * Shows and stores the settings on the song's page, which live in three places: realignment in the
 * song's style store, the prompt flag in the song, and the prompt threshold in the program's
 * settings. load_controls fills the controls once during set-up, and after that each change runs
 * store_controls, which writes every field back. The handlers differ in whether they also mark the
 * document as modified. Removing unused styles is left to a document command.
 */
#include "gui/styleeditor/CEditSongForm.h"

#include "gui/base/CResourceManager.h"
#include "gui/base/command_ids.h"
#include "core/base/settings_values.h"
#include "gui/controls/CValueEdit.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"

#include <wx/checkbox.h>

#include <climits>

namespace {

// The two number fields are custom items, made as value edits by the factories set in the
// constructor.
const DIALOG_TEMPLATE SONG_FORM_TEMPLATE = {
    "",
    300,
    190,
    {
        {STYLE_HEADER_BAR_ID, DLG_CUSTOM, "Song / main", {0, 0, 75, 16}},
        {SONG_FORM_ALIGN_CHORDS_ID, DLG_CHECK_BOX, "Align to chord changes", {10, 36, 200, 10}},
        {SONG_FORM_ALIGN_TIME_SIGS_ID, DLG_CHECK_BOX, "Align to time signature changes", {10, 50, 200, 10}},
        {ID_STATIC, DLG_STATIC, "Realign every", {10, 66, 50, 9}},
        {SONG_FORM_REALIGN_MEASURES_ID, DLG_CUSTOM, "", {62, 64, 40, 13}},
        {ID_STATIC, DLG_STATIC, "measures", {106, 66, 50, 9}},
        {SONG_FORM_DONT_ASK_ID, DLG_CHECK_BOX,
         "When saving this song, do not ask about removing unused band styles", {10, 92, 280, 10}},
        {ID_STATIC, DLG_STATIC,
         "When saving, prompt to remove unused band styles if there are at least this many unused styles "
         "(set to a very high number to never be prompted). This setting applies to all songs.",
         {10, 108, 280, 27}},
        {SONG_FORM_THRESHOLD_ID, DLG_CUSTOM, "", {10, 138, 60, 13}},
        {SONG_FORM_REMOVE_NOW_ID, DLG_BUTTON, "Remove unused band styles from this song now", {10, 162, 180, 14}},
    },
    {},
    FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR,
};
REGISTER_DIALOG_TEMPLATE(SONG_FORM_TEMPLATE);

}  // namespace

CEditSongForm::CEditSongForm(wxWindow* parent, CSongTreeView* tree)
    : CStylePage(parent, tree, SONG_FORM_TEMPLATE, STYLE_PAGE::SONG) {
    set_item_factory(SONG_FORM_REALIGN_MEASURES_ID, CValueEdit::item_factory());
    set_item_factory(SONG_FORM_THRESHOLD_ID, CValueEdit::item_factory());
}

// Sets up the value edits first, then loads them, then binds the handlers. With that order the
// text events raised by loading do not reach the store handlers.
void CEditSongForm::on_initial_update() {
    item<CValueEdit>(SONG_FORM_REALIGN_MEASURES_ID)->set_value_type(VET_BYTE, true);
    auto* threshold = item<CValueEdit>(SONG_FORM_THRESHOLD_ID);
    threshold->set_value_type(VET_CLOCKS, true);
    // The top of the range is the largest int, which leaves room for the very high number that the
    // page's text offers as the way never to be prompted. The lowest threshold is 1.
    threshold->set_range(1, INT_MAX);
    load_controls();
    // Every change is stored at once; the threshold is the program's, not the song's.
    for (int id : {SONG_FORM_ALIGN_CHORDS_ID, SONG_FORM_ALIGN_TIME_SIGS_ID, SONG_FORM_DONT_ASK_ID})
        Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            // Stored first, then marked, so the song already holds the new value when the document
            // is told that it changed.
            store_controls();
            set_document_modified();
        }, id);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        store_controls();
        set_document_modified();
    }, SONG_FORM_REALIGN_MEASURES_ID);
    // store_controls writes the song's fields here too, but they only get back what their controls
    // already show, so the document is not marked as modified.
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { store_controls(); }, SONG_FORM_THRESHOLD_ID);
    // The page removes nothing itself: the command goes to the document, and without a document
    // the button does nothing.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (CVorbelDoc* d = document()) d->run_command(cmd::REMOVE_UNUSED_BAND_STYLES);
    }, SONG_FORM_REMOVE_NOW_ID);
}

// Needs both the song and its style store; if either is missing the controls stay as they are. The
// stored flags are numbers, and any value other than zero ticks the box.
void CEditSongForm::load_controls() {
    CSong* s = song();
    const ISR_SONG* store = style_store();
    if (!s || !store) return;
    item<wxCheckBox>(SONG_FORM_ALIGN_TIME_SIGS_ID)->SetValue(store->realign_on_time_sigs != 0);
    item<wxCheckBox>(SONG_FORM_ALIGN_CHORDS_ID)->SetValue(store->realign_on_chords != 0);
    item<CValueEdit>(SONG_FORM_REALIGN_MEASURES_ID)->set_value(store->realign_measures);
    item<CValueEdit>(SONG_FORM_THRESHOLD_ID)->set_value(g_settings_values.styles_delete_unused_styles_threshold);
    item<wxCheckBox>(SONG_FORM_DONT_ASK_ID)->SetValue(s->m_no_style_cleanup_prompt != 0);
}

// Writes all five fields whichever control changed, so each of them must hold a loaded value by
// then. The initialised test keeps out calls made during set-up, before that is true.
void CEditSongForm::store_controls() {
    CSong* s = song();
    ISR_SONG* store = style_store();
    if (!initialised() || !s || !store) return;
    store->realign_on_time_sigs = item<wxCheckBox>(SONG_FORM_ALIGN_TIME_SIGS_ID)->GetValue() ? 1 : 0;
    store->realign_on_chords = item<wxCheckBox>(SONG_FORM_ALIGN_CHORDS_ID)->GetValue() ? 1 : 0;
    // The cast keeps the low byte only: 16 stays 16 and 255 stays 255, but 256 would become 0, so
    // the field's value type has to keep entries within a byte.
    store->realign_measures =
        static_cast<std::uint8_t>(item<CValueEdit>(SONG_FORM_REALIGN_MEASURES_ID)->get_value());
    g_settings_values.styles_delete_unused_styles_threshold = item<CValueEdit>(SONG_FORM_THRESHOLD_ID)->get_value();
    s->m_no_style_cleanup_prompt = item<wxCheckBox>(SONG_FORM_DONT_ASK_ID)->GetValue() ? 1 : 0;
}
