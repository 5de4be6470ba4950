#pragma once
// Songs built in memory, played by the real engine library over the loopback MIDI
// ports. The engine's own timer runs while a song starts (one-shot messages and the
// loop hand-over go out on its ticks); then the test stops it and ticks by hand on a
// clock it sets, so that positions and order are exact.
#include "common/slowness.h"
#include "core/base/settings_values.h"
#include "core/midi/sequencer_binding.h"
#include "core/platform/platform_midi.h"
#include "core/platform/platform_post.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace playtest {

struct Posted {
    plat::WindowHandle wnd;
    uint32_t msg;
    plat::WParam wp;
    plat::LParam lp;
};

// A message heard on an output port with the engine's play position at that tick.
struct Heard {
    int port;
    uint8_t status, data1, data2;
    uint32_t position;
};

inline constexpr int INPUT_PORT = 3;   // what goes out on loopback 4 arrives at the engine's input
inline constexpr int OUTPUTS = 2;

class SongEngineTest : public ::testing::Test {
public:
    static inline std::atomic<uint32_t> fake_now{1000};
    static uint32_t fake_clock() { return fake_now.load(); }
    static inline std::mutex posts_mutex;
    static inline std::vector<Posted> posts;
    static inline plat::WindowHandle view = 0;
    static inline int current_track = 0;
    // A second song's document and tracks view, when a test plays one.
    static inline CVorbelDoc* other_document = nullptr;
    static inline plat::WindowHandle other_view = 0;

protected:
    static void SetUpTestSuite() {
        if (!sequencer_dll_loaded()) {
            ASSERT_EQ(load_sequencer_dll(), 1);
        }
    }
    // Later suites of this program play without an engine.
    static void TearDownTestSuite() { free_sequencer_dll(); }

    void SetUp() override {
        g_settings_values = SETTINGS_VALUES{};
        g_song_engine_tap = SONG_ENGINE_TAP{};
        g_song_playback_hooks = SONG_PLAYBACK_HOOKS{};
        g_song_document_hooks = SONG_DOCUMENT_HOOKS{};
        if (!sequencer_dll_loaded()) {
            ASSERT_EQ(load_sequencer_dll(), 1);
        }
        m_tick = reinterpret_cast<void (*)()>(dlsym(sequencer_dll_handle(), "vl16test_tick"));
        m_set_clock = reinterpret_cast<void (*)(uint32_t (*)())>(dlsym(sequencer_dll_handle(), "vl16test_set_clock"));
        ASSERT_NE(m_tick, nullptr);
        ASSERT_NE(m_set_clock, nullptr);
        fake_now = 1000;
        m_set_clock(&SongEngineTest::fake_clock);
        {
            std::lock_guard lock(posts_mutex);
            posts.clear();
        }
        plat::set_poster(
            [](void*, plat::WindowHandle wnd, uint32_t msg, plat::WParam wp, plat::LParam lp) {
                std::lock_guard lock(posts_mutex);
                posts.push_back(Posted{wnd, msg, wp, lp});
                return true;
            },
            nullptr);

        ASSERT_EQ(seq32_init_dll_data(), 1);
        const ISR_SETTINGS settings{1, 1, 1, 1, 1, 1, 2, 1};
        seq32_set_isr_settings(&settings);
        view = plat::register_window(&m_view_token);
        current_track = 0;
        other_document = nullptr;
        other_view = 0;
        g_song_document_hooks.tracks_view_window = [](CVorbelDoc* doc) {
            return doc && doc == other_document ? other_view : view;
        };
        g_song_document_hooks.current_track_index = [](CVorbelDoc*) { return current_track; };

        MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
        std::memset(block->input_names, 0, sizeof block->input_names);
        std::memset(block->output_names, 0, sizeof block->output_names);
        for (int i = 0; i < OUTPUTS; ++i) std::snprintf(block->output_names[i], 32, "Loopback %d", i + 1);
        std::snprintf(block->input_names[0], 32, "Loopback %d", INPUT_PORT + 1);
        ASSERT_EQ(seq32_open_midi_input_ports(), 1);
        ASSERT_EQ(seq32_open_midi_output_ports(), 1);
        ASSERT_EQ(block->open_output_count, OUTPUTS);
        block->timer_interval = 1;
        block->timer_resolution = 1;
        for (int p = 0; p < plat::LOOPBACK_PORTS; ++p) {
            plat::loopback_tap_clear(p);
            m_seen[p] = 0;
        }

        song.m_document = reinterpret_cast<CVorbelDoc*>(&m_document_token);
        song.m_tempo_list.set_tempo_at(0, 120);
    }

    void TearDown() override {
        song.m_document = nullptr;
        stop_timer();
        seq32_stop_playback();
        seq32_close_midi_input_ports();
        seq32_close_midi_output_ports();
        seq32_shut_down();
        seq32_free_dll_data();
        plat::unregister_window(view);
        plat::set_poster(nullptr, nullptr);
        m_set_clock(nullptr);
        g_song_document_hooks = SONG_DOCUMENT_HOOKS{};
        g_song_playback_hooks = SONG_PLAYBACK_HOOKS{};
        g_settings_values = SETTINGS_VALUES{};
    }

    void start_timer() {
        if (m_timer_running) return;
        ASSERT_EQ(seq32_start_timer(), 1);
        m_timer_running = true;
    }
    void stop_timer() {
        if (!m_timer_running) return;
        seq32_stop_timer();
        m_timer_running = false;
    }

    // Starts the song the way the Play and Record commands do, then hands the clock
    // to the test.
    void start(bool record = false) {
        start_timer();
        song.play(record);
        stop_timer();
    }
    // A song position move or loop change that reaches the engine, made while its timer runs.
    void with_timer(const std::function<void()>& action) {
        start_timer();
        action();
        stop_timer();
    }

    void tick() {
        m_tick();
        collect();
    }
    void run_for(uint32_t duration_ms, uint32_t step_ms = 2) {
        for (uint32_t t = 0; t < duration_ms; t += step_ms) {
            fake_now += step_ms;
            tick();
        }
    }
    bool run_until(const std::function<bool()>& pred, uint32_t timeout_ms, uint32_t step_ms = 2) {
        for (uint32_t t = 0; t < timeout_ms && !pred(); t += step_ms) {
            fake_now += step_ms;
            tick();
        }
        return pred();
    }
    // Waits in real time for what the loopback input thread delivers.
    static bool wait_real(const std::function<bool()>& pred, int timeout_ms = 2000) {
        return test::wait_until(pred, timeout_ms);
    }

    void collect() {
        for (int p = 0; p < plat::LOOPBACK_PORTS; ++p) {
            const std::vector<plat::TappedMessage> tap = plat::loopback_tap_read(p);
            for (size_t i = m_seen[p]; i < tap.size(); ++i) {
                const uint32_t m = tap[i].msg;
                heard.push_back(Heard{p, uint8_t(m & 0xFF), uint8_t((m >> 8) & 0x7F), uint8_t((m >> 16) & 0x7F),
                                      seq32_get_current_play_clocks()});
            }
            m_seen[p] = tap.size();
        }
    }
    // Note-ons with a velocity, in the order heard: (port, status, note).
    std::vector<std::tuple<int, uint8_t, uint8_t>> notes() const {
        std::vector<std::tuple<int, uint8_t, uint8_t>> out;
        for (const Heard& h : heard)
            if ((h.status & 0xF0) == 0x90 && h.data2 > 0) out.emplace_back(h.port, h.status, h.data1);
        return out;
    }
    static size_t posted(uint32_t msg, plat::WindowHandle wnd = 0) {
        std::lock_guard lock(posts_mutex);
        size_t n = 0;
        for (const Posted& p : posts) n += p.msg == msg && p.wnd == (wnd ? wnd : view);
        return n;
    }

    // Adds a single-channel MIDI track with notes (clock, note) on its channel.
    CSongTrack& add_track(int index, uint8_t port, uint8_t channel, std::vector<std::pair<uint32_t, uint8_t>> notes,
                          uint16_t duration = 60) {
        CSongTrack& t = *song.m_tracks.get_at(index);
        t.m_kind = TRACK_KIND_MIDI;
        t.m_port = port;
        t.m_channel = channel;
        for (const auto& [clock, note] : notes)
            t.m_event_list.append_event(clock, static_cast<uint8_t>(0x90 | (channel & 0x0F)), note, 100, duration);
        return t;
    }

    CSong song;
    std::vector<Heard> heard;

private:
    void (*m_tick)() = nullptr;
    void (*m_set_clock)(uint32_t (*)()) = nullptr;
    bool m_timer_running = false;
    size_t m_seen[plat::LOOPBACK_PORTS] = {};
    int m_view_token = 0;
    int m_document_token = 0;
};

}  // namespace playtest
