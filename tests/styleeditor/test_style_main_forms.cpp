// The values of the style editor's main pages and of the riff's revoicing page, the
// "Bender Profile / Effects" fields and a riff's length in measures, without a window.
#include "core/base/settings_values.h"
#include "core/styleeditor/bender_profile_form.h"
#include "core/styleeditor/riff_length.h"
#include "core/styleeditor/style_main_forms.h"
#include "document/style_store_builder.h"
#include "core/midi/style_patches.h"
#include "core/song/CSongTrack.h"
#include "core/song/CTrackList.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks that values survive the way from a stored record into a form and back, with limits, texts
// and list rows translated on both legs. A test loads a form from a band style, musician or riff
// of a small built store, changes the form's fields as a page would, stores it and reads the
// record. The return value of a store tells the caller whether the change needs a follow-up, such
// as compiling the riff again. One test alters the global settings, so the fixture keeps a copy
// from its construction and writes it back at the end.
class StyleMainForms : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fill_style_store(song, {3, 2, 1, 1, 1})); }
    void TearDown() override { g_settings_values = saved; }
    ISR_SONG& store() { return *song.m_isr_song; }
    BAND_STYLE& band(int b) { return store().band_styles[std::size_t(b)]; }
    MUSICIAN_STYLE& musician(int b, int m) { return band(b).musicians[std::size_t(m)]; }
    RIFF& riff() { return musician(0, 0).grooves[0].riffs[0]; }
    // The musician's assignment line first asks whether the band style is used in the song. An
    // event with its id in the band style list is what makes it so.
    void place(const BAND_STYLE& b) {
        EVENT32 ev{};
        ev.status = EV_BAND_STYLE;
        set_event_id(ev, b.id);
        song.m_band_style_list.insert(ev, true);
    }
    // index counts from 0 while the messages count from 1, so index 11 is shown as track 12. Both
    // the kind and the name matter to the assignment tests.
    CSongTrack& style_track(int index, const char* name) {
        CSongTrack& t = *song.m_tracks.get_at(index);
        t.m_kind = TRACK_KIND_STYLE;
        t.m_name = name;
        return t;
    }

    CSong song;
    SETTINGS_VALUES saved = g_settings_values;
};

// Tempo is held between 20 and 300, so 350 and 5 land on the limits. The measure length follows
// from the signature with 480 clocks to a whole note: 6/8 gives 6 * 60 = 360 and 7/8 gives 420.
TEST_F(StyleMainForms, BandStyleStoresSignatureTempoAndFlagsTogether) {
    struct CASE {
        const char *numerator, *denominator;
        unsigned tempo;
        int stored_tempo, stored_numerator, stored_denominator, measure;
    };
    // The case with empty texts comes after 7/8 has been stored and still expects 4/4, so empty
    // text means the default and not the former value.
    for (const CASE& c : {CASE{"6", "8", 350, 300, 6, 8, 360}, CASE{"3", "4", 5, 20, 3, 4, 360},
                          CASE{"7", "8", 120, 120, 7, 8, 420}, CASE{"", "", 300, 300, 4, 4, 480}}) {
        CBandStyleForm form;
        form.load(band(0), store());
        form.numerator_text = c.numerator;
        form.denominator_text = c.denominator;
        form.tempo = c.tempo;
        form.store(band(0), store());
        EXPECT_EQ(band(0).tempo, c.stored_tempo) << c.tempo;
        // The store also corrects the form, so the page can show the limited tempo without loading
        // again.
        EXPECT_EQ(form.tempo, unsigned(c.stored_tempo));
        EXPECT_EQ(band(0).time_sig_numerator, c.stored_numerator);
        EXPECT_EQ(band(0).time_sig_denominator, c.stored_denominator);
        EXPECT_EQ(band(0).measure_clocks, unsigned(c.measure)) << c.numerator << "/" << c.denominator;
    }

    // The option bits of the form are written, the others kept; the description is cut.
    band(0).flags = 0x80 | BAND_IS_ENDING;
    // 0x80 is a bit the form has no field for. It has to pass through load and store untouched,
    // while BAND_IS_ENDING goes through the form's own field.
    CBandStyleForm form;
    form.load(band(0), store());
    EXPECT_TRUE(form.is_ending);
    form.convert_major = form.fit_to_key = true;
    form.description = std::string(300, 'd');
    form.store(band(0), store());
    EXPECT_EQ(band(0).flags, 0x80 | BAND_IS_ENDING | BAND_MAJOR_TO_DOMINANT | BAND_FIT_TO_KEY_SIG);
    // 300 characters are cut to 255, which leaves the text terminated.
    EXPECT_EQ(std::strlen(band(0).description), 255u);
}

TEST_F(StyleMainForms, BandStyleFillListAndSignatureByPrefix) {
    // The fill list names every band style; a deleted fill shows "None" and stores 0.
    band(0).fill_band_style_id = band(2).id;
    // Row 0 is "None", so a band style at index i is row i + 1, and the third one shows as 3.
    CBandStyleForm form;
    form.load(band(0), store());
    EXPECT_EQ(form.fill_items, (std::vector<std::string>{"None", "Band 1", "Band 2", "Band 3"}));
    EXPECT_EQ(form.fill_index, 3);
    // No band style has this id. Loading falls back to row 0, and the store then clears the stale
    // id, so opening and saving the page repairs the record.
    band(0).fill_band_style_id = 999999;
    form.load(band(0), store());
    EXPECT_EQ(form.fill_index, 0);
    form.store(band(0), store());
    EXPECT_EQ(band(0).fill_band_style_id, 0u);

    // A denominator of 1 is not listed: the list shows "16" and the next store writes it.
    band(0).time_sig_denominator = 1;
    band(0).time_sig_numerator = 5;
    form.load(band(0), store());
    // The search accepts an item that begins with the text, which is how a denominator of 1 ends
    // up on "16". An exact comparison would leave the list without a selection.
    const int row = find_item_with_prefix(time_sig_denominator_items(), form.denominator_text);
    ASSERT_EQ(row, 3);
    EXPECT_EQ(find_item_with_prefix(time_sig_numerator_items(), form.numerator_text), 4);
    // The text of the found row is put into the form, as selecting it in the list would do. Only
    // then does the store turn 1 into 16.
    form.denominator_text = time_sig_denominator_items()[std::size_t(row)];
    form.store(band(0), store());
    EXPECT_EQ(band(0).time_sig_denominator, 16);
    EXPECT_EQ(find_item_with_prefix(time_sig_denominator_items(), "64"), -1);
    // An empty text would be a prefix of every item, so it is ruled out explicitly and gives -1
    // like a text that is not listed.
    EXPECT_EQ(find_item_with_prefix(time_sig_denominator_items(), ""), -1);
}

// The composer type alone decides which controls are shown. Drum sounds belong to drums only,
// wildcards to bass, rhythm and melody, and a drum fill musician gets none of the three.
TEST_F(StyleMainForms, MusicianControlsPerComposerType) {
    struct CASE {
        int composer;
        bool drums, options, wildcards;
    };
    for (const CASE& c : {CASE{COMPOSER_DRUMS, true, true, false}, CASE{COMPOSER_BASS, false, true, true},
                          CASE{COMPOSER_RHYTHM, false, true, true}, CASE{COMPOSER_MELODY, false, true, true},
                          CASE{COMPOSER_HARMONY, false, true, false}, CASE{COMPOSER_DRUM_FILL, false, false, false}}) {
        const MUSICIAN_PAGE_CONTROLS shown = musician_page_controls(c.composer);
        EXPECT_EQ(shown.drum_sounds, c.drums) << c.composer;
        EXPECT_EQ(shown.options, c.options) << c.composer;
        EXPECT_EQ(shown.wildcards, c.wildcards) << c.composer;
    }
}

// The checks have an order: the band style's place in the song comes first, then the composer
// type, then the track. The test changes one condition at a time to reach each message.
TEST_F(StyleMainForms, MusicianTrackAssignmentLine) {
    MUSICIAN_STYLE& first = musician(0, 0);
    MUSICIAN_STYLE& second = musician(0, 1);
    // A band style on no measure: whatever the track.
    first.track_id = style_track(0, "Bass").m_id;
    EXPECT_EQ(musician_track_assignment(song, band(0), first),
              "Not assigned to a track because the band style is not assigned to a measure");
    place(band(0));
    EXPECT_EQ(musician_track_assignment(song, band(0), first), "Assigned to track 1: Bass");
    // The id still matches a track, but a track that is no longer a style track does not count.
    song.m_tracks.get_at(0)->m_kind = TRACK_KIND_MIDI;
    EXPECT_EQ(musician_track_assignment(song, band(0), first), "Not assigned to a track");

    // Drum fill musicians: only the first plays, on the song's drum fill track.
    first.composer_type = second.composer_type = COMPOSER_DRUM_FILL;
    // The musician's own track id plays no part for drum fills. The track is looked for in the
    // song, and until it exists the message announces a new one.
    EXPECT_EQ(musician_track_assignment(song, band(0), first),
              "Not assigned to a track. A new drum fill track will be created when composing");
    style_track(11, DRUM_FILL_TRACK_NAME);
    EXPECT_EQ(musician_track_assignment(song, band(0), first), "Assigned to track 12: Drum Fills");
    // The second musician has the same composer type and the track now exists, so only its
    // position in the band style keeps it from being used.
    EXPECT_EQ(musician_track_assignment(song, band(0), second),
              "Not assigned to a track because only the 1st drum fill musician is used");
}

// The store returns true when the composer type has changed. Otherwise the track and its mode
// stay, while a change to drum fill clears the track id and switches the mode to compose.
TEST_F(StyleMainForms, MusicianStoreFollowsTheComposerType) {
    MUSICIAN_STYLE& m = musician(0, 0);
    m.track_id = 77;
    m.track_mode = TRACK_MODE_KEEP;
    CMusicianStyleForm form;
    form.load(m);
    EXPECT_FALSE(form.store(m));
    EXPECT_EQ(m.track_id, 77u);
    form.composer_type = COMPOSER_DRUM_FILL;
    EXPECT_TRUE(form.store(m));
    EXPECT_EQ(m.track_id, 0u);
    EXPECT_EQ(m.track_mode, TRACK_MODE_COMPOSE);

    // Drums to Bass keeps the forced note; only a drummer's list writes it.
    m.composer_type = COMPOSER_DRUMS;
    m.force_drum_note = 84;
    form.load(m);
    EXPECT_EQ(forced_drum_note_items()[std::size_t(form.drum_note_row)], "Bell Tree");
    form.composer_type = COMPOSER_BASS;
    EXPECT_TRUE(form.store(m));
    EXPECT_EQ(m.force_drum_note, 84);
    form.load(m);
    // Row 0 would mean no forced note, but for a bass player the row is ignored and 84 stays in
    // the record.
    form.drum_note_row = 0;
    form.store(m);
    EXPECT_EQ(m.force_drum_note, 84);
    // A note no drum sound has shows the first row, and a drummer's store writes 0.
    m.composer_type = COMPOSER_DRUMS;
    m.force_drum_note = 3;
    form.load(m);
    EXPECT_EQ(form.drum_note_row, 0);
    form.store(m);
    EXPECT_EQ(m.force_drum_note, 0);
    // One row for no forced note and 85 notes make 86. Row r stands for table entry r - 1, so the
    // last row is 85 and a row far beyond it, 500, is held to entry 84.
    EXPECT_EQ(forced_drum_note_items().size(), 86u);
    EXPECT_EQ(forced_drum_note_of_row(500), drum_piece_note_table[84].note);

    // Transpose stored within a signed byte; option bits of the form only.
    m.options = 0x80;
    form.load(m);
    form.align_to_chords = form.let_notes_ring = true;
    // The limits are those of a signed byte. Without them 300 would wrap to 44 when narrowed.
    for (auto [typed, stored] : {std::pair{300, 127}, {-300, -128}, {-12, -12}}) {
        form.transpose = typed;
        form.store(m);
        EXPECT_EQ(m.transpose, stored);
    }
    EXPECT_EQ(m.options, 0x80 | MUSICIAN_ALIGN_TO_CHORD_CHANGES | MUSICIAN_LET_NOTES_RING);
}

// The list leaves out "Cowbell", so its rows are not table positions: "Nylon Guitar" is record 2
// but row 1. A patch that is not listed gives -1, meaning no selection.
TEST_F(StyleMainForms, MusicianStylePatchList) {
    // This fixture restores only the settings, so the test keeps the patch table itself and puts
    // it back as soon as the list is checked.
    STYLE_PATCH_TABLE saved_patches = g_style_patch_table;
    g_style_patch_table.allocate();
    for (const char* name : {"Finger Bass", "Cowbell", "Nylon Guitar"}) {
        std::strcpy(g_style_patch_table.records[g_style_patch_table.count].name, name);
        ++g_style_patch_table.count;
    }
    MUSICIAN_STYLE& m = musician(0, 0);
    std::strcpy(m.style_patch, "nylon guitar");
    CMusicianStyleForm form;
    form.load(m);
    EXPECT_EQ(form.patch_items, (std::vector<std::string>{"Finger Bass", "Nylon Guitar"}));
    EXPECT_EQ(form.patch_row, 1);
    std::strcpy(m.style_patch, "Cowbell");
    form.load(m);
    EXPECT_EQ(form.patch_row, -1);
    g_style_patch_table = saved_patches;

    // The last argument decides whether the musician is renamed after the patch. With false only
    // the patch changes.
    choose_musician_style_patch(m, "Finger Bass", false);
    EXPECT_STREQ(m.style_patch, "Finger Bass");
    EXPECT_STREQ(m.name, "Musician 1.1");
    choose_musician_style_patch(m, "Finger Bass", true);
    EXPECT_STREQ(m.name, "Finger Bass");
}

// The store returns whether the riff has to be compiled again, and clears the compiled bit when it
// does. The start and end are shown as a length, here 1920 - 960 = 960.
TEST_F(StyleMainForms, RiffMainStoreAndRecompileDecision) {
    RIFF& r = riff();
    r.start = 960;
    r.end = 1920;
    r.flags1 = RIFF_F1_COMPILED;
    CRiffForm form;
    form.load(r);
    EXPECT_EQ(form.length, 960u);
    // A leadin longer than the start is cut to the start.
    form.leadin = 2000;
    // The lead-in cannot reach before clock 0: 2000 is cut to the start, 960, which puts its own
    // start at 0. This alone does not call for compiling again.
    EXPECT_FALSE(form.store(r, form.solo));
    EXPECT_EQ(r.leadin_length, 960u);
    EXPECT_EQ(r.leadin_start, 0u);
    EXPECT_TRUE(r.flags1 & RIFF_F1_COMPILED);

    struct CASE {
        const char* what;
        int root, chord_type;
        unsigned bender;
        bool compiled_before, recompile;
        int stored_bender;
    };
    for (const CASE& c : {CASE{"same values", 0, 0, 12, true, false, 12},
                          CASE{"root of a compiled riff", 5, 0, 12, true, true, 12},
                          CASE{"root of an uncompiled riff", 5, 0, 12, false, false, 12},
                          CASE{"chord type", 0, 83, 12, true, true, 12},
                          CASE{"bender range beyond the edit", 0, 0, 300, true, true, 24}}) {
        // Every case starts from the same values, because the one before has stored its own into
        // the riff.
        r.ref_root = 0;
        r.ref_chord_type = 0;
        r.bender_range = 12;
        r.flags1 = c.compiled_before ? RIFF_F1_COMPILED : 0;
        form.load(r);
        form.root = c.root;
        form.chord_type = c.chord_type;
        form.bender_range = c.bender;
        // A changed root asks for compiling only if the riff was compiled before. The bender range
        // counts as changed after it is limited, from 12 to 24 for an entry of 300.
        EXPECT_EQ(form.store(r, form.solo), c.recompile) << c.what;
        EXPECT_EQ(r.ref_root, c.root) << c.what;
        EXPECT_EQ(r.bender_range, c.stored_bender) << c.what;
        // Only the case with unchanged values keeps the bit. In the uncompiled case it was never
        // set.
        EXPECT_EQ((r.flags1 & RIFF_F1_COMPILED) != 0, c.compiled_before && !c.recompile && c.root == 0 &&
                                                          c.chord_type == 0 && c.bender == 12)
            << c.what;
    }

    // Voicing choices both ways; level texts by their leading number.
    for (int v = 0; v < 3; ++v) {
        form.voicing = v;
        // The leading number is taken and the rest ignored, so "-20x" gives -20. Text without a
        // number gives 0.
        form.level_offset_text = "-20x";
        form.lower_limit_text = "abc";
        form.store(r, form.solo);
        CRiffForm again;
        again.load(r);
        EXPECT_EQ(again.voicing, v);
        EXPECT_EQ(r.level_offset, -20);
        EXPECT_EQ(r.lower_limit_transpose, 0);
    }
}

// The second argument is the solo state the page last showed. The bit is written only if the form
// differs from it, so a solo set elsewhere in the meantime is not lost.
TEST_F(StyleMainForms, RiffSoloIsWrittenOnlyWhenThePageChangedIt) {
    RIFF& r = riff();
    CRiffForm form;
    form.load(r);
    // The tree soloed the riff while the page showed it unsoloed.
    r.flags2 |= RIFF_F2_SOLO;
    // Form and page both say unsoloed, so nothing is written and the bit set by the tree stays.
    form.store(r, false);
    EXPECT_TRUE(r.flags2 & RIFF_F2_SOLO);
    form.solo = true;
    form.store(r, false);
    form.solo = false;
    // Now the page showed true and the form says false, which is a real change and clears the bit.
    form.store(r, true);
    EXPECT_FALSE(r.flags2 & RIFF_F2_SOLO);

    CRiffRevoicingForm revoicing;
    revoicing.load(r, COMPOSER_RHYTHM);
    r.flags2 |= RIFF_F2_SOLO;
    revoicing.store(r, false);
    EXPECT_TRUE(r.flags2 & RIFF_F2_SOLO);
}

// Limits apply at load as well as at store: a velocity of 200 already shows as 127. A bass riff
// never has full voicing, so the form shows it off and the store clears the bit.
TEST_F(StyleMainForms, RevoicingLimitsAndBassVoicing) {
    RIFF& r = riff();
    r.added_velocity = 200;
    r.flags1 |= RIFF_F1_FULL_VOICING;
    CRiffRevoicingForm form;
    form.load(r, COMPOSER_BASS);
    EXPECT_EQ(form.velocity, 127u);
    EXPECT_FALSE(form.full_voicing);
    // 128 is accepted here although the expression values stop at 127, so the fields do not share
    // one upper limit.
    form.max_notes = 128;
    form.start_expression = form.end_expression = 500;
    form.duration = 70000;
    form.strum = -5;
    form.store(r, form.solo);
    EXPECT_FALSE(r.flags1 & RIFF_F1_FULL_VOICING);
    EXPECT_EQ(r.revoice_max_notes, 128);
    EXPECT_EQ(r.start_expression, 127);
    EXPECT_EQ(r.end_expression, 127);
    EXPECT_EQ(r.added_velocity, 127);
    EXPECT_EQ(r.added_duration, 65535);
    EXPECT_EQ(r.added_strum_spacing, 0);

    // No revoicing switches all three off. Full voicing switches off the note limit and the
    // ringing notes but keeps its own box usable, so that it can be turned off again.
    struct CASE {
        bool no_revoicing, full;
        int composer;
        bool max_notes, full_box, ringing;
    };
    for (const CASE& c : {CASE{true, false, COMPOSER_RHYTHM, false, false, false},
                          CASE{false, false, COMPOSER_RHYTHM, true, true, true},
                          CASE{false, true, COMPOSER_RHYTHM, false, true, false},
                          CASE{false, false, COMPOSER_BASS, true, false, true}}) {
        const REVOICING_ENABLING e = revoicing_enabling(c.no_revoicing, c.full, c.composer);
        EXPECT_EQ(e.max_notes, c.max_notes);
        EXPECT_EQ(e.full_voicing, c.full_box);
        EXPECT_EQ(e.ringing_notes, c.ringing);
    }
}

// The values form a list parallel to bender_profile_fields(), so position i of one belongs to
// position i of the other. Members without a field are not in the list and must come through a
// store unchanged.
TEST_F(StyleMainForms, BenderProfileRangesAndHiddenFields) {
    BENDER_PROFILE p = musician(0, 0).bender;
    p.linear_bend_duration_ms = 250;
    p.modulation_depth = 77;
    p.min_mod_note_duration = 1234;
    p.vibrato_depth = 600;
    p.vibrato_depth_after_bend = 300;
    std::vector<int> values = bender_profile_values(p);
    ASSERT_EQ(values.size(), bender_profile_fields().size());
    // Finds a value by its field's id, so the test does not depend on the order of the fields. It
    // returns a reference, so the assignments below write into values.
    auto at = [&](int id) -> int& {
        for (std::size_t i = 0; i < bender_profile_fields().size(); ++i)
            if (bender_profile_fields()[i].id == id) return values[i];
        throw std::out_of_range("id");
    };
    at(5045) = 150;   // slide rate
    at(5053) = 0;     // vibrato depth
    at(5054) = 20000;
    at(5026) = 101;
    // The copy already holds the three hidden members, so finding them unchanged after the store
    // shows that it did not write them.
    BENDER_PROFILE out = p;
    store_bender_profile(out, values);
    // The unary plus hands the check a plain promoted value instead of a reference to the member,
    // and a one-byte member prints as a number.
    EXPECT_EQ(+out.slide_rate_pct, 150u);
    EXPECT_EQ(+out.vibrato_depth, 1);
    EXPECT_EQ(+out.vibrato_depth_after_bend, 16383);
    EXPECT_EQ(+out.slide_into_held_pct, 100);
    EXPECT_EQ(+out.linear_bend_duration_ms, 250u);
    EXPECT_EQ(+out.modulation_depth, 77);
    EXPECT_EQ(+out.min_mod_note_duration, 1234);
    // The upper limit of the slide rate is read from the settings at each store, so the same 150
    // now becomes 100.
    g_settings_values.bender_profile_dlg_slide_rate_max = 100;
    store_bender_profile(out, values);
    EXPECT_EQ(+out.slide_rate_pct, 100u);

    // Loaded and stored unchanged, a profile within the ranges stays byte for byte.
    BENDER_PROFILE again = p;
    store_bender_profile(again, bender_profile_values(p));
    // Comparing the raw bytes also covers the members that have no field, which a comparison of
    // the value lists would miss.
    EXPECT_EQ(std::memcmp(&again, &p, sizeof p), 0);
}

// Both directions use the measure length from the signature: 960 clocks in 4/4 are 960 / 480 = 2
// measures, and 2.5 measures are 1200 clocks. A rounded entry must find its way back, as 2.083 *
// 480 = 999.84 gives 1000.
TEST(RiffLength, MeasuresAndClocks) {
    struct CASE {
        unsigned clocks;
        int numerator, denominator;
        float measures_shown;
        float measures_typed;
        int result;
    };
    for (const CASE& c : {CASE{960, 4, 4, 2.0f, 2.5f, 1200}, CASE{360, 6, 8, 1.0f, 1.0f, 360},
                          CASE{720, 12, 8, 1.0f, 1.0f, 720}, CASE{360, 3, 4, 1.0f, 1.0f, 360},
                          CASE{1000, 4, 4, 2.0833333f, 2.083f, 1000}}) {
        EXPECT_FLOAT_EQ(riff_length_in_measures(c.clocks, c.numerator, c.denominator), c.measures_shown);
        EXPECT_EQ(riff_length_in_clocks(c.measures_typed, c.numerator, c.denominator), c.result)
            << c.numerator << "/" << c.denominator;
    }
    // Halves go to the even clock; nothing gives less than one clock.
    EXPECT_EQ(riff_length_in_clocks(0.5f / 480 + 2.0f / 480, 4, 4), 2);
    // 0.0001 * 480 is about 0.05 clocks and would round to 0, so the lower limit of one clock
    // applies. It catches negative entries as well.
    EXPECT_EQ(riff_length_in_clocks(0.0001f, 4, 4), 1);
    EXPECT_EQ(riff_length_in_clocks(-3.0f, 4, 4), 1);
}

}  // namespace
