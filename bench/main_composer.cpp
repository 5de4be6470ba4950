// Composing 64 measures of 4/4 for one musician: a groove of two compiled riffs over a
// chord change every measure (bass line with fixup notes; rhythm part with voicings).
#include "core/compose/CMainComposer.h"
#include "core/model/CChordEventList.h"
#include "core/model/CKeySigEventList.h"
#include "core/model/CTempoEventList.h"
#include "core/model/CTimeSigEventList.h"
#include "core/platform/platform_rand.h"
#include "core/styles/CRiffCompiler.h"
#include "core/song/CSong.h"
#include "core/styles/default_voicings.h"
#include "core/styles/voicing_tables.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Measures CMainComposer on a song that is built once per benchmark run, outside the timed loop.
// Song creates one band style with one musician, whose single groove holds two riffs, and fills
// the chord list. Each iteration then makes a new composer, points it at the song's lists through
// Song::fill and composes the whole range. The composer works on pointers into Song, so Song has
// to outlive it.
constexpr uint32_t MEASURES = 64;

EVENT32 note(uint32_t clocks, uint8_t number, uint16_t dur) {
    EVENT32 e{};
    e.clocks = clocks;
    e.status = EV_NOTE_ON;
    e.data1 = number;
    e.data2 = 100;
    e.dur = dur;
    return e;
}

void load_riff(RIFF& r, const std::vector<EVENT32>& events, uint8_t kind) {
    r.events.clear();
    // One entry more than the notes, for the end-of-track event written at clock 480, the end of
    // the one-measure riff.
    r.events.append(events.size() + 1, 1);
    for (std::size_t i = 0; i < events.size(); ++i) r.events[i] = events[i];
    make_end_of_track(r.events[events.size()], 480);
    r.start = 0;
    r.end = 480;
    r.bender_range = 12;
    r.compiler_setup = COMPILER_SETUP{};
    r.compiler_setup.compile_kind = kind;
    r.compiler_setup.compile_flags = CSF_COMPILE_NOTES;
    r.compiler_setup.pitch_holding_clocks = 60;
    r.compiler_setup.pitch_in_motion_clocks = 10;
    r.compiler_setup.bend_slope_threshold = 100;
    // Compiling comes last because the riff is its only argument: events, range and compiler
    // settings must already be in place.
    CRiffCompiler::compile_riff(r);
}

struct Song {
    std::unique_ptr<CSong> song = std::make_unique<CSong>();
    CCompEventList musicians;

    explicit Song(bool rhythm) {
        // The voicing table is global while a Song is built for each run, so a non-empty name
        // marks it as already built. The note limits are set before the voicings are built, and
        // expansion works on the built table.
        if (!g_default_voicing_table.name[0]) {
            std::strcpy(g_default_voicing_table.name, "Default");
            g_default_voicing_table.low_note = 40;
            g_default_voicing_table.high_note = 64;
            build_default_voicings(g_default_voicing_table);
            expand_voicing_table(g_default_voicing_table);
        }
        CSong& s = *song;
        s.add_band_styles(1);
        // Each level is added to its parent before its address is taken: band, musician, groove,
        // then riffs.
        BAND_STYLE* band = &s.m_isr_song->band_styles[0];
        s.add_musicians(band, 1, rhythm ? MUSICIAN_RHYTHM_1 : MUSICIAN_BASS, -1);
        MUSICIAN_STYLE* m = &band->musicians[0];
        s.add_grooves(m, 1);
        VORBIN_STYLE& g = m->grooves[0];
        s.add_riffs(&g, 2);
        if (rhythm) {
            load_riff(g.riffs[0], {note(0, 60, 200), note(0, 64, 200), note(0, 67, 200), note(0, 72, 200),
                                   note(240, 60, 200), note(240, 64, 200), note(240, 67, 200), note(240, 72, 200)},
                      7);
            // A broken chord whose notes all end at clock 470, for example 120 + 350 and 360 +
            // 110. The first riff strikes the four notes together at 0 and 240 instead.
            load_riff(g.riffs[1], {note(0, 60, 470), note(120, 64, 350), note(240, 67, 230), note(360, 72, 110)}, 3);
        } else {
            load_riff(g.riffs[0], {note(0, 36, 100), note(120, 40, 100), note(240, 43, 100), note(360, 45, 100)}, 12);
            load_riff(g.riffs[1], {note(0, 36, 220), note(240, 43, 220)}, 12);
        }
        s.m_band_style_list.append_band_style(0, band->id);
        musicians.append_musician_style(0, m->id);
        s.m_tempo_list.ensure_default_tempo();
        s.m_time_sig_list.ensure_start_time_sig();
        s.m_key_sig_list.ensure_start_key_sig();
        const uint8_t roots[8] = {0, 9, 5, 7, 0, 2, 7, 0};
        const uint8_t types[8] = {CHORD_MAJOR, CHORD_MINOR, CHORD_MAJOR, CHORD_7, CHORD_MAJOR, CHORD_M7, CHORD_7,
                                  CHORD_MAJOR};
        // The eight-chord pattern repeats eight times, with the root as bass. For example, i = 9
        // puts a minor chord on root 9 at clock 4320.
        for (uint32_t i = 0; i < MEASURES; ++i) {
            EVENT32 ev{};
            ev.clocks = i * 480;
            ev.status = EV_CHORD;
            ev.data1 = roots[i % 8];
            ev.data2 = types[i % 8];
            set_chord_bass(ev, roots[i % 8]);
            s.m_chord_list.append(ev);
        }
    }

    void fill(CMainComposer& c) {
        CSong& s = *song;
        c.m_song = &s;
        c.m_from = 0;
        // The last clock of measure 64, 30719, one before the next measure would begin.
        c.m_thru = MEASURES * 480 - 1;
        c.m_band_style_list = &s.m_band_style_list;
        c.m_musician_list = &musicians;
        c.m_tempo_list = &s.m_tempo_list;
        c.m_time_sig_list = &s.m_time_sig_list;
        c.m_key_sig_list = &s.m_key_sig_list;
        c.m_chord_list = &s.m_chord_list;
    }
};

void compose_64_measures(benchmark::State& state) {
    Song song(state.range(0) != 0);
    uint32_t events = 0;
    for (auto _ : state) {
        CMainComposer c;
        song.fill(c);
        // Reseeding gives each iteration the same plat random sequence, so repeated runs compose
        // from the same starting state.
        plat::srand(1);
        if (c.compose(1, 0) != 1) state.SkipWithError("compose failed");
        events = c.m_output.count();
        benchmark::DoNotOptimize(events);
    }
    // The count comes from the last iteration's output, not a sum over all of them.
    state.counters["events"] = events;
}

}  // namespace

// Argument 0 composes the bass musician and 1 the rhythm musician.
BENCHMARK(compose_64_measures)->Arg(0)->Arg(1)->ArgNames({"rhythm"})->Unit(benchmark::kMicrosecond);
