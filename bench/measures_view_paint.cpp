// The chord sheet drawn through wxWidgets into a bitmap: a 500-measure song with a chord
// on every beat, a band style change and a part name every eight measures, shown from
// measure 250 in a 1094 x 900 sheet. BM_MeasuresSheetPaint is one full repaint,
// BM_MeasuresSheetFirstPaint the first paint of the first sheet the program opens (its
// window made and shown, not timed; the fonts prepared as the program does once it has
// started), one per process: run it several times (bench/interleave.py).
// BM_MeasuresSheetPageDownAndPaint is a Page Down key and the repaint after it. Needs a
// display:
//   tests/with-xvfb.sh build/bin/bench_measures_view_paint
#include "core/platform/platform_memory.h"
#include "gui/app/CMainApp.h"
#include "gui/measures/sheet_chords.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "wx_bench.h"

#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <memory>
#include <string>

// The view's code reaches the application through wxGetApp; the benchmark runs a plain
// wxApp and never takes those paths.
wxIMPLEMENT_APP_NO_MAIN(CMainApp);

namespace {

// The program keeps freed heap memory (main.cpp); so does the benchmark.
const bool kept = (plat::keep_freed_heap_memory(), true);

constexpr int MEASURES = 500;

std::unique_ptr<CSong> make_song() {
    auto song = std::make_unique<CSong>();
    song->m_time_sig_list.ensure_start_time_sig();
    const char* names[] = {"C", "Am7", "Fmaj7", "G7sus4", "Bb13", "F#m7b5"};
    for (int m = 0; m < MEASURES; ++m) {
        for (int beat = 0; beat < 4; ++beat)
            insert_named_chord(*song, names[(m + beat) % 6], std::uint32_t(m * 480 + beat * 120));
        if (m % 8 == 0) {
            song->m_part_name_list.append_text(m * 480, "Part " + std::to_string(m / 8));
            song->m_band_style_list.insert_event_values(true, m * 480, EV_BAND_STYLE, 0, 0, 0);
        }
    }
    return song;
}

struct Sheet {
    std::unique_ptr<CSong> song = make_song();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Measures paint");
    CMeasuresCanvas* canvas = nullptr;
    wxSize size{1094, 900};

    Sheet() {
        frame->SetClientSize(size);
        canvas = new CMeasuresCanvas(frame, song.get(), nullptr);
        frame->Show();
        canvas->initial_update();
        frame->Layout();
        wxTheApp->ProcessPendingEvents();
        size = canvas->GetClientSize();
    }
    ~Sheet() {
        canvas->detach();
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
    void show_from(int measure) {
        canvas->navigator().set_first_measure(measure);
        canvas->navigator().set_cursor(song->m_time_sig_list.measure_to_clocks(measure), false);
    }

    void paint(wxBitmap& bitmap) {
        wxMemoryDC dc(bitmap);
        canvas->paint_to(dc, size);
        benchmark::DoNotOptimize(dc.GetPixel(1, 1, nullptr));
    }
};

void BM_MeasuresSheetPaint(benchmark::State& state) {
    if (!start_wx_for_bench("bench_measures_view_paint")) return state.SkipWithError("no display");
    Sheet sheet;
    sheet.show_from(MEASURES / 2);
    wxBitmap bitmap(sheet.size, 24);
    for (auto _ : state) sheet.paint(bitmap);
    state.counters["cells"] = sheet.canvas->layout().m_cells.count;
}
BENCHMARK(BM_MeasuresSheetPaint)->Unit(benchmark::kMillisecond);

void BM_MeasuresSheetFirstPaint(benchmark::State& state) {
    if (!start_wx_for_bench("bench_measures_view_paint")) return state.SkipWithError("no display");
    CMeasuresCanvas::prepare_fonts();
    for (auto _ : state) {
        state.PauseTiming();
        auto sheet = std::make_unique<Sheet>();
        sheet->show_from(MEASURES / 2);
        // A window's paint buffer lies in the X server: the bitmap's memory is touched
        // before the clock starts, not faulted in by the paint.
        wxBitmap bitmap(sheet->size, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.Clear();
        }
        state.ResumeTiming();
        sheet->paint(bitmap);
        state.PauseTiming();
        sheet.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MeasuresSheetFirstPaint)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MeasuresSheetPageDownAndPaint(benchmark::State& state) {
    if (!start_wx_for_bench("bench_measures_view_paint")) return state.SkipWithError("no display");
    Sheet sheet;
    sheet.show_from(MEASURES / 2);
    wxBitmap bitmap(sheet.size, 24);
    for (auto _ : state) {
        if (sheet.canvas->layout().m_first_measure >= MEASURES - 40) {
            state.PauseTiming();
            sheet.show_from(MEASURES / 2);
            state.ResumeTiming();
        }
        sheet.canvas->navigator().key(CMeasuresNavigator::KEY_PAGE_DOWN, false, false);
        sheet.paint(bitmap);
    }
}
BENCHMARK(BM_MeasuresSheetPageDownAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace
