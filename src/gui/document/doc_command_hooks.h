#pragma once
// The dialogs the document's commands open, reached through one hook each so that
// each dialog's owner fills its hook when the dialog exists. An unset hook does
// nothing (an asking hook answers Cancel).
#include "core/document/dialog_start_values.h"
#include "core/stylebuilder/midi_to_style.h"
#include "core/song/create_chords_settings.h"

#include <cstdint>
#include <functional>
#include <string>

class CVorbelDoc;

struct DOC_COMMAND_HOOKS {
    // A line of text, at most max_chars long; false on Cancel.
    std::function<bool(const std::string& title, const std::string& prompt, int max_chars, int help_id,
                       std::string& text)>
        enter_text;
    // A number in min..max; false on Cancel.
    std::function<bool(const std::string& title, const std::string& prompt, int min, int max, int help_id,
                       int& value)>
        enter_number;
    // The modifier keys of the Compose command (bits of compose_command.h); unset: the
    // keyboard's state.
    std::function<int()> compose_keys;
    // Reloads the style editor's riff page after a riff item was undone; false when no
    // editor shows that riff (the views are then rebuilt).
    std::function<bool(CVorbelDoc*)> refresh_riff_view;
    // Dialogs that apply their own changes.
    std::function<void(CVorbelDoc*)> punch_loop_recording_settings;
    std::function<void(CVorbelDoc*)> metronome_settings;
    std::function<bool(CVorbelDoc*)> clock_source;   // true on OK
    std::function<void(CVorbelDoc*)> song_information;
    // The undo (or redo) history; true on OK with the picked index.
    std::function<bool(CVorbelDoc*, bool redo, int& picked)> undo_history;
    // The range-edit dialogs, by their command number.
    std::function<void(CVorbelDoc*, int command)> range_edit;
    std::function<bool(CVorbelDoc*, const CLOCK_RANGE&, TRANSPOSE_CHORDS_KEPT&)> transpose_chords;
    std::function<void(CVorbelDoc*, const KEY_SIG_START&)> change_key_sig;
    std::function<void(CVorbelDoc*, const TIME_SIG_START&)> change_time_sig;
    std::function<bool(CVorbelDoc*, const CLOCK_RANGE&, TEMPO_CHANGES_KEPT&)> insert_tempo_changes;
    std::function<void(CVorbelDoc*, const CLOCK_RANGE&)> delete_tempo_changes;
    // true on OK, with the counts the user chose.
    std::function<bool(CVorbelDoc*, INSERT_MEASURES_START&)> insert_measures;
    // A clock length, typed or picked; 0 on Cancel.
    std::function<unsigned(unsigned initial, const std::string& title, const std::string& prompt, int help_id)>
        enter_clocks;
    // Where a progression style change goes and the preset it starts from (empty: none);
    // true on OK.
    std::function<bool(CVorbelDoc*, std::string& position_text, std::string& preset_path)> add_progression_style;
    // Opens (or brings forward) the editor of the progression style item at the clock.
    std::function<void(CVorbelDoc*, std::uint32_t clock)> edit_progression_style;
    // Create Chords From Track Data's dialog on the working settings; true on OK.
    std::function<bool(CVorbelDoc*, CREATE_CHORDS_SETTINGS&)> create_chords;
    // The MIDI To Style dialog: edits the parts and gives the target; true on "Create Style".
    std::function<bool(CVorbelDoc*, CMidiToStylePartList&, const MIDI_TO_STYLE_MAP& compiler_map,
                       MIDI_TO_STYLE_TARGET&)>
        midi_to_style;
};
extern DOC_COMMAND_HOOKS g_doc_command_hooks;
