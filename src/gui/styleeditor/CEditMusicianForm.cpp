/*
 * Edits a musician's main settings and keeps the style tree in step with them. fill_controls loads
 * the musician into m_form and the controls, and store_controls takes the controls back through
 * m_form into the musician. Choosing a style patch and editing the effects bypass that route and
 * write to the musician directly. Which controls are visible depends on the composer type, so a
 * new type makes the page obsolete: m_replaced then blocks further filling and storing until the
 * page is remade.
 */
#include "gui/styleeditor/CEditMusicianForm.h"

#include "core/base/settings_values.h"
#include "gui/base/CResourceManager.h"
#include "core/base/message_boxes.h"
#include "core/song/CSong.h"
#include "gui/controls/CValueEdit.h"
#include "core/document/document_hints.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/color_combo_item.h"
#include "gui/styleeditor/CBenderProfileDlg.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/style_page_fields.h"

#include <wx/checkbox.h>
#include <wx/stattext.h>

#include <cstring>

namespace {

constexpr unsigned MUSICIAN_FORM_DIVIDER_BITMAP = 350;

const DIALOG_TEMPLATE MUSICIAN_FORM_TEMPLATE = {
    "",
    334,
    234,
    {
        {STYLE_HEADER_BAR_ID, DLG_CUSTOM, "Msty / main", {0, 0, 75, 16}},
        {ID_STATIC, DLG_STATIC, "Style patch:", {4, 34, 56, 8}},
        {MUSICIAN_FORM_PATCH_ID, DLG_CUSTOM, "", {62, 32, 158, 12}},
        {MUSICIAN_FORM_SET_NAME_ID, DLG_CHECK_BOX, "Set musician name when\nselecting style patch", {224, 28, 106, 20}},
        {ID_STATIC, DLG_STATIC, "Composer type:", {4, 51, 56, 8}},
        {MUSICIAN_FORM_COMPOSER_ID, DLG_CUSTOM, "", {62, 48, 158, 12}},
        {ID_STATIC, DLG_STATIC, "Musician type:", {4, 67, 56, 8}},
        {MUSICIAN_FORM_MUSICIAN_TYPE_ID, DLG_CUSTOM, "", {62, 65, 158, 12}},
        {MUSICIAN_FORM_TRACK_TEXT_ID, DLG_STATIC, "Not assigned to a track", {4, 84, 326, 8}},
        {ID_STATIC, DLG_BITMAP, "", {0, 96, 316, 6}, 0, MUSICIAN_FORM_DIVIDER_BITMAP},
        {MUSICIAN_FORM_ALIGN_ID, DLG_CHECK_BOX, "Align to chord changes", {4, 108, 104, 10}},
        {MUSICIAN_FORM_LEADINS_ID, DLG_CHECK_BOX, "Play through leadins", {4, 120, 104, 10}},
        {MUSICIAN_FORM_NO_DRUM_FILLS_ID, DLG_CHECK_BOX, "Remove from drum fills", {4, 132, 104, 10}},
        {MUSICIAN_FORM_RING_ID, DLG_CHECK_BOX, "Let compatible notes ring", {110, 108, 120, 10}},
        {MUSICIAN_FORM_MAIN_MELODY_ID, DLG_CHECK_BOX, "Is main melody", {110, 120, 120, 10}},
        {MUSICIAN_FORM_WILDCARDS_ID, DLG_CHECK_BOX, "Force all riff notes to be wildcards", {110, 132, 150, 10}},
        {ID_STATIC, DLG_BITMAP, "", {0, 144, 316, 6}, 0, MUSICIAN_FORM_DIVIDER_BITMAP},
        {MUSICIAN_FORM_TRANSPOSE_LABEL_ID, DLG_STATIC, "Transpose:", {4, 160, 64, 8}},
        {MUSICIAN_FORM_TRANSPOSE_ID, DLG_CUSTOM, "", {70, 157, 44, 12}},
        {MUSICIAN_FORM_SUB_PATTERN_LABEL_ID, DLG_STATIC, "Sub pattern length:", {4, 176, 64, 8}},
        {MUSICIAN_FORM_SUB_PATTERN_ID, DLG_CUSTOM, "", {70, 173, 56, 12}},
        {MUSICIAN_FORM_DRUM_NOTE_LABEL_ID, DLG_STATIC, "Force all drum notes to:", {134, 160, 84, 8}},
        {MUSICIAN_FORM_DRUM_NOTE_ID, DLG_CUSTOM, "", {134, 173, 170, 12}},
        {MUSICIAN_FORM_EFFECTS_ID, DLG_BUTTON, "Effects", {4, 192, 64, 19}},
        {MUSICIAN_FORM_CHANNEL_SHARING_ID, DLG_CHECK_BOX, "Allow channel sharing", {120, 194, 100, 10}},
        {MUSICIAN_FORM_FILL_START_NOTE_ID, DLG_CHECK_BOX, "Play note at start of fill", {120, 206, 100, 10}},
        {MUSICIAN_FORM_THROUGH_FILL_ID, DLG_CHECK_BOX, "Play through fill", {226, 194, 90, 10}},
        {MUSICIAN_FORM_ORCHESTRATION_LABEL_ID, DLG_STATIC, "Orchestration:", {0, 222, 45, 8}},
        {MUSICIAN_FORM_ORCHESTRATION_ID, DLG_CHECK_BOX, "Drums", {51, 222, 36, 10}},
        {MUSICIAN_FORM_ORCHESTRATION_ID + 1, DLG_CHECK_BOX, "Rhythm section", {92, 222, 65, 10}},
        {MUSICIAN_FORM_ORCHESTRATION_ID + 2, DLG_CHECK_BOX, "Partial band", {164, 222, 53, 10}},
        {MUSICIAN_FORM_ORCHESTRATION_ID + 3, DLG_CHECK_BOX, "Full band", {222, 222, 45, 10}},
    },
    {},
    FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR,
};
REGISTER_DIALOG_TEMPLATE(MUSICIAN_FORM_TEMPLATE);

// The check boxes and the form values they show.
struct CHECK_FIELD {
    int id;
    // A pointer to member lets one loop copy a box to or from its bool in m_form, whichever field
    // that is.
    bool CMusicianStyleForm::*value;
};
// A row here is enough to have a box loaded, stored and bound, because the three loops run over
// this table. The name-from-patch box is left out since its value lives in the settings, and the
// orchestration boxes since they fill an array.
const CHECK_FIELD CHECKS[] = {
    {MUSICIAN_FORM_LEADINS_ID, &CMusicianStyleForm::play_through_leadins},
    {MUSICIAN_FORM_CHANNEL_SHARING_ID, &CMusicianStyleForm::channel_sharing},
    {MUSICIAN_FORM_FILL_START_NOTE_ID, &CMusicianStyleForm::note_at_fill_start},
    {MUSICIAN_FORM_THROUGH_FILL_ID, &CMusicianStyleForm::play_through_fill},
    {MUSICIAN_FORM_ALIGN_ID, &CMusicianStyleForm::align_to_chords},
    {MUSICIAN_FORM_MAIN_MELODY_ID, &CMusicianStyleForm::main_melody},
    {MUSICIAN_FORM_RING_ID, &CMusicianStyleForm::let_notes_ring},
    {MUSICIAN_FORM_NO_DRUM_FILLS_ID, &CMusicianStyleForm::remove_from_drum_fills},
    {MUSICIAN_FORM_WILDCARDS_ID, &CMusicianStyleForm::all_wildcards},
};

}  // namespace

CEditMusicianForm::CEditMusicianForm(wxWindow* parent, CSongTreeView* tree)
    : CStylePage(parent, tree, MUSICIAN_FORM_TEMPLATE, STYLE_PAGE::MUSICIAN_MAIN) {
    // These DLG_CUSTOM items need their factories before the controls exist. setup_controls and
    // store_controls fetch the two edits as CValueEdit, so those have to come from that class.
    for (int id : {MUSICIAN_FORM_PATCH_ID, MUSICIAN_FORM_COMPOSER_ID, MUSICIAN_FORM_MUSICIAN_TYPE_ID,
                   MUSICIAN_FORM_DRUM_NOTE_ID})
        set_item_factory(id, color_combo_item());
    for (int id : {MUSICIAN_FORM_TRANSPOSE_ID, MUSICIAN_FORM_SUB_PATTERN_ID})
        set_item_factory(id, CValueEdit::item_factory());
}

void CEditMusicianForm::on_initial_update() {
    show_items(*this,
               {MUSICIAN_FORM_CHANNEL_SHARING_ID, MUSICIAN_FORM_FILL_START_NOTE_ID, MUSICIAN_FORM_THROUGH_FILL_ID,
                MUSICIAN_FORM_ORCHESTRATION_LABEL_ID, MUSICIAN_FORM_ORCHESTRATION_ID,
                MUSICIAN_FORM_ORCHESTRATION_ID + 1, MUSICIAN_FORM_ORCHESTRATION_ID + 2,
                MUSICIAN_FORM_ORCHESTRATION_ID + 3},
               false);
    // The lists must have their rows before fill_controls can select one. The handlers are bound
    // after both calls, so filling the page here cannot start a store through them.
    setup_controls();
    fill_controls();

    for (const CHECK_FIELD& c : CHECKS) Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { store_controls(); }, c.id);
    // The four orchestration boxes have consecutive ids, so box i is the base id plus i and
    // belongs to orchestration[i]. The ids in the template have to stay in one run.
    for (int i = 0; i < 4; ++i)
        Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { store_controls(); }, MUSICIAN_FORM_ORCHESTRATION_ID + i);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { store_controls(); }, MUSICIAN_FORM_SET_NAME_ID);
    for (int id : {MUSICIAN_FORM_COMPOSER_ID, MUSICIAN_FORM_MUSICIAN_TYPE_ID, MUSICIAN_FORM_DRUM_NOTE_ID})
        Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { store_controls(); }, id);
    for (int id : {MUSICIAN_FORM_TRANSPOSE_ID, MUSICIAN_FORM_SUB_PATTERN_ID})
        Bind(wxEVT_TEXT, [this](wxCommandEvent&) { store_controls(); }, id);
    // The patch list has its own handler because a choice there may rename the musician and change
    // its picture in the tree, which store_controls does not do.
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { on_style_patch_changed(); }, MUSICIAN_FORM_PATCH_ID);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { on_effects(); }, MUSICIAN_FORM_EFFECTS_ID);
}

// Prepares what does not depend on the musician's values apart from its composer type: number
// formats, list rows and which controls are visible. It runs once per page, which is why a changed
// composer type needs a new page.
void CEditMusicianForm::setup_controls() {
    auto* transpose = item<CValueEdit>(MUSICIAN_FORM_TRANSPOSE_ID);
    transpose->set_value_type(VET_CHAR, true);
    // Twelve semitones make an octave, so a large step moves the transposition by one octave.
    transpose->m_large_step = 12;
    item<CValueEdit>(MUSICIAN_FORM_SUB_PATTERN_ID)->set_value_type(VET_DURATION, true);
    // Both lists start with no row selected; fill_controls selects the musician's rows afterwards.
    fill_list(*this, MUSICIAN_FORM_COMPOSER_ID, composer_type_items(), -1);
    fill_list(*this, MUSICIAN_FORM_MUSICIAN_TYPE_ID, musician_type_items(), -1);
    const MUSICIAN_STYLE* m = musician();
    // With no musician the type is -1, and musician_page_controls still decides what to show.
    const int composer = m ? m->composer_type : -1;
    const MUSICIAN_PAGE_CONTROLS shown = musician_page_controls(composer);
    show_items(*this, {MUSICIAN_FORM_DRUM_NOTE_ID, MUSICIAN_FORM_DRUM_NOTE_LABEL_ID}, shown.drum_sounds);
    // The drum sounds are filled in just when their list is shown. fill_controls selects a row
    // there for a drum composer, so the rows have to exist by then.
    if (shown.drum_sounds) fill_list(*this, MUSICIAN_FORM_DRUM_NOTE_ID, forced_drum_note_items(), 0);
    show_items(*this,
               {MUSICIAN_FORM_ALIGN_ID, MUSICIAN_FORM_LEADINS_ID, MUSICIAN_FORM_NO_DRUM_FILLS_ID, MUSICIAN_FORM_RING_ID,
                MUSICIAN_FORM_MAIN_MELODY_ID, MUSICIAN_FORM_TRANSPOSE_ID, MUSICIAN_FORM_SUB_PATTERN_ID,
                MUSICIAN_FORM_EFFECTS_ID, MUSICIAN_FORM_TRANSPOSE_LABEL_ID, MUSICIAN_FORM_SUB_PATTERN_LABEL_ID},
               shown.options);
    if (!shown.wildcards) show_items(*this, {MUSICIAN_FORM_WILDCARDS_ID}, false);
}

// Runs at set-up and again after a preferences change. If the song, the band style or the musician
// is missing it leaves the controls as they are.
void CEditMusicianForm::fill_controls() {
    CSong* s = song();
    const STYLE_ITEM_PATH p = path();
    if (!p.lpmusician || !p.lpband_style || !s) return;
    item<wxStaticText>(MUSICIAN_FORM_TRACK_TEXT_ID)
        ->SetLabel(wxString::FromUTF8(musician_track_assignment(*s, *p.lpband_style, *p.lpmusician)));
    m_form.load(*p.lpmusician);
    // This value is a preference and not part of the musician, so it is set after load, from the
    // settings.
    m_form.set_name_from_patch = g_settings_values.style_editor_set_musician_name_when_selecting_style_patch != 0;
    for (const CHECK_FIELD& c : CHECKS) set_checked(*this, c.id, m_form.*c.value);
    for (int i = 0; i < 4; ++i) set_checked(*this, MUSICIAN_FORM_ORCHESTRATION_ID + i, m_form.orchestration[i]);
    // Composer and musician type serve directly as row numbers: a composer_type of 3 selects the
    // fourth row. store_controls reads the row back as the type, so the order of both lists is
    // part of the data.
    select_list_row(*this, MUSICIAN_FORM_COMPOSER_ID, m_form.composer_type);
    select_list_row(*this, MUSICIAN_FORM_MUSICIAN_TYPE_ID, m_form.musician_type);
    set_field_text(*this, MUSICIAN_FORM_TRANSPOSE_ID, std::to_string(m_form.transpose));
    set_field_text(*this, MUSICIAN_FORM_SUB_PATTERN_ID, std::to_string(m_form.sub_pattern_length));
    set_checked(*this, MUSICIAN_FORM_SET_NAME_ID, m_form.set_name_from_patch);
    fill_list(*this, MUSICIAN_FORM_PATCH_ID, m_form.patch_items, m_form.patch_row);
    if (p.lpmusician->composer_type == COMPOSER_DRUMS) select_list_row(*this, MUSICIAN_FORM_DRUM_NOTE_ID, m_form.drum_note_row);
}

void CEditMusicianForm::on_document_update(int hint) {
    // A page waiting to be replaced is not refilled, nor is one that is still being set up.
    if (hint == HINT_PREFERENCES_CHANGED && initialised() && !m_replaced) fill_controls();
}

// Reads the controls into m_form and writes them as a whole, whichever of them changed. The patch
// list is not read here.
void CEditMusicianForm::store_controls() {
    MUSICIAN_STYLE* m = musician();
    // Once m_replaced is set, late events from the old controls are ignored, so they cannot write
    // over the musician while the new page is pending.
    if (!initialised() || !m || m_replaced) return;
    set_document_modified();
    for (const CHECK_FIELD& c : CHECKS) m_form.*c.value = is_checked(*this, c.id);
    for (int i = 0; i < 4; ++i) m_form.orchestration[i] = is_checked(*this, MUSICIAN_FORM_ORCHESTRATION_ID + i);
    m_form.composer_type = list_row(*this, MUSICIAN_FORM_COMPOSER_ID);
    m_form.musician_type = list_row(*this, MUSICIAN_FORM_MUSICIAN_TYPE_ID);
    // The edits read what they show now, clamped to their ranges.
    m_form.transpose = item<CValueEdit>(MUSICIAN_FORM_TRANSPOSE_ID)->get_value();
    m_form.sub_pattern_length = item<CValueEdit>(MUSICIAN_FORM_SUB_PATTERN_ID)->get_value();
    // list_row can give a negative row when nothing is selected, as in a drum list that was not
    // filled. Row 0 is used then, so -1 becomes 0 while 5 stays 5.
    m_form.drum_note_row = std::max(0, list_row(*this, MUSICIAN_FORM_DRUM_NOTE_ID));
    // The result tells whether the composer type changed, and it is kept because the preference
    // below has to be saved in either case before the early return.
    const bool composer_changed = m_form.store(*m);
    g_settings_values.style_editor_set_musician_name_when_selecting_style_patch =
        is_checked(*this, MUSICIAN_FORM_SET_NAME_ID) ? 1 : 0;
    if (!composer_changed) return;
    // The hint goes out before m_replaced is set and the remake is requested, while this page
    // still counts as current.
    if (CVorbelDoc* d = document()) d->send_hint(HINT_STYLE_CONTENT_CHANGED);
    // Which controls and pages the musician has follow its composer: the tree makes
    // the page anew once this handler has returned.
    m_replaced = true;
    remake_page_later(*this);
}

// Applies the chosen patch to the musician, then updates the tree item in place instead of
// rebuilding the tree, and last tells the document's other users.
void CEditMusicianForm::on_style_patch_changed() {
    MUSICIAN_STYLE* m = musician();
    // A negative row means that no patch is chosen, so there is no name to apply.
    if (!initialised() || !m || list_row(*this, MUSICIAN_FORM_PATCH_ID) < 0) return;
    set_document_modified();
    // store_controls writes this setting when the box is clicked, so it matches what the box
    // shows.
    const bool rename = g_settings_values.style_editor_set_musician_name_when_selecting_style_patch != 0;
    choose_musician_style_patch(*m, list_text(*this, MUSICIAN_FORM_PATCH_ID), rename);
    if (CSongTreeView* tree_view = tree()) {
        wxTreeCtrl* tree_ctrl = tree_view->tree_ctrl();
        // The item is looked up by the musician's id, not taken from the selection. If the tree
        // has no such item, the musician still keeps its new patch.
        const wxTreeItemId node = tree_view->find_item_by_id(m->id);
        if (tree_ctrl && node.IsOk()) {
            // This comes after choose_musician_style_patch, so the label takes the name as it now
            // stands in the musician.
            if (rename) tree_ctrl->SetItemText(node, wxString::FromUTF8(m->name));
            const int picture = musician_image_index(m->style_patch);
            // Normal and selected states hold separate images. Setting just one would leave the
            // old picture showing whenever the item changes state.
            tree_ctrl->SetItemImage(node, picture, wxTreeItemIcon_Normal);
            tree_ctrl->SetItemImage(node, picture, wxTreeItemIcon_Selected);
        }
    }
    if (CVorbelDoc* d = document()) d->send_hint(HINT_MUSICIAN_NAME_CHANGED);
}

void CEditMusicianForm::on_effects() {
    MUSICIAN_STYLE* m = musician();
    if (!m) return;
    // The dialog edits the profile in place (Compose writes it too); anything but OK
    // puts the copy back.
    const BENDER_PROFILE before = m->bender;
    CBenderProfileDlg dlg(this);
    // The dialog works on the musician's own profile, so after OK there is nothing to copy and the
    // document just has to be marked.
    dlg.m_profile = &m->bender;
    if (dlg.run() == IDOK)
        set_document_modified();
    else
        std::memcpy(&m->bender, &before, sizeof before);
}
