// MIDI To Style parts: names shown in the dialog, the default style patch, musician
// template and compiler setup chosen per track, the map files, and the part list.
#include "core/song/CMidiToStylePart.h"
#include "core/song/CMidiToStylePartList.h"
#include "core/styles/midi_to_style_maps.h"

#include "common/test_support.h"
#include "song_fixture.h"

#include <gtest/gtest.h>

namespace {

// Parts refer to their track by song and track id, not by pointer. A part therefore looks its
// track up when asked, and the tests can change the track or the id after the part is made.
class MidiToStylePartTest : public test::SongFixture {
protected:
    CMidiToStylePart part_for(int track_index) {
        CMidiToStylePart p;
        p.m_song = &song;
        p.m_track_id = song.m_tracks.get_at(track_index)->m_id;
        return p;
    }
    // Turns the track at an index into a MIDI track on port 0 and bank 0, so that only channel and
    // program differ between cases. Passing 128 as program means the track has none.
    CSongTrack& midi_track(int index, int channel, uint8_t program) {
        CSongTrack& t = *song.m_tracks.get_at(index);
        t.m_kind = TRACK_KIND_MIDI;
        t.m_port = 0;
        t.m_channel = static_cast<uint8_t>(channel);
        t.m_bank = 0;
        t.m_patch = program;
        return t;
    }
    CSong song;
};

}  // namespace

TEST_F(MidiToStylePartTest, DisplayTexts) {
    CSongTrack& t = midi_track(2, 0, 0);
    t.m_name = "Keys";
    CMidiToStylePart p = part_for(2);
    EXPECT_EQ(p.get_track_name(false), "Keys");
    // The number shown counts from 1, so index 2 gives "Track 3".
    EXPECT_EQ(p.get_track_name(true), "Track 3: Keys");

    // Root 13 shows the same name as root 1, so roots wrap at 12. Chord types without a name, such
    // as 84 and 255, give "Unknown" and not an empty text.
    const struct {
        uint8_t root, type;
        const char* root_name;
        const char* type_name;
    } names[] = {{0, 0, "C", "major"}, {1, 1, "C# / Db", "minor"}, {11, 45, "B", "7"},
                 {13, 72, "C# / Db", "m7"}, {6, 84, "F# / Gb", "Unknown"}, {10, 255, "A# / Bb", "Unknown"}};
    for (const auto& n : names) {
        p.m_reference_root = n.root;
        p.m_chord_type = n.type;
        EXPECT_EQ(p.get_reference_root_name(), n.root_name);
        EXPECT_EQ(p.get_chord_type_name(), n.type_name) << int(n.type);
    }

    EXPECT_EQ(p.get_ranges_text(), "");
    const uint32_t measure = song.m_time_sig_list.measure_to_clocks(1);   // 4/4
    p.m_ranges.add(0, 2 * measure);
    p.m_ranges.add(4 * measure, 6 * measure);
    // Measures and beats count from 1, so clock 0 is 1.1.000 and the end after two measures is
    // 3.1.000. Ranges are joined by a comma and two spaces.
    EXPECT_EQ(p.get_ranges_text(), "1.1.000 - 3.1.000,  5.1.000 - 7.1.000");

    p.m_track_id = 999999;   // the track was deleted
    // Even with the number asked for, an id that matches no track gives an empty text and no
    // "Track" prefix.
    EXPECT_EQ(p.get_track_name(true), "");
}

TEST_F(MidiToStylePartTest, DefaultStylePatchTemplateAndCompilerSetup) {
    // A kit on the drum device with a matching drum style patch.
    DRUM_KIT kit{};
    // Copies at most one byte less than the field holds; the zeroed kit supplies the terminator.
    std::strncpy(kit.name, "Room", sizeof kit.name - 1);
    kit.bank = 0;
    kit.program = 8;
    g_devices[test::DEV_DRUMS].kits.push_back(kit);
    add_style_patch("Room Kit", 1, 0, 0, {9}, 0, 8);
    // An instrument style patch that shares a program with a device patch.
    add_style_patch("Big Fretless", 0, 3, 0, {1}, 0, 35);

    // The lookups are chained: a style patch name leads to a template, and the template's name
    // leads to a compiler setup. "Room Kit" gives "Kit.msty", which gives "Brush kit". "Bass.msty"
    // has no entry in the second map, so "Fingered Bass" ends with the built-in "Bass part".
    const MIDI_TO_STYLE_MAP patch_map = {{"Fingered Bass", "Bass.msty"}, {"Room Kit", "Kit.msty"}};
    const MIDI_TO_STYLE_MAP compiler_map = {{"Kit.msty", "Brush kit"}};

    // Each row states the track's channel and program and the three names the part must choose.
    // Channel 9 is looked up as a drum kit. The kit is named "Room" and its style patch "Room
    // Kit", so the last row shows that the style patch's name is the one used.
    struct Case {
        const char* what;
        int channel;
        uint8_t program;
        int program_change;   // -1: none on the track
        const char* patch;
        const char* musician_template;
        const char* compiler;
    } cases[] = {
        {"device patch, first non-drum style patch", 0, 0, -1, "Grand Piano", "", "Rhythm part using notes from recorded riff"},
        {"device patch with its own style patch", 0, 35, -1, "Big Fretless", "", "Rhythm part using notes from recorded riff"},
        {"program not on the device", 0, 9, -1, "", "", "Rhythm part using notes from recorded riff"},
        {"program from the table", 0, 33, -1, "Fingered Bass", "Bass.msty", "Bass part"},
        {"no program: first program change", 0, 128, 68, "Clarinet", "", "Bass part"},
        {"no program at all", 0, 128, -1, "Acoustic Grand Piano", "", "Rhythm part using notes from recorded riff"},
        {"kit not on the drum device", 9, 25, -1, "Standard Drum Kit", "", "Drum part"},
        {"kit on the drum device", 9, 8, -1, "Room Kit", "Kit.msty", "Brush kit"},
    };
    for (const Case& c : cases) {
        CSongTrack& t = midi_track(1, c.channel, c.program);
        // The cases share one track, so a program change left by an earlier row would be found by
        // the rows without a program.
        t.m_event_list.free_events();
        if (c.program_change >= 0)
            t.m_event_list.append_event(0, static_cast<uint8_t>(EV_PATCH | c.channel),
                                        static_cast<uint8_t>(c.program_change), 0, 0);
        CMidiToStylePart p = part_for(1);
        p.choose_default_style_patch(patch_map, compiler_map);
        EXPECT_EQ(p.m_style_patch_name, c.patch) << c.what;
        EXPECT_EQ(p.m_musician_template, c.musician_template) << c.what;
        EXPECT_EQ(p.m_compiler_setup_name, c.compiler) << c.what;
    }
}

// A style track already names its style patch, so that name is taken as it is, without looking at
// channel or program.
TEST_F(MidiToStylePartTest, StyleTracksAndMissingTracks) {
    CSongTrack& style = *song.m_tracks.get_at(3);
    style.m_kind = TRACK_KIND_STYLE;
    style.m_style_patch_name = "Slap Bass (smooth)";
    CMidiToStylePart p = part_for(3);
    p.choose_default_style_patch({}, {});
    EXPECT_EQ(p.m_style_patch_name, "Slap Bass (smooth)");
    EXPECT_EQ(p.m_compiler_setup_name, "Bass part");

    // A template chosen earlier stays when the map has no entry for the name.
    p.m_track_id = 999999;
    p.m_musician_template = "Earlier.msty";
    p.choose_default_style_patch({{"Other", "x.msty"}}, {});
    // With an unknown track id the patch name becomes empty and the compiler setup falls back to
    // the rhythm part; only the template is kept.
    EXPECT_EQ(p.m_style_patch_name, "");
    EXPECT_EQ(p.m_musician_template, "Earlier.msty");
    EXPECT_EQ(p.m_compiler_setup_name, "Rhythm part using notes from recorded riff");
}

TEST(MidiToStyleTables, ProgramsCategoriesAndSetups) {
    // Programs without an entry, such as 8 and 109, give an empty text, never null, as
    // EXPECT_STREQ tells the two apart. Program 128, one past the MIDI range, gives the piano.
    const struct { int program; const char* name; } programs[] = {
        {0, "Acoustic Grand Piano"}, {3, "Acoustic Grand Piano"}, {7, "Clavinet"}, {8, ""}, {31, ""},
        {47, ""}, {48, "Strings (fast attack)"}, {58, "Trumpet"}, {57, "Trombone"}, {92, ""},
        {104, "FX Brightness"}, {109, ""}, {110, "Violin"}, {118, "Synth Drum"}, {119, "Reverse Cymbal"},
        {127, "Acoustic Grand Piano"}, {128, "Acoustic Grand Piano"}};
    for (const auto& p : programs) EXPECT_STREQ(midi_to_style_patch_for_program(p.program), p.name) << p.program;

    // The search is case sensitive: "Slap Bass" is category 1, while "fingered bass" gets 2 like
    // "Violin" and the empty name. "Bass + Lead" has its own category 3, so it has to be tested
    // before plain "Bass".
    const struct { const char* name; int category; } categories[] = {
        {"Slap Bass (percussive)", 1}, {"Bass + Lead", 3}, {"Synth Bass + Lead", 3}, {"Synth Drum", 0},
        {"TR-808 Drum Kit", 0}, {"fingered bass", 2}, {"", 2}, {"Violin", 2}};
    for (const auto& c : categories) EXPECT_EQ(midi_to_style_category(c.name), c.category) << c.name;

    EXPECT_STREQ(midi_to_style_compiler_setup(5), "Drum part");
    EXPECT_STREQ(midi_to_style_compiler_setup(3), "Bass part");
    EXPECT_STREQ(midi_to_style_compiler_setup(4), "");
    EXPECT_STREQ(midi_to_style_compiler_setup(9), "");
}

TEST(MidiToStyleMaps, LinesOfKeyAndValue) {
    // One text covers the parsing rules. A single leading slash is enough to skip a line, a line
    // without a bar is ignored, the carriage return is not part of the value, an empty key is
    // kept, and the later line for "A" replaces the earlier one.
    const MIDI_TO_STYLE_MAP map = parse_midi_to_style_map(
        "// comment|ignored\r\nFingered Bass|Bass.msty\r\nno bar here\nA|b|c\n/Skipped|x\nA|second\n|empty key");
    const MIDI_TO_STYLE_MAP expected = {{"Fingered Bass", "Bass.msty"}, {"A", "second"}, {"", "empty key"}};
    EXPECT_EQ(map, expected);

    test::TempDir dir;
    test::write_file(dir / STYLE_PATCH_MAP_FILE, "Flute|Flute.msty\n");
    EXPECT_EQ(load_midi_to_style_map((dir / STYLE_PATCH_MAP_FILE).string()).at("Flute"), "Flute.msty");
    // A file that cannot be found gives an empty map, so callers need no separate error path.
    EXPECT_TRUE(load_midi_to_style_map((dir / "missing.cfg").string()).empty());
}

TEST(MidiToStylePartList, CopiesKeepOrderAndIndependence) {
    CMidiToStylePart scratch;
    scratch.m_track_id = 4;
    scratch.m_style_patch_name = "Flute";
    scratch.m_reference_root = 2;
    scratch.m_chord_type = 1;
    scratch.m_ranges.add(0, 1920);
    CMidiToStylePartList list;
    list.add_copy(scratch);
    // Clearing and reusing the scratch part after the copy shows that the list owns its own data:
    // the first entry keeps its track id 4 and its range.
    scratch.clear();
    EXPECT_TRUE(scratch.m_style_patch_name.empty());
    EXPECT_EQ(scratch.m_ranges.count(), 0);
    scratch.m_track_id = 7;
    list.add_copy(scratch);

    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list[0]->m_track_id, 4u);
    EXPECT_EQ(list[0]->get_style_patch_name(), "Flute");
    EXPECT_EQ(list[0]->m_reference_root, 2);
    ASSERT_EQ(list[0]->m_ranges.count(), 1);
    // Range i is held as m_from[i] and m_thru[i] in two parallel vectors.
    EXPECT_EQ(list[0]->m_ranges.m_thru[0], 1920u);
    EXPECT_EQ(list[1]->m_track_id, 7u);
    EXPECT_EQ(list[1]->m_ranges.count(), 0);

    // copy_from replaces the ranges rather than adding to them.
    CMidiToStylePart other = *list[0];
    // The other part already holds the range from 0 to 1920 that list[0] has. If copy_from added
    // ranges, list[0] would end with three, not two.
    other.m_ranges.add(3840, 5760);
    list[0]->copy_from(other);
    EXPECT_EQ(list[0]->m_ranges.m_from, (std::vector<uint32_t>{0, 3840}));
    EXPECT_EQ(list[0]->m_ranges.m_thru, (std::vector<uint32_t>{1920, 5760}));
}
