#pragma once
// "Event List": every field of a riff's raw events, one row per event (the End Of Track
// is not listed). The fields of one selected event, or of several at once, are edited in
// the details below the list ("Save Edit"; empty edits and undecided check boxes leave
// each event's own value), and selected events are deleted. The dialog works on the
// working list it is given; the opener keeps or drops it.
#include <wx/dialog.h>

#include <array>

class CEventList;
class CSong;
class CVorbelDoc;
class wxCheckBox;
class wxListCtrl;
class wxTextCtrl;
struct RIFF;

class CEventListDlg : public wxDialog {
public:
    static constexpr int ID_LIST = 6058, ID_SAVE_EDIT = 6059, ID_DELETE = 6057;

    CEventListDlg(wxWindow* parent, CEventList& working);

    void fill_list();
    void on_selection_changed();
    void save_edit();
    void delete_selected();
    std::vector<long> selected_rows() const;

    wxListCtrl* m_list = nullptr;
    std::array<wxTextCtrl*, 11> m_edits{};   // in the order of EventField
    std::array<wxCheckBox*, 4> m_flags{};     // in the order of g_event_dialog_flags
    wxWindow* m_save = nullptr;
    wxWindow* m_delete = nullptr;

private:
    void set_row(long row);
    void show_event(long row);
    void enable_details(bool on, bool three_state);

    CEventList& m_working;
};

// The riff's events in the dialog: nothing when the riff has none (-1); after "Keep
// Changes & Exit" the riff gets the edited events (an undo step "Event List Edits") and
// the document is marked modified. The dialog's result otherwise.
int run_riff_event_list_dialog(wxWindow* parent, CVorbelDoc& doc, RIFF& riff);
