// Copying the previous version's own styles and songs into the program's folders.
#include "core/legacy/CMigration.h"

#include "core/base/CRegistryKey.h"
#include "common/file_faults.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives a test two temporary folders: old_dir stands for the previous version's folder, which the
// tests put in the registry, and new_dir for the data root that VORBEL_HOME points to. Files go
// into old_dir, prepare finds them, and copy_files is then checked by what lies under new_dir.
class Migration : public ::testing::Test {
protected:
    test::TempDir old_dir;
    test::TempDir new_dir;

    void SetUp() override {
        fs::remove(CRegistryKey::file_path());  // no previous version until a test writes one
        // The copies go to the user's folders of the data root.
        const char* home = std::getenv("VORBEL_HOME");
        // The value is copied into a string because the setenv below may invalidate the pointer
        // that getenv returned. An empty optional keeps "was not set" apart from "was set to an
        // empty string", so that TearDown can bring back either state.
        m_saved_home = home ? std::optional<std::string>(home) : std::nullopt;
        setenv("VORBEL_HOME", new_dir.path().string().c_str(), 1);
        // These folders must exist beforehand, because a copy does not create a kind's own folder.
        // FailuresAndStops removes one of them to show that.
        for (const char* sub : {"Band Styles", "Drum Styles", "Songs"}) fs::create_directories(new_dir / sub);
    }
    void TearDown() override {
        if (m_saved_home) setenv("VORBEL_HOME", m_saved_home->c_str(), 1);
        else unsetenv("VORBEL_HOME");
    }
    std::optional<std::string> m_saved_home;

    // Stores the folder text exactly as given, so a test can add blanks or a final separator. A
    // failed ASSERT here leaves just this helper; the calling test goes on.
    void set_registry_folder(const std::string& folder) {
        CRegistryKey key;
        ASSERT_TRUE(key.open(PREVIOUS_VERSION_REGISTRY_KEY, true));
        ASSERT_TRUE(key.set_string("Folder", folder));
    }
    // The path is relative to old_dir, and its subfolders are created first, so a test can name a
    // nested file in one call.
    void old_file(const std::string& rel, const std::string& text = "old") {
        fs::create_directories((old_dir / rel).parent_path());
        test::write_file(old_dir / rel, text);
    }
    // Strips the temporary root and writes forward slashes, so the expected lists hold on any run.
    // The order is kept, which means the tests check the order of the found files as well.
    static std::vector<std::string> names(const std::vector<std::string>& paths, const fs::path& root) {
        std::vector<std::string> out;
        for (const auto& p : paths) out.push_back(fs::path(p).lexically_relative(root).generic_string());
        return out;
    }
};

// Indexed by kind: band styles, drum styles, songs. If KIND_COUNT grew, the added entries would be
// false until written out here.
const bool ALL[CMigration::KIND_COUNT] = {true, true, true};

}  // namespace

// Of the band files, Factory Rock falls out by its name, notes.txt by its extension and Secret by
// its hidden folder. The drum folder accepts .bsty as well as .dsty, and Tune.CMP shows that the
// extension may be in capitals. Kit is written before AsBand but expected after it, so the lists
// come out sorted.
TEST_F(Migration, FindsOwnFilesOfEachKindAndSkipsFactoryNames) {
    old_file("Band Styles/Mine.bsty");
    old_file("Band Styles/Rock/Deep.bsty");
    old_file("Band Styles/Factory Rock.bsty");
    old_file("Band Styles/notes.txt");
    old_file("Band Styles/.hidden/Secret.bsty");
    old_file("Drum Styles/Kit.dsty");
    old_file("Drum Styles/AsBand.bsty");
    old_file("Songs/Tune.CMP");
    old_file("Songs/Demo.cmp");
    // Value with blanks around it and no final separator.
    set_registry_folder("  " + old_dir.path().string() + "\t");

    CMigration m;
    // Spelled in another letter case than the files on disk, so the match has to ignore case.
    m.factory_names(CMigration::BAND_STYLES) = {"factory rock.BSTY"};
    m.factory_names(CMigration::SONGS) = {"DEMO.cmp"};
    test::BoxRecorder boxes;
    ASSERT_TRUE(m.prepare(true));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(names(m.found(CMigration::BAND_STYLES), old_dir.path()),
              (std::vector<std::string>{"Band Styles/Mine.bsty", "Band Styles/Rock/Deep.bsty"}));
    EXPECT_EQ(names(m.found(CMigration::DRUM_STYLES), old_dir.path()),
              (std::vector<std::string>{"Drum Styles/AsBand.bsty", "Drum Styles/Kit.dsty"}));
    EXPECT_EQ(names(m.found(CMigration::SONGS), old_dir.path()), (std::vector<std::string>{"Songs/Tune.CMP"}));
    EXPECT_EQ(m.check_box_title(CMigration::BAND_STYLES), "Copy 2 band styles");
    // The count is put into a fixed plural text, hence "1 songs".
    EXPECT_EQ(m.check_box_title(CMigration::SONGS), "Copy 1 songs");
}

TEST_F(Migration, NothingToOfferIsReportedOnlyWhenAsked) {
    // The rows without a key must come first: a registry value written by one row stays for the
    // rows after it. A missing key and an empty folder have to give the same outcome.
    struct Case { bool key; bool report; std::size_t boxes; } cases[] = {
        {false, true, 1}, {false, false, 0}, {true, true, 1}, {true, false, 0}};
    for (const Case& c : cases) {
        if (c.key) set_registry_folder(old_dir.path().string());  // a folder with nothing in it
        test::BoxRecorder boxes;
        CMigration m;
        EXPECT_FALSE(m.prepare(c.report));
        // ASSERT rather than EXPECT, because the next line indexes the first box.
        ASSERT_EQ(boxes.boxes.size(), c.boxes);
        if (c.boxes) { EXPECT_EQ(boxes.boxes[0].text, NOTHING_TO_MIGRATE_TEXT); }
        // With nothing found, the title carries no count.
        EXPECT_EQ(m.check_box_title(CMigration::DRUM_STYLES), "Copy drum styles");
    }
}

TEST_F(Migration, CopiesIntoMatchingFoldersWithProgress) {
    old_file("Band Styles/Mine.bsty", "mine");
    old_file("Band Styles/Rock/Deep.bsty", "deep");
    old_file("Drum Styles/AsBand.bsty", "drums");
    old_file("Songs/Tune.cmp", "tune");
    // This folder ends in a separator, unlike the one in the first test; both forms must lead to
    // the same files.
    set_registry_folder(old_dir.path().string() + "/");
    CMigration m;
    ASSERT_TRUE(m.prepare(true));

    std::vector<std::pair<int, std::string>> updates;
    // Starts at a value that no file count can have, so a progress_start that is not called shows
    // up in the range check.
    int range = -1;
    CMigration::Hooks hooks;
    hooks.progress_start = [&](int r, const std::string&) { range = r; return true; };
    hooks.progress_update = [&](int pos, const std::string& label) { updates.emplace_back(pos, label); return true; };
    const bool checked[] = {true, false, true};
    test::BoxRecorder boxes;
    EXPECT_EQ(m.copy_files(checked, hooks), CMigration::CopyResult::done);
    EXPECT_TRUE(boxes.boxes.empty());
    // Two band styles and one song. The drum style is unchecked and does not count.
    EXPECT_EQ(range, 3);
    EXPECT_EQ(test::read_file(new_dir / "Band Styles/Mine.bsty"), "mine");
    EXPECT_EQ(test::read_file(new_dir / "Band Styles/Rock/Deep.bsty"), "deep");
    EXPECT_EQ(test::read_file(new_dir / "Songs/Tune.cmp"), "tune");
    EXPECT_FALSE(fs::exists(new_dir / "Drum Styles/AsBand.bsty"));
    // The position is the number of files already dealt with, and it runs on across kinds: 0 and 1
    // for the band styles, then 2 for the song. The opening "Migrating..." update also has
    // position 0.
    EXPECT_EQ(updates, (std::vector<std::pair<int, std::string>>{{0, "Migrating..."},
                                                                 {0, "Copying Band Styles..."},
                                                                 {1, "Copying Band Styles..."},
                                                                 {2, "Copying Songs..."}}));
    EXPECT_TRUE(fs::exists(old_dir / "Songs/Tune.cmp"));  // the old files are only read
}

TEST_F(Migration, OverwriteAnswersHoldForTheRun) {
    old_file("Band Styles/A.bsty", "newA");
    old_file("Band Styles/B.bsty", "newB");
    old_file("Songs/C.cmp", "newC");
    for (const char* f : {"Band Styles/A.bsty", "Band Styles/B.bsty", "Songs/C.cmp"}) test::write_file(new_dir / f, "kept");
    set_registry_folder(old_dir.path().string());

    // In the first two rows the answer given for A also settles B and C, although C is of another
    // kind, so one question is asked. In the third row the answers hold for one file each, so
    // there are three questions and just B is replaced.
    struct Case { std::vector<OverwriteAnswer> answers; std::string a, b, c; std::size_t asked; } cases[] = {
        {{OverwriteAnswer::overwrite_all}, "newA", "newB", "newC", 1},
        {{OverwriteAnswer::skip_all}, "kept", "kept", "kept", 1},
        {{OverwriteAnswer::skip, OverwriteAnswer::overwrite, OverwriteAnswer::skip}, "kept", "newB", "kept", 3},
    };
    for (const Case& c : cases) {
        // Put back for each row, since the row before may have overwritten the targets.
        for (const char* f : {"Band Styles/A.bsty", "Band Styles/B.bsty", "Songs/C.cmp"}) test::write_file(new_dir / f, "kept");
        CMigration m;
        ASSERT_TRUE(m.prepare(false));
        std::size_t asked = 0;
        CMigration::Hooks hooks;
        // at() throws if there are more questions than prepared answers, so a surplus question
        // fails the test.
        hooks.ask_overwrite = [&](std::string&) { return c.answers.at(asked++); };
        EXPECT_EQ(m.copy_files(ALL, hooks), CMigration::CopyResult::done);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(test::read_file(new_dir / "Band Styles/A.bsty"), c.a);
        EXPECT_EQ(test::read_file(new_dir / "Band Styles/B.bsty"), c.b);
        EXPECT_EQ(test::read_file(new_dir / "Songs/C.cmp"), c.c);
    }
}

// Three files in order: A collides and is renamed to A2, B has no counterpart and is copied
// without a question, and C collides and gets cancel.
TEST_F(Migration, RenameAndCancelInTheOverwriteQuestion) {
    old_file("Band Styles/A.bsty", "newA");
    old_file("Band Styles/B.bsty", "newB");
    old_file("Band Styles/C.bsty", "newC");
    test::write_file(new_dir / "Band Styles/A.bsty", "kept");
    test::write_file(new_dir / "Band Styles/C.bsty", "kept");
    set_registry_folder(old_dir.path().string());
    CMigration m;
    ASSERT_TRUE(m.prepare(false));
    bool closed = false;
    CMigration::Hooks hooks;
    hooks.progress_start = [](int, const std::string&) { return true; };
    hooks.progress_close = [&] { closed = true; };
    hooks.ask_overwrite = [&](std::string& target) {
        if (target.ends_with("A.bsty")) {
            // The target path is passed by reference: the handler writes the new path into it and
            // then returns rename.
            target = (new_dir / "Band Styles/A2.bsty").string();
            return OverwriteAnswer::rename;
        }
        return OverwriteAnswer::cancel;
    };
    // Cancel in the question has its own result, whereas cancel in the progress window ends with
    // done.
    EXPECT_EQ(m.copy_files(ALL, hooks), CMigration::CopyResult::stopped_stay_open);
    // The progress window has to be closed on the early way out too.
    EXPECT_TRUE(closed);
    EXPECT_EQ(test::read_file(new_dir / "Band Styles/A2.bsty"), "newA");
    EXPECT_EQ(test::read_file(new_dir / "Band Styles/A.bsty"), "kept");
    // Files copied before the cancel stay; nothing is rolled back.
    EXPECT_EQ(test::read_file(new_dir / "Band Styles/B.bsty"), "newB");
    EXPECT_EQ(test::read_file(new_dir / "Band Styles/C.bsty"), "kept");
}

// The blocks share the two folders, so their order matters: the first copies nothing, the second
// copies A, and the third removes a target folder. Each starts with a new CMigration.
TEST_F(Migration, FailuresAndStops) {
    old_file("Band Styles/A.bsty");
    old_file("Band Styles/B.bsty");
    old_file("Drum Styles/D.dsty");
    set_registry_folder(old_dir.path().string());
    {
        CMigration m;
        ASSERT_TRUE(m.prepare(false));
        test::BoxRecorder boxes;
        const bool none[] = {false, false, false};
        // Empty hooks are allowed; the run then goes without progress or questions.
        EXPECT_EQ(m.copy_files(none, {}), CMigration::CopyResult::nothing_selected);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "You have nothing selected to copy.");
    }
    {
        // Cancel in the progress window stops after the file in hand, kinds included.
        CMigration m;
        ASSERT_TRUE(m.prepare(false));
        CMigration::Hooks hooks;
        hooks.progress_start = [](int, const std::string&) { return true; };
        // Returning false means cancel. The "Migrating..." update gets true and the first file's
        // update, also at position 0, gets false; A is still copied, B is not.
        hooks.progress_update = [](int pos, const std::string& label) { return !(pos == 0 && label != "Migrating..."); };
        EXPECT_EQ(m.copy_files(ALL, hooks), CMigration::CopyResult::done);
        EXPECT_TRUE(fs::exists(new_dir / "Band Styles/A.bsty"));
        EXPECT_FALSE(fs::exists(new_dir / "Band Styles/B.bsty"));
        EXPECT_FALSE(fs::exists(new_dir / "Drum Styles/D.dsty"));
    }
    {
        // The kind's own folder is never created: a copy into a missing one fails.
        fs::remove_all(new_dir / "Drum Styles");
        CMigration m;
        ASSERT_TRUE(m.prepare(false));
        test::BoxRecorder boxes;
        const bool drums[] = {false, true, false};
        EXPECT_EQ(m.copy_files(drums, {}), CMigration::CopyResult::copy_failed);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        // rfind with position 0 tests for a prefix. The rest of the text gives the reason and is
        // not compared here.
        EXPECT_EQ(boxes.boxes[0].text.rfind("Unable to copy file " + (new_dir / "Drum Styles/D.dsty").string() + ".\n", 0), 0u);
    }
}

TEST_F(Migration, AFailedCopyLeavesTheUsersFileAsItWas) {
    // On a full disk an overwriting copy must not leave a partial file in place of the user's.
    old_file("Songs/C.cmp", std::string(1 << 20, 'n'));
    set_registry_folder(old_dir.path().string());
    // The source is 1 MiB and the disk 64 KiB, so the copy cannot fit, while the user's 20000
    // bytes can. The user's file is written inside the callback, where the small disk is in place.
    const auto result = test::on_small_disk(new_dir / "Songs", 64 * 1024, [&] {
        test::write_file(new_dir / "Songs/C.cmp", std::string(20000, 'u'));
        CMigration m;
        if (!m.prepare(false)) return std::string("nothing found");
        test::BoxRecorder boxes;
        CMigration::Hooks hooks;
        hooks.ask_overwrite = [](std::string&) { return OverwriteAnswer::overwrite; };
        const bool songs[] = {false, false, true};
        const bool failed = m.copy_files(songs, hooks) == CMigration::CopyResult::copy_failed;
        const bool kept = test::read_file(new_dir / "Songs/C.cmp") == std::string(20000, 'u');
        // A count of 1 means that no temporary or partial file was left beside the user's file.
        const auto files = std::distance(fs::directory_iterator(new_dir / "Songs"), fs::directory_iterator{});
        // Joins the three results as digits: copy failed, old content kept, one file in the
        // folder. All well gives "111", followed by the box text.
        return std::to_string(failed) + std::to_string(kept) + std::to_string(files) +
               (boxes.boxes.empty() ? "" : " " + boxes.boxes[0].text);
    });
    // An empty result means that the small disk could not be set up, so there is nothing to judge.
    if (!result) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(*result, "111 Unable to copy file " + (new_dir / "Songs/C.cmp").string() + ".\nThe disk is full.");
}
