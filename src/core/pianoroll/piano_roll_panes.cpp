/*
 * Computes what the small panes show and do, from the model and pointer coordinates passed in.
 * Pointer rows become notes clamped to 0..127 before they are named or selected, and columns
 * become clocks through the model's scroll and zoom. The drum legend reads a name table that
 * piano_roll_update_key_name_device fills, so that call has to come again when the playing device
 * changes. Selections go two ways: the pitch selection marks notes in the list, while the scale
 * sets a time range in the song.
 */
#include "core/pianoroll/piano_roll_panes.h"

#include "core/pianoroll/CPianoRollModel.h"
#include "core/pianoroll/piano_roll_lane.h"
#include "core/midi/device_text.h"
#include "core/midi/midi_devices.h"
#include "core/midi/port_channel_map.h"
#include "core/midi/style_patch_lookups.h"
#include "core/model/CEventList.h"
#include "core/model/event32.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "core/song/gm_drum_names.h"
#include "core/styles/style_records.h"

#include <algorithm>
#include <cstdio>

namespace {

// Shared by the splitter's strip and its drop, so the drag cannot reach further than the lane can
// grow.
constexpr int MAX_LANE_HEIGHT = 128;

// The format must take exactly one int. Text beyond 47 characters is cut off.
std::string number_text(const char* format, int value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// "m.b.ttt " of a clock, measure and beat 1-based.
std::string mbt_text(CPianoRollModel& model, std::uint32_t clock) {
    int measure = 0, beat = 0, tick = 0;
    model.m_measures.clocks_to_mbt(clock, measure, beat, tick);
    return CPianoRollMeasures::format_mbt(measure, beat, tick, false) + " ";
}

// Without names the table stays as the caller left it, which is empty. Otherwise it gets exactly
// 128 entries, the size piano_roll_drum_legend_text checks for before it uses the table.
void copy_device_names(CPianoRollModel& model, const char (*names)[PATCH_NAME_SIZE]) {
    if (!names) return;
    model.m_device_drum_names.resize(128);
    for (std::size_t note = 0; note < 128; ++note)
        model.m_device_drum_names[note] = std::string(devtext::field_text(names[note], PATCH_NAME_SIZE));
}

}  // namespace

// ---- Keys -----------------------------------------------------------------------------

int piano_roll_clamp_note(int note) { return std::clamp(note, 0, 127); }

int piano_roll_key_note_at(const CPianoRollModel& model, int y) { return piano_roll_clamp_note(model.note_at(y)); }

int piano_roll_next_drum_mode(int mode, bool has_device_table) {
    if (mode == 0) return has_device_table ? 1 : 2;
    return mode == 1 ? 2 : 0;
}

std::string piano_roll_drum_legend_text(const CPianoRollModel& model, int note) {
    note = piano_roll_clamp_note(note);
    std::string text;
    // The size test covers mode 1 staying set after the table was emptied for a device without
    // names; the row then falls back to the General MIDI name.
    if (model.m_drum_mode == 1 && model.m_device_drum_names.size() == 128)
        text = model.m_device_drum_names[std::size_t(note)];
    else
        text = gm_drum_note_name(note);
    return text + " (" + note_name(note) + ")";
}

void piano_roll_update_key_name_device(CPianoRollModel& model) {
    // Cleared first, so each early return below leaves no names of the previous device behind.
    model.m_device_drum_names.clear();
    if (model.riff_mode()) {
        const MUSICIAN_STYLE* musician = model.musician();
        if (!musician) return;
        // The length is bounded by the field, as the name may fill it without a terminating zero.
        const std::string_view name(musician->style_patch, strnlen(musician->style_patch, sizeof musician->style_patch));
        const STYLE_PATCH* patch = find_style_patch(name, g_style_patch_table, 0);
        if (!patch) return;
        for (int channel = 0; channel < 16; ++channel)
            if (patch->channels[channel]) {
                copy_device_names(model, get_drum_note_names(patch->port, channel, patch->bank, patch->program));
                // The first usable channel settles it: if it has no drum names, later channels are
                // not tried.
                return;
            }
        return;
    }
    if (!model.m_song) return;
    if (const CSongTrack* track = model.m_song->find_track_by_event_list(model.m_list))
        copy_device_names(model, get_drum_note_names(track->m_port, track->m_channel, track->m_bank, track->m_patch));
}

bool piano_roll_select_pitch(CPianoRollModel& model, int note, bool add, void* sender) {
    CEventList* list = model.m_list;
    if (!list) return false;
    note = piano_roll_clamp_note(note);
    // This comes before the marking below, because clearing the time selection takes its marks
    // with it and would wipe new ones too. For the same reason those marks are lost even with add.
    if (model.song_has_selection())
        model.m_song->clear_selection(true, sender, true, false);
    if (!add) list->clear_selection();
    for (std::uint32_t i = 0; i < list->count(); ++i) {
        EVENT32& ev = (*list)[i];
        if (is_note_on_status(ev.status) && ev.data1 == note) ev.flags |= EVF_SELECTED;
    }
    // True means the selection was handled, even if no note has this pitch.
    return true;
}

// ---- Scale ----------------------------------------------------------------------------

bool piano_roll_scale_click(CPianoRollModel& model, int x, bool exact, bool extend, void* sender) {
    CSong* song = model.m_song;
    if (model.riff_mode() || !song) return false;
    std::uint32_t clock = model.clock_at(x);
    if (!exact) clock = model.snap(clock);
    if (extend) {
        std::uint32_t from = 0, to = 0;
        if (song->has_selection()) {
            from = song->get_select_from();
            to = song->get_select_to();
            if (clock < from) from = clock;
            else if (clock > to) to = clock;
            else if (clock - from < to - clock) from = clock;
            else to = clock;
        } else {
            // Reads the song position as it was before the click, so the selection must be made
            // before set_current_clocks below.
            from = std::min(song->get_current_clocks(), clock);
            to = std::max(song->get_current_clocks(), clock);
        }
        song->set_selection(from, to, true, sender);
    }
    song->set_current_clocks(clock, sender);
    return true;
}

bool piano_roll_scale_selection_columns(const CPianoRollModel& model, int& left, int& right) {
    if (!model.song_has_selection()) return false;
    const CSong* song = model.m_song;
    // The note area's left edge of a note at that clock: truncated, never left of 0.
    const auto column = [&](std::uint32_t clock) { return std::max(model.x_of(clock), 0); };
    left = column(song->get_select_from()) + 1;
    // The end clock is outside the selection, so the column is taken from the clock before it.
    // Start and end columns of 10 and 49 give 11..49 as shown. A selection wholly left of the area
    // gives 1 and 1, an empty range.
    right = column(song->get_select_to() - 1) + 1;
    return true;
}

// ---- Splitter -------------------------------------------------------------------------

PIANO_ROLL_STRIP piano_roll_splitter_strip(const CPianoRollModel& model, int client_height) {
    PIANO_ROLL_STRIP strip;
    // The lowest place is the splitter's position with the lane hidden, right above the horizontal
    // scroll bar.
    strip.bottom = client_height - model.m_splitter_height - model.m_hscroll_height;
    strip.top = strip.bottom - MAX_LANE_HEIGHT;
    const int highest = model.m_toolbar_height + model.m_scale_height + 10;
    // In a low window the top is raised to stay clear of the scale, but not beyond the bottom, so
    // the strip cannot turn upside down. With a bottom of 178 and a limit of 70, the top moves
    // from 50 to 70.
    if (strip.top < highest) strip.top = std::min(highest, strip.bottom);
    return strip;
}

void piano_roll_splitter_drop(CPianoRollModel& model, int dy) {
    // Dragging up gives a negative dy and a higher lane: 60 with dy -20 becomes 80, and with dy
    // 100 it becomes 0, which hides the lane.
    model.m_controller_height = std::clamp(model.m_controller_height - dy, 0, MAX_LANE_HEIGHT);
    if (model.m_controller_height > 0) model.m_stored_controller_height = model.m_controller_height;
}

// ---- Status read-outs -----------------------------------------------------------------

std::string piano_roll_lane_value_text(CPianoRollModel& model, int x, int y, int lane_kind, int baseline) {
    int value = baseline - y;
    // Each row stands for 128 wheel steps: 0 reads -8192, 64 reads 0 and 127 reads 8064.
    if (lane_kind == LANE_PITCH_WHEEL) value = value * 128 - 8192;
    return mbt_text(model, model.clock_at(x)) + number_text("%i          ", value);
}

std::string piano_roll_note_position_text(CPianoRollModel& model, int x, int y, int x_offset, bool names) {
    const int note = piano_roll_clamp_note(model.note_at(y));
    // A grab offset right of the pointer must not wrap the clock below 0.
    const std::int64_t pixels = std::int64_t(std::max(x, 0)) - x_offset;
    // Worked in signed 64 bits so that it can go negative before the clamp: x 5 with offset 20, at
    // 4 clocks per pixel and a left edge of 40, gives -20 and reads as clock 0.
    const std::int64_t clock = std::max<std::int64_t>(pixels * model.m_clocks_per_pixel + model.m_left_clock, 0);
    const std::string position = mbt_text(model, std::uint32_t(std::min<std::int64_t>(clock, 0xFFFFFFFF)));
    if (names) return position + note_name(note) + "          ";
    return position + number_text("%i          ", note);
}

// The row is clamped on the way, so a pointer dragged above or below the keys reads as 127 or 0.
std::string piano_roll_key_text(const CPianoRollModel& model, int y, bool names) {
    const int note = piano_roll_key_note_at(model, y);
    if (names) return note_name(note) + "                 ";
    return number_text("%i                  ", note);
}
