// The measures view's work on a 1000-measure song with a chord on every beat, a band
// style change and a part name every eight measures: one layout pass and the painter's
// drawing of a full 1100 x 900 window (BM_MeasuresLayoutAndPaint), and Page Down from
// measure 1 to the end of the song, reported per key (BM_MeasuresPageDownToTheEnd).
//   build/bin/bench_measures_view
#include "core/measures/CMeasureLayout.h"
#include "core/measures/CMeasurePainter.h"
#include "core/measures/CMeasuresNavigator.h"
#include "core/model/chord_types.h"
#include "core/song/CSong.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Measures layout, painting and paging of the measures view without opening a window. Both
// benchmarks get their song and layout from build_song. The first lays out the cells and lets
// CMeasurePainter turn them into a list of drawing operations; the second sends Page Down keys to
// a CMeasuresNavigator, which moves the first measure of the layout it was given.
constexpr int MEASURES = 1000;

void build_song(CSong& song, CMeasureLayout& layout) {
    // Only the address matters, as a font handle; being static, it stays valid after this function
    // returns.
    static const int font = 0;
    for (int f = 0; f < CMeasureLayout::FONT_COUNT; ++f) layout.set_font(f, &font, 14);
    CMeasureLayout::build_default_template(CMeasureLayoutList::of(song));
    song.m_time_sig_list.ensure_start_time_sig();
    const char* names[] = {"C", "Am7", "Fmaj7", "G7sus4"};
    for (int m = 0; m < MEASURES; ++m) {
        for (int beat = 0; beat < 4; ++beat) {
            EVENT32 chord{};
            // Names rotate by measure and beat: measure index 1, beat index 2 takes entry 3,
            // G7sus4, at clock 720. Status and clocks are set after parsing, so they hold whatever
            // the parser wrote.
            parse_chord_name(names[(m + beat) % 4], &chord);
            chord.status = EV_CHORD;
            chord.clocks = std::uint32_t(m * 480 + beat * 120);
            song.m_chord_list.insert(chord, true);
        }
        if (m % 8 == 0) {
            song.m_part_name_list.append_text(m * 480, "Part " + std::to_string(m / 8));
            song.m_band_style_list.insert_event_values(true, m * 480, EV_BAND_STYLE, 0, 0, 0);
        }
    }
}

MEASURE_PAINT_CONTEXT context() {
    MEASURE_PAINT_CONTEXT ctx;
    // Text size comes from a formula that ignores the font: "Fmaj7" is 35 x 14 pixels. No real
    // font or display is needed.
    ctx.text_size = [](const void*, const std::string& t) { return SIZE32{7 * int(t.size()), 14}; };
    ctx.bitmap_size = [](unsigned) { return SIZE32{16, 16}; };
    return ctx;
}

void BM_MeasuresLayoutAndPaint(benchmark::State& state) {
    CSong song;
    CMeasureLayout layout;
    build_song(song, layout);
    const MEASURE_PAINT_CONTEXT ctx = context();
    std::vector<MEASURE_DRAW> ops;
    // No navigator is used here, so the start measure and its clock are set by hand and must
    // agree.
    layout.m_first_measure = MEASURES / 2;
    layout.m_first_clock = song.m_time_sig_list.measure_to_clocks(MEASURES / 2);
    for (auto _ : state) {
        layout.layout(song, RECT{4, 0, 1096, 900});
        CMeasurePainter painter(song, ctx);
        // Clearing keeps the vector's capacity, so later iterations mostly avoid reallocation, and
        // the final size is that of one pass.
        ops.clear();
        for (int i = 0; i < layout.m_cells.count; ++i) painter.paint(layout.m_cells[i], ops);
        benchmark::DoNotOptimize(ops.data());
    }
    state.counters["cells"] = layout.m_cells.count;
    state.counters["operations"] = double(ops.size());
}
BENCHMARK(BM_MeasuresLayoutAndPaint)->Unit(benchmark::kMicrosecond);

void BM_MeasuresPageDownToTheEnd(benchmark::State& state) {
    CSong song;
    CMeasureLayout layout;
    build_song(song, layout);
    CMeasuresNavigator nav(layout);
    nav.attach(&song, nullptr);
    nav.m_client = RECT{4, 0, 1096, 900};
    std::int64_t keys = 0;
    for (auto _ : state) {
        // Returns to the start and drops the remembered line starts, so an iteration doesn't reuse
        // those of the previous one.
        nav.set_first_measure(0);
        nav.set_cursor(0, false);
        nav.forget_line_starts();
        // Ends only when Page Down has brought the first measure to 1000.
        while (layout.m_first_measure < MEASURES) {
            nav.key(CMeasuresNavigator::KEY_PAGE_DOWN, false, false);
            ++keys;
        }
    }
    // An inverted rate gives time per key: 2000 keys in one second would report 0.0005 seconds.
    state.counters["per_key"] = benchmark::Counter(double(keys), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MeasuresPageDownToTheEnd)->Unit(benchmark::kMillisecond);

}  // namespace
