/*
 * Lets the user pick the measures that riffs are made from. The wizard data holds the range
 * counted from 0 and the two value edits show it counted from 1, so show_measures converts on the
 * way out. The range can also come from the song's selection, either on first entry or through the
 * Get Location button. Next stores the typed range, takes the reference chord and then opens the
 * track page, in that order.
 */
#include "gui/styleeditor/CWizardStyle_SelectMeasures.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CValueEdit.h"
#include "core/stylebuilder/CWizardStyleData.h"
#include "core/stylebuilder/style_builder_midi.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CWizardStyleChildFrame.h"
#include "gui/styleeditor/style_builder_midi_pages.h"
#include "gui/base/CHelpSystem.h"
#include "gui/base/shell_services.h"

namespace {

constexpr int TELL_ME_MORE_TOPIC = 569;

// The two measure fields are DLG_CUSTOM items, so their controls come from the factories set in
// the constructor. midi_page_form adds the header and the Back and Next buttons.
const DIALOG_TEMPLATE SELECT_MEASURES_FORM = midi_page_form("Select Measures", {
    {ID_STATIC, DLG_STATIC,
     "IMPORTANT: For best results, the range of measures that you choose here should be short in length "
     "(typically one or two bars) and should consist of music that is played over a single chord, not over a "
     "changing chord progression.",
     {20, 38, 450, 26}},
    {ID_STATIC, DLG_STATIC, "Use these measures to create riffs:", {20, 76, 130, 9}},
    {SB_RIFF_FIRST_MEASURE_ID, DLG_CUSTOM, "", {152, 74, 50, 13}},
    {ID_STATIC, DLG_STATIC, "thru", {208, 76, 20, 9}},
    {SB_RIFF_THRU_MEASURE_ID, DLG_CUSTOM, "", {230, 74, 50, 13}},
    {ID_STATIC, DLG_STATIC,
     "If you know the measures that you want to use, select them in the Measures View first, before opening "
     "this window. If you do this, the measure numbers will be entered here automatically.",
     {20, 98, 450, 18}},
    {SB_RIFF_GET_LOCATION_ID, DLG_BUTTON, "Get Location From Selected Measures", {20, 122, 150, 15}},
    {SB_RIFF_ACTIVATE_MEASURES_ID, DLG_BUTTON, "Activate Measures View", {178, 122, 110, 15}},
    {ID_STATIC, DLG_STATIC,
     "You can also use the above Activate button to switch to the Measures View where you should select the "
     "desired measure range. Once that is done, click on the main tool bar or use the Window menu to switch "
     "back here and click the Get Location button.",
     {20, 146, 450, 26}},
    {ID_STATIC, DLG_STATIC,
     "Once you are done with the current process, if you want to add more musicians or riffs to the style that "
     "you create here, you can do this using the MIDI To Style dialog.",
     {20, 180, 450, 18}},
    {SB_TELL_ME_MORE_ID, DLG_BUTTON, "Tell Me More...", {20, 236, 70, 16}},
});
REGISTER_DIALOG_TEMPLATE(SELECT_MEASURES_FORM);

}  // namespace

CWizardStyle_SelectMeasures::CWizardStyle_SelectMeasures(wxWindow* parent, CWizardStyleChildFrame* frame)
    : CWizardStylePage(parent, frame, SELECT_MEASURES_FORM, SB_PAGE_SELECT_MEASURES) {
    // Both ids need this factory, because the page's methods use the two controls as CValueEdit
    // without a null check.
    set_item_factory(SB_RIFF_FIRST_MEASURE_ID, CValueEdit::item_factory());
    set_item_factory(SB_RIFF_THRU_MEASURE_ID, CValueEdit::item_factory());
}

CValueEdit* CWizardStyle_SelectMeasures::first_edit() const { return item<CValueEdit>(SB_RIFF_FIRST_MEASURE_ID); }
CValueEdit* CWizardStyle_SelectMeasures::thru_edit() const { return item<CValueEdit>(SB_RIFF_THRU_MEASURE_ID); }

void CWizardStyle_SelectMeasures::on_initial_update() {
    // With no song the limit is 1, which leaves a range of 1 to 1 in both fields.
    CSong* s = song();
    // Only measures whose clocks fit 32 bits, so the riff range never wraps.
    const int limit = s ? riff_measure_limit(*s) : 1;
    for (CValueEdit* edit : {first_edit(), thru_edit()}) {
        edit->set_value_type(VET_INT, false);
        edit->set_range(1, limit);
    }
    // Alone in the history: started for a MIDI file just opened as a new song. Its
    // selection is read once, so coming back from the next page keeps what was chosen.
    if (frame()->m_page_history.size() == 1) {
        // With a single page in the history there is no earlier page for go_back to return to.
        if (wxWindow* back = find_item(STYLE_BUILDER_BACK_ID)) back->Disable();
        if (s && !data().m_riff_source_read) {
            // The flag is kept in the wizard data and not in the page, so a page built anew on
            // return still finds it set and leaves the range alone.
            data().m_riff_source_read = 1;
            data().set_measures_from_selection(*s);
            // This is the same call the track page's Select All makes, so that page has its flags
            // ready when it fills its rows.
            data().collect_track_flags(*s, true, true);
        }
    }
    // Comes after the edits got their range and after a selection may have been read, so the
    // fields show the final values.
    show_measures();

    on_button(SB_RIFF_GET_LOCATION_ID, [this] { on_get_location(); });
    on_button(SB_RIFF_ACTIVATE_MEASURES_ID, [this] {
        CShellServices& shell = shell_services();
        if (CVorbelDoc* doc = document()) shell.open_song_view(doc, shell.view_template(SONG_VIEW_KIND::measures));
    });
    on_button(SB_TELL_ME_MORE_ID, [this] { g_help_system.show_topic(TELL_ME_MORE_TOPIC, this); });
    on_button(STYLE_BUILDER_BACK_ID, [this] { frame()->go_back(); });
    on_button(STYLE_BUILDER_NEXT_ID, [this] { on_next(); });
}

void CWizardStyle_SelectMeasures::show_measures() {
    // Data counts from 0, the user from 1: a stored range of 4 to 5 is shown as 5 to 6.
    first_edit()->set_value(data().m_riff_from_measure + 1);
    thru_edit()->set_value(data().m_riff_to_measure + 1);
}

void CWizardStyle_SelectMeasures::on_get_location() {
    CSong* s = song();
    if (!s) return;
    // Without a selection the stored range and the fields stay as they were.
    if (!s->has_selection()) {
        info_box(SB_NO_SELECTED_MEASURES_TEXT);
        return;
    }
    data().set_measures_from_selection(*s);
    show_measures();
}

void CWizardStyle_SelectMeasures::on_next() {
    CSong* s = song();
    if (!s) return;
    // The numbers go in as typed, counted from 1, together with the same limit that
    // on_initial_update gave the edits. The song is asked for the limit again because it may have
    // changed since the page opened.
    set_riff_measures(data(), first_edit()->get_value(), thru_edit()->get_value(), riff_measure_limit(*s));
    // Must follow set_riff_measures: the chord is taken at the first measure of the range, which
    // is read from the data and not from the fields.
    take_reference_chord(*s, data());
    frame()->go_to_page(SB_PAGE_SELECT_TRACKS);
}
