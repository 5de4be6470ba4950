/*
 * Asks whether to delete the song's unused band styles and carries out the answer.
 * prompt_remove_unused_band_styles copies the threshold and the song's flag, runs the dialog, and
 * compares the copies with the values that store_settings wrote before either button closed it.
 * The dialog itself changes only those two settings; the removal, its undo item and the hint to
 * the views are left to the function.
 */
#include "gui/document/CRemoveUnusedBandStylesDlg.h"

#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"

#include <wx/checkbox.h>
#include <wx/stattext.h>

#include <climits>

namespace {

const DIALOG_TEMPLATE REMOVE_UNUSED_TEMPLATE = {
    "Remove Unused Band Styles", 280, 170,
    {
        {RUB_QUESTION_ID, DLG_STATIC, "", {6, 6, 268, 30}},
        {ID_STATIC, DLG_STATIC, "Ask when a song holds at least this many unused band styles:", {6, 44, 210, 20}},
        {RUB_THRESHOLD_ID, DLG_CUSTOM, "", {220, 44, 54, 12}},
        {RUB_DONT_ASK_ID, DLG_CHECK_BOX, "Don't ask anymore for this song", {6, 70, 268, 10}},
        {ID_STATIC, DLG_STATIC,
         "Unused band styles can also be removed with the Styles menu's Remove Unused Band Styles command, "
         "and the question can be switched off in the style editor's song section.",
         {6, 88, 268, 40}},
        {IDOK, DLG_DEFAULT_BUTTON, "Remove unused band styles", {0, 142, 120, 20}},
        {IDCANCEL, DLG_BUTTON, "Do not remove unused band styles", {126, 142, 140, 20}},
    },
    {IDOK, IDCANCEL},
};

}  // namespace

CRemoveUnusedBandStylesDlg::CRemoveUnusedBandStylesDlg(wxWindow* parent, CSong& song, int unused_count)
    : CTemplateDialog(parent, REMOVE_UNUSED_TEMPLATE), m_song(song), m_unused_count(unused_count) {
    set_item_factory(RUB_THRESHOLD_ID, CValueEdit::item_factory());
}

std::string CRemoveUnusedBandStylesDlg::question_text(int unused_count) {
    if (unused_count == 1)
        return "VORBEL has detected that there is 1 unused band style in your song. Would you like VORBEL to "
               "delete it for you now?";
    return "VORBEL has detected that there are " + std::to_string(unused_count) +
           " unused band styles in your song. Would you like VORBEL to delete them for you now?";
}

void CRemoveUnusedBandStylesDlg::on_init() {
    auto* edit = item<CValueEdit>(RUB_THRESHOLD_ID);
    // The lower limit of 1 keeps a threshold of 0 from being entered, and there is no practical
    // upper limit.
    edit->set_mode(VEM_NUMBER, 1, INT_MAX);
    edit->set_value(g_settings_values.styles_delete_unused_styles_threshold);
    auto* question = item<wxStaticText>(RUB_QUESTION_ID);
    question->SetLabel(wxString::FromUTF8(question_text(m_unused_count)));
    // Wrap breaks the text that the label holds at that moment, so it has to follow SetLabel.
    question->Wrap(question->GetSize().GetWidth());
    item<wxCheckBox>(RUB_DONT_ASK_ID)->SetValue(m_song.m_no_style_cleanup_prompt != 0);
}

void CRemoveUnusedBandStylesDlg::store_settings() {
    // The edit's lower limit: a typed 0 is stored as 1.
    g_settings_values.styles_delete_unused_styles_threshold = item<CValueEdit>(RUB_THRESHOLD_ID)->get_value();
    m_song.m_no_style_cleanup_prompt = item<wxCheckBox>(RUB_DONT_ASK_ID)->GetValue() ? 1 : 0;
}

void CRemoveUnusedBandStylesDlg::on_ok() {
    store_settings();
    end_dialog(IDOK);
}

void CRemoveUnusedBandStylesDlg::on_cancel() {
    store_settings();
    end_dialog(IDCANCEL);
}

void prompt_remove_unused_band_styles(CSong& song, int unused_count) {
    // Both values are copied before the dialog runs, because closing it overwrites the originals
    // through store_settings.
    const int threshold = g_settings_values.styles_delete_unused_styles_threshold;
    const uint8_t dont_ask = song.m_no_style_cleanup_prompt;
    CRemoveUnusedBandStylesDlg dlg(question_owner(), song, unused_count);
    const bool remove = dlg.run() == IDOK;
    if (remove) {
        // The undo item is added while the unused styles are still in the song; after the removal
        // there would be nothing left to record. A song without an undo manager still loses the
        // styles, but without an undo item.
        if (song.m_undo_manager)
            song.m_undo_manager->add_all_band_styles_item("Remove Unused Band Styles", song.m_isr_song);
        song.remove_unused_band_styles();
    }
    // Cancel can count as a change too: raising the threshold from 5 to 8 and declining leaves
    // remove false but still sends the hint. If both values stay the same and the answer is no,
    // nothing is sent.
    const bool changed = remove || threshold != g_settings_values.styles_delete_unused_styles_threshold ||
                         dont_ask != song.m_no_style_cleanup_prompt;
    if (song.m_document && changed) song.m_document->send_hint(HINT_BAND_STYLES_CHANGED);
}

REGISTER_DIALOG_TEMPLATE(REMOVE_UNUSED_TEMPLATE)
