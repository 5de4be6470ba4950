// Compiling a riff of 1,000 notes (eighth notes, three-note chords every measure and a
// bend gesture every fourth note), with the work list loaded each time as callers do.
#include "core/platform/platform_rand.h"
#include "core/styles/CRiffCompiler.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int NOTES = 1000;

std::vector<EVENT32> make_events() {
    plat::srand(7);
    std::vector<EVENT32> events;
    EVENT32 e{};
    uint32_t clock = 0;
    for (int i = 0; i < NOTES; ++i) {
        const bool chord = i % 8 == 0 && i + 3 <= NOTES;
        const int count = chord ? 3 : 1;
        for (int k = 0; k < count; ++k) {
            const uint8_t pitch = static_cast<uint8_t>(chord ? 48 + 4 * k : 55 + plat::rand() % 24);
            make_note_on(e, 0, clock, pitch, 100, 0);
            e.dur = chord ? 230 : 55;
            events.push_back(e);
        }
        i += count - 1;
        if (i % 4 == 1) {
            make_pitch_bend(e, 0, clock + 10, static_cast<uint16_t>(8192 + plat::rand() % 2000));
            events.push_back(e);
            make_pitch_bend(e, 0, clock + 40, 8192);
            events.push_back(e);
        }
        clock += 60;
    }
    return events;
}

void run(benchmark::State& state, uint8_t kind) {
    const std::vector<EVENT32> events = make_events();
    RIFF riff{};
    riff.end = static_cast<uint32_t>(events.back().clocks + 480);
    riff.bender_range = 2;
    riff.events.append(1, 1);
    make_end_of_track(riff.events[0], riff.end);
    COMPILER_SETUP setup{};
    setup.compile_kind = kind;
    setup.compile_flags = CSF_COMPILE_NOTES | CSF_COMPILE_PITCH_BENDS;
    setup.pitch_holding_clocks = 60;
    setup.pitch_in_motion_clocks = 10;
    setup.bend_slope_threshold = 100;
    uint32_t compiled_events = 0;
    for (auto _ : state) {
        CEventList work;
        for (const EVENT32& ev : events) work.append(ev);
        riff.flags1 = 0;
        CRiffCompiler compiler;
        COMPILER_SETUP s = setup;
        if (compiler.compile_event_list(riff, s, work) != 0) {
            state.SkipWithError(compiler.error_text.c_str());
            break;
        }
        compiled_events = work.count();
        benchmark::DoNotOptimize(work.events());
    }
    state.counters["events_in"] = double(events.size());
    state.counters["events_out"] = compiled_events;
    state.SetItemsProcessed(state.iterations() * NOTES);
}

// Chord-based fixup notes with relative bends: the bender zones are built too.
void BM_CompileFixupWithZones(benchmark::State& state) { run(state, COMPILE_KIND_FIXUP); }
BENCHMARK(BM_CompileFixupWithZones)->Unit(benchmark::kMicrosecond);

// Voicing notes: the notes are split into groups of overlapping notes.
void BM_CompileVoicingGroups(benchmark::State& state) { run(state, 4); }
BENCHMARK(BM_CompileVoicingGroups)->Unit(benchmark::kMicrosecond);

}  // namespace
