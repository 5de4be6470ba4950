/*
 * Exercises the tree of style records: band styles hold musicians, musicians hold grooves and
 * transitions, and these hold riffs with their events. StoreBuilder fills a store from the top
 * down with the default initialisers, and the tests then count, copy, damage and repair that tree.
 * Others check single items: array limits, defaults for new items, offsets of the stored form, and
 * the edits that make a riff lose its compiled flag. Defaults depend on global settings, so tests
 * that change those save and restore them around the calls.
 */
#include "core/styles/style_item_defaults.h"
#include "core/styles/style_record_layouts.h"
#include "core/styles/style_records.h"
#include "core/styles/style_validation.h"

#include "core/base/error_codes.h"
#include "core/base/settings_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Builds a store the way the append operations do: zero-filled elements, then defaults.
class StoreBuilder {
public:
    // One counter serves items of every kind, so an id is unique in the whole store and shows the
    // order of creation.
    uint32_t next_id = 1;

    // The returned reference points into an array that may move when it grows. build finishes
    // everything below one item before it appends the next sibling, so it does not use a reference
    // after that.
    BAND_STYLE& add_band_style(ISR_SONG& store, const char* name) {
        EXPECT_EQ(store.band_styles.append(1, ERR_MAX_BAND_STYLES_EXCEEDED), 0);
        BAND_STYLE& b = store.band_styles.back();
        init_new_band_style(b, next_id++);
        // The name has to follow the initialiser, which writes \"New Band Style\" into it.
        set_style_text(b.name, name);
        return b;
    }
    MUSICIAN_STYLE& add_musician(BAND_STYLE& b, int type) {
        EXPECT_EQ(b.musicians.append(1, ERR_MAX_MUSICIAN_STYLES_EXCEEDED), 0);
        // The null patch name makes the initialiser choose the patch by musician type.
        init_new_musician(b.musicians.back(), next_id++, type, nullptr);
        return b.musicians.back();
    }
    VORBIN_STYLE& add_vorbin(MUSICIAN_STYLE& m, bool transition) {
        auto& array = transition ? m.transitions : m.grooves;
        EXPECT_EQ(array.append(1, ERR_MAX_VORBIN_STYLES_EXCEEDED), 0);
        init_new_vorbin_style(array.back(), next_id++, transition);
        return array.back();
    }
    // Places notes 120 clocks apart, rising from note 36, and closes with an end-of-track one step
    // after the last. Eight notes give nine events and an end at clock 960. The end is copied from
    // that last event, so the two agree.
    RIFF& add_riff(VORBIN_STYLE& v, int notes) {
        EXPECT_EQ(v.riffs.append(1, ERR_MAX_RIFFS_EXCEEDED), 0);
        RIFF& r = v.riffs.back();
        init_new_riff(r, next_id++);
        EXPECT_EQ(r.events.append(static_cast<std::size_t>(notes) + 1, ERR_MAX_EVENTS_EXCEEDED), 0);
        for (int i = 0; i < notes; ++i) {
            r.events[i].clocks = static_cast<uint32_t>(i * 120);
            r.events[i].status = EV_NOTE_ON;
            r.events[i].data1 = static_cast<uint8_t>(36 + i);
            r.events[i].data2 = 100;
            r.events[i].dur = 60;
        }
        r.events.back().clocks = static_cast<uint32_t>(notes * 120);
        r.events.back().status = EV_END_OF_TRACK;
        r.end = r.events.back().clocks;
        return r;
    }

    // Two band styles, each with a drummer and a bass; every musician two grooves and one
    // transition with riffs; one voicing table with voicings for two chord types.
    void build(ISR_SONG& store) {
        // Starts from an empty store with its legacy fields set, so build can also be used on a
        // store that already has content.
        reset_style_store(store);
        for (const char* name : {"Rock", "Swing"}) {
            BAND_STYLE& b = add_band_style(store, name);
            for (int type : {MUSICIAN_DRUMMER, MUSICIAN_BASS}) {
                MUSICIAN_STYLE& m = add_musician(b, type);
                // The flag picks the array: two grooves come first, then one transition.
                for (bool transition : {false, false, true}) {
                    VORBIN_STYLE& v = add_vorbin(m, transition);
                    add_riff(v, 4);
                    add_riff(v, 8);
                }
            }
        }
        ASSERT_EQ(store.voicing_tables.append(1, ERR_MAX_VOICING_TABLES_EXCEEDED), 0);
        VOICING_TABLE& t = store.voicing_tables.back();
        init_new_voicing_table(t, "Jazz");
        // The two banks lie far apart, and the banks between them stay empty. A riff's chord type
        // of 84 is already out of range, as the validation test shows, so 83 sits at the upper
        // edge.
        for (int type : {0, 83}) {
            VOICING_BANK& bank = t.banks[type];
            ASSERT_EQ(bank.voicings.append(3, ERR_MAX_VOINCINGS_EXCEEDED), 0);
            // pattern[0] keeps the zero it got from append, so the pattern reads 0, 4, 7.
            for (VOICING& v : bank.voicings) {
                v.pattern_length = 3;
                v.pattern[1] = 4;
                v.pattern[2] = 7;
                v.octave_step = 12;
            }
            // 255 means that no voicing is assigned. With at most 255 voicings in a bank the
            // highest index is 254, so the marker cannot clash with a real one.
            std::memset(bank.chord_specific, 255, sizeof bank.chord_specific);
            bank.chord_specific[0] = 1;
            bank.chord_specific[2] = 3;  // not below the count: none
        }
    }
};

}  // namespace

TEST(StyleStore, BuildsTwoBandStylesWithTheirWholeTree) {
    ISR_SONG store{};
    StoreBuilder builder;
    builder.build(store);

    ASSERT_EQ(store.band_style_count(), 2);
    EXPECT_STREQ(store.lpband_styles()[1].name, "Swing");
    const BAND_STYLE& rock = store.band_styles[0];
    ASSERT_EQ(rock.musician_count(), 2);
    const MUSICIAN_STYLE& bass = rock.musicians[1];
    EXPECT_STREQ(bass.name, "Bass");
    EXPECT_EQ(bass.groove_count(), 2);
    EXPECT_EQ(bass.transition_count(), 1);
    EXPECT_STREQ(bass.lptransitions()[0].name, "New Transition");
    ASSERT_EQ(bass.grooves[1].riff_count(), 2);
    // The second riff of a groove is the one built with eight notes.
    const RIFF& riff = bass.grooves[1].riffs[1];
    EXPECT_EQ(riff.event_count(), 9);
    EXPECT_EQ(riff.lpevent32()[8].status, EV_END_OF_TRACK);
    EXPECT_EQ(riff.end, 960u);
    // Ids are unique across the whole tree, in creation order.
    EXPECT_EQ(rock.id, 1u);
    // A musician takes 1 + 3 * (1 + 2) = 10 ids with its three grooves or transitions and their
    // two riffs. The first band style uses 1 + 20 of them, so the second gets id 22, and the
    // counter ends at 43.
    EXPECT_EQ(store.band_styles[1].id, 1u + 1 + 2 * (1 + 3 * 3));
    EXPECT_EQ(builder.next_id, 1u + 2 * (1 + 2 * (1 + 3 * 3)));

    ASSERT_EQ(store.voicing_table_count(), 1);
    EXPECT_EQ(get_voicing_table(store, 0)->low_note, 36);
    EXPECT_EQ(get_voicing_bank(store, 0, 83)->voicing_count(), 3);
    EXPECT_EQ(get_voicing(store, 0, 83, 2)->pattern[2], 7);
    // A bank without voicings still exists; its voicing pointer is null.
    EXPECT_EQ(get_voicing_bank(store, 0, 5)->lpvoicings(), nullptr);
    const VOICING_BANK& bank = *get_voicing_bank(store, 0, 0);
    EXPECT_EQ(chord_specific_voicing(bank, 0), 1);
    EXPECT_EQ(chord_specific_voicing(bank, 1), -1);  // 255
    EXPECT_EQ(chord_specific_voicing(bank, 2), -1);  // equals the count
    EXPECT_EQ(chord_specific_voicing(bank, 12), -1);

    reset_style_store(store);
    EXPECT_EQ(store.band_style_count(), 0);
    EXPECT_EQ(store.lpband_styles(), nullptr);
    EXPECT_EQ(store.voicing_table_count(), 0);
}

TEST(StyleStore, CopiesAreDeepAndIndependent) {
    ISR_SONG store{};
    StoreBuilder builder;
    builder.build(store);

    // Copying a band style has to copy the arrays at every level. If one were shared, the note
    // change or the erase below would show up in the store.
    BAND_STYLE copy = store.band_styles[0];
    copy.musicians[0].grooves[0].riffs[0].events[0].data1 = 99;
    copy.musicians.erase(1);
    EXPECT_EQ(store.band_styles[0].musician_count(), 2);
    EXPECT_EQ(store.band_styles[0].musicians[0].grooves[0].riffs[0].events[0].data1, 36);
    EXPECT_NE(copy.musicians[0].grooves[0].riffs[0].lpevent32(),
              store.band_styles[0].musicians[0].grooves[0].riffs[0].lpevent32());

    ISR_SONG second = store;
    // A copy keeps the guid of its source; a new one comes from init_new_band_style.
    EXPECT_EQ(std::memcmp(&second.band_styles[1].guid, &store.band_styles[1].guid, sizeof(GUID)), 0);
    // get_voicing hands out a pointer into the given store, so this write reaches the copy alone.
    get_voicing(second, 0, 0, 0)->pattern[1] = 3;
    EXPECT_EQ(get_voicing(store, 0, 0, 0)->pattern[1], 4);

    // Inserting a copy at the front moves the old elements up.
    ASSERT_EQ(store.band_styles.insert(0, copy, ERR_MAX_BAND_STYLES_EXCEEDED), 0);
    EXPECT_EQ(store.band_style_count(), 3);
    // This is the edited copy, which lost its bass above. \"Swing\" moves from index 1 to 2.
    EXPECT_EQ(store.band_styles[0].musician_count(), 1);
    EXPECT_STREQ(store.band_styles[2].name, "Swing");
}

TEST(StyleArray, LimitsRefuseWithoutChangingTheArray) {
    RIFF r{};
    ASSERT_EQ(r.events.append(4000, ERR_MAX_EVENTS_EXCEEDED), 0);
    // 4000 + 96 = 4096 is one past the limit of 4095. The refusal is complete: no part of the
    // request is added.
    EXPECT_EQ(r.events.append(96, ERR_MAX_EVENTS_EXCEEDED), ERR_MAX_EVENTS_EXCEEDED);
    EXPECT_EQ(r.event_count(), 4000);
    // A mark in the last old element, to see that it survives the growth that follows.
    r.events[3999].data1 = 5;
    ASSERT_EQ(r.events.append(95, ERR_MAX_EVENTS_EXCEEDED), 0);
    EXPECT_EQ(r.event_count(), 4095);
    EXPECT_EQ(r.events[3999].data1, 5);
    const EVENT32 zero{};
    // Added elements must be zero-filled, since callers such as add_riff set a few fields and rely
    // on the rest.
    for (int i = 4000; i < 4095; ++i) EXPECT_EQ(std::memcmp(&r.events[i], &zero, sizeof zero), 0);
    // A full array refuses an insert with the same code as an append.
    EXPECT_EQ(r.events.insert(0, EVENT32{}, ERR_MAX_EVENTS_EXCEEDED), ERR_MAX_EVENTS_EXCEEDED);

    META_EVENT_STREAM s{};
    EXPECT_EQ(s.meta_events.append(2849, ERR_MAX_META_EVENTS_EXCEEDED), 0);
    EXPECT_EQ(s.meta_events.append(1, ERR_MAX_META_EVENTS_EXCEEDED), ERR_MAX_META_EVENTS_EXCEEDED);
    ISR_SONG store{};
    EXPECT_EQ(store.meta_event_streams.append(256, ERR_MAX_META_EVENT_STREAMS_EXCEEDED), 0);
    EXPECT_EQ(store.meta_event_streams.append(1, ERR_MAX_META_EVENT_STREAMS_EXCEEDED),
              ERR_MAX_META_EVENT_STREAMS_EXCEEDED);
    // A huge request cannot wrap the count.
    EXPECT_EQ(store.band_styles.append(static_cast<std::size_t>(-1), ERR_MAX_BAND_STYLES_EXCEEDED),
              ERR_MAX_BAND_STYLES_EXCEEDED);

    VOICING_BANK bank{};
    EXPECT_EQ(bank.voicings.append(255, ERR_MAX_VOINCINGS_EXCEEDED), 0);
    EXPECT_EQ(bank.voicings.append(1, ERR_MAX_VOINCINGS_EXCEEDED), ERR_MAX_VOINCINGS_EXCEEDED);
    EXPECT_EQ(bank.voicing_count(), 255);
    bank.voicings.erase(300);  // out of range: nothing
    bank.voicings.erase(0);
    EXPECT_EQ(bank.voicing_count(), 254);
}

TEST(StyleItemDefaults, NewRiffBandStyleGrooveAndStream) {
    // The compiler setup is a global default that a new riff copies. It is changed to recognisable
    // values and restored right after the one call that reads it, before a check can fail.
    const COMPILER_SETUP saved = g_default_compiler_setup;
    g_default_compiler_setup.compile_kind = 7;
    g_default_compiler_setup.bend_slope_threshold = 321;
    RIFF r{};
    init_new_riff(r, 42);
    g_default_compiler_setup = saved;

    EXPECT_STREQ(r.name, "New Riff");
    EXPECT_EQ(r.id, 42u);
    EXPECT_EQ(r.weight, 50);
    EXPECT_EQ(r.flags1 & RIFF_F1_COMPILED, 0);
    // The compiled bit is not among these, so a new riff has to be compiled before a pool will
    // take it.
    EXPECT_EQ(r.flags1, 0x98);
    EXPECT_EQ(r.flags2, 0);
    EXPECT_EQ(r.flags3, 0x04);
    EXPECT_EQ(r.added_velocity, 90);
    EXPECT_EQ(r.added_duration, 960);
    EXPECT_EQ(r.groove_suspension, 120);
    EXPECT_EQ(r.riff_word, 30);
    EXPECT_EQ(r.riff_bytes[0], 255);
    EXPECT_EQ(r.riff_bytes[1], 0);
    EXPECT_EQ(r.bender_range, 12);
    EXPECT_EQ(r.compiler_setup.compile_kind, 7);
    // The unary plus makes a temporary value. EXPECT_EQ takes its arguments by reference, and a
    // reference cannot bind to a field of a packed struct.
    EXPECT_EQ(+r.compiler_setup.bend_slope_threshold, 321);
    // Not even an end-of-track is present; whoever creates the riff has to add it.
    EXPECT_EQ(r.event_count(), 0);

    BAND_STYLE a{}, b{};
    init_new_band_style(a, 1);
    init_new_band_style(b, 2);
    EXPECT_STREQ(a.name, "New Band Style");
    EXPECT_EQ(a.old_id, 0u);
    EXPECT_EQ(a.tempo, 120);
    EXPECT_EQ(a.time_sig_numerator, 4);
    EXPECT_EQ(a.time_sig_denominator, 4);
    // One 4/4 measure is 480 clocks, or 120 per beat, which is also the fill threshold.
    EXPECT_EQ(a.measure_clocks, 480u);
    EXPECT_EQ(a.fill_boundary_threshold, 120u);
    EXPECT_STREQ(a.progression.name, "New Progression");
    EXPECT_EQ(a.progression.pop_weight, 20);
    // Two new band styles must get different guids even when created one after the other.
    EXPECT_NE(std::memcmp(&a.guid, &b.guid, sizeof(GUID)), 0);
    EXPECT_EQ((+a.guid.Data3) >> 12, 4);  // version 4

    VORBIN_STYLE g{}, t{};
    init_new_vorbin_style(g, 3, false);
    init_new_vorbin_style(t, 4, true);
    EXPECT_STREQ(g.name, "New Groove");
    EXPECT_STREQ(t.name, "New Transition");
    EXPECT_EQ(t.weight, 50);
    EXPECT_EQ(t.flags, 0);

    META_EVENT_STREAM s{};
    init_new_meta_event_stream(s);
    const uint8_t bytes[7] = {0, 0, 0, 0, 255, 255, 255};
    EXPECT_EQ(std::memcmp(s.stream_bytes, bytes, 7), 0);
}

TEST(StyleItemDefaults, NewMusicianByType) {
    // Types outside 0 to 6, negative ones included, fall back to \"New Musician\" with musician
    // type 0. That is not the same as a drummer: the patch is the piano and remove_from_drum_fills
    // stays 0. Bass alone gets a lower groove range, 28 to 48, while the voicing range is the same
    // for every row.
    struct Row {
        int type;
        const char* name;
        const char* patch;
        uint8_t musician_type, composer_type, groove_low, groove_high, remove_from_fills;
    } rows[] = {
        {0, "Drummer", "Standard Drum Kit", 0, 0, 48, 72, 1},
        {1, "Percussionist", "Standard Drum Kit", 1, 0, 48, 72, 0},
        {2, "Bass", "Fingered Bass", 2, 1, 28, 48, 0},
        {3, "Rhythm", "Acoustic Grand Piano", 3, 2, 48, 72, 0},
        {6, "Rhythm", "Acoustic Grand Piano", 6, 2, 48, 72, 0},
        {7, "New Musician", "Acoustic Grand Piano", 0, 0, 48, 72, 0},
        {200, "New Musician", "Acoustic Grand Piano", 0, 0, 48, 72, 0},
        {-1, "New Musician", "Acoustic Grand Piano", 0, 0, 48, 72, 0},
    };
    for (const Row& r : rows) {
        MUSICIAN_STYLE m{};
        init_new_musician(m, 9, r.type, nullptr);
        SCOPED_TRACE(r.type);
        EXPECT_STREQ(m.name, r.name);
        EXPECT_STREQ(m.style_patch, r.patch);
        EXPECT_EQ(m.musician_type, r.musician_type);
        EXPECT_EQ(m.composer_type, r.composer_type);
        EXPECT_EQ(m.groove_note_low, r.groove_low);
        EXPECT_EQ(m.groove_note_high, r.groove_high);
        EXPECT_EQ(m.voicing_note_low, 48);
        EXPECT_EQ(m.voicing_note_high, 72);
        EXPECT_EQ(m.remove_from_drum_fills, r.remove_from_fills);
        EXPECT_EQ(m.id, 9u);
    }

    MUSICIAN_STYLE m{};
    // A patch name passed in replaces the one that belongs to the type.
    init_new_musician(m, 1, MUSICIAN_RHYTHM_2, "Nylon Guitar");
    EXPECT_STREQ(m.style_patch, "Nylon Guitar");
    EXPECT_EQ(m.mix_settings.value1, 255);
    EXPECT_EQ(m.mix_settings.byte3, 1);
    EXPECT_EQ(m.mix_settings.chorus, 255);
    EXPECT_EQ(m.pan, 255);
    EXPECT_EQ(m.orchestration[3], 1);
    EXPECT_EQ(m.chord_change_notes_pct, 100);
    EXPECT_EQ(m.scale_weights[7], 20);
    EXPECT_EQ(m.scale_weights[6], 0);
    EXPECT_EQ(m.track_mode, TRACK_MODE_ERASE);
    EXPECT_EQ(m.trans_max_length, 480u);
    EXPECT_EQ(m.trans_max_start_interval, 5);
    EXPECT_EQ(m.trans_alignment_clocks, 120u);
    EXPECT_EQ(m.trans_allow_shortening, 1);
    EXPECT_EQ(m.trans_allow_joining, 1);
    EXPECT_EQ(m.strum_spacing, 10);
    EXPECT_EQ(+m.bender.linear_bend_duration_ms, 250u);
    EXPECT_EQ(m.harmony.high_note, 127);
    EXPECT_EQ(m.drum_fill.crash_velocity, 100);
    EXPECT_EQ(m.drum_fill.tom_notes[2], 255);
    EXPECT_TRUE(is_drum_composer_musician(&m) == false);
    // The test for a drum composer goes by composer_type: this musician keeps its rhythm type and
    // still counts once the field changes.
    m.composer_type = COMPOSER_DRUM_FILL;
    EXPECT_TRUE(is_drum_composer_musician(&m));
    EXPECT_FALSE(is_drum_composer_musician(nullptr));
}

TEST(StyleStore, ResetSetsTheLegacyFields) {
    ISR_SONG store{};
    reset_style_store(store);
    // The last byte of a later table is read, to show that the fill reaches beyond the first one.
    EXPECT_EQ(store.legacy_tables[2][127], 0xFF);
    EXPECT_EQ(store.legacy_word, 0);
    EXPECT_EQ(store.legacy_word2, 0xFFFF);
    EXPECT_EQ(store.legacy_byte, 3);
    const ISR_LEGACY_SETTINGS& s = store.legacy_settings;
    EXPECT_STREQ(s.name1, "Acoustic Grand Piano");
    EXPECT_EQ(+s.word1, 120);
    EXPECT_EQ(+s.dword1, 120u);
    EXPECT_EQ(s.byte6, 1);
    EXPECT_EQ(s.byte8, 1);
    EXPECT_EQ(s.byte13, 80);
    EXPECT_EQ(s.byte14, 64);
    EXPECT_EQ(s.byte15, 25);
    EXPECT_EQ(s.byte18, 2);
    EXPECT_EQ(s.key, 0);

    META_EVENT kinds[5] = {};
    // Gives each element its own index as kind; of those checked below, 3 and 4 belong to band
    // styles and 2 does not.
    for (int k = 0; k < 5; ++k) kinds[k].kind = static_cast<uint8_t>(k);
    EXPECT_FALSE(is_band_style_meta_event(&kinds[2]));
    EXPECT_TRUE(is_band_style_meta_event(&kinds[3]));
    EXPECT_TRUE(is_band_style_meta_event(&kinds[4]));
    EXPECT_FALSE(is_band_style_meta_event(nullptr));
}

TEST(StyleValidation, CodesFromFilesAreBroughtIntoRange) {
    ISR_SONG store{};
    StoreBuilder builder;
    builder.build(store);
    // The return value tells whether something had to be changed, so an untouched store must give
    // false.
    EXPECT_FALSE(sanitize_style_store(store));  // a freshly built store is already valid

    // The damage is spread over different levels of the tree and away from the first elements, so
    // a pass that skips a branch would be noticed.
    BAND_STYLE& b = store.band_styles[1];
    b.fill_start_count = 200;
    b.progression.mode = 9;
    MUSICIAN_STYLE& m = b.musicians[0];
    m.musician_type = 8;
    m.composer_type = 6;
    m.track_mode = 3;
    m.channel = 0x1F;
    m.word_list_count = 18;
    m.harmony.row_intervals[7] = 99;
    // Fills the whole array and leaves no terminator. The strlen below is valid because the repair
    // puts one back.
    std::memset(m.voicing_table, 'v', sizeof m.voicing_table);
    RIFF& r = m.transitions[0].riffs[1];
    r.ref_root = 13;
    r.ref_chord_type = 84;
    r.compiler_setup.compile_kind = 99;  // left alone: compiles as fixup notes
    VOICING& v = *get_voicing(store, 0, 83, 1);
    v.pattern_length = 9;
    // A restart index must lie below the pattern length. The length is cut from 9 to 8, and 8 is
    // still not below it, so the index becomes 0.
    v.restart_index = 8;
    VOICING& w = *get_voicing(store, 0, 83, 2);
    // This pattern has length 3, so an index of 3 is already one too far.
    w.restart_index = 3;
    store.legacy_settings.key = 14;
    store.legacy_settings.mode = 7;

    EXPECT_TRUE(sanitize_style_store(store));
    // Repairs come in three kinds. Counts and amounts are cut to their limit, as 200 to 8 here.
    // Unknown codes fall back to a default, as mode 9 to 0. Keys and roots wrap by octave: 13
    // becomes 1 and 14 becomes 2.
    EXPECT_EQ(b.fill_start_count, 8);
    EXPECT_EQ(b.progression.mode, 0);
    EXPECT_EQ(m.musician_type, 0);
    EXPECT_EQ(m.composer_type, 0);
    EXPECT_EQ(m.track_mode, TRACK_MODE_KEEP);
    EXPECT_EQ(m.channel, 15);
    EXPECT_EQ(m.word_list_count, 17);
    EXPECT_EQ(m.harmony.row_intervals[7], 36);
    EXPECT_EQ(std::strlen(m.voicing_table), 64u);
    EXPECT_EQ(r.ref_root, 1);
    EXPECT_EQ(r.ref_chord_type, 0);
    EXPECT_EQ(r.compiler_setup.compile_kind, 99);
    EXPECT_EQ(v.pattern_length, 8);
    EXPECT_EQ(v.restart_index, 0);
    EXPECT_EQ(w.restart_index, 0);
    EXPECT_EQ(store.legacy_settings.key, 2);
    EXPECT_EQ(store.legacy_settings.mode, 0);
    // A second pass finds nothing to do, so the repaired values are valid themselves.
    EXPECT_FALSE(sanitize_style_store(store));
}

TEST(StoredLayouts, OffsetsOfTheStoredForm) {
    // The offsets belong to the stored form and come from layout tables, not from the structs in
    // memory. Moving a field in a table would make existing data unreadable, which these numbers
    // guard against. An unknown field name gives -1.
    struct Row {
        long got, want;
        const char* what;
    } rows[] = {
        {stored_offset(RIFF_STORED_LAYOUT, "lpevent32"), 43, "riff events"},
        {stored_offset(RIFF_STORED_LAYOUT, "compiler_setup"), 76, "riff compiler setup"},
        {stored_offset(RIFF_STORED_LAYOUT, "riff_word"), 126, "riff word"},
        {stored_offset(BAND_STYLE_STORED_LAYOUT, "musician_count"), 631, "band musicians"},
        {stored_offset(BAND_STYLE_STORED_LAYOUT, "fill_starts"), 660, "band fill starts"},
        {stored_offset(MUSICIAN_STYLE_STORED_LAYOUT, "bender"),
         stored_offset(MUSICIAN_STYLE_STORED_LAYOUT, "expression") - 59, "bender before expression"},
        {stored_offset(ISR_SONG_STORED_LAYOUT, "legacy_settings"), 425, "store legacy settings"},
        {stored_offset(RIFF_STORED_LAYOUT, "no_such_field"), -1, "unknown"},
    };
    for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
    EXPECT_EQ(MUSICIAN_STYLE_STORED_SIZE, 903u);
}

TEST(Riffs, VoicingModeBitsAndRecompileTriggers) {
    RIFF r{};
    init_new_riff(r, 1);
    // The mode is spread over two flag bytes: a best-fit bit in flags1 and a chord-specific bit in
    // flags3. With neither set the mode reads as any, so the setter has to clear one bit when it
    // sets the other.
    EXPECT_EQ(riff_voicing_mode(r), RiffVoicingMode::best_fit);
    set_riff_voicing_mode(r, RiffVoicingMode::chord_specific);
    EXPECT_EQ(r.flags1 & RIFF_F1_BEST_FIT_VOICINGS, 0);
    EXPECT_EQ(r.flags3, RIFF_F3_SLASH_BASS | RIFF_F3_CHORD_SPECIFIC_VOICINGS);
    EXPECT_EQ(riff_voicing_mode(r), RiffVoicingMode::chord_specific);
    set_riff_voicing_mode(r, RiffVoicingMode::any);
    EXPECT_EQ(riff_voicing_mode(r), RiffVoicingMode::any);
    EXPECT_EQ(r.flags1, RIFF_F1_FULL_VOICING | RIFF_F1_BYPASS_EXPRESSION);

    // The steps run on one riff and build on each other, so a value counts as new compared with
    // the step before. In the last one root 14 wraps to 2 and is unchanged, but type 90 becomes 0
    // where 5 stood, and that clears the flag.
    struct Step {
        int root, type, range;
        bool compiled_after;
    } steps[] = {
        {0, 0, 12, true},    // same values: still compiled
        {2, 0, 12, false},   // new root
        {2, 5, 12, false},   // new chord type
        {2, 5, 2, false},    // new bender range
        {14, 90, 2, false},  // out of range: root 2, type 0 after reduction -> type changed
    };
    for (const Step& s : steps) {
        // Set again each time, because an earlier step may have cleared it.
        r.flags1 |= RIFF_F1_COMPILED;
        set_riff_reference_chord(r, static_cast<uint8_t>(s.root), static_cast<uint8_t>(s.type));
        set_riff_bender_range(r, static_cast<uint8_t>(s.range));
        EXPECT_EQ((r.flags1 & RIFF_F1_COMPILED) != 0, s.compiled_after) << s.root << "/" << s.type;
    }
    EXPECT_EQ(r.ref_root, 2);
    EXPECT_EQ(r.ref_chord_type, 0);
}

// What an editor writes back into a riff: a change of its notes leaves it not compiled;
// selecting notes (or writing back the same events) keeps its compile.
TEST(RiffEdits, AChangeOfItsEventsLeavesTheRiffNotCompiled) {
    RIFF r{};
    ASSERT_EQ(r.events.append(3, 1), 0);
    make_event_head(r.events[0], 0, EV_NOTE_ON, 48, 100, 120);
    make_event_head(r.events[1], 240, EV_NOTE_ON, 55, 100, 120);
    make_end_of_track(r.events[2], 480);
    // An edit counts when it alters pitch, time, length or the number of events. The selected flag
    // is a matter of display and must not cost the riff its compile.
    struct Case {
        const char* what;
        std::function<void(std::vector<EVENT32>&)> edit;
        bool compiled_after;
    };
    const std::vector<Case> cases = {
        {"the same events", [](std::vector<EVENT32>&) {}, true},
        {"a note selected", [](std::vector<EVENT32>& e) { e[1].flags |= EVF_SELECTED; }, true},
        {"a note moved up", [](std::vector<EVENT32>& e) { e[1].data1 = 57; }, false},
        {"a note moved later", [](std::vector<EVENT32>& e) { e[1].clocks = 300; }, false},
        {"a note lengthened", [](std::vector<EVENT32>& e) { e[0].dur = 240; }, false},
        {"a note deleted", [](std::vector<EVENT32>& e) { e.erase(e.begin()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The edit is made on a copy, so the riff still holds the old events to compare with.
        std::vector<EVENT32> edited(r.events.begin(), r.events.end());
        c.edit(edited);
        r.flags1 |= RIFF_F1_COMPILED;
        note_riff_events_edit(r, edited.data(), edited.size());
        EXPECT_EQ((r.flags1 & RIFF_F1_COMPILED) != 0, c.compiled_after);
    }
}

TEST(StyleItemDefaults, NewItemsFollowTheSettingsClampedToTheirFields) {
    // Saves the whole settings record and restores it before the checks, so a failing one cannot
    // carry these values into other tests.
    const SETTINGS_VALUES saved = g_settings_values;
    // Three settings do not fit their fields and are held to the nearest limit instead of
    // wrapping: 300 gives 255 where a cut to eight bits would give 44, -5 gives 0, and 70000 gives
    // 65535. The bender range of 24 fits and passes through unchanged.
    g_settings_values.default_weight = 300;
    g_settings_values.style_editor_default_riff_bender_range = 24;
    g_settings_values.composer_drum_fill_default_crash_velocity = -5;
    g_settings_values.composer_default_auto_chord_strum_spacing_clocks = 70000;
    RIFF r{};
    init_new_riff(r, 1);
    MUSICIAN_STYLE m{};
    init_new_musician(m, 2, MUSICIAN_RHYTHM_1, nullptr);
    g_settings_values = saved;
    EXPECT_EQ(r.weight, 255);
    EXPECT_EQ(r.bender_range, 24);
    EXPECT_EQ(m.drum_fill.crash_velocity, 0);
    EXPECT_EQ(m.strum_spacing, 0xFFFF);
}
