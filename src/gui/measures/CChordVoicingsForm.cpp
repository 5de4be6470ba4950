/*
 * Shows the voicings of one chord type as a column of clickable keyboards below a keyboard for the
 * table's note range, and in a second form assigns voicings to the twelve chord roots. show
 * rebuilds the keyboards and records the table, chord type and root; later edits use these to find
 * the data again in the song. Keyboards report through engine messages, which on_message sorts by
 * message number and control id into edits and previews. The second form refills its lists in show
 * and writes them all back on a change.
 */
#include "gui/measures/chord_voicing_forms.h"

#include "gui/base/engine_messages.h"
#include "core/base/app_services.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CSegmentedBitmapCtrl.h"
#include "gui/measures/CVoicingKeyboard.h"
#include "core/measures/voicing_table_edits.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "core/styles/voicing_tables.h"
#include "gui/measures/CChordVoicingsView.h"

#include <wx/choice.h>
#include <wx/stattext.h>

#include <algorithm>
#include <new>
#include <utility>

namespace {

constexpr unsigned KEYBOARDS_FORM_BACKGROUND = 109;
constexpr int KEYBOARDS_HEADER_BITMAP = 103;
constexpr int CHORD_SPECIFIC_HEADER_BITMAP = 102;
constexpr int HEADER_LEVELS = 3;   // form, splitter, frame
const std::vector<std::uint32_t> HEADER_EDGES{88, 271};
constexpr int KEYBOARD_GAP = 6;

const DIALOG_TEMPLATE KEYBOARDS_FORM_TEMPLATE = {
    "", 120, 64, {{ID_VOICINGS_HEADER, DLG_CUSTOM, "ChordVoicings", {0, 0, 20, 10}}}, {}, KEYBOARDS_FORM_BACKGROUND,
    VOICING_FORM_TEXT_COLOUR,
};

// Builds the rows in a loop: row r sits at y = 26 + 16 * r, so the last, r = 11, is at 202. The
// list ids run on from ID_CHORD_SPECIFIC_FIRST, and root_list depends on that.
DIALOG_TEMPLATE chord_specific_template() {
    DIALOG_TEMPLATE t{"", 289, 225, {}, {}, KEYBOARDS_FORM_BACKGROUND, VOICING_FORM_TEXT_COLOUR};
    t.items.push_back({ID_CHORD_SPECIFIC_HEADER, DLG_CUSTOM, "Chord Specific Voicings", {0, 0, 20, 10}});
    for (int r = 0; r < 12; ++r) {
        const int y = 26 + r * 16;
        t.items.push_back({ID_STATIC, DLG_STATIC, chord_root_names()[static_cast<std::size_t>(r)], {10, y + 2, 40, 9}});
        t.items.push_back({ID_CHORD_SPECIFIC_FIRST + r, DLG_DROP_LIST, "", {54, y, 100, 0}});
    }
    return t;
}

// Built while the program's static objects are initialised, so chord_root_names must already work
// at that point.
const DIALOG_TEMPLATE CHORD_SPECIFIC_FORM_TEMPLATE = chord_specific_template();

// Returns null if the header can't be attached, after deleting it. Callers keep going without one:
// grow_virtual_size ignores null, and show assumes a height of 25.
CSegmentedBitmapCtrl* attach_header(wxWindow* form, int id, int bitmap) {
    auto* header = new CSegmentedBitmapCtrl;
    if (!header->attach(id, form, HEADER_LEVELS, bitmap, HEADER_EDGES)) {
        delete header;
        return nullptr;
    }
    header->size_to_bitmap();
    return header;
}

// Each direction only grows: a form of 300 by 200 with a header of 400 by 20 becomes 400 by 200.
void grow_virtual_size(wxScrolledWindow* form, const wxWindow* header) {
    if (!header) return;
    const wxSize have = form->GetVirtualSize();
    const wxSize need = header->GetSize();
    form->SetVirtualSize(std::max(have.x, need.x), std::max(have.y, need.y));
}

}  // namespace

// --- the keyboard strips ---

VOICING_KEYBOARD_CONFIG range_keyboard_config() {
    VOICING_KEYBOARD_CONFIG c;
    c.background_id = 178;
    c.keys_rect = RECT{35, 42, 455, 97};
    use_standard_key_bed(c, false);
    c.mode = NRK_MODE_RANGE;
    c.first_key = 24;
    c.octave_shift = KEYBOARD_AREA{true, RECT{315, 21, 364, 34}};
    c.range_label = KEYBOARD_LABEL{true, 135, 9, 9, 11, 175, 22};
    // The range keyboard reports under a message number of its own, which is how on_message tells
    // it from the voicing keyboards.
    c.notify_message = WM_NOTE_RANGE_KEYBOARD_2;
    return c;
}

VOICING_KEYBOARD_CONFIG voicing_keyboard_config(std::function<std::uint8_t*()> root_value, int low, int high) {
    VOICING_KEYBOARD_CONFIG c;
    c.background_id = 179;
    c.keys_rect = RECT{35, 42, 455, 97};
    use_standard_key_bed(c, true);
    c.mode = NRK_MODE_TOGGLE;
    c.first_key = VOICING_KEYBOARD_BASE_KEY;
    c.option = KEYBOARD_AREA{true, RECT{130, 21, 155, 34}};
    c.option_off_id = 111;
    c.option_on_id = 110;
    c.play = KEYBOARD_AREA{true, RECT{235, 21, 260, 34}};
    c.audition_low = low;
    c.audition_high = high;
    c.root_label = KEYBOARD_LABEL{true, 135, 4, 9, 11, 364, 22};
    c.root_value = std::move(root_value);
    c.spinner = RECT{402, 14, 415, 42};
    c.notify_message = WM_NOTE_RANGE_KEYBOARD;
    return c;
}

// --- the voicing keyboards form -------------------------------------------------------

CChordVoicingsForm::CChordVoicingsForm(wxWindow* parent, CChordVoicingsView* view)
    : CVoicingFormBase(parent, view, KEYBOARDS_FORM_TEMPLATE) {
    build();
    m_header = attach_header(this, ID_VOICINGS_HEADER, KEYBOARDS_HEADER_BITMAP);
    grow_virtual_size(this, m_header);
    Bind(EVT_ENGINE_MESSAGE, &CChordVoicingsForm::on_message, this);
}

CChordVoicingsForm::~CChordVoicingsForm() { destroy_keyboards(); }

// Setting the ids to -1 makes on_message drop a voicing keyboard message that arrives when no
// keyboards exist.
void CChordVoicingsForm::destroy_keyboards() {
    for (CVoicingKeyboard* kb : m_keyboards) kb->Destroy();
    m_keyboards.clear();
    m_base_keys.clear();
    m_first_id = m_last_id = -1;
}

// Looks the bank up afresh from the stored indexes, and gives null if the table has since gone.
VOICING_BANK* CChordVoicingsForm::shown_bank() const {
    ISR_SONG* s = store();
    if (!s || m_table_index < 0 || m_table_index >= s->voicing_table_count() || m_chord_type < 0 ||
        m_chord_type >= NUMBER_OF_CHORD_TYPES_DEFINED)
        return nullptr;
    return get_voicing_bank(*s, m_table_index, m_chord_type);
}

// Replaces all keyboards with those of the given bank. It checks the table index but not the chord
// type, so the caller must pass a valid one. A keyboard that can't be created brings a warning and
// still returns true; false means a missing song or table, or no memory.
bool CChordVoicingsForm::show(int table_index, int chord_type, int root) {
    ISR_SONG* s = store();
    if (!s || table_index < 0 || table_index >= s->voicing_table_count()) return false;
    try {
        // Children are placed relative to the visible area, so the form is scrolled back to its
        // origin before new ones are positioned. The tiny virtual size drops the extent of the
        // previous bank, which growing alone would keep.
        Scroll(0, 0);
        SetVirtualSize(5, 5);
        grow_virtual_size(this, m_header);
        if (m_range_keyboard) {
            m_range_keyboard->Destroy();
            m_range_keyboard = nullptr;
        }
        destroy_keyboards();
        const int header_height = m_header ? m_header->GetSize().y : 25;
        wxRect rect(5, header_height + 10, 0, 0);
        VOICING_TABLE* table = get_voicing_table(*s, table_index);
        auto* range = new CVoicingKeyboard;
        VOICING_KEYBOARD_CONFIG range_config = range_keyboard_config();
        select_key_range(range_config.note_map.data(), table->low_note, table->high_note);
        if (!range->create(ID_RANGE_KEYBOARD, this, range_config, rect)) {
            // A control that never got a window is deleted directly; one that did has to go
            // through Destroy.
            if (!range->GetHandle()) delete range;
            else range->Destroy();
            warning_box("Unable to create keyboard note range control.");
        } else {
            m_range_keyboard = range;
            range->fit_to_background();
            range->Refresh(false);
            // GetBottom is the last pixel row inside the strip, hence the added 1. A strip at y =
            // 35 with height 100 ends at 134, and the next begins at 134 + 1 + 6 = 141.
            rect = wxRect(rect.x, range->GetRect().GetBottom() + 1 + KEYBOARD_GAP, range->GetSize().x,
                          range->GetSize().y);
        }
        m_root = root < 0 ? 0 : root % 12;
        m_table_index = table_index;
        m_chord_type = chord_type;
        m_bass_root = s->legacy_settings.byte1 % 12;
        VOICING_BANK& bank = table->banks[chord_type];
        m_first_id = ID_FIRST_VOICING_KEYBOARD;
        for (int i = 0; i < bank.voicing_count(); ++i) {
            VOICING& voicing = bank.lpvoicings()[i];
            // The keyboard's bytes by place: adding a table or an undo moves every table's voicings.
            const auto byte_of = [this, i](std::uint8_t VOICING::*member) {
                return [this, i, member]() -> std::uint8_t* {
                    // Gives null once the table or this voicing no longer exists, so a keyboard
                    // doesn't reach into moved or freed data.
                    VOICING_BANK* shown = shown_bank();
                    return shown && i < shown->voicing_count() ? &(shown->lpvoicings()[i].*member) : nullptr;
                };
            };
            VOICING_KEYBOARD_CONFIG config = voicing_keyboard_config(byte_of(&VOICING::voicing_byte4), table->low_note,
                                                                     table->high_note);
            int restart_key = -1;
            voicing_to_marks(voicing, m_root, config.note_map.data(), restart_key);
            config.root = restart_key;
            m_base_keys.push_back(VOICING_KEYBOARD_BASE_KEY);
            auto* kb = new CVoicingKeyboard;
            kb->m_option_value = byte_of(&VOICING::voicing_byte0);
            kb->m_number = i + 1;
            kb->m_number_label = KEYBOARD_LABEL{true, 135, 2, 9, 11, 36, 22};
            kb->m_bass_note = m_bass_root;
            if (!kb->create(ID_FIRST_VOICING_KEYBOARD + i, this, config, rect)) {
                if (!kb->GetHandle()) delete kb;
                else kb->Destroy();
                warning_box("Unable to create keyboard voicing controls");
                // One failure removes every voicing keyboard, so the form doesn't show just part
                // of a bank. The range keyboard stays.
                destroy_keyboards();
                break;
            }
            m_keyboards.push_back(kb);
            // Moved on only after success, so the accepted ids cover keyboards that exist.
            m_last_id = ID_FIRST_VOICING_KEYBOARD + i;
            kb->fit_to_background();
            rect.y = kb->GetRect().GetBottom() + 1 + KEYBOARD_GAP;
        }
        const wxSize present = GetVirtualSize();
        // With x = 5 and a width of 460 the right edge is 464. A present width of 440 is below 450
        // and becomes 464, while 455 is kept.
        const int width = present.x < rect.GetRight() - 14 ? rect.GetRight() : present.x;
        // rect.y is already the place for a following strip, so the form keeps one strip's height
        // free below the last keyboard.
        SetVirtualSize(width, std::max(present.y, rect.y + rect.height));
        return true;
    } catch (const std::bad_alloc&) {
        info_box("Out of memory creating keyboard control.");
        destroy_keyboards();
        return false;
    }
}

void CChordVoicingsForm::on_message(CEngineMessageEvent& event) {
    // The upper 16 bits carry the notification code and the lower 16 the control id: 0x00020065
    // means code 2 from control 101.
    const auto wparam = static_cast<std::uint32_t>(event.wparam());
    const int code = static_cast<int>(wparam >> 16);
    const int id = static_cast<int>(wparam & 0xFFFF);
    if (event.message() == WM_NOTE_RANGE_KEYBOARD) {
        if (m_first_id < 0 || id < m_first_id || id > m_last_id) return;
        if (code == NRK_RANGE_CHANGED) keys_changed(id - m_first_id);
        if (code == NRK_NOTE) {
            app_stop_playback();
            preview(event.lparam());
        }
    } else if (event.message() == WM_NOTE_RANGE_KEYBOARD_2) {
        range_changed(code, event.lparam());
    } else {
        event.Skip();
    }
}

void CChordVoicingsForm::keys_changed(int index) {
    VOICING_BANK* bank = shown_bank();
    // The index must fit both the bank and the list of keyboards, since the song can change before
    // the keyboards are rebuilt.
    if (!bank || index < 0 || index >= bank->voicing_count() || index >= static_cast<int>(m_keyboards.size())) return;
    app_stop_playback();
    VOICING& voicing = bank->lpvoicings()[index];
    CVoicingKeyboard* kb = m_keyboards[static_cast<std::size_t>(index)];
    CNoteRangeKeyboard& keys = kb->keys();
    // This call writes the marks into the song's voicing; a true result means the keyboard shows
    // more than was stored and must be set again.
    if (voicing_from_marks(voicing, m_root, keys.marks(), keys.m_root)) {
        // More than eight marks: show the eight kept.
        std::uint8_t marks[KEYBOARD_NOTES];
        int restart_key = -1;
        voicing_to_marks(voicing, m_root, marks, restart_key);
        keys.set_marks(marks);
        keys.m_root = restart_key;
        kb->Refresh(false);
        keys.Refresh(false);
    }
    set_modified();
}

void CChordVoicingsForm::range_changed(int code, std::intptr_t lparam) {
    ISR_SONG* s = store();
    if (!s || m_table_index < 0 || m_table_index >= s->voicing_table_count() || !m_range_keyboard) return;
    VOICING_TABLE& table = *get_voicing_table(*s, m_table_index);
    CNoteRangeKeyboard& keys = m_range_keyboard->keys();
    const int low = keys.lowest_selected();
    const int high = keys.highest_selected();
    // If no key is selected the table keeps its previous range.
    if (low >= 0 && high >= 0) {
        table.low_note = static_cast<std::uint8_t>(low);
        table.high_note = static_cast<std::uint8_t>(high);
    }
    // The voicing keyboards received the range as plain numbers when they were created, so each
    // has to be told about a change.
    for (CVoicingKeyboard* kb : m_keyboards) kb->set_audition_range(table.low_note, table.high_note);
    if (code == NRK_NOTE) preview(lparam);
    m_range_keyboard->draw_range_label(nullptr);
    set_modified();
}

void CChordVoicingsForm::preview(std::intptr_t lparam) {
    // A running song is stopped before the preview is sent.
    if (song_engine_isr_state() != 0) app_stop_playback();
    ISR_SONG* s = store();
    if (!s) return;
    if (!send_chord_voicing_preview(m_preview, std::string(s->legacy_settings.name1,
                                                           strnlen(s->legacy_settings.name1, sizeof s->legacy_settings.name1)),
                                    lparam))
        app_default_beep();
}

// --- the chord-specific voicings form ------------------------------------------------------

CChordSpecificVoicingsForm::CChordSpecificVoicingsForm(wxWindow* parent, CChordVoicingsView* view)
    : CVoicingFormBase(parent, view, CHORD_SPECIFIC_FORM_TEMPLATE) {
    build();
    m_header = attach_header(this, ID_CHORD_SPECIFIC_HEADER, CHORD_SPECIFIC_HEADER_BITMAP);
    grow_virtual_size(this, m_header);
    Bind(wxEVT_CHOICE, &CChordSpecificVoicingsForm::on_choice, this);
}

wxChoice* CChordSpecificVoicingsForm::root_list(int root) const {
    return item<wxChoice>(ID_CHORD_SPECIFIC_FIRST + root);
}

// Row 0 is "None" and row i is "Voicing i", so a row number is one more than the voicing's index.
// Setting the selections raises no choice event, so refilling doesn't lead into on_choice. The
// chord type is expected to be valid.
void CChordSpecificVoicingsForm::show(int table_index, int chord_type) {
    ISR_SONG* s = store();
    if (!s || table_index < 0 || table_index >= s->voicing_table_count()) return;
    m_table_index = table_index;
    m_chord_type = chord_type;
    const VOICING_BANK& bank = *get_voicing_bank(*s, table_index, chord_type);
    for (int r = 0; r < 12; ++r) {
        wxChoice* list = root_list(r);
        list->Clear();
        list->Append("None");
        for (int i = 1; i <= bank.voicing_count(); ++i) list->Append(wxString::Format("Voicing %i", i));
        list->SetSelection(chord_specific_row(bank, r));
    }
}

void CChordSpecificVoicingsForm::on_choice(wxCommandEvent& event) {
    event.Skip();
    ISR_SONG* s = store();
    if (!s || m_table_index < 0 || m_table_index >= s->voicing_table_count()) return;
    std::array<int, 12> rows{};
    // The rows of all twelve lists are read, not just the one that changed, because the choices
    // are handed over as a complete set.
    for (int r = 0; r < 12; ++r) rows[static_cast<std::size_t>(r)] = root_list(r)->GetSelection();
    set_chord_specific_choices(*get_voicing_bank(*s, m_table_index, m_chord_type), rows);
    set_modified();
}

REGISTER_DIALOG_TEMPLATE(KEYBOARDS_FORM_TEMPLATE)
REGISTER_DIALOG_TEMPLATE(CHORD_SPECIFIC_FORM_TEMPLATE)
