// The document's Edit and Select commands: undo and redo histories, the track and
// time selection, Paste MIDI File, Transpose Song and the launch of the song-level
// edit dialogs with the values they start from.
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/app_services.h"
#include "gui/base/command_ids.h"
#include "core/document/CUndoManager.h"
#include "core/document/dialog_start_values.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/doc_command_hooks.h"
#include "core/fileio/midi_clipboard.h"
#include "core/fileio/song_data_edit.h"
#include "core/song/CSong.h"

#include <algorithm>

namespace {

// What the dialogs keep for the run of the program.
TRANSPOSE_CHORDS_KEPT g_transpose_chords_kept;
// launch_dialog hands the dialog a copy of these values and stores it back when the hook returns
// true, so a cancelled dialog leaves them as they were.
TEMPO_CHANGES_KEPT g_tempo_changes_kept;
// Updated through keep_insert_measures_counts rather than by assignment, because the dialog works
// on an INSERT_MEASURES_START built from the song and these counts.
INSERT_MEASURES_KEPT g_insert_measures_kept;

// These commands share the range_edit hook, which is given the command id to tell them apart. An
// id added here reaches that hook through the default case of launch_dialog.
bool is_range_edit(int command) {
    switch (command) {
        case cmd::VELOCITY_SCALE:
        case cmd::VELOCITY_COMPRESSOR:
        case cmd::ADJUST:
        case cmd::QUANTIZE:
        case cmd::HUMANIZE:
        case cmd::CONTROLLER_FILL: return true;
        default: return false;
    }
}

}  // namespace

// True means the command was recognised, not that the song changed: a cancelled dialog or a
// missing hook also gives true. Ids not taken here go on to run_style_command, whose answer is
// returned.
bool CVorbelDoc::run_edit_command(int command) {
    CSong& song = *m_song;
    switch (command) {
        case cmd::UNDO_HISTORY: on_undo_history(false); return true;
        case cmd::REDO_HISTORY: on_undo_history(true); return true;
        case cmd::SELECT_ALL:
            song.set_selection(0, song.get_end_clocks(true), true, nullptr);
            select_tracks(0);
            return true;
        case cmd::SELECT_NONE: song.clear_selection(true, nullptr, true, true); return true;
        case cmd::SELECT_ALL_TRACKS: select_tracks(0); return true;
        case cmd::SELECT_INSTRUMENT_TRACKS: select_tracks(1); return true;
        case cmd::SELECT_DRUM_TRACKS: select_tracks(2); return true;
        case cmd::SELECT_MIDI_TRACKS: select_tracks(3); return true;
        case cmd::UNSELECT_ALL_TRACKS: select_tracks(-1); return true;
        case cmd::SELECT_ALL_MEASURES: song.set_selection(0, song.get_end_clocks(true), true, nullptr); return true;
        // The end passed is one clock past the stored punch-out, so a punch range of 0 to 1919
        // goes in as 0 and 1920. The loop area below is treated the same way.
        case cmd::SELECT_PUNCH_AREA: song.set_selection(song.m_punch_in, song.m_punch_out + 1, true, nullptr); return true;
        case cmd::SELECT_LOOP_AREA: song.set_selection(song.m_loop_from, song.m_loop_to + 1, true, nullptr); return true;
        case cmd::UNSELECT_ALL_MEASURES: song.clear_selection(true, nullptr, true, false); return true;
        case cmd::PASTE_MIDI_FILE: on_paste_midi_file(); return true;
        case cmd::TRANSPOSE_SONG: on_transpose_song(); return true;
        // Claimed without doing anything, so the id does not travel on to run_style_command.
        // update_edit_command keeps the item disabled.
        case cmd::WINDOW_NEW: return true;
        default: break;
    }
    if (is_range_edit(command) || command == cmd::TRANSPOSE_CHORDS || command == cmd::CHANGE_KEY_SIGNATURE ||
        command == cmd::CHANGE_TIME_SIGNATURE || command == cmd::INSERT_TEMPO_CHANGES ||
        command == cmd::DELETE_TEMPO_CHANGES || command == cmd::INSERT_MEASURES) {
        launch_dialog(command);
        return true;
    }
    return run_style_command(command);
}

// Follows the same chain as run_edit_command: ids not handled here go to update_style_command, and
// false comes back when neither knows the id.
bool CVorbelDoc::update_edit_command(int command, wxUpdateUIEvent& event) {
    // May be null, in which case both history items are disabled.
    CUndoManager* undo = get_undo_manager();
    switch (command) {
        case cmd::UNDO_HISTORY: event.Enable(undo && undo->undo_count() > 0); return true;
        case cmd::REDO_HISTORY: event.Enable(undo && undo->redo_count() > 0); return true;
        case cmd::PASTE_MIDI_FILE: event.Enable(find_smf_clipboard_format()); return true;
        // The first tempo and End Of Track are always there: more means a change to delete.
        case cmd::DELETE_TEMPO_CHANGES: event.Enable(m_song->m_tempo_list.count() > 2); return true;
        case cmd::WINDOW_NEW: event.Enable(false); return true;
        default: return update_style_command(command, event);
    }
}

// Kind 0 selects all tracks, 1 the instrument tracks, 2 the drum tracks and 3 the MIDI tracks.
// Another value, such as the -1 of Unselect All Tracks, matches none of the tests and so clears
// each track's selection.
void CVorbelDoc::select_tracks(int kind) {
    CTrackList& tracks = m_song->m_tracks;
    if (kind == 0) {
        tracks.select_all(false);
    } else {
        // Selecting by kind replaces the selection.
        for (int i = 0; i < tracks.get_size(); ++i) {
            CSongTrack* t = tracks.get_at(i);
            const bool on = (kind == 1 && t->is_instrument_track()) || (kind == 2 && t->is_drum_track()) ||
                            (kind == 3 && t->is_midi_track());
            t->m_selected = on ? 1 : 0;
        }
    }
    // Sent once after the loop, so the views see the finished selection and not each step of it.
    send_hint(HINT_TRACK_SELECTION_CHANGED);
}

void CVorbelDoc::on_undo_history(bool redo) {
    CUndoManager* undo = get_undo_manager();
    // Covers a document without an undo manager and a command that arrives while its history is
    // empty, so the hook is not asked to show an empty list.
    if (!undo || (redo ? undo->redo_count() : undo->undo_count()) == 0) return;
    int picked = 0;
    // The hook fills in picked, which is passed on to undo or redo as it stands. Without a hook,
    // or when it returns false, the song is left alone.
    if (!g_doc_command_hooks.undo_history || !g_doc_command_hooks.undo_history(this, redo, picked)) return;
    CWaitCursor wait;
    const int code = redo ? undo->redo(picked) : undo->undo(picked);
    if (code != ERR_NO_ERROR) report_error(code);
    // Sent after a reported error too, so the views show whatever state the song was left in.
    send_hint(HINT_SONG_CHANGED);
}

void CVorbelDoc::on_paste_midi_file() {
    // Zero is success; another code is reported to the user.
    if (const int code = paste_midi_file_from_clipboard(*m_song)) report_error(code);
}

void CVorbelDoc::on_transpose_song() {
    int half_steps = 0;
    if (!g_doc_command_hooks.enter_number ||
        !g_doc_command_hooks.enter_number("Transpose Song", "Transpose by this many half steps:", -127, 127, 276,
                                          half_steps))
        return;
    // The hook is given the same limits, but its answer is not relied on: a returned 200 becomes
    // 127 before it reaches transpose.
    half_steps = std::clamp(half_steps, -127, 127);
    // Has to come before transpose, since the item must hold the song as it was.
    if (CUndoManager* undo = get_undo_manager()) undo->add_song_item(UNDO_SONG, "Transpose Song", m_song.get());
    m_song->transpose(half_steps, true, true, true);
    send_hint(HINT_SONG_CHANGED);
}

// Each hook is optional; without it the command ends here with no message.
void CVorbelDoc::launch_dialog(int command) {
    CSong& song = *m_song;
    // Runs before the hook is tested, so playback stops even if the dialog is then cancelled or
    // cannot open. Transpose Chords is the one command that leaves it running.
    if (command != cmd::TRANSPOSE_CHORDS) app_stop_playback();
    DOC_COMMAND_HOOKS& hooks = g_doc_command_hooks;
    switch (command) {
        case cmd::TRANSPOSE_CHORDS:
            if (hooks.transpose_chords) {
                TRANSPOSE_CHORDS_KEPT values = g_transpose_chords_kept;
                if (hooks.transpose_chords(this, selection_or_position(song), values)) g_transpose_chords_kept = values;
            }
            return;
        case cmd::CHANGE_KEY_SIGNATURE:
            if (hooks.change_key_sig) hooks.change_key_sig(this, key_sig_start(song));
            return;
        case cmd::CHANGE_TIME_SIGNATURE:
            if (hooks.change_time_sig) hooks.change_time_sig(this, time_sig_start(song));
            return;
        case cmd::INSERT_TEMPO_CHANGES:
            if (hooks.insert_tempo_changes) {
                TEMPO_CHANGES_KEPT values = g_tempo_changes_kept;
                // Adjusts the copy, not the kept values, so its changes last only if the dialog is
                // accepted.
                prepare_tempo_changes_kept(values);
                if (hooks.insert_tempo_changes(this, selection_or_position(song), values)) g_tempo_changes_kept = values;
            }
            return;
        case cmd::DELETE_TEMPO_CHANGES:
            if (hooks.delete_tempo_changes) hooks.delete_tempo_changes(this, selection_or_position(song));
            return;
        case cmd::INSERT_MEASURES:
            if (hooks.insert_measures) {
                INSERT_MEASURES_START start = insert_measures_start(song, g_insert_measures_kept);
                // The dialog edits start in place; the counts are taken from it after an accepted
                // dialog.
                if (hooks.insert_measures(this, start)) keep_insert_measures_counts(g_insert_measures_kept, start);
            }
            return;
        // run_edit_command sends the range edits here, having checked their ids with
        // is_range_edit.
        default:
            if (hooks.range_edit) hooks.range_edit(this, command);
            return;
    }
}
