// Standard MIDI File export and import of a song with 256 tracks and 1,000,000 events,
// in memory, so that the figures are those of the writer and the reader.
#include "fileio/midi_song_export.h"
#include "fileio/midi_song_import.h"
#include "base/message_boxes.h"
#include "song/CSong.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kTracks = 256;
constexpr uint32_t kEvents = 1000000;

MIDI_EXPORT_SETTINGS settings(int format) {
    MIDI_EXPORT_SETTINGS s{};
    s.format = static_cast<uint8_t>(format);
    s.export_track_name = s.export_tempo = s.export_key_sig = s.export_time_sig = 1;
    s.export_level = s.export_pan = s.export_reverb = s.export_chorus = 1;
    s.context_unavailable = 1;
    return s;
}

CSong& big_song() {
    static CSong* song = [] {
        auto* s = new CSong;
        const uint32_t per_track = kEvents / kTracks;
        for (int t = 0; t < kTracks; ++t) {
            CSongTrack* track = s->m_tracks.get_at(t);
            track->m_kind = TRACK_KIND_MIDI;
            track->m_name = "Track " + std::to_string(t);
            track->m_channel = static_cast<uint8_t>(t % 16);
            track->m_port = static_cast<uint8_t>(t / 16);
            track->m_level = 100;
            const uint32_t n = per_track + (static_cast<uint32_t>(t) < kEvents % kTracks ? 1 : 0);
            EVENT32* events = track->m_event_list.allocate_events(n + 1);
            for (uint32_t i = 0; i < n; ++i) {
                EVENT32 e{};
                e.clocks = i * 30 + static_cast<uint32_t>(t % 7);
                if (i % 8 == 7) {
                    e.status = static_cast<uint8_t>(0xB0 | (t % 16));
                    e.data1 = 1;
                    e.data2 = static_cast<uint8_t>(i % 128);
                } else {
                    e.status = static_cast<uint8_t>(0x90 | (t % 16));
                    e.data1 = static_cast<uint8_t>(36 + i % 48);
                    e.data2 = 100;
                    e.dur = 25;
                }
                events[i] = e;
            }
            EVENT32 end{};
            end.clocks = n ? events[n - 1].clocks : 0;
            end.status = EV_END_OF_TRACK;
            events[n] = end;
            track->m_event_list.set_events(events, n + 1, n + 1);
        }
        return s;
    }();
    return *song;
}

void quiet() {
    static bool done = [] {
        UiHooks hooks;
        hooks.box = [](BoxKind, const std::string&) { return IDOK; };
        set_ui_hooks(std::move(hooks));
        return true;
    }();
    (void)done;
}

void BM_ExportMidi(benchmark::State& state) {
    quiet();
    CSong& song = big_song();
    const MIDI_EXPORT_SETTINGS s = settings(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        if (!export_midi_bytes(song, s, out)) state.SkipWithError("export failed");
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ExportMidi)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ImportMidi(benchmark::State& state) {
    quiet();
    std::string bytes;
    export_midi_bytes(big_song(), settings(static_cast<int>(state.range(0))), bytes);
    CSong target;
    for (auto _ : state) {
        if (import_midi_bytes(target, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr) != 0)
            state.SkipWithError("import failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_ImportMidi)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
