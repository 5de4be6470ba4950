// The document's transport and playback settings commands, and the routing of every
// transport, compose, select and song edit command to its handler.
#include "core/base/app_services.h"
#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "core/document/go_to_position.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/doc_command_hooks.h"
#include "core/midi/sequencer_binding.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"

#include <algorithm>
#include <array>
#include <optional>

// The single definition of the table declared in doc_command_hooks.h. Its std::function members
// start empty, and has_dialog() below reads them at each call, so a hook filled later takes effect
// without binding the commands again.
DOC_COMMAND_HOOKS g_doc_command_hooks;

namespace {

// Every command the document answers, bound under its menu id.
constexpr std::array DOCUMENT_COMMANDS = {
    cmd::PLAY, cmd::RECORD, cmd::STOP, cmd::REWIND, cmd::REWIND_AND_PLAY, cmd::REWIND_TO_PREVIOUS_MEASURE,
    cmd::REWIND_TO_STYLE_CHANGE, cmd::FAST_FORWARD, cmd::FAST_FORWARD_TO_NEXT_MEASURE,
    cmd::FAST_FORWARD_TO_STYLE_CHANGE, cmd::ENABLE_LOOPING, cmd::GO_TO, cmd::PUNCH_LOOP_RECORDING_SETTINGS,
    cmd::METRONOME_SETTINGS, cmd::CLOCK_SOURCE, cmd::SONG_INFORMATION, cmd::RUNTIME_SONG_TRANSPOSE, cmd::COMPOSE,
    cmd::COMPOSE_ALL_TRACKS_TEST, cmd::COMPOSE_DRUMS, cmd::COMPOSE_INSTRUMENTS, cmd::COMPOSE_DRUM_FILLS,
    cmd::COMPOSE_HARMONY, cmd::COMPOSE_PROGRESSION, cmd::COMPOSE_SELECTED_TRACKS, cmd::UNDO_HISTORY,
    cmd::REDO_HISTORY, cmd::SELECT_ALL, cmd::SELECT_NONE, cmd::SELECT_ALL_TRACKS, cmd::SELECT_INSTRUMENT_TRACKS,
    cmd::SELECT_DRUM_TRACKS, cmd::SELECT_MIDI_TRACKS, cmd::UNSELECT_ALL_TRACKS, cmd::SELECT_ALL_MEASURES,
    cmd::SELECT_PUNCH_AREA, cmd::SELECT_LOOP_AREA, cmd::UNSELECT_ALL_MEASURES, cmd::PASTE_MIDI_FILE,
    cmd::TRANSPOSE_SONG, cmd::TRANSPOSE_CHORDS, cmd::CHANGE_KEY_SIGNATURE, cmd::CHANGE_TIME_SIGNATURE,
    cmd::INSERT_TEMPO_CHANGES, cmd::DELETE_TEMPO_CHANGES, cmd::INSERT_MEASURES, cmd::VELOCITY_SCALE,
    cmd::VELOCITY_COMPRESSOR, cmd::ADJUST, cmd::QUANTIZE, cmd::HUMANIZE, cmd::CONTROLLER_FILL, cmd::WINDOW_NEW,
    cmd::EXPORT_MIDI_FILE, cmd::EXPORT_MIDI_FILE_TO_CLIPBOARD, cmd::REMOVE_UNUSED_BAND_STYLES,
    cmd::REFRESH_CHORD_VOICINGS, cmd::NO_DRUM_FILL, cmd::FULL_MEASURE_DRUM_FILL, cmd::HALF_MEASURE_DRUM_FILL,
    cmd::WHOLE_NOTE_DRUM_FILL, cmd::HALF_NOTE_DRUM_FILL, cmd::QUARTER_NOTE_DRUM_FILL, cmd::CUSTOM_LENGTH_DRUM_FILL,
    cmd::DISABLE_DRUM_FILL_COMPOSER, cmd::ENABLE_PROGRESSION_COMPOSER, cmd::SET_PROGRESSION_TO_KEEP,
    cmd::SET_PROGRESSION_TO_COMPOSE, cmd::SET_ALL_PROGRESSIONS_TO_KEEP, cmd::SET_ALL_PROGRESSIONS_TO_COMPOSE,
    cmd::EDIT_PROGRESSION_STYLE, cmd::DELETE_PROGRESSION_STYLE, cmd::ADD_PROGRESSION_STYLE,
    cmd::CREATE_CHORDS_FROM_TRACK_DATA, cmd::MIDI_TO_STYLE, cmd::EDIT_CURRENT_BAND_STYLE, cmd::EDIT_TRACK_MUSICIAN};

// Handles the commands that need only the song, or not even that, and returns false for the rest
// so that run_command() can try its own switch. Play and Record are left out because on_play() and
// on_record() first look at the engine's state.
bool run_transport_command(CSong& song, int command) {
    switch (command) {
        // Stop takes no song: it goes to the application-wide stop, while the other cases act on
        // the song passed in.
        case cmd::STOP: app_stop_playback(); return true;
        case cmd::REWIND: song.rewind(); return true;
        case cmd::REWIND_AND_PLAY: song.rewind_and_play(); return true;
        case cmd::REWIND_TO_PREVIOUS_MEASURE: song.previous_measure(); return true;
        case cmd::REWIND_TO_STYLE_CHANGE: song.rewind_to_style_change(); return true;
        case cmd::FAST_FORWARD: song.fast_forward(); return true;
        case cmd::FAST_FORWARD_TO_NEXT_MEASURE: song.next_measure(); return true;
        case cmd::FAST_FORWARD_TO_STYLE_CHANGE: song.fast_forward_to_style_change(); return true;
        case cmd::ENABLE_LOOPING: song.toggle_looping(true); return true;
        default: return false;
    }
}

}  // namespace

// Binds a run handler and an update handler for each command of the table, under the id menu_id()
// gives. The lambdas capture the command by value, since the loop variable is gone when they run.
// A command missing from the table gets no menu handler here, even if run_command() knows it.
void CVorbelDoc::bind_command_handlers() {
    for (const int command : DOCUMENT_COMMANDS) {
        // Repeats the dialog test of the update handler, so that a menu event arriving for a
        // command without a dialog does nothing.
        Bind(wxEVT_MENU, [this, command](wxCommandEvent&) {
            if (has_dialog(command)) run_command(command);
        }, menu_id(command));
        // Enabled is the default. If update_command() returns false, or returns true without
        // calling Enable(), the item is enabled here. ENABLE_LOOPING, for example, only sets its
        // check mark, so GetSetEnabled() is false and the second half of the test enables it. An
        // explicit Enable(false) is kept. The dialog test comes last because it must override
        // both.
        Bind(wxEVT_UPDATE_UI, [this, command](wxUpdateUIEvent& event) {
            if (!update_command(command, event) || !event.GetSetEnabled()) event.Enable(true);
            // A command whose dialog does not exist would do nothing: it stays disabled.
            if (!has_dialog(command)) event.Enable(false);
        }, menu_id(command));
    }
    // The song windows' own buttons and cells ask for the style editor by the command's number.
    for (const int command : {cmd::EDIT_CURRENT_BAND_STYLE, cmd::EDIT_TRACK_MUSICIAN}) {
        // A second binding under the plain command number, beside the one under menu_id() made in
        // the loop above. It goes straight to run_command() without asking has_dialog().
        Bind(wxEVT_MENU, [this, command](wxCommandEvent&) { run_command(command); }, command);
        // Here the state is whatever update_command() sets; the enabled default of the menu
        // binding is not applied.
        Bind(wxEVT_UPDATE_UI, [this, command](wxUpdateUIEvent& event) { update_command(command, event); }, command);
    }
    // The file commands always have something to do while the song is open.
    for (const int command : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_SAVE_ALL, ID_FILE_SAVE_AS_TEMPLATE})
        Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, menu_id(command));
}

// Tells whether an id belongs to the document. The six ids tested after the table are not part of
// it: the four file commands get only an update handler above, and Undo and Redo are not bound in
// this file.
bool CVorbelDoc::is_document_command(int command) {
    return std::find(DOCUMENT_COMMANDS.begin(), DOCUMENT_COMMANDS.end(), command) != DOCUMENT_COMMANDS.end() ||
           command == ID_FILE_SAVE || command == ID_FILE_SAVE_AS || command == ID_FILE_SAVE_ALL ||
           command == ID_FILE_SAVE_AS_TEMPLATE || command == ID_EDIT_UNDO || command == ID_EDIT_REDO;
}

// Answers from the hook table alone and not from the state of the song. Each case must name the
// hook that the command's handler calls; otherwise the menu would offer a command that does
// nothing, or disable one that works. Commands not listed are passed on to has_style_dialog().
bool CVorbelDoc::has_dialog(int command) {
    const DOC_COMMAND_HOOKS& h = g_doc_command_hooks;
    switch (command) {
        case cmd::GO_TO: return static_cast<bool>(h.enter_text);
        // Both transpose commands ask through the same number prompt, so one hook decides for the
        // two.
        case cmd::RUNTIME_SONG_TRANSPOSE:
        case cmd::TRANSPOSE_SONG: return static_cast<bool>(h.enter_number);
        case cmd::PUNCH_LOOP_RECORDING_SETTINGS: return static_cast<bool>(h.punch_loop_recording_settings);
        case cmd::METRONOME_SETTINGS: return static_cast<bool>(h.metronome_settings);
        case cmd::CLOCK_SOURCE: return static_cast<bool>(h.clock_source);
        case cmd::SONG_INFORMATION: return static_cast<bool>(h.song_information);
        // One hook serves both histories and is told which one by its redo argument.
        case cmd::UNDO_HISTORY:
        case cmd::REDO_HISTORY: return static_cast<bool>(h.undo_history);
        case cmd::TRANSPOSE_CHORDS: return static_cast<bool>(h.transpose_chords);
        case cmd::CHANGE_KEY_SIGNATURE: return static_cast<bool>(h.change_key_sig);
        case cmd::CHANGE_TIME_SIGNATURE: return static_cast<bool>(h.change_time_sig);
        case cmd::INSERT_TEMPO_CHANGES: return static_cast<bool>(h.insert_tempo_changes);
        case cmd::DELETE_TEMPO_CHANGES: return static_cast<bool>(h.delete_tempo_changes);
        case cmd::INSERT_MEASURES: return static_cast<bool>(h.insert_measures);
        // The six range edits share one hook, which receives the command number and picks the
        // dialog itself.
        case cmd::VELOCITY_SCALE:
        case cmd::VELOCITY_COMPRESSOR:
        case cmd::ADJUST:
        case cmd::QUANTIZE:
        case cmd::HUMANIZE:
        case cmd::CONTROLLER_FILL: return static_cast<bool>(h.range_edit);
        default: return has_style_dialog(command);
    }
}

// Tries the handlers in a fixed order: transport, the switch below, the compose variants, then
// run_edit_command(). The first that knows the command ends the search. True means that the
// command was recognised, not that something changed: a cancelled dialog or an unset hook also
// gives true.
bool CVorbelDoc::run_command(int command) {
    CSong& song = *m_song;
    if (run_transport_command(song, command)) return true;
    switch (command) {
        case cmd::PLAY: on_play(); return true;
        case cmd::RECORD: on_record(); return true;
        case cmd::GO_TO: on_go_to(); return true;
        case cmd::PUNCH_LOOP_RECORDING_SETTINGS:
            // The hook is tested again because run_command() can be reached without has_dialog(),
            // and calling an empty std::function throws std::bad_function_call.
            if (g_doc_command_hooks.punch_loop_recording_settings) g_doc_command_hooks.punch_loop_recording_settings(this);
            return true;
        case cmd::METRONOME_SETTINGS:
            if (g_doc_command_hooks.metronome_settings) g_doc_command_hooks.metronome_settings(this);
            return true;
        case cmd::CLOCK_SOURCE:
            // The hint is sent only after OK, so Cancel leaves the views alone.
            if (g_doc_command_hooks.clock_source && g_doc_command_hooks.clock_source(this))
                send_hint(HINT_PLAYBACK_SETTINGS_CHANGED);
            return true;
        case cmd::SONG_INFORMATION:
            if (g_doc_command_hooks.song_information) g_doc_command_hooks.song_information(this);
            return true;
        case cmd::RUNTIME_SONG_TRANSPOSE: on_runtime_song_transpose(); return true;
        case cmd::COMPOSE: on_compose(); return true;
        default: break;
    }
    // A null name means that the command is no compose variant. Plain COMPOSE never gets this far,
    // as the switch above sends it to on_compose().
    if (const char* name = compose_command_name(command)) {
        std::string text = name;
        compose_range(compose_command_mode(command), text);
        return true;
    }
    return run_edit_command(command);
}

// Sets the menu state of a command. True means that the command was dealt with here, false leaves
// the state to the caller. A case may set only a check mark or a text, as the menu handler then
// enables the item.
bool CVorbelDoc::update_command(int command, wxUpdateUIEvent& event) {
    switch (command) {
        // The field is stored the other way round: 0 means that looping is on, so 0 sets the check
        // mark.
        case cmd::ENABLE_LOOPING: event.Check(m_song->m_looping_disabled == 0); return true;
        case cmd::RUNTIME_SONG_TRANSPOSE: {
            // A value of 5 gives "(up 5 half steps)" and -3 gives "(down 3 half steps)": the sign
            // picks the word and is then dropped from the number. At 0 the plain text is set
            // again, or the last value would stay in the menu.
            const int value = m_song->m_song_transpose;
            event.Check(value != 0);
            // E, as the menu has it: R is Redo's.
            if (value == 0)
                event.SetText("Runtim&e Song Transpose...");
            else
                event.SetText(wxString::Format("Runtim&e Song Transpose... (%s %i half steps)", value > 0 ? "up" : "down",
                                               value > 0 ? value : -value));
            return true;
        }
        // Answered before the compose test below, so can_compose() has no say and the menu handler
        // enables the item.
        case cmd::COMPOSE_ALL_TRACKS_TEST: return false;
        // The engine reports to the tracks window: without one the song cannot play.
        case cmd::PLAY:
        case cmd::RECORD: event.Enable(find_tracks_view() != nullptr); return true;
        default: break;
    }
    if (command == cmd::COMPOSE || compose_command_name(command)) {
        event.Enable(can_compose());
        return true;
    }
    return update_edit_command(command, event);
}

// The engine plays or records: stop it. Otherwise start this song from its position.
void CVorbelDoc::on_play() {
    if (song_engine_isr_state() != 0) {
        song_engine_stop_playback();
        return;
    }
    m_song->play(false);
    // Reached only when playback was started here; the stopping branch returns earlier and leaves
    // the field as it was.
    m_song->m_hold_position_sync = 0;
}

// Works as a toggle like on_play(): while the engine plays or records, the command only stops it,
// and a second call is needed to start recording.
void CVorbelDoc::on_record() {
    if (song_engine_isr_state() != 0) {
        song_engine_stop_playback();
        return;
    }
    m_song->record();
}

void CVorbelDoc::on_go_to() {
    // The prompt starts from the current position. The same string is passed in again on each
    // round, so after a rejected entry it still holds what was typed.
    std::string text = m_song->m_time_sig_list.clocks_to_text(m_song->get_current_clocks());
    // A text that is no position is said so and asked again; a position out of the song's
    // range is held to it.
    for (;;) {
        if (!g_doc_command_hooks.enter_text ||
            !g_doc_command_hooks.enter_text("Go To Measure.Beat.Tick", "Go to measure.beat.tick:", 32, 362, text))
            return;
        // Holds the text to the 32 given to the prompt, whatever the hook returned.
        if (text.size() > 32) text.resize(32);
        // The test asks whether the optional holds a value, not whether the clock is nonzero, so
        // clock 0 is accepted as a position.
        if (const std::optional<uint32_t> clock = go_to_clock(*m_song, text)) {
            m_song->set_current_clocks(*clock);
            return;
        }
        warning_box(GO_TO_POSITION_TEXT);
    }
}

void CVorbelDoc::on_runtime_song_transpose() {
    // A wider copy for the prompt, which edits an int while the song stores eight bits. Cancel
    // returns before the song is touched.
    int value = m_song->m_song_transpose;
    if (!g_doc_command_hooks.enter_number ||
        !g_doc_command_hooks.enter_number("Set Runtime Song Transpose", "Transpose by this many half steps:", -127,
                                          127, 281, value))
        return;
    // The clamp must come before the casts to eight bits: 200 becomes 127 here, where the cast
    // alone would turn it into -56.
    value = std::clamp(value, -127, 127);
    set_modified(true);
    m_song->m_song_transpose = static_cast<std::int8_t>(value);
    // The song holds the value in any case; the sequencer is told as well when its library is
    // loaded.
    if (sequencer_dll_loaded()) seq32_set_isr_song_transpose(static_cast<std::int8_t>(value));
}
