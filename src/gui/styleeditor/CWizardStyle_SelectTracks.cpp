/*
 * Shows the song's tracks as a check list and keeps one flag per track in the wizard data.
 * fill_rows draws the list from the flags and store_checks writes the ticks back, both by index,
 * so a row number must equal its track's index. Ticks made by hand live in the list until Back or
 * Next stores them. Next goes on to the reference chord page if the ticked tracks have events to
 * work with, and otherwise shows a warning and stays.
 */
#include "gui/styleeditor/CWizardStyle_SelectTracks.h"

#include "core/base/message_boxes.h"
#include "core/stylebuilder/CWizardStyleData.h"
#include "core/stylebuilder/style_builder_midi.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "gui/styleeditor/CWizardStyleChildFrame.h"
#include "gui/styleeditor/style_builder_midi_pages.h"

#include <wx/checklst.h>

#include <algorithm>

namespace {

const DIALOG_TEMPLATE SELECT_TRACKS_FORM = midi_page_form("Select Tracks", {
    {SB_TRACK_LIST_ID, DLG_CUSTOM, "", {20, 38, 290, 186}},
    {SB_SELECT_ALL_ID, DLG_BUTTON, "Select All", {322, 38, 70, 15}},
    {SB_SELECT_NONE_ID, DLG_BUTTON, "Select None", {322, 58, 70, 15}},
    {ID_STATIC, DLG_STATIC,
     "Tip: To select multiple tracks at once, click and drag to select them then click in one of the check "
     "boxes to the left of the track number to toggle the selection.",
     {322, 84, 150, 42}},
    {ID_STATIC, DLG_STATIC,
     "Note that the only tracks that will be processed are those containing MIDI events in the range of "
     "measures you chose.",
     {322, 134, 150, 34}},
});
REGISTER_DIALOG_TEMPLATE(SELECT_TRACKS_FORM);

}  // namespace

CWizardStyle_SelectTracks::CWizardStyle_SelectTracks(wxWindow* parent, CWizardStyleChildFrame* frame)
    : CWizardStylePage(parent, frame, SELECT_TRACKS_FORM, SB_PAGE_SELECT_TRACKS) {
    // Ticking a row by hand and selecting several rows at once both work.
    set_item_factory(SB_TRACK_LIST_ID, [](wxWindow* p, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) {
        return new wxCheckListBox(p, item.id, pos, size, 0, nullptr, wxLB_EXTENDED | wxLB_HSCROLL);
    });
}

wxCheckListBox* CWizardStyle_SelectTracks::track_list() const { return item<wxCheckListBox>(SB_TRACK_LIST_ID); }

void CWizardStyle_SelectTracks::on_initial_update() {
    fill_rows();
    // Select All works through the data: the flags are collected anew and the list is then redrawn
    // from them.
    on_button(SB_SELECT_ALL_ID, [this] {
        if (CSong* s = song()) data().collect_track_flags(*s, true, true);
        fill_rows();
    });
    // Unticks the rows alone. The flags in the data keep their old values until store_checks runs
    // on Back or Next.
    on_button(SB_SELECT_NONE_ID, [this] {
        wxCheckListBox* list = track_list();
        for (unsigned row = 0; row < list->GetCount(); ++row) list->Check(row, false);
    });
    on_button(STYLE_BUILDER_BACK_ID, [this] {
        // Stored before leaving, so the ticks are there again when the user returns to this page.
        store_checks();
        frame()->go_back();
    });
    on_button(STYLE_BUILDER_NEXT_ID, [this] { on_next(); });
    // Ticking a selected row ticks (or unticks) every selected row, as the page's tip says.
    track_list()->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) {
        wxCheckListBox* list = track_list();
        const int row = event.GetInt();
        // A tick on a row outside the selection changes that row alone.
        if (row < 0 || !list->IsSelected(row)) return;
        // The clicked row already has its new state when the event arrives, and the others copy
        // it: with rows 2, 3 and 5 selected and 3 just ticked, 2 and 5 become ticked too. Check
        // sends no event of its own, so this handler does not call itself.
        const bool on = list->IsChecked(static_cast<unsigned>(row));
        wxArrayInt rows;
        list->GetSelections(rows);
        for (int r : rows) list->Check(static_cast<unsigned>(r), on);
    });
}

void CWizardStyle_SelectTracks::fill_rows() {
    wxCheckListBox* list = track_list();
    list->Clear();
    CSong* s = song();
    if (!s) return;
    const auto& flags = data().m_track_flags;
    for (int i = 0; i < s->m_tracks.get_size(); ++i) {
        // A null track still gets a row, with an empty name, because skipping it would shift the
        // later rows away from their track indices.
        const CSongTrack* track = s->m_tracks.get_at(i);
        const std::string name = track ? track->m_name : std::string();
        const int row = list->Append(wxString::Format("%i. %s", i + 1, wxString::FromUTF8(name)));
        // A track beyond the end of the flags is shown unticked: with 5 tracks and 3 flags, the
        // last two rows start clear.
        list->Check(static_cast<unsigned>(row), i < static_cast<int>(flags.size()) && flags[static_cast<std::size_t>(i)]);
    }
}

void CWizardStyle_SelectTracks::store_checks() {
    wxCheckListBox* list = track_list();
    auto& flags = data().m_track_flags;
    // The shorter of the two lengths bounds the loop, so the flags are never written past their
    // end and are not made longer here.
    const unsigned rows = std::min<unsigned>(list->GetCount(), static_cast<unsigned>(flags.size()));
    for (unsigned row = 0; row < rows; ++row) flags[row] = list->IsChecked(row) ? 1 : 0;
}

void CWizardStyle_SelectTracks::on_next() {
    // The event check below reads the flags in the data, so the ticks have to be stored first.
    store_checks();
    CSong* s = song();
    if (s && ticked_tracks_have_events(*s, data())) {
        frame()->go_to_page(SB_PAGE_REFERENCE_CHORD);
        return;
    }
    warning_box(SB_NO_MIDI_EVENTS_TEXT);
}
