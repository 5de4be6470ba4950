// The shipped style libraries: every groove, transition, musician and MIDI To Style
// template loads with its riffs compiled and its style patch known; Load Grooves finds a
// folder for each composer type with the feel variants folded in, and the swung twins
// are swung; library items compose on their musician's track; MIDI To Style on a
// recorded song picks the templates and compiler setups through the shipped maps; the
// migration knows the shipped files as factory files; the generator refuses library
// text that would ship something broken.
#include "content_fixture.h"

#include "core/styleeditor/load_grooves_rules.h"
#include "core/stylebuilder/midi_to_style.h"
#include "core/fileio/midi_song_import.h"
#include "core/legacy/CMigration.h"
#include "core/midi/device_tables.h"
#include "libraries.h"
#include "core/song/CSongTrack.h"
#include "song_templates.h"
#include "core/styles/compiler_setup.h"
#include "core/styles/riff_stats.h"
#include "core/styles/style_item_defaults.h"

#include <cstring>
#include <map>
#include <set>

namespace content_test {
namespace {

// This array and the next are parallel: index f pairs a folder with the composer type whose items
// it holds. The same names serve under both Grooves and Transitions, so a new folder needs an
// entry at the same place in both arrays.
const char* const library_folders[] = {"Drums - Beats", "Bass Players", "Rhythm Players", "Melody Players",
                                       "Drums - Fills"};
const int library_composers[] = {COMPOSER_DRUMS, COMPOSER_BASS, COMPOSER_RHYTHM, COMPOSER_MELODY, COMPOSER_DRUM_FILL};

// Gives the names of the direct subfolders only, without their paths. They are sorted because a
// directory iterator has no fixed order and the callers compare the result with other lists.
std::vector<std::string> subfolders(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(root))
        if (e.is_directory()) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Only the last extension is dropped, so a feel variant keeps its mark: "-- Rock Kick Snare
// 8ths.swing.vsty" gives "-- Rock Kick Snare 8ths.swing". The folding of variants into rows
// depends on that.
std::vector<std::string> titles_in(const fs::path& folder, const std::string& extension) {
    std::vector<std::string> out;
    for (const fs::path& p : content_files(folder.string(), extension)) out.push_back(p.stem().string());
    return out;
}

// A style without riffs counts as not compiled, so an item that loaded empty fails. A riff needs
// both the compiled flag and at least two events; the flag alone is not enough.
bool all_compiled(const VORBIN_STYLE& v) {
    for (const RIFF& r : v.riffs)
        if (!(r.flags1 & RIFF_F1_COMPILED) || r.event_count() < 2) return false;
    return v.riff_count() > 0;
}

// A song holding one band style with one musician of the composer type.
struct HOLDER {
    CSong song;
    BAND_STYLE* band = nullptr;
    MUSICIAN_STYLE* musician = nullptr;
    // `band` and `musician` point into this object's own song, so they are valid only while the
    // holder lives. The composer type is written after the musician is added and replaces what the
    // add chose: a bass holder, for example, is added as MUSICIAN_RHYTHM_1 and then becomes
    // COMPOSER_BASS. Beats and fills are both added as a drummer.
    explicit HOLDER(int composer_type) {
        EXPECT_EQ(song.add_band_styles(1), 0);
        band = &song.m_isr_song->band_styles[0];
        const bool drums = composer_type == COMPOSER_DRUMS || composer_type == COMPOSER_DRUM_FILL;
        EXPECT_EQ(song.add_musicians(band, 1, drums ? MUSICIAN_DRUMMER : MUSICIAN_RHYTHM_1, -1), 0);
        musician = &band->musicians[0];
        musician->composer_type = static_cast<uint8_t>(composer_type);
    }
};

TEST(ShippedLibraries, EveryGrooveAndTransitionLoadsCompiledAndPassesTheRiffCheck) {
    load_shipped_tables();
    EXPECT_EQ(subfolders(content_dir() / "Grooves"), subfolders(content_dir() / "Transitions"));
    for (const bool transitions : {false, true}) {
        const fs::path root = content_dir() / (transitions ? "Transitions" : "Grooves");
        // The loop below visits just the folders in `library_folders`, so a further folder on disk
        // would go untested if its count were not checked here.
        EXPECT_EQ(subfolders(root).size(), std::size(library_folders));
        for (std::size_t f = 0; f < std::size(library_folders); ++f) {
            const fs::path folder = root / library_folders[f];
            for (const fs::path& file : content_files(folder.string(), ".vsty")) {
                SCOPED_TRACE(file.string());
                test::BoxRecorder boxes;
                // Each file gets a new song, so the count of one below can only come from this
                // file and no earlier load can hide a failure.
                HOLDER h(library_composers[f]);
                ASSERT_EQ(load_vorbin_style_files(h.song, {file.string()}, h.band, h.musician, transitions, true), 0);
                // The flag passed to the load also decides which list is read. An item that landed
                // in the wrong list leaves this one empty and fails the count.
                const auto& items = transitions ? h.musician->transitions : h.musician->grooves;
                ASSERT_EQ(items.count(), 1u);
                EXPECT_EQ(file.stem().string(), items[0].name);
                EXPECT_TRUE(all_compiled(items[0]));
                EXPECT_EQ(check_musician_riffs(*h.musician), 1) << g_riff_check_text;
                // A load can return 0 and still have shown a message, so each recorded box is a
                // failure of its own, with its text.
                for (const auto& box : boxes.boxes) ADD_FAILURE() << box.text;
            }
        }
    }
}

TEST(ShippedLibraries, EveryMusicianAndTemplateLoadsWithAKnownPatchAndRanges) {
    load_shipped_tables();
    const std::vector<std::string> roles = {"Bass", "Drum Fills", "Drums", "Melody", "Pad", "Rhythm Guitar",
                                            "Rhythm Piano"};
    EXPECT_EQ(subfolders(content_dir() / "Musicians"), roles);
    // Loads one musician file into a new band of `song` and makes the checks that library
    // musicians and templates share. The caller must pass an empty song, since the band is taken
    // from index 0, and must keep it alive, since the result points into it. The result is null
    // unless the band ends up with exactly one musician.
    auto load = [](const fs::path& file, CSong& song) -> MUSICIAN_STYLE* {
        test::BoxRecorder boxes;
        EXPECT_EQ(song.add_band_styles(1), 0);
        BAND_STYLE* band = &song.m_isr_song->band_styles[0];
        EXPECT_EQ(load_musician_style_file(song, file.string(), band, false), 0);
        for (const auto& box : boxes.boxes) ADD_FAILURE() << box.text;
        if (band->musician_count() != 1) return nullptr;
        MUSICIAN_STYLE& m = band->musicians[0];
        EXPECT_EQ(file.stem().string(), m.name);
        // The musician stores its patch by name, so a misspelt patch in the library text shows up
        // here as a failed lookup, with the name printed.
        EXPECT_NE(find_style_patch(m.style_patch, g_style_patch_table, 0), nullptr) << m.style_patch;
        // Which range is checked depends on the composer type: groove notes for bass and melody,
        // voicing notes for rhythm, and none for drums and fills. The comparison is strict, so a
        // range left at equal ends, such as 0 to 0, fails too.
        if (m.composer_type == COMPOSER_BASS || m.composer_type == COMPOSER_MELODY) {
            EXPECT_LT(m.groove_note_low, m.groove_note_high);
        }
        if (m.composer_type == COMPOSER_RHYTHM) {
            EXPECT_LT(m.voicing_note_low, m.voicing_note_high);
        }
        return &m;
    };
    // Gathers the composer types met over all the role folders. The check after the loop then
    // proves that the library covers all five, without tying a folder name to a type.
    std::set<int> composers;
    for (const std::string& role : roles) {
        const auto files = content_files((fs::path("Musicians") / role).string(), ".msty");
        EXPECT_GE(files.size(), 3u) << role;
        for (const fs::path& file : files) {
            SCOPED_TRACE(file.string());
            CSong song;
            MUSICIAN_STYLE* m = load(file, song);
            ASSERT_NE(m, nullptr);
            composers.insert(m->composer_type);
            EXPECT_GE(m->groove_count(), 2);
            // Fill players are exempt from needing a transition; every other musician must bring
            // at least one besides its two grooves.
            if (m->composer_type != COMPOSER_DRUM_FILL) {
                EXPECT_GE(m->transition_count(), 1);
            }
            for (const VORBIN_STYLE& g : m->grooves) EXPECT_TRUE(all_compiled(g)) << g.name;
            for (const VORBIN_STYLE& t : m->transitions) EXPECT_TRUE(all_compiled(t)) << t.name;
            EXPECT_EQ(check_musician_riffs(*m), 1) << g_riff_check_text;
        }
    }
    EXPECT_EQ(composers, (std::set<int>{COMPOSER_DRUMS, COMPOSER_BASS, COMPOSER_RHYTHM, COMPOSER_MELODY,
                                        COMPOSER_DRUM_FILL}));

    // One template per category, without grooves.
    const fs::path templates = content_dir() / "Templates" / "MIDI To Style";
    // Maps each template's file name to its composer type. The checks of the shipped maps below
    // use its keys as the list of templates that exist.
    std::map<std::string, int> template_types;
    for (const fs::path& file : content_files((fs::path("Templates") / "MIDI To Style").string(), ".msty")) {
        SCOPED_TRACE(file.string());
        CSong song;
        MUSICIAN_STYLE* m = load(file, song);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->groove_count() + m->transition_count(), 0);
        template_types[file.filename().string()] = m->composer_type;
    }
    EXPECT_EQ(template_types, (std::map<std::string, int>{{"Bass Player.msty", COMPOSER_BASS},
                                                          {"Drummer.msty", COMPOSER_DRUMS},
                                                          {"Melody Player.msty", COMPOSER_MELODY},
                                                          {"Rhythm Player.msty", COMPOSER_RHYTHM}}));
    // The maps name every shipped style patch, existing templates and shipped setups.
    const MIDI_TO_STYLE_MAPS maps = load_midi_to_style_maps(templates.string() + "/");
    for (const std::string& patch : style_patch_names()) {
        // This has to be an ASSERT: the `at` on the next line throws for a patch that is not in
        // the map.
        ASSERT_TRUE(maps.style_patches.count(patch)) << patch;
        EXPECT_TRUE(template_types.count(maps.style_patches.at(patch))) << patch;
    }
    EXPECT_EQ(maps.style_patches.at("Jazz Drum Kit"), "Drummer.msty");
    EXPECT_EQ(maps.style_patches.at("Picked Bass"), "Bass Player.msty");
    // The loop below shows that each mapped file is an existing template. Together with the equal
    // sizes this means that no template is left without a compiler setup.
    EXPECT_EQ(maps.musician_compilers.size(), template_types.size());
    for (const auto& [file, setup] : maps.musician_compilers) {
        EXPECT_TRUE(template_types.count(file)) << file;
        EXPECT_TRUE(fs::exists(content_dir() / "Application Data" / "Compiler" / (setup + ".csp"))) << setup;
    }
}

TEST(ShippedLibraries, LoadGroovesPreselectsEachComposersFolderAndFoldsTheFeels) {
    for (const bool transitions : {false, true}) {
        const fs::path root = content_dir() / (transitions ? "Transitions" : "Grooves");
        const std::vector<std::string> folders = subfolders(root);
        for (std::size_t f = 0; f < std::size(library_folders); ++f) {
            SCOPED_TRACE(root.filename().string() + "/" + library_folders[f]);
            const bool drums = library_composers[f] == COMPOSER_DRUMS || library_composers[f] == COMPOSER_DRUM_FILL;
            // The drum composers expect an empty string for transitions although both drum folders
            // exist there, so nothing is preselected for them. In every other case the folder at
            // the same index is expected.
            EXPECT_EQ(preselected_groove_folder(library_composers[f], transitions, folders, ""),
                      drums && transitions ? "" : library_folders[f]);

            const fs::path folder = root / library_folders[f];
            const std::vector<std::string> titles = titles_in(fs::path(root.filename()) / library_folders[f], ".vsty");
            const std::vector<std::string> rows = groove_rows(titles);
            EXPECT_GE(rows.size(), 6u);
            EXPECT_LT(rows.size(), titles.size());   // each folder has fundamental rows with twins
            // Looks at the real files, so the choice of a file for a feel is tested against what
            // is shipped and not against a made-up list.
            auto readable = [](const std::string& p) { return fs::exists(p); };
            const std::string dir = folder.string() + "/";
            for (const std::string& row : rows) {
                EXPECT_EQ(row.find(".swing"), std::string::npos) << row;
                // rfind with position 0 tests whether the row starts with the prefix. Only such
                // rows have swung twins: "-- Rock Kick Snare 8ths" gives its ".swing.vsty" file
                // for the swing feel, while a row without the prefix keeps its plain ".vsty" for
                // both feels.
                const bool fundamental = row.rfind(content::FUNDAMENTAL_PREFIX, 0) == 0;
                EXPECT_EQ(groove_file_for_feel(dir, row, LOAD_FEEL_SWING, readable),
                          dir + row + (fundamental ? ".swing.vsty" : ".vsty"));
                EXPECT_EQ(groove_file_for_feel(dir, row, LOAD_FEEL_SWING_6_8, readable),
                          dir + row + (fundamental ? ".swing 6-8.vsty" : ".vsty"));
            }
        }
    }
}

TEST(ShippedLibraries, SwungTwinsMoveTheOffbeatEighths) {
    load_shipped_tables();
    // Where the hi-hat's off-beat eighths land in each feel of the rock groove.
    const fs::path folder = content_dir() / "Grooves" / "Drums - Beats";
    // `offbeat` is the clock of the second eighth inside a beat of 120 clocks. Straight eighths
    // split the beat 60 and 60, swing splits it 72 and 48, and the 6-8 feel splits it 80 and 40,
    // which is two triplet eighths and one.
    struct Case { const char* file; uint32_t offbeat; };
    for (const Case& c : {Case{"-- Rock Kick Snare 8ths.vsty", 60}, Case{"-- Rock Kick Snare 8ths.swing.vsty", 72},
                          Case{"-- Rock Kick Snare 8ths.swing 6-8.vsty", 80}}) {
        SCOPED_TRACE(c.file);
        HOLDER h(COMPOSER_DRUMS);
        ASSERT_EQ(load_vorbin_style_files(h.song, {(folder / c.file).string()}, h.band, h.musician, false, true), 0);
        // Taking the clock modulo 120 lays all beats over each other, so the set holds each place
        // in the beat where key 42, the closed hi-hat, is struck. Comparing it with 0 and the
        // off-beat also proves that no hit falls anywhere else, such as one left unswung.
        std::set<uint32_t> hat_offsets;
        const RIFF& r = h.musician->grooves[0].riffs[0];
        for (uint32_t i = 0; i < r.event_count(); ++i)
            if (is_note_on_status(r.events[i].status) && r.events[i].data1 == 42) hat_offsets.insert(r.events[i].clocks % 120);
        EXPECT_EQ(hat_offsets, (std::set<uint32_t>{0, c.offbeat}));
    }
    // The mapping keeps beats and stays monotonic inside one.
    for (uint32_t long_part : {72u, 80u}) {
        // Clock 240 starts the third beat and must not move. Clock 30 is halfway through the first
        // straight eighth, and that eighth stretches from 60 clocks to `long_part`, so 30 becomes
        // 36 for 72 and 40 for 80.
        EXPECT_EQ(content::swung_clock(240, long_part), 240u);
        EXPECT_EQ(content::swung_clock(30, long_part), long_part / 2);
        // The last step compares clock 119 with 120, so a late note may not be pushed past the
        // start of the next beat.
        for (uint32_t c = 0; c < 120; ++c) EXPECT_LE(content::swung_clock(c, long_part), content::swung_clock(c + 1, long_part));
    }
}

// A missing track gives -1, which a failed check then shows apart from a track without notes,
// which gives 0.
int note_count(const CSongTrack* t) { return t ? static_cast<int>(notes_of(t->m_event_list).size()) : -1; }

TEST(ShippedLibraries, ALoadedGrooveComposesOnItsMusiciansTrack) {
    // The Pop 8ths bass, its own grooves replaced by the sixteenth funk groove.
    STYLED_SONG s;
    s.build("Pop 8ths", 8, {1}, {"C", "F", "G", "C"}, {});
    MUSICIAN_STYLE* bass = nullptr;
    for (MUSICIAN_STYLE& m : s.band().musicians)
        if (m.composer_type == COMPOSER_BASS) bass = &m;
    ASSERT_NE(bass, nullptr);
    // The id is kept because the load adds to the musician's data. The pointer is looked up again
    // by id afterwards, so nothing here depends on the old one still being valid.
    const uint32_t bass_id = bass->id;
    const fs::path file = content_dir() / "Grooves" / "Bass Players" / "-- Bass Funk 16ths.vsty";
    ASSERT_EQ(load_vorbin_style_files(*s.song, {file.string()}, &s.band(), bass, false, true), 0);
    // Deleting index 0 until one groove is left keeps the last one, so this step relies on the
    // loaded groove coming after the musician's own.
    bass = CSong::find_musician(&s.band(), bass_id);
    while (bass->groove_count() > 1) ASSERT_EQ(s.song->delete_groove(bass, 0), 0);
    s.compose(0, 7);
    // A beat has 120 clocks, so eighths start at 0 and 60 and leave remainder 0 modulo 60. The
    // sixteenths between them start at 30 and 90 and leave 30, which is what the last check looks
    // for.
    const std::vector<NOTE> notes = notes_of(s.track_of(*bass)->m_event_list);
    ASSERT_FALSE(notes.empty());
    // Pop 8ths plays eighths; only the loaded groove plays between them.
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](const NOTE& n) { return n.clock % 60 == 30; }));
}

TEST(ShippedLibraries, ABandOfLibraryMusiciansComposesOnEachTrack) {
    load_shipped_tables();
    test::TempDir dir;
    const fs::path musicians = content_dir() / "Musicians";
    {
        // The band is built in a song of its own that ends with this block. Only the saved file
        // carries it over, so the test also covers writing library musicians into a band style and
        // reading them back.
        CSong maker;
        ASSERT_EQ(maker.add_band_styles(1), 0);
        BAND_STYLE* band = &maker.m_isr_song->band_styles[0];
        set_style_text(band->name, "Library Band");
        for (const char* file : {"Drums/Rock Drummer.msty", "Bass/Rock Bass.msty", "Rhythm Piano/Pop Piano.msty"})
            ASSERT_EQ(load_musician_style_file(maker, (musicians / file).string(), band, false), 0) << file;
        ASSERT_EQ(save_band_style_file(maker, (dir / "Library Band.bsty").string(), band), 0);
    }
    STYLED_SONG s;
    content::STYLE_SONG_PLAN plan;
    plan.band_style_path = (dir / "Library Band.bsty").string();
    plan.measures = 8;
    plan.chords = {"C", "Am", "F", "G"};
    s.placed = &content::build_style_song(*s.song, plan);
    s.compose(0, 11);
    ASSERT_EQ(s.band().musician_count(), 3u);
    // The limit of 8 asks for more than one note for each of the plan's eight measures. A musician
    // whose track was never made has a count of -1 and fails here too.
    for (const MUSICIAN_STYLE& m : s.band().musicians) EXPECT_GT(note_count(s.track_of(m)), 8) << m.name;
}

TEST(ShippedLibraries, MidiToStylePicksTemplatesAndSetupsThroughTheShippedMaps) {
    load_shipped_tables();
    {
        // As at start-up: the shipped port/channel map puts the GM drum device on channel 10.
        test::BoxRecorder boxes;
        load_device_tables();
        for (const auto& box : boxes.boxes) ADD_FAILURE() << box.text;
    }
    CSong song;
    ASSERT_EQ(import_midi_file(song, VORBEL_TEST_DATA "/content/midi_to_style_song.mid", nullptr), 0) << g_error_text;
    // Selects four 4/4 measures of 480 clocks, with the end exclusive. The riffs built from the
    // parts must have this same length, which is checked near the end.
    song.set_selection(0, 4 * 480, false, nullptr);
    // Both folders end with a slash because file names are appended to them directly, as the load
    // of the expected setup does further down.
    const MIDI_TO_STYLE_FOLDERS folders{(content_dir() / "Templates" / "MIDI To Style").string() + "/",
                                        (content_dir() / "Application Data" / "Compiler").string() + "/"};
    CMidiToStylePartList parts;
    make_midi_to_style_parts(song, load_midi_to_style_maps(folders.templates), {}, parts);
    struct Expected { const char* track; const char* patch; const char* templ; const char* setup; int composer; };
    // The order matters: row i is compared with part i and later with musician i of the new band.
    // The bass, whose note range is checked at the end, is therefore musician 1.
    const Expected expected[] = {
        {"Drums", "Standard Drum Kit", "Drummer.msty", "Drum part", COMPOSER_DRUMS},
        {"Bass", "Fingered Bass", "Bass Player.msty", "Bass part", COMPOSER_BASS},
        {"Piano", "Acoustic Grand Piano", "Rhythm Player.msty", "Rhythm part using notes from recorded riff",
         COMPOSER_RHYTHM},
    };
    // The loop indexes `expected` by part number, so a surplus part has to stop the test here
    // before it reads past the array.
    ASSERT_EQ(parts.count(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < parts.count(); ++i) {
        SCOPED_TRACE(expected[i].track);
        EXPECT_EQ(parts[i]->get_track_name(false), expected[i].track);
        EXPECT_EQ(parts[i]->m_style_patch_name, expected[i].patch);
        EXPECT_EQ(parts[i]->m_musician_template, expected[i].templ);
        EXPECT_EQ(parts[i]->m_compiler_setup_name, expected[i].setup);
    }

    test::BoxRecorder boxes;
    MIDI_TO_STYLE_TARGET target;
    target.new_name = "From Recording";
    const uint32_t id = build_midi_to_style(song, parts, target, folders);
    for (const auto& box : boxes.boxes) ADD_FAILURE() << box.text;
    // The build hands back only an id, so the band is looked up in the song. This also proves that
    // the band was really added there.
    BAND_STYLE* band = song.find_band_style(id);
    ASSERT_NE(band, nullptr);
    ASSERT_EQ(band->musician_count(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].track);
        MUSICIAN_STYLE& m = band->musicians[i];
        EXPECT_EQ(m.composer_type, expected[i].composer);
        EXPECT_STREQ(m.style_patch, expected[i].patch);
        COMPILER_SETUP setup{};
        // The setup is read again from its own file, so the riff is compared with what is shipped
        // and not with what the build says it used.
        ASSERT_EQ(load_compiler_setup_file(folders.compiler + expected[i].setup + ".csp", setup), 0);
        ASSERT_EQ(m.groove_count(), 1);
        ASSERT_EQ(m.grooves[0].riff_count(), 1);
        const RIFF& r = m.grooves[0].riffs[0];
        EXPECT_TRUE(r.flags1 & RIFF_F1_COMPILED);
        // Comparing the raw bytes covers the whole setup, so a field added to the struct later is
        // checked without a change here.
        EXPECT_EQ(std::memcmp(&r.compiler_setup, &setup, sizeof setup), 0);
        EXPECT_EQ(r.end - r.start, 4u * 480);
        EXPECT_EQ(check_musician_riffs(m), 1) << g_riff_check_text;
    }
    // The bass took its range from the template.
    EXPECT_EQ(band->musicians[1].groove_note_low, 28);
    EXPECT_EQ(band->musicians[1].groove_note_high, 55);
}

TEST(ShippedLibraries, MigrationKnowsTheShippedStylesAsFactoryFiles) {
    CMigration m;
    // These names keep their extension, unlike the titles used elsewhere in these tests, because
    // the factory lists hold whole file names. The comparison also needs both lists in the same
    // order.
    auto files = [](const char* folder, const char* ext) {
        std::vector<std::string> out;
        for (const fs::path& p : content_files(folder, ext)) out.push_back(p.filename().string());
        return out;
    };
    EXPECT_EQ(m.factory_names(CMigration::BAND_STYLES), files("Band Styles", ".bsty"));
    EXPECT_EQ(m.factory_names(CMigration::DRUM_STYLES), files("Drum Styles", ".dsty"));
    EXPECT_TRUE(m.factory_names(CMigration::SONGS).empty());
}

// The generator refuses library text that would ship something broken.
TEST(LibraryGenerator, RefusesFundamentalTripletsTwoItemsInOneFileAndMissingTemplates) {
    load_shipped_tables();
    // The setups come from the generator's own source text, so the names used in the cases below,
    // "Drum part" and "Bass part", must exist there.
    content::PRESETS presets;
    presets.setups = content::read_compiler_presets(std::string(VORBEL_CONTENT_SOURCE) + "/compiler_setups.txt");
    // A correct beginning that the drum cases build on, so that what each one appends is the only
    // thing wrong. Used alone, it is the case of a musician without grooves.
    const std::string head = "band \"Drums\"\nmusician \"Kit\" drummer drums \"Standard Drum Kit\"\n  setup \"Drum part\"\n";
    // `message` needs to be only a part of the error text. `templates` chooses which of the
    // writer's two entry points reads the text.
    struct Case { const char* what; std::string text; const char* message; bool templates; };
    // Each text breaks one rule only. The shuffle's twelve triplet eighths fill four whole beats,
    // so just its step is refused; the short groove's two sixteenths are half a beat, so just its
    // length is. "Beat" and "beat" differ only in case and still count as one file, since some
    // file systems do not tell them apart.
    const Case cases[] = {
        {"a triplet fundamental groove",
         head + "  groove \"-- Shuffle\"\n    riff \"A\" step=8t\n      hat x.x|x.x|x.x|x.x\n",
         "a fundamental riff steps in quarters, eighths or sixteenths", false},
        {"a fundamental groove of half a beat",
         head + "  groove \"-- Short\"\n    riff \"A\" step=16\n      hat x.\n", "a fundamental riff lasts whole beats",
         false},
        {"two grooves of one name",
         head + "  groove \"Beat\"\n    riff \"A\" step=8\n      hat xxxxxxxx\n  groove \"beat\"\n    riff \"B\" step=8\n"
                "      hat x.x.x.x.\n",
         "would be written twice", false},
        {"a musician without grooves", head, "has no grooves", false},
        {"templates without a melody player",
         "band \"MIDI To Style\"\nmusician \"Drummer\" drummer drums \"Standard Drum Kit\"\n  setup \"Drum part\"\n"
         "musician \"Bass Player\" bass bass \"Fingered Bass\"\n  setup \"Bass part\"\n"
         "musician \"Rhythm Player\" rhythm1 rhythm \"Acoustic Grand Piano\"\n  setup \"Bass part\"\n",
         "one template each for drums, bass, rhythm and melody", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own folder, so output from an earlier case cannot cause or hide a
        // clash of file names.
        test::TempDir dir;
        test::write_file(dir / "library.style", c.text);
        std::vector<std::string> written;
        content::LibraryWriter writer(dir / "out", presets, written);
        try {
            if (c.templates) writer.add_midi_to_style_templates(dir / "library.style");
            else writer.add_musician_library(dir / "library.style");
            // Reached only if the writer accepted the text. Without it, a case that raises no
            // error would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const content::TextError& e) {
            // The message is checked as well as the type, so a text refused for some other reason,
            // such as a slip in the test's own syntax, does not pass.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace content_test
