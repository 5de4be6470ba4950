/*
 * Applies piano roll edits to the model's event list. Nudge and delete follow one path: refuse a
 * list with fewer than two entries, work out the touched events once, record the undo item, then
 * change the list. The undo item must come before the first change, because it stores the state to
 * return to. Auditions take a separate path and change no events: in riff mode they use the port
 * and channel that the prepare step stored in the model, otherwise those of the track that owns
 * the list.
 */
#include "core/pianoroll/piano_roll_edits.h"

#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/pianoroll/CPianoRollModel.h"
#include "core/document/CUndoManager.h"
#include "core/styleeditor/musician_pages.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "core/styles/style_records.h"

#include <algorithm>

void piano_roll_record_undo(CPianoRollModel& model, const char* name) {
    CSong* song = model.m_song;
    if (!song || !song->m_undo_manager) return;
    if (model.riff_mode()) {
        song->m_undo_manager->add_riff_item(name, model.riff());
        return;
    }
    const int track = song->index_of_event_list_track(model.m_list);
    // A list no track owns records nothing, and the callers are not told: their edit goes ahead
    // without an undo item.
    if (track < 0) return;
    // The index list serves as an argument for this one call: it names the single track to save
    // and is emptied again straight after.
    song->m_work_track_indices = {std::uint32_t(track)};
    song->m_undo_manager->add_song_item(UNDO_LISTED_TRACKS, name, song);
    song->m_work_track_indices.clear();
}

namespace {

// The events a nudge or delete touches: [from, to) of the time selection in track mode,
// else the marked events, else (all = true) every event.
struct TOUCHED {
    // The fields rank in this order: a time selection hides any marks, and marks hide the all
    // case.
    bool by_time = false;
    std::uint32_t from = 0, to = 0;
    bool marked = false;
    bool all = false;

    bool contains(const EVENT32& ev) const {
        if (by_time) return ev.clocks >= from && ev.clocks < to;
        if (marked) return (ev.flags & EVF_SELECTED) != 0;
        return all;
    }
};

TOUCHED touched_events(const CPianoRollModel& model) {
    TOUCHED t;
    if (model.song_has_selection()) {
        t.by_time = true;
        t.from = model.m_song->get_select_from();
        t.to = model.m_song->get_select_to();
    } else if (model.m_list->has_selected()) {
        t.marked = true;
    } else {
        t.all = true;
    }
    return t;
}

const char* nudge_undo_name(PIANO_ROLL_NUDGE kind) {
    switch (kind) {
        case PR_NUDGE_DURATIONS: return "Change Event Durations";
        case PR_NUDGE_VELOCITIES: return "Change Event Velocities";
        case PR_NUDGE_TIMES: return "Change Event Times";
    }
    return "";
}

}  // namespace

bool piano_roll_nudge(CPianoRollModel& model, PIANO_ROLL_NUDGE kind, int delta) {
    CEventList* list = model.m_list;
    if (!list || list->count() < 2) return false;
    const TOUCHED touched = touched_events(model);
    piano_roll_record_undo(model, nudge_undo_name(kind));
    const int min_duration = std::clamp(g_settings_values.event_list_min_allowed_duration, 1, 65535);
    bool moved = false;
    for (uint32_t i = 0; i < list->count(); ++i) {
        EVENT32& ev = (*list)[i];
        if (ev.status == EV_END_OF_TRACK) break;
        // Leaving early relies on the list being in clock order. Time nudges write new clocks
        // during this loop, but only to entries already passed, so the order ahead still holds.
        if (touched.by_time && ev.clocks >= touched.to) break;
        if (!is_note_on_status(ev.status) || !touched.contains(ev)) continue;
        switch (kind) {
            case PR_NUDGE_DURATIONS: ev.dur = std::uint16_t(std::clamp(int(ev.dur) + delta, min_duration, 65535)); break;
            // The floor is 1 because a MIDI note-on with velocity 0 counts as a note-off.
            case PR_NUDGE_VELOCITIES: ev.data2 = std::uint8_t(std::clamp(int(ev.data2) + delta, 1, 127)); break;
            case PR_NUDGE_TIMES: {
                // The sum is taken in 64 bits so that a move before the start stops at 0 instead
                // of wrapping: clock 5 with delta -10 gives -5, then 0.
                const std::int64_t clocks = std::max<std::int64_t>(std::int64_t(ev.clocks) + delta, 0);
                moved = moved || std::uint32_t(clocks) != ev.clocks;
                ev.clocks = std::uint32_t(std::min<std::int64_t>(clocks, 0xFFFFFFFE));
                break;
            }
        }
    }
    // Sorting waits until the loop is done, since reordering inside it could skip a note or move
    // it twice. The end marker is fixed afterwards because a late note may have passed it.
    if (moved) {
        list->sort_by_clocks();
        list->fix_end_of_track();
    }
    return true;
}

bool piano_roll_delete(CPianoRollModel& model) {
    CEventList* list = model.m_list;
    if (!list || list->count() < 2) return false;
    const TOUCHED touched = touched_events(model);
    // Unlike a nudge, a delete never falls back to the whole list.
    if (touched.all) return false;
    CWaitCursor wait;
    piano_roll_record_undo(model, "Delete Event(s)");
    // The end of the selection is exclusive, so the last clock handed over is one less: a
    // selection from 96 to 192 passes 96 and 191.
    if (touched.by_time) list->remove_range(touched.from, touched.to - 1, true);
    else list->remove_selected();
    return true;
}

bool piano_roll_audition_message(const CPianoRollModel& model, std::uint8_t status, std::uint8_t data1,
                                 std::uint8_t data2, std::uint8_t& port, EVENT32& message) {
    message = EVENT32{};
    message.status = status;
    message.data1 = std::uint8_t(clamp_7bit(data1));
    message.data2 = std::uint8_t(clamp_7bit(data2));
    if (model.riff_mode()) {
        // The upper four bits keep the message kind and the lower four take the audition channel:
        // status 0x93 with channel 15 becomes 0x9F.
        if (status_has_channel(status)) message.status = std::uint8_t((status & 0xF0) | (model.m_audition_channel & 0x0F));
        port = model.m_audition_port;
        return true;
    }
    const CSongTrack* track = model.m_song ? model.m_song->find_track_by_event_list(model.m_list) : nullptr;
    if (!track) return false;
    if (status_has_channel(status)) {
        const std::uint8_t channel = track->m_channel > 15 ? 0 : track->m_channel;
        message.status = std::uint8_t((status & 0xF0) | channel);
        // Only notes are transposed, as data1 of other channel messages is not a pitch; for a
        // control change it is the controller number.
        if (is_note_status(status)) message.data1 = std::uint8_t(clamp_7bit(int(data1) + model.m_song->m_song_transpose));
    }
    port = track->m_port;
    return true;
}

void piano_roll_prepare_riff_audition(CPianoRollModel& model) {
    if (!model.riff_mode() || !model.m_song) return;
    const AUDITION_PLACE place = prepare_musician_audition(model.m_song, model.musician(), 0, 15, TRACK_NO_BANK, 255,
                                                           g_settings_values.style_editor_riff_piano_roll_keys_level);
    model.m_audition_port = place.port;
    model.m_audition_channel = place.channel;
}
