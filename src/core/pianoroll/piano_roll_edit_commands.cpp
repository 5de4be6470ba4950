/*
 * Carries out the piano roll's edit commands from a table giving each one's prompt, value range,
 * undo name and conditions. The run function checks that the command may act, asks for a value,
 * records undo and then calls the matching edit function, which changes the list in place. The
 * edit functions share one loop that takes the selected events, or all of them when none is
 * selected. The two compile commands ask for nothing and change no events here; the result code
 * tells the caller to go on.
 */
#include "core/pianoroll/piano_roll_edit_commands.h"

#include "core/pianoroll/CPianoRollModel.h"
#include "core/pianoroll/piano_roll_edits.h"
#include "core/model/CEventList.h"

#include <algorithm>
#include <climits>
#include <cstdint>

int g_piano_roll_tool = 0;
// The values below are the last ones entered. They are shared by all piano roll models, and each
// is the starting value when its command asks again.
int g_note_duration_value = 30;
int g_time_shift_value = 0;
int g_velocity_adjust_value = 0;
int g_midi_channel_value = 1;
int g_transpose_value = 0;

namespace {

// A null title marks a command that runs without asking, so its range and value pointer are not
// read.
const PIANO_ROLL_EDIT_SPEC EDIT_SPECS[] = {
    {PR_CMD_COMPILE, nullptr, nullptr, 0, 0, 0, nullptr, "Piano Roll - Compile Riff", true, true, false},
    {PR_CMD_QUICK_COMPILE, nullptr, nullptr, 0, 0, 0, nullptr, "Piano Roll - Quick Compile Riff", true, true, false},
    {PR_CMD_SET_NOTE_DURATIONS, "Set Note Durations", "Enter new duration:", 1, 65535, 143, &g_note_duration_value,
     "Piano Roll - Set Note Durations", true, true, false},
    {PR_CMD_TIME_SHIFT, "Time Shift", "Shift events in time by this amount:", INT_MIN, INT_MAX, 146,
     &g_time_shift_value, "Piano Roll - Time Shift", true, false, true},
    {PR_CMD_ADJUST_VELOCITIES, "Adjust Velocities", "Adjust note velocities by this amount:", INT_MIN, INT_MAX, 144,
     &g_velocity_adjust_value, "Piano Roll - Adjust Velocities", true, false, true},
    {PR_CMD_SET_MIDI_CHANNEL, "Set MIDI Channel", "Set all events to this channel:", 1, 16, 147, &g_midi_channel_value,
     "Piano Roll - Set MIDI Channel", false, true, false},
    {PR_CMD_TRANSPOSE, "Transpose", "Transpose by this amount:", -127, 127, 145, &g_transpose_value,
     "Piano Roll - Transpose", true, false, false},
};

// Calls change(ev) for every chosen event before the End Of Track; notes_only leaves
// out everything but note-ons. The number of events change() reported as changed.
template <class Change>
int for_chosen(CEventList& list, bool notes_only, Change change) {
    // Read once before the loop: if any event is selected, the unselected ones are skipped.
    const bool marked = list.has_selected();
    int changed = 0;
    for (std::uint32_t i = 0; i < list.count(); ++i) {
        EVENT32& ev = list[i];
        if (ev.status == EV_END_OF_TRACK) break;
        if (marked && !(ev.flags & EVF_SELECTED)) continue;
        if (notes_only && !is_note_on_status(ev.status)) continue;
        if (change(ev)) ++changed;
    }
    return changed;
}

// Events are packed: a field is read by value and written through `set`, never bound
// to a reference. True when the value changes.
template <class T, class Set>
bool assign(T current, std::int64_t value, Set set) {
    // The value is narrowed to the field's type before the compare, so callers bring it into range
    // first. In an 8-bit field, 300 would turn into 44.
    if (current == T(value)) return false;
    set(T(value));
    return true;
}

}  // namespace

const PIANO_ROLL_EDIT_SPEC* piano_roll_edit_spec(int command) {
    for (const PIANO_ROLL_EDIT_SPEC& spec : EDIT_SPECS)
        if (spec.command == command) return &spec;
    return nullptr;
}

bool piano_roll_edit_command_acts(const CPianoRollModel& model, int command) {
    const PIANO_ROLL_EDIT_SPEC* spec = piano_roll_edit_spec(command);
    // A true result guarantees a known command and a list, which the run function relies on when
    // it dereferences both.
    if (!spec || !model.m_list) return false;
    if (spec->needs_riff && !model.riff_mode()) return false;
    return !spec->needs_events || model.m_list->count() > 0;
}

int piano_roll_set_note_durations(CEventList& list, int duration) {
    const int dur = std::clamp(duration, 1, 65535);
    return for_chosen(list, true, [dur](EVENT32& ev) { return assign(ev.dur, dur, [&ev](std::uint16_t v) { ev.dur = v; }); });
}

int piano_roll_time_shift(CEventList& list, int amount) {
    // The sum is made in 64 bits and stops at 0 instead of wrapping: clock 100 shifted by -150
    // gives 0. Events that reach the limit together lose their spacing.
    const int changed = for_chosen(list, false, [amount](EVENT32& ev) {
        // The End Of Track keeps the last clock; an event stays below it.
        const std::int64_t clocks = std::clamp<std::int64_t>(std::int64_t(ev.clocks) + amount, 0, 0xFFFFFFFE);
        return assign(ev.clocks, clocks, [&ev](std::uint32_t v) { ev.clocks = v; });
    });
    // Shifting part of the events can carry them past others that stayed, so the order has to be
    // restored.
    if (changed) list.sort_by_clocks();
    return changed;
}

int piano_roll_adjust_velocities(CEventList& list, int amount) {
    return for_chosen(list, true, [amount](EVENT32& ev) {
        // Velocities stop at the ends of the range: 120 raised by 10 gives 127, and lowering it
        // again by 10 gives 117, not 120.
        return assign(ev.data2, std::clamp<std::int64_t>(std::int64_t(ev.data2) + amount, 0, 127),
                      [&ev](std::uint8_t v) { ev.data2 = v; });
    });
}

int piano_roll_set_midi_channel(CEventList& list, int channel) {
    const int low = std::clamp(channel, 1, 16) - 1;
    return for_chosen(list, false, [low](EVENT32& ev) {
        // Users count channels from 1, the status byte from 0: channel 10 turns status 0x93 into
        // 0x99. Events without a channel are skipped, as their low four bits mean something else.
        return event_has_channel(&ev) &&
               assign(ev.status, (ev.status & 0xF0) | low, [&ev](std::uint8_t v) { ev.status = v; });
    });
}

int piano_roll_transpose(CEventList& list, int amount) {
    // Limited to note-ons, because in other events data1 can be something other than a pitch, such
    // as a controller number.
    return for_chosen(list, true, [amount](EVENT32& ev) {
        return assign(ev.data1, clamp_7bit(ev.data1 + amount), [&ev](std::uint8_t v) { ev.data1 = v; });
    });
}

PIANO_ROLL_EDIT_RESULT piano_roll_run_edit_command(CPianoRollModel& model, int command, const PIANO_ROLL_ASK& ask) {
    if (!piano_roll_edit_command_acts(model, command)) return PR_EDIT_NOTHING;
    const PIANO_ROLL_EDIT_SPEC& spec = *piano_roll_edit_spec(command);
    if (!spec.title) {
        piano_roll_record_undo(model, spec.undo_name);
        return command == PR_CMD_QUICK_COMPILE ? PR_EDIT_QUICK_COMPILE : PR_EDIT_COMPILE;
    }
    if (!ask) return PR_EDIT_NOTHING;
    // The remembered value is brought into range before it is offered as the starting value.
    int value = std::clamp(*spec.last_value, spec.min, spec.max);
    // Cancelling leaves before the undo record and before the value is remembered, so it has no
    // lasting effect.
    if (!ask(spec.title, spec.prompt, spec.min, spec.max, spec.help_id, value)) return PR_EDIT_NOTHING;
    // The answer is clamped again because the callback may hand back any number.
    value = std::clamp(value, spec.min, spec.max);
    *spec.last_value = value;
    // Undo has to be recorded before the edit, while the list still holds the old events.
    piano_roll_record_undo(model, spec.undo_name);
    CEventList& list = *model.m_list;
    switch (command) {
        case PR_CMD_SET_NOTE_DURATIONS: piano_roll_set_note_durations(list, value); break;
        case PR_CMD_TIME_SHIFT: piano_roll_time_shift(list, value); break;
        case PR_CMD_ADJUST_VELOCITIES: piano_roll_adjust_velocities(list, value); break;
        case PR_CMD_SET_MIDI_CHANNEL: piano_roll_set_midi_channel(list, value); break;
        case PR_CMD_TRANSPOSE: piano_roll_transpose(list, value); break;
        default: break;
    }
    // The edit functions' counts are not used, so this result also comes back when every event
    // already had the wanted value.
    return PR_EDIT_CHANGED;
}
