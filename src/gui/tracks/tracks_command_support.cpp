/*
 * Finds the grid's current row and track for the tracks view's commands, records their undo items
 * and ties commands to the view. The tests for a row and for content rest on current_row, and like
 * has_song they can serve as enabling rules for bind_command.
 */
#include "gui/tracks/tracks_command_support.h"

#include "gui/base/shell_services.h"
#include "gui/base/command_ids.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <wx/menu.h>

int current_row(const CTracksView& view) {
    CSong* song = view.song();
    if (!song || !view.grid()) return -1;
    const int row = view.grid()->current_row();
    return row >= 0 && row < song->m_tracks.get_size() ? row : -1;
}

CSongTrack* current_track(const CTracksView& view) {
    const int row = current_row(view);
    return row < 0 ? nullptr : view.song()->m_tracks.get_at(row);
}

bool has_content(const CTracksView& view) {
    CSongTrack* track = current_track(view);
    return track && !track->is_blank();
}

bool has_row(const CTracksView& view) { return current_row(view) >= 0; }
bool has_song(const CTracksView& view) { return view.song() != nullptr; }

void record_undo(CTracksView& view, int type, const char* name) {
    CUndoManager* undo = view.doc()->get_undo_manager();
    // Without an undo manager the edit goes ahead unrecorded.
    if (!undo) return;
    if (type == UNDO_ALL_BAND_STYLES) undo->add_all_band_styles_item(name, view.song()->m_isr_song);
    else undo->add_song_item(type, name, view.song());
}

void bind_command(CTracksView& view, int command, std::function<void(CTracksView&)> run,
                  std::function<bool(const CTracksView&)> enabled) {
    // The rule feeds the update event; the menu event calls run without asking it.
    CTracksView* v = &view;
    v->Bind(wxEVT_MENU, [v, run](wxCommandEvent&) { run(*v); }, command);
    v->Bind(wxEVT_UPDATE_UI, [v, enabled](wxUpdateUIEvent& e) { e.Enable(enabled(*v)); }, command);
}

bool view_answers(CTracksView* view, int command) {
    if (!view) return false;
    wxUpdateUIEvent update(command);
    if (!view->ProcessEventLocally(update)) return false;
    // An unhandled event has already returned false. A handler that did not call Enable counts as
    // enabling the command.
    return !update.GetSetEnabled() || update.GetEnabled();
}

