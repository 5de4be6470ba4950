/*
 * Fills a chord recognition from a song: options first, then the notes of the selected tracks,
 * filtered by clock and pitch. Each track's events are picked into a vector and merged into the
 * chord list; a bass list is filled likewise when the root comes from a bass track. The tempo and
 * time signature lists are passed by address, so the song must outlive their use by the
 * recognition.
 */
#include "core/compose/track_chord_sources.h"

#include "core/compose/CTrackChordRecognition.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"

#include <vector>

namespace {

// assign and merge get a bare pointer, so the copy is closed with an end-of-track event at the
// last event's clock; events must therefore come in clock order.
void merge_into(CEventList& list, const std::vector<EVENT32>& events) {
    if (events.empty()) return;
    std::vector<EVENT32> terminated = events;
    EVENT32 end{};
    make_end_of_track(end, events.back().clocks);
    terminated.push_back(end);
    if (list.is_empty())
        list.assign(terminated.data());
    else
        list.merge(terminated.data(), false);
}

}  // namespace

void load_track_chord_sources(CSong& song, const CREATE_CHORDS_SETTINGS& settings,
                              CTrackChordRecognition& recognition) {
    recognition.m_root_method = settings.root_method > 2 ? int32_t{ROOT_GUESSED} : int32_t{settings.root_method};
    recognition.m_tempo_map = &song.m_tempo_list;
    recognition.m_time_sigs = &song.m_time_sig_list;
    recognition.m_keep_repeated = settings.score_repeated;
    recognition.m_accept_sevenths = settings.score_sevenths;
    recognition.m_notes_required = settings.notes_required;
    // Emptied first, so that a repeated load doesn't add to the notes of an earlier one.
    recognition.m_chord_notes.free_events();
    recognition.m_bass_notes.free_events();

    for (uint32_t id : settings.chord_track_ids) {
        CSongTrack* track = song.find_track_by_id(id);
        if (!track) continue;
        std::vector<EVENT32> picked;
        const CEventList& list = track->m_event_list;
        for (uint32_t i = 0; i < list.count(); ++i) {
            const EVENT32& ev = list[i];
            // Stopping at the first clock past thru relies on a list sorted by clock. Events
            // exactly at from or thru are still taken.
            if (ev.status == EV_END_OF_TRACK || ev.clocks > settings.thru) break;
            if (ev.clocks < settings.from) continue;
            const bool note = is_note_status(ev.status) && ev.data1 >= settings.chord_low && ev.data1 <= settings.chord_high;
            // Controller 64 is the MIDI sustain pedal; its number isn't a pitch, so the chord note
            // range doesn't apply.
            const bool pedal = is_controller_status(ev.status) && ev.data1 == 64;
            if (note || pedal) picked.push_back(ev);
        }
        merge_into(recognition.m_chord_notes, picked);
    }

    // For other root methods, or an id that finds no track, the bass list stays empty. Pedal
    // events aren't collected here.
    if (recognition.m_root_method == ROOT_FROM_BASS_TRACK) {
        if (CSongTrack* track = song.find_track_by_id(settings.bass_track_id)) {
            std::vector<EVENT32> picked;
            const CEventList& list = track->m_event_list;
            for (uint32_t i = 0; i < list.count(); ++i) {
                const EVENT32& ev = list[i];
                if (ev.status == EV_END_OF_TRACK || ev.clocks > settings.thru) break;
                if (ev.clocks >= settings.from && is_note_status(ev.status) && ev.data1 >= settings.bass_low &&
                    ev.data1 <= settings.bass_high)
                    picked.push_back(ev);
            }
            merge_into(recognition.m_bass_notes, picked);
        }
    }
}

const char* create_chords_error_text(int error) {
    switch (error) {
        case TRACK_CHORDS_NO_CHORD_NOTES:
            return "There were no rhythm events found to create chords from. This can happen if you failed to select "
                   "at least one rhythm track or if the rhythm track(s) that you did select does not contain any notes "
                   "in the specified chord note range.";
        case TRACK_CHORDS_NO_BASS_NOTES:
            return "Bass track mode was specified but no bass notes could be found. This can happen if you failed to "
                   "select a bass track or if the bass track that you did select does not contain any notes in the "
                   "specified bass note range.a non-existent or empty bass track was selected.";
        default:
            return "Unknown CTrackChordRecognition error";
    }
}
