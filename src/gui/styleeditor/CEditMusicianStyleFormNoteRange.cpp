/*
 * Shows two keyboards on which the user selects a musician's groove note range and voicing note
 * range. Set-up creates them with the ranges from the record already selected and then starts
 * listening to their shared message. A pressed key is only sounded, while a changed range is
 * stored and marks the song modified. Either keyboard pointer can be null if its creation failed,
 * so the later methods test them.
 */
#include "gui/styleeditor/CEditMusicianStyleFormNoteRange.h"

#include "gui/base/CResourceManager.h"
#include "gui/base/engine_messages.h"
#include "core/base/message_boxes.h"
#include "core/styleeditor/musician_pages.h"
#include "core/styles/style_records.h"
#include "gui/measures/CVoicingKeyboard.h"

#include <new>

namespace {

const DIALOG_TEMPLATE NOTE_RANGE_FORM_TEMPLATE = {
    "",
    253,
    207,
    {
        {STYLE_HEADER_BAR_ID, DLG_CUSTOM, "Msty / Note Range", {0, 0, 75, 16}},
        {NOTE_RANGE_VORBIN_ID, DLG_CUSTOM, "Vorbin Note Range", {0, 28, 96, 48}},
        {NOTE_RANGE_VOICING_ID, DLG_CUSTOM, "Voicing Note Range", {0, 108, 96, 48}},
    },
    {},
    FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR,
};
REGISTER_DIALOG_TEMPLATE(NOTE_RANGE_FORM_TEMPLATE);

// Both keyboards share this layout and differ only in background picture, first key and the x
// positions of the octave area and the range label. The octave area is 49 pixels wide, so a left
// edge of 299 gives a right edge of 348.
VOICING_KEYBOARD_CONFIG keyboard_config(unsigned background, int second_area_left, int label_x, int first_key) {
    VOICING_KEYBOARD_CONFIG c;
    c.background_id = background;
    c.keys_rect = RECT{35, 42, 455, 97};
    use_standard_key_bed(c, false);
    c.mode = NRK_MODE_RANGE;
    c.first_key = first_key;
    c.octave_shift = KEYBOARD_AREA{true, RECT{second_area_left, 21, second_area_left + 49, 34}};
    c.range_label = KEYBOARD_LABEL{true, 135, 9, 9, 11, label_x, 22};
    c.notify_message = WM_NOTE_RANGE_KEYBOARD;
    return c;
}

}  // namespace

CEditMusicianStyleFormNoteRange::CEditMusicianStyleFormNoteRange(wxWindow* parent, CSongTreeView* tree)
    : CMusicianPage(parent, tree, NOTE_RANGE_FORM_TEMPLATE, STYLE_PAGE::MUSICIAN_RANGE) {}

void CEditMusicianStyleFormNoteRange::on_initial_update() {
    const MUSICIAN_STYLE* m = musician();
    const int first_key = m ? note_range_first_key(*m) : 36;
    // Returns null when the keyboard cannot be attached, after deleting the object. The range is
    // selected before the page's message handler is bound, so this first selection is not taken
    // for an edit.
    auto make = [this](int id, const VOICING_KEYBOARD_CONFIG& config, int low, int high) -> CVoicingKeyboard* {
        auto* keyboard = new CVoicingKeyboard;
        if (!keyboard->attach(id, this, config)) {
            delete keyboard;
            return nullptr;
        }
        keyboard->fit_to_background();
        keyboard->keys().select_range(low, high);
        keyboard->Refresh(false);
        return keyboard;
    };
    // If memory runs out at the second keyboard, the first one stays in place and the second
    // pointer is left as it was.
    try {
        m_vorbin_keyboard = make(NOTE_RANGE_VORBIN_ID, keyboard_config(174, 299, 159, first_key),
                                 m ? m->groove_note_low : 0, m ? m->groove_note_high : 0);
        m_voicing_keyboard = make(NOTE_RANGE_VOICING_ID, keyboard_config(175, 332, 192, first_key),
                                  m ? m->voicing_note_low : 0, m ? m->voicing_note_high : 0);
    } catch (const std::bad_alloc&) {
        info_box("Out of memory creating keyboard control.");
    }
    // The page scrolls over the keyboards as their pictures size them.
    wxSize need = GetVirtualSize();
    // The area only grows here, so it never becomes smaller than before. GetRight() and
    // GetBottom() name the last pixel inside the rectangle, hence the 1 added: a keyboard at x 0
    // and 500 pixels wide has its right edge at 499 and needs 500.
    for (const CVoicingKeyboard* k : {m_vorbin_keyboard, m_voicing_keyboard})
        if (k) {
            const wxRect r = k->GetRect();
            need.x = std::max(need.x, r.GetRight() + 1);
            need.y = std::max(need.y, r.GetBottom() + 1);
        }
    SetVirtualSize(need);
    Bind(EVT_ENGINE_MESSAGE, &CEditMusicianStyleFormNoteRange::on_message, this);
}

void CEditMusicianStyleFormNoteRange::store_controls() {
    MUSICIAN_STYLE* m = musician();
    // Both ranges are stored together, so with either keyboard missing nothing is written and the
    // record keeps its values.
    if (!initialised() || !m || !m_vorbin_keyboard || !m_voicing_keyboard) return;
    m->groove_note_low = static_cast<std::uint8_t>(m_vorbin_keyboard->keys().lowest_selected());
    m->groove_note_high = static_cast<std::uint8_t>(m_vorbin_keyboard->keys().highest_selected());
    m->voicing_note_low = static_cast<std::uint8_t>(m_voicing_keyboard->keys().lowest_selected());
    m->voicing_note_high = static_cast<std::uint8_t>(m_voicing_keyboard->keys().highest_selected());
}

void CEditMusicianStyleFormNoteRange::on_message(CEngineMessageEvent& event) {
    if (event.message() != WM_NOTE_RANGE_KEYBOARD) {
        event.Skip();
        return;
    }
    // The notification code sits in the upper 16 bits of wparam, so 0x00030005 carries code 3.
    const int code = static_cast<int>(event.wparam() >> 16);
    if (code == NRK_NOTE) {
        audition_note_range_key(song(), musician(), event.lparam());
    } else if (code == NRK_RANGE_CHANGED) {
        if (!musician()) return;
        store_controls();
        set_document_modified();
        // The message is not traced to its sender, so the range labels of both keyboards are
        // redrawn.
        for (CVoicingKeyboard* k : {m_vorbin_keyboard, m_voicing_keyboard})
            if (k) k->draw_range_label(nullptr);
    }
}
