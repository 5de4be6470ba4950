// The built-in synthesizer on a composed song of the 6-musician "Pop 8ths" band style:
// - CPU time per second of audio, rendered offline in 128-frame periods at 48 kHz
//   (target: at most 10 % of one core);
// - the time from Play to the first audio sample of the first note, through the
//   engine, the port and fluidsynth's file renderer (a sound card adds its buffer,
//   3 periods of 128 frames = 8 ms).
// Run (from build/): JACK_NO_START_SERVER=1 ../tests/run-isolated.sh ./bin/bench_builtin_synth
#include "content/synth_playback.h"
#include "core/platform/platform_midi.h"
#include "core/platform/platform_rand.h"
#include "shipped_tables.h"
#include "song_templates.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <time.h>

namespace {

namespace fs = std::filesystem;

struct COMPOSED {
    std::unique_ptr<CSong> song;
    BAND_STYLE* band = nullptr;
};

COMPOSED composed_song(uint32_t measures) {
    COMPOSED c;
    c.song = std::make_unique<CSong>();
    content::STYLE_SONG_PLAN plan;
    plan.band_style_path = std::string(VORBEL_CONTENT_DIR) + "/Band Styles/Pop 8ths.bsty";
    plan.measures = measures;
    plan.chords = {"C", "Am", "F", "G"};
    for (uint32_t m = 8; m <= measures; m += 8) plan.fill_measures.push_back(m);
    c.band = &content::build_style_song(*c.song, plan);
    c.song->m_progression_composer_enabled = 0;
    plat::srand(1);
    const uint32_t end = measures * c.band->measure_clocks - 1;
    c.song->compose(0, 0, end, 0, end, "Compose");
    return c;
}

struct TIMED {
    double at_s;
    uint8_t bytes[3];
};

// The song's notes as the engine would send them: each track's patch first, then its
// note-ons and note-offs on the track's channel, at the band style's tempo.
std::vector<TIMED> messages_of(const COMPOSED& c, double* length_s) {
    std::vector<TIMED> out;
    const double clock_s = 60.0 / c.band->tempo / (c.band->measure_clocks / c.band->time_sig_numerator);
    *length_s = 0;
    for (int i = 0; i < c.song->m_tracks.get_size(); ++i) {
        const CSongTrack& t = *c.song->m_tracks.get_at(i);
        const uint8_t fixed = t.has_single_channel() ? t.m_channel : 0xFF;
        if (fixed != 0xFF && t.m_patch < 128) out.push_back({0, {uint8_t(0xC0 | fixed), t.m_patch, 0}});
        const CEventList& list = t.m_event_list;
        for (uint32_t e = 0; e < list.count(); ++e) {
            if (!is_note_on_status(list[e].status)) continue;
            const uint8_t ch = fixed != 0xFF ? fixed : (list[e].status & 0x0F);
            const double on = list[e].clocks * clock_s, off = (list[e].clocks + list[e].dur) * clock_s;
            out.push_back({on, {uint8_t(0x90 | ch), list[e].data1, list[e].data2}});
            out.push_back({off, {uint8_t(0x80 | ch), list[e].data1, 0}});
            *length_s = std::max(*length_s, off);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const TIMED& a, const TIMED& b) { return a.at_s < b.at_s; });
    return out;
}

double thread_cpu_s() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

void cpu_per_second_of_audio(benchmark::State& state) {
    if (!fs::exists(synth_playback::SOUNDFONT)) return state.SkipWithError("no TimGM6mb SoundFont");
    if (!load_shipped_tables()) return state.SkipWithError("shipped tables missing");
    const COMPOSED c = composed_song(16);
    double length_s = 0;
    const std::vector<TIMED> messages = messages_of(c, &length_s);
    length_s += 2;   // the release of the last notes
    constexpr int RATE = 48000, PERIOD = 128;
    std::vector<float> left(PERIOD), right(PERIOD);
    double cpu = 0, audio = 0, energy = 0;
    for (auto _ : state) {
        std::string error;
        auto synth = plat::SoftSynth::create(synth_playback::SOUNDFONT, RATE, &error);
        if (!synth) return state.SkipWithError(error.c_str());
        const double start = thread_cpu_s();
        size_t next = 0;
        const int periods = int(length_s * RATE / PERIOD);
        for (int k = 0; k < periods; ++k) {
            const double period_end = double(k + 1) * PERIOD / RATE;
            // What was sent during the period before this one.
            for (; next < messages.size() && messages[next].at_s < period_end - double(PERIOD) / RATE; ++next)
                synth->post(messages[next].bytes, (messages[next].bytes[0] & 0xF0) == 0xC0 ? 2 : 3,
                            int64_t(messages[next].at_s * 1e9));
            synth->render(left.data(), right.data(), PERIOD, int64_t(period_end * 1e9));
            energy += double(left[0]) * left[0];
        }
        cpu += thread_cpu_s() - start;
        audio += double(periods) * PERIOD / RATE;
    }
    int tracks = 0, notes = 0;
    for (int i = 0; i < c.song->m_tracks.get_size(); ++i) {
        const CEventList& list = c.song->m_tracks.get_at(i)->m_event_list;
        int n = 0;
        for (uint32_t e = 0; e < list.count(); ++e) n += is_note_on_status(list[e].status);
        tracks += n > 0;
        notes += n;
    }
    if (energy == 0) state.SkipWithError("the song was silent");
    state.counters["tracks"] = tracks;
    state.counters["notes"] = notes;
    state.counters["audio_s"] = audio / double(state.iterations());
    state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / audio;
}
BENCHMARK(cpu_per_second_of_audio)->Unit(benchmark::kMillisecond)->Iterations(3);

void play_to_first_sample(benchmark::State& state) {
    if (!fs::exists(synth_playback::SOUNDFONT)) return state.SkipWithError("no TimGM6mb SoundFont");
    if (!load_shipped_tables()) return state.SkipWithError("shipped tables missing");
    setenv("JACK_NO_START_SERVER", "1", 1);
    COMPOSED c = composed_song(1);
    const fs::path wav = fs::temp_directory_path() / ("bench-synth-" + std::to_string(getpid()) + ".wav");
    double total_ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const synth_playback::PLAYED played = synth_playback::play_into_file(*c.song, wav.string(), 1.0);
        state.ResumeTiming();
        if (!played.ok) return state.SkipWithError(played.failure.c_str());
        const synth_playback::WAV audio = synth_playback::read_wav(wav.string());
        const long frame = audio.first_sound();
        if (frame < 0) return state.SkipWithError("nothing was heard");
        total_ms += (double(played.opened_ns) + frame * 1e9 / audio.rate - double(played.play_ns)) / 1e6;
    }
    fs::remove(wav);
    state.counters["play_to_first_sample_ms"] = total_ms / double(state.iterations());
}
BENCHMARK(play_to_first_sample)->Unit(benchmark::kMillisecond)->Iterations(5);

// Opening and closing the port as MIDI Devices and exit do, on the UI thread (target:
// under 100 ms each way).
void open_and_close_port(benchmark::State& state) {
    if (!fs::exists(synth_playback::SOUNDFONT)) return state.SkipWithError("no TimGM6mb SoundFont");
    setenv("VORBEL_SYNTH", "on", 1);
    plat::SynthOptions options;
    options.soundfont = synth_playback::SOUNDFONT;
    options.audio_driver = "file";
    options.file_name = (fs::temp_directory_path() / "bench-synth-open.wav").string();
    plat::synth_configure(options);
    int id = -1;
    for (int i = 0; i < plat::midi_out_count(); ++i)
        if (std::string name; plat::midi_out_name(i, &name) && name == plat::SYNTH_PORT_NAME) id = i;
    double open_ms = 0, close_ms = 0;
    // The first opening loads the SoundFont (off the window's thread with a sound card;
    // here, writing a file, in the opening itself); the ones after it take it from the store.
    const int64_t first = plat::monotonic_ns();
    plat::MidiHandle h = 0;
    if (plat::midi_out_open(&h, id) != plat::MIDI_OK) return state.SkipWithError("the port did not open");
    state.counters["first_open_ms"] = double(plat::monotonic_ns() - first) / 1e6;
    plat::midi_out_close(h);
    for (auto _ : state) {
        plat::MidiHandle h = 0;
        const int64_t a = plat::monotonic_ns();
        if (plat::midi_out_open(&h, id) != plat::MIDI_OK) return state.SkipWithError("the port did not open");
        const int64_t b = plat::monotonic_ns();
        plat::midi_out_close(h);
        close_ms += double(plat::monotonic_ns() - b) / 1e6;
        open_ms += double(b - a) / 1e6;
    }
    fs::remove(options.file_name);
    state.counters["open_ms"] = open_ms / double(state.iterations());
    state.counters["close_ms"] = close_ms / double(state.iterations());
}
BENCHMARK(open_and_close_port)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
