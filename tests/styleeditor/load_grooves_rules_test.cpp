/*
 * Checks the rules behind loading grooves: which folder is preselected, how feel variants share a
 * row, which file a feel loads, which folders are listed and when a saved window rectangle may be
 * used. The rules take plain values, and the file lookup takes a callback, so no window is needed
 * and only the folder test touches the disk.
 */
#include "core/styleeditor/load_grooves_rules.h"

#include "common/test_support.h"
#include "core/styles/style_records.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(LoadGroovesRules, FolderPreselectedByComposerType) {
    const std::vector<std::string> folders = {"bass players", "Drums - Beats", "Drums - Fills", "Latin Drums",
                                              "Rhythm Players"};
    struct CASE {
        int composer;
        bool transitions;
        std::string remembered, expected;
    };
    // For drums a remembered folder wins if it is still in the list; it is matched without case
    // and returned in the list's spelling, while Gone falls back to the beats folder. With
    // transitions both drum types preselect nothing, but rhythm still gets its folder.
    const CASE cases[] = {
        {COMPOSER_DRUMS, false, "", "Drums - Beats"},
        {COMPOSER_DRUMS, false, "latin drums", "Latin Drums"},
        {COMPOSER_DRUMS, false, "Gone", "Drums - Beats"},
        {COMPOSER_DRUMS, true, "Latin Drums", ""},
        {COMPOSER_BASS, false, "", "bass players"},
        {COMPOSER_RHYTHM, true, "", "Rhythm Players"},
        {COMPOSER_MELODY, false, "", ""},   // not in the list
        {COMPOSER_DRUM_FILL, false, "", "Drums - Fills"},
        {COMPOSER_DRUM_FILL, true, "", ""},
        {COMPOSER_HARMONY, false, "", ""},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(preselected_groove_folder(c.composer, c.transitions, folders, c.remembered), c.expected)
            << c.composer << " " << c.transitions << " " << c.remembered;
}

TEST(LoadGroovesRules, FeelVariantsShareTheirGroovesRowAndFallBack) {
    // The feel endings are cut off without regard to case, repeats merge into one row, and rows
    // keep the order of their first appearance.
    EXPECT_EQ(groove_rows({"Funk", "Funk.swing", "Rock", "Funk.SWING 6-8", "-- Bass Walkin Jazz"}),
              (std::vector<std::string>{"Funk", "Rock", "-- Bass Walkin Jazz"}));

    const std::set<std::string> files = {"/g/Funk.vsty", "/g/Funk.swing.vsty", "/g/Rock.vsty"};
    auto readable = [&files](const std::string& p) { return files.count(p) > 0; };
    EXPECT_EQ(groove_file_for_feel("/g/", "Funk", LOAD_FEEL_STRAIGHT, readable), "/g/Funk.vsty");
    EXPECT_EQ(groove_file_for_feel("/g/", "Funk", LOAD_FEEL_SWING, readable), "/g/Funk.swing.vsty");
    // Without a swing 6-8 file the plain groove is used, not the swing one.
    EXPECT_EQ(groove_file_for_feel("/g/", "Funk", LOAD_FEEL_SWING_6_8, readable), "/g/Funk.vsty");
    EXPECT_EQ(groove_file_for_feel("/g/", "Rock", LOAD_FEEL_SWING, readable), "/g/Rock.vsty");
}

TEST(LoadGroovesRules, FoldersAreTheVisibleSubfoldersSortedWithoutCase) {
    test::TempDir base;
    for (const char* f : {"bass Players", "Drums - Beats", ".cache", "Aux"}) std::filesystem::create_directory(base / f);
    test::write_file(base / "Loose.vsty", "x");
    // Plain byte order would put the lower-case bass Players last, after Drums - Beats.
    EXPECT_EQ(groove_folders(base.path().string() + "/"), (std::vector<std::string>{"Aux", "bass Players", "Drums - Beats"}));
    EXPECT_TRUE(groove_folders((base / "none").string()).empty());
}

TEST(LoadGroovesRules, ASavedRectangleCountsOnlyWhenItLiesOnTheDesktop) {
    const LOAD_GROOVES_RECT desk{0, 0, 1280, 1024};
    struct CASE {
        LOAD_GROOVES_RECT saved;
        bool usable;
    };
    // The numbers are left, top, right and bottom. A rectangle equal to the desktop passes; an
    // empty one, one whose right edge lies left of its left edge, and one reaching past any
    // desktop edge do not.
    const CASE cases[] = {
        {{100, 100, 800, 500}, true},   {{0, 0, 1280, 1024}, true},  {{0, 0, 0, 0}, false},
        {{500, 400, 300, 600}, false},  {{-20, 100, 700, 500}, false}, {{900, 700, 1600, 1100}, false},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(saved_rect_usable(c.saved, desk), c.usable) << c.saved.left << "," << c.saved.top << " " << c.saved.right;
}

}  // namespace
