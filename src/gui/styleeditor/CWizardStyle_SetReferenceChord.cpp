/*
 * Lets the user confirm or change the chord the source material plays over. Both drop lists use
 * the row number itself as the stored code, so the order of the names must match the codes. The
 * values shown come from the wizard data, where the measures page has put the chord it took from
 * the song. Next writes the choice back and moves on, while Back leaves the data untouched.
 */
#include "gui/styleeditor/CWizardStyle_SetReferenceChord.h"

#include "core/stylebuilder/CWizardStyleData.h"
#include "core/stylebuilder/style_builder_midi.h"
#include "core/model/chord_types.h"
#include "gui/styleeditor/CWizardStyleChildFrame.h"
#include "gui/styleeditor/style_builder_midi_pages.h"

#include <wx/choice.h>

namespace {

const DIALOG_TEMPLATE REFERENCE_CHORD_FORM = midi_page_form("Set Reference Chord", {
    {ID_STATIC, DLG_STATIC,
     "This sets the reference chord root and mode that will be used for the created riffs and should be set to "
     "the chord that the source material is playing over.",
     {20, 38, 450, 18}},
    {ID_STATIC, DLG_STATIC,
     "By setting a reference chord you are telling the VORBEL composition engine how to be able to play riffs "
     "over different chord changes so it is crucial that this be set correctly.",
     {20, 62, 450, 18}},
    {SB_REF_ROOT_ID, DLG_DROP_LIST, "", {20, 90, 80, 14}},
    {SB_REF_TYPE_ID, DLG_DROP_LIST, "", {108, 90, 110, 14}},
    {ID_STATIC, DLG_STATIC,
     "If you do not know the reference chord and need to guess, try something simple like setting the reference "
     "chord root to the key of the source material and the reference chord type to major or minor, \"C minor\" "
     "for example.",
     {20, 116, 450, 26}},
});
REGISTER_DIALOG_TEMPLATE(REFERENCE_CHORD_FORM);

}  // namespace

CWizardStyle_SetReferenceChord::CWizardStyle_SetReferenceChord(wxWindow* parent, CWizardStyleChildFrame* frame)
    : CWizardStylePage(parent, frame, REFERENCE_CHORD_FORM, SB_PAGE_REFERENCE_CHORD) {}

wxChoice* CWizardStyle_SetReferenceChord::root_choice() const { return item<wxChoice>(SB_REF_ROOT_ID); }
wxChoice* CWizardStyle_SetReferenceChord::type_choice() const { return item<wxChoice>(SB_REF_TYPE_ID); }

void CWizardStyle_SetReferenceChord::on_initial_update() {
    // Both lists have to be filled before the selections below, since a row can be selected only
    // once it exists.
    for (const std::string& name : reference_root_names()) root_choice()->Append(wxString::FromUTF8(name));
    for (const std::string& name : reference_type_names()) type_choice()->Append(wxString::FromUTF8(name));
    // The remainder keeps the root within 0 to 11, so a stored 14 selects row 2. The chord type is
    // brought into its own range the same way.
    root_choice()->SetSelection(data().m_ref_root % 12);
    type_choice()->SetSelection(data().m_ref_chord_type % NUMBER_OF_CHORD_TYPES_DEFINED);

    on_button(STYLE_BUILDER_NEXT_ID, [this] {
        // The row goes back as the code with no lookup, the reverse of the SetSelection calls
        // above. Storing comes before go_to_page so that the next page finds the new chord.
        data().m_ref_root = static_cast<uint8_t>(root_choice()->GetSelection());
        data().m_ref_chord_type = static_cast<uint8_t>(type_choice()->GetSelection());
        frame()->go_to_page(SB_PAGE_LAUNCH_MIDI_TO_STYLE);
    });
    // Goes back without storing, so a changed but unconfirmed choice is dropped.
    on_button(STYLE_BUILDER_BACK_ID, [this] { frame()->go_back(); });
}
