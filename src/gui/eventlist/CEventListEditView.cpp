/*
 * Hosts the event list grid in a document view, connects it to the edit commands and keeps it in
 * step with the song. open_event_list_editor brings an existing editor for the list to the front
 * or has the view template create a new one. The list and its output settings then travel through
 * g_event_list_open, which create_content picks up. After that, OnUpdate turns document hints into
 * repaints, reloads, scrolling or the closing of the frame.
 */
#include "gui/eventlist/CEventListEditView.h"

#include "core/app/help_contexts.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/base/shell_services.h"
#include "gui/base/command_ids.h"
#include "gui/base/stand_in_views.h"
#include "core/base/settings_values.h"
#include "gui/document/CHintObject.h"
#include "gui/document/CVorbelDoc.h"
#include "core/document/view_titles.h"
#include "core/fileio/CCopyBuffer.h"
#include "core/song/CSong.h"
#include "gui/grid/CGridPanel.h"

#include <wx/sizer.h>
#include <wx/toplevel.h>

wxIMPLEMENT_DYNAMIC_CLASS(CEventListEditView, CSongWindowView);

// Carries the opening parameters across CreateView, which has no argument for them. It is filled
// just before that call, and its list pointer is cleared once used.
EVENT_LIST_OPEN_PARAMS g_event_list_open;

CEventListEditView::~CEventListEditView() {
    // Tells the grid to drop its pointer to this view, so that it does not call a view that is
    // gone.
    if (m_grid) m_grid->forget_view();
}

CVorbelDoc* CEventListEditView::doc() const { return dynamic_cast<CVorbelDoc*>(GetDocument()); }

CSong* CEventListEditView::song() const {
    CVorbelDoc* d = doc();
    return d ? d->get_song() : nullptr;
}

void CEventListEditView::create_content(wxWindow* frame) {
    const EVENT_LIST_OPEN_PARAMS params = g_event_list_open;
    // Cleared at once, so a view created later by another route cannot pick up this list pointer.
    g_event_list_open.list = nullptr;
    auto* panel = new CGridPanel(frame);
    m_grid = new CEventListGrid(panel, this, song(), params);
    if (song()) follow_track_of(*song(), params.list);
    panel->set_grid(m_grid);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 1, wxEXPAND);
    frame->SetSizer(sizer);
    answer_help_key(frame, HELP_CONTEXT_EVENT_LIST);
    if (params.list && m_grid->load_columns()) m_grid->initial_update();
    m_grid->set_font_face(g_settings_values.event_list_view_font_facename,
                          g_settings_values.event_list_view_font_size_times_10);
    m_grid->create_cell_font();
    restore_placement();
    // A riff's list opens at its start, a track's list at the song's current position.
    if (CSong* s = song(); s && params.list) m_grid->go_to_clocks(params.riff_mode ? 0 : s->get_current_clocks());
    bind_commands();
    m_grid->SetFocus();
}

void CEventListEditView::bind_commands() {
    // Both lambdas are copied into the handlers, so they outlive this function. The enabled test
    // runs again with each UI update and so follows the present list and selection.
    auto bind = [this](int command, std::function<void()> run, std::function<bool()> enabled) {
        Bind(wxEVT_MENU, [run](wxCommandEvent&) { run(); }, menu_id(command));
        Bind(wxEVT_UPDATE_UI, [enabled](wxUpdateUIEvent& e) { e.Enable(enabled()); }, menu_id(command));
    };
    auto has_list = [this] { return list() != nullptr && song() != nullptr; };
    bind(cmd::EDIT_COPY, [this] { m_grid->copy_or_cut(false); }, has_list);
    bind(cmd::EDIT_CUT, [this] { m_grid->copy_or_cut(true); }, has_list);
    // As the Delete key: the selection, else the current event (never the End Of Track).
    bind(cmd::EDIT_DELETE, [this] { m_grid->delete_events(); }, [this, has_list] {
        // A list with fewer than two events has at most the End Of Track. With 5 events and no
        // selection, rows 0 to 3 allow the command and row 4 does not.
        if (!has_list() || list()->count() < 2) return false;
        return song()->has_selection() || list()->has_selected() || m_grid->current_row() < int(list()->count()) - 1;
    });
    // Bound by hand because its update handler also sets the menu text from the copy buffer, which
    // the helper above does not do.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_grid->paste(); }, menu_id(cmd::EDIT_PASTE));
    Bind(wxEVT_UPDATE_UI, [has_list](wxUpdateUIEvent& e) {
        e.SetText(global_copy_buffer().get_paste_menu_text(1));
        e.Enable(has_list() && global_copy_buffer().has_song_data());
    }, menu_id(cmd::EDIT_PASTE));
}

wxWindow* CEventListEditView::keyboard_window() const { return m_grid; }

std::string CEventListEditView::frame_title() const {
    const CSong* s = song();
    // The index is -1 when the list belongs to no track of the song, and the title then has no
    // track number or name. Otherwise the number shown counts from 1, so index 0 gives 1.
    const int index = s && list() ? s->index_of_event_list_track(list()) : -1;
    if (index < 0) return song_frame_title(*this, VIEW_TITLE_KIND::event_list);
    return song_frame_title(*this, VIEW_TITLE_KIND::event_list, index + 1, s->m_tracks.get_at(index)->m_name);
}

bool CEventListEditView::OnClose(bool delete_window) {
    // Must come before the base class closes the view, since save_placement needs the frame to
    // still be there.
    save_placement();
    return CSongWindowView::OnClose(delete_window);
}

void CEventListEditView::restore_placement() {
    const SETTINGS_VALUES& v = g_settings_values;
    if (CVorbelDoc* d = doc())
        d->restore_view_placement(this, v.event_list_view_window_placement, v.event_list_view_is_minimized != 0,
                                  v.event_list_view_is_maximized != 0);
}

void CEventListEditView::save_placement() {
    CVorbelDoc* d = doc();
    if (!d || !GetFrame()) return;
    bool iconic = false, maximized = false;
    d->get_view_placement(this, g_settings_values.event_list_view_window_placement, iconic, maximized);
    g_settings_values.event_list_view_is_minimized = iconic ? 1 : 0;
    g_settings_values.event_list_view_is_maximized = maximized ? 1 : 0;
}

void CEventListEditView::OnUpdate(wxView*, wxObject* hint_object) {
    CVorbelDoc* d = doc();
    CEventList* l = list();
    if (!d || !l || !m_grid) return;
    const int hint = CHintObject::number_of(hint_object);
    const DOCUMENT_HINT* payload = CHintObject::payload_of(hint_object);
    // A hint without a payload counts as meant for every list; one with a payload has to concern
    // this one.
    const bool named = !payload || payload->concerns(l);
    switch (hint) {
        case HINT_RANGE_EDITED:
            if (named) m_grid->refresh();
            break;
        case HINT_TRACK_EVENTS_CHANGED:
        case HINT_TRACKS_CHANGED:
            if (named) m_grid->list_changed();
            break;
        case HINT_TRACKS_DELETED:
            // Only a hint that names the lists closes the editor; after the hint's round,
            // which must not lose this view on its way.
            if (payload && payload->has_object && payload->concerns(l) && GetFrame()) {
                wxWindow* frame = GetFrame();
                frame->CallAfter([frame] { frame->Close(); });
            }
            break;
        case HINT_SONG_CHANGED:
            // After follow_track the grid may show another list, so the pointer l taken above must
            // not be used from here on.
            if (!follow_track()) break;
            d->update_view_titles();
            m_grid->list_changed();
            break;
        case HINT_CURRENT_CLOCKS:
            // Riff mode ignores the song's position. Otherwise the position in the payload is
            // used, and the song's own only when there is no payload.
            if (!m_grid->riff_mode()) m_grid->go_to_clocks(payload ? payload->clocks : song()->get_current_clocks());
            break;
        case HINT_TRACK_PATCH_CHANGED:
        case HINT_TRACK_CHANNEL_CHANGED:
        case HINT_TRACK_BANK_CHANGED:
            if (!payload) break;
            for (const void* item : payload->items) {
                const auto* track = static_cast<const CSongTrack*>(item);
                // The track is recognised by the address of its event list, so hints for other
                // tracks change nothing here. The search ends at the first match.
                if (&track->m_event_list != l) continue;
                m_grid->set_track_output(track->m_port, track->m_channel, track->m_bank);
                m_grid->refresh();
                break;
            }
            break;
        case HINT_DEVICES_CHANGED: m_grid->refresh(); break;
        case HINT_TIME_SELECTION_CHANGED:
            m_grid->fit_to_list();
            m_grid->refresh();
            break;
        default: break;
    }
}

// False when the editor's track is gone and the editor closes.
bool CEventListEditView::follow_track() {
    CSong* s = song();
    bool gone = false;
    CSongTrack* track = s ? moved_track(*s, list(), "event list", gone) : nullptr;
    // No track without gone set means there is nothing to follow, so the editor keeps its list and
    // the caller goes on. Only gone yields false.
    if (!track) return !gone;
    m_grid->show_list(track->m_event_list, track->m_port, track->m_channel, track->m_bank);
    m_grid->go_to_clocks(s->get_current_clocks());
    return true;
}

// ---- opening --------------------------------------------------------------------------

CEventListEditView* open_event_list_editor(CVorbelDoc& doc, const EVENT_LIST_OPEN_PARAMS& params) {
    // There is one editor per event list in a document: a second request restores the existing
    // window if it is minimized, raises it and returns its view.
    for (wxView* v : doc.GetViewsVector()) {
        auto* editor = dynamic_cast<CEventListEditView*>(v);
        if (!editor || editor->list() != params.list) continue;
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(editor->GetFrame()); top && top->IsIconized())
            top->Iconize(false);
        if (editor->GetFrame()) editor->GetFrame()->Raise();
        editor->Activate(true);
        return editor;
    }
    wxDocTemplate* tmpl = shell_services().view_template(SONG_VIEW_KIND::event_list);
    if (!tmpl || !params.list) return nullptr;
    g_event_list_open = params;
    wxView* created = tmpl->CreateView(&doc, 0);
    // Cleared here as well, for the case that CreateView ended before create_content took the
    // parameters.
    g_event_list_open.list = nullptr;
    doc.update_view_titles();
    // The cast also covers a failed creation: a null view gives a null result.
    return dynamic_cast<CEventListEditView*>(created);
}

namespace {

CSongTrack* current_track(CVorbelDoc* doc) { return doc && doc->get_song() ? doc->get_song()->get_current_track() : nullptr; }

}  // namespace

bool can_open_event_list(CVorbelDoc* doc) { return current_track(doc) != nullptr; }

// Copies the track's port, channel and bank along with its list. riff_mode is left at its default.
// Without a document, song or current track the result is null, the same test that
// can_open_event_list makes.
CEventListEditView* open_event_list_for_current_track(CVorbelDoc* doc) {
    CSongTrack* track = current_track(doc);
    if (!track) return nullptr;
    EVENT_LIST_OPEN_PARAMS params;
    params.list = &track->m_event_list;
    params.port = track->m_port;
    params.channel = track->m_channel;
    params.bank = track->m_bank;
    return open_event_list_editor(*doc, params);
}
