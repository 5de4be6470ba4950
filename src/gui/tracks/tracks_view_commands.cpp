/*
 * Carries out the tracks view's edit commands on single or selected tracks: changing the type,
 * inserting, wiping, cloning, deleting and splitting. bind_tracks_view_commands joins the command
 * numbers to handlers and to the conditions that enable them, then adds the group and range
 * commands. Apart from the type dialog, a handler stops playback, records the undo item and only
 * then edits the song, so that the item holds the state before the edit. The views learn of the
 * result through a document hint, through refresh_view, or both.
 */
#include "gui/tracks/tracks_view_commands.h"

#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CTrackTypeDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"
#include "gui/tracks/tracks_command_support.h"
#include "gui/tracks/tracks_group_commands.h"

#include <wx/utils.h>

#include <string>

namespace {

// After the track list changed under the grid without a hint.
void refresh_view(CTracksView& view) {
    CTracksGrid* grid = view.grid();
    grid->bind_cells_to_tracks();
    // With the selection gone, the next wipe or delete falls back to the current row.
    view.song()->m_tracks.deselect_all();
    grid->set_midi_thru_to_current_track();
    view.doc()->update_view_titles();
    grid->refresh();
}

void on_edit_track_type(CTracksView& view) {
    CSongTrack* track = current_track(view);
    if (!track) return;
    // Leaving the dialog any other way than with OK sends no hint.
    if (run_track_type_dialog(view.GetFrame(), *view.song(), *track) == IDOK) view.doc()->send_hint(HINT_SONG_CHANGED);
}

// The undo item stays also when the last track is not blank and nothing moves.
void insert_track(CTracksView& view) {
    const int row = current_row(view);
    if (row < 0) return;
    song_engine_stop_playback();
    record_undo(view, UNDO_TRACKS, "Insert Track");
    if (view.song()->insert_blank_track(row, false))
        refresh_view(view);
    else
        wxBell();
}

void wipe(CTracksView& view) {
    CSong& song = *view.song();
    const bool selected = song.m_tracks.has_selected();
    // The hint doubles as the work list: it gathers the event lists to empty, and the views later
    // receive the same list to know what changed.
    DOCUMENT_HINT hint{HINT_TRACK_EVENTS_CHANGED, true, {}, 0};
    for (int i = 0; i < song.m_tracks.get_size(); ++i) {
        CSongTrack* t = song.m_tracks.get_at(i);
        if (selected ? t->m_selected != 0 : i == current_row(view)) hint.items.push_back(&t->m_event_list);
    }
    // Nothing is selected and no row is current; leaving here spares the playback stop and an undo
    // item for no change.
    if (hint.items.empty()) return;
    song_engine_stop_playback();
    record_undo(view, UNDO_TRACKS, selected ? "Wipe Selected Tracks" : "Wipe Track");
    // The hint stores its items as const void*, so the pointers are cast back to the type they
    // were taken from. Only events are freed; the track's other settings stay.
    for (const void* list : hint.items) const_cast<CEventList*>(static_cast<const CEventList*>(list))->free_events();
    view.doc()->send_hint(hint);
}

// The copy goes to the first blank track below and is a plain MIDI track.
void clone_track(CTracksView& view, bool wipe_copy) {
    // The check also covers current_track below, whose result is dereferenced without a test of
    // its own.
    if (!has_content(view)) return;
    song_engine_stop_playback();
    CSong& song = *view.song();
    CSongTrack& source = *current_track(view);
    CSongTrack* target = nullptr;
    // With row 3 current, tracks 4 and 5 in use and track 6 blank, the clone goes to track 6.
    // Blank tracks above the source are not considered.
    for (int i = current_row(view) + 1; i < song.m_tracks.get_size() && !target; ++i)
        if (song.m_tracks.get_at(i)->is_blank()) target = song.m_tracks.get_at(i);
    // The search comes before record_undo, so a clone that finds no room leaves no undo item.
    if (!target) {
        warning_box("Unable to find a blank track to clone to");
        return;
    }
    record_undo(view, UNDO_TRACKS, wipe_copy ? "Clone and Wipe Track" : "Clone Track");
    target->copy_from(source, false);
    // These settings must follow copy_from, since they replace what it took over from the source.
    target->m_kind = TRACK_KIND_MIDI;
    target->m_style_patch_name.clear();
    target->m_composer_type = TRACK_NO_TYPE;
    target->m_musician_type = TRACK_NO_TYPE;
    target->m_compose_mode = 0;
    target->validate_linked_tracks();
    if (wipe_copy) target->m_event_list.free_events();
    view.doc()->send_hint(HINT_TRACKS_CHANGED);
}

void delete_tracks(CTracksView& view) {
    const int row = current_row(view);
    if (row < 0) return;
    song_engine_stop_playback();
    CSong& song = *view.song();
    int selected = 0;
    for (int i = 0; i < song.m_tracks.get_size(); ++i) selected += song.m_tracks.get_at(i)->m_selected ? 1 : 0;
    // With 64 tracks of which the last 60 are blank, rows 4 to 63 ring the bell and rows 0 to 3
    // can be deleted.
    if (selected == 0) {
        // A blank row with only blank rows below it: its deletion would change nothing.
        if (row >= song.m_tracks.get_size() - song.m_tracks.count_trailing_blank_tracks()) {
            wxBell();
            return;
        }
        record_undo(view, UNDO_SONG_AND_STYLES, "Delete Track");
        if (!song.delete_track(row, false)) {
            wxBell();
            return;
        }
    } else {
        const std::string question = "Delete " + std::to_string(selected) + " selected track" + (selected == 1 ? "?" : "s?");
        // The question precedes record_undo, so a refusal leaves no undo item, though playback has
        // already stopped.
        if (yes_no_box(question, IDYES) != IDYES) return;
        record_undo(view, UNDO_SONG_AND_STYLES, "Delete Track(s)");
        if (!song.delete_selected_tracks(false)) {
            warning_box("Unable to delete all selected tracks.");
            return;
        }
    }
    // Both branches meet here after a successful deletion. The grid is bound to the shortened
    // track list before the hint goes out.
    refresh_view(view);
    view.doc()->send_hint(HINT_BAND_STYLES_CHANGED);
}

// Enables both split commands and guards split itself; a null last event means an empty list.
bool has_events(const CTracksView& view) {
    CSongTrack* track = current_track(view);
    return track && track->m_event_list.last_event(false) != nullptr;
}

// Both splits are recorded under one name.
void split(CTracksView& view, bool by_note) {
    if (!has_events(view)) return;
    song_engine_stop_playback();
    CSong& song = *view.song();
    record_undo(view, UNDO_TRACKS, "Split Tracks by Note Number");
    const int row = current_row(view);
    const bool done = by_note ? song.m_tracks.split_by_note(row) : song.m_tracks.split_by_channel(row);
    if (!done) warning_box("Unable to split - there are not enough blank tracks.");
    // Only the split by note sends the audibility of the tracks again.
    if (by_note) song.send_track_audibility();
    view.doc()->send_hint(HINT_TRACKS_CHANGED);
}

}  // namespace

// The captureless lambdas fix the flag that tells two commands of one handler apart. The handlers
// check their row, track or events again, so a command arriving without a valid target does
// nothing.
void bind_tracks_view_commands(CTracksView& view) {
    bind_command(view, cmd::EDIT_TRACK_TYPE, &on_edit_track_type, &has_row);
    bind_command(view, cmd::INSERT_TRACK, &insert_track, &has_row);
    bind_command(view, cmd::WIPE_TRACKS, &wipe, &has_row);
    bind_command(view, cmd::CLONE_TRACK, [](CTracksView& v) { clone_track(v, false); }, &has_content);
    bind_command(view, cmd::CLONE_AND_WIPE_TRACK, [](CTracksView& v) { clone_track(v, true); }, &has_content);
    bind_command(view, cmd::DELETE_TRACKS, &delete_tracks, &has_row);
    bind_command(view, cmd::SPLIT_BY_CHANNEL, [](CTracksView& v) { split(v, false); }, &has_events);
    bind_command(view, cmd::SPLIT_BY_NOTE, [](CTracksView& v) { split(v, true); }, &has_events);
    bind_tracks_group_commands(view);
    bind_tracks_range_commands(view);
}
