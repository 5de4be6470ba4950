/*
 * Shows and edits the main settings of one riff. The first update loads the riff into m_form, a
 * working copy, fills the controls from it and then binds the handlers. Each later edit reads the
 * controls back into m_form, stores that in the riff, recompiles the riff when the store asks for
 * it and refreshes the warning about an uncompiled riff. Setting the length by dialog goes another
 * way: it writes the riff's end directly and has the page made anew.
 */
#include "gui/styleeditor/CEditRiffForm.h"

#include "core/base/message_boxes.h"
#include "gui/base/CResourceManager.h"
#include "core/song/CSong.h"
#include "gui/controls/CValueEdit.h"
#include "gui/document/color_combo_item.h"
#include "gui/styleeditor/CSetRiffLengthDlg.h"
#include "gui/styleeditor/style_page_fields.h"

#include <wx/checkbox.h>

namespace {

const DIALOG_TEMPLATE RIFF_FORM_TEMPLATE = {
    "",
    300,
    256,
    {
        {STYLE_HEADER_BAR_ID, DLG_CUSTOM, "Riff / main", {0, 0, 75, 16}},
        {RIFF_FORM_NOT_COMPILED_ID, DLG_STATIC, "WARNING: This riff is not compiled", {8, 22, 180, 8}},
        {RIFF_FORM_SOLO_ID, DLG_CHECK_BOX, "Solo", {240, 21, 50, 10}},
        {ID_STATIC, DLG_STATIC, "Reference chord:", {8, 38, 70, 8}},
        {RIFF_FORM_ROOT_ID, DLG_CUSTOM, "", {80, 36, 60, 12}},
        {RIFF_FORM_CHORD_TYPE_ID, DLG_CUSTOM, "", {144, 36, 70, 12}},
        {ID_STATIC, DLG_STATIC, "Level offset:", {8, 54, 70, 8}},
        {RIFF_FORM_LEVEL_ID, DLG_CUSTOM, "", {80, 52, 48, 12}},
        {ID_STATIC, DLG_STATIC, "Riff start clocks:", {8, 70, 70, 8}},
        {RIFF_FORM_START_ID, DLG_CUSTOM, "", {80, 68, 64, 12}},
        {ID_STATIC, DLG_STATIC, "Length:", {8, 86, 70, 8}},
        {RIFF_FORM_LENGTH_ID, DLG_CUSTOM, "", {80, 84, 64, 12}},
        {RIFF_FORM_SET_LENGTH_ID, DLG_BUTTON, "Set Riff Length...", {150, 83, 76, 14}},
        {ID_STATIC, DLG_STATIC, "Leadin length:", {8, 102, 70, 8}},
        {RIFF_FORM_LEADIN_ID, DLG_CUSTOM, "", {80, 100, 64, 12}},
        {RIFF_FORM_LEADIN_ONCE_ID, DLG_CHECK_BOX, "Only play leadin once", {150, 101, 110, 10}},
        {ID_STATIC, DLG_STATIC, "Bender range:", {8, 118, 70, 8}},
        {RIFF_FORM_BENDER_RANGE_ID, DLG_CUSTOM, "", {80, 116, 48, 12}},
        {RIFF_FORM_VOICING_ID, DLG_CUSTOM, "", {8, 134, 160, 12}},
        {RIFF_FORM_SLASH_BASS_ID, DLG_CHECK_BOX, "Play slash chord bass", {8, 150, 120, 10}},
        {ID_STATIC, DLG_STATIC, "Max slash chord tonic transpose up:", {8, 166, 130, 8}},
        {RIFF_FORM_SLASH_UP_ID, DLG_CUSTOM, "", {140, 164, 48, 12}},
        {RIFF_FORM_LOWER_LIMIT_LABEL_ID, DLG_STATIC, "Lower limit transpose:", {8, 182, 130, 8}},
        {RIFF_FORM_LOWER_LIMIT_ID, DLG_CUSTOM, "", {140, 180, 48, 12}},
        {RIFF_FORM_BLUES_ID, DLG_CHECK_BOX, "Is a blues riff", {8, 198, 120, 10}},
        {RIFF_FORM_ALIGN_ID, DLG_CHECK_BOX, "Align to chord changes", {8, 212, 120, 10}},
        {RIFF_FORM_TRANSITION_LABEL_ID, DLG_STATIC, "Transition right alignment clocks:", {8, 230, 130, 8}},
        {RIFF_FORM_TRANSITION_ALIGN_ID, DLG_CUSTOM, "", {140, 228, 64, 12}},
        {RIFF_FORM_TRANSITION_NOTE_ID, DLG_STATIC, "(enter zero to use musician transition alignment clocks)",
         {8, 244, 260, 8}},
    },
    {},
    FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR,
};
REGISTER_DIALOG_TEMPLATE(RIFF_FORM_TEMPLATE);

// Ties a check box to its flag in the working copy, so that filling, binding and storing can share
// one table.
struct CHECK_FIELD {
    int id;
    bool CRiffForm::*value;
};
const CHECK_FIELD CHECKS[] = {
    {RIFF_FORM_ALIGN_ID, &CRiffForm::align_to_chords}, {RIFF_FORM_BLUES_ID, &CRiffForm::blues},
    {RIFF_FORM_LEADIN_ONCE_ID, &CRiffForm::leadin_once}, {RIFF_FORM_SOLO_ID, &CRiffForm::solo},
    {RIFF_FORM_SLASH_BASS_ID, &CRiffForm::slash_bass},
};

// The constructor takes the factories from this list and on_initial_update() the text handlers. An
// edit missing here would have neither, even with its template entry in place.
const int VALUE_EDITS[] = {RIFF_FORM_LEVEL_ID,       RIFF_FORM_START_ID,       RIFF_FORM_LENGTH_ID,
                           RIFF_FORM_LEADIN_ID,      RIFF_FORM_BENDER_RANGE_ID, RIFF_FORM_SLASH_UP_ID,
                           RIFF_FORM_LOWER_LIMIT_ID, RIFF_FORM_TRANSITION_ALIGN_ID};

}  // namespace

CEditRiffForm::CEditRiffForm(wxWindow* parent, CSongTreeView* tree)
    : CStylePage(parent, tree, RIFF_FORM_TEMPLATE, STYLE_PAGE::RIFF_MAIN) {
    for (int id : {RIFF_FORM_ROOT_ID, RIFF_FORM_CHORD_TYPE_ID, RIFF_FORM_VOICING_ID}) set_item_factory(id, color_combo_item());
    for (int id : VALUE_EDITS) set_item_factory(id, CValueEdit::item_factory());
}

void CEditRiffForm::on_initial_update() {
    const STYLE_ITEM_PATH p = path();
    // The levels are ordered, so anything at riff level or deeper passes. The code below relies on
    // this for the riff and musician pointers, which it uses without a test.
    if (!song() || p.level < STYLE_LEVEL_RIFF) return;
    for (int id : {RIFF_FORM_LEVEL_ID, RIFF_FORM_LOWER_LIMIT_ID}) item<CValueEdit>(id)->set_value_type(VET_CHAR, true);
    for (int id : {RIFF_FORM_START_ID, RIFF_FORM_LENGTH_ID, RIFF_FORM_LEADIN_ID, RIFF_FORM_TRANSITION_ALIGN_ID})
        item<CValueEdit>(id)->set_value_type(VET_DURATION, true);
    auto* bender = item<CValueEdit>(RIFF_FORM_BENDER_RANGE_ID);
    bender->set_value_type(VET_BYTE, true);
    bender->set_range(0, RIFF_BENDER_RANGE_MAX);
    auto* slash_up = item<CValueEdit>(RIFF_FORM_SLASH_UP_ID);
    slash_up->set_value_type(VET_BYTE, true);
    slash_up->set_range(0, 127);
    slash_up->m_large_step = 12;
    item<CValueEdit>(RIFF_FORM_LOWER_LIMIT_ID)->m_large_step = 12;
    // The fields are hidden, not dropped: the alignment is still filled below and read back by
    // store_controls(), so a riff that is not a transition keeps its value.
    if (!p.is_transition)
        show_items(*this, {RIFF_FORM_TRANSITION_ALIGN_ID, RIFF_FORM_TRANSITION_LABEL_ID, RIFF_FORM_TRANSITION_NOTE_ID},
                   false);

    // The controls are filled from this copy and not from the riff. The copy also supplies the old
    // value wherever a field cannot be read later.
    m_form.load(*p.lpriff);
    set_field_text(*this, RIFF_FORM_TRANSITION_ALIGN_ID, std::to_string(m_form.transition_align));
    const bool lower_limit = riff_lower_limit_enabled(p.lpmusician->composer_type);
    find_item(RIFF_FORM_LOWER_LIMIT_ID)->Enable(lower_limit);
    find_item(RIFF_FORM_LOWER_LIMIT_LABEL_ID)->Enable(lower_limit);
    fill_list(*this, RIFF_FORM_ROOT_ID, riff_root_items(), m_form.root);
    fill_list(*this, RIFF_FORM_CHORD_TYPE_ID, riff_chord_type_items(), m_form.chord_type);
    fill_list(*this, RIFF_FORM_VOICING_ID, riff_voicing_items(), m_form.voicing);
    set_field_text(*this, RIFF_FORM_LEADIN_ID, std::to_string(m_form.leadin));
    set_field_text(*this, RIFF_FORM_LENGTH_ID, std::to_string(m_form.length));
    set_field_text(*this, RIFF_FORM_START_ID, std::to_string(m_form.start));
    set_field_text(*this, RIFF_FORM_SLASH_UP_ID, std::to_string(m_form.max_slash_transpose_up));
    set_field_text(*this, RIFF_FORM_BENDER_RANGE_ID, std::to_string(m_form.bender_range));
    set_field_text(*this, RIFF_FORM_LEVEL_ID, m_form.level_offset_text);
    set_field_text(*this, RIFF_FORM_LOWER_LIMIT_ID, m_form.lower_limit_text);
    for (const CHECK_FIELD& c : CHECKS) set_checked(*this, c.id, m_form.*c.value);
    show_compiled_state();

    // Bound after the fill on purpose. changed() marks the song without comparing anything, so
    // with the handlers in place earlier, the text events of the fill would mark a song that was
    // merely looked at.
    for (const CHECK_FIELD& c : CHECKS) Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { changed(); }, c.id);
    for (int id : {RIFF_FORM_ROOT_ID, RIFF_FORM_CHORD_TYPE_ID, RIFF_FORM_VOICING_ID})
        Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { changed(); }, id);
    for (int id : VALUE_EDITS) Bind(wxEVT_TEXT, [this](wxCommandEvent&) { changed(); }, id);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { on_set_riff_length(); }, RIFF_FORM_SET_LENGTH_ID);
}

void CEditRiffForm::changed() {
    store_controls();
    set_document_modified();
}

void CEditRiffForm::store_controls() {
    RIFF* r = riff();
    if (!initialised() || !r) return;
    // Kept before the read below overwrites it, so that store() gets both states of the solo box.
    // If the user has just ticked it, shown_solo is false and m_form.solo is true.
    const bool shown_solo = m_form.solo;
    // In the order of the class library's exchange: a bad number stops the reading,
    // and the values after it stay as they were.
    [&] {
        // A return leaves the lambda and not store_controls(). If the start clocks are bad, the
        // new leadin and length are kept, the start and all that follows in the lambda stay as
        // they were, and the alignment and the store below still go ahead.
        if (!read_unsigned_field(*this, RIFF_FORM_LEADIN_ID, m_form.leadin)) return;
        if (!read_unsigned_field(*this, RIFF_FORM_LENGTH_ID, m_form.length)) return;
        if (!read_unsigned_field(*this, RIFF_FORM_START_ID, m_form.start)) return;
        if (!read_int_field(*this, RIFF_FORM_SLASH_UP_ID, m_form.max_slash_transpose_up)) return;
        m_form.root = list_row(*this, RIFF_FORM_ROOT_ID);
        m_form.chord_type = list_row(*this, RIFF_FORM_CHORD_TYPE_ID);
        m_form.voicing = list_row(*this, RIFF_FORM_VOICING_ID);
        if (!read_unsigned_field(*this, RIFF_FORM_BENDER_RANGE_ID, m_form.bender_range)) return;
        m_form.level_offset_text = field_text(*this, RIFF_FORM_LEVEL_ID);
        m_form.lower_limit_text = field_text(*this, RIFF_FORM_LOWER_LIMIT_ID);
        for (const CHECK_FIELD& c : CHECKS) m_form.*c.value = is_checked(*this, c.id);
    }();
    // Read outside the lambda and straight from the control, so a bad number in another field does
    // not hold it back.
    m_form.transition_align = static_cast<unsigned>(item<CValueEdit>(RIFF_FORM_TRANSITION_ALIGN_ID)->get_value());
    // The riff is recompiled just when store() returns true. A result other than zero is an error
    // code and is reported; the warning below then shows whether the riff counts as compiled.
    if (m_form.store(*r, shown_solo)) {
        if (const int rc = song()->compile_riff(r)) report_error(rc);
    }
    show_compiled_state();
}

void CEditRiffForm::show_compiled_state() {
    const RIFF* r = riff();
    if (!r) return;
    show_items(*this, {RIFF_FORM_NOT_COMPILED_ID}, !(r->flags1 & RIFF_F1_COMPILED));
}

void CEditRiffForm::on_set_riff_length() {
    const STYLE_ITEM_PATH p = path();
    if (!p.lpriff) return;
    CSetRiffLengthDlg dlg(this);
    // Without a band style the dialog works in 4/4. The measures are updated after the signature
    // and the length are set, since they depend on both.
    dlg.m_numerator = p.lpband_style ? p.lpband_style->time_sig_numerator : 4;
    dlg.m_denominator = p.lpband_style ? p.lpband_style->time_sig_denominator : 4;
    dlg.m_length_clocks = static_cast<int>(p.lpriff->end - p.lpriff->start);
    dlg.update_measures();
    if (dlg.run() != IDOK) return;
    // Found again: the dialog ran events of its own.
    RIFF* r = riff();
    if (!r) return;
    // The start stays and the end moves: a riff starting at 480 and given 960 clocks ends at 1440.
    // The riff was found again above because the earlier pointer may no longer be valid after the
    // dialog.
    r->end = r->start + static_cast<std::uint32_t>(dlg.m_length_clocks);
    // store_controls() is passed by here, so m_form and the fields still hold the old length until
    // the page is remade. That is put off because this code is still running inside the page's own
    // button handler.
    set_document_modified();
    // Every field shows the new length on a page made anew.
    remake_page_later(*this);
}
