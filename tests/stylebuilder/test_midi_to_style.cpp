// MIDI To Style without windows: the parts taken from the selection and the band
// style, musicians, grooves and compiled riffs built from them; a style made from 3/4
// measures, by MIDI To Style or the Style Builder, is a 3/4 band style that composes 3/4
// bars and says so when it is loaded onto 4/4 measures.
#include "core/stylebuilder/midi_to_style.h"

#include "core/base/error_codes.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "common/waltz_fixture.h"
#include "core/compose/compose_driver.h"
#include "core/document/band_style_loads.h"
#include "core/fileio/midi_song_import.h"
#include "core/fileio/style_files.h"
#include "core/platform/platform_rand.h"
#include "core/stylebuilder/CWizardStyleData.h"
#include "core/stylebuilder/style_builder_midi.h"
#include "song/song_fixture.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "core/styles/compiler_setup.h"
#include "core/styles/style_item_defaults.h"
#include "styles/test_riff_compiler_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

constexpr uint32_t MEASURE = 480;   // 4/4

// An empty template folder and a compiler folder with the three setups MIDI To Style
// picks, under `dir`: chord based fixup notes, and the drummer's notes as played.
MIDI_TO_STYLE_FOLDERS folders_with_setups(const std::filesystem::path& dir) {
    MIDI_TO_STYLE_FOLDERS folders{(dir / "templates").string() + "/", (dir / "compiler").string() + "/"};
    std::filesystem::create_directories(folders.templates);
    std::filesystem::create_directories(folders.compiler);
    constexpr uint8_t ABSOLUTE_DRUM_NOTES = 2;
    for (const char* name : {"Bass part", "Rhythm part using notes from recorded riff", "Drum part"}) {
        const uint8_t kind = std::string(name) == "Drum part" ? ABSOLUTE_DRUM_NOTES : COMPILE_KIND_FIXUP;
        save_compiler_setup_file(folders.compiler + name + ".csp", rc::setup(kind), name);
    }
    return folders;
}

class MidiToStyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_settings_values = SETTINGS_VALUES{};
        song.m_time_sig_list.ensure_start_time_sig();
        song.m_tempo_list.ensure_default_tempo();
        folders = folders_with_setups(dir.path());
    }
    // A MIDI track with the program and a note on every beat of measures 1-4.
    CSongTrack& played_track(int index, uint8_t program, const char* name) {
        CSongTrack& t = *song.m_tracks.get_at(index);
        t.m_kind = TRACK_KIND_MIDI;
        t.m_patch = program;
        t.m_channel = static_cast<uint8_t>(index);
        t.m_name = name;
        for (uint32_t c = 0; c < 4 * MEASURE; c += 120) t.m_event_list.append(rc::note(c, 48, 100));
        t.m_event_list.fix_end_of_track();
        return t;
    }
    void select_measures(int first, int count) {
        song.set_selection(first * MEASURE, (first + count) * MEASURE, false, nullptr);
    }
    std::vector<std::string> part_tracks(const MIDI_TO_STYLE_CHORD& chord = {}) {
        parts.remove_all();
        make_midi_to_style_parts(song, load_midi_to_style_maps(folders.templates), chord, parts);
        std::vector<std::string> names;
        for (int i = 0; i < parts.count(); ++i) names.push_back(parts[i]->get_track_name(false));
        return names;
    }
    BAND_STYLE& band_style(int index) { return song.m_isr_song->band_styles[static_cast<std::size_t>(index)]; }

    test::TempDir dir;
    CSong song;
    CMidiToStylePartList parts;
    MIDI_TO_STYLE_FOLDERS folders;
};

std::vector<std::string> groove_names(const MUSICIAN_STYLE& m) {
    std::vector<std::string> out;
    for (const VORBIN_STYLE& g : m.grooves) out.emplace_back(g.name);
    return out;
}

}  // namespace

TEST_F(MidiToStyleTest, PartsComeFromTheTakenTracksWithNotesInTheSelection) {
    played_track(0, 33, "Bass");
    played_track(1, 0, "Piano");
    CSongTrack& quiet = *song.m_tracks.get_at(2);   // a MIDI track without note-ons
    quiet.m_kind = TRACK_KIND_MIDI;
    quiet.m_event_list.append(rc::controller(0, 7, 100));
    quiet.m_event_list.fix_end_of_track();
    select_measures(1, 2);

    EXPECT_EQ(part_tracks(), (std::vector<std::string>{"Bass", "Piano"}));   // none selected: all not blank
    ASSERT_EQ(parts[0]->m_ranges.count(), 1);
    EXPECT_EQ(parts[0]->get_ranges_text(), "2.1.000 - 4.1.000");
    EXPECT_EQ(parts[0]->m_style_patch_name, "Fingered Bass");
    EXPECT_EQ(parts[0]->m_compiler_setup_name, "Bass part");

    song.m_tracks.get_at(1)->m_selected = 1;
    song.m_tracks.get_at(2)->m_selected = 1;
    EXPECT_EQ(part_tracks(), std::vector<std::string>{"Piano"});

    song.set_selection(8 * MEASURE, 9 * MEASURE, false, nullptr);   // after every note
    EXPECT_TRUE(part_tracks().empty());
}

// The song's chord at the selection's start is the reference chord; a given one, C major
// too, takes its place.
TEST_F(MidiToStyleTest, ReferenceChordFromTheSongOrGiven) {
    played_track(0, 0, "Piano");
    song.m_chord_list.append_event(0, EV_CHORD, 7, 45, 7);   // G7
    select_measures(0, 1);
    const struct {
        const char* name;
        MIDI_TO_STYLE_CHORD chord;
        int root, type;
    } cases[] = {
        {"the song's", {}, 7, 45},
        {"C major given", {0, 0}, 0, 0},
        {"only the root given", {2, std::nullopt}, 2, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        part_tracks(c.chord);
        ASSERT_EQ(parts.count(), 1);
        EXPECT_EQ(parts[0]->m_reference_root, c.root);
        EXPECT_EQ(parts[0]->m_chord_type, c.type);
    }
}

TEST_F(MidiToStyleTest, NewBandStyleNamesTakeTheFirstFreeNumber) {
    EXPECT_EQ(first_free_band_style_name(song), "Band Style 1");
    ASSERT_EQ(song.add_band_styles(2), 0);
    set_style_text(band_style(0).name, "Band Style 1");
    set_style_text(band_style(1).name, "Band Style 3");
    EXPECT_EQ(first_free_band_style_name(song), "Band Style 2");
    set_style_text(band_style(1).name, "band style 2");   // names compare exactly
    EXPECT_EQ(first_free_band_style_name(song), "Band Style 2");
}

// A song read from a Standard MIDI File the user chose names its new band style after
// the file, while no band style bears that name; a song of our own format does not.
TEST_F(MidiToStyleTest, NewBandStylesOfASongReadFromAMidiFileAreNamedAfterIt) {
    EXPECT_EQ(first_free_band_style_name(song, "/home/me/City Blues.mid"), "City Blues");
    EXPECT_EQ(first_free_band_style_name(song, "/home/me/City Blues.MID"), "City Blues");
    EXPECT_EQ(first_free_band_style_name(song, "/home/me/Songs/City Blues.cmp"), "Band Style 1");
    EXPECT_EQ(first_free_band_style_name(song, ""), "Band Style 1");
    ASSERT_EQ(song.add_band_styles(1), 0);
    set_style_text(band_style(0).name, "City Blues");
    EXPECT_EQ(first_free_band_style_name(song, "/home/me/City Blues.mid"), "Band Style 1");
    // A comment in the first measure still names it first, in the dialog.
    EXPECT_EQ(midi_to_style_new_band_style_name(song, 0, "/home/me/Slow Blues.mid"), "Slow Blues");
    song.m_comments_list.append_text(0, "Intro");
    EXPECT_EQ(midi_to_style_new_band_style_name(song, 0, "/home/me/Slow Blues.mid"), "Intro");
}

// A new band style with a musician per track, "Groove 1" and a compiled riff per range
// of the range's length; a second run into it adds "Groove 2" to the same musicians.
TEST_F(MidiToStyleTest, TwoRunsGiveGroove1AndGroove2OnTheSameMusician) {
    played_track(0, 33, "Bass");
    played_track(1, 0, "Piano");
    song.m_tempo_list.set_tempo_at(MEASURE, 96);
    select_measures(1, 2);
    part_tracks({0, 0});
    parts[0]->m_ranges.add(3 * MEASURE, 4 * MEASURE);

    test::BoxRecorder boxes;
    MIDI_TO_STYLE_TARGET target{-1, "Band Style 1", 1};
    const uint32_t id = build_midi_to_style(song, parts, target, folders);
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].text;
    ASSERT_EQ(song.m_isr_song->band_style_count(), 1);
    BAND_STYLE& made = band_style(0);
    EXPECT_EQ(made.id, id);
    EXPECT_STREQ(made.name, "Band Style 1");
    EXPECT_EQ(made.tempo, 96);
    EXPECT_EQ(made.flags & BAND_MAJOR_TO_DOMINANT, BAND_MAJOR_TO_DOMINANT);
    ASSERT_EQ(made.musician_count(), 2);
    EXPECT_STREQ(made.musicians[0].name, "Fingered Bass");
    EXPECT_EQ(made.musicians[0].composer_type, COMPOSER_BASS);
    EXPECT_STREQ(made.musicians[1].name, "Acoustic Grand Piano");
    EXPECT_EQ(made.musicians[1].composer_type, COMPOSER_RHYTHM);
    const VORBIN_STYLE& bass_groove = made.musicians[0].grooves[0];
    ASSERT_EQ(bass_groove.riff_count(), 2);
    for (int r = 0; r < 2; ++r) {
        const RIFF& riff = bass_groove.riffs[static_cast<std::size_t>(r)];
        EXPECT_EQ(std::string(riff.name), "Riff " + std::to_string(r + 1));
        EXPECT_EQ(riff.end - riff.start, r == 0 ? 2 * MEASURE : MEASURE);
        EXPECT_NE(riff.flags1 & RIFF_F1_COMPILED, 0);
        EXPECT_GT(riff.events.count(), 1u);
    }

    target = MIDI_TO_STYLE_TARGET{0, "", -1};
    EXPECT_EQ(build_midi_to_style(song, parts, target, folders), id);
    ASSERT_EQ(band_style(0).musician_count(), 2);
    EXPECT_EQ(groove_names(band_style(0).musicians[0]), (std::vector<std::string>{"Groove 1", "Groove 2"}));
    EXPECT_EQ(groove_names(band_style(0).musicians[1]), (std::vector<std::string>{"Groove 1", "Groove 2"}));
    EXPECT_EQ(band_style(0).flags & BAND_MAJOR_TO_DOMINANT, BAND_MAJOR_TO_DOMINANT);   // -1 leaves it
}

// A part whose template makes a harmony musician is skipped with a message naming its
// track; the parts after it are still built.
TEST_F(MidiToStyleTest, AHarmonyPartIsSkippedAndLaterPartsBuilt) {
    CSong holder;
    ASSERT_EQ(holder.add_band_styles(1), 0);
    BAND_STYLE& b = holder.m_isr_song->band_styles[0];
    ASSERT_EQ(holder.add_musicians(&b, 1, MUSICIAN_RHYTHM_1, -1), 0);
    b.musicians[0].composer_type = COMPOSER_HARMONY;
    ASSERT_EQ(save_musician_style_file(holder, folders.templates + "Harmony.msty", &b.musicians[0]), 0);
    test::write_file(folders.templates + "Style Patch Map.cfg", "// strings harmonize\nStrings (fast attack)|Harmony.msty\n");

    played_track(0, 48, "Strings");
    played_track(1, 33, "Bass");
    select_measures(0, 1);
    part_tracks();
    ASSERT_EQ(parts.count(), 2);
    EXPECT_EQ(parts[0]->m_musician_template, "Harmony.msty");

    test::BoxRecorder boxes;
    build_midi_to_style(song, parts, MIDI_TO_STYLE_TARGET{-1, "Band Style 1", -1}, folders);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, midi_to_style_harmony_text("Track 1: Strings"));
    ASSERT_EQ(band_style(0).musician_count(), 1);
    EXPECT_STREQ(band_style(0).musicians[0].name, "Fingered Bass");
    EXPECT_EQ(band_style(0).musicians[0].grooves[0].riff_count(), 1);
}

// Without its compiler setup file every riff is still compiled, with the default setup,
// and the user is told once in the run.
TEST_F(MidiToStyleTest, MissingCompilerSetupCompilesWithTheDefaultAndSaysSoOnce) {
    std::filesystem::remove_all(folders.compiler);
    const COMPILER_SETUP saved = g_default_compiler_setup;
    g_default_compiler_setup = rc::setup(COMPILE_KIND_FIXUP);
    played_track(0, 33, "Bass");
    played_track(1, 0, "Piano");
    select_measures(0, 2);
    part_tracks();
    test::BoxRecorder boxes;
    build_midi_to_style(song, parts, MIDI_TO_STYLE_TARGET{-1, "Band Style 1", -1}, folders);
    g_default_compiler_setup = saved;
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, midi_to_style_missing_setup_text("Bass part"));
    for (const MUSICIAN_STYLE& m : band_style(0).musicians) {
        const RIFF& riff = m.grooves[0].riffs[0];
        EXPECT_NE(riff.flags1 & RIFF_F1_COMPILED, 0) << m.name;
        EXPECT_EQ(riff.end - riff.start, 2 * MEASURE);
    }
}

// The dialog's starting values: the new band style's name and the simple view's riff length.
TEST_F(MidiToStyleTest, DialogNamesTheNewBandStyleAndStartsTheRiffLength) {
    ASSERT_EQ(song.add_band_styles(2), 0);
    set_style_text(band_style(0).name, "Band Style 1");
    set_style_text(band_style(1).name, "Band Style 2");
    EXPECT_EQ(midi_to_style_new_band_style_name(song, 0), "Band Style 3");
    song.m_comments_list.append_text(MEASURE + 240, "Chorus");
    EXPECT_EQ(midi_to_style_new_band_style_name(song, 0), "Band Style 3");   // a later measure's
    EXPECT_EQ(midi_to_style_new_band_style_name(song, MEASURE), "Chorus");

    played_track(0, 0, "Piano");
    const struct {
        int measures, expected;
    } lengths[] = {{1, 1}, {3, 3}, {4, 4}, {5, 2}, {8, 2}};
    for (const auto& l : lengths) {
        select_measures(0, l.measures);
        part_tracks();
        EXPECT_EQ(midi_to_style_initial_riff_length(song, parts), l.expected) << l.measures;
    }
    parts.remove_all();
    EXPECT_EQ(midi_to_style_initial_riff_length(song, parts), 2);
}

// The simple view's riff length is held to the selection and cuts every part's range.
TEST_F(MidiToStyleTest, SimpleViewRiffLengthCutsTheSelection) {
    EXPECT_EQ(midi_to_style_simple_riff_length(song, 8, 0, 6 * MEASURE), 6);
    EXPECT_EQ(midi_to_style_simple_riff_length(song, 4, 0, 6 * MEASURE), 4);
    EXPECT_EQ(midi_to_style_simple_riff_length(song, 0, 0, 6 * MEASURE), 1);
    EXPECT_EQ(midi_to_style_simple_riff_length(song, 3, 0, 100), 1);

    played_track(0, 33, "Bass");
    played_track(1, 0, "Piano");
    select_measures(0, 2);
    part_tracks();
    midi_to_style_apply_riff_length(song, parts, 2, 0, 5 * MEASURE);
    for (int p = 0; p < parts.count(); ++p) EXPECT_EQ(parts[p]->get_ranges_text(), "1.1.000 - 3.1.000,  3.1.000 - 5.1.000");
}

// ---- a style made from 3/4 measures ------------------------------------------------

namespace {

// Builds the band style from the parts into the song; every box is a failure.
BAND_STYLE* built(CSong& source, const CMidiToStylePartList& parts, const MIDI_TO_STYLE_TARGET& target,
                  const MIDI_TO_STYLE_FOLDERS& folders) {
    test::BoxRecorder boxes;
    const uint32_t id = build_midi_to_style(source, parts, target, folders);
    for (const auto& box : boxes.boxes) ADD_FAILURE() << box.text;
    return source.find_band_style(id);
}

}  // namespace

// MIDI To Style (its simple view) and the Style Builder (its MIDI pages' steps) on
// measures 1 and 2 of the 3/4 file: each makes a 3/4 band style of 3/4 riffs.
TEST_F(MidiToStyleTest, AThreeFourFileMakesAThreeFourBandStyleByEitherRoad) {
    const uint32_t to = 2 * waltz::BAR;
    const struct {
        const char* road;
        std::function<MIDI_TO_STYLE_TARGET(CSong&)> parts_and_target;
    } roads[] = {
        {"MIDI To Style",
         [&](CSong& source) {
             source.set_selection(0, to, false, nullptr);
             make_midi_to_style_parts(source, load_midi_to_style_maps(folders.templates), {}, parts);
             midi_to_style_apply_riff_length(source, parts, midi_to_style_simple_riff_length(source, 2, 0, to), 0, to);
             return MIDI_TO_STYLE_TARGET{-1, midi_to_style_new_band_style_name(source, 0, waltz::MIDI), -1};
         }},
        {"Style Builder",
         [&](CSong& source) {
             CWizardStyleData data;
             set_riff_measures(data, 1, 2, riff_measure_limit(source));
             data.collect_track_flags(source, true, true);
             take_reference_chord(source, data);
             select_riff_source(source, data, nullptr);
             make_midi_to_style_parts(source, load_midi_to_style_maps(folders.templates), reference_chord(data), parts);
             return MIDI_TO_STYLE_TARGET{-1, first_free_band_style_name(source, waltz::MIDI), -1};
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        CSong source;
        ASSERT_EQ(load_midi_file_document(source, waltz::MIDI), 0) << g_error_text;
        parts.remove_all();
        const MIDI_TO_STYLE_TARGET target = road.parts_and_target(source);
        const BAND_STYLE* made = built(source, parts, target, folders);
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->name, "waltz");
        waltz::expect_made_from_two_bars(*made);
    }
}

namespace {

// A song in the meter over C with the band style file placed at its start.
void song_with_style(CSong& song, int numerator, const std::string& style, std::vector<std::string>& notes) {
    song.m_time_sig_list.append_time_sig(0, numerator, 4);
    song.m_time_sig_list.update_measure_numbers();
    song.m_tempo_list.ensure_default_tempo();
    song.m_chord_list.append_event(0, EV_CHORD, 0, 0, 0);
    ASSERT_EQ(load_band_style_into_song(song, style, 0, LOAD_STYLE_OPTIONS{}, nullptr, &notes), 1);
}

std::multiset<uint32_t> note_on_clocks(const CSongTrack& track, int note = -1) {
    std::multiset<uint32_t> out;
    const CEventList& list = track.m_event_list;
    for (uint32_t i = 0; i < list.count(); ++i)
        if (is_note_on_status(list[i].status) && list[i].data2 > 0 && (note < 0 || list[i].data1 == note))
            out.insert(list[i].clocks);
    return out;
}

// The song tests' small device and style patch tables (drums on channel 10), with the
// style patches MIDI To Style names the waltz's bass and piano by.
class ThreeFourCompose : public test::SongFixture {
protected:
    void SetUp() override {
        SongFixture::SetUp();
        add_style_patch("Fingered Bass", 0, 3, 0, {1}, 0, 33);
        add_style_patch("Acoustic Grand Piano", 0, 0, 0, {2});
        folders = folders_with_setups(dir.path());
    }

    test::TempDir dir;
    MIDI_TO_STYLE_FOLDERS folders;
    CMidiToStylePartList parts;
};

}  // namespace

// That band style composed in a 3/4 song plays waltz bars: the kick and the bass on every
// downbeat and nowhere else. Placed on 4/4 measures, the load says so; on 3/4 measures it
// has nothing to say.
TEST_F(ThreeFourCompose, AThreeFourStyleComposesThreeFourBarsAndSaysWhenPlacedOnFourFour) {
    CSong source;
    ASSERT_EQ(load_midi_file_document(source, waltz::MIDI), 0) << g_error_text;
    source.set_selection(0, 2 * waltz::BAR, false, nullptr);
    make_midi_to_style_parts(source, load_midi_to_style_maps(folders.templates), {}, parts);
    BAND_STYLE* made = built(source, parts, MIDI_TO_STYLE_TARGET{-1, "Waltz", -1}, folders);
    ASSERT_NE(made, nullptr);
    const std::string style = (dir.path() / "Waltz.bsty").string();
    ASSERT_EQ(save_band_style_file(source, style, made), 0);

    constexpr uint32_t BARS = 6;
    CSong three_four;
    std::vector<std::string> notes;
    song_with_style(three_four, 3, style, notes);
    EXPECT_EQ(band_style_load_status(notes), "");
    const uint32_t last = BARS * waltz::BAR - 1;
    three_four.m_punch_in = 0;
    three_four.m_punch_out = last;
    {
        test::BoxRecorder boxes;
        plat::srand(1);
        three_four.compose(COMPOSE_ALL_TRACKS, 0, last, 0, last, "Compose");
        for (const auto& box : boxes.boxes) ADD_FAILURE() << box.text;
    }
    std::multiset<uint32_t> downbeats;
    for (uint32_t bar = 0; bar < BARS; ++bar) downbeats.insert(bar * waltz::BAR);
    int heard = 0;
    for (const MUSICIAN_STYLE& m : three_four.m_isr_song->band_styles[0].musicians) {
        const CSongTrack* track = three_four.find_track_by_id(m.track_id);
        ASSERT_NE(track, nullptr) << m.name;
        if (m.composer_type == COMPOSER_DRUMS) {
            EXPECT_EQ(note_on_clocks(*track, 36), downbeats) << "kick";
            ++heard;
        } else if (m.composer_type == COMPOSER_BASS) {
            EXPECT_EQ(note_on_clocks(*track), downbeats) << "bass";
            ++heard;
        }
    }
    EXPECT_EQ(heard, 2);

    CSong four_four;
    song_with_style(four_four, 4, style, notes);
    EXPECT_EQ(band_style_load_status(notes), "\"Waltz\" is a 3/4 band style, loaded onto 4/4 measures (from measure 1)");
}
