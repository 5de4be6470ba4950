/*
 * Edits a 128-entry note map through two lists: the selected piece names a map entry by way of
 * drum_piece_note_table, and the selected note is that entry's value. All changes go to
 * m_work_map, which on_init fills from m_key_map and on_ok copies back. m_current_piece says which
 * entry the note list stands for, so it must change together with the piece selection.
 */
#include "gui/midi/CEditDrumKeyMapDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/shared_dialogs.h"
#include "core/song/gm_drum_names.h"

#include <wx/listbox.h>

#include <algorithm>
#include <numeric>

namespace {

const DIALOG_TEMPLATE EDIT_DRUM_KEY_MAP_TEMPLATE = {
    "Edit Drum Key Map", 300, 200,
    {
        {ID_STATIC, DLG_GROUP_BOX, "Assign drum notes:", {7, 4, 286, 150}},
        {ID_STATIC, DLG_STATIC, "Drum piece:", {14, 16, 130, 9}},
        {KEY_MAP_PIECES_ID, DLG_LIST_BOX, "", {14, 26, 130, 122}, wxLB_SINGLE},
        {ID_STATIC, DLG_STATIC, "Drum note:", {152, 16, 134, 9}},
        {KEY_MAP_NOTES_ID, DLG_LIST_BOX, "", {152, 26, 134, 122}, wxLB_SINGLE | wxLB_HSCROLL},
        {KEY_MAP_RESET_ID, DLG_BUTTON, "Reset to General MIDI", {7, 158, 90, 15}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 178, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {65, 178, 65, 20}},
        help_button(KEY_MAP_HELP_TOPIC, {130, 178, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

}  // namespace

NOTE_NAMES general_midi_drum_note_names() {
    NOTE_NAMES names;
    for (int note = 0; note < 128; ++note) names[note] = gm_drum_note_name(note);
    return names;
}

CEditDrumKeyMapDlg::CEditDrumKeyMapDlg(wxWindow* parent) : CTemplateDialog(parent, EDIT_DRUM_KEY_MAP_TEMPLATE) {
    // Starts as the identity map, where each note plays itself; this stays in force when m_key_map
    // is null.
    std::iota(m_work_map.begin(), m_work_map.end(), std::uint8_t{0});
}

wxListBox* CEditDrumKeyMapDlg::piece_list() const { return item<wxListBox>(KEY_MAP_PIECES_ID); }
wxListBox* CEditDrumKeyMapDlg::note_list() const { return item<wxListBox>(KEY_MAP_NOTES_ID); }

void CEditDrumKeyMapDlg::on_init() {
    if (m_key_map) std::copy_n(m_key_map, 128, m_work_map.begin());
    // Pieces are listed in table order, so a row number is also an index into the table.
    for (const DRUM_PIECE_NOTE& row : drum_piece_note_table) piece_list()->Append(wxString::FromUTF8(row.piece));
    wxArrayString lines;
    for (int note = 0; note < 128; ++note)
        lines.push_back(wxString::Format("%03i. ", note) + wxString::FromUTF8(m_note_names[note]));
    note_list()->Set(lines);
    piece_list()->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { on_piece_chosen(); });
    note_list()->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { on_note_chosen(); });
    piece_list()->SetSelection(0);
    // SetSelection sends no event, so the first piece has to be loaded by hand.
    on_piece_chosen();
}

// First stores the highlighted note for the piece being left, then shows the new piece's note.
// m_current_piece still means the old piece until it is reassigned halfway.
void CEditDrumKeyMapDlg::on_piece_chosen() {
    const int note = note_list()->GetSelection();
    if (m_current_piece >= 0 && m_current_piece < DRUM_PIECE_NOTE_COUNT && note != wxNOT_FOUND)
        m_work_map[drum_piece_note_table[m_current_piece].note] = static_cast<std::uint8_t>(note);
    m_current_piece = piece_list()->GetSelection();
    if (m_current_piece == wxNOT_FOUND) return;
    // The mask keeps the row inside the 128 lines: an entry of 200 selects note 72, and 72 is what
    // gets stored when the piece is left.
    const int mapped = m_work_map[drum_piece_note_table[m_current_piece].note] & 0x7F;
    note_list()->SetSelection(mapped);
    note_list()->EnsureVisible(mapped);
}

void CEditDrumKeyMapDlg::on_note_chosen() {
    const int note = note_list()->GetSelection();
    if (m_current_piece < 0 || note == wxNOT_FOUND) return;
    // Stored at once, so on_ok needs no last look at the lists.
    m_work_map[drum_piece_note_table[m_current_piece].note] = static_cast<std::uint8_t>(note);
}

void CEditDrumKeyMapDlg::reset_to_general_midi() {
    if (yes_no_box("Reset mapping to General MIDI?", IDYES) != IDYES) return;
    std::iota(m_work_map.begin(), m_work_map.end(), std::uint8_t{0});
    // Without this, on_piece_chosen would write the note still highlighted from before the reset
    // into the fresh map.
    m_current_piece = -1;
    piece_list()->SetSelection(0);
    on_piece_chosen();
}

void CEditDrumKeyMapDlg::on_command(int id) {
    if (id == KEY_MAP_RESET_ID) reset_to_general_midi();
}

void CEditDrumKeyMapDlg::on_ok() {
    // Copies all 128 entries; those that no piece in the table refers to go back as they came.
    if (m_key_map) std::copy(m_work_map.begin(), m_work_map.end(), m_key_map);
    end_dialog(IDOK);
}

REGISTER_DIALOG_TEMPLATE(EDIT_DRUM_KEY_MAP_TEMPLATE)
