/*
 * Gives each test a fresh set of the globals that the song code works with and turns its outgoing
 * calls into data. SetUp installs lambdas in g_song_engine_tap that append to g_engine_log; a test
 * derived from SongFixture drives the song code and then compares the log with what it expects.
 * Because all of this state is global, TearDown puts it back, and a derived class that overrides
 * SetUp has to call this one before using the tables or the log.
 */
#pragma once
// Shared set-up of the song and track tests: a small device table and style patch
// table, settings at their defaults, and an engine tap that records what the song
// would have sent.
#include "core/base/settings_values.h"
#include "core/midi/midi_devices.h"
#include "core/midi/port_channel_map.h"
#include "core/midi/style_patches.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace test {

struct SentMessage {
    uint8_t port, status, data1, data2;
    // Compares all four bytes, so a test can check a whole vector of messages with one EXPECT_EQ.
    bool operator==(const SentMessage&) const = default;
};

struct EngineLog {
    std::vector<SentMessage> messages;
    std::vector<uint16_t> level_requests;
    std::vector<TRACK_VARS> track_vars;
    std::vector<std::vector<uint8_t>> audibility;
    // An input rather than a record: a test sets it, and the tap answers from it, with isr_state
    // returning 4 when true and 0 when false.
    bool playing = false;
};
// Inline, so that all test sources including this header share one log; the tap lambdas capture
// nothing and reach it by name.
inline EngineLog g_engine_log;

// Device indexes of the fixture.
enum : uint16_t { DEV_SYNTH = 0, DEV_DRUMS = 1, DEV_DROPPED = 2 };

class SongFixture : public ::testing::Test {
protected:
    void SetUp() override {
        g_settings_values = SETTINGS_VALUES{};
        g_engine_log = EngineLog{};
        g_song_engine_tap = SONG_ENGINE_TAP{};
        g_song_engine_tap.midi_msg = [](uint8_t port, const EVENT32& ev) {
            g_engine_log.messages.push_back({port, ev.status, ev.data1, ev.data2});
        };
        g_song_engine_tap.playback_track_level = [](uint16_t track, uint32_t) {
            g_engine_log.level_requests.push_back(track);
        };
        g_song_engine_tap.track_vars = [](uint8_t, const TRACK_VARS& v) { g_engine_log.track_vars.push_back(v); };
        // Copies SONG_TRACK_COUNT bytes, so each entry keeps its values even if the caller reuses
        // the buffer.
        g_song_engine_tap.track_audibility = [](const uint8_t* a) {
            g_engine_log.audibility.emplace_back(a, a + SONG_TRACK_COUNT);
        };
        g_song_engine_tap.isr_state = [] { return static_cast<uint8_t>(g_engine_log.playing ? 4 : 0); };
        g_song_engine_tap.is_this_song_playing = [](plat::WindowHandle) { return g_engine_log.playing; };
        g_song_document_hooks = SONG_DOCUMENT_HOOKS{};

        // The tables are emptied first because the DEV_ constants are positions: the three
        // add_device calls below must start from nothing and keep the order of that enum.
        free_device_tables();
        clear_port_channel_map();
        add_device("Synth", DEVICE_INSTRUMENT, 0, {{"Fretless", 0, 35}, {"Picked Bass", 0, 34}, {"Piano", 0, 0}});
        add_device("Drums", DEVICE_DRUM, 0, {});
        add_device("Gone", DEVICE_INACTIVE, 0, {});
        // Every port/channel plays the synth unless a test says otherwise.
        set_port_channel_device(0, 9, DEV_DRUMS);
        // Has to come before add_style_patch, which writes straight into records.
        g_style_patch_table.allocate();
        add_style_patch("Grand Piano", 0, 0, 0, {0, 1, 2, 3});
        add_style_patch("Standard Drum Kit", 1, 0, 1, {9});
        add_style_patch("Shaker Kit", 0, 2, 0, {10});
        add_style_patch("Slap Bass", 0, 3, 0, {1});
        add_style_patch("Drum Named Bass", 1, 3, 0, {9});
    }
    void TearDown() override {
        g_song_engine_tap = SONG_ENGINE_TAP{};
        g_song_document_hooks = SONG_DOCUMENT_HOOKS{};
        free_device_tables();
        clear_port_channel_map();
        g_style_patch_table.release();
        g_settings_values = SETTINGS_VALUES{};
    }

    struct PatchSpec {
        const char* name;
        uint32_t bank;
        uint8_t program;
    };
    static void add_device(const char* name, uint8_t kind, uint8_t bank_method, std::vector<PatchSpec> patches) {
        MIDI_DEVICE d;
        d.kind = kind;
        d.bank_select_method = bank_method;
        std::strncpy(d.name, name, sizeof d.name - 1);
        for (const PatchSpec& p : patches) {
            DEVICE_PATCH patch{};
            // The patch starts zeroed and the copy leaves out the last byte, so a name that is too
            // long is cut but still ends in a zero.
            std::strncpy(patch.name, p.name, sizeof patch.name - 1);
            patch.bank = p.bank;
            patch.program = p.program;
            d.patches.push_back(patch);
        }
        append_device(std::move(d));
    }
    static void add_style_patch(const char* name, uint32_t is_drum, uint8_t instrument_type, uint8_t port,
                                std::vector<int> channels, uint32_t bank = 0, uint8_t program = 0) {
        STYLE_PATCH& p = g_style_patch_table.records[g_style_patch_table.count++];
        p = STYLE_PATCH{};
        std::strncpy(p.name, name, sizeof p.name - 1);
        p.is_drum = is_drum;
        p.instrument_type = instrument_type;
        p.port = port;
        // Channels count from 0 and index the array directly: {9} marks only channels[9].
        for (int c : channels) p.channels[c] = 1;
        p.bank = bank;
        p.program = program;
    }

    // Puts a few notes on a track so that it is in use.
    static void fill_notes(CSongTrack& t, int channel, std::vector<uint8_t> notes, uint32_t start = 0) {
        // Notes start 120 apart: three notes with start 0 fall at 0, 120 and 240. The channel must
        // be 0 to 15, since it is merged into the status byte, as 9 gives 0x99.
        for (std::size_t i = 0; i < notes.size(); ++i)
            t.m_event_list.append_event(start + static_cast<uint32_t>(i) * 120, static_cast<uint8_t>(0x90 | channel),
                                        notes[i], 100, 60);
        t.is_blank();
    }
};

}  // namespace test
