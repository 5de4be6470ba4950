/*
 * Translates between length names and numbers through one table, of which each combo lists only
 * the kinds its flags allow. fill records the listed table rows in m_entries, and both showing a
 * length and reading a text search just those, so the flags must be set before fill. User changes
 * run through changed, which stores the length and may post a message; m_filling keeps the combo's
 * own updates out of that path.
 */
#include "gui/controls/CNoteLengthCombo.h"

#include "core/base/ini_text.h"
#include "gui/controls/window_messages.h"

#include <strings.h>

// The row order is the list order. Note values count 120 clocks to the quarter note, so a dotted
// half note is 240 + 120 = 360; the other named lengths, apart from "None", sit at the top of the
// 16-bit range.
const NOTE_LENGTH_ENTRY g_note_length_table[NOTE_LENGTH_ENTRY_COUNT] = {
    {1, "None", 1},
    {2, "Forever", 65535},
    {3, "Measure", 65534},
    {4, "2 measures", 65533},
    {5, "4 measures", 65532},
    {6, "8 measures", 65531},
    {0, "Whole note", 480},
    {0, "Dotted half note", 360},
    {0, "Half note", 240},
    {0, "Dotted quarter note", 180},
    {0, "Quarter note", 120},
    {0, "Dotted 8th note", 90},
    {0, "8th note", 60},
    {0, "Dotted 16th note", 45},
    {0, "16th note", 30},
    {0, "Triplet 8th note", 40},
    {0, "Triplet 16th note", 20},
    {7, "Use preferences", 65530},
};

CNoteLengthCombo::CNoteLengthCombo(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : CColorComboBox(parent, id, pos, size, style) {
    Bind(wxEVT_COMBOBOX, &CNoteLengthCombo::on_selection, this);
    Bind(wxEVT_TEXT, &CNoteLengthCombo::on_edit, this);
}

bool CNoteLengthCombo::allowed(int kind) const {
    switch (kind) {
        case 0: return true;
        case 1: return m_allow_none;
        case 2: return m_allow_forever;
        case 7: return m_allow_use_preferences;
        // Kinds 3 to 6, the measure lengths, share one flag.
        default: return m_allow_measures;
    }
}

int CNoteLengthCombo::fill(int index) {
    // Events raised while the list is rebuilt must not be taken for a user's choice.
    m_filling = true;
    Clear();
    m_entries.clear();
    for (unsigned i = 0; i < NOTE_LENGTH_ENTRY_COUNT; ++i) {
        if (!allowed(g_note_length_table[i].kind)) continue;
        m_entries.push_back(i);
        Append(g_note_length_table[i].name);
    }
    // The index counts listed rows, not table rows: with all flags off, row 0 is "Whole note",
    // table row 6.
    const bool valid = index >= 0 && index < static_cast<int>(GetCount());
    if (valid) SetSelection(index);
    m_filling = false;
    return valid ? index : -1;
}

void CNoteLengthCombo::set_length(int value) {
    // The number is shown unsigned, so -1 would read 4294967295. A length whose entry is not
    // listed also shows as a number: 65535 when "Forever" is not allowed.
    wxString text = wxString::Format("%lu", static_cast<unsigned long>(static_cast<std::uint32_t>(value)));
    for (unsigned i : m_entries) {
        if (g_note_length_table[i].value == value) {
            text = g_note_length_table[i].name;
            break;
        }
    }
    m_filling = true;
    ChangeValue(text);
    m_filling = false;
    m_length = value;
}

int CNoteLengthCombo::length_of_text(const std::string& text) const {
    const std::string trimmed = ini_text::trimmed(text);
    for (unsigned i : m_entries)
        if (strcasecmp(g_note_length_table[i].name, trimmed.c_str()) == 0) return g_note_length_table[i].value;
    return ini_text::parse_int(trimmed);
}

void CNoteLengthCombo::on_selection(wxCommandEvent&) {
    if (m_filling) return;
    const int row = GetSelection();
    const std::string text = (row == wxNOT_FOUND ? GetValue() : GetString(static_cast<unsigned>(row))).utf8_string();
    // An empty text with no row selected counts as 1, the value of "None".
    changed(row == wxNOT_FOUND && text.empty() ? 1 : length_of_text(text));
}

void CNoteLengthCombo::on_edit(wxCommandEvent&) {
    if (m_filling) return;
    changed(length_of_text(GetValue().utf8_string()));
}

// Both notifications stop here: the parent hears only the message.
void CNoteLengthCombo::changed(int length) {
    // Stored before the message is posted, so the parent reads the new length when it handles it.
    m_length = length;
    if (m_notify && GetParent()) post_window_message(GetParent(), WM_NOTE_LENGTH_CHANGED, 0, 0);
}
