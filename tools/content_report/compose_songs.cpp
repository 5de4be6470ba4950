// The songs of the report: a band style placed at measure 1 over a progression and
// composed with a seed, as the Compose command does, with the riffs each musician drew.
#include "content_report.h"

#include "core/compose/CMainComposer.h"
#include "core/compose/compose_driver.h"
#include "core/platform/platform_rand.h"
#include "song_templates.h"

#include <algorithm>
#include <cmath>

namespace content_report {

const std::vector<PROGRESSION>& progressions() {
    static const std::vector<PROGRESSION> list = {
        {"pop", {"C", "G", "Am", "F"}, 16, {8, 16}},
        {"blues", {"F7", "Bb7", "F7", "F7", "Bb7", "Bb7", "F7", "F7", "C7", "Bb7", "F7", "C7"}, 24, {12, 24}},
        {"jazz",
         {"Dm9", "G13", "Cmaj9", "C6", "Cm9", "F13", "Bbmaj9", "Bb6", "Dm9,G13", "Cmaj9", "Cm9,F13", "Bbmaj9"},
         16, {8, 16}},
        {"minor", {"Am", "Dm", "E7", "Am", "F", "Dm", "E7", "Am"}, 16, {8, 16}},
    };
    return list;
}

namespace {

struct RIFF_OWNER {
    uint32_t musician_id;
    std::string groove, riff;
};

// Every groove riff of the song's store by its id.
std::map<uint32_t, RIFF_OWNER> groove_riffs(CSong& song) {
    std::map<uint32_t, RIFF_OWNER> out;
    for (BAND_STYLE& band : song.m_isr_song->band_styles)
        for (MUSICIAN_STYLE& m : band.musicians)
            for (VORBIN_STYLE& g : m.grooves)
                for (RIFF& r : g.riffs) out[r.id] = {m.id, g.name, r.name};
    return out;
}

// The track a musician's notes land on: its own, or the drum fill track.
const CSongTrack* track_of(CSong& song, const MUSICIAN_STYLE& m) {
    if (m.composer_type == COMPOSER_DRUM_FILL) return song.m_tracks.find_drum_fill_track(false);
    return song.find_track_by_id(m.track_id);
}

// The track's notes with the pitch a listener hears: a slide or bend into a note starts
// on another key and moves to its pitch with the wheel (range set by RPN 0, else 2);
// the pitch is taken three quarters through the note, where a slide has arrived.
std::vector<NOTE> heard_notes(const CEventList& list) {
    struct BEND {
        uint32_t clock;
        uint8_t channel;
        double semitones;
    };
    std::vector<BEND> bends;
    int range[16], msb[16], lsb[16];
    std::fill(std::begin(range), std::end(range), 2);
    std::fill(std::begin(msb), std::end(msb), 127);
    std::fill(std::begin(lsb), std::end(lsb), 127);
    for (uint32_t e = 0; e < list.count(); ++e) {
        const EVENT32& ev = list[e];
        const uint8_t ch = ev.status & 0x0F;
        if ((ev.status & 0xF0) == EV_CONTROLLER) {
            if (ev.data1 == 101) msb[ch] = ev.data2;
            if (ev.data1 == 100) lsb[ch] = ev.data2;
            if (ev.data1 == 6 && msb[ch] == 0 && lsb[ch] == 0) range[ch] = ev.data2;
        } else if ((ev.status & 0xF0) == EV_PITCH_BEND) {
            bends.push_back({ev.clocks, ch, ((ev.data1 | ev.data2 << 7) - 8192) * range[ch] / 8192.0});
        }
    }
    std::vector<NOTE> out;
    for (uint32_t e = 0; e < list.count(); ++e) {
        const EVENT32& ev = list[e];
        if (!is_note_on_status(ev.status)) continue;
        const uint32_t settled = ev.clocks + ev.dur * 3 / 4;
        const uint8_t channel = ev.status & 0x0F;
        long bend = 0;
        for (const BEND& b : bends)
            if (b.channel == channel && b.clock <= settled) bend = std::lround(b.semitones);
        // Heard from the last wheel move onto that pitch: before it the note was on its way.
        uint32_t heard = ev.clocks;
        bool away = false;
        for (const BEND& b : bends) {
            if (b.channel != channel || b.clock > settled) continue;
            const bool there = std::lround(b.semitones) == bend;
            if (b.clock <= ev.clocks) away = !there;
            else if (!there) away = true;
            else if (away) heard = b.clock, away = false;
        }
        const int pitch = std::clamp(ev.data1 + static_cast<int>(bend), 0, 127);
        out.push_back({ev.clocks, ev.clocks + ev.dur, ev.data1, ev.data2, static_cast<uint8_t>(pitch), heard});
    }
    return out;
}

}  // namespace

COMPOSED_SONG compose_band_style(const std::string& band_style_path, const PROGRESSION& progression, unsigned seed) {
    COMPOSED_SONG out;
    content::STYLE_SONG_PLAN plan;
    plan.band_style_path = band_style_path;
    plan.measures = progression.measures;
    plan.chords = progression.chords;
    plan.fill_measures = progression.fills;
    out.band = &content::build_style_song(*out.song, plan);
    out.measures = progression.measures;
    out.measure_clocks = out.band->measure_clocks;
    CSong& song = *out.song;
    song.m_progression_composer_enabled = 0;

    // The riff marks of each composer's stream: (riff id, clock).
    std::vector<std::pair<uint32_t, uint32_t>> drawn;
    g_compose_engine.main_composed = [&](const CMainComposer& c) {
        const CCompEventList& stream = c.m_riff_stream;
        for (uint32_t i = 0; i < stream.count(); ++i)
            if (stream[i].status == EV_RIFF && event_id(stream[i])) drawn.emplace_back(event_id(stream[i]), stream[i].clocks);
    };
    plat::srand(seed);
    song.compose(COMPOSE_ALL_TRACKS, song.m_punch_in, song.m_punch_out, song.m_punch_in, song.m_punch_out, "Compose");
    g_compose_engine.main_composed = nullptr;

    const std::map<uint32_t, RIFF_OWNER> owners = groove_riffs(song);
    for (int i = 0; i < song.m_tracks.get_size(); ++i) {
        const CSongTrack& t = *song.m_tracks.get_at(i);
        PART part;
        part.notes = heard_notes(t.m_event_list);
        if (part.notes.empty()) continue;
        part.name = t.m_name;
        part.composer_type = t.m_composer_type == TRACK_NO_TYPE ? -1 : t.m_composer_type;
        part.channel = t.m_channel;
        part.drums = t.is_drum_track();
        for (const MUSICIAN_STYLE& m : out.band->musicians) {
            if (track_of(song, m) != &t) continue;
            part.musician = m.name;
            if (m.composer_type == COMPOSER_HARMONY) {
                part.low = m.harmony.low_note;
                part.high = m.harmony.high_note;
            } else if (!t.is_drum_track()) {
                part.low = std::min(m.groove_note_low, m.voicing_note_low) + m.transpose;
                part.high = std::max(m.groove_note_high, m.voicing_note_high) + m.transpose;
            }
            for (const auto& [id, clock] : drawn) {
                const auto owner = owners.find(id);
                if (owner != owners.end() && owner->second.musician_id == m.id)
                    part.pieces.push_back({clock, owner->second.groove, owner->second.riff});
            }
        }
        std::stable_sort(part.pieces.begin(), part.pieces.end(),
                         [](const PIECE& a, const PIECE& b) { return a.clock < b.clock; });
        out.parts.push_back(std::move(part));
    }
    return out;
}

}  // namespace content_report
