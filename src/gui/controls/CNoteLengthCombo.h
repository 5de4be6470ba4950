#pragma once
// A combo of the program's note lengths by name ("Quarter note", "Measure", "Forever",
// "Use preferences" ...) that also takes a typed number of clocks. The owner sets the
// flags, fills it, shows a length and reads get_length(); with m_notify set, every
// change posts WM_NOTE_LENGTH_CHANGED to the parent, which sees no other event of it.
#include "gui/controls/CColorComboBox.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint32_t WM_NOTE_LENGTH_CHANGED = 3317;

struct NOTE_LENGTH_ENTRY {
    int kind;   // 0 a note value in clocks; 1 "None"; 2 "Forever"; 3-6 measures; 7 "Use preferences"
    char name[24];
    int value;
};
inline constexpr int NOTE_LENGTH_ENTRY_COUNT = 18;
extern const NOTE_LENGTH_ENTRY g_note_length_table[NOTE_LENGTH_ENTRY_COUNT];

class CNoteLengthCombo : public CColorComboBox {
public:
    CNoteLengthCombo(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = 0);

    bool m_notify = false;
    bool m_allow_use_preferences = false;
    bool m_allow_none = false;
    bool m_allow_forever = false;
    bool m_allow_measures = false;

    // Lists the allowed entries and selects the item at the index (-1 none); the
    // selected index or -1.
    int fill(int index);
    // Shows the length by its name, or as a number when no listed entry has it.
    void set_length(int value);
    int get_length() const { return m_length; }
    // The length a text names: a listed name (any letter case, blanks around allowed),
    // else its leading number, else 0.
    int length_of_text(const std::string& text) const;

private:
    bool allowed(int kind) const;
    void on_selection(wxCommandEvent& event);
    void on_edit(wxCommandEvent& event);
    void changed(int length);

    int m_length = 1;
    std::vector<unsigned> m_entries;   // table indexes, in list order
    bool m_filling = false;
};
