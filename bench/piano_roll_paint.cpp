// The piano roll's Edit Area, 1600 x 900, over a dense track of 10,000 notes: a full
// paint at the closest and at the widest zoom, and a scroll by one page (the move and
// the paint it causes); the velocity lane below it, 1600 x 128, painted at the widest
// zoom. Needs a display:
//   tests/with-xvfb.sh build/bin/bench_piano_roll_paint
#include "gui/app/CMainApp.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "gui/pianoroll/CPianoRollControllers.h"
#include "gui/pianoroll/CPianoRollEditArea.h"
#include "gui/pianoroll/CPianoRollWnd.h"
#include "wx_bench.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

// The window's code reaches the application through wxGetApp; the benchmark runs a
// plain wxApp and never takes those paths.
wxIMPLEMENT_APP_NO_MAIN(CMainApp);

namespace {

constexpr std::uint32_t NOTES = 10000;
const wxSize AREA(1600, 900);

bool start_wx() { return start_wx_for_bench("bench_piano_roll_paint"); }

// Chords of four every 8th note over 80 rows: dense at any zoom.
void fill(CEventList& list) {
    list.free_events();
    for (std::uint32_t i = 0; i < NOTES; ++i) {
        EVENT32 ev{};
        ev.clocks = (i / 4) * 60;
        ev.status = 0x90;
        ev.data1 = std::uint8_t(30 + (i * 7) % 80);
        ev.data2 = 90;
        ev.dur = std::uint16_t(60 + (i % 5) * 30);
        ev.ctype = std::uint8_t(i % 3 ? 112 + i % 4 : 0);
        list.append(ev);
    }
}

struct Roll {
    wxFrame* frame = nullptr;
    CPianoRollWnd* window = nullptr;
    wxBitmap bitmap{AREA};

    Roll(CSong& song, CEventList& list) {
        frame = new wxFrame(nullptr, wxID_ANY, "Piano roll");
        window = new CPianoRollWnd;
        window->create_for_song_track(frame, wxRect(0, 0, 1700, 1100), &list, &song, nullptr);
        window->model().m_top_note = 120;
        window->model().set_v_level(12);
    }
    ~Roll() { frame->Destroy(); }
    void paint() {
        wxMemoryDC dc(bitmap);
        window->edit_area()->paint(dc, AREA);
    }
};

// A song with the dense track and its piano roll at the zoom level, or an error.
template <class Body>
void with_roll(benchmark::State& state, int level, Body body) {
    if (!start_wx()) {
        state.SkipWithError("no display");
        return;
    }
    CSong song;
    CEventList& list = song.m_tracks.get_at(0)->m_event_list;
    fill(list);
    Roll roll(song, list);
    roll.window->model().set_h_level(level);
    roll.window->model().m_left_clock = 480 * 40;
    body(roll);
}

void BM_PianoRollPaintClosest(benchmark::State& state) {
    with_roll(state, 0, [&](Roll& roll) {
        for (auto _ : state) roll.paint();
    });
}

void BM_PianoRollPaintWidest(benchmark::State& state) {
    with_roll(state, 8, [&](Roll& roll) {
        for (auto _ : state) roll.paint();
    });
}

void BM_PianoRollScrollPage(benchmark::State& state) {
    with_roll(state, 4, [&](Roll& roll) {
        CPianoRollModel& m = roll.window->model();
        bool forward = true;
        for (auto _ : state) {
            if (m.m_left_clock > 480 * 200) forward = false;
            if (m.m_left_clock == 0) forward = true;
            roll.window->scroll_h(forward ? PR_PAGE_FORWARD : PR_PAGE_BACK);
            roll.paint();
        }
    });
}

// The lane repaints with every scroll and every move of a lane drag.
void BM_PianoRollVelocityLanePaintWidest(benchmark::State& state) {
    with_roll(state, 8, [&](Roll& roll) {
        const wxSize lane(AREA.x, 128);
        wxBitmap bitmap(lane);
        roll.window->controllers()->set_lane(LANE_VELOCITY, 0, false);
        for (auto _ : state) {
            wxMemoryDC dc(bitmap);
            roll.window->controllers()->paint(dc, lane);
        }
    });
}

}  // namespace

BENCHMARK(BM_PianoRollPaintClosest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PianoRollPaintWidest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PianoRollScrollPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PianoRollVelocityLanePaintWidest)->Unit(benchmark::kMillisecond);
