#pragma once
// The typed value field of the dialogs: a plain integer with a range, a MIDI note
// written as a note name, or a song position or length written as measure.beat.tick.
// It filters what may be typed, reads and writes the value in the form of its mode,
// steps the value from the keyboard ("Up"/"Down", "]"/"[", large steps with Shift or
// Control, "}"/"{"), and can show spin arrows and a note-value or interval picker.
//
// A composite window that takes the dialog item's whole rectangle: the text entry
// and the companions (spin 6000, note-value arrow 6001, interval arrow 6002) share
// it, the companions at the chosen edge. The entry has the window's id, so the owner
// sees the entry's own events (wxEVT_TEXT on every change, focus) under that id,
// whether the text changed by typing, stepping, the spin or a picker.
//
//   auto* edit = dlg.item<CValueEdit>(5501);         // made by value_edit_item()
//   edit->set_value_type(VET_NOTE, true);            // note names, spin on the right
//   edit->set_value(60);                             // shows "C5"
//   int note = edit->get_value();
#include "gui/controls/CTemplateDialog.h"

#include <wx/panel.h>

#include <climits>
#include <cstdint>
#include <vector>

class CDropArrowCtrl;
class CValueEditCompanion;
class CTimeSigEventList;
class CValueEditSpin;
class wxTextCtrl;

enum VALUE_EDIT_MODE : int {
    VEM_TEXT = 0,        // anything, unfiltered
    VEM_NUMBER = 1,      // decimal integer
    VEM_NOTE_NAME = 3,   // "C#5", or a note number
    VEM_TIME = 4,        // measure.beat.tick (or with ':')
};

enum VALUE_EDIT_TYPE : int {
    VET_CHAR = 0,       // -128..127
    VET_BYTE = 1,       // 0..255
    VET_7BIT = 2,       // 0..127
    VET_SHORT = 3,      // -32768..32767
    VET_WORD = 4,       // 0..65535
    VET_INT = 5,        // the whole int range
    VET_CLOCKS = 6,     // 0..2147483647
    VET_NOTE = 7,       // note names 0..127, large step an octave
    VET_DURATION = 8,   // clocks with the note-value picker
    VET_INTERVAL = 9,   // 0..127 semitones with the interval picker
};

enum VALUE_EDIT_COMPANION : int {
    VEC_SPIN = 0,
    VEC_DURATION_ARROW = 1,
    VEC_INTERVAL_ARROW = 2,
};

inline constexpr int NO_RANGE = INT_MIN;   // min and max both NO_RANGE: no range
inline constexpr int VALUE_EDIT_SPIN_ID = 6000;
inline constexpr int DURATION_ARROW_ID = 6001;
inline constexpr int INTERVAL_ARROW_ID = 6002;

class CValueEdit : public wxPanel {
public:
    CValueEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long text_style = 0);
    ~CValueEdit() override;

    // A dialog template item made as a value edit.
    static CTemplateDialog::ItemFactory item_factory();

    int m_small_step = 1;
    int m_large_step = 10;
    bool m_control_halves_large_step = true;   // Control with a large step: half of it
    bool m_select_all_on_set;                  // set_value selects the text (number and note modes)
    bool m_locked = false;                     // swallows every character and key
    int m_measure_step = 8;                    // large steps of the time fields
    int m_beat_step = 1;
    int m_tick_step = 60;

    // Mode, range and companions by type; codes above VET_INTERVAL do nothing. A width
    // above 0 is the companions' width.
    void set_value_type(int type, bool show_spin, bool on_left = false, int width = 0);
    // measure.beat.tick through the time signature map (not owned).
    void set_time_mode(CTimeSigEventList* list, bool show_spin, bool on_left = false, int width = 0);
    // For the typed modes the range becomes min..max (max raised to min); others clear it.
    void set_mode(VALUE_EDIT_MODE mode, int min, int max);
    // min above max clears the range.
    void set_range(int min, int max);
    VALUE_EDIT_MODE mode() const { return m_mode; }
    bool has_range() const { return !(m_min == NO_RANGE && m_max == NO_RANGE); }
    int range_min() const { return m_min; }
    int range_max() const { return m_max; }

    int clamp(std::int64_t value) const;
    int get_value() const;
    // Clamps, writes the text of the mode and returns the value read back.
    int set_value(int value);
    int step(bool large, bool down);
    int step_down(bool large) { return step(large, true); }
    // Steps the time field that holds the caret by `count`; returns the value written.
    int step_time_field(int count);

    // 1 when the companion exists (it is made once), 0 for an unknown kind.
    int create_companion(int kind);
    void enable(bool on);
    void show(bool on);

    wxTextCtrl* text_ctrl() const { return m_edit; }
    CValueEditSpin* spin() const { return m_spin; }
    CDropArrowCtrl* duration_arrow() const { return m_duration_arrow; }
    CDropArrowCtrl* interval_arrow() const { return m_interval_arrow; }

    // The window text is the entry's text.
    wxString GetLabel() const override;
    void SetLabel(const wxString& text) override;
    void focus_entry();

    // What the spin does (Control decides the half large step).
    int step_with(bool large, bool down, bool control_held);
    int set_value64(std::int64_t value);

protected:
    wxSize DoGetBestSize() const override;

private:
    struct COMPANION_PLACE {
        bool on_left = false;
        int width = 11;
    };

    void lay_out();
    void write_text(const wxString& text, bool select_all);
    void on_char(wxKeyEvent& event);
    void on_key_down(wxKeyEvent& event);
    void on_key_up(wxKeyEvent& event);
    void on_kill_focus(wxFocusEvent& event);
    bool char_passes(int key) const;
    void tell_spin_modifiers();

    wxTextCtrl* m_edit = nullptr;
    VALUE_EDIT_MODE m_mode = VEM_TEXT;
    int m_min = NO_RANGE;
    int m_max = NO_RANGE;
    CTimeSigEventList* m_time_sig_list_ref = nullptr;
    COMPANION_PLACE m_places[3];
    CValueEditSpin* m_spin = nullptr;
    CDropArrowCtrl* m_duration_arrow = nullptr;
    CDropArrowCtrl* m_interval_arrow = nullptr;
    std::vector<CValueEditCompanion*> m_companions;   // in the order they were made: the inner first
};
