/*
 * Gives song file tests a filled song, a way to turn it into bytes and back in memory, and a
 * fixture that resets the global settings. A test can fill a song, save it to bytes, load those
 * bytes into a second song and compare the two. No disk file is needed, and a test can alter the
 * bytes between saving and loading.
 */
#pragma once
// Shared set-up of the song file tests: settings at their defaults, message boxes
// recorded, and helpers that save a song to bytes and load bytes into a song.
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "core/fileio/CMemFile.h"
#include "core/fileio/song_files.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace test {

using Bytes = std::vector<uint8_t>;

inline Bytes save_to_bytes(CSong& song) {
    CMemFile mem;
    save_song_file(song, mem);
    return mem.bytes();
}

// Passes on the result of load_song, so a test can check how damaged or shortened bytes are
// answered. The bytes are taken by const reference, so one saved buffer can be loaded several
// times.
inline int load_from_bytes(CSong& song, const Bytes& bytes) {
    CMemFile mem(bytes);
    return load_song(song, mem);
}

// The record is zeroed first, so fields without a parameter, such as ctype, have a known value
// when events are compared.
inline EVENT32 ev(uint32_t clocks, uint8_t status, uint8_t d1 = 0, uint8_t d2 = 0, uint16_t dur = 0) {
    EVENT32 e{};
    e.clocks = clocks;
    e.status = status;
    e.data1 = d1;
    e.data2 = d2;
    e.dur = dur;
    return e;
}

// A song that uses every track field, every map, loop and punch, selection and transport.
inline void fill_song(CSong& s) {
    s.m_song_id = 77;
    s.m_style_editor_selection = 12;
    s.m_track_layout_name = "Compact";
    s.m_title = "Title";
    s.m_author = "Author";
    s.m_instructions = "Play it";
    s.m_copyright = "(c) nobody";
    s.m_subtitle = "Sub";
    s.m_comments = "Comments\nover lines";
    s.m_show_info_on_open = 1;
    s.m_current_clocks = 960;
    s.m_loop_from = 480;
    s.m_loop_to = 1919;
    s.m_measures_snap_active = 0;
    s.m_snap_clocks = 30;
    s.m_recent_chords = {"C", "Dm7", "G7/B"};
    s.m_punch_in = 240;
    s.m_punch_out = 2879;
    s.m_one_bass_track = 0;
    s.m_progression_composer_enabled = 0;
    s.m_drum_fills_enabled = 0;
    s.m_reserved_option = 5;
    s.m_alignment_clocks = 480;
    s.m_no_style_cleanup_prompt = 1;
    s.m_select_from = 120;
    s.m_select_to = 600;
    s.m_looping_disabled = 0;
    s.m_hash_mark_type = 2;
    s.m_song_transpose = -3;
    s.m_playback_lead_in = 2;
    s.m_recording_lead_in = 1;
    // Alternates 0 and 1 by index, so a shift by one entry shows up, which equal values would
    // hide.
    for (std::size_t i = 0; i < s.m_track_audible.size(); ++i) s.m_track_audible[i] = static_cast<uint8_t>(i & 1);
    s.m_forced_riff_id = 3;
    s.m_forced_vorbin_style_id = 4;
    s.m_forced_musician_id = 5;
    s.m_reserved_value = 1;
    s.m_sync_settings.clock_source = 1;
    s.m_sync_settings.smpte_format = 2;
    s.m_sync_settings.offset_minutes = 7;
    s.m_measures_view_open = 1;
    s.m_style_editor_open = 1;

    CSongTrack* t = s.m_tracks.get_at(0);
    t->m_id = 40;
    t->m_selected = 1;
    t->m_name = "Piano";
    t->m_style_patch_name = "Acoustic Grand Piano";
    t->m_kind = TRACK_KIND_MIDI;
    t->m_mute = 1;
    t->m_solo = 1;
    t->m_port = 3;
    t->m_channel = 9;
    t->m_bank = 300;
    t->m_patch = 5;
    t->m_fixed_note = 36;
    t->m_level = 100;
    t->m_velocity_offset = -10;
    t->m_pan = 20;
    t->m_reverb = 30;
    t->m_chorus = 40;
    t->m_time_shift = -25;
    t->m_transpose = -12;
    t->m_composer_type = 2;
    t->m_compose_mode = 1;
    t->add_created_style(1000, 2000);
    t->add_created_style(1001, 2001);
    // Slot 0 names the second track below, whose id is 41. Slot 1 is skipped, so the position of
    // each link matters as well as its value.
    t->m_linked_track_ids[0] = 41;
    t->m_linked_track_ids[2] = 42;
    t->m_event_list.append(ev(0, 0x90, 60, 100, 120));
    t->m_event_list.append(ev(120, 0xB0, 7, 90));
    t->m_event_list.append(ev(240, 0x90, 64, 90, 60));
    CSongTrack* t2 = s.m_tracks.get_at(1);
    t2->m_id = 41;
    t2->m_kind = TRACK_KIND_STYLE;
    t2->m_name = "Bass";
    t2->m_event_list.append(ev(0, 0x91, 40, 80, 240));

    s.m_tempo_list.set_tempo_at(0, 100);
    s.m_tempo_list.set_tempo_at(960, 140);
    s.m_time_sig_list.append_time_sig(0, 3, 4);
    s.m_time_sig_list.append_time_sig(1440, 6, 8);
    EVENT32 key = ev(0, EV_KEY_SIG, 7, 5);
    s.m_key_sig_list.insert_key_sig(key);
    s.m_chord_list.append(ev(0, EV_CHORD, 2, 3, 2));
    s.m_chord_list.append(ev(480, EV_CHORD, 7, 1, 7));
    s.m_comments_list.append_text(0, "Intro");
    s.m_comments_list.append_text(960, "Verse");
    s.m_part_name_list.append_text(480, "A");
    s.m_measure_line_breaks_list.append(ev(0, EV_MEASURE_ITEM, 2));
    s.m_measure_line_breaks_list.append(ev(1440, EV_MEASURE_ITEM, 2));
    s.m_measures_per_line_list.append(ev(0, EV_MEASURE_ITEM, 1, 4));
    s.m_band_style_list.append_band_style(0, 9);
    PROGRESSION_SETTINGS p = default_progression_settings();
    set_progression_name(p, "Bluesy");
    p.blues_weight = 70;
    p.mode = 5;
    s.m_progression_style_list.add_style(0, &p, true);
    // The second style keeps the name, blues_weight and mode set above and changes jazz_weight to
    // 33, so the entries at 0 and 960 share most of their values.
    p.jazz_weight = 33;
    s.m_progression_style_list.add_style(960, &p, false);
    // Starts at 1380 and lasts 60 clocks, so it ends at 1440, where the 6/8 signature begins.
    s.m_drum_fill_list.append(ev(1380, EV_MEASURE_ITEM, 2, 0, 60));
}

class SongFileTest : public ::testing::Test {
protected:
    // Assigns a fresh record, so a setting changed by an earlier test can't affect how this one
    // saves or loads. A derived fixture with its own SetUp has to call this one to keep that.
    void SetUp() override { g_settings_values = SETTINGS_VALUES{}; }
    BoxRecorder boxes;
};

}  // namespace test
