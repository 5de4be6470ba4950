/*
 * Shows a band style's main settings as a form and writes the whole form back after an edit. Data
 * passes through m_form in both directions: load_controls fills it from the record and copies it
 * to the controls, and store_to_band_style reads the controls into it and lets it write the
 * record. The order of set-up matters: factories in the constructor, then the tempo range, the
 * loading and last the event handlers in on_initial_update. From then on an edit leads to
 * changed(), which stores and marks the document modified.
 */
#include "gui/styleeditor/CEditBandStyleForm.h"

#include "gui/base/CResourceManager.h"
#include "core/base/message_boxes.h"
#include "core/song/CSong.h"
#include "gui/controls/CValueEdit.h"
#include "gui/document/color_combo_item.h"
#include "gui/styleeditor/style_page_fields.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

namespace {

const DIALOG_TEMPLATE BAND_STYLE_FORM_TEMPLATE = {
    "",
    312,
    152,
    {
        {STYLE_HEADER_BAR_ID, DLG_CUSTOM, "Bsty / main", {0, 0, 75, 16}},
        {ID_STATIC, DLG_STATIC, "Time signature:", {8, 30, 52, 8}},
        {BAND_FORM_NUMERATOR_ID, DLG_CUSTOM, "", {61, 28, 33, 12}},
        {ID_STATIC, DLG_STATIC, "/", {98, 30, 6, 8}},
        {BAND_FORM_DENOMINATOR_ID, DLG_CUSTOM, "", {107, 28, 33, 12}},
        {BAND_FORM_CONVERT_MAJOR_ID, DLG_CHECK_BOX, "Convert major to dominant", {8, 47, 120, 10}},
        {BAND_FORM_CONVERT_MINOR6_ID, DLG_CHECK_BOX, "Convert minor 6 to major 6", {8, 60, 120, 10}},
        {BAND_FORM_FIT_TO_KEY_ID, DLG_CHECK_BOX, "Fit notes to key signature", {8, 73, 120, 10}},
        {BAND_FORM_USE_TEMPO_ID, DLG_CHECK_BOX, "Use tempo:", {8, 87, 52, 10}},
        {BAND_FORM_TEMPO_ID, DLG_CUSTOM, "", {61, 86, 40, 12}},
        {ID_STATIC, DLG_STATIC, "Description:", {8, 104, 60, 8}},
        {BAND_FORM_DESCRIPTION_ID, DLG_EDIT, "", {8, 114, 300, 12}},
        {BAND_FORM_IS_ENDING_ID, DLG_CHECK_BOX, "Is an ending", {190, 58, 55, 10}},
        {BAND_FORM_FILL_LABEL_ID, DLG_STATIC, "Associated fill:", {8, 138, 52, 8}},
        {BAND_FORM_FILL_ID, DLG_CUSTOM, "", {61, 136, 247, 12}},
    },
    {},
    FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR,
};
REGISTER_DIALOG_TEMPLATE(BAND_STYLE_FORM_TEMPLATE);

}  // namespace

CEditBandStyleForm::CEditBandStyleForm(wxWindow* parent, CSongTreeView* tree)
    : CStylePage(parent, tree, BAND_STYLE_FORM_TEMPLATE, STYLE_PAGE::BAND_STYLE_MAIN) {
    // The template lists these items as DLG_CUSTOM, which names no control class, so their
    // factories have to be set before the controls are made. The tempo item is later fetched as a
    // CValueEdit and must come from that class's factory.
    for (int id : {BAND_FORM_NUMERATOR_ID, BAND_FORM_DENOMINATOR_ID, BAND_FORM_FILL_ID})
        set_item_factory(id, color_combo_item());
    set_item_factory(BAND_FORM_TEMPO_ID, CValueEdit::item_factory());
}

void CEditBandStyleForm::on_initial_update() {
    // The ending flag and the fill band style have controls nobody sees; their values
    // still go back with every store.
    show_items(*this, {BAND_FORM_IS_ENDING_ID, BAND_FORM_FILL_LABEL_ID, BAND_FORM_FILL_ID}, false);
    auto* tempo = item<CValueEdit>(BAND_FORM_TEMPO_ID);
    tempo->set_value_type(VET_CLOCKS, true);
    tempo->set_range(BAND_STYLE_TEMPO_MIN, BAND_STYLE_TEMPO_MAX);
    // Without a song or a band style the page stays unfilled and gets no handlers, so
    // load_controls can dereference both pointers without a test of its own.
    if (!song() || !band_style()) return;
    // Loading comes before the binding below, so text and selections set here cannot reach
    // changed() and mark an untouched document as modified.
    load_controls();

    for (int id : {BAND_FORM_CONVERT_MAJOR_ID, BAND_FORM_CONVERT_MINOR6_ID, BAND_FORM_FIT_TO_KEY_ID,
                   BAND_FORM_IS_ENDING_ID})
        Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { changed(); }, id);
    for (int id : {BAND_FORM_NUMERATOR_ID, BAND_FORM_DENOMINATOR_ID, BAND_FORM_FILL_ID})
        Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { changed(); }, id);
    for (int id : {BAND_FORM_TEMPO_ID, BAND_FORM_DESCRIPTION_ID})
        Bind(wxEVT_TEXT, [this](wxCommandEvent&) { changed(); }, id);
    // This box has its own handler because ticking it also moves the focus to the tempo and
    // selects its text, ready to be typed over. The new state is stored first; unticking stops
    // after that.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        changed();
        if (!is_checked(*this, BAND_FORM_USE_TEMPO_ID)) return;
        auto* edit = item<CValueEdit>(BAND_FORM_TEMPO_ID);
        edit->focus_entry();
        edit->text_ctrl()->SelectAll();
    }, BAND_FORM_USE_TEMPO_ID);
}

void CEditBandStyleForm::load_controls() {
    m_form.load(*band_style(), *song()->m_isr_song);
    // The fill is later read back as a row number, not as text, so the list has to show
    // m_form.fill_items in the order in which load made them.
    fill_list(*this, BAND_FORM_FILL_ID, m_form.fill_items, m_form.fill_index);
    set_checked(*this, BAND_FORM_USE_TEMPO_ID, m_form.use_tempo);
    set_field_text(*this, BAND_FORM_TEMPO_ID, std::to_string(m_form.tempo));
    // A number the list lacks shows the first item that begins with its digits.
    fill_list(*this, BAND_FORM_NUMERATOR_ID, time_sig_numerator_items(),
              find_item_with_prefix(time_sig_numerator_items(), m_form.numerator_text));
    // The same prefix rule as for the numerator: a denominator text of "4" selects the first item
    // that begins with 4.
    fill_list(*this, BAND_FORM_DENOMINATOR_ID, time_sig_denominator_items(),
              find_item_with_prefix(time_sig_denominator_items(), m_form.denominator_text));
    set_checked(*this, BAND_FORM_CONVERT_MAJOR_ID, m_form.convert_major);
    set_checked(*this, BAND_FORM_CONVERT_MINOR6_ID, m_form.convert_minor6);
    set_field_text(*this, BAND_FORM_DESCRIPTION_ID, m_form.description);
    set_checked(*this, BAND_FORM_IS_ENDING_ID, m_form.is_ending);
    set_checked(*this, BAND_FORM_FIT_TO_KEY_ID, m_form.fit_to_key);
}

void CEditBandStyleForm::changed() {
    store_to_band_style();
    set_document_modified();
}

// Gathers the controls into m_form and writes the form as a whole, so fields that were not edited
// go back with the values they show. It does nothing until the page is initialised and both the
// band style and the song exist.
void CEditBandStyleForm::store_to_band_style() {
    BAND_STYLE* band = band_style();
    if (!initialised() || !band || !song()) return;
    // The tempo is the first field read: a bad text stops the reading there.
    unsigned tempo = 0;
    // If m_form.tempo is 120 and the text becomes unreadable, m_form keeps 120 and also its
    // earlier time signature, conversions, description, ending flag and fill. The two boxes read
    // after this block still take their new state, and the store below writes that mixture.
    if (read_unsigned_field(*this, BAND_FORM_TEMPO_ID, tempo)) {
        m_form.tempo = tempo;
        // The time signature travels as the text of the chosen items, while the fill further down
        // travels as a row.
        m_form.denominator_text = list_text(*this, BAND_FORM_DENOMINATOR_ID);
        m_form.numerator_text = list_text(*this, BAND_FORM_NUMERATOR_ID);
        m_form.convert_major = is_checked(*this, BAND_FORM_CONVERT_MAJOR_ID);
        m_form.convert_minor6 = is_checked(*this, BAND_FORM_CONVERT_MINOR6_ID);
        m_form.description = field_text(*this, BAND_FORM_DESCRIPTION_ID);
        m_form.is_ending = is_checked(*this, BAND_FORM_IS_ENDING_ID);
        m_form.fill_index = list_row(*this, BAND_FORM_FILL_ID);
    }
    m_form.fit_to_key = is_checked(*this, BAND_FORM_FIT_TO_KEY_ID);
    m_form.use_tempo = is_checked(*this, BAND_FORM_USE_TEMPO_ID);
    m_form.store(*band, *song()->m_isr_song);
}
