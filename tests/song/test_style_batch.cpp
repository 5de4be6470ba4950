/*
 * Runs the song's batch commands that save all band, drum, musician or transition styles into a
 * folder, and the two conversions that turn band styles into drum styles or into fill musicians.
 * The fixture replaces the global writer hooks with lambdas that record the path and write the
 * item's name, so the folder shows which item went to which file. Folder choice, overwrite
 * question and OK/Cancel box are hooks as well, and a test installs its answers before it calls
 * the command. Settings, hooks and service handlers are globals, so set-up clears the first two
 * and tear-down clears all three.
 */
#include "style_ops_fixture.h"

#include "core/base/app_services.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "core/song/CSong.h"
#include "core/styles/style_item_defaults.h"
#include "core/song/style_tool_hooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lists bare names without descending into subfolders. A set makes the comparison independent of
// the order in which the directory yields its entries.
std::set<std::string> files_in(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
}

class StyleBatch : public ::testing::Test {
protected:
    void SetUp() override {
        g_settings_values = SETTINGS_VALUES{};
        g_style_tool_hooks = STYLE_TOOL_HOOKS{};
        // Each writer leaves the item's name in the file.
        g_style_tool_hooks.save_band_style_file = [this](CSong&, const std::string& path, BAND_STYLE* b) {
            written.push_back(path);
            test::write_file(path, b->name);
            return 0;
        };
        // Drum styles are written from the same record type as band styles, so the band lambda is
        // simply copied; both append to the same list of paths.
        g_style_tool_hooks.save_drum_style_file = g_style_tool_hooks.save_band_style_file;
        g_style_tool_hooks.save_musician_style_file = [this](CSong&, const std::string& path, MUSICIAN_STYLE* m) {
            written.push_back(path);
            test::write_file(path, m->name);
            return 0;
        };
        g_style_tool_hooks.save_trans_style_file = [this](CSong&, const std::string& path, VORBIN_STYLE* v) {
            written.push_back(path);
            test::write_file(path, v->name);
            return 0;
        };
    }
    void TearDown() override {
        g_settings_values = SETTINGS_VALUES{};
        // The writers capture the fixture's pointer, and tests add lambdas that capture their
        // locals, so the hooks are dropped before the fixture goes away.
        g_style_tool_hooks = STYLE_TOOL_HOOKS{};
        set_app_service_handlers(AppServiceHandlers{});
    }
    BAND_STYLE& band(int i) { return song.m_isr_song->band_styles[static_cast<std::size_t>(i)]; }

    CSong song;
    test::TempDir dir;
    // Paths in the order in which the writers installed by SetUp received them, whatever the kind
    // of item. A test that puts in its own writer adds nothing here.
    std::vector<std::string> written;
};

TEST_F(StyleBatch, BandStylesAreSavedUnderValidNames) {
    ASSERT_EQ(song.add_band_styles(4), 0);
    // Blank names, spaces or empty, are numbered through the run as Untitled 1 and Untitled 2.
    // Band 1 loses its outer spaces, and its colon and slash each become an underscore.
    set_style_text(band(0).name, "  ");
    set_style_text(band(1).name, " Rock: Live/Edit ");
    set_style_text(band(2).name, "");
    set_style_text(band(3).name, "Jazz");
    std::string start_folder;
    g_settings_values.band_style_path = dir.path().string();
    // The folder argument works both ways: it arrives holding the path from the settings, and
    // returning true without changing it accepts that path.
    g_style_tool_hooks.browse_folder = [&](const std::string& title, std::string& folder) {
        EXPECT_EQ(title, "Choose band style folder");
        start_folder = folder;
        return true;
    };

    // A null folder makes the command ask for one; tests that pass a path install no browse hook.
    song.save_all_band_styles(nullptr);

    EXPECT_EQ(start_folder, dir.path().string());
    EXPECT_EQ(files_in(dir.path()),
              (std::set<std::string>{"Untitled 1.bsty", "Rock_ Live_Edit.bsty", "Untitled 2.bsty", "Jazz.bsty"}));
    EXPECT_EQ(test::read_file(dir / "Jazz.bsty"), "Jazz");
}

TEST_F(StyleBatch, CancelledFolderWritesNothing) {
    ASSERT_EQ(song.add_band_styles(1), 0);
    g_style_tool_hooks.browse_folder = [](const std::string&, std::string&) { return false; };
    song.save_all_drum_styles(nullptr);
    song.save_all_musicians(nullptr);
    song.save_all_vorbin_styles(true, nullptr);
    EXPECT_TRUE(written.empty());
}

TEST_F(StyleBatch, OverwriteAnswersHoldForTheRun) {
    struct Case {
        OverwriteAnswer answer;
        std::vector<std::string> expected_contents;  // of A, B, C after the run
        int questions;
    };
    // A and B exist beforehand and C does not, so C raises no question. The plain answers cover
    // one file and are asked twice, while the "all" answers given for A also settle B. Cancel ends
    // the run at A, so C is not written.
    const std::vector<Case> cases{
        {OverwriteAnswer::overwrite_all, {"A", "B", "C"}, 1},
        {OverwriteAnswer::overwrite, {"A", "B", "C"}, 2},
        {OverwriteAnswer::skip_all, {"old", "old", "C"}, 1},
        {OverwriteAnswer::skip, {"old", "old", "C"}, 2},
        {OverwriteAnswer::cancel, {"old", "old", ""}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.answer));
        CSong s;
        test::TempDir folder;
        ASSERT_EQ(s.add_band_styles(3), 0);
        for (int i = 0; i < 3; ++i) set_style_text(s.m_isr_song->band_styles[i].name, std::string(1, 'A' + i).c_str());
        test::write_file(folder / "A.bsty", "old");
        test::write_file(folder / "B.bsty", "old");
        int questions = 0;
        // Each pass installs its own lambda before saving, because it refers to the counter and
        // the case of that pass.
        g_style_tool_hooks.overwrite_dialog = [&](const std::string&) {
            ++questions;
            return c.answer;
        };

        s.save_all_band_styles(folder.path().string().c_str());

        EXPECT_EQ(questions, c.questions);
        std::vector<std::string> contents;
        // A missing file reads as an empty string. That cannot be mistaken for a saved one, since
        // the items' names are not empty.
        for (const char* name : {"A.bsty", "B.bsty", "C.bsty"})
            contents.push_back(fs::exists(folder / name) ? test::read_file(folder / name) : "");
        EXPECT_EQ(contents, c.expected_contents);
    }
}

TEST_F(StyleBatch, WriterErrorEndsTheRun) {
    test::BoxRecorder boxes;
    styleops::build_store(song);
    int calls = 0;
    g_style_tool_hooks.save_musician_style_file = [&](CSong&, const std::string& path, MUSICIAN_STYLE*) {
        ++calls;
        // The hook's return value carries the failure to the command; the writers in SetUp return
        // 0 for success.
        return set_error_text_f("Unable to save %s.", path.c_str());
    };
    song.save_all_musicians(dir.path().string().c_str());
    // The store holds five musicians, so a single call shows that the first failure stopped the
    // loop.
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("Unable to save"), std::string::npos);
}

TEST_F(StyleBatch, TransitionsOfEveryMusicianAreSaved) {
    styleops::build_store(song);  // five musicians with one transition each
    int n = 0;
    // Different names T0 to T4 keep the five transitions from competing for one file name.
    for (BAND_STYLE& b : song.m_isr_song->band_styles)
        for (MUSICIAN_STYLE& m : b.musicians) set_style_text(m.transitions[0].name, ("T" + std::to_string(n++)).c_str());
    // True selects the transitions; the grooves of the same musicians leave no file in the folder.
    song.save_all_vorbin_styles(true, dir.path().string().c_str());
    EXPECT_EQ(files_in(dir.path()), (std::set<std::string>{"T0.vsty", "T1.vsty", "T2.vsty", "T3.vsty", "T4.vsty"}));
}

TEST_F(StyleBatch, GrooveBandStyleFilesBecomeNumberedDrumStyles) {
    fs::create_directories(dir / "in");
    fs::create_directories(dir / "out");
    // Ballad lacks the word Groove and the Notes file has the wrong extension, so both are passed
    // over. Broken Groove passes both tests and so reaches the loader, which refuses it.
    test::write_file(dir / "in" / "Funk Groove Fast.bsty", "");
    test::write_file(dir / "in" / "Ballad.BSTY", "");
    test::write_file(dir / "in" / "Notes Groove.txt", "");
    test::write_file(dir / "in" / "Broken Groove.bsty", "");
    std::vector<std::string> titles;
    // The first question is answered with "in" and later ones with "out", judged by the number of
    // titles seen. The list must therefore be emptied before each further run.
    g_style_tool_hooks.browse_folder = [&](const std::string& title, std::string& folder) {
        titles.push_back(title);
        folder = (dir / (titles.size() == 1 ? "in" : "out")).string();
        return true;
    };
    g_style_tool_hooks.load_band_style_file = [](CSong& s, const std::string& path) {
        if (path.find("Broken") != std::string::npos) return set_error_text_f("bad file");
        EXPECT_EQ(s.m_isr_song->band_style_count(), 0) << "the temporary song is emptied for each file";
        const int rc = s.add_band_styles(1);
        set_style_text(s.m_isr_song->band_styles[0].name, fs::path(path).stem().string().c_str());
        return rc;
    };
    std::vector<std::string> questions;
    g_style_tool_hooks.ok_cancel_box = [&](const std::string& text) {
        questions.push_back(text);
        // OK passes over the file that failed, so the good one is converted whichever of the two
        // comes first.
        return true;
    };
    int beeps = 0;
    set_app_service_handlers(AppServiceHandlers{nullptr, [&] { ++beeps; }});

    song.convert_band_styles_to_drum_styles();
    EXPECT_EQ(titles, (std::vector<std::string>{"Choose band style (input) folder", "Choose drum style (output) folder"}));
    EXPECT_EQ(files_in(dir / "out"), std::set<std::string>{"Funk Groove  1.dsty"});
    // The file name is cut after Groove and numbered, while the content shows that the style
    // itself kept its full name.
    EXPECT_EQ(test::read_file(dir / "out" / "Funk Groove  1.dsty"), "Funk Groove Fast");
    EXPECT_EQ(questions, std::vector<std::string>{"Unable to Load File:\n\n" + (dir / "in" / "Broken Groove.bsty").string()});
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(song.m_isr_song->band_style_count(), 0) << "the song itself is not touched";

    titles.clear();
    song.convert_band_styles_to_drum_styles();
    // Number 1 is taken by the first run, so the second picks 2 instead of overwriting.
    EXPECT_EQ(files_in(dir / "out"), (std::set<std::string>{"Funk Groove  1.dsty", "Funk Groove  2.dsty"}));

    // Cancel at the load question ends the command.
    titles.clear();
    questions.clear();
    g_style_tool_hooks.ok_cancel_box = [&](const std::string& text) {
        questions.push_back(text);
        return false;
    };
    // Broken Groove has to come before Zed Groove here: the cancelled question then ends the
    // command while Zed is still unconverted.
    fs::remove(dir / "in" / "Funk Groove Fast.bsty");
    test::write_file(dir / "in" / "Zed Groove.bsty", "");
    song.convert_band_styles_to_drum_styles();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "out" / "Zed Groove  1.dsty"));
}

TEST_F(StyleBatch, FillBandStylesBecomeDrumFillMusicians) {
    test::BoxRecorder boxes;
    ASSERT_EQ(song.add_band_styles(4), 0);
    // 0 plays fills from 1; 1 has a drummer; 2 names 3 whose musicians are no drummers;
    // 3 has a fill length of its own and names 1.
    ASSERT_EQ(song.add_musicians(&band(1), 2, MUSICIAN_BASS, -1), 0);
    band(1).musicians[0].composer_type = COMPOSER_BASS;
    band(1).musicians[1].composer_type = COMPOSER_DRUMS;
    band(1).musicians[1].musician_type = MUSICIAN_DRUMMER;
    // This value has to turn up in the new fill musician, which shows that it was derived from the
    // drummer and not from the bass beside it.
    band(1).musicians[1].groove_cascade_pct = 42;
    set_style_text(band(1).musicians[1].name, "Kit");
    // A drum composer alone is not enough. This percussionist has one too, yet band 2, which names
    // band 3, ends up without musicians.
    ASSERT_EQ(song.add_musicians(&band(3), 1, MUSICIAN_PERCUSSIONIST, -1), 0);
    band(3).musicians[0].composer_type = COMPOSER_DRUMS;
    band(0).fill_band_style_id = band(1).id;
    band(2).fill_band_style_id = band(3).id;
    band(3).fill_band_style_id = band(1).id;
    // A nonzero fill length keeps band 3 from being converted although it names band 1, which has
    // a drummer; its musician count stays 1.
    band(3).fill_length = 480;

    song.convert_fill_band_styles();

    ASSERT_EQ(band(0).musician_count(), 1);
    const MUSICIAN_STYLE& fills = band(0).musicians[0];
    EXPECT_STREQ(fills.name, "Drum Fills");
    EXPECT_EQ(fills.composer_type, COMPOSER_DRUM_FILL);
    EXPECT_EQ(fills.track_mode, TRACK_MODE_COMPOSE);
    EXPECT_EQ(fills.groove_cascade_pct, 42);
    // The drummer is copied, not moved, so the source band keeps both musicians.
    EXPECT_EQ(band(1).musician_count(), 2);
    EXPECT_EQ(band(2).musician_count(), 0);
    EXPECT_EQ(band(3).musician_count(), 1);
    EXPECT_TRUE(boxes.boxes.empty());
    styleops::expect_store_invariants(song, "after converting fills");
}

}  // namespace
