// A full repaint of the tracks view into a memory bitmap: all 256 rows x 21 columns of a
// song whose 256 tracks are on 32 port/channel groups with levels, pans, banks and
// patches named from a device of 1024 patches (the Patch cell looks its name up per
// painted cell), 500 measures of events. BM_TracksViewVisible paints what the window
// shows (1100 x 1000 pixels), BM_TracksViewEveryRow a picture of every row. Needs a display:
//   tests/with-xvfb.sh build/bin/bench_tracks_view_paint
#include "gui/app/CMainApp.h"
#include "big_song.h"
#include "core/midi/midi_devices.h"
#include "core/midi/port_channel_map.h"
#include "gui/grid/CGridPanel.h"
#include "gui/tracks/CTracksGrid.h"
#include "wx_bench.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <cstdio>
#include <memory>

// The view's code reaches the application through wxGetApp; the benchmark runs a plain
// wxApp and never takes those paths.
wxIMPLEMENT_APP_NO_MAIN(CMainApp);

namespace {

bool start_wx() { return start_wx_for_bench("bench_tracks_view_paint"); }

// 8 banks of 128 patches on every port and channel.
void install_device() {
    static const bool installed = [] {
        MIDI_DEVICE synth;
        synth.kind = DEVICE_INSTRUMENT;
        std::snprintf(synth.name, sizeof synth.name, "Bench Synth");
        for (std::uint32_t bank = 0; bank < 8; ++bank)
            for (int program = 0; program < 128; ++program) {
                DEVICE_PATCH p{};
                std::snprintf(p.name, sizeof p.name, "Patch %u-%d", bank, program);
                p.bank = bank;
                p.program = std::uint8_t(program);
                synth.patches.push_back(p);
            }
        g_devices.clear();
        append_device(synth);
        for (int port = 0; port < 32; ++port)
            for (int channel = 0; channel < 16; ++channel) set_port_channel_device(port, channel, 0);
        return true;
    }();
    (void)installed;
}

std::unique_ptr<CSong> make_song() {
    // 500 measures of 4/4 at 480 clocks a quarter: notes every 30 clocks on each track.
    auto song = make_big_song(256u * 500u * 64u, true);
    for (int t = 0; t < 256; ++t) {
        CSongTrack* track = song->m_tracks.get_at(t);
        track->m_port = std::uint8_t(t / 16 % 2);
        track->m_pan = std::uint8_t(t % 128);
        track->m_reverb = 40;
        track->m_bank = std::uint16_t(t % 8);
        track->m_patch = std::uint8_t(127 - t % 128);   // late in the device's list
        track->m_velocity_offset = std::int8_t(t % 20 - 10);
    }
    return song;
}

void paint(benchmark::State& state, bool every_row) {
    if (!start_wx()) return state.SkipWithError("no display");
    install_device();
    const std::unique_ptr<CSong> song = make_song();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Tracks view paint");
    frame->SetClientSize(1100, 1000);
    auto* panel = new CGridPanel(frame);
    auto* grid = new CTracksGrid(panel, nullptr, song.get());
    panel->set_grid(grid);
    frame->Show();
    grid->apply_layout();
    grid->initial_update();
    frame->Layout();
    wxTheApp->ProcessPendingEvents();
    const wxSize size = every_row ? wxSize(grid->GetClientSize().x, 256 * 17) : grid->GetClientSize();
    wxBitmap bitmap(size, 24);
    for (auto _ : state) {
        wxMemoryDC dc(bitmap);
        grid->paint_to(dc, size);
        benchmark::DoNotOptimize(dc.GetPixel(1, 1, nullptr));
    }
    state.counters["columns"] = grid->column_count();
    state.counters["rows"] = grid->row_object_count();
    frame->Destroy();
}

void BM_TracksViewVisible(benchmark::State& state) { paint(state, false); }
BENCHMARK(BM_TracksViewVisible)->Unit(benchmark::kMillisecond);

void BM_TracksViewEveryRow(benchmark::State& state) { paint(state, true); }
BENCHMARK(BM_TracksViewEveryRow)->Unit(benchmark::kMillisecond);

}  // namespace
