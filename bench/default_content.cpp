// The composers on the shipped band styles (the generated content of the build tree):
// placing a 6-musician style on every 8th measure of a 500-measure, 64-track song; the
// articulation pass, the groove pass with a dense rhythm riff, the transition pass and a
// whole compose(1, 1) of one track over 128 measures; and composing all tracks of 128
// measures with a 5-musician style and drum fills.
#include "core/compose/CMainComposer.h"
#include "core/fileio/style_files.h"
#include "core/midi/device_files.h"
#include "core/midi/style_patches.h"
#include "core/model/random_pool.h"
#include "core/platform/platform_rand.h"
#include "core/song/CSong.h"
#include "song_templates.h"
#include "core/styles/voicing_tables.h"

#include "shipped_tables.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// A song on a shipped band style placed at measure 1, C-Am-F-G, fills every 8 measures.
std::unique_ptr<CSong> styled_song(const char* band_style, uint32_t measures, BAND_STYLE*& band) {
    auto song = std::make_unique<CSong>();
    content::STYLE_SONG_PLAN plan;
    plan.band_style_path = std::string(VORBEL_CONTENT_DIR) + "/Band Styles/" + band_style + ".bsty";
    plan.measures = measures;
    plan.chords = {"C", "Am", "F", "G"};
    // Fills land on measures 8, 16, 24 and so on: 16 of them in 128 measures, 62 in 500, the last
    // at 496.
    for (uint32_t m = 8; m <= measures; m += 8) plan.fill_measures.push_back(m);
    band = &content::build_style_song(*song, plan);
    return song;
}

// Returns the first musician of that name, or null if the style has none. The pointer refers to
// the band's own entry, so changes made through it change the style.
MUSICIAN_STYLE* musician_named(BAND_STYLE& band, const char* name) {
    for (MUSICIAN_STYLE& m : band.musicians)
        if (std::string(m.name) == name) return &m;
    return nullptr;
}

// One musician of a style over 128 measures, ready for CMainComposer.
struct OneTrack {
    static constexpr uint32_t MEASURES = 128;
    std::unique_ptr<CSong> song;
    BAND_STYLE* band = nullptr;
    MUSICIAN_STYLE* musician = nullptr;
    CCompEventList musicians;

    // A constructor can't report failure, so missing tables leave song, band and musician null,
    // and an unknown name leaves musician null. Check musician before calling set_up() or
    // prepare(), which dereference song.
    OneTrack(const char* band_style, const char* name) {
        if (!load_shipped_tables()) return;
        song = styled_song(band_style, MEASURES, band);
        musician = musician_named(*band, name);
        if (musician) musicians.append_musician_style(0, musician->id);
    }
    // The range ends on the last clock inside the song: 128 * 480 - 1 = 61,439.
    void set_up(CMainComposer& c) { content::set_composer_parameters(c, *song, musicians, 0, MEASURES * 480 - 1); }
    // compose() up to the pass under measure, as compose() prepares it.
    bool prepare(CMainComposer& c) {
        set_up(c);
        // Seeded before the composer prepares, so that each run starts from the same point of the
        // random sequence.
        plat::srand(1);
        if (!c.prepare()) return false;
        song->build_style_pools();
        song->expand_voicing_tables();
        c.m_drum_note_map = c.m_identity_note_map;
        return true;
    }
};

void place_style_on_500_measures(benchmark::State& state) {
    if (!load_shipped_tables()) return state.SkipWithError("shipped tables missing");
    uint32_t placements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BAND_STYLE* band = nullptr;
        auto song = styled_song("Pop 8ths", 500, band);
        // 64 tracks: the style's five style tracks and MIDI tracks with a note a measure.
        for (int i = 0, made = 0; i < song->m_tracks.get_size() && made < 64 - 5; ++i) {
            CSongTrack& t = *song->m_tracks.get_at(i);
            if (!t.is_blank()) continue;
            t.m_kind = TRACK_KIND_MIDI;
            t.m_name = "MIDI " + std::to_string(++made);
            for (uint32_t m = 0; m < 500; ++m) t.m_event_list.append_event(m * 480, EV_NOTE_ON, 60, 90, 120);
        }
        LOAD_BAND_STYLE_OPTIONS options{};
        options.use_tempo_from_style = 1;
        options.one_bass_track = 1;
        options.enable_melody_player = 1;
        options.keep_track_references = 1;
        state.ResumeTiming();
        // Reset in each iteration, so the counter shows one pass: measures 8 to 496 in steps of 8,
        // 62 placements.
        placements = 0;
        for (uint32_t m = 8; m < 500; m += 8, ++placements) song->place_band_style(m, band, options);
        benchmark::DoNotOptimize(song->m_band_style_list.count());
    }
    state.counters["placements"] = placements;
    // Written in by hand, not read from the band, so it has to follow the style chosen above.
    state.counters["musicians"] = 6;
}

void articulations_128_measures(benchmark::State& state) {
    OneTrack t("Rock Straight", "Lead Guitar");
    CMainComposer c;
    // The order of the tests matters: the musician check guards prepare() against a null song, and
    // the transitions work on the output the grooves have just filled.
    if (!t.musician || !t.prepare(c) || !c.compose_grooves(c.m_output) || !c.compose_transitions(c.m_output))
        return state.SkipWithError("composing the lead guitar failed");
    // This copy is the fixed input. The list is refilled from it before each pass, so no pass
    // starts from the result of the one before.
    const std::vector<EVENT32> composed(c.m_output.events(), c.m_output.events() + c.m_output.count());
    CEventList list;
    for (auto _ : state) {
        state.PauseTiming();
        list.free_events();
        for (const EVENT32& e : composed) list.append(e);
        // Seed first, then fill the pool, so that the seed is in force when the pool is filled.
        // Both stay outside the timing.
        plat::srand(2);
        fill_random_pool();
        state.ResumeTiming();
        if (!c.compose_articulations(list, 1, 1)) state.SkipWithError("articulations failed");
    }
    state.counters["events"] = list.count();
}

void grooves_128_measures_dense_rhythm(benchmark::State& state) {
    // The clean guitar of "Pop 8ths" held to its sixteenth-note strum groove.
    OneTrack t("Pop 8ths", "Guitar");
    if (!t.musician) return state.SkipWithError("no guitar");
    // Muting is added to the flags, leaving the others as they were. It is done once, before the
    // loop, and holds for every iteration.
    for (VORBIN_STYLE& g : t.musician->grooves)
        if (std::string(g.name) != "Sixteenths") g.flags |= VORBIN_MUTED;
    uint32_t notes = 0;
    for (auto _ : state) {
        // A new composer each time starts with an output of its own. The timer is not paused here,
        // so the figure covers prepare() and the note count as well as the groove pass.
        CMainComposer c;
        if (!t.prepare(c) || !c.compose_grooves(c.m_output)) state.SkipWithError("grooves failed");
        notes = 0;
        for (uint32_t i = 0; i < c.m_output.count(); ++i) notes += is_note_on_status(c.m_output[i].status);
    }
    state.counters["notes"] = notes;
}

void transitions_128_measures(benchmark::State& state) {
    OneTrack t("Rock Straight", "Lead Guitar");
    CMainComposer c;
    if (!t.musician || !t.prepare(c) || !c.compose_grooves(c.m_output))
        return state.SkipWithError("composing the lead guitar failed");
    // Taken before any transitions are composed, so the timed pass gets the bare grooves.
    const std::vector<EVENT32> grooves(c.m_output.events(), c.m_output.events() + c.m_output.count());
    CEventList list{true, EVENT_ALLOC_HEAP};
    for (auto _ : state) {
        state.PauseTiming();
        list.free_events();
        for (const EVENT32& e : grooves) list.append(e);
        plat::srand(2);
        fill_random_pool();
        state.ResumeTiming();
        // The pass is called directly here, so the benchmark raises this flag around it and lowers
        // it again, as the same composer serves all iterations.
        c.m_in_transitions = 1;
        if (!c.compose_transitions(list)) state.SkipWithError("transitions failed");
        c.m_in_transitions = 0;
    }
    state.counters["events"] = list.count();
}

void compose_one_track_128_measures(benchmark::State& state) {
    OneTrack t("Rock Straight", "Lead Guitar");
    if (!t.musician) return state.SkipWithError("no lead guitar");
    for (auto _ : state) {
        CMainComposer c;
        // Only the parameters are set, not prepare(), since compose() does its own preparing.
        // Setting up and seeding are part of the time.
        t.set_up(c);
        plat::srand(1);
        if (c.compose(1, 1) != 1) state.SkipWithError("compose failed");
        benchmark::DoNotOptimize(c.m_output.count());
    }
}

void compose_all_128_measures(benchmark::State& state) {
    if (!load_shipped_tables()) return state.SkipWithError("shipped tables missing");
    BAND_STYLE* band = nullptr;
    auto song = styled_song("Rock Straight", 128, band);
    for (auto _ : state) {
        plat::srand(1);
        song->compose(0, 0, 128 * 480 - 1, 0, 128 * 480 - 1, "Compose");
    }
    // Counted after the loop, so the count costs no measured time and shows the tracks as the last
    // compose left them.
    uint32_t notes = 0;
    for (int i = 0; i < song->m_tracks.get_size(); ++i) {
        const CEventList& list = song->m_tracks.get_at(i)->m_event_list;
        for (uint32_t e = 0; e < list.count(); ++e) notes += is_note_on_status(list[e].status);
    }
    state.counters["musicians"] = band->musician_count();
    state.counters["notes"] = notes;
}

}  // namespace

// The benchmarks on a whole song report milliseconds, those on a single musician microseconds.
BENCHMARK(place_style_on_500_measures)->Unit(benchmark::kMillisecond);
BENCHMARK(articulations_128_measures)->Unit(benchmark::kMicrosecond);
BENCHMARK(grooves_128_measures_dense_rhythm)->Unit(benchmark::kMicrosecond);
BENCHMARK(transitions_128_measures)->Unit(benchmark::kMicrosecond);
BENCHMARK(compose_one_track_128_measures)->Unit(benchmark::kMicrosecond);
BENCHMARK(compose_all_128_measures)->Unit(benchmark::kMillisecond);
