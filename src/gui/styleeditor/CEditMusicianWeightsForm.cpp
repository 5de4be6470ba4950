/*
 * Runs a musician's groove weights page and transition weights page from one class; a flag given
 * to the constructor picks the template, the ids, the record fields and the song calls. The first
 * update fills the controls from the musician's record, lets the base page set up the faders and
 * binds the change handlers last. From then on a changed control leads to store_controls(), which
 * compares the page with the record and marks the song when something differs. The base page
 * reaches the grooves or transitions through the overrides, and adding more runs a load dialog
 * under its own undo handling.
 */
#include "gui/styleeditor/CEditMusicianWeightsForm.h"

#include "core/base/settings_values.h"
#include "gui/controls/CPercentSlider.h"
#include "core/document/CUndoManager.h"
#include "core/styleeditor/style_main_forms.h"
#include "core/styleeditor/transition_settings.h"
#include "gui/controls/CValueEdit.h"
#include "gui/document/CLoadGroovesDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/color_combo_item.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/style_page_fields.h"
#include "gui/base/CResourceManager.h"
#include "gui/base/command_ids.h"
#include "gui/base/engine_messages.h"

#include <wx/weakref.h>

#include <utility>

namespace {

constexpr unsigned WEIGHTS_DIVIDER_BITMAP = 350;
constexpr int TRANS_MIN_LENGTH_LABEL_ID = 5422;

// The percentage sliders and the drum note list are custom items, made by the factories the
// constructor sets under the same ids. The fader area starts level with the drum note row; it can,
// because that row is hidden unless the composer is drums, and then the area is moved below it.
const DIALOG_TEMPLATE GROOVE_WEIGHTS_TEMPLATE = {
    "",
    378,
    114,
    {
        {STYLE_HEADER_BAR_ID, DLG_CUSTOM, "Msty / Groove Weights", {0, 0, 75, 21}},
        {ID_STATIC, DLG_STATIC, "Cascade %:", {4, 31, 42, 8}},
        {GROOVE_WEIGHTS_CASCADE_ID, DLG_CUSTOM, "", {48, 28, 32, 14}},
        {ID_STATIC, DLG_STATIC, "Change direction %:", {84, 31, 68, 8}},
        {GROOVE_WEIGHTS_DIRECTION_ID, DLG_CUSTOM, "", {153, 28, 32, 14}},
        {ID_STATIC, DLG_STATIC, "3rd roll up %:", {190, 30, 44, 8}},
        {GROOVE_WEIGHTS_ROLL_UP_ID, DLG_CUSTOM, "", {235, 28, 32, 14}},
        {ID_STATIC, DLG_STATIC, "Tip: Alt + Click a groove to solo it and compose or double click to mix its riffs.",
         {320, 29, 58, 42}},
        {ID_STATIC, DLG_BITMAP, "", {0, 47, 316, 6}, 0, WEIGHTS_DIVIDER_BITMAP},
        {GROOVE_WEIGHTS_ADD_ID, DLG_BUTTON, "Add New Grooves...", {2, 55, 100, 16}},
        {GROOVE_WEIGHTS_DELETE_ID, DLG_BUTTON, "Delete Grooves...", {109, 55, 100, 16}},
        {MUSICIAN_WEIGHTS_BUTTON_ID, DLG_BUTTON, "Groove Weights...", {216, 55, 100, 16}},
        {ID_STATIC, DLG_STATIC, "Groove Weights:", {2, 78, 117, 8}},
        {MUSICIAN_WEIGHTS_COLUMNS_MIN_ID, DLG_CUSTOM, "", {120, 76, 64, 12}},
        {MUSICIAN_WEIGHTS_COLUMNS_MAX_ID, DLG_CUSTOM, "", {188, 76, 66, 12}},
        {GROOVE_WEIGHTS_DRUM_NOTE_LABEL_ID, DLG_STATIC, "Force all composed drum notes to:", {4, 97, 115, 8}},
        {GROOVE_WEIGHTS_DRUM_NOTE_ID, DLG_CUSTOM, "", {120, 94, 120, 12}},
        // Only its top-left corner counts; 3 units higher than the drum list label so the
        // two keep clear of each other.
        {GROOVE_WEIGHTS_FADER_AREA_ID, DLG_STATIC, "", {4, 90, 1, 1}},
    },
    {},
    FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR,
};
REGISTER_DIALOG_TEMPLATE(GROOVE_WEIGHTS_TEMPLATE);

// Custom items find their factories by id, the sliders through transition_sliders() and the edits
// through transition_edits(), so an id changed here has to change there too. 5360, 5361 and 5402
// are also the groove page's percentage ids; they do not clash, since a page is built from one
// template or the other.
const DIALOG_TEMPLATE TRANS_WEIGHTS_TEMPLATE = {
    "",
    350,
    228,
    {
        {STYLE_HEADER_BAR_ID, DLG_CUSTOM, "Msty / Trans Weights", {0, 0, 75, 21}},
        {ID_STATIC, DLG_STATIC, "Transition into chords %:", {4, 31, 115, 8}},
        {5411, DLG_CUSTOM, "", {121, 28, 32, 14}},
        {ID_STATIC, DLG_STATIC, "Transition into riff %:", {4, 47, 115, 8}},
        {5413, DLG_CUSTOM, "", {121, 44, 32, 14}},
        {ID_STATIC, DLG_STATIC, "Transition into notes %:", {4, 63, 115, 8}},
        {5412, DLG_CUSTOM, "", {121, 60, 32, 14}},
        {TRANS_CHECK_SHORTENING_ID, DLG_CHECK_BOX, "Allow riffs to be shortened", {4, 87, 115, 10}},
        {ID_STATIC, DLG_STATIC, "Maximum transition length:", {20, 103, 99, 8}},
        {TRANS_EDIT_MAX_LENGTH_ID, DLG_CUSTOM, "", {121, 100, 32, 12}},
        {ID_STATIC, DLG_STATIC, "Blank space required for transition:", {4, 119, 115, 8}},
        {TRANS_EDIT_BLANK_SPACE_ID, DLG_CUSTOM, "", {121, 116, 32, 12}},
        {ID_STATIC, DLG_STATIC, "Transition right alignment clocks:", {4, 135, 115, 8}},
        {TRANS_EDIT_ALIGN_ID, DLG_CUSTOM, "", {121, 132, 32, 12}},
        {ID_STATIC, DLG_STATIC, "Maximum starting interval:", {4, 151, 115, 8}},
        {TRANS_EDIT_MAX_INTERVAL_ID, DLG_CUSTOM, "", {121, 148, 32, 12}},
        {ID_STATIC, DLG_STATIC, "Use original duration:", {154, 31, 83, 8}},
        {5420, DLG_CUSTOM, "", {238, 28, 32, 14}},
        {ID_STATIC, DLG_STATIC, "Staccato duration:", {154, 47, 83, 8}},
        {5417, DLG_CUSTOM, "", {238, 44, 32, 14}},
        {ID_STATIC, DLG_STATIC, "Slap it (very short):", {154, 63, 83, 8}},
        {5416, DLG_CUSTOM, "", {238, 60, 32, 14}},
        {ID_STATIC, DLG_STATIC, "Cascade %:", {154, 87, 83, 8}},
        {5360, DLG_CUSTOM, "", {238, 84, 32, 14}},
        {ID_STATIC, DLG_STATIC, "Change direction %:", {154, 103, 83, 8}},
        {5361, DLG_CUSTOM, "", {238, 100, 32, 14}},
        {ID_STATIC, DLG_STATIC, "3rd roll up %:", {154, 119, 83, 8}},
        {5402, DLG_CUSTOM, "", {238, 116, 32, 14}},
        {ID_STATIC, DLG_STATIC, "Approach from below %:", {154, 135, 83, 8}},
        {5353, DLG_CUSTOM, "", {238, 132, 32, 14}},
        {ID_STATIC, DLG_STATIC, "Hold through trans %:", {154, 151, 83, 8}},
        {5376, DLG_CUSTOM, "", {238, 148, 32, 14}},
        {ID_STATIC, DLG_STATIC, "Ending cadences:", {275, 30, 70, 8}},
        {ID_STATIC, DLG_STATIC, "Linear:", {275, 47, 36, 8}},
        {5409, DLG_CUSTOM, "", {313, 44, 32, 14}},
        {ID_STATIC, DLG_STATIC, "Cascade:", {275, 63, 36, 8}},
        {5406, DLG_CUSTOM, "", {313, 60, 32, 14}},
        {ID_STATIC, DLG_STATIC, "5 of 1:", {275, 79, 36, 8}},
        {5408, DLG_CUSTOM, "", {313, 76, 32, 14}},
        {ID_STATIC, DLG_STATIC, "Tritonic:", {275, 95, 36, 8}},
        {5410, DLG_CUSTOM, "", {313, 92, 32, 14}},
        {ID_STATIC, DLG_STATIC, "Chromatic:", {275, 111, 36, 8}},
        {5407, DLG_CUSTOM, "", {313, 108, 32, 14}},
        {ID_STATIC, DLG_STATIC,
         "Note: You will not get transitions when you compose if the \"Transition into\" values are all zero.",
         {278, 126, 68, 42}},
        {ID_STATIC, DLG_BITMAP, "", {2, 168, 316, 6}, 0, WEIGHTS_DIVIDER_BITMAP},
        {TRANS_WEIGHTS_ADD_ID, DLG_BUTTON, "Add New Transitions...", {2, 178, 100, 16}},
        {TRANS_WEIGHTS_DELETE_ID, DLG_BUTTON, "Delete Transitions...", {110, 178, 100, 16}},
        {MUSICIAN_WEIGHTS_BUTTON_ID, DLG_BUTTON, "Transition Weights...", {218, 178, 100, 16}},
        {ID_STATIC, DLG_STATIC, "Transition Weights:", {2, 200, 110, 10}},
        {MUSICIAN_WEIGHTS_COLUMNS_MIN_ID, DLG_CUSTOM, "", {116, 198, 64, 12}},
        {MUSICIAN_WEIGHTS_COLUMNS_MAX_ID, DLG_CUSTOM, "", {184, 198, 66, 12}},
        {TRANS_WEIGHTS_FADER_AREA_ID, DLG_STATIC, "-weight faders--", {2, 215, 49, 8}},
        {TRANS_MIN_LENGTH_LABEL_ID, DLG_STATIC, "Minimum transition length:", {258, 0, 82, 8}},
        {TRANS_EDIT_MIN_LENGTH_ID, DLG_CUSTOM, "", {306, 0, 32, 12}},
        // Hidden, and kept clear of the hidden length beside it.
        {TRANS_CHECK_JOINING_ID, DLG_CHECK_BOX, "Allow multiple riffs to be joined", {232, 12, 109, 10}},
    },
    {},
    FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR,
};
REGISTER_DIALOG_TEMPLATE(TRANS_WEIGHTS_TEMPLATE);

// The values go by position: add, delete, weights button, fader area, columns minimum, columns
// maximum. All are plain ints, so two swapped by mistake would still compile.
constexpr WEIGHT_PAGE_IDS GROOVE_IDS = {GROOVE_WEIGHTS_ADD_ID,        GROOVE_WEIGHTS_DELETE_ID,
                                        MUSICIAN_WEIGHTS_BUTTON_ID,   GROOVE_WEIGHTS_FADER_AREA_ID,
                                        MUSICIAN_WEIGHTS_COLUMNS_MIN_ID, MUSICIAN_WEIGHTS_COLUMNS_MAX_ID};
constexpr WEIGHT_PAGE_IDS TRANS_IDS = {TRANS_WEIGHTS_ADD_ID,        TRANS_WEIGHTS_DELETE_ID,
                                       MUSICIAN_WEIGHTS_BUTTON_ID,  TRANS_WEIGHTS_FADER_AREA_ID,
                                       MUSICIAN_WEIGHTS_COLUMNS_MIN_ID, MUSICIAN_WEIGHTS_COLUMNS_MAX_ID};

// Ties a slider to the byte of the record it edits. The pointer to member lets one loop fill the
// sliders and another store them, without code for each percentage.
struct PERCENT_FIELD {
    int id;
    std::uint8_t MUSICIAN_STYLE::*value;
};
// The factories, the first fill and the storing all loop over this table, so another groove
// percentage needs a row here and a template item with the same id.
const PERCENT_FIELD GROOVE_PERCENTS[] = {
    {GROOVE_WEIGHTS_CASCADE_ID, &MUSICIAN_STYLE::groove_cascade_pct},
    {GROOVE_WEIGHTS_DIRECTION_ID, &MUSICIAN_STYLE::groove_change_direction_pct},
    {GROOVE_WEIGHTS_ROLL_UP_ID, &MUSICIAN_STYLE::groove_third_roll_up_pct},
};

}  // namespace

// The base class is built before m_transitions is set, so its arguments test the parameter and not
// the member.
CMusicianWeightsPage::CMusicianWeightsPage(wxWindow* parent, CSongTreeView* tree, bool transitions)
    : CWeightFaderPage(parent, tree, transitions ? TRANS_WEIGHTS_TEMPLATE : GROOVE_WEIGHTS_TEMPLATE,
                       transitions ? STYLE_PAGE::MUSICIAN_TRANSITIONS : STYLE_PAGE::MUSICIAN_GROOVES,
                       transitions ? TRANS_IDS : GROOVE_IDS, transitions ? WEIGHT_KIND::TRANSITION : WEIGHT_KIND::GROOVE),
      m_transitions(transitions) {
    // The outer lambda takes the percent flag and returns the factory that makes the slider. The
    // factory captures the flag by value because it outlives the loop variable the flag came from.
    auto slider_item = [](bool percent) {
        return [percent](wxWindow* p, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) -> wxWindow* {
            auto* slider = new CPercentSlider;
            slider->create_control(p, wxRect(pos, size), item.id);
            // The range is 0 to 100 with or without the percent flag, so a position fits the
            // one-byte groove percentages. A change is reported as WM_WEIGHT_SLIDER_CHANGED, which
            // the handler bound in on_initial_update() passes to store_controls().
            slider->init_range(0, 100, percent, WM_WEIGHT_SLIDER_CHANGED, true);
            return slider;
        };
    };
    // A transition slider takes its percent flag from its table row, while the groove sliders
    // further down are all percentages. The return keeps the groove page's factories off this
    // page, whose template reuses three of their ids.
    if (transitions) {
        for (const TRANS_SLIDER& s : transition_sliders()) set_item_factory(s.id, slider_item(s.percent));
        for (const TRANS_EDIT& e : transition_edits()) set_item_factory(e.id, CValueEdit::item_factory());
        return;
    }
    set_item_factory(GROOVE_WEIGHTS_DRUM_NOTE_ID, color_combo_item());
    for (const PERCENT_FIELD& f : GROOVE_PERCENTS) set_item_factory(f.id, slider_item(true));
}

// Fills first and binds last, so an event handled during the fill does not reach store_controls()
// while half the controls are still empty. Both early returns leave the page without these
// handlers.
void CMusicianWeightsPage::on_initial_update() {
    // A musician deleted elsewhere leaves the page blank.
    const MUSICIAN_STYLE* m = musician();
    if (!song() || path().level != STYLE_LEVEL_MUSICIAN || !m) return;
    // Kept in the singular so that one word serves both forms: "Add grooves to this musician." and
    // "More groove weight commands."
    const std::string noun = m_transitions ? "transition" : "groove";
    find_item(m_transitions ? TRANS_WEIGHTS_ADD_ID : GROOVE_WEIGHTS_ADD_ID)->SetToolTip("Add " + noun + "s to this musician.");
    find_item(m_transitions ? TRANS_WEIGHTS_DELETE_ID : GROOVE_WEIGHTS_DELETE_ID)
        ->SetToolTip("Delete " + noun + "s from this musician.");
    find_item(MUSICIAN_WEIGHTS_BUTTON_ID)->SetToolTip("More " + noun + " weight commands.");

    if (!m_transitions) {
        const int composer = m->composer_type;
        for (const PERCENT_FIELD& f : GROOVE_PERCENTS) {
            auto* slider = item<CPercentSlider>(f.id);
            slider->set_value(m->*f.value, false);
            // Drum and harmony composers fill no wildcard runs; the values stay stored.
            slider->Enable(composer != COMPOSER_DRUMS && composer != COMPOSER_DRUM_FILL && composer != COMPOSER_HARMONY);
        }
        // A drum fill composer does not count as drums here: it gets neither the list nor the
        // moved fader area. store_controls() makes the same test before it reads the list.
        const bool drums = composer == COMPOSER_DRUMS;
        show_items(*this, {GROOVE_WEIGHTS_DRUM_NOTE_ID, GROOVE_WEIGHTS_DRUM_NOTE_LABEL_ID}, drums);
        if (drums) {
            fill_list(*this, GROOVE_WEIGHTS_DRUM_NOTE_ID, forced_drum_note_items(),
                      forced_drum_note_row(m->force_drum_note));
            // The faders begin 6 pixels below the drum sound list.
            const wxRect combo = find_item(GROOVE_WEIGHTS_DRUM_NOTE_ID)->GetRect();
            wxWindow* area = find_item(GROOVE_WEIGHTS_FADER_AREA_ID);
            // GetBottom() is the last pixel row inside the list, hence the 1 before the gap of 6.
            // A list at y 100 that is 20 high has its bottom at 119, so the area moves to 126 and
            // rows 120 to 125 stay free. This has to come before setup_weight_page(), which sets
            // up the faders.
            area->Move(area->GetPosition().x, combo.GetBottom() + 1 + 6);
        }
    }
    if (m_transitions) fill_transition_settings();
    if (!setup_weight_page()) {
        retire();
        return;
    }
    // With no grooves or transitions there is nothing to delete or weigh, so those two buttons are
    // greyed. The add button is left alone, as it is the way to get the first one.
    const bool any = !targets().empty();
    find_item(m_transitions ? TRANS_WEIGHTS_DELETE_ID : GROOVE_WEIGHTS_DELETE_ID)->Enable(any);
    find_item(MUSICIAN_WEIGHTS_BUTTON_ID)->Enable(any);
    // The tree's Load Grooves / Load Transitions showed this page to open the dialog.
    if (tree()->m_add_on_open) {
        // Cleared before the call is queued, so one request opens the dialog once. CallAfter lets
        // this function finish its bindings before the modal dialog starts, and the weak reference
        // covers a page destroyed in between.
        tree()->m_add_on_open = 0;
        wxWeakRef<CMusicianWeightsPage> alive(this);
        CallAfter([alive] {
            if (alive) alive->on_add();
        });
    }

    // One handler serves all the sliders, because store_controls() reads the whole page and need
    // not know which one moved. Other engine messages are skipped on, so that further handlers
    // still get them.
    Bind(EVT_ENGINE_MESSAGE, [this](CEngineMessageEvent& event) {
        if (event.message() == WM_WEIGHT_SLIDER_CHANGED)
            store_controls();
        else
            event.Skip();
    });
    if (m_transitions) {
        // wxWidgets also sends text events when code changes a field. Such an event does no harm
        // here, as store_controls() finds the value equal to the record's.
        for (const TRANS_EDIT& e : transition_edits()) Bind(wxEVT_TEXT, [this](wxCommandEvent&) { store_controls(); }, e.id);
        for (int id : {TRANS_CHECK_JOINING_ID, TRANS_CHECK_SHORTENING_ID})
            Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { store_controls(); }, id);
    } else {
        Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { store_controls(); }, GROOVE_WEIGHTS_DRUM_NOTE_ID);
    }
}

// The caller has already checked that there is a musician, so the record is dereferenced without a
// test.
void CMusicianWeightsPage::fill_transition_settings() {
    // The value types are set before the texts are written, so that the edits already know what
    // kind of value they hold when they get one.
    item<CValueEdit>(TRANS_EDIT_MAX_INTERVAL_ID)->set_value_type(VET_INTERVAL, true);
    for (int id : {TRANS_EDIT_MAX_LENGTH_ID, TRANS_EDIT_BLANK_SPACE_ID, TRANS_EDIT_ALIGN_ID})
        item<CValueEdit>(id)->set_value_type(VET_DURATION, true);
    const MUSICIAN_STYLE& m = *musician();
    for (const TRANS_SLIDER& s : transition_sliders()) item<CPercentSlider>(s.id)->set_value(m.*s.field, false);
    for (const TRANS_EDIT& e : transition_edits())
        set_field_text(*this, e.id, std::to_string(transition_edit_value(m, e)));
    set_checked(*this, TRANS_CHECK_JOINING_ID, m.trans_allow_joining != 0);
    set_checked(*this, TRANS_CHECK_SHORTENING_ID, m.trans_allow_shortening != 0);
    // Never shown; they are stored back as they were loaded.
    show_items(*this, {TRANS_MIN_LENGTH_LABEL_ID, TRANS_EDIT_MIN_LENGTH_ID, TRANS_CHECK_JOINING_ID}, false);
    // The maximum length can be edited while shortening is allowed. store_controls() repeats this
    // line, so the edit follows the check box as it is clicked.
    find_item(TRANS_EDIT_MAX_LENGTH_ID)->Enable(m.trans_allow_shortening != 0);
}

// The sliders report their first fill too: only a value that differs from the record
// is a change, so showing the page never marks the song.
void CMusicianWeightsPage::store_controls() {
    MUSICIAN_STYLE* m = musician();
    // Events can arrive before the page is ready or after its musician is gone; in both cases
    // there is nothing to store.
    if (!initialised() || !m) return;
    bool changed = false;
    auto put = [&changed](auto& field, auto value) {
        using T = std::remove_reference_t<decltype(field)>;
        // The value is cast to the field's own type before the comparison, so what is compared is
        // exactly what would be stored. A slider at 75 over a stored 75 returns here and leaves
        // the changed flag alone.
        if (field == static_cast<T>(value)) return;
        field = static_cast<T>(value);
        changed = true;
    };
    if (!m_transitions) {
        for (const PERCENT_FIELD& f : GROOVE_PERCENTS) put(m->*f.value, item<CPercentSlider>(f.id)->get_value());
        // For other composers the list is hidden and was never filled, so reading it would
        // overwrite the stored note. A negative row counts as row 0.
        if (m->composer_type == COMPOSER_DRUMS)
            put(m->force_drum_note,
                forced_drum_note_of_row(std::max(0, list_row(*this, GROOVE_WEIGHTS_DRUM_NOTE_ID))));
    } else {
        // The joining box is hidden but was set from the record by fill_transition_settings(), so
        // reading it back gives the loaded setting.
        put(m->trans_allow_joining, is_checked(*this, TRANS_CHECK_JOINING_ID) ? 1 : 0);
        put(m->trans_allow_shortening, is_checked(*this, TRANS_CHECK_SHORTENING_ID) ? 1 : 0);
        for (const TRANS_SLIDER& s : transition_sliders()) put(m->*s.field, item<CPercentSlider>(s.id)->get_value());
        // A bad number stops the reading; what follows keeps its value.
        for (const TRANS_EDIT& e : transition_edits()) {
            unsigned value = 0;
            // The check boxes and sliders are already stored at this point, so a bad number costs
            // just this edit and the ones after it in the table. Changes made before it still mark
            // the song.
            if (!read_unsigned_field(*this, e.id, value)) break;
            // A row without a field pointer is compared by its low byte: 300 & 0xFF is 44, so 300
            // typed over a stored 44 counts as no change. Rows with a field pointer are compared
            // in full.
            if (transition_edit_value(*m, e) == (e.field ? value : (value & 0xFF))) continue;
            set_transition_edit_value(*m, e, value);
            changed = true;
        }
        find_item(TRANS_EDIT_MAX_LENGTH_ID)->Enable(m->trans_allow_shortening != 0);
    }
    if (changed) set_document_modified();
}

// Gives an empty list when the musician no longer exists, as targets() does, so the base page sees
// nothing to show instead of a null record.
std::vector<FADER_ITEM> CMusicianWeightsPage::fader_items() const {
    const MUSICIAN_STYLE* m = musician();
    if (!m) return {};
    return m_transitions ? transition_fader_items(*m) : groove_fader_items(*m);
}

// Works on the same array that solo_alone() indexes, grooves or transitions by page.
// on_initial_update() also uses an empty result to grey the buttons.
std::vector<WEIGHT_TARGET> CMusicianWeightsPage::targets() {
    MUSICIAN_STYLE* m = musician();
    if (!m) return {};
    return vorbin_targets(m_transitions ? m->transitions : m->grooves);
}

// Neither the song nor the musician is tested here; the caller must know that the page still has
// both.
int CMusicianWeightsPage::rebuild_pool() {
    return m_transitions ? song()->build_trans_pool(musician()) : song()->build_groove_pool(musician());
}

// The index is a position in the musician's own groove or transition array and is not checked, so
// it must be at least 0 and below the count.
void CMusicianWeightsPage::solo_alone(int index) {
    MUSICIAN_STYLE* m = musician();
    if (m_transitions)
        CSong::solo_transition(m, &m->transitions[static_cast<std::size_t>(index)]);
    else
        CSong::solo_groove(m, &m->grooves[static_cast<std::size_t>(index)]);
}

// With 3 grooves, transition 0 is child 3 and transition 2 is child 5. A groove's index is its
// child number unchanged.
int CMusicianWeightsPage::child_of(int index) const {
    // The musician's node lists its grooves, then its transitions.
    return m_transitions ? musician()->grooves.count() + index : index;
}

// Returns false without a document or an undo manager, and also when the manager reports that it
// recorded nothing.
bool CMusicianWeightsPage::record_weight_undo(const std::string& name) {
    CUndoManager* undo = document() ? document()->get_undo_manager() : nullptr;
    return undo && undo->add_musician_style_item(name.c_str(), musician());
}

// Just the pointer is passed on, without a length, so marks must hold an entry for each groove or
// transition of the musician.
int CMusicianWeightsPage::delete_marked(const std::vector<std::uint8_t>& marks) {
    return m_transitions ? song()->delete_transitions(musician(), marks.data())
                         : song()->delete_grooves(musician(), marks.data());
}

void CMusicianWeightsPage::on_add() {
    CVorbelDoc* doc = document();
    CSong* s = song();
    MUSICIAN_STYLE* m = musician();
    // The song, document and musician are fetched once, before the dialog, and the command does
    // nothing if one is missing. The undo manager may be null and is tested where it is used.
    if (!m || !doc || !s) return;
    CUndoManager* undo = doc->get_undo_manager();
    // The tree may replace this page while the dialog runs (a sample's compose): the
    // dialog belongs to the frame, and only these locals are used after it.
    CLoadGroovesDlg dlg(wxGetTopLevelParent(this));
    dlg.m_kind = m_transitions ? 1 : 0;
    dlg.set_caption(m_transitions ? "Load Transitions" : "Load Grooves");
    dlg.set_base_folder(m_transitions ? g_settings_values.trans_style_path : g_settings_values.groove_style_path);
    dlg.m_musician = m;
    dlg.m_band_style = s->find_band_style_of_musician(m);
    dlg.m_song = s;
    // The dialog runs an event loop in which the document may be closed, so the compose callback
    // and the steps after the run test this weak reference first.
    wxWeakRef<CVorbelDoc> doc_alive(doc);
    dlg.m_compose = [doc_alive] {
        if (doc_alive) doc_alive->run_command(cmd::COMPOSE);
    };
    // Recorded before the dialog's first change, and then kept in the history even when
    // the dialog is cancelled: opening it and choosing nothing marks nothing.
    const char* undo_name = m_transitions ? "Add Transitions" : "Add Grooves";
    bool recorded = false;
    dlg.m_before_first_change = [undo, s, undo_name, &recorded] {
        if (!undo) return;
        // The callback fires while the guard below holds recording suspended. It lifts the
        // suspension for this one step and then puts it back: with 1 in force, the count goes to
        // 0, the step is added, and it is 1 again.
        const std::int32_t suspended = std::exchange(undo->m_recording_suspended, 0);
        // The step covers the song with its styles, and recorded remembers whether it was really
        // added, so that the discard below never removes somebody else's step.
        recorded = undo->add_song_item(UNDO_SONG_AND_STYLES, undo_name, s) != 0;
        undo->m_recording_suspended = suspended;
    };
    {
        // The samples' composes record nothing of their own.
        struct SUSPENDED {
            // Restores the earlier value when the scope ends, even if the dialog throws. Keeping
            // that value, and not just writing 0, leaves an outer suspension in force.
            CUndoManager* undo;
            std::int32_t was;
            explicit SUSPENDED(CUndoManager* u) : undo(u), was(u ? u->m_recording_suspended : 0) {
                if (undo) undo->m_recording_suspended = 1;
            }
            ~SUSPENDED() {
                if (undo) undo->m_recording_suspended = was;
            }
        } suspended(undo);
        // Runs in an inner scope so that the suspension is over before the step is discarded or
        // the hint is sent.
        dlg.run();
    }
    // Only files that could not be read: the run leaves no step to undo.
    if (recorded && !dlg.changed_song() && doc_alive) undo->discard_last_undo_item();
    // Sent whatever the dialog's outcome, a cancelled run included.
    if (doc_alive) doc_alive->send_hint(HINT_SONG_CHANGED);
}
