/*
 * Edits the harmony settings of a musician directly in its style record and keeps named presets of
 * them in a shared preset store. Unlike a page that is stored as a whole, each handler writes just
 * the field its control stands for, found from the control id through harmony_field_of_control().
 * Changes that touch several fields, such as a preset or a clear command, alter the record first
 * and then call fill_controls() to bring the page in line. While that runs, m_filling keeps the
 * edit handlers from taking the new values for user input. Methods that open a dialog or menu look
 * the musician up again afterwards instead of keeping the earlier pointer.
 */
#include "gui/styleeditor/CEditMusicianStyleFormHarmony.h"

#include "gui/base/CResourceManager.h"
#include "gui/base/engine_messages.h"
#include "core/base/CIniFileException.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/controls/CBitmapToggleButton.h"
#include "gui/controls/CChooseDlg.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CPercentSlider.h"
#include "gui/controls/CPopupMenu.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "core/compose/CHarmonyComposer.h"
#include "core/document/CHarmonyPresets.h"
#include "core/document/CUndoManager.h"
#include "core/styleeditor/musician_pages.h"
#include "core/styleeditor/style_main_forms.h"
#include "gui/document/color_combo_item.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"

#include <wx/checkbox.h>

#include <cstdio>

namespace {

constexpr int HARMONY_PRESET_HELP = 471;
// One pair per voice, passed to set_bitmaps() in this order by voice_switch_item().
constexpr unsigned VOICE_SWITCH_BITMAPS[HARMONY_VOICES][2] = {{163, 164}, {165, 166}, {167, 168}, {169, 170}, {171, 172}};
constexpr int FIRST_ROW_Y = 72, ROW_STEP = 16;

// Voice columns are 62 units apart, so voice 0 starts at 106 and voice 4 at 354. The widest
// control in a column is 56 units, which leaves a gap of 6.
int voice_x(int voice) { return 106 + voice * 62; }

// Lays the page out from top to bottom: the fixed items, then a grid of interval rows by voices,
// then the per-voice values, then the settings shared by all voices. From the voice values on, y
// is a running position, so a row inserted there moves everything below it and may need a taller
// form.
DIALOG_TEMPLATE harmony_template() {
    DIALOG_TEMPLATE t{"", 420, 336, {}, {}, FORM_BACKGROUND_BITMAP_ID, STYLE_PAGE_TEXT_COLOUR};
    auto add = [&t](DIALOG_ITEM item) { t.items.push_back(item); };
    add({STYLE_HEADER_BAR_ID, DLG_CUSTOM, "Msty - harmony tab bar", {0, 0, 75, 16}});
    add({HARMONY_PRESETS_ID, DLG_DROP_LIST, "", {4, 22, 150, 12}});
    add({HARMONY_SAVE_ID, DLG_CUSTOM, "Save", {158, 20, 16, 14}});
    add({HARMONY_SOURCE_ID, DLG_CUSTOM, "Harmony source", {178, 20, 16, 14}});
    add({HARMONY_NOTES_ONLY_ID, DLG_CHECK_BOX, "MIDI notes only (all events are copied if unchecked)",
         {200, 23, 216, 10}});
    add({HARMONY_DRUM_NOTE_ID, DLG_BUTTON, "Force all output to drum note:", {4, 38, 240, 14}});
    for (int v = 0; v < HARMONY_VOICES; ++v)
        add({HARMONY_SWITCH_IDS[v], DLG_CUSTOM, "", {voice_x(v), 56, 44, 12}});
    for (int r = 0; r < HARMONY_ROWS; ++r) {
        const int y = FIRST_ROW_Y + r * ROW_STEP;
        add({HARMONY_INTERVAL_FIRST_ID + r, DLG_DROP_LIST, "", {4, y, 98, 12}});
        // A weight's id is its voice's first id plus the row, so each voice needs HARMONY_ROWS
        // consecutive ids. The interval lists are numbered by row in the same way.
        for (int v = 0; v < HARMONY_VOICES; ++v)
            add({HARMONY_WEIGHT_FIRST_IDS[v] + r, DLG_CUSTOM, "", {voice_x(v), y - 1, 44, 14}});
    }
    // The flag separates sliders from value edits: a slider is 14 units high and starts one unit
    // higher, an edit is 12 units high, which keeps both level with the label.
    const struct {
        const char* text;
        int first;
        bool slider;
    } voice_rows[] = {
        {"Velocity offset:", HARMONY_VELOCITY_FIRST_ID, false}, {"Transpose:", HARMONY_TRANSPOSE_FIRST_ID, false},
        {"Time shift:", HARMONY_TIME_SHIFT_FIRST_ID, false},    {"Cut duration %:", HARMONY_CUT_FIRST_ID, true},
        {"Skip %:", HARMONY_SKIP_FIRST_ID, true},
    };
    // With eight interval rows this gives 72 + 8 * 16 + 2 = 202. The five voice rows then end at
    // 282, the shared settings start at 288, and the note range edits at 320 end at 332, just
    // inside the form's height of 336.
    int y = FIRST_ROW_Y + HARMONY_ROWS * ROW_STEP + 2;
    for (const auto& row : voice_rows) {
        add(page_label(row.text, 4, y + 2, 98));
        for (int v = 0; v < HARMONY_VOICES; ++v)
            add({row.first + v, DLG_CUSTOM, "", {voice_x(v), row.slider ? y - 1 : y, 56, row.slider ? 14 : 12}});
        y += ROW_STEP;
    }
    y += 6;
    add(page_label("Chord notes:", 4, y + 2, 60));
    add({HARMONY_CHORD_NOTES_ID, DLG_CUSTOM, "", {66, y - 1, 44, 14}});
    add(page_label("Pentatonic:", 124, y + 2, 54));
    add({HARMONY_PENTATONIC_ID, DLG_CUSTOM, "", {180, y - 1, 44, 14}});
    add(page_label("Major scale:", 238, y + 2, 54));
    add({HARMONY_MAJOR_SCALE_ID, DLG_CUSTOM, "", {294, y - 1, 44, 14}});
    y += ROW_STEP;
    add(page_label("Scale change %:", 4, y + 2, 60));
    add({HARMONY_SCALE_CHANGE_ID, DLG_CUSTOM, "", {66, y - 1, 44, 14}});
    add(page_label("Fit to key sig %:", 124, y + 2, 54));
    add({HARMONY_FIT_TO_KEY_ID, DLG_CUSTOM, "", {180, y - 1, 44, 14}});
    y += ROW_STEP;
    add(page_label("Low note:", 4, y + 2, 60));
    add({HARMONY_LOW_NOTE_ID, DLG_CUSTOM, "", {66, y, 44, 12}});
    add(page_label("High note:", 124, y + 2, 54));
    add({HARMONY_HIGH_NOTE_ID, DLG_CUSTOM, "", {180, y, 44, 12}});
    return t;
}

// Objects in one source file are initialised in the order they are defined, so the template must
// stay above its registration.
const DIALOG_TEMPLATE HARMONY_FORM_TEMPLATE = harmony_template();
REGISTER_DIALOG_TEMPLATE(HARMONY_FORM_TEMPLATE);

// Text beyond 511 characters is cut. The arguments go straight to snprintf, so a std::string has
// to be passed as c_str().
template <class... Args>
std::string format(const char* fmt, Args... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, fmt, args...);
    return buffer;
}

// Returns a function that builds the button when the template item is created, so the bitmap ids
// are captured by value. The item's text is not drawn as a caption here but becomes the tooltip.
TemplateItemFactory bitmap_button_item(unsigned normal, unsigned pressed) {
    return [normal, pressed](wxWindow* parent, const DIALOG_ITEM& item, const wxPoint& pos,
                             const wxSize& size) -> wxWindow* {
        auto* button = new CBitmapPushButton;
        button->create(parent, wxRect(pos, size), item.id, false);
        button->set_bitmaps(normal, pressed, 0, 0, 0);
        button->grey_disabled_look();
        button->size_to_bitmap();
        button->SetToolTip(item.text);
        return button;
    };
}

TemplateItemFactory voice_switch_item(int voice) {
    return [voice](wxWindow* parent, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) -> wxWindow* {
        auto* toggle = new CBitmapToggleButton;
        toggle->create(parent, wxRect(pos, size), item.id, false);
        toggle->set_bitmaps(VOICE_SWITCH_BITMAPS[voice][0], VOICE_SWITCH_BITMAPS[voice][1]);
        toggle->size_to_bitmap();
        // Voices count from 0 in the code and from 1 in what the user meets, so voice 0 is named
        // "Voice 1 Switch".
        toggle->SetName(format("Voice %i Switch", voice + 1));
        return toggle;
    };
}

}  // namespace

CEditMusicianStyleFormHarmony::CEditMusicianStyleFormHarmony(wxWindow* parent, CSongTreeView* tree)
    : CMusicianPage(parent, tree, HARMONY_FORM_TEMPLATE, STYLE_PAGE::MUSICIAN_HARMONY) {
    // The custom items need their factories before the page is built, since on_initial_update()
    // fetches them by their concrete control types.
    for (int id : harmony_slider_ids()) set_item_factory(id, page_slider_item());
    for (int id : harmony_edit_ids()) set_item_factory(id, CValueEdit::item_factory());
    for (int r = 0; r < HARMONY_ROWS; ++r) set_item_factory(HARMONY_INTERVAL_FIRST_ID + r, color_combo_item());
    set_item_factory(HARMONY_PRESETS_ID, color_combo_item());
    set_item_factory(HARMONY_SAVE_ID, bitmap_button_item(159, 160));
    set_item_factory(HARMONY_SOURCE_ID, bitmap_button_item(161, 162));
    for (int v = 0; v < HARMONY_VOICES; ++v) set_item_factory(HARMONY_SWITCH_IDS[v], voice_switch_item(v));
}

// Works in a fixed order: give the controls their ranges, value types and list items, fill them
// from the record, and only then bind the handlers. Without a musician the sliders start at 0 and
// the handlers are still bound, so each of them has to test for a musician itself.
void CEditMusicianStyleFormHarmony::on_initial_update() {
    MUSICIAN_STYLE* m = musician();
    for (int id : harmony_slider_ids()) {
        const HARMONY_FIELD f = harmony_field_of_control(id);
        set_up_slider(item<CPercentSlider>(id), 0, 100, f.percent, WM_HARMONY_SLIDER_CHANGED,
                      m ? harmony_field_value(m->harmony, f) : 0);
    }
    for (int v = 0; v < HARMONY_VOICES; ++v) {
        item<CValueEdit>(HARMONY_VELOCITY_FIRST_ID + v)->set_value_type(VET_CHAR, true);
        auto* transpose = item<CValueEdit>(HARMONY_TRANSPOSE_FIRST_ID + v);
        transpose->set_value_type(VET_CHAR, true);
        // A large step moves the transpose by twelve, which is one octave in semitones; the note
        // edits below use the same step.
        transpose->m_large_step = 12;
        auto* shift = item<CValueEdit>(HARMONY_TIME_SHIFT_FIRST_ID + v);
        shift->set_value_type(VET_SHORT, true);
        shift->create_companion(VEC_DURATION_ARROW);
    }
    for (int id : {HARMONY_LOW_NOTE_ID, HARMONY_HIGH_NOTE_ID}) {
        item<CValueEdit>(id)->set_value_type(VET_NOTE, true);
        item<CValueEdit>(id)->m_large_step = 12;
    }
    // An item's position is the interval kind that gets stored in row_intervals, so the list must
    // keep the order of harmony_interval_name().
    std::vector<std::string> intervals;
    for (int k = 0; k < HARMONY_INTERVAL_KINDS; ++k) intervals.emplace_back(harmony_interval_name(k));
    for (int r = 0; r < HARMONY_ROWS; ++r) item<CColorComboBox>(HARMONY_INTERVAL_FIRST_ID + r)->fill(intervals, 0);
    item<CColorComboBox>(HARMONY_PRESETS_ID)->fill(g_harmony_presets.combo_items(), 0);
    fill_controls();

    // The id is captured by value, so one handler body serves every edit and still knows which
    // field to write.
    for (int id : harmony_edit_ids()) Bind(wxEVT_TEXT, [this, id](wxCommandEvent&) { on_edit_changed(id); }, id);
    for (int r = 0; r < HARMONY_ROWS; ++r)
        Bind(wxEVT_COMBOBOX, [this, r](wxCommandEvent& event) {
            MUSICIAN_STYLE* mu = musician();
            const int kind = event.GetSelection();
            // A list with nothing selected reports -1, which would become 255 in the one-byte
            // field, so the range is tested before the cast.
            if (m_filling || !mu || kind < 0 || kind >= HARMONY_INTERVAL_KINDS) return;
            mu->harmony.row_intervals[r] = static_cast<std::uint8_t>(kind);
            mark_modified();
        }, HARMONY_INTERVAL_FIRST_ID + r);
    for (int v = 0; v < HARMONY_VOICES; ++v)
        Bind(wxEVT_BUTTON, [this, v](wxCommandEvent&) {
            MUSICIAN_STYLE* mu = musician();
            if (!mu) return;
            // A switch keeps the voice's values and leaves the song's modified mark alone.
            mu->harmony.voice_on[v] = mu->harmony.voice_on[v] ? 0 : 1;
            // The button takes its state from the record just changed, so the picture follows the
            // stored value and not a state of its own.
            item<CBitmapToggleButton>(HARMONY_SWITCH_IDS[v])->m_on = mu->harmony.voice_on[v];
            enable_voice(v);
        }, HARMONY_SWITCH_IDS[v]);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        MUSICIAN_STYLE* mu = musician();
        if (m_filling || !mu) return;
        // The box and the field have opposite senses: a ticked box means notes only and stores 0
        // in copy_all_events.
        mu->harmony.copy_all_events = item<wxCheckBox>(HARMONY_NOTES_ONLY_ID)->GetValue() ? 0 : 1;
        mark_modified();
    }, HARMONY_NOTES_ONLY_ID);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { choose_drum_note(); }, HARMONY_DRUM_NOTE_ID);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { open_source_menu(); }, HARMONY_SOURCE_ID);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { store_preset(); }, HARMONY_SAVE_ID);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) { apply_preset(event.GetSelection()); }, HARMONY_PRESETS_ID);
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent&) { open_clear_menu(); });
    Bind(EVT_ENGINE_MESSAGE, &CEditMusicianStyleFormHarmony::on_message, this);
}

void CEditMusicianStyleFormHarmony::fill_controls() {
    MUSICIAN_STYLE* m = musician();
    if (!m) return;
    const HARMONY_COMPOSER_SETTINGS& h = m->harmony;
    // Setting an edit's value can raise the same text event as typing. The handlers of the edits,
    // interval lists and check box return while this flag is set; the slider handler does not test
    // it, so the sliders are set through set_slider_quietly() instead.
    m_filling = true;
    for (int r = 0; r < HARMONY_ROWS; ++r)
        item<CColorComboBox>(HARMONY_INTERVAL_FIRST_ID + r)->SetSelection(harmony_row_interval(h, r));
    for (int id : harmony_edit_ids()) item<CValueEdit>(id)->set_value(harmony_field_value(h, harmony_field_of_control(id)));
    for (int id : harmony_slider_ids())
        set_slider_quietly(item<CPercentSlider>(id), harmony_field_value(h, harmony_field_of_control(id)));
    for (int v = 0; v < HARMONY_VOICES; ++v) {
        auto* toggle = item<CBitmapToggleButton>(HARMONY_SWITCH_IDS[v]);
        toggle->m_on = h.voice_on[v] ? 1 : 0;
        toggle->Refresh();
        enable_voice(v);
    }
    // The list returns to its first item on each fill, even right after a preset was applied. The
    // preset's name lives on in m_last_preset_name only.
    item<CColorComboBox>(HARMONY_PRESETS_ID)->SetSelection(0);
    item<wxCheckBox>(HARMONY_NOTES_ONLY_ID)->SetValue(h.copy_all_events == 0);
    item<wxWindow>(HARMONY_DRUM_NOTE_ID)->SetLabel(forced_drum_note_text(h.force_drum_note));
    m_filling = false;
}

// Greys or enables the controls that belong to one voice, following its switch in the record. With
// no musician the voice counts as off, and ids without a control on the page are passed over.
void CEditMusicianStyleFormHarmony::enable_voice(int voice) {
    const MUSICIAN_STYLE* m = musician();
    const bool on = m && m->harmony.voice_on[voice];
    for (int id : harmony_voice_controls(voice))
        if (wxWindow* w = find_item(id)) {
            w->Enable(on);
            w->Refresh();
        }
}

void CEditMusicianStyleFormHarmony::mark_modified() { set_document_modified(); }

// Writes only the field of the edit that changed. Values put in by fill_controls() are ignored, as
// they come from the record and must not mark the song modified.
void CEditMusicianStyleFormHarmony::on_edit_changed(int id) {
    MUSICIAN_STYLE* m = musician();
    if (m_filling || !m) return;
    set_harmony_field(m->harmony, harmony_field_of_control(id), item<CValueEdit>(id)->get_value());
    mark_modified();
}

void CEditMusicianStyleFormHarmony::on_message(CEngineMessageEvent& event) {
    if (event.message() != WM_HARMONY_SLIDER_CHANGED) {
        event.Skip();
        return;
    }
    MUSICIAN_STYLE* m = musician();
    // The message carries the slider's window pointer in wparam and its value in the low byte of
    // lparam, which is enough for the range 0 to 100. An lparam of 0x0132, for example, gives
    // 0x32, or 50.
    const auto* slider = reinterpret_cast<wxWindow*>(event.wparam());
    if (!m || !slider) return;
    const HARMONY_FIELD f = harmony_field_of_control(slider->GetId());
    // The id decides the field, so a control that does not map to a slider field is turned away
    // before anything is written.
    if (f.kind != HARMONY_FIELD::SLIDER) return;
    set_harmony_field(m->harmony, f, static_cast<int>(event.lparam() & 0xFF));
    mark_modified();
}

void CEditMusicianStyleFormHarmony::apply_preset(int index) {
    MUSICIAN_STYLE* m = musician();
    auto* combo = item<CColorComboBox>(HARMONY_PRESETS_ID);
    if (!m || index < 0 || index >= static_cast<int>(combo->GetCount())) return;
    const std::string name = combo->GetString(static_cast<unsigned>(index)).utf8_string();
    // Having a low_note entry is the test for a stored preset. List items without one end here,
    // before an undo step is recorded for a change that would not happen.
    if (!g_harmony_presets.find_entry(name, "low_note")) return;
    CSong* s = song();
    // The undo step must be recorded before the preset overwrites the harmony settings, or it
    // would hold the new values. A song without an undo manager still gets the preset, with no
    // step to take back.
    if (s && s->m_undo_manager) s->m_undo_manager->add_musician_style_item("Load Harmony Preset", m);
    m = musician();
    if (!m || !apply_harmony_preset(g_harmony_presets, name, m->harmony)) return;
    m_last_preset_name = name;
    // One preset replaces many fields at once, so the whole page is filled again, which also
    // updates the enabled state of the voices.
    fill_controls();
    mark_modified();
}

// Asks for a name until it is acceptable or the user cancels, then writes the current harmony
// settings under it. The song is not marked modified, because only the preset store changes.
void CEditMusicianStyleFormHarmony::store_preset() {
    MUSICIAN_STYLE* m = musician();
    if (!m) return;
    // The prompt starts with the preset last loaded or saved. After a refusal it shows the text
    // just typed, since name is replaced by the buffer on each round.
    std::string name = m_last_preset_name;
    for (;;) {
        char buffer[256];
        // The buffer holds 255 bytes and the closing zero, so a longer name is cut.
        std::snprintf(buffer, sizeof buffer, "%s", name.c_str());
        if (!enter_text_buffer(buffer, sizeof buffer, "Save Harmony Preset", "Enter harmony preset name:",
                               HARMONY_PRESET_HELP)) {
            item<CColorComboBox>(HARMONY_PRESETS_ID)->SetSelection(0);
            return;
        }
        name = buffer;
        const PRESET_NAME_CHECK check = check_harmony_preset_name(name);
        if (check == PRESET_NAME_CHECK::BLANK) {
            warning_box(BLANK_PRESET_NAME_TEXT);
            continue;
        }
        if (check == PRESET_NAME_CHECK::CUT_ON_READING) {
            warning_box(BAD_PRESET_NAME_TEXT);
            continue;
        }
        // The question is asked only when the name is taken. An answer other than yes returns to
        // the prompt and does not abandon the save.
        if (harmony_preset_exists(g_harmony_presets, name) &&
            yes_no_box(format("The preset named [%s] already exists. Overwrite?", name.c_str())) != IDYES)
            continue;
        break;
    }
    // The dialogs let other events run, so the earlier musician pointer is not used again.
    m = musician();
    if (!m) return;
    const HARMONY_COMPOSER_SETTINGS block = m->harmony;
    g_harmony_presets.write_preset(name, block);
    // The preset has already been written to g_harmony_presets, so a failed save only brings a
    // warning: the name is still remembered and the list is still refilled from memory.
    try {
        g_harmony_presets.save();
    } catch (const CIniFileException& e) {
        warning_box("Unable to save " + g_harmony_presets.path() + ".\n" + get_file_exception_text(e.m_cause));
    }
    m_last_preset_name = name;
    item<CColorComboBox>(HARMONY_PRESETS_ID)->fill(g_harmony_presets.combo_items(), 0);
}

// Lets the user pick the forced drum note from a list. forced_drum_note_row() turns the stored
// note into a list row and forced_drum_note_of_item() turns the chosen row back, so both must
// agree with the order of harmony_drum_note_items().
void CEditMusicianStyleFormHarmony::choose_drum_note() {
    MUSICIAN_STYLE* m = musician();
    if (!m) return;
    CChooseDlg dlg(this);
    dlg.m_title = "Select Drum Note";
    dlg.m_prompt = "Select drum note to force:";
    dlg.m_selection = forced_drum_note_row(m->harmony.force_drum_note);
    const std::vector<std::string> items = harmony_drum_note_items();
    if (dlg.run(items) != IDOK) return;
    m = musician();
    if (!m) return;
    m->harmony.force_drum_note = forced_drum_note_of_item(dlg.m_selection);
    // The button's label shows the forced note, so the page has to be filled again to update it.
    fill_controls();
    mark_modified();
}

// Sets what the harmony follows. The menu picks the kind of source, and for a musician or a track
// a second dialog picks which one. Cancelling at either stage leaves both the record and the
// modified mark untouched.
void CEditMusicianStyleFormHarmony::open_source_menu() {
    MUSICIAN_STYLE* m = musician();
    CSong* s = song();
    if (!m || !s) return;
    // Besides the menu texts, this holds the entry to tick and the list positions of the present
    // source, which preselect the right row in the dialog.
    const HARMONY_SOURCE_MENU texts = harmony_source_menu(*s, band_style(), *m);
    CPopupMenu menu;
    menu.create();
    menu.append("No harmony", HARMONY_MENU_NONE);
    menu.append(texts.musician_text, HARMONY_MENU_MUSICIAN);
    menu.append(texts.track_text, HARMONY_MENU_TRACK);
    if (!menu.menu()) {
        report_error(ERR_UNABLE_TO_CREATE_MENU);
        return;
    }
    menu.check(texts.checked, true);
    const int chosen = menu.track_at_window(true, POPUP_LEFT_EDGE, find_item(HARMONY_SOURCE_ID), this);
    if (chosen == HARMONY_MENU_NONE) {
        if ((m = musician())) clear_harmony_source(*m);
    } else if (chosen == HARMONY_MENU_MUSICIAN || chosen == HARMONY_MENU_TRACK) {
        const bool musicians = chosen == HARMONY_MENU_MUSICIAN;
        BAND_STYLE* band = band_style();
        if (musicians && !band) return;
        const std::vector<std::string> items =
            musicians ? harmony_source_musician_items(*band) : harmony_source_track_items(*s);
        CChooseDlg dlg(this);
        dlg.m_title = musicians ? "Select Source Musician" : "Select Source Track";
        dlg.m_prompt = musicians ? "Select source musician:" : "Select source track:";
        dlg.m_selection = musicians ? texts.musician_position : texts.track_position;
        if (dlg.run(items) != IDOK) return;
        m = musician();
        band = band_style();
        if (!m || dlg.m_selection < 0) return;
        if (musicians) {
            // The band was fetched again after the dialog, so the position is tested against its
            // present size. What gets stored is the musician's id and not its position, so the
            // link does not depend on the order of the list.
            if (!band || dlg.m_selection >= band->musician_count()) return;
            set_harmony_source_musician(*m, band->musicians[std::size_t(dlg.m_selection)].id);
        } else {
            // The same holds for tracks: the position is tested against the present count and the
            // track's id is stored.
            if (dlg.m_selection >= s->m_tracks.count()) return;
            set_harmony_source_track(*m, s->m_tracks.get_at(dlg.m_selection)->m_id);
        }
    } else {
        return;
    }
    // Reached once a source was set or cleared. The page is not filled again, because its controls
    // do not show the source.
    mark_modified();
}

// Builds one entry per voice for clearing its weights and one for clearing the voice, each with an
// entry for all. A command id is the group's first id plus the voice, so "Clear Voice 3" is
// HARMONY_CLEAR_VOICE_FIRST + 2, and each group needs HARMONY_VOICES consecutive ids.
void CEditMusicianStyleFormHarmony::open_clear_menu() {
    if (!musician()) return;
    CPopupMenu menu;
    menu.create();
    for (int v = 0; v < HARMONY_VOICES; ++v)
        menu.append(format("Clear Voice %i Weights", v + 1), HARMONY_CLEAR_WEIGHTS_FIRST + v);
    menu.append("Clear All Weights", HARMONY_CLEAR_ALL_WEIGHTS);
    menu.append_separator();
    for (int v = 0; v < HARMONY_VOICES; ++v) menu.append(format("Clear Voice %i", v + 1), HARMONY_CLEAR_VOICE_FIRST + v);
    menu.append("Clear All Voices", HARMONY_CLEAR_ALL_VOICES);
    if (!menu.menu()) {
        report_error(ERR_UNABLE_TO_CREATE_MENU);
        return;
    }
    const int chosen = menu.track_at_cursor(false, POPUP_CENTER, this);
    MUSICIAN_STYLE* m = musician();
    // clear_harmony_command() works out the command from its id and changes the record. When it
    // returns false, the page is not refilled and the song is not marked modified.
    if (!m || !clear_harmony_command(*m, chosen)) return;
    fill_controls();
    mark_modified();
}
