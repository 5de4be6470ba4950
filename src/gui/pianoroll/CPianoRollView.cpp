/*
 * Hosts one piano roll window in a song window's frame and keeps it tied to the document.
 * create_content takes the track's event list from a global opening record, builds the window and,
 * once that has worked, binds its handlers and commands. Document hints arrive in OnUpdate and
 * become calls on the window, while edits made in the window come back as a queued message that
 * on_changed passes on as a hint. The track is known by the address of its event list, so
 * follow_track has to renew that pointer here and in the model when the track has moved.
 */
#include "gui/pianoroll/CPianoRollView.h"

#include "gui/base/command_ids.h"
#include "gui/base/engine_messages.h"
#include "gui/base/stand_in_views.h"
#include "core/base/settings_values.h"
#include "core/grid/track_list_clipboard.h"
#include "gui/document/CHintObject.h"
#include "gui/document/CVorbelDoc.h"
#include "core/document/view_opening_values.h"
#include "core/document/view_titles.h"
#include "core/fileio/CCopyBuffer.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "gui/pianoroll/CPianoRollEditArea.h"
#include "gui/pianoroll/CPianoRollKeys.h"
#include "gui/pianoroll/CPianoRollToolbar.h"
#include "gui/pianoroll/CPianoRollWnd.h"
#include "core/app/help_contexts.h"
#include "gui/controls/shared_dialogs.h"

#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(CPianoRollView, CSongWindowView);

namespace {

// The view's own records for the run.
SONG_COPY_SETTINGS g_piano_roll_copy{};
SONG_COPY_SETTINGS g_piano_roll_cut{};
SONG_PASTE_SETTINGS g_piano_roll_paste{};

}  // namespace

CVorbelDoc* CPianoRollView::doc() const { return dynamic_cast<CVorbelDoc*>(GetDocument()); }

CSong* CPianoRollView::song() const {
    CVorbelDoc* d = doc();
    return d ? d->get_song() : nullptr;
}

void CPianoRollView::create_content(wxWindow* frame) {
    // The record is copied and its list cleared at once, so the next view to open cannot pick up
    // this track's pointer by accident.
    const TRACK_VIEW_OPENING opening = g_track_view_opening;
    g_track_view_opening.event_list = nullptr;
    m_list = opening.event_list;
    m_window = new CPianoRollWnd;
    CSong* s = song();
    if (s) follow_track_of(*s, m_list);
    if (const CSongTrack* track = s ? s->find_track_by_event_list(m_list) : nullptr) m_window->model().m_solo = track->m_solo;
    m_window->set_drum_mode(opening.drum_track ? 1 : 0);
    m_window->set_notification(frame, WM_PIANO_ROLL_CHANGED);
    if (!m_window->create_for_track(frame, wxRect(), m_list, doc())) {
        delete m_window;
        m_window = nullptr;
        return;
    }
    m_window->edit_area()->m_host = this;
    m_window->keys()->update_key_name_device();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_window, 1, wxEXPAND);
    frame->SetSizer(sizer);
    answer_help_key(frame, HELP_CONTEXT_PIANO_ROLL);
    // Bound with the view as its sink: a change message still queued when the view
    // closes finds no handler instead of a deleted view.
    frame->Bind(EVT_ENGINE_MESSAGE, &CPianoRollView::on_frame_message, this);
    // Sets the play cursor now; otherwise it would wait for the first position hint.
    if (s) m_window->set_play_position(s->get_current_clocks());
    const SETTINGS_VALUES& v = g_settings_values;
    if (CVorbelDoc* d = doc())
        d->restore_view_placement(this, v.piano_roll_view_window_placement, v.piano_roll_view_is_minimized != 0,
                                  v.piano_roll_view_is_maximized != 0);
    bind_commands();
    m_window->SetFocus();
}

void CPianoRollView::bind_commands() {
    // Each command gets a pair of handlers under one menu id: one runs it, the other answers the
    // toolkit's repeated question whether it is enabled.
    auto bind = [this](int command, std::function<void()> run, std::function<bool()> enabled) {
        Bind(wxEVT_MENU, [run](wxCommandEvent&) { run(); }, menu_id(command));
        Bind(wxEVT_UPDATE_UI, [enabled](wxUpdateUIEvent& e) { e.Enable(enabled()); }, menu_id(command));
    };
    auto has_list = [this] { return m_window && m_list && song(); };
    bind(cmd::EDIT_COPY, [this] { copy_or_cut(false); }, has_list);
    bind(cmd::EDIT_CUT, [this] { copy_or_cut(true); }, has_list);
    // Beyond a list, Delete needs a selection in the song or at least one selected event in this
    // list.
    bind(cmd::EDIT_DELETE, [this] { m_window->delete_events(); },
         [this, has_list] { return has_list() && (song()->has_selection() || m_list->has_selected()); });
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { paste(); }, menu_id(cmd::EDIT_PASTE));
    // Paste is bound by hand because its menu text changes with the copy buffer as well as its
    // enabled state.
    Bind(wxEVT_UPDATE_UI, [has_list](wxUpdateUIEvent& e) {
        e.SetText(global_copy_buffer().get_paste_menu_text(1));
        e.Enable(has_list() && global_copy_buffer().has_song_data());
    }, menu_id(cmd::EDIT_PASTE));
    // The edit area is looked up at each call instead of being captured, and the answer is null
    // when there is no window.
    CPianoRollEditArea::bind_commands(this, [this] { return m_window ? m_window->edit_area() : nullptr; });
}

void CPianoRollView::copy_or_cut(bool cut) {
    if (CSong* s = song(); s && m_list) copy_or_cut_track_list(*s, *m_list, cut ? g_piano_roll_cut : g_piano_roll_copy, cut);
}

void CPianoRollView::paste() {
    if (CSong* s = song(); s && m_list) paste_into_track_list(*s, *m_list, g_piano_roll_paste);
}

void CPianoRollView::on_frame_message(CEngineMessageEvent& event) {
    // Other engine messages are skipped so that further handlers on the frame still get them.
    if (event.message() == WM_PIANO_ROLL_CHANGED) on_changed(int(event.wparam()));
    else event.Skip();
}

void CPianoRollView::on_changed(int code) {
    CVorbelDoc* d = doc();
    if (!d || !m_list) return;
    DOCUMENT_HINT h;
    // Code 1, which the window sends after a nudge, becomes the range hint; any other code, such
    // as 2 after a delete, becomes the general one.
    h.hint = code == 1 ? int(HINT_RANGE_EDITED) : int(HINT_TRACK_EVENTS_CHANGED);
    h.has_object = true;
    h.items.push_back(m_list);
    d->send_hint(h, this);
}

wxWindow* CPianoRollView::keyboard_window() const { return m_window; }

std::string CPianoRollView::frame_title() const {
    const CSong* s = song();
    // The index counts from 0 and the title from 1, so index 2 shows as track 3. With no song, no
    // list or no match it is -1, and the title carries neither number nor name.
    const int index = s && m_list ? s->index_of_event_list_track(m_list) : -1;
    if (index < 0) return song_frame_title(*this, VIEW_TITLE_KIND::piano_roll);
    return song_frame_title(*this, VIEW_TITLE_KIND::piano_roll, index + 1, s->m_tracks.get_at(index)->m_name);
}

bool CPianoRollView::OnClose(bool delete_window) {
    CVorbelDoc* d = doc();
    // The placement has to be read before the base class closes the view, while the frame is still
    // there. create_content restores it for the next piano roll.
    if (d && GetFrame()) {
        bool iconic = false, maximized = false;
        d->get_view_placement(this, g_settings_values.piano_roll_view_window_placement, iconic, maximized);
        g_settings_values.piano_roll_view_is_minimized = iconic ? 1 : 0;
        g_settings_values.piano_roll_view_is_maximized = maximized ? 1 : 0;
    }
    return CSongWindowView::OnClose(delete_window);
}


// False when the piano roll's track is gone and the window closes.
bool CPianoRollView::follow_track() {
    CSong* s = song();
    bool gone = false;
    CSongTrack* track = s ? moved_track(*s, m_list, "piano roll", gone) : nullptr;
    // A null track has two meanings: nothing to follow, which lets the caller go on, or a track
    // that is gone, which makes it stop.
    if (!track) return !gone;
    m_list = &track->m_event_list;
    CPianoRollModel& model = m_window->model();
    // The model keeps its own copy of the list pointer. If just one of the two were renewed, the
    // panes would go on reading the old list.
    model.m_list = m_list;
    model.m_solo = track->m_solo;
    m_window->toolbar()->set_solo_state(track->m_solo != 0);
    m_window->keys()->update_key_name_device();
    return true;
}

void CPianoRollView::close_frame() {
    // The close is put off until the current event is done, so the frame is not torn down while
    // OnUpdate is still running in its view.
    if (wxWindow* frame = GetFrame()) frame->CallAfter([frame] { frame->Close(); });
}

void CPianoRollView::OnUpdate(wxView*, wxObject* hint_object) {
    CVorbelDoc* d = doc();
    if (!d || !m_window || !m_list) return;
    const int hint = CHintObject::number_of(hint_object);
    const DOCUMENT_HINT* payload = CHintObject::payload_of(hint_object);
    std::vector<const CEventList*> track_lists;
    // Just the hints in this range have their items read as tracks. Others carry something else,
    // for instance the event list that on_changed sends, and the cast would then be wrong.
    if (payload && hint >= HINT_TRACK_PATCH_CHANGED && hint <= HINT_TRACK_PATCH_APPLIED)
        for (const void* item : payload->items) track_lists.push_back(&static_cast<const CSongTrack*>(item)->m_event_list);
    switch (piano_roll_hint_action(hint, payload, m_list, track_lists)) {
        case PR_HINT_NOTHING: break;
        case PR_HINT_REPAINT: m_window->invalidate_note_views(); break;
        case PR_HINT_CLOSE: close_frame(); break;
        case PR_HINT_REBUILD:
            // This comes first because it may change the list that the steps below it draw from.
            if (!follow_track()) break;
            m_window->rebuild_measure_table();
            m_window->update_hscroll();
            m_window->invalidate_note_views();
            d->update_view_titles();
            break;
        case PR_HINT_PLAY_POSITION:
            // Without a payload the position is read from the song itself.
            m_window->set_play_position(payload ? payload->clocks : song()->get_current_clocks());
            break;
        case PR_HINT_SOLO:
            if (const CSongTrack* track = song()->find_track_by_event_list(m_list)) {
                m_window->model().m_solo = track->m_solo;
                m_window->toolbar()->set_solo_state(track->m_solo != 0);
            }
            break;
        case PR_HINT_KEYS: m_window->keys()->update_key_name_device(); break;
    }
}
