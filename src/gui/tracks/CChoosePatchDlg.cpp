/*
 * Lets the user pick a track's patch and forced note from a searchable list, and applies each
 * choice to the track at once. The list rows mirror m_choices, so a row number is an index into
 * it, and every change of search text, order or layout rebuilds both and then selects the track's
 * patch again. m_filling tells selections made by the code from those of the user, and only the
 * latter are sent. OK has nothing left to write, while any other way out puts back the values
 * saved by the constructor and sends them again.
 */
#include "gui/tracks/CChoosePatchDlg.h"

#include "gui/controls/shared_dialogs.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/midi/midi_devices.h"
#include "core/song/CSong.h"
#include "core/song/song_document_hooks.h"
#include "gui/tracks/choose_patch.h"
#include "gui/base/window_placement.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <iterator>
#include <map>

int run_choose_patch(wxWindow* parent, CSong& song, CSongTrack& track) {
    CChoosePatchDlg dialog(parent, song, track);
    return dialog.run();
}

// Bank, patch and forced note are copied here, before a control exists that could change them, and
// restore relies on these copies.
CChoosePatchDlg::CChoosePatchDlg(wxWindow* parent, CSong& song, CSongTrack& track)
    : wxDialog(parent, wxID_ANY, "Choose Patch", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_song(song), m_track(track), m_saved_bank(track.m_bank), m_saved_patch(track.m_patch),
      m_saved_fixed_note(track.m_fixed_note) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* search_row = new wxBoxSizer(wxHORIZONTAL);
    search_row->Add(new wxStaticText(this, wxID_ANY, "&Search:"), wxSizerFlags().Centre().Border(wxRIGHT));
    m_search = new wxTextCtrl(this, ID_SEARCH);
    search_row->Add(m_search, wxSizerFlags(1));
    top->Add(search_row, wxSizerFlags().Expand().Border());
    m_patch_list = new wxListCtrl(this, ID_LIST, wxDefaultPosition, wxSize(420, 260),
                                  wxLC_LIST | wxLC_SINGLE_SEL | wxLC_NO_HEADER);
    top->Add(m_patch_list, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT));
    auto* boxes = new wxBoxSizer(wxHORIZONTAL);
    m_single_column = new wxCheckBox(this, ID_SINGLE_COLUMN, "Single column");
    m_sort = new wxCheckBox(this, ID_SORT, "Sort alphabetically");
    boxes->Add(m_single_column, wxSizerFlags().Border(wxRIGHT));
    boxes->Add(m_sort);
    top->Add(boxes, wxSizerFlags().Border());
    top->Add(new wxStaticText(this, wxID_ANY, "Force all notes on this track to:"), wxSizerFlags().Border(wxLEFT | wxRIGHT));
    m_force_note = new wxChoice(this, ID_FORCE_NOTE);
    top->Add(m_force_note, wxSizerFlags().Expand().Border());
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "OK"), wxSizerFlags().Border(wxRIGHT));
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), wxSizerFlags().Border(wxRIGHT));
    buttons->Add(new wxButton(this, wxID_HELP, "Help"));
    top->Add(buttons, wxSizerFlags().Right().Border());
    SetSizerAndFit(top);
    SetDefaultItem(FindWindow(wxID_OK));
    // Measured once, after the first layout and before the list has names. Later widths start from
    // this value and not from the current one, so repeated searches don't make the window creep
    // wider.
    m_list_room = m_patch_list->GetClientSize().x;

    m_search->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        rebuild_patch_list();
        select_current_patch();
    });
    m_single_column->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // The setting is stored on the click and is not among the values restore puts back, so it
        // outlasts Cancel.
        g_settings_values.choose_track_patch_dlg_single_column = m_single_column->GetValue() ? 1 : 0;
        set_single_column(m_single_column->GetValue());
        select_current_patch();
    });
    m_sort->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        g_settings_values.choose_track_patch_dlg_sort = m_sort->GetValue() ? 1 : 0;
        rebuild_patch_list();
        select_current_patch();
    });
    m_patch_list->Bind(wxEVT_LIST_ITEM_SELECTED, &CChoosePatchDlg::on_patch_selected, this);
    // A double click or Enter accepts the dialog; the row was already applied to the track when it
    // was selected.
    m_patch_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { EndModal(wxID_OK); });
    m_force_note->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { on_force_note_changed(); });
    bind_dialog_help(this, CHOOSE_PATCH_HELP_ID);
}

int CChoosePatchDlg::run() {
    // Checked before the track is touched, so this way out needs no restore.
    if (g_devices.empty()) {
        warning_box("VORBEL cannot display patch names because you have no installed devices. Select 'Configure MIDI "
                    "Devices' from the Settings menu to configure your MIDI devices.");
        return IDCANCEL;
    }
    // Must come before the note lines and the patch list are made, because both are looked up by
    // the track's channel.
    give_channel();
    m_single_column->SetValue(g_settings_values.choose_track_patch_dlg_single_column != 0);
    m_sort->SetValue(g_settings_values.choose_track_patch_dlg_sort != 0);
    for (const std::string& line : force_note_lines(m_track.m_port, m_track.m_channel, m_track.m_bank, m_track.m_patch))
        m_force_note->Append(wxString::FromUTF8(line));
    m_force_note->SetSelection(m_track.m_fixed_note < TRACK_NOT_SET ? m_track.m_fixed_note + 1 : 0);
    set_single_column(m_single_column->GetValue());
    select_current_patch();
    m_patch_list->SetFocus();
    place_over_owner(this, GetParent());
    if (ShowModal() == wxID_OK) return IDOK;
    restore();   // Cancel, Escape or the window closed
    return IDCANCEL;
}

// The channel stays also after Cancel; a changed channel is a change of the song.
void CChoosePatchDlg::give_channel() {
    if (m_track.m_channel < TRACK_NO_CHANNEL) return;
    // One entry for each of the 16 channels, all set, so no channel is ruled out of the search.
    static constexpr std::uint8_t ALL[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::uint8_t channel = TRACK_NO_CHANNEL;
    // When no channel is free the track stays without one, and the song is not marked as modified.
    if (m_song.find_free_channel(m_track.m_port, ALL, channel) && channel < TRACK_NO_CHANNEL) {
        m_track.m_channel = channel;
        if (m_song.m_document && g_song_document_hooks.set_modified)
            g_song_document_hooks.set_modified(m_song.m_document, true);
    }
}

void CChoosePatchDlg::rebuild_patch_list() {
    // Selection events raised while the rows are replaced must not reach the track, where they
    // would overwrite the patch being shown.
    m_filling = true;
    m_patch_list->Freeze();
    m_patch_list->DeleteAllItems();
    m_choices = patch_choices(m_track.m_port, m_track.m_channel, m_search->GetValue().utf8_string(), m_sort->GetValue());
    const bool report = m_patch_list->HasFlag(wxLC_REPORT);
    // Report mode shows nothing without a column. ClearAll in set_single_column removes it,
    // whereas a plain refill finds it still there and must not add a second.
    if (report && m_patch_list->GetColumnCount() == 0) m_patch_list->AppendColumn("");
    for (std::size_t i = 0; i < m_choices.size(); ++i) m_patch_list->InsertItem(long(i), wxString::FromUTF8(m_choices[i].name));
    if (report) {
        // As wide as the list, or as its longest name when that is wider.
        m_patch_list->SetColumnWidth(0, wxLIST_AUTOSIZE);
        m_patch_list->SetColumnWidth(0, std::max(m_patch_list->GetColumnWidth(0), m_patch_list->GetClientSize().x));
    }
    m_patch_list->Thaw();
    m_patch_list->Refresh();
    m_filling = false;
    // Called last, because it measures the rows as they now lie.
    fit_list_to_columns();
}

namespace {

// Where each column of a flowed list ends, left to right (client coordinates).
std::vector<int> column_ends(wxListCtrl* list) {
    std::map<int, int> ends;   // column start -> end
    for (long i = 0; i < list->GetItemCount(); ++i) {
        wxRect r;
        if (!list->GetItemRect(i, r, wxLIST_RECT_LABEL)) continue;
        // The map sorts the columns by their left edge and starts a new one at 0. Names from x 0
        // ending at 90 and 120, and one from x 130 ending at 200, give the ends 120 and 200.
        int& end = ends[r.x];
        end = std::max(end, r.GetRight() + 1);
    }
    std::vector<int> out;
    for (const auto& [start, end] : ends) out.push_back(end);
    return out;
}

}  // namespace

// The names flow into columns as wide as their longest name; a column the list showed
// only in part would cut its names. The list shows whole columns: the width it was laid
// out with, widened to the end of the column that crosses it (narrowed to the column
// before when the screen has no room for that).
void CChoosePatchDlg::fit_list_to_columns() {
    // In report view the single column is fitted to the list, so the window need not change.
    if (m_patch_list->InReportView()) return;
    const int screen = wxDisplay(this).GetClientArea().width;
    for (int pass = 0; pass < 3; ++pass) {   // a scroll bar that comes or goes moves the columns
        // Scrolled back to the first name, so that the column ends are counted from the list's
        // left edge.
        m_patch_list->EnsureVisible(0);
        const std::vector<int> ends = column_ends(m_patch_list);
        const int room = m_patch_list->GetClientSize().x;
        // The widest the list can get with the window filling the screen: a room of 420 in a
        // window of 450 on a screen of 1920 gives 1890.
        const int most = room + screen - GetSize().x;
        int target = m_list_room;
        // With a room of 420 and columns ending at 150, 300 and 450, the third one crosses. The
        // list becomes 450 wide, or 300 if the most it can have is 440. If no column crosses, it
        // goes back to the first width.
        auto crossing = std::find_if(ends.begin(), ends.end(), [this](int end) { return end > m_list_room; });
        if (crossing != ends.end()) {
            if (*crossing <= most) target = *crossing;
            else if (crossing != ends.begin()) target = *std::prev(crossing);
        }
        if (target == room) break;
        // The window changes by what the list lacks or has too much, as the list takes up the
        // width the sizer gives it.
        SetSize(GetSize().x + target - room, GetSize().y);
        Layout();
    }
}

void CChoosePatchDlg::set_single_column(bool on) {
    // Rows and columns go before the mode changes. Exactly one of the two styles is on afterwards,
    // and the rebuild fills the empty list.
    m_patch_list->ClearAll();
    m_patch_list->SetSingleStyle(wxLC_LIST, !on);
    m_patch_list->SetSingleStyle(wxLC_REPORT, on);
    rebuild_patch_list();
}

void CChoosePatchDlg::select_current_patch() {
    const int index = find_patch_choice(m_choices, m_track.m_bank, m_track.m_patch);
    // The search may have filtered the track's patch out; then no row is selected and the track
    // keeps its patch.
    if (index < 0) return;
    // Selecting a row from code raises the same event as a click, and without the flag the patch
    // would be sent again.
    m_filling = true;
    m_patch_list->SetItemState(index, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                               wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_patch_list->EnsureVisible(index);
    m_filling = false;
}

void CChoosePatchDlg::on_patch_selected(wxListEvent& event) {
    const long index = event.GetIndex();
    if (m_filling || index < 0 || index >= long(m_choices.size())) return;
    m_track.m_bank = std::uint16_t(m_choices[std::size_t(index)].bank);
    m_track.m_patch = m_choices[std::size_t(index)].program;
    // The bank goes first, since in MIDI a bank select takes effect with the next program change.
    m_track.send_bank();
    m_track.send_patch();
}

void CChoosePatchDlg::on_force_note_changed() {
    const int line = m_force_note->GetSelection();
    m_track.m_fixed_note = std::uint8_t(line <= 0 ? TRACK_NOT_SET : line - 1);
    m_track.send_track_vars(std::uint8_t(m_song.m_tracks.index_of(&m_track)));
}

void CChoosePatchDlg::restore() {
    m_track.m_bank = m_saved_bank;
    m_track.m_patch = m_saved_patch;
    m_track.m_fixed_note = m_saved_fixed_note;
    // Putting the members back is not enough, as the choices were already sent while the dialog
    // was open; the old values are sent after them.
    m_track.send_bank();
    m_track.send_patch();
    m_track.send_track_vars(std::uint8_t(m_song.m_tracks.index_of(&m_track)));
}
