#pragma once
// Popup up/down arrows for the plain edits of a dialog: the dialog registers a
// configuration (range, steps, placement, number or note-name mode) for each edit
// that should get arrows and lets the control follow the focus of its edits
// (`watch_edits`, or its own calls of `on_edit_focus`). While a configured edit has
// the focus the arrows stand beside it; they go when it loses the focus.
#include "core/model/COwningPtrArray.h"
#include "core/model/spin_steps.h"

#include <wx/weakref.h>

#include <vector>

class CPopupSpinArrows;
class wxFocusEvent;
class wxWindowDestroyEvent;
class wxWindow;

inline constexpr int POPUP_SPIN_ID = 12345;
// The edit notifications of a command word ((notification << 16) | control id).
inline constexpr unsigned EN_SETFOCUS = 0x0100;
inline constexpr unsigned EN_KILLFOCUS = 0x0200;

class CPopupSpinCtrl {
public:
    CPopupSpinCtrl() = default;
    ~CPopupSpinCtrl();
    CPopupSpinCtrl(const CPopupSpinCtrl&) = delete;
    CPopupSpinCtrl& operator=(const CPopupSpinCtrl&) = delete;

    // Copies of the default configuration with the id and these values.
    void add_number_field(int id, int min, int max, int large_step);
    void add_note_field(int id);   // 0..127, steps 1 and 12, note names
    // A copy of the whole configuration; nothing for null.
    void add_field(const SPIN_FIELD* field);
    void remove_all_fields();
    void set_default_field(const SPIN_FIELD& field) { m_default_field = field; }
    void get_default_field(SPIN_FIELD& field) const { field = m_default_field; }
    // The first configuration of the id; without one the default with the id when
    // defaults are allowed, else false.
    bool find_field(int id, SPIN_FIELD& field) const;
    // Change the first configuration of the id (and the one in force for that edit);
    // false when none has the id.
    bool set_field_large_step(int id, int step);
    bool set_field_mode(int id, int mode);
    bool set_field_range(int id, int min, int max);

    // The dialog's edit focus notification: command = (notification << 16) | control
    // id; acts only for an edit, EN_SETFOCUS or EN_KILLFOCUS, and a dialog. 0.
    int on_edit_focus(wxWindow* dialog, unsigned command, wxWindow* control);
    // Passes the focus changes of every edit inside the dialog to on_edit_focus.
    void watch_edits(wxWindow* dialog);

    // The arrows while they show.
    CPopupSpinArrows* arrows() const { return m_arrows; }

    SPIN_FIELD m_default_field;
    wxWindow* m_dialog = nullptr;
    int m_allow_defaults = 0;
    int m_vertical_offset = 0;
    COwningPtrArray<SPIN_FIELD> m_fields;
    int m_edit_id = 0;
    wxWindow* m_edit = nullptr;
    SPIN_FIELD m_current;

private:
    // Appends a copy; on an allocation failure every configuration goes.
    void append(const SPIN_FIELD& field);
    SPIN_FIELD* first_field(int id) const;
    template <class Change>
    bool change_field(int id, Change change);
    void show_arrows(wxWindow* dialog, wxWindow* edit);
    void remove_arrows();
    void on_focus(wxFocusEvent& event);
    void on_arrows_destroyed(wxWindowDestroyEvent& event);

    CPopupSpinArrows* m_arrows = nullptr;
    std::vector<wxWeakRef<wxWindow>> m_watched;
};
