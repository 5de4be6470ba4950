// What the musician pages show and store, without their windows: voicing table
// choices, harmony presets, sources, clear commands, the forced drum note and the drum
// fill note lists.
#include "common/test_support.h"
#include "core/document/CHarmonyPresets.h"
#include "core/styleeditor/musician_pages.h"
#include "core/styleeditor/style_main_forms.h"
#include "document/style_store_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>

namespace {

// One band style with three musicians and no grooves or transitions, since these pages work on the
// musician's own settings. Tests set the composer type themselves where it matters.
class MusicianPages : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fill_style_store(song, {1, 3, 0, 0, 0})); }
    MUSICIAN_STYLE& musician(int m) { return song.m_isr_song->band_styles[0].musicians[std::size_t(m)]; }
    ISR_SONG* store() { return song.m_isr_song; }
    // Each table is added under a placeholder and then renamed in its record, so the store holds
    // exactly the given spelling, even for two names that differ only in case. The new table is
    // taken to be the last one, hence count - 1.
    void add_tables(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            ASSERT_EQ(song.add_voicing_table("x"), 0);
            VOICING_TABLE* t = get_voicing_table(*store(), store()->voicing_table_count() - 1);
            std::snprintf(t->name, sizeof t->name, "%s", n);
        }
    }
    CSong song;
};

}  // namespace

TEST_F(MusicianPages, VoicingTableChoiceFindsNamesInAnyCaseAndStoresTheStoresSpelling) {
    // The store may already hold tables, so every expected row is counted from here. Row 0 is the
    // default choice, which puts table index i at row i + 1: "Jazz Close" has index first and row
    // first + 1.
    const int first = store()->voicing_table_count();
    add_tables({"Jazz Close", "Spread", "spread"});
    const std::vector<std::string> items = voicing_table_items(store());
    // Three added tables and the default row make first + 4.
    ASSERT_EQ(items.size(), std::size_t(first + 4));
    EXPECT_EQ(items[0], "-- Use default voicing table --");
    EXPECT_EQ(items[std::size_t(first + 1)], "Jazz Close");

    const struct {
        const char* name;
        int item;
    } shown[] = {{"", 0}, {"Jazz Close", first + 1}, {"JAZZ CLOSE", first + 1}, {"Missing", 0},
                 {"SPREAD", first + 3}};   // two tables of one name: the last one
    // An empty name and a name no table has both show the default row. "SPREAD" matches rows first
    // + 2 and first + 3, and the later one wins.
    for (const auto& c : shown) EXPECT_EQ(voicing_table_item_of(store(), c.name), c.item) << c.name;

    MUSICIAN_STYLE& m = musician(0);
    std::strcpy(m.voicing_table, "jazz close");
    // Storing a row copies the table's own spelling over the musician's, so "jazz close" becomes
    // "Jazz Close".
    store_voicing_table_item(store(), first + 1, m);
    EXPECT_STREQ(m.voicing_table, "Jazz Close");
    // The default row, a negative row and the row just past the end (the last valid one is first +
    // 3) all store an empty name. The field is filled with "Spread" each time to prove that the
    // call clears it and doesn't merely leave it alone.
    for (int item : {0, -1, first + 4}) {
        std::strcpy(m.voicing_table, "Spread");
        store_voicing_table_item(store(), item, m);
        EXPECT_STREQ(m.voicing_table, "") << item;
    }
}

TEST_F(MusicianPages, KeyboardsOfABassStartAnOctaveLower) {
    musician(0).composer_type = COMPOSER_BASS;
    musician(1).composer_type = COMPOSER_RHYTHM;
    musician(2).composer_type = COMPOSER_MELODY;
    // A bass range starts at key 12, the rhythm and melody ranges at key 36.
    EXPECT_EQ(note_range_first_key(musician(0)), 12);
    EXPECT_EQ(note_range_first_key(musician(1)), 36);
    EXPECT_EQ(note_range_first_key(musician(2)), 36);
}

TEST_F(MusicianPages, APresetReplacesTheVoicesButKeepsWhatItFollows) {
    test::TempDir dir;
    CHarmonyPresets presets;
    presets.set_folder(dir.path().string());
    HARMONY_COMPOSER_SETTINGS stored = new_harmony_settings();
    stored.voice_on[1] = 1;
    stored.row_weights[1][2] = 70;
    stored.transpose[1] = -12;
    stored.row_intervals[2] = 5;
    presets.write_preset("Thirds", stored);
    // This preset has one key, which shows below what a load puts in place of keys that are
    // missing.
    presets.set_int("Sparse", "low_note", 40);   // every other key missing

    HARMONY_COMPOSER_SETTINGS& h = musician(0).harmony;
    // These three fields say what the musician follows and must survive a preset. The forced drum
    // note and the switch of voice 3 are set so that their replacement can be seen.
    h.source_musician_id = 11;
    h.source_track_id = 22;
    h.copy_all_events = 1;
    h.force_drum_note = 38;
    h.voice_on[3] = 1;
    const HARMONY_COMPOSER_SETTINGS before = h;
    // The prompt item and unknown names are no presets.
    EXPECT_FALSE(apply_harmony_preset(presets, CHarmonyPresets::COMBO_PROMPT, h));
    EXPECT_FALSE(apply_harmony_preset(presets, "Nowhere", h));
    // The whole struct is compared, so a failed lookup must not touch even one byte, such as by
    // filling in defaults before the name is checked.
    EXPECT_EQ(std::memcmp(&h, &before, sizeof h), 0);

    // Preset names are found in any case: "thirds" loads what was written as "Thirds".
    ASSERT_TRUE(apply_harmony_preset(presets, "thirds", h));
    // The unary plus hands the macro a copy of the value instead of a reference to the field.
    EXPECT_EQ(+h.source_musician_id, 11u);
    EXPECT_EQ(+h.source_track_id, 22u);
    EXPECT_EQ(h.copy_all_events, 1);
    // Unlike the sources, the forced note belongs to the preset: 38 gives way to the 0 stored in
    // "Thirds".
    EXPECT_EQ(h.force_drum_note, 0);
    EXPECT_EQ(h.voice_on[1], 1);
    EXPECT_EQ(h.voice_on[3], 0);
    EXPECT_EQ(h.row_weights[1][2], 70);
    EXPECT_EQ(h.transpose[1], -12);
    EXPECT_EQ(h.row_intervals[2], 5);

    ASSERT_TRUE(apply_harmony_preset(presets, "Sparse", h));
    // Missing keys take defaults and not what "Thirds" left behind. The major scale weight becomes
    // 20, the high note 127 and the rest 0, so voice 1 is switched off again and its transpose
    // goes from -12 to 0.
    EXPECT_EQ(h.low_note, 40);
    EXPECT_EQ(h.major_scale_weight, 20);
    EXPECT_EQ(h.high_note, 127);
    EXPECT_EQ(h.chord_notes_weight, 0);
    EXPECT_EQ(h.voice_on[1], 0);
    EXPECT_EQ(h.transpose[1], 0);

    // This check is stricter than applying: "Sparse" can be applied, yet it doesn't count as an
    // existing preset.
    EXPECT_TRUE(harmony_preset_exists(presets, "THIRDS"));
    EXPECT_FALSE(harmony_preset_exists(presets, "Sparse"));   // no voice 1 switch: not one the page stored
}

TEST(MusicianPagesNames, PresetNamesAreTrimmedAndRefusedWhenTheFileWouldCutThem) {
    const struct {
        const char* typed;
        PRESET_NAME_CHECK check;
        const char* kept;
    } cases[] = {
        {"  Close Thirds \t", PRESET_NAME_CHECK::GOOD, "Close Thirds"},
        {"", PRESET_NAME_CHECK::BLANK, ""},
        {"   ", PRESET_NAME_CHECK::BLANK, ""},
        {"a]b", PRESET_NAME_CHECK::CUT_ON_READING, "a]b"},
        {"two\nlines", PRESET_NAME_CHECK::CUT_ON_READING, "two\nlines"},
        {"[brackets[", PRESET_NAME_CHECK::GOOD, "[brackets["},
    };
    // The name is passed as a variable because the check trims it in place. Refused names come
    // back trimmed too, so three blanks end as an empty text, but "a]b" is left whole for the user
    // to correct. An opening bracket does no harm, while a closing bracket or a line break would
    // end the name early when it is read back.
    for (const auto& c : cases) {
        std::string name = c.typed;
        EXPECT_EQ(check_harmony_preset_name(name), c.check) << c.typed;
        EXPECT_EQ(name, c.kept);
    }
}

TEST_F(MusicianPages, SourcesExcludeEachOtherAndNeverTheMusicianItself) {
    MUSICIAN_STYLE& m = musician(0);
    // The musician plays track 500 and is linked to the third musician, which gives the setters
    // below two sources to refuse besides the musician itself.
    m.track_id = 500;
    m.linked_musician_id = musician(2).id;
    set_harmony_source_track(m, 300);
    EXPECT_EQ(+m.harmony.source_track_id, 300u);
    // Setting one kind of source zeroes the other, so the two ids are not both in force: musician
    // 2 replaces track 300 here, and track 301 replaces the musician next.
    set_harmony_source_musician(m, musician(1).id);
    EXPECT_EQ(+m.harmony.source_musician_id, +musician(1).id);
    EXPECT_EQ(+m.harmony.source_track_id, 0u);
    set_harmony_source_track(m, 301);
    EXPECT_EQ(+m.harmony.source_musician_id, 0u);
    EXPECT_EQ(+m.harmony.source_track_id, 301u);

    set_harmony_source_musician(m, m.id);
    EXPECT_EQ(+m.harmony.source_musician_id, 0u);
    set_harmony_source_musician(m, musician(2).id);   // its linked musician
    EXPECT_EQ(+m.harmony.source_musician_id, 0u);
    // A refused choice does not fall back to the earlier one. Track 301 was stored above, and
    // after these three refusals both source ids are 0.
    set_harmony_source_track(m, 500);                 // the track it plays
    EXPECT_EQ(+m.harmony.source_track_id, 0u);

    set_harmony_source_musician(m, musician(1).id);
    const HARMONY_SOURCE_MENU menu = harmony_source_menu(song, &song.m_isr_song->band_styles[0], m);
    // Texts count musicians from 1, positions from 0: "musician 2" is position 1. The track entry
    // has no source and shows its prompt, with dots.
    EXPECT_EQ(menu.musician_text, "Harmonize musician 2 - Musician 1.2");
    EXPECT_EQ(menu.track_text, "Harmonize track...");
    EXPECT_EQ(menu.checked, HARMONY_MENU_MUSICIAN);
    EXPECT_EQ(menu.musician_position, 1);
    clear_harmony_source(m);
    EXPECT_EQ(harmony_source_menu(song, &song.m_isr_song->band_styles[0], m).checked, HARMONY_MENU_NONE);
    // Reading with at() makes a list that is too short throw instead of reading past its end.
    EXPECT_EQ(harmony_source_musician_items(song.m_isr_song->band_styles[0]).at(2), "Musician 3 - Musician 1.3");
}

TEST_F(MusicianPages, ClearCommandsResetVoicesAndOnlyAllVoicesTheScales) {
    // Every value differs from what a clear command writes, so kept and cleared fields can be told
    // apart. The major scale weight is 60 and not its reset value 20, and the high note is 90 and
    // not 127.
    auto filled = [] {
        HARMONY_COMPOSER_SETTINGS h{};
        for (int v = 0; v < HARMONY_VOICES; ++v) {
            for (int r = 0; r < HARMONY_ROWS; ++r) h.row_weights[v][r] = 50;
            h.voice_on[v] = 1;
            h.transpose[v] = 7;
            h.skip_pct[v] = 9;
        }
        h.chord_notes_weight = h.pentatonic_weight = h.major_scale_weight = 60;
        h.low_note = 30;
        h.high_note = 90;
        h.fit_to_key_sig_pct = h.scale_change_pct = 5;
        h.row_intervals[0] = 3;
        h.force_drum_note = 42;
        return h;
    };
    MUSICIAN_STYLE& m = musician(0);
    m.harmony = filled();
    // The command's offset from the first one is the voice index, so + 1 is voice index 1, shown
    // to the user as "Voice 2". That voice loses its weights and transpose, while other voices and
    // the shared scale weights and note limits stay.
    ASSERT_TRUE(clear_harmony_command(m, HARMONY_CLEAR_VOICE_FIRST + 1));   // "Clear Voice 2"
    EXPECT_EQ(m.harmony.row_weights[1][4], 0);
    EXPECT_EQ(m.harmony.transpose[1], 0);
    EXPECT_EQ(m.harmony.row_weights[0][4], 50);
    EXPECT_EQ(m.harmony.major_scale_weight, 60);
    EXPECT_EQ(m.harmony.low_note, 30);

    m.harmony = filled();
    // Clearing the weights of one voice is narrower than clearing the voice: the weights of voice
    // index 2 go to 0 and its skip percentage stays 9.
    ASSERT_TRUE(clear_harmony_command(m, HARMONY_CLEAR_WEIGHTS_FIRST + 2));
    EXPECT_EQ(m.harmony.row_weights[2][0], 0);
    EXPECT_EQ(m.harmony.skip_pct[2], 9);

    m.harmony = filled();
    ASSERT_TRUE(clear_harmony_command(m, HARMONY_CLEAR_ALL_VOICES));
    const HARMONY_COMPOSER_SETTINGS& h = m.harmony;
    EXPECT_EQ(h.row_weights[4][7], 0);
    EXPECT_EQ(h.skip_pct[4], 0);
    // The shared settings return to the same values a preset with missing keys gets: 20 for the
    // major scale, 127 for the high note, 0 for the others. Zero in those two would mean something
    // else, so they are not simply wiped.
    EXPECT_EQ((std::vector<int>{h.chord_notes_weight, h.pentatonic_weight, h.major_scale_weight, h.low_note,
                                h.high_note, h.fit_to_key_sig_pct, h.scale_change_pct}),
              (std::vector<int>{0, 0, 20, 0, 127, 0, 0}));
    // Switches, interval kinds and the forced note stay.
    EXPECT_EQ(h.voice_on[4], 1);
    EXPECT_EQ(h.row_intervals[0], 3);
    EXPECT_EQ(h.force_drum_note, 42);

    m.harmony = filled();
    ASSERT_TRUE(clear_harmony_command(m, HARMONY_CLEAR_ALL_WEIGHTS));
    EXPECT_EQ(m.harmony.row_weights[3][3], 0);
    // Clearing all weights leaves the other voice settings and the scale weights alone, unlike
    // clearing all voices.
    EXPECT_EQ(m.harmony.transpose[3], 7);
    EXPECT_EQ(m.harmony.major_scale_weight, 60);
    // An unknown command number returns false, which lets the caller try its other commands.
    EXPECT_FALSE(clear_harmony_command(m, 512));
}

TEST(MusicianPagesDrumNotes, ForcedDrumNoteTextsAndChoices) {
    EXPECT_EQ(forced_drum_note_text(0), "Click here to force all output to a drum note");
    EXPECT_EQ(forced_drum_note_text(84), "Force all output to Bell Tree");
    // A note without a name in the list is shown by its number.
    EXPECT_EQ(forced_drum_note_text(100), "Force all output to note number 100");
    const std::vector<std::string> items = harmony_drum_note_items();
    // The row that forces nothing comes first, followed by 85 named rows, so valid rows run from 0
    // to 85.
    ASSERT_EQ(items.size(), 86u);
    EXPECT_EQ(items[0], "-- Do not force a drum note");
    EXPECT_EQ(items[1], "Loose Kick");
    // The first row of a note is chosen; a note of no row chooses nothing.
    EXPECT_EQ(items[std::size_t(forced_drum_note_row(84))], "Bell Tree");
    EXPECT_EQ(forced_drum_note_row(100), 0);
    // Row and note convert back and forth without loss for a listed note.
    EXPECT_EQ(forced_drum_note_of_item(forced_drum_note_row(38)), 38);
    EXPECT_EQ(forced_drum_note_of_item(0), 0);
    // Row 86 is one past the end and gives 0, the same as choosing not to force a note.
    EXPECT_EQ(forced_drum_note_of_item(86), 0);
}

TEST(MusicianPagesHarmonyControls, EachVoiceOwnsThirteenControlsAndEveryControlOneField) {
    std::set<int> seen;
    for (int v = 0; v < HARMONY_VOICES; ++v) {
        const std::vector<int> ids = harmony_voice_controls(v);
        EXPECT_EQ(ids.size(), std::size_t(HARMONY_VOICE_CONTROL_COUNT));
        // The set is shared by all voices, so an id used twice fails, whether within one voice or
        // between two.
        for (int id : ids) EXPECT_TRUE(seen.insert(id).second) << id;
    }
    std::set<std::size_t> fields;
    // Sliders and edit boxes go into one set of offsets. Two controls that wrote to the same field
    // would overwrite each other, and the insert would fail.
    for (const std::vector<int>& ids : {harmony_slider_ids(), harmony_edit_ids()})
        for (int id : ids) {
            const HARMONY_FIELD f = harmony_field_of_control(id);
            ASSERT_NE(f.kind, HARMONY_FIELD::NONE) << id;
            EXPECT_TRUE(fields.insert(f.offset).second) << id;
        }
    // The sum is 72 fields. A new slider or edit box needs a field of its own, and this count has
    // to grow with it.
    EXPECT_EQ(fields.size(), 40u + 5 * 5 + 5 + 2);
    // A button stores no value, so it maps to no field.
    EXPECT_EQ(harmony_field_of_control(HARMONY_SAVE_ID).kind, HARMONY_FIELD::NONE);

    // Signed and wide fields keep their values.
    HARMONY_COMPOSER_SETTINGS h{};
    // The values sit near the limits of their fields: -128 is the lowest signed byte, and -30000
    // needs a signed 16-bit field. A wrong kind in the field table would cut or flip them.
    const struct {
        int id;
        int value;
    } values[] = {{HARMONY_TRANSPOSE_FIRST_ID + 4, -12}, {HARMONY_VELOCITY_FIRST_ID, -128},
                  {HARMONY_TIME_SHIFT_FIRST_ID + 2, -30000}, {HARMONY_HIGH_NOTE_ID, 127},
                  {HARMONY_WEIGHT_FIRST_IDS[3] + 7, 100}};
    for (const auto& c : values) {
        const HARMONY_FIELD f = harmony_field_of_control(c.id);
        set_harmony_field(h, f, c.value);
        EXPECT_EQ(harmony_field_value(h, f), c.value) << c.id;
    }
    // Reading the struct directly proves that the value reached the right element. The getter
    // alone would also agree if getter and setter shared a wrong offset. Weight control 7 of voice
    // 3, for one, must be row_weights[3][7].
    EXPECT_EQ(h.transpose[4], -12);
    EXPECT_EQ(+h.time_shift[2], -30000);
    EXPECT_EQ(h.row_weights[3][7], 100);
}

TEST(MusicianPagesDrumFills, NoteListsNameTheNotesFromTheKitOrGeneralMidi) {
    const std::vector<std::string> gm = drum_fill_note_items(nullptr);
    // One row for the patch's own notes and 128 rows for notes 0 to 127. The row is the note plus
    // 1, so note 36 is at row 37.
    ASSERT_EQ(gm.size(), 129u);
    EXPECT_EQ(gm[0], "Use style patch drum notes");
    // Note 20 lies outside the General MIDI drum names, so its number stands alone.
    EXPECT_EQ(gm[21], "Note 20");
    EXPECT_EQ(gm[37], "Note 36. Bass Drum 1");
    EXPECT_EQ(gm[39], "Note 38. Acoustic Snare");
    EXPECT_EQ(drum_fill_note_of_item(39), 38);
    // 255 stands for the patch's own drum notes. It can't clash with a real note, as those end at
    // 127, and a list without a selection (-1) gives it too.
    EXPECT_EQ(drum_fill_note_of_item(0), 255);
    EXPECT_EQ(drum_fill_note_of_item(-1), 255);

    char kit[128][PATCH_NAME_SIZE] = {};
    // The other kit names stay empty. With a name from the kit the row drops the word "Note" in
    // front of the number.
    std::strcpy(kit[38], "Snare Fat");
    const std::vector<std::string> named = drum_fill_note_items(kit);
    EXPECT_EQ(named[39], "38. Snare Fat");

    // Every field once, crash velocity never 0.
    std::set<std::size_t> offsets;
    for (const DRUM_FILL_SLIDER& s : DRUM_FILL_SLIDERS) EXPECT_TRUE(offsets.insert(s.offset).second);
    for (const DRUM_FILL_NOTE_LIST& l : DRUM_FILL_NOTE_LISTS) EXPECT_TRUE(offsets.insert(l.offset).second);
    // Counting offsets against the struct's size works because each of these fields is one byte. A
    // new field without a slider or note list, or one wider than a byte, makes the two sides
    // differ.
    EXPECT_EQ(offsets.size(), sizeof(DRUM_FILL_COMPOSER_SETTINGS) - 1);   // all but the switch
    EXPECT_EQ(DRUM_FILL_SLIDERS[DRUM_FILL_SLIDER_COUNT - 1].min, 1);
}
