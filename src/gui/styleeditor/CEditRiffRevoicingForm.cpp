/*
 * Edits the revoicing settings of one riff through m_form, which stands between the riff and the
 * controls. Three tables pair control ids with fields of that form, and the same loops over them
 * fill, bind and read the controls. On set-up the values go from riff to form to controls; on a
 * change they go back the same way, after which the enabled states and the warning are worked out
 * again. The handlers are bound after the controls are filled, so that filling them does not count
 * as an edit.
 */
#include "gui/styleeditor/CEditRiffRevoicingForm.h"

#include "gui/base/CResourceManager.h"
#include "core/base/message_boxes.h"
#include "core/song/CSong.h"
#include "gui/controls/CNoteLengthCombo.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/window_messages.h"
#include "gui/styleeditor/style_page_fields.h"

#include <wx/checkbox.h>

namespace {

// The number and length fields are custom items whose windows come from the factories set in the
// constructor. The label of the maximum note count has an id of its own so that it can be disabled
// together with its field.
const DIALOG_TEMPLATE REVOICING_FORM_TEMPLATE = {
    "",
    340,
    270,
    {
        {STYLE_HEADER_BAR_ID, DLG_CUSTOM, "Riff / revoicing", {0, 0, 75, 16}},
        {REVOICING_FORM_NOT_COMPILED_ID, DLG_STATIC, "WARNING: This riff is not compiled", {8, 22, 180, 8}},
        {REVOICING_FORM_SOLO_ID, DLG_CHECK_BOX, "Solo", {260, 21, 50, 10}},
        {REVOICING_FORM_NO_REVOICING_ID, DLG_CHECK_BOX, "Disable revoicing for this riff", {8, 36, 220, 10}},
        {REVOICING_FORM_RINGING_ID, DLG_CHECK_BOX,
         "Use note count, velocity and duration of ringing notes when possible", {8, 50, 320, 10}},
        {REVOICING_FORM_FULL_VOICING_ID, DLG_CHECK_BOX, "Use full voicing when revoicing", {8, 64, 220, 10}},
        {REVOICING_FORM_SEAT_TOP_ID, DLG_CHECK_BOX, "Seat top voice close to last note played", {8, 78, 220, 10}},
        {REVOICING_FORM_MAX_NOTES_LABEL_ID, DLG_STATIC, "Maximum number of notes to revoice:", {8, 94, 140, 8}},
        {REVOICING_FORM_MAX_NOTES_ID, DLG_CUSTOM, "", {150, 92, 48, 12}},
        {ID_STATIC, DLG_STATIC, "Added note velocity:", {8, 110, 140, 8}},
        {REVOICING_FORM_VELOCITY_ID, DLG_CUSTOM, "", {150, 108, 48, 12}},
        {ID_STATIC, DLG_STATIC, "Added note duration:", {8, 126, 140, 8}},
        {REVOICING_FORM_DURATION_ID, DLG_CUSTOM, "", {150, 124, 100, 12}},
        {ID_STATIC, DLG_STATIC, "Added note strum spacing:", {8, 142, 140, 8}},
        {REVOICING_FORM_STRUM_ID, DLG_CUSTOM, "", {150, 140, 100, 12}},
        {ID_STATIC, DLG_STATIC, "Added note groove suspension clocks:", {8, 158, 140, 8}},
        {REVOICING_FORM_SUSPENSION_ID, DLG_CUSTOM, "", {150, 156, 100, 12}},
        {ID_STATIC, DLG_STATIC, "Added note groove reentry boundary:", {8, 174, 140, 8}},
        {REVOICING_FORM_REENTRY_ID, DLG_CUSTOM, "", {150, 172, 100, 12}},
        {REVOICING_FORM_ODD_BOUNDARY_ID, DLG_CHECK_BOX, "Enter on odd boundary", {256, 173, 84, 10}},
        {REVOICING_FORM_BYPASS_ID, DLG_CHECK_BOX, "Bypass expression during added notes", {8, 190, 220, 10}},
        {REVOICING_FORM_OVERLAP_ID, DLG_CHECK_BOX, "Allow groove to overlap added notes", {8, 204, 220, 10}},
        {ID_STATIC, DLG_STATIC, "Starting expression:", {8, 222, 140, 8}},
        {REVOICING_FORM_START_EXPRESSION_ID, DLG_CUSTOM, "", {150, 220, 48, 12}},
        {ID_STATIC, DLG_STATIC, "Ending expression:", {8, 238, 140, 8}},
        {REVOICING_FORM_END_EXPRESSION_ID, DLG_CUSTOM, "", {150, 236, 48, 12}},
        {ID_STATIC, DLG_STATIC, "Expression sweep duration:", {8, 254, 140, 8}},
        {REVOICING_FORM_SWEEP_ID, DLG_CUSTOM, "", {150, 252, 60, 12}},
    },
    {},
    FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR,
};
REGISTER_DIALOG_TEMPLATE(REVOICING_FORM_TEMPLATE);

// Ties a check box to a flag of the form by member pointer. A new check box needs a template item
// and a row in CHECKS; the loops that load, bind and store then cover it.
struct CHECK_FIELD {
    int id;
    bool CRiffRevoicingForm::*value;
};
const CHECK_FIELD CHECKS[] = {
    {REVOICING_FORM_OVERLAP_ID, &CRiffRevoicingForm::groove_overlap},
    {REVOICING_FORM_BYPASS_ID, &CRiffRevoicingForm::bypass_expression},
    {REVOICING_FORM_FULL_VOICING_ID, &CRiffRevoicingForm::full_voicing},
    {REVOICING_FORM_ODD_BOUNDARY_ID, &CRiffRevoicingForm::odd_boundary},
    {REVOICING_FORM_SEAT_TOP_ID, &CRiffRevoicingForm::seat_top_voice},
    {REVOICING_FORM_SOLO_ID, &CRiffRevoicingForm::solo},
    {REVOICING_FORM_NO_REVOICING_ID, &CRiffRevoicingForm::no_revoicing},
    {REVOICING_FORM_RINGING_ID, &CRiffRevoicingForm::ringing_notes},
};

// The same pairing for the note length combos, which are filled and read through their own class
// and report by message instead of a text event.
struct LENGTH_FIELD {
    int id;
    int CRiffRevoicingForm::*value;
};
const LENGTH_FIELD LENGTHS[] = {
    {REVOICING_FORM_DURATION_ID, &CRiffRevoicingForm::duration},
    {REVOICING_FORM_STRUM_ID, &CRiffRevoicingForm::strum},
    {REVOICING_FORM_SUSPENSION_ID, &CRiffRevoicingForm::suspension},
    {REVOICING_FORM_REENTRY_ID, &CRiffRevoicingForm::reentry},
};

// The same pairing for the plain number fields. Row order matters here, because reading stops at
// the first number that cannot be read.
struct NUMBER_FIELD {
    int id;
    unsigned CRiffRevoicingForm::*value;
};
// In the order the class library's exchange reads them.
const NUMBER_FIELD NUMBERS[] = {
    {REVOICING_FORM_VELOCITY_ID, &CRiffRevoicingForm::velocity},
    {REVOICING_FORM_MAX_NOTES_ID, &CRiffRevoicingForm::max_notes},
    {REVOICING_FORM_END_EXPRESSION_ID, &CRiffRevoicingForm::end_expression},
    {REVOICING_FORM_START_EXPRESSION_ID, &CRiffRevoicingForm::start_expression},
    {REVOICING_FORM_SWEEP_ID, &CRiffRevoicingForm::sweep},
};

}  // namespace

CEditRiffRevoicingForm::CEditRiffRevoicingForm(wxWindow* parent, CSongTreeView* tree)
    : CStylePage(parent, tree, REVOICING_FORM_TEMPLATE, STYLE_PAGE::RIFF_REVOICING) {
    // The factories have to be in place before the items are created; on_initial_update already
    // expects controls of these types.
    for (const NUMBER_FIELD& n : NUMBERS) set_item_factory(n.id, CValueEdit::item_factory());
    for (const LENGTH_FIELD& l : LENGTHS)
        set_item_factory(l.id, [](wxWindow* p, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) -> wxWindow* {
            return new CNoteLengthCombo(p, item.id, pos, size);
        });
}

void CEditRiffRevoicingForm::on_initial_update() {
    const STYLE_ITEM_PATH p = path();
    // With no song, or a selection above riff level, the page stays unfilled and no handler is
    // bound.
    if (!song() || p.level < STYLE_LEVEL_RIFF) return;
    // Kept for update_enabling, which runs after every change and takes the composer type from
    // here instead of asking the path again.
    m_composer_type = p.lpmusician->composer_type;
    item<CValueEdit>(REVOICING_FORM_SWEEP_ID)->set_value_type(VET_WORD, true);
    for (int id : {REVOICING_FORM_END_EXPRESSION_ID, REVOICING_FORM_START_EXPRESSION_ID, REVOICING_FORM_VELOCITY_ID,
                   REVOICING_FORM_MAX_NOTES_ID})
        item<CValueEdit>(id)->set_value_type(VET_7BIT, true);
    // The maximum note count gets a range of its own on top of its value type, from 0 to
    // RIFF_MAX_REVOICE_NOTES.
    item<CValueEdit>(REVOICING_FORM_MAX_NOTES_ID)->set_range(0, RIFF_MAX_REVOICE_NOTES);

    m_form.load(*p.lpriff, m_composer_type);
    for (const LENGTH_FIELD& l : LENGTHS) {
        auto* combo = item<CNoteLengthCombo>(l.id);
        combo->fill(0);
        combo->set_length(m_form.*l.value);
        // Switched on after the list is filled and the length set, so that neither step is
        // reported as a change by the user.
        combo->m_notify = true;
    }
    for (const NUMBER_FIELD& n : NUMBERS) set_field_text(*this, n.id, std::to_string(m_form.*n.value));
    for (const CHECK_FIELD& c : CHECKS) set_checked(*this, c.id, m_form.*c.value);
    show_items(*this, {REVOICING_FORM_NOT_COMPILED_ID}, !(p.lpriff->flags1 & RIFF_F1_COMPILED));
    update_enabling();

    // Bound last: setting a field's text raises a text event, which would otherwise store
    // half-filled controls and mark the document as modified just for opening the page.
    for (const CHECK_FIELD& c : CHECKS) Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { changed(); }, c.id);
    for (const NUMBER_FIELD& n : NUMBERS) Bind(wxEVT_TEXT, [this](wxCommandEvent&) { changed(); }, n.id);
    Bind(EVT_ENGINE_MESSAGE, &CEditRiffRevoicingForm::on_message, this);
}

// The length combos announce a new value with WM_NOTE_LENGTH_CHANGED; other messages are passed on
// to further handlers.
void CEditRiffRevoicingForm::on_message(CEngineMessageEvent& event) {
    if (event.message() == WM_NOTE_LENGTH_CHANGED)
        changed();
    else
        event.Skip();
}

void CEditRiffRevoicingForm::changed() {
    store_controls();
    set_document_modified();
}

// Reads the controls into m_form and the form into the riff. It does nothing before set-up has
// ended or when the riff is gone.
void CEditRiffRevoicingForm::store_controls() {
    RIFF* r = riff();
    if (!initialised() || !r) return;
    // Taken before the check boxes are read, because that loop overwrites m_form.solo; store
    // receives the earlier state beside the new one.
    const bool shown_solo = m_form.solo;
    // A bad number stops the reading; what follows it keeps its last value.
    [&] {
        // If the maximum note count is unreadable, the velocity read before it is already new,
        // while both expressions, the sweep and all check boxes keep their earlier values.
        for (const NUMBER_FIELD& n : NUMBERS)
            if (!read_unsigned_field(*this, n.id, m_form.*n.value)) return;
        for (const CHECK_FIELD& c : CHECKS) m_form.*c.value = is_checked(*this, c.id);
    }();
    // Outside the lambda, so the four lengths are read even when a bad number has ended the
    // reading above.
    for (const LENGTH_FIELD& l : LENGTHS) m_form.*l.value = item<CNoteLengthCombo>(l.id)->get_length();
    m_form.store(*r, shown_solo);
    // Has to follow store, because update_enabling takes the no-revoicing flag from the riff and
    // not from the form.
    update_enabling();
    show_items(*this, {REVOICING_FORM_NOT_COMPILED_ID}, !(r->flags1 & RIFF_F1_COMPILED));
}

// Leaves the decision to revoicing_enabling, which weighs the riff's flag, the full voicing choice
// and the composer type, and applies the answer to three settings. Disabled controls keep their
// values and are still stored.
void CEditRiffRevoicingForm::update_enabling() {
    const RIFF* r = riff();
    if (!r) return;
    const REVOICING_ENABLING e =
        revoicing_enabling((r->flags1 & RIFF_F1_NO_REVOICING) != 0, m_form.full_voicing, m_composer_type);
    for (int id : {REVOICING_FORM_MAX_NOTES_LABEL_ID, REVOICING_FORM_MAX_NOTES_ID}) find_item(id)->Enable(e.max_notes);
    find_item(REVOICING_FORM_FULL_VOICING_ID)->Enable(e.full_voicing);
    find_item(REVOICING_FORM_RINGING_ID)->Enable(e.ringing_notes);
}
