#pragma once
// Plays a song through the engine into the built-in synthesizer, whose audio goes to
// a WAV file through fluidsynth's file renderer, and reads that file back. Shared by
// the playback test and the synthesizer benchmark.
#include "core/midi/sequencer_binding.h"
#include "core/platform/platform_post.h"
#include "core/platform/platform_synth.h"
#include "core/platform/platform_time.h"
#include "core/song/CSong.h"
#include "core/song/song_document_hooks.h"
#include "core/song/song_engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace synth_playback {

inline const char* const SOUNDFONT = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The samples of a 16-bit PCM WAV file, channels interleaved; no channels when the
// file is not one. Chunk sizes are checked against the file's length.
struct WAV {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;

    double rms(double from_s, double to_s) const {
        const size_t a = size_t(std::max(0.0, from_s) * rate) * size_t(channels);
        const size_t b = std::min(samples.size(), size_t(std::max(0.0, to_s) * rate) * size_t(channels));
        double sum = 0;
        for (size_t i = a; i < b; ++i) sum += double(samples[i]) * samples[i];
        return b > a ? std::sqrt(sum / double(b - a)) / 32768.0 : 0.0;
    }
    // The first frame with a sample beyond the threshold; -1 when none.
    long first_sound(int threshold = 16) const {
        for (size_t i = 0; i < samples.size(); ++i)
            if (std::abs(samples[i]) > threshold) return long(i / size_t(channels));
        return -1;
    }
};

// Where sounds start in the audio, in seconds of the file: the 5 ms steps whose loudness
// rises well above the least of the three steps before.
inline std::vector<double> onsets(const WAV& audio) {
    std::vector<double> found;
    const double step = 0.005;
    double before[3] = {0, 0, 0};
    double last = -1;
    const double length = double(audio.samples.size()) / audio.channels / audio.rate;
    for (double t = 0; t + step <= length; t += step) {
        const double level = audio.rms(t, t + step);
        const double base = std::min({before[0], before[1], before[2]});
        if (level > 0.003 && level > 1.4 * base + 0.0005 && t - last >= 0.03) {
            found.push_back(t);
            last = t;
        }
        before[2] = before[1];
        before[1] = before[0];
        before[0] = level;
    }
    return found;
}

// The file holds the song on its own timeline, wherever the wall clock stood when each
// part was rendered, so it is never read by the wall clock. The place in
// the file where the song's time 0 lies that puts the most of the song's note starts
// (`song`, in seconds of the song) on a start heard there (within 20 ms: the steps and
// the renderer's period), and how many it puts there.
inline std::pair<double, int> align_onsets(const std::vector<double>& song, const std::vector<double>& heard) {
    const auto matched = [&](double offset) {
        int n = 0;
        for (double s : song) {
            const auto at = std::lower_bound(heard.begin(), heard.end(), s + offset - 0.02);
            n += at != heard.end() && *at <= s + offset + 0.02;
        }
        return n;
    };
    std::pair<double, int> best{0, 0};
    for (std::size_t k = 0; k < std::min<std::size_t>(song.size(), 8); ++k)
        for (double h : heard)
            if (const int n = matched(h - song[k]); n > best.second) best = {h - song[k], n};
    return best;
}

inline WAV read_wav(const std::string& path) {
    WAV wav;
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t at) { return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return wav;
    int bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = u32(at + 4);
        const size_t body = at + 8, end = std::min<size_t>(bytes.size(), body + size);
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && end - body >= 16) {
            wav.channels = u16(body + 2);
            wav.rate = int(u32(body + 4));
            bits = u16(body + 14);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            wav.samples.resize((end - body) / 2);
            std::memcpy(wav.samples.data(), bytes.data() + body, wav.samples.size() * 2);
        }
        at = body + size + (size & 1);
    }
    if (bits != 16 || wav.channels <= 0) return WAV{};
    return wav;
}

// What a playback gave: where the file is, and when the port opened and Play was
// pressed (frame i of the file was sent i frames after the opening).
struct PLAYED {
    bool ok = false;
    bool ended = false;   // the engine stopped at the song's end, not at the limit
    std::string failure;
    int64_t opened_ns = 0;
    int64_t play_ns = 0;
};

// Plays the song from its start to its end (or for at most limit_s seconds) into the
// built-in synthesizer, the audio written to wav_path.
inline PLAYED play_into_file(CSong& song, const std::string& wav_path, double limit_s = 60) {
    PLAYED played;
    static int view_token, document_token;
    setenv("VORBEL_SYNTH", "on", 1);
    plat::SynthOptions options;
    options.soundfont = SOUNDFONT;
    options.fallbacks = {};
    options.audio_driver = "file";
    options.file_name = wav_path;
    plat::synth_configure(options);
    if (!sequencer_dll_loaded() && !load_sequencer_dll()) return played.failure = "no engine", played;
    if (!seq32_init_dll_data()) return played.failure = "engine data", played;
    MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
    std::memset(block->output_names, 0, sizeof block->output_names);
    std::memset(block->input_names, 0, sizeof block->input_names);
    std::snprintf(block->output_names[0], 32, "%s", plat::SYNTH_PORT_NAME);
    if (!seq32_open_midi_output_ports()) return played.failure = "the synthesizer did not open", played;
    plat::synth_wait_loaded();   // the renderer starts once the SoundFont is loaded
    played.opened_ns = plat::monotonic_ns();   // the file's first frame
    block->timer_interval = 1;
    block->timer_resolution = 1;
    if (!seq32_start_timer()) return played.failure = "no timer", played;
    static plat::WindowHandle view;
    view = plat::register_window(&view_token);
    g_song_document_hooks.tracks_view_window = [](CVorbelDoc*) { return view; };
    g_song_document_hooks.current_track_index = [](CVorbelDoc*) { return 0; };
    song.m_document = reinterpret_cast<CVorbelDoc*>(&document_token);

    played.play_ns = plat::monotonic_ns();
    song.play(false);
    played.ok = song_engine_isr_state() == 4;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit_s);
    while (played.ok && song_engine_isr_state() != 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!played.ok) played.failure = "the engine did not start";
    played.ended = played.ok && song_engine_isr_state() == 0;
    seq32_stop_playback();
    seq32_stop_timer();
    seq32_close_midi_output_ports();   // the file is complete once the port is closed
    song.m_document = nullptr;
    g_song_document_hooks.tracks_view_window = nullptr;
    g_song_document_hooks.current_track_index = nullptr;
    plat::unregister_window(view);
    plat::synth_configure({});
    setenv("VORBEL_SYNTH", "off", 1);
    return played;
}

}  // namespace synth_playback
