/*
 * Shows and edits the drum fill settings held in a musician's style record, through a check box, a
 * set of sliders and a set of note lists. Two tables pair the control ids with byte offsets in
 * that record, and the same loops over them set up, fill and store the page. Set-up puts the
 * record's values into the controls before it binds the handlers. After that an edit goes through
 * changed(), which marks the song modified and writes the whole page back. The musician is looked
 * up afresh in each method, and without one the page goes blank or is left alone.
 */
#include "gui/styleeditor/CEditMusicianStyleFormDrumFills.h"

#include "gui/base/CResourceManager.h"
#include "gui/base/engine_messages.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CPercentSlider.h"
#include "core/styleeditor/musician_pages.h"
#include "gui/document/color_combo_item.h"
#include "core/styles/style_records.h"

#include <wx/checkbox.h>

namespace {

// The offset is not checked here, so a table entry must point at a one-byte field inside the
// record. Returning a reference lets the same helper read in fill_controls() and write in
// store_controls().
std::uint8_t& byte_of(DRUM_FILL_COMPOSER_SETTINGS& d, std::size_t offset) {
    return reinterpret_cast<std::uint8_t*>(&d)[offset];
}

DIALOG_ITEM note_list(int id, int x, int y) { return {id, DLG_DROP_LIST, "", {x, y, 108, 12}}; }
DIALOG_ITEM divider(int y) { return {ID_STATIC, DLG_BITMAP, "", {2, y, 0, 0}, 0, 350}; }

// The controls are later found by id through the slider and note list tables, so an id changed
// here must change there as well. Rows are 16 units apart; a slider sits 3 units above its label
// and a list 2, as with the label at 66 and its slider at 63.
const DIALOG_TEMPLATE DRUM_FILLS_FORM_TEMPLATE = {
    "",
    392,
    340,
    {
        {STYLE_HEADER_BAR_ID, DLG_CUSTOM, "Msty / Drum Fill", {0, 0, 75, 16}},
        {DRUM_FILL_DISABLED_ID, DLG_CHECK_BOX, "Disable this drum fill musician", {4, 26, 160, 10}},
        divider(40),
        page_label("Wildcard drum fill notes:", 4, 50, 120),
        // Kept and stored, never shown.
        page_slider(5733, 300, 26),
        page_label("Snare hang %:", 4, 66, 94),
        page_slider(5734, 100, 63),
        page_label("Tom hang %:", 4, 82, 94),
        page_slider(5736, 100, 79),
        page_label("Random roll hang %:", 4, 98, 94),
        page_slider(5731, 100, 95),
        page_label("Add starting crash %:", 4, 114, 94),
        page_slider(5735, 100, 111),
        page_label("Keep existing crashes %:", 4, 130, 94),
        page_slider(5729, 100, 127),
        page_label("Add ending crash %:", 4, 146, 94),
        page_slider(5728, 100, 143),
        page_label("Circular rolls weight:", 190, 66, 94),
        page_slider(5726, 286, 63),
        page_label("Interlaced rolls weight:", 190, 82, 94),
        page_slider(5730, 286, 79),
        page_label("Random rolls weight:", 190, 98, 94),
        page_slider(5732, 286, 95),
        divider(162),
        page_label("Drum fill crash cymbals:", 4, 172, 120),
        page_label("Crash 1 usage weight:", 4, 188, 94),
        page_slider(5737, 100, 185),
        page_label("Crash 2 usage weight:", 4, 204, 94),
        page_slider(5738, 100, 201),
        page_label("Splash usage weight:", 190, 188, 94),
        page_slider(5739, 286, 185),
        page_label("China usage weight:", 190, 204, 94),
        page_slider(5740, 286, 201),
        page_label("Added crash velocity:", 4, 220, 94),
        page_slider(5741, 100, 217),
        divider(238),
        page_label("Wildcard drum fill note numbers:", 4, 248, 140),
        page_label("Snare note number:", 4, 264, 80),
        note_list(6211, 86, 262),
        page_label("Tom 1 note number:", 4, 280, 80),
        note_list(5371, 86, 278),
        page_label("Tom 2 note number:", 4, 296, 80),
        note_list(5372, 86, 294),
        page_label("Tom 3 note number:", 4, 312, 80),
        note_list(5373, 86, 310),
        page_label("Tom 4 note number:", 4, 328, 80),
        note_list(5374, 86, 326),
        page_label("Crash 1 note number:", 200, 264, 80),
        note_list(5375, 282, 262),
        page_label("Crash 2 note number:", 200, 280, 80),
        note_list(5376, 282, 278),
        page_label("Splash note number:", 200, 296, 80),
        note_list(5377, 282, 294),
        page_label("China note number:", 200, 312, 80),
        note_list(5378, 282, 310),
    },
    {},
    FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR,
};
REGISTER_DIALOG_TEMPLATE(DRUM_FILLS_FORM_TEMPLATE);

}  // namespace

CEditMusicianStyleFormDrumFills::CEditMusicianStyleFormDrumFills(wxWindow* parent, CSongTreeView* tree)
    : CMusicianPage(parent, tree, DRUM_FILLS_FORM_TEMPLATE, STYLE_PAGE::MUSICIAN_DRUM_FILLS) {
    // The factories are registered in the constructor so that on_initial_update() can already
    // fetch the items as CPercentSlider and CColorComboBox.
    for (const DRUM_FILL_SLIDER& s : DRUM_FILL_SLIDERS) set_item_factory(s.id, page_slider_item());
    for (const DRUM_FILL_NOTE_LIST& l : DRUM_FILL_NOTE_LISTS) set_item_factory(l.id, color_combo_item());
}

void CEditMusicianStyleFormDrumFills::on_initial_update() {
    MUSICIAN_STYLE* m = musician();
    if (!m) {
        show_blank();
        return;
    }
    // The sliders share one message, so on_message() need not know which of them moved.
    for (const DRUM_FILL_SLIDER& s : DRUM_FILL_SLIDERS)
        set_up_slider(item<CPercentSlider>(s.id), s.min, s.max, s.percent, WM_DRUM_FILL_SLIDER_CHANGED,
                      byte_of(m->drum_fill, s.offset));
    item<CPercentSlider>(5733)->Hide();
    // The item texts depend on the kits of this song and musician. Their order must agree with
    // drum_fill_note_choice() and drum_fill_note_of_item(), which convert between a stored note
    // and a list position.
    const std::vector<std::string> notes = drum_fill_note_items(drum_fill_kit_names(song(), *m));
    for (const DRUM_FILL_NOTE_LIST& l : DRUM_FILL_NOTE_LISTS) item<CColorComboBox>(l.id)->fill(notes, 0);
    // Filling comes before the bindings, so nothing raised while the controls take their first
    // values can reach changed().
    fill_controls();
    Bind(EVT_ENGINE_MESSAGE, &CEditMusicianStyleFormDrumFills::on_message, this);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { changed(); }, DRUM_FILL_DISABLED_ID);
    for (const DRUM_FILL_NOTE_LIST& l : DRUM_FILL_NOTE_LISTS)
        Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { changed(); }, l.id);
}

void CEditMusicianStyleFormDrumFills::fill_controls() {
    MUSICIAN_STYLE* m = musician();
    if (!m) return;
    DRUM_FILL_COMPOSER_SETTINGS& d = m->drum_fill;
    item<wxCheckBox>(DRUM_FILL_DISABLED_ID)->SetValue(d.disabled != 0);
    // A slider message would lead to changed(), which stores every control, including those not
    // filled yet. That is why the sliders are set through set_slider_quietly().
    for (const DRUM_FILL_SLIDER& s : DRUM_FILL_SLIDERS) set_slider_quietly(item<CPercentSlider>(s.id), byte_of(d, s.offset));
    for (const DRUM_FILL_NOTE_LIST& l : DRUM_FILL_NOTE_LISTS)
        item<CColorComboBox>(l.id)->SetSelection(drum_fill_note_choice(byte_of(d, l.offset)));
}

void CEditMusicianStyleFormDrumFills::store_controls() {
    MUSICIAN_STYLE* m = musician();
    // Before set-up has ended the controls do not hold the record's values, and storing them would
    // overwrite good settings.
    if (!initialised()) return;
    if (!m) {
        show_blank();
        return;
    }
    DRUM_FILL_COMPOSER_SETTINGS& d = m->drum_fill;
    d.disabled = item<wxCheckBox>(DRUM_FILL_DISABLED_ID)->GetValue() ? 1 : 0;
    // The value is narrowed to one byte, so a slider's range must stay within 0 to 255; 300 would
    // be stored as 44.
    for (const DRUM_FILL_SLIDER& s : DRUM_FILL_SLIDERS)
        byte_of(d, s.offset) = static_cast<std::uint8_t>(item<CPercentSlider>(s.id)->get_value());
    for (const DRUM_FILL_NOTE_LIST& l : DRUM_FILL_NOTE_LISTS)
        byte_of(d, l.offset) = drum_fill_note_of_item(item<CColorComboBox>(l.id)->GetSelection());
}

// The musician is tested first so that a page without one does not mark the song modified.
void CEditMusicianStyleFormDrumFills::changed() {
    if (!musician()) {
        show_blank();
        return;
    }
    set_document_modified();
    store_controls();
}

void CEditMusicianStyleFormDrumFills::on_message(CEngineMessageEvent& event) {
    if (event.message() != WM_DRUM_FILL_SLIDER_CHANGED) {
        // Skipping lets wxWidgets go on looking for another handler for messages that are not from
        // these sliders.
        event.Skip();
        return;
    }
    changed();
}
