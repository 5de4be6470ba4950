// Band styles brought into a song from the chord sheet, on the shipped band and drum
// style files: the four load modes with their tempo option, the ending after the band
// replaced becoming the loaded band's own (and when it stays), drum styles loaded into a
// band style (harmony references kept on the copies, files without drummers and damaged
// files changing nothing), musician styles, New Band Style and Delete Current Band Style.
#include "content_fixture.h"

#include "core/document/CUndoManager.h"
#include "core/document/band_style_loads.h"
#include "core/base/settings_values.h"
#include "core/song/song_document_hooks.h"
#include "core/song/song_undo_hook.h"

#include <cstring>

namespace content_test {
namespace {

const uint32_t M = 480;   // 4/4 measure
uint32_t measure(int one_based) { return static_cast<uint32_t>(one_based - 1) * M; }

struct LoadSong : ::testing::Test {
    std::unique_ptr<CSong> song = std::make_unique<CSong>();
    CUndoManager* undo = nullptr;
    test::BoxRecorder boxes;
    fs::path dir = fs::temp_directory_path() / ("band_loads_" + std::to_string(::getpid()));

    void SetUp() override {
        load_shipped_tables();
        fresh_song();
        fs::create_directories(dir);
    }
    void fresh_song() {
        song = std::make_unique<CSong>();
        install_undo_manager_hooks();
        undo = new CUndoManager;   // the song deletes it
        undo->m_song = song.get();
        song->m_undo_manager = undo;
    }
    void TearDown() override {
        song.reset();
        g_song_add_undo_item = nullptr;
        g_song_document_hooks = SONG_DOCUMENT_HOOKS{};
        fs::remove_all(dir);
    }

    std::string band(const char* name) { return band_style_file(name).string(); }
    std::string drum(const char* name) { return (content_dir() / "Drum Styles" / (std::string(name) + ".dsty")).string(); }

    int load(const char* name, int one_based, int mode, bool tempo = false) { return load_file(band(name), one_based, mode, tempo); }
    int load_file(const std::string& path, int one_based, int mode, bool tempo = false) {
        LOAD_STYLE_OPTIONS o;
        o.mode = mode;
        o.tempo_from_style = tempo;
        notes.clear();
        return load_band_style_into_song(*song, path, measure(one_based), o, nullptr, &notes);
    }
    std::vector<std::string> notes;   // what the last load told
    // (measure, band style name) of every change in list order.
    std::vector<std::pair<int, std::string>> changes() {
        std::vector<std::pair<int, std::string>> out;
        for (uint32_t i = 0; i < song->m_band_style_list.count(); ++i) {
            const EVENT32& ev = song->m_band_style_list[i];
            if (ev.status != EV_BAND_STYLE) continue;
            const BAND_STYLE* b = song->find_band_style(event_id(ev));
            out.emplace_back(static_cast<int>(ev.clocks / M) + 1, b ? b->name : "?");
        }
        return out;
    }
    BAND_STYLE& last_band() { return song->m_isr_song->band_styles[song->m_isr_song->band_styles.count() - 1]; }
    static int drummers(const BAND_STYLE& b) {
        int n = 0;
        for (const MUSICIAN_STYLE& m : b.musicians) n += is_drum_musician(m);
        return n;
    }
};

using Changes = std::vector<std::pair<int, std::string>>;

TEST_F(LoadSong, FirstLoadAlwaysInsertsAChangeAndTakesTheStyleTempo) {
    ASSERT_EQ(load("Medium Swing", 1, LOAD_MODE_REPLACE, true), 1);
    EXPECT_EQ(changes(), (Changes{{1, "Medium Swing"}}));
    EXPECT_EQ(song->m_tempo_list.tempo_at(0), last_band().tempo);
    // Its musicians play style tracks of the song.
    for (const MUSICIAN_STYLE& m : last_band().musicians) {
        if (m.composer_type != COMPOSER_DRUM_FILL) {
            EXPECT_NE(song->find_track_by_id(m.track_id), nullptr) << m.name;
        }
    }
    EXPECT_EQ(undo->undo_count(), 1);
}

TEST_F(LoadSong, InsertAtAMeasureStartingAChangeReplacesIt) {
    ASSERT_EQ(load("Medium Swing", 1, LOAD_MODE_INSERT), 1);
    ASSERT_EQ(load("Bossa", 5, LOAD_MODE_INSERT), 1);
    ASSERT_EQ(load("Pop 8ths", 5, LOAD_MODE_INSERT), 1);
    EXPECT_EQ(changes(), (Changes{{1, "Medium Swing"}, {5, "Pop 8ths"}}));
}

TEST_F(LoadSong, ReplaceAndReplaceAllRenameTheChangesOfTheStyleInForce) {
    ASSERT_EQ(load("Medium Swing", 1, LOAD_MODE_INSERT), 1);
    ASSERT_EQ(load("Bossa", 5, LOAD_MODE_INSERT), 1);
    const uint32_t swing = event_id(song->m_band_style_list[0]);
    EVENT32* third = song->m_band_style_list.insert_kind_at(measure(9), EV_BAND_STYLE, false);
    set_event_id(*third, swing);

    ASSERT_EQ(load("Pop 8ths", 10, LOAD_MODE_REPLACE), 1);   // the change at 9 is in force at 10
    EXPECT_EQ(changes(), (Changes{{1, "Medium Swing"}, {5, "Bossa"}, {9, "Pop 8ths"}}));
    set_event_id(song->m_band_style_list[2], swing);
    ASSERT_EQ(load("Slow Ballad", 2, LOAD_MODE_REPLACE_ALL, true), 1);
    EXPECT_EQ(changes(), (Changes{{1, "Slow Ballad"}, {5, "Bossa"}, {9, "Slow Ballad"}}));
    const int ballad = last_band().tempo;
    EXPECT_EQ(song->m_tempo_list.tempo_at(measure(1)), ballad);
    EXPECT_EQ(song->m_tempo_list.tempo_at(measure(9)), ballad);
}

TEST_F(LoadSong, SpliceRestoresTheStyleInForceBeforeIt) {
    ASSERT_EQ(load("Medium Swing", 1, LOAD_MODE_INSERT, true), 1);
    ASSERT_EQ(load("Bossa", 5, LOAD_MODE_INSERT, true), 1);
    const int bossa_tempo = last_band().tempo;
    // Measures 7-8 selected, inside Bossa's span from measure 5.
    song->m_select_from = measure(7) + 30;
    song->m_select_to = measure(9) - 10;
    ASSERT_EQ(load("Pop 8ths", 7, LOAD_MODE_SPLICE, true), 1);
    EXPECT_EQ(changes(), (Changes{{1, "Medium Swing"}, {5, "Bossa"}, {7, "Pop 8ths"}, {9, "Bossa"}}));
    EXPECT_EQ(song->m_tempo_list.tempo_at(measure(7)), last_band().tempo);
    EXPECT_EQ(song->m_tempo_list.tempo_at(measure(9)), bossa_tempo);

    // A splice over changes removes them; one starting where the splice ends stays.
    song->m_select_from = measure(4);
    song->m_select_to = measure(9);
    ASSERT_EQ(load("Rock Straight", 4, LOAD_MODE_SPLICE), 1);
    EXPECT_EQ(changes(), (Changes{{1, "Medium Swing"}, {4, "Rock Straight"}, {9, "Bossa"}}));
}

// A template's band style and its ending on the last of eight measures, made by loads.
void pop_song_with_ending(LoadSong& t) {
    ASSERT_EQ(t.load("Pop 8ths", 1, LOAD_MODE_INSERT, true), 1);
    ASSERT_EQ(t.load("Endings/Pop 8ths Ending", 8, LOAD_MODE_INSERT, true), 1);
}

TEST_F(LoadSong, TheEndingAfterTheBandReplacedBecomesTheLoadedBandsOwnInEveryMode) {
    struct Case {
        const char* what;
        int mode, measure;
        bool select_all;
        Changes expected;
    };
    const Changes rock = {{1, "Rock Straight"}, {8, "Rock Straight Ending"}};
    const std::vector<Case> cases = {
        {"insert (the default) on measure 1", LOAD_MODE_INSERT, 1, false, rock},
        {"replace", LOAD_MODE_REPLACE, 3, false, rock},
        {"replace all", LOAD_MODE_REPLACE_ALL, 3, false, rock},
        {"splice over every measure", LOAD_MODE_SPLICE, 1, true, rock},
        {"insert on measure 5", LOAD_MODE_INSERT, 5, false, {{1, "Pop 8ths"}, {5, "Rock Straight"}, {8, "Rock Straight Ending"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_song();
        pop_song_with_ending(*this);
        if (c.select_all) song->set_selection(0, measure(9), false, nullptr);
        const int steps = undo->undo_count();
        ASSERT_EQ(load("Rock Straight", c.measure, c.mode, true), 1);
        EXPECT_EQ(changes(), c.expected);
        EXPECT_EQ(notes, std::vector<std::string>{"\"Rock Straight Ending\" replaces \"Pop 8ths Ending\" on measure 8"});
        // Its musicians play the tracks of the loaded ones of their names, at its tempo.
        const BAND_STYLE& ending = last_band();
        const BAND_STYLE* loaded = song->find_band_style(event_id(*song->m_band_style_list.find_current(measure(c.measure), EV_BAND_STYLE)));
        ASSERT_NE(loaded, nullptr);
        for (const MUSICIAN_STYLE& m : ending.musicians)
            for (const MUSICIAN_STYLE& own : loaded->musicians)
                if (std::strcmp(m.name, own.name) == 0) {
                    EXPECT_EQ(m.track_id, own.track_id) << m.name;
                }
        EXPECT_EQ(song->m_tempo_list.tempo_at(measure(8)), ending.tempo);
        EXPECT_EQ(g_last_band_style_folder, fs::path(band("Rock Straight")).parent_path().string())
            << "the file dialog would open in Endings";
        // One undo step takes the band and its ending back.
        EXPECT_EQ(undo->undo_count(), steps + 1);
        undo->undo();
        EXPECT_EQ(changes(), (Changes{{1, "Pop 8ths"}, {8, "Pop 8ths Ending"}}));
    }
}

TEST_F(LoadSong, AnEndingAfterAnotherBandOrWithoutAFileOfItsOwnStays) {
    // A mid-song ending, and Bossa after it: what replaces Bossa leaves the pop band's
    // ending alone, and an ending loaded over an ending is what it is.
    ASSERT_EQ(load("Pop 8ths", 1, LOAD_MODE_INSERT), 1);
    ASSERT_EQ(load("Endings/Pop 8ths Ending", 4, LOAD_MODE_INSERT), 1);
    ASSERT_EQ(load("Bossa", 5, LOAD_MODE_INSERT), 1);
    ASSERT_EQ(load("Rock Straight", 5, LOAD_MODE_REPLACE), 1);
    EXPECT_EQ(changes(), (Changes{{1, "Pop 8ths"}, {4, "Pop 8ths Ending"}, {5, "Rock Straight"}}));
    EXPECT_EQ(notes, std::vector<std::string>{});
    ASSERT_EQ(load("Endings/Slow Ballad Ending", 4, LOAD_MODE_INSERT), 1);
    EXPECT_EQ(changes(), (Changes{{1, "Pop 8ths"}, {4, "Slow Ballad Ending"}, {5, "Rock Straight"}}));
    EXPECT_EQ(notes, std::vector<std::string>{});
    // A band style file with no ending beside it: the ending stays, and the note says why.
    fresh_song();
    pop_song_with_ending(*this);
    fs::copy_file(band("Rock Straight"), dir / "My Rock.bsty");
    ASSERT_EQ(load_file((dir / "My Rock.bsty").string(), 1, LOAD_MODE_INSERT), 1);
    EXPECT_EQ(changes(), (Changes{{1, "Rock Straight"}, {8, "Pop 8ths Ending"}}));
    EXPECT_EQ(notes, std::vector<std::string>{"\"Pop 8ths Ending\" stays on measure 8: there is no "
                                              "\"Endings/My Rock Ending.bsty\" to load beside \"My Rock.bsty\""});
    EXPECT_EQ(band_style_load_status({"one", "two"}), "one; two");
}

// A file that cannot be read records nothing: no undo item, no modified mark, and the
// box names the file and says what is wrong with it.
TEST_F(LoadSong, FilesThatCannotBeReadChangeNothingAndAreNamed) {
    ASSERT_EQ(load("Medium Swing", 1, LOAD_MODE_INSERT), 1);
    const int undo_before = undo->undo_count();
    static int marked = 0;
    g_song_document_hooks.set_modified = [](CVorbelDoc*, bool) { ++marked; };
    marked = 0;
    const std::string empty = (dir / "empty.bsty").string(), cut = (dir / "cut.dsty").string(),
                      text = (dir / "text.msty").string();
    test::write_file(empty, "");
    test::write_file(cut, test::read_file(drum("Bossa")).substr(0, 200));
    test::write_file(text, "not a style file at all");
    LOAD_STYLE_OPTIONS o;
    EXPECT_EQ(load_band_style_into_song(*song, empty, 0, o, nullptr), 0);
    EXPECT_EQ(load_drum_style_into_band_style(*song, cut, &last_band(), false, nullptr), 0);
    EXPECT_EQ(load_musician_style_into_song(*song, text, nullptr), 0);
    EXPECT_EQ(load_band_style_into_song(*song, "", 0, o, nullptr), 0);
    std::vector<std::string> told;
    for (const auto& box : boxes.boxes) told.push_back(box.text);
    EXPECT_EQ(told, (std::vector<std::string>{
                        "Unable to load " + empty + ".\nThe file is empty.",
                        "Unable to load " + cut + ".\nThe file ends too soon: it was cut short or is damaged.",
                        "Unable to load " + text + ".\nIt is not a VORBEL file of this kind, or it is damaged."}));
    EXPECT_EQ(changes(), (Changes{{1, "Medium Swing"}}));
    EXPECT_EQ(song->m_isr_song->band_styles.count(), 1u);
    EXPECT_EQ(undo->undo_count(), undo_before);
    EXPECT_EQ(marked, 0);
}

TEST_F(LoadSong, DrumStyleReplacesTheDrummersAndKeepsHarmonyReferencesOnTheCopies) {
    // A drum style of two drummers where the second harmonizes the first, made by code.
    {
        CSong maker;
        ASSERT_EQ(load_band_style_file(maker, band("Rock Straight")), 0);
        BAND_STYLE& b = maker.m_isr_song->band_styles[0];
        std::vector<uint32_t> ids;
        for (const MUSICIAN_STYLE& m : b.musicians)
            if (is_drum_musician(m)) ids.push_back(m.id);
        ASSERT_EQ(ids.size(), 2u);   // the kit and the fills, not the melody player
        // A drum harmony part (a drummer by its patch) following the kit.
        MUSICIAN_STYLE* follower = CSong::find_musician(&b, ids[1]);
        follower->composer_type = COMPOSER_HARMONY;
        follower->harmony.source_musician_id = ids[0];
        ASSERT_EQ(save_drum_style_file(maker, (dir / "linked.dsty").string(), &b), 0);
    }
    ASSERT_EQ(load("Medium Swing", 1, LOAD_MODE_INSERT), 1);
    BAND_STYLE& target = last_band();
    const int others = target.musician_count() - drummers(target);
    ASSERT_EQ(load_drum_style_into_band_style(*song, (dir / "linked.dsty").string(), &target, false, nullptr), 1);
    ASSERT_GE(drummers(target), 2);
    EXPECT_EQ(target.musician_count() - drummers(target), others);
    // The drummers come after the kept musicians; the second refers to the first copy.
    const MUSICIAN_STYLE& first = target.musicians[static_cast<uint32_t>(others)];
    const MUSICIAN_STYLE& second = target.musicians[static_cast<uint32_t>(others) + 1];
    EXPECT_EQ(uint32_t(second.harmony.source_musician_id), uint32_t(first.id));
    EXPECT_NE(song->find_track_by_id(first.track_id), nullptr);
}

TEST_F(LoadSong, DrumStyleFromFilesWithoutDrummersLeavesTheTargetAlone) {
    {
        CSong maker;
        ASSERT_EQ(load_band_style_file(maker, band("Medium Swing")), 0);
        BAND_STYLE& b = maker.m_isr_song->band_styles[0];
        for (uint32_t i = b.musician_count(); i > 0; --i) {
            if (is_drum_musician(b.musicians[i - 1])) {
                ASSERT_EQ(maker.delete_musician(&b, i - 1), 0);
            }
        }
        ASSERT_EQ(save_band_style_file(maker, (dir / "no drums.bsty").string(), &b), 0);
    }
    test::write_file(dir / "damaged.dsty", test::read_file(drum("Bossa")).substr(0, 200));
    ASSERT_EQ(load("Medium Swing", 1, LOAD_MODE_INSERT), 1);
    BAND_STYLE& target = last_band();
    std::vector<uint32_t> ids;
    for (const MUSICIAN_STYLE& m : target.musicians) ids.push_back(m.id);
    for (const char* file : {"no drums.bsty", "damaged.dsty"}) {
        SCOPED_TRACE(file);
        boxes.boxes.clear();
        EXPECT_EQ(load_drum_style_into_band_style(*song, (dir / file).string(), &target, false, nullptr), 0);
        std::vector<uint32_t> after;
        for (const MUSICIAN_STYLE& m : last_band().musicians) after.push_back(m.id);
        EXPECT_EQ(after, ids);
        ASSERT_EQ(boxes.boxes.size(), 1u);
    }
    EXPECT_EQ(boxes.boxes.size(), 1u);
    for (const MUSICIAN_STYLE& m : last_band().musicians)
        EXPECT_STRNE(m.name, "deleteme234324");
}

TEST_F(LoadSong, MusicianStyleGoesToTheStyleInForceOrANewOne) {
    {
        CSong maker;
        ASSERT_EQ(load_band_style_file(maker, band("Bossa")), 0);
        BAND_STYLE& b = maker.m_isr_song->band_styles[0];
        ASSERT_EQ(save_musician_style_file(maker, (dir / "one.msty").string(), &b.musicians[1]), 0);
    }
    // No change yet: a new band style at the position's measure.
    song->set_current_clocks(measure(3) + 100);
    ASSERT_EQ(load_musician_style_into_song(*song, (dir / "one.msty").string(), nullptr), 1);
    ASSERT_EQ(changes().size(), 1u);
    EXPECT_EQ(changes()[0].first, 3);
    EXPECT_EQ(last_band().musician_count(), 1);
    // Now the musician joins that band style.
    ASSERT_EQ(load_musician_style_into_song(*song, (dir / "one.msty").string(), nullptr), 1);
    EXPECT_EQ(song->m_isr_song->band_styles.count(), 1u);
    EXPECT_EQ(last_band().musician_count(), 2);
}

TEST_F(LoadSong, NewBandStyleTakesAChangeInsideTheMeasureElseInsertsOne) {
    ASSERT_EQ(load("Medium Swing", 1, LOAD_MODE_INSERT), 1);
    ASSERT_EQ(load("Bossa", 5, LOAD_MODE_INSERT), 1);
    ASSERT_TRUE(add_new_band_style_at_measure(*song, 5));
    EXPECT_EQ(changes(), (Changes{{1, "Medium Swing"}, {5, "New Band Style"}}));
    ASSERT_TRUE(add_new_band_style_at_measure(*song, 3));
    EXPECT_EQ(changes(), (Changes{{1, "Medium Swing"}, {3, "New Band Style"}, {5, "New Band Style"}}));
    // Measures whose clocks do not fit are refused.
    const int last = last_placeable_measure(*song);
    EXPECT_GT(last, 1000);
    EXPECT_GT(song->m_time_sig_list.measure_to_clocks(last), song->m_time_sig_list.measure_to_clocks(last - 1));
    EXPECT_FALSE(add_new_band_style_at_measure(*song, last + 1));
    EXPECT_FALSE(add_new_band_style_at_measure(*song, 0));
}

TEST_F(LoadSong, DeleteCurrentBandStyleRemovesTheChangeOfThePositionsMeasure) {
    ASSERT_EQ(load("Medium Swing", 1, LOAD_MODE_INSERT), 1);
    ASSERT_EQ(load("Bossa", 5, LOAD_MODE_INSERT), 1);
    song->set_current_clocks(measure(6));
    EXPECT_FALSE(has_current_measure_band_style(*song));
    song->set_current_clocks(measure(5) + 200);
    ASSERT_TRUE(has_current_measure_band_style(*song));
    g_settings_values.measures_view_delete_band_styles_from_style_editor = 1;
    delete_current_band_style(*song, nullptr);
    g_settings_values.measures_view_delete_band_styles_from_style_editor = 0;
    EXPECT_EQ(changes(), (Changes{{1, "Medium Swing"}}));
    EXPECT_EQ(song->m_isr_song->band_styles.count(), 1u);   // the orphan went with it
}

}  // namespace
}  // namespace content_test
