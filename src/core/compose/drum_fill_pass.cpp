// The drum-fill pass of a compose: for every marked measure of the punch range, a fill
// by the band style's drum-fill musician over the end of the measure in the "Drum
// Fills" track, crash cymbals at its edges by chance, and the other drummers silent
// while it plays.
#include "core/compose/compose_driver.h"

#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/midi/style_patch_lookups.h"
#include "core/platform/platform_rand.h"
#include "core/song/CSong.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

namespace {

// Seconds within which a Drum Fills track counts as made by this compose.
constexpr std::time_t NEW_FILL_TRACK_SECONDS = 5;

bool has_real_events(const CEventList& list) {
    for (uint32_t i = 0; i < list.count(); ++i)
        if (list[i].status != EV_END_OF_TRACK) return true;
    return false;
}

void insert_crash(CEventList& list, uint32_t clock, uint8_t note, uint8_t velocity, bool after) {
    EVENT32 ev{};
    ev.clocks = clock;
    ev.status = EV_NOTE_ON;
    ev.data1 = note;
    ev.data2 = velocity;
    ev.dur = static_cast<uint16_t>(std::clamp(g_settings_values.composer_drum_fill_inserted_crash_duration, 0, 0xFFFF));
    list.insert(ev, after);
}

// The stretches of every fill, by the drum track they silence: each track loses them
// all at once when the pass ends, in one pass over its events.
using SILENCES = std::vector<std::pair<CSongTrack*, std::vector<CLOCK_RANGE>>>;

void add_silence(SILENCES& silences, CSongTrack* track, uint32_t p, uint32_t e) {
    auto it = std::find_if(silences.begin(), silences.end(), [&](const auto& s) { return s.first == track; });
    if (it == silences.end()) it = silences.insert(silences.end(), {track, {}});
    it->second.push_back({p, e - 1});
}

// The ranges sorted, those that overlap or touch made one.
std::vector<CLOCK_RANGE> merged(std::vector<CLOCK_RANGE> ranges) {
    std::sort(ranges.begin(), ranges.end(), [](const CLOCK_RANGE& a, const CLOCK_RANGE& b) { return a.from < b.from; });
    std::vector<CLOCK_RANGE> out;
    for (const CLOCK_RANGE& r : ranges) {
        if (!out.empty() && r.from <= uint64_t{out.back().thru} + 1)
            out.back().thru = std::max(out.back().thru, r.thru);
        else
            out.push_back(r);
    }
    return out;
}

// The band style's other drummers that leave room for fills lose their events of [p, e).
void silence_other_drummers(CSong& song, BAND_STYLE& band, const CSongTrack* fills, uint32_t p, uint32_t e,
                            SILENCES& silences) {
    for (const MUSICIAN_STYLE& o : band.musicians) {
        if (o.composer_type == COMPOSER_DRUM_FILL || !o.remove_from_drum_fills || o.track_mode == TRACK_MODE_KEEP)
            continue;
        CSongTrack* t = song.find_track_by_id(o.track_id);
        if (!t || t == fills || !t->is_style_track()) continue;
        add_silence(silences, t, p, e);
        for (uint32_t id : t->m_linked_track_ids) {
            CSongTrack* voice = song.find_track_by_id(id);
            if (voice && voice != t && voice->is_style_track() && voice->m_compose_mode != TRACK_MODE_KEEP)
                add_silence(silences, voice, p, e);
        }
    }
}

// What plays beside the fills: the tracks other than the fills' own, as the pass finds
// them (it adds no note to them).
struct BAND_AROUND_FILLS {
    bool plays = false;
    uint32_t last_note = 0;                 // the clock of the last note the band starts
    std::vector<const CEventList*> drums;   // the drum tracks

    BAND_AROUND_FILLS(CSong& song, const CSongTrack* fills) {
        for (int i = 0; i < song.m_tracks.get_size(); ++i) {
            const CSongTrack* t = song.m_tracks.get_at(i);
            if (t == fills) continue;
            const CEventList& list = t->m_event_list;
            for (uint32_t e = list.count(); e-- > 0;)
                if (is_note_on_status(list[e].status)) {
                    last_note = plays ? std::max(last_note, list[e].clocks) : list[e].clocks;
                    plays = true;
                    break;
                }
            if (t->is_drum_track()) drums.push_back(&list);
        }
    }
    bool plays_from(uint32_t clock) const { return plays && last_note >= clock; }
};

// The crash that ends a fill opens what follows it: none where the band has stopped, and
// none where a drummer already crashes on the next downbeat (two crashes a tick apart flam).
bool wants_ending_crash(const BAND_AROUND_FILLS& band, uint32_t end, uint32_t vicinity, const MUSICIAN_STYLE& m,
                        const uint8_t* drum_map) {
    if (!band.plays_from(end)) return false;
    const uint32_t to = end - 1 + vicinity;
    for (const CEventList* drums : band.drums)
        if (drum_fill_crash_between(*drums, end, to, m, drum_map)) return false;
    return true;
}

}  // namespace

void run_drum_fill_pass(CSong& song, COMPOSE_STATE& state, uint32_t punch_from, uint32_t punch_thru) {
    const SETTINGS_VALUES& s = g_settings_values;
    song.m_drum_fill_list.snap_to_measures(song.m_time_sig_list);

    CSongTrack* fills = song.m_tracks.find_drum_fill_track(true);
    if (!fills) return;  // no blank track to make one
    if (std::time(nullptr) - song.m_tracks.m_drum_fills_created < NEW_FILL_TRACK_SECONDS)
        song.m_style_tracks_added = 1;

    CMeasureItemEventList& items = song.m_drum_fill_list;
    const uint32_t first_measure = song.m_time_sig_list.measure_start_at(punch_from);
    uint32_t index = 0;
    while (index < items.count() && items[index].status != EV_END_OF_TRACK && items[index].clocks < first_measure)
        ++index;
    if (index >= items.count() || items[index].status == EV_END_OF_TRACK) return;
    if (!song.m_band_style_list.find_prev_of_kind(0xFFFFFFFFu, EV_BAND_STYLE)) return;
    if (!song.m_isr_song || song.m_isr_song->band_style_count() == 0) return;

    const uint8_t* drum_map = get_style_patch_drum_map(fills->m_style_patch_name);
    const BAND_AROUND_FILLS band_around(song, fills);
    SILENCES silences;
    for (; index < items.count(); ++index) {
        const EVENT32 item = items[index];
        if (item.status == EV_END_OF_TRACK || item.clocks > punch_thru) break;
        if (item.status != EV_MEASURE_ITEM) continue;

        COMPOSE_PARAMETERS p = state.params;
        p.alignment_clocks = song.m_alignment_clocks;
        p.drum_note_map = drum_map;

        const EVENT32* change = song.m_band_style_list.find_prev_of_kind(item.clocks, EV_BAND_STYLE);
        BAND_STYLE* band = change ? song.find_band_style(event_id(*change)) : nullptr;
        MUSICIAN_STYLE* m = CSong::find_drum_fill_musician(band);
        if (!m || m->drum_fill.disabled || m->track_mode == TRACK_MODE_ERASE || m->track_mode == TRACK_MODE_KEEP)
            continue;
        m->groove_note_low = 48;
        m->groove_note_high = 72;
        m->voicing_note_low = 48;
        m->voicing_note_high = 72;

        CCompEventList musicians;
        musicians.append_musician_style(0, m->id);
        p.musician_list = &musicians;

        uint32_t measure = 0;
        const uint32_t f = song.get_drum_fill_length(&item, &measure, true);
        if (f == 0) continue;
        const uint32_t length = std::max<uint32_t>(2 * f, static_cast<uint32_t>(std::max(
                                                                 0, s.composer_drum_fill_min_length_to_compose)));
        p.from = 0;
        p.thru = length - 1;

        CEventList composed(true, EVENT_ALLOC_HEAP);
        const COMPOSER_STATUS st = compose_track_with_main_composer(p, 1, 0, composed);
        if (st.result == 0) {
            state.failed = true;
            warning_box(composer_failure_text(st));
            break;
        }
        if (!has_real_events(composed)) continue;

        // The fill ends where the next measure starts.
        const uint32_t start = item.clocks + measure - f;
        const uint32_t end = start + f;

        // Take the f clocks before the composer's last riff start.
        uint32_t window_from = 0;
        const EVENT32* riff = composed.find_last_of_kind(EV_RIFF, true);
        if (riff && riff->clocks != 0) {
            const uint32_t r = riff->clocks;
            if (r < f)
                composed.shift_from(static_cast<int32_t>(f - r), 0);
            else
                window_from = r - f;
        }
        composed.remove_events_of_status(EV_RIFF, false);
        CEventList& track = fills->m_event_list;
        track.paste(composed.count() ? composed.events() : nullptr, window_from, window_from + f - 1, start, 1, true);

        const int window = s.composer_drum_fill_crash_vicinity_detection_clocks;
        const uint32_t vicinity = static_cast<uint32_t>(std::max(0, window));
        if (plat::rand() % 100 < m->drum_fill.start_crash_pct &&
            !drum_fill_crash_near(track, start, vicinity, *m, drum_map))
            insert_crash(track, start, choose_drum_fill_crash_note(p, *m), m->drum_fill.crash_velocity, false);
        if (plat::rand() % 100 < m->drum_fill.end_crash_pct &&
            !drum_fill_crash_near(track, end - 1, vicinity, *m, drum_map) &&
            wants_ending_crash(band_around, end, vicinity, *m, drum_map))
            insert_crash(track, end - 1, choose_drum_fill_crash_note(p, *m), m->drum_fill.crash_velocity, true);

        silence_other_drummers(song, *band, fills, start, end, silences);
        state.events_changed = true;
    }
    for (auto& [track, ranges] : silences) track->m_event_list.remove_ranges(merged(std::move(ranges)));
    if (state.log) state.log("finished composing drum fills\n");
}
