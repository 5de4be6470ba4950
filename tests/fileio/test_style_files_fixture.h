/*
 * Builds a style store from fixed values and wraps the tests that use it in a fixture which guards
 * global state. fill_store creates the records through the song's add functions and then hands
 * them to fill_musician and fill_riff, which only set fields, so a record must exist before it is
 * filled. Links between records go by id or by name and are set once both ends are known.
 * install_user_patch_style_patch writes a global table that the fixture releases before and after
 * each test, so it has to be called from the test body. The id helpers read a store without
 * changing it.
 */
#pragma once
// A song whose style store uses every style record and most of their fields, and helpers
// that read style file bytes into a song the way the style file loads do.
#include "core/fileio/CLoadTarget.h"
#include "core/fileio/CMemFile.h"
#include "core/fileio/CSongFileState.h"
#include "fileio/song_file_fixture.h"
#include "core/fileio/style_files.h"
#include "core/fileio/style_reader.h"
#include "core/midi/style_patches.h"
#include "core/song/CSong.h"
#include "core/styles/style_item_defaults.h"

#include <cstring>
#include <set>

namespace test {

// The seed varies only the name, the weight and riff_bytes: seed 2 gives "Fill riff", weight 42
// and bytes 2, 5, 8 up to 20. The other fields are the same for all riffs.
inline void fill_riff(RIFF& r, int seed, bool with_events) {
    set_style_text(r.name, seed ? "Fill riff" : "Main riff");
    r.editor_page = 2;
    r.weight = static_cast<uint8_t>(40 + seed);
    r.start = 1920;
    r.end = 3840;
    // The lead-in ends where the riff starts: 1800 + 120 = 1920.
    r.leadin_start = 1800;
    r.leadin_length = 120;
    r.level_offset = -5;
    r.ref_root = 7;
    r.ref_chord_type = 12;
    r.bender_range = 2;
    r.lower_limit_transpose = -7;
    r.max_slash_transpose_up = 5;
    r.channel_count = 2;
    r.revoice_max_notes = 3;
    r.added_velocity = 77;
    r.added_duration = 960;
    r.added_strum_spacing = 12;
    r.groove_suspension = 120;
    r.groove_reentry_boundary = 240;
    r.start_expression = 10;
    r.end_expression = 100;
    r.expression_sweep = 480;
    r.flags1 = 0xFD;  // every saved bit
    r.flags2 = 0xA5;
    r.flags3 = 0x0B;
    r.trans_alignment_clocks = 60;
    // Filled by position, so the values depend on the member order of COMPILER_SETUP.
    r.compiler_setup = COMPILER_SETUP{3, 0xFF, 0x01, 10, 20, 30, 40, 50, 60};
    for (int i = 0; i < 7; ++i) r.riff_bytes[i] = static_cast<uint8_t>(i * 3 + seed);
    r.riff_word = 1234;
    // Cleared before the early return, so a riff filled without events ends up with an empty array
    // even if it had some.
    r.events.clear();
    if (!with_events) return;
    // Makes three slots that are then assigned by index. The End Of Track has to stay last, as the
    // corruption test's store check demands.
    r.events.append(3, 0);
    r.events[0] = ev(0, 0x90, 60, 100, 120);
    r.events[1] = ev(240, 0xE0, 0, 70);
    r.events[2] = ev(480, EV_END_OF_TRACK);
}

// Gives most fields values of their own, so that a field lost or swapped by a save and load shows
// up in a comparison. Composer and type are parameters because one set of values serves drums,
// harmony and drum fill.
inline void fill_musician(MUSICIAN_STYLE& m, const char* name, uint8_t composer, uint8_t type) {
    set_style_text(m.name, name);
    set_style_text(m.text, "carried text");
    set_style_text(m.style_patch, "Standard Drum Kit");
    set_style_text(m.voicing_table, "Jazz");
    m.expanded = 1;
    m.editor_page = 3;
    // Must agree with the number of entries set below.
    m.word_list_count = 2;
    m.word_list[0] = 0x1234;
    m.word_list[1] = 7;
    m.port = 1;
    m.channel = 9;
    // Too large for one byte: cut to eight bits, 300 would read back as 44.
    m.bank = 300;
    m.patch = 25;
    m.channel_sharing = 1;
    m.mix_settings = MIX_SETTINGS{255, -4, 1, 2, 1, 64, 30, 20};
    m.style_level_offset = -12;
    m.level_offset_2 = 5;
    m.transpose = -3;
    m.pan = 10;
    m.reverb = 255;
    m.chorus = 99;
    m.musician_type = type;
    m.composer_type = composer;
    m.force_drum_note = 38;
    m.groove_note_low = 30;
    m.groove_note_high = 90;
    m.voicing_note_low = 40;
    m.voicing_note_high = 80;
    m.chord_change_notes_pct = 55;
    m.options = 0xFF;
    m.voicing_drift_absolute = 4;
    m.voicing_drift_relative = 2;
    m.last_voicing_top = 66;
    for (int i = 0; i < 4; ++i) m.orchestration[i] = static_cast<uint8_t>(i & 1);
    for (int i = 0; i < 32; ++i) m.block32[i] = static_cast<uint8_t>(i * 5);
    for (int i = 0; i < 11; ++i) m.scale_weights[i] = static_cast<uint8_t>(i * 9);
    m.trans_into_notes_pct = 11;
    m.trans_into_chords_pct = 12;
    m.trans_into_riff_pct = 13;
    m.trans_max_length = 480;
    m.trans_max_start_interval = 7;
    m.trans_blank_space = 240;
    m.trans_original_duration = 1;
    m.trans_staccato_duration = 2;
    m.trans_slap_duration = 3;
    m.trans_hold_pct = 4;
    m.groove_cascade_pct = 5;
    m.groove_change_direction_pct = 6;
    m.groove_third_roll_up_pct = 7;
    m.trans_cascade_pct = 8;
    m.trans_change_direction_pct = 9;
    m.trans_third_roll_up_pct = 10;
    m.trans_alignment_clocks = 30;
    m.cadence_linear = 20;
    m.cadence_cascade = 21;
    m.cadence_five_of_one = 22;
    m.cadence_tritonic = 23;
    m.cadence_chromatic = 24;
    m.trans_min_length = 60;
    m.trans_allow_shortening = 1;
    m.trans_allow_joining = 1;
    m.trans_approach_below_pct = 45;
    m.bender.min_held_duration = 240;
    m.bender.slide_rate_pct = 100;
    // Four different bytes, so a wrong byte order changes the value.
    m.bender.sine_bend_multiplier = 0x01020304;
    m.bender.vibrato_depth = 0x1FFF;
    m.bender.min_mod_note_duration = 480;
    m.bender.modulation_depth = 9;
    m.expression.swell_pct = 50;
    m.expression.min_duration = 960;
    // Needs more than 16 bits: cut to a word, 70000 would read back as 4464.
    m.expression.settle_ms = 70000;
    m.expression.settle_level = 90;
    m.track_id = 0;
    // The highest track mode that the corruption test's store check accepts.
    m.track_mode = TRACK_MODE_COMPOSE;
    m.sub_pattern_length = 1920;
    m.remove_from_drum_fills = 1;
    m.fill_mode_converted = 1;
    m.main_melody = 1;
    // Row and column differ, so a table stored with the two exchanged would put the weight in the
    // wrong cell.
    m.harmony.row_weights[4][7] = 33;
    m.harmony.time_shift[2] = -30;
    m.harmony.velocity_offset[1] = -20;
    m.harmony.row_intervals[3] = 36;
    m.harmony.high_note = 100;
    m.harmony.force_drum_note = 42;
    // The defaults replace the whole record, so the two changes below must come after this line.
    m.drum_fill = new_drum_fill_settings();
    m.drum_fill.tom_notes[2] = 47;
    m.drum_fill.crash_velocity = 120;
    m.wildcard_tonic_pct = 15;
    m.strum_chords_pct = 16;
    m.strum_spacing = 17;
    m.power_chords_pct = 18;
    m.scale_change_pct = 19;
    m.random_jump_pct = 20;
    m.all_wildcards = 1;
}

// Two band styles (the first uses the second as its fill) with three musicians, grooves,
// transitions and riffs, a voicing table and a meta event stream naming both.
inline void fill_store(CSong& s) {
    ISR_SONG& store = *s.m_isr_song;
    // A failed ASSERT_EQ returns from this function only. The calling test goes on unless it
    // checks for a fatal failure itself.
    ASSERT_EQ(s.add_band_styles(2), 0);
    // Taken once both band styles exist, since adding another may move the records in memory.
    BAND_STYLE& b = store.band_styles[0];
    set_style_text(b.name, "Rock");
    set_style_text(b.description, "Loud and steady");
    b.expanded = 1;
    b.editor_page = 4;
    b.use_tempo = 1;
    b.tempo = 132;
    b.time_sig_numerator = 6;
    b.time_sig_denominator = 8;
    // Six eighths of 240 clocks each: 6 * 240 = 1440.
    b.measure_clocks = 1440;
    b.flags = 0x0F;
    b.fill_band_style_id = store.band_styles[1].id;
    b.fill_length = 0;
    // Covers the three starts below. The last one has its only set bit in the top byte of four, so
    // a narrower save would read it back as 0.
    b.fill_start_count = 3;
    b.fill_starts[0] = 0;
    b.fill_starts[1] = 480;
    b.fill_starts[2] = 0x01000000;
    b.fill_boundary_threshold = 240;
    b.no_play_through_fill = 1;
    b.progression = default_progression_settings();
    set_progression_name(b.progression, "Own");
    b.progression.jazz_weight = 44;
    set_style_text(store.band_styles[1].name, "Rock Fill");

    ASSERT_EQ(s.add_musicians(&b, 3, MUSICIAN_DRUMMER, -1), 0);
    fill_musician(b.musicians[0], "Drums", COMPOSER_DRUMS, MUSICIAN_DRUMMER);
    fill_musician(b.musicians[1], "Echo", COMPOSER_HARMONY, MUSICIAN_RHYTHM_2);
    // The link is the id of "Drums", not its index in the list.
    b.musicians[1].harmony.source_musician_id = b.musicians[0].id;
    fill_musician(b.musicians[2], "Fills", COMPOSER_DRUM_FILL, MUSICIAN_PERCUSSIONIST);

    // Only the first musician is given grooves, transitions and riffs here.
    MUSICIAN_STYLE& m = b.musicians[0];
    ASSERT_EQ(s.add_grooves(&m, 2), 0);
    ASSERT_EQ(s.add_transitions(&m, 1), 0);
    VORBIN_STYLE& g = m.grooves[0];
    set_style_text(g.name, "Straight");
    g.expanded = 1;
    g.editor_page = 1;
    g.weight = 70;
    g.flags = VORBIN_SOLO;
    ASSERT_EQ(s.add_riffs(&g, 2), 0);
    fill_riff(g.riffs[0], 0, true);
    // No events, so the store also covers a riff with an empty event array.
    fill_riff(g.riffs[1], 1, false);
    ASSERT_EQ(s.add_riffs(&m.transitions[0], 1), 0);
    fill_riff(m.transitions[0].riffs[0], 2, true);
    m.transitions[0].flags = VORBIN_MUTED;

    // The same name that fill_musician puts in voicing_table.
    ASSERT_EQ(s.add_voicing_table("Jazz"), 0);
    // The table just added is the last one, whatever tables the store held before.
    VOICING_TABLE& t = store.voicing_tables.back();
    t.low_note = 40;
    t.high_note = 76;
    ASSERT_EQ(s.add_voicing(&t.banks[3]), 0);
    ASSERT_EQ(s.add_voicing(&t.banks[3]), 0);
    VOICING& v = t.banks[3].voicings[1];
    v.voicing_byte0 = 9;
    v.voicing_byte4 = 8;
    // restart_index must stay below pattern_length; here 1 is below 3.
    v.pattern_length = 3;
    v.restart_index = 1;
    v.octave_step = 12;
    v.pattern[0] = 0;
    v.pattern[1] = 4;
    v.pattern[2] = 7;
    for (int i = 0; i < 12; ++i) t.banks[83].chord_specific[i] = static_cast<uint8_t>(i);

    ASSERT_EQ(s.add_meta_event_streams(1), 0);
    META_EVENT_STREAM& ms = store.meta_event_streams[0];
    set_style_text(ms.name, "Arrangement");
    ms.stream_byte = 3;
    ms.stream_value1 = 0xDEADBEEF;
    ms.stream_value2 = 17;
    ms.stream_tail = 5;
    ASSERT_EQ(s.add_meta_events(&ms, 3), 0);
    ms.meta_events[0].kind = 3;
    // Events name their band style by id, so both band styles must have been added before this
    // point.
    ms.meta_events[0].band_style_id = b.id;
    ms.meta_events[0].value = 960;
    ms.meta_events[0].value2 = -2;
    ms.meta_events[0].bytes[3] = 4;
    ms.meta_events[1].kind = 4;
    ms.meta_events[1].band_style_id = store.band_styles[1].id;
    ms.meta_events[2].kind = 0;
    ms.meta_events[2].value = 5;

    ISR_LEGACY_SETTINGS& ls = store.legacy_settings;
    ls.key = 2;
    ls.mode = 5;
    ls.word1 = 99;
    ls.byte8 = 0;
    ls.short2 = -7;
    // Port 1, bank 2, channel 3 and program 4 are what install_user_patch_style_patch describes;
    // change both together.
    ls.user_patch_port = 1;
    ls.user_patch_bank = 2;
    ls.user_patch_channel = 3;
    ls.user_patch_program = 4;
    store.legacy_tables[1][5] = 6;
    store.legacy_word = 321;
    store.expanded = 1;
    store.editor_page = 2;
}

// One style patch that plays the fixture's user patch.
inline void install_user_patch_style_patch() {
    // Allocation comes first because records[0] is written next.
    g_style_patch_table.allocate();
    STYLE_PATCH& p = g_style_patch_table.records[0];
    std::strcpy(p.name, "Strings Pad");
    p.port = 1;
    p.bank = 2;
    p.program = 4;
    // Index 3 is the user patch channel of fill_store.
    p.channels[3] = 1;
    g_style_patch_table.count = 1;
}

// Every style item id in the store.
inline std::vector<uint32_t> all_style_ids(const ISR_SONG& store) {
    // Lists each parent before its children: band style, musician, then each groove or transition
    // followed by its riffs. Ids of voicing tables and meta event streams are not included.
    std::vector<uint32_t> ids;
    for (const BAND_STYLE& b : store.band_styles) {
        ids.push_back(b.id);
        for (const MUSICIAN_STYLE& m : b.musicians) {
            ids.push_back(m.id);
            for (const auto* list : {&m.grooves, &m.transitions})
                for (const VORBIN_STYLE& v : *list) {
                    ids.push_back(v.id);
                    for (const RIFF& r : v.riffs) ids.push_back(r.id);
                }
        }
    }
    return ids;
}

inline bool ids_unique(const ISR_SONG& store) {
    // A set drops repeats, so the sizes differ as soon as one id occurs twice: 5, 7, 5 gives a
    // list of 3 and a set of 2. An empty store counts as unique.
    const std::vector<uint32_t> ids = all_style_ids(store);
    return std::set<uint32_t>(ids.begin(), ids.end()).size() == ids.size();
}

// Installs the style file hooks for the length of one test and puts the earlier ones back
// afterwards, so that tests run in the same process do not affect each other.
class StyleFileTest : public SongFileTest {
protected:
    void SetUp() override {
        SongFileTest::SetUp();
        // Must be read before the install below, or TearDown would restore the installed hooks
        // instead of the earlier ones.
        m_previous_hooks = style_file_hooks();
        install_style_file_hooks();
        g_style_patch_table.release();
    }
    // GoogleTest runs this after a failed assertion in the test body as well, so the global hooks
    // and patch table do not leak into the next test.
    void TearDown() override {
        set_style_file_hooks(m_previous_hooks);
        g_style_patch_table.release();
    }
    TempDir dir;

private:
    STYLE_FILE_HOOKS m_previous_hooks;
};

}  // namespace test
