/*
 * Shows a riff's events as a table and lets the user edit or delete them on a separate copy.
 * run_riff_event_list_dialog fills the copy, runs the dialog on it and writes it back to the riff
 * only after wxID_OK. Inside the dialog a row number is also the index into m_working, so a change
 * of order or count must reach both. A selection change leads to on_selection_changed, which fills
 * or blanks the details; save_edit and delete_selected read the selection afresh when they run.
 */
#include "gui/eventlist/CEventListDlg.h"

#include "core/base/message_boxes.h"
#include "core/document/CUndoManager.h"
#include "core/grid/event_list_editing.h"
#include "gui/document/CVorbelDoc.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"
#include "gui/base/window_placement.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// The order must match the texts of event_row_texts, which set_row writes by position. It is not
// the order of the edits: BZType comes before OctOff here, but after it in EDIT_LABELS.
constexpr const char* COLUMNS[] = {"Clocks", "Status",  "Data1",  "Data2",     "Dur",      "CType", "CVal", "CChn",
                                   "BZType", "OctOff",  "NOff",   "NOffAbs",   "PlaySlash", "NoTonOvr", "Wrap", "n/a"};
// The edits' labels in the order of EventField.
constexpr const char* EDIT_LABELS[EVF_FIELD_COUNT] = {
    "Clocks:", "Status (hex):", "Data1:", "Data2:", "Duration:", "Compiled type:", "Compiled value:",
    "Compiled channel:", "Octave offset:", "Bender zone event type:", "Note offset:"};
constexpr const char* FLAG_LABELS[4] = {"Note offset is absolute", "Play slash chord bass", "No tonic override",
                                        "Wrapping note"};

std::string trimmed(const wxTextCtrl* edit) {
    wxString s = edit->GetValue();
    s.Trim(true).Trim(false);
    return std::string(s.utf8_str());
}

}  // namespace

CEventListDlg::CEventListDlg(wxWindow* parent, CEventList& working)
    : wxDialog(parent, wxID_ANY, "Event List", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_working(working) {
    m_list = new wxListCtrl(this, ID_LIST, wxDefaultPosition, wxSize(760, 260),
                            wxLC_REPORT | wxLC_HRULES | wxLC_VRULES | wxLC_NO_SORT_HEADER);
    for (int i = 0; i < 16; ++i) m_list->AppendColumn(COLUMNS[i], wxLIST_FORMAT_LEFT);
    m_list->SetBackgroundColour(wxColour(255, 255, 246));
    m_list->SetTextColour(*wxBLACK);

    auto* details = new wxStaticBoxSizer(wxVERTICAL, this, "Details");
    auto* fields = new wxFlexGridSizer(6, wxSize(6, 4));
    for (int i = 0; i < EVF_FIELD_COUNT; ++i) {
        fields->Add(new wxStaticText(details->GetStaticBox(), wxID_ANY, EDIT_LABELS[i]), wxSizerFlags().CentreVertical());
        m_edits[std::size_t(i)] = new wxTextCtrl(details->GetStaticBox(), wxID_ANY, "", wxDefaultPosition,
                                                 wxSize(80, -1), wxTE_PROCESS_ENTER);
        fields->Add(m_edits[std::size_t(i)]);
    }
    details->Add(fields, wxSizerFlags().Border());
    auto* flags = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < 4; ++i) {
        // Without wxCHK_ALLOW_3RD_STATE_FOR_USER a click switches only between checked and
        // unchecked. The undecided state comes from enable_details alone, and once clicked away it
        // returns only with a new selection of several rows.
        m_flags[std::size_t(i)] = new wxCheckBox(details->GetStaticBox(), wxID_ANY, FLAG_LABELS[i], wxDefaultPosition,
                                                 wxDefaultSize, wxCHK_3STATE);
        flags->Add(m_flags[std::size_t(i)], wxSizerFlags().Border(wxRIGHT));
    }
    details->Add(flags, wxSizerFlags().Border());

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    m_delete = new wxButton(this, ID_DELETE, "Delete Selected Events");
    m_save = new wxButton(this, ID_SAVE_EDIT, "Save Edit");
    buttons->Add(m_delete, wxSizerFlags().Expand().Border(wxBOTTOM));
    buttons->Add(m_save, wxSizerFlags().Expand().Border(wxBOTTOM));
    // These two buttons need no handler: wxDialog itself ends the modal loop with wxID_CANCEL or
    // wxID_OK, and run_riff_event_list_dialog tells them apart by that result.
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel Changes && Exit"), wxSizerFlags().Expand().Border(wxBOTTOM));
    buttons->Add(new wxButton(this, wxID_OK, "Keep Changes && Exit"), wxSizerFlags().Expand());

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(m_list, wxSizerFlags(1).Expand());
    left->Add(details, wxSizerFlags().Expand().Border(wxTOP));
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, wxSizerFlags(1).Expand().Border());
    top->Add(buttons, wxSizerFlags().Border());
    SetSizerAndFit(top);
    // Enter saves the edit rather than closing the dialog, so several events can be edited in a
    // row.
    SetDefaultItem(m_save);

    // Selecting a range can send one event per row, so the handler works out the whole state from
    // the current selection and not from the event.
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { on_selection_changed(); });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { on_selection_changed(); });
    m_save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { save_edit(); });
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { delete_selected(); });
    for (wxTextCtrl* edit : m_edits) edit->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { save_edit(); });

    fill_list();
    for (int i = 0; i < 16; ++i) m_list->SetColumnWidth(i, i == 15 ? 40 : wxLIST_AUTOSIZE_USEHEADER);
    // Nothing is selected yet, so this call starts the dialog with the details disabled.
    on_selection_changed();
}

// The rows come in ascending order, which delete_selected depends on.
std::vector<long> CEventListDlg::selected_rows() const {
    std::vector<long> rows;
    for (long i = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = m_list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(i);
    return rows;
}

void CEventListDlg::fill_list() {
    m_list->Freeze();
    m_list->DeleteAllItems();
    const std::uint32_t count = m_working.count();
    // Stopping at the End Of Track keeps it out of reach of editing and deleting, and leaves row i
    // standing for event i.
    for (std::uint32_t i = 0; i < count && m_working[i].status != EV_END_OF_TRACK; ++i) {
        m_list->InsertItem(long(i), wxString::FromUTF8(event_row_texts(m_working[i])[0]));
        set_row(long(i));
    }
    m_list->Thaw();
}

void CEventListDlg::set_row(long row) {
    const std::vector<std::string> texts = event_row_texts(m_working[std::uint32_t(row)]);
    for (int c = 0; c < 16; ++c) m_list->SetItem(row, c, wxString::FromUTF8(texts[std::size_t(c)]));
}

void CEventListDlg::enable_details(bool on, bool three_state) {
    m_save->Enable(on);
    m_delete->Enable(on);
    for (wxTextCtrl* edit : m_edits) edit->Enable(on);
    for (wxCheckBox* box : m_flags) {
        box->Enable(on);
        // Undecided boxes make save_edit leave the flag of each selected event as it is. For a
        // single event show_event sets the boxes instead.
        if (three_state) box->Set3StateValue(wxCHK_UNDETERMINED);
    }
}

void CEventListDlg::on_selection_changed() {
    const std::vector<long> rows = selected_rows();
    if (rows.empty()) {
        enable_details(false, false);
    } else if (rows.size() == 1) {
        enable_details(true, false);
        show_event(rows[0]);
    } else {
        enable_details(true, true);
        for (wxTextCtrl* edit : m_edits) edit->ChangeValue("");
    }
}

void CEventListDlg::show_event(long row) {
    const EVENT32& ev = m_working[std::uint32_t(row)];
    for (int f = 0; f < EVF_FIELD_COUNT; ++f) m_edits[std::size_t(f)]->ChangeValue(event_field_text(ev, f));
    for (int i = 0; i < 4; ++i)
        m_flags[std::size_t(i)]->Set3StateValue((ev.flags & g_event_dialog_flags[i]) ? wxCHK_CHECKED : wxCHK_UNCHECKED);
}

// Writes the details into each selected event, then updates the table. With one event, every field
// is written, even an empty one; with several, only what the user filled in is applied.
void CEventListDlg::save_edit() {
    const std::vector<long> rows = selected_rows();
    if (rows.empty()) return;
    const bool several = rows.size() > 1;
    bool clocks_changed = false;
    for (long row : rows) {
        EVENT32& ev = m_working[std::uint32_t(row)];
        const std::uint32_t before = ev.clocks;
        for (int f = 0; f < EVF_FIELD_COUNT; ++f) {
            const std::string text = several ? trimmed(m_edits[std::size_t(f)])
                                             : std::string(m_edits[std::size_t(f)]->GetValue().utf8_str());
            // With three rows selected and just "Data2:" filled with 64, all three get that value
            // and keep their own clocks, status and other fields.
            if (several && text.empty()) continue;
            set_event_field(ev, f, text);
        }
        for (int i = 0; i < 4; ++i) {
            const wxCheckBoxState state = m_flags[std::size_t(i)]->Get3StateValue();
            if (state == wxCHK_CHECKED) ev.flags |= g_event_dialog_flags[i];
            else if (state == wxCHK_UNCHECKED) ev.flags &= std::uint8_t(~g_event_dialog_flags[i]);
        }
        clocks_changed = clocks_changed || ev.clocks != before;
    }
    // Sorting can give events new indexes, so the collected rows no longer fit and the whole table
    // is rebuilt. The selection is lost with it, and the details follow. Without a clock change,
    // rewriting the edited rows is enough.
    if (clocks_changed) {
        m_working.sort_by_clocks();
        fill_list();
        on_selection_changed();
    } else {
        for (long row : rows) set_row(row);
    }
    m_list->SetFocus();
}

void CEventListDlg::delete_selected() {
    const std::vector<long> rows = selected_rows();
    if (rows.empty()) return;
    m_list->Freeze();
    // Going from the last row to the first keeps the remaining numbers valid: with rows 2 and 5,
    // removing 2 first would shift the event at 5 to 4.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        m_working.remove_at(std::uint32_t(*it));
        m_list->DeleteItem(*it);
    }
    m_list->Thaw();
    on_selection_changed();
    m_list->SetFocus();
}

int run_riff_event_list_dialog(wxWindow* parent, CVorbelDoc& doc, RIFF& riff) {
    // Declared before the dialog, which holds a reference to it, so it outlives the dialog.
    CEventList working;
    copy_riff_events(riff, working);
    if (working.count() == 0) return -1;
    CEventListDlg dialog(parent, working);
    place_over_owner(&dialog, parent);
    const int result = dialog.ShowModal();
    if (result != wxID_OK) return result;
    doc.set_modified(true);
    // The undo item is added while the riff still has its old events, so it must stay ahead of
    // replace_riff_events. If it cannot be added, the user is warned and the edit is still carried
    // out.
    if (CUndoManager* undo = doc.get_undo_manager(); !undo || !undo->add_riff_item("Event List Edits", &riff))
        warning_box("Unable to set undo.");
    if (const int code = replace_riff_events(doc.song(), riff, working)) report_error(code);
    return result;
}
