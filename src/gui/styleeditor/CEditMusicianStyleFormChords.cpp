/*
 * Edits how a musician handles chords and scales: voicing table and drift, scale weights,
 * percentages and strum spacing. The controls exchange values with the musician's record directly,
 * with no form object between. on_initial_update sets formats and slider ranges, then fills the
 * page and binds the handlers last. Edits and list choices call store_controls straight away,
 * while sliders report by an engine message that on_message turns into the same call. Two tables
 * of ids drive the sliders, so setting up, filling and storing follow the same pairing of control
 * and field.
 */
#include "gui/styleeditor/CEditMusicianStyleFormChords.h"

#include "gui/base/CResourceManager.h"
#include "gui/base/engine_messages.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CPercentSlider.h"
#include "gui/controls/CValueEdit.h"
#include "core/styleeditor/musician_pages.h"
#include "gui/document/color_combo_item.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"

#include <wx/textctrl.h>

#include <cstddef>

namespace {

// The percentages beside their fields.
struct PERCENT_FIELD {
    int id;
    // The distance in bytes from the start of MUSICIAN_STYLE. It lets one loop reach fields that
    // are not neighbours in the record.
    std::size_t offset;
};
// A percentage needs just its row here to get a slider factory, a range, a value and a store. The
// field must be one byte wide, because byte_of reads and writes a single byte.
const PERCENT_FIELD PERCENT_FIELDS[] = {
    {CHORDS_LOWEST_TONIC_ID, offsetof(MUSICIAN_STYLE, wildcard_tonic_pct)},
    {CHORDS_CHANGE_SCALE_ID, offsetof(MUSICIAN_STYLE, scale_change_pct)},
    {CHORDS_RANDOM_JUMP_ID, offsetof(MUSICIAN_STYLE, random_jump_pct)},
    {CHORDS_POWER_CHORDS_ID, offsetof(MUSICIAN_STYLE, power_chords_pct)},
    {CHORDS_STRUM_ID, offsetof(MUSICIAN_STYLE, strum_chords_pct)},
    {CHORDS_CHANGE_NOTES_ID, offsetof(MUSICIAN_STYLE, chord_change_notes_pct)},
};

// Returns a reference, so the same call serves for reading and for writing. With the
// CHORDS_STRUM_ID slider at 40, store_controls assigns 40 through it and strum_chords_pct becomes
// 40.
std::uint8_t& byte_of(MUSICIAN_STYLE& m, std::size_t offset) { return reinterpret_cast<std::uint8_t*>(&m)[offset]; }


// The scale sliders stand here with literal ids, while the code reaches them through
// CHORDS_SCALE_WEIGHT_IDS. An id changed in one place has to be changed in the other, or item()
// will not find the slider.
const DIALOG_TEMPLATE CHORDS_FORM_TEMPLATE = {
    "",
    320,
    254,
    {
        {STYLE_HEADER_BAR_ID, DLG_CUSTOM, "Msty / Chords", {0, 0, 75, 16}},
        page_picture(336, 4, 30),
        page_label("Voicing table (leave blank for default):", 4, 48, 150),
        {CHORDS_VOICING_TABLE_ID, DLG_DROP_LIST, "", {156, 46, 156, 12}},
        page_label("Maximum allowed voicing drift:", 4, 66, 120),
        page_label("Absolute:", 128, 66, 32),
        {CHORDS_ABSOLUTE_DRIFT_ID, DLG_CUSTOM, "", {161, 64, 44, 12}},
        page_label("Relative:", 209, 66, 32),
        {CHORDS_RELATIVE_DRIFT_ID, DLG_CUSTOM, "", {243, 64, 44, 12}},
        page_picture(349, 4, 80),
        page_label("Chromatic:", 4, 100, 64),
        page_slider(5365, 71, 97),
        page_label("Chord tones only:", 4, 116, 64),
        page_slider(5364, 71, 113),
        page_label("Ditonic (2 notes):", 4, 132, 64),
        page_slider(5369, 71, 129),
        page_label("Tritonic (3 notes):", 4, 148, 64),
        page_slider(5424, 71, 145),
        page_label("Tetratonic (4 notes):", 110, 100, 66),
        page_slider(5401, 177, 97),
        page_label("Pentatonic (5 notes):", 110, 116, 66),
        page_slider(5391, 177, 113),
        page_label("Hexatonic (6 notes):", 110, 132, 66),
        page_slider(5375, 177, 129),
        page_label("Heptatonic (7 notes):", 110, 148, 67),
        page_slider(5374, 177, 145),
        page_label("Minor blues scale:", 216, 100, 66),
        page_slider(5384, 283, 97),
        page_label("Major blues scale:", 216, 116, 66),
        page_slider(5381, 283, 113),
        page_label("Bebop scale:", 216, 132, 66),
        page_slider(5358, 283, 129),
        page_picture(345, 4, 165),
        page_picture(308, 170, 165),
        page_label("Force lowest tonic on wildcards %:", 4, 185, 120),
        page_slider(CHORDS_LOWEST_TONIC_ID, 125, 183),
        page_label("Change scale on note changes %:", 4, 201, 120),
        page_slider(CHORDS_CHANGE_SCALE_ID, 125, 199),
        page_label("Random jump %:", 4, 217, 120),
        page_slider(CHORDS_RANDOM_JUMP_ID, 125, 215),
        page_label("Play notes on chord changes %:", 4, 234, 120),
        page_slider(CHORDS_CHANGE_NOTES_ID, 125, 231),
        page_label("Force power chords %:", 170, 185, 82),
        page_slider(CHORDS_POWER_CHORDS_ID, 254, 183),
        page_label("Strum chords %:", 170, 201, 82),
        page_slider(CHORDS_STRUM_ID, 254, 199),
        page_label("Chord strum spacing:", 170, 217, 82),
        {CHORDS_STRUM_SPACING_ID, DLG_CUSTOM, "", {254, 215, 50, 12}},
    },
    {},
    FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR,
};
REGISTER_DIALOG_TEMPLATE(CHORDS_FORM_TEMPLATE);

}  // namespace

CEditMusicianStyleFormChords::CEditMusicianStyleFormChords(wxWindow* parent, CSongTreeView* tree)
    : CMusicianPage(parent, tree, CHORDS_FORM_TEMPLATE, STYLE_PAGE::MUSICIAN_CHORDS) {
    // Factories have to be in place before the controls are made. The types matter too: later
    // calls fetch these items as CValueEdit, CColorComboBox and CPercentSlider.
    for (int id : {CHORDS_STRUM_SPACING_ID, CHORDS_RELATIVE_DRIFT_ID, CHORDS_ABSOLUTE_DRIFT_ID})
        set_item_factory(id, CValueEdit::item_factory());
    set_item_factory(CHORDS_VOICING_TABLE_ID, color_combo_item());
    for (int id : CHORDS_SCALE_WEIGHT_IDS) set_item_factory(id, page_slider_item());
    for (const PERCENT_FIELD& f : PERCENT_FIELDS) set_item_factory(f.id, page_slider_item());
}

void CEditMusicianStyleFormChords::on_initial_update() {
    item<CValueEdit>(CHORDS_RELATIVE_DRIFT_ID)->set_value_type(VET_INTERVAL, true);
    item<CValueEdit>(CHORDS_ABSOLUTE_DRIFT_ID)->set_value_type(VET_INTERVAL, true);
    auto* spacing = item<CValueEdit>(CHORDS_STRUM_SPACING_ID);
    spacing->set_value_type(VET_DURATION, true);
    // The field holds 16 bits: a longer spacing is limited, never cut to its low bits.
    spacing->set_range(0, STRUM_SPACING_MAX);
    MUSICIAN_STYLE* m = musician();
    // Slider s stands for scale_weights[s], so the order of the id array decides which weight a
    // slider changes. Filling and storing use the same index, and the three loops must keep the
    // same count of 11.
    for (int s = 0; s < 11; ++s)
        set_up_slider(item<CPercentSlider>(CHORDS_SCALE_WEIGHT_IDS[s]), 0, 100, false, WM_CHORD_SLIDER_CHANGED,
                      m ? m->scale_weights[s] : 0);
    // The percentages also run from 0 to 100 and report with the same message as the weights, so
    // on_message need not know which slider moved. Without a musician they start at 0.
    for (const PERCENT_FIELD& f : PERCENT_FIELDS)
        set_up_slider(item<CPercentSlider>(f.id), 0, 100, true, WM_CHORD_SLIDER_CHANGED, m ? byte_of(*m, f.offset) : 0);
    // Filled after the ranges are set and before any handler is bound.
    fill_controls();
    for (int id : {CHORDS_STRUM_SPACING_ID, CHORDS_RELATIVE_DRIFT_ID, CHORDS_ABSOLUTE_DRIFT_ID})
        Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            store_controls();
            set_document_modified();
        }, id);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        store_controls();
        set_document_modified();
    }, CHORDS_VOICING_TABLE_ID);
    Bind(EVT_ENGINE_MESSAGE, &CEditMusicianStyleFormChords::on_message, this);
}

// Shows the record's present values. The two drifts need just the musician and are filled first;
// the rest of the page is filled when there is a song as well, since the voicing tables come from
// it.
void CEditMusicianStyleFormChords::fill_controls() {
    MUSICIAN_STYLE* m = musician();
    if (!m) return;
    // Filled without change events: showing the page stores nothing.
    item<CValueEdit>(CHORDS_ABSOLUTE_DRIFT_ID)->text_ctrl()->ChangeValue(std::to_string(m->voicing_drift_absolute));
    item<CValueEdit>(CHORDS_RELATIVE_DRIFT_ID)->text_ctrl()->ChangeValue(std::to_string(m->voicing_drift_relative));
    CSong* s = song();
    if (!s) return;
    ISR_SONG* store = s->m_isr_song;
    // The list is built from the song's tables, and voicing_table_item_of finds the row that
    // stands for the musician's table. Both calls get the same store, so that the row fits the
    // list.
    item<CColorComboBox>(CHORDS_VOICING_TABLE_ID)
        ->fill(voicing_table_items(store), voicing_table_item_of(store, m->voicing_table));
    // The sliders already got these values at set-up; setting them again makes this method
    // complete when it is called by itself.
    for (int w = 0; w < 11; ++w) set_slider_quietly(item<CPercentSlider>(CHORDS_SCALE_WEIGHT_IDS[w]), m->scale_weights[w]);
    for (const PERCENT_FIELD& f : PERCENT_FIELDS) set_slider_quietly(item<CPercentSlider>(f.id), byte_of(*m, f.offset));
    item<CValueEdit>(CHORDS_STRUM_SPACING_ID)->text_ctrl()->ChangeValue(std::to_string(m->strum_spacing));
}

// Writes the whole page into the musician, whichever control changed. Nothing is stored before the
// page is initialised, so controls that are not yet filled cannot overwrite the record.
void CEditMusicianStyleFormChords::store_controls() {
    MUSICIAN_STYLE* m = musician();
    if (!initialised() || !m) return;
    // The drifts are single bytes in the record, so the cast keeps the low 8 bits: 12 stays 12,
    // while 256 would become 0.
    m->voicing_drift_absolute = static_cast<std::uint8_t>(item<CValueEdit>(CHORDS_ABSOLUTE_DRIFT_ID)->get_value());
    m->voicing_drift_relative = static_cast<std::uint8_t>(item<CValueEdit>(CHORDS_RELATIVE_DRIFT_ID)->get_value());
    CSong* s = song();
    // The voicing row has a meaning just in relation to the song's tables. Without them the method
    // ends here, with the drifts stored and the later fields unchanged.
    if (!s || !s->m_isr_song) return;
    store_voicing_table_item(s->m_isr_song, item<CColorComboBox>(CHORDS_VOICING_TABLE_ID)->GetSelection(), *m);
    // Slider values run from 0 to 100 and so fit a byte without loss.
    for (int w = 0; w < 11; ++w)
        m->scale_weights[w] = static_cast<std::uint8_t>(item<CPercentSlider>(CHORDS_SCALE_WEIGHT_IDS[w])->get_value());
    for (const PERCENT_FIELD& f : PERCENT_FIELDS)
        byte_of(*m, f.offset) = static_cast<std::uint8_t>(item<CPercentSlider>(f.id)->get_value());
    // The range given to this edit at set-up is what makes the cast to 16 bits harmless. Without
    // that limit an entry of 70000 would be stored as 70000 - 65536 = 4464.
    m->strum_spacing = static_cast<std::uint16_t>(item<CValueEdit>(CHORDS_STRUM_SPACING_ID)->get_value());
}

void CEditMusicianStyleFormChords::on_message(CEngineMessageEvent& event) {
    // The message number alone is tested, since the weight and percentage sliders share it. Other
    // messages go on to further handlers through Skip.
    if (event.message() != WM_CHORD_SLIDER_CHANGED) {
        event.Skip();
        return;
    }
    // The message's contents are not used: store_controls reads the sliders again, so the moved
    // one is stored along with the others.
    store_controls();
}
