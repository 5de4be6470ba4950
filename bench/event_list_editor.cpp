// The event list editor on a track of 200,000 events: opening its grid (columns, rows,
// cells, the row of the song position made current, the first paint), and a time edit
// that moves the last event to the start (the move, the current row following it and the
// paint). Needs a display:
//   tests/with-xvfb.sh build/bin/bench_event_list_editor
#include "gui/app/CMainApp.h"
#include "core/grid/event_list_editing.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "gui/eventlist/CEventListGrid.h"
#include "gui/grid/CGridPanel.h"
#include "wx_bench.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <memory>

// The view's code reaches the application through wxGetApp; the benchmark runs a plain
// wxApp and never takes those paths.
wxIMPLEMENT_APP_NO_MAIN(CMainApp);

namespace {

constexpr std::uint32_t EVENTS = 200000;

bool start_wx() { return start_wx_for_bench("bench_event_list_editor"); }

void fill(CEventList& list) {
    list.free_events();
    for (std::uint32_t i = 0; i < EVENTS; ++i) {
        EVENT32 ev{};
        ev.clocks = i * 30;
        ev.status = i % 7 == 0 ? 0xB0 : 0x90;
        ev.data1 = std::uint8_t(40 + i % 40);
        ev.data2 = 90;
        ev.dur = 60;
        list.append(ev);
    }
}

struct Editor {
    wxFrame* frame = nullptr;
    CEventListGrid* grid = nullptr;

    Editor(CSong& song, CEventList& list) {
        frame = new wxFrame(nullptr, wxID_ANY, "Event list");
        frame->SetClientSize(wxSize(800, 900));
        auto* panel = new CGridPanel(frame);
        EVENT_LIST_OPEN_PARAMS params;
        params.list = &list;
        grid = new CEventListGrid(panel, nullptr, &song, params);
        panel->set_grid(grid);
        frame->Show();
        grid->load_columns();
        grid->initial_update();
        grid->create_cell_font();
        grid->go_to_clocks(song.get_current_clocks());
        frame->Layout();
        wxTheApp->ProcessPendingEvents();
    }
    ~Editor() { delete frame; }
    void paint() const {
        const wxSize size = grid->GetClientSize();
        wxBitmap bitmap(size, 24);
        wxMemoryDC dc(bitmap);
        grid->paint_to(dc, size);
        benchmark::DoNotOptimize(dc.GetPixel(1, 1, nullptr));
    }
};

void BM_OpenOn200000Events(benchmark::State& state) {
    if (!start_wx()) return state.SkipWithError("no display");
    CSong song;
    CEventList& list = song.m_tracks.get_at(0)->m_event_list;
    fill(list);
    song.set_current_clocks_quiet(EVENTS * 15);
    for (auto _ : state) {
        auto editor = std::make_unique<Editor>(song, list);
        editor->paint();
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenOn200000Events)->Unit(benchmark::kMillisecond);

void BM_TimeEditMovesTheLastEventToTheStart(benchmark::State& state) {
    if (!start_wx()) return state.SkipWithError("no display");
    CSong song;
    CEventList& list = song.m_tracks.get_at(0)->m_event_list;
    fill(list);
    Editor editor(song, list);
    for (auto _ : state) {
        bool moved = false;
        const std::uint32_t at = move_event_to_time(list, EVENTS - 1, 0, moved);
        editor.grid->show_row(int(at));
        editor.paint();
        state.PauseTiming();
        fill(list);   // the last event back at the end
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TimeEditMovesTheLastEventToTheStart)->Unit(benchmark::kMillisecond);

}  // namespace
