/*
 * Last step of the MIDI route: shows what will happen, then selects the riff's source in the song,
 * runs the document's MIDI To Style with the reference chord and closes the wizard. The riff and
 * the chord come from the frame's shared data, which must be filled in before this page is shown.
 * The check box is the only choice made here.
 */
#include "gui/styleeditor/CWizardStyle_LaunchMidiToStyleDialog.h"

#include "core/stylebuilder/CWizardStyleData.h"
#include "core/stylebuilder/style_builder_midi.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CWizardStyleChildFrame.h"
#include "gui/styleeditor/style_builder_midi_pages.h"

#include <wx/checkbox.h>
#include <wx/utils.h>

namespace {

// midi_page_form takes the header text, the page's own items and the caption for the button that
// goes forward, here "Create Style".
const DIALOG_TEMPLATE LAUNCH_MIDI_TO_STYLE_FORM = midi_page_form("Create Style From MIDI Data", {
    {ID_STATIC, DLG_STATIC,
     "VORBEL now has the information it needs to create a new band style for you. Press the Create Style button "
     "to create a new style and close the Style Builder.",
     {20, 38, 450, 18}},
    {ID_STATIC, DLG_STATIC,
     "The new band style will be opened in the Style Editor so that you can edit it further, assign it to a "
     "measure, save it or copy it to another song.",
     {20, 62, 450, 18}},
    {SB_SHOW_MIDI_TO_STYLE_ID, DLG_CHECK_BOX, "Check here to show the MIDI To Style dialog in the next step",
     {20, 88, 300, 10}},
    {ID_STATIC, DLG_GROUP_BOX, "Another way to create style data from MIDI data", {14, 108, 462, 80}},
    {ID_STATIC, DLG_STATIC,
     "There is another way to convert MIDI data to style data and that is to use the MIDI To Style dialog. In "
     "fact, that is exactly what is happening here 'behind the scenes'. However, using the MIDI To Style dialog "
     "directly gives you more control.",
     {24, 122, 440, 26}},
    {ID_STATIC, DLG_STATIC,
     "Tip: To use the MIDI To Style dialog on its own, first select the tracks and measures you want to use and "
     "select MIDI To Style from the Styles menu.",
     {24, 152, 440, 24}},
}, "Create Style");
REGISTER_DIALOG_TEMPLATE(LAUNCH_MIDI_TO_STYLE_FORM);

}  // namespace

CWizardStyle_LaunchMidiToStyleDialog::CWizardStyle_LaunchMidiToStyleDialog(wxWindow* parent,
                                                                           CWizardStyleChildFrame* frame)
    : CWizardStylePage(parent, frame, LAUNCH_MIDI_TO_STYLE_FORM, SB_PAGE_LAUNCH_MIDI_TO_STYLE) {}

// The check box starts clear each time the page is shown. It is used without a null test, so the
// form must keep an item with this id.
void CWizardStyle_LaunchMidiToStyleDialog::on_initial_update() {
    item<wxCheckBox>(SB_SHOW_MIDI_TO_STYLE_ID)->SetValue(false);
    on_button(STYLE_BUILDER_NEXT_ID, [this] { on_create_style(); });
    on_button(STYLE_BUILDER_BACK_ID, [this] { frame()->go_back(); });
}

// Does nothing, and leaves the wizard open, when there is no document or song.
void CWizardStyle_LaunchMidiToStyleDialog::on_create_style() {
    CVorbelDoc* doc = document();
    CSong* s = song();
    if (!doc || !s) return;
    {
        // The inner block ends the wait cursor before the frame is closed.
        wxBusyCursor wait;
        // MIDI To Style works from selected tracks and measures, as the tip on the form says, so
        // the selection has to be made before it runs.
        select_riff_source(*s, data(), frame()->GetView());
        doc->run_midi_to_style(item<wxCheckBox>(SB_SHOW_MIDI_TO_STYLE_ID)->GetValue(), reference_chord(data()));
    }
    // Whatever MIDI To Style reported, the Style Builder's work is done.
    frame()->close_without_asking(doc, false);
}
