// Folder listings by wildcard pattern.
#include "core/base/file_lists.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The temporary stream is closed at the end of the statement, so the file is complete before a
// listing runs.
void touch(const fs::path& p) { std::ofstream(p) << "x"; }

TEST(FileLists, WildcardPatterns) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // Letter case is ignored, "*" may stand for nothing, "?" needs one character, and "*.*" also
    // takes names without a dot. For "xaayzbz" the first z after y is not the end of the name, so
    // the matcher has to go on to a later one.
    const Case cases[] = {
        {"*.*", "README", true},   {"*.vsty", "Jazz.VSTY", true}, {"*.vsty", "Jazz.vsty.bak", false},
        {"a?c", "abc", true},      {"a?c", "ac", false},          {"*b*", "abc", true},
        {"*", "", true},           {"x*y*z", "xaayzbz", true},    {"x*y*z", "xaayzb", false},
    };
    for (const Case& c : cases) EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

class FileListsTree : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "sub" / "deeper");
        touch(dir / "b.vsty");
        touch(dir / "a.vsty");
        touch(dir / "notes.txt");
        touch(dir / ".hidden.vsty");
        touch(dir / "sub" / "c.vsty");
        touch(dir / "sub" / "deeper" / "d.vsty");
    }
    test::TempDir tmp;
    // Members are initialised in declaration order, so tmp must stay declared before dir.
    fs::path dir = tmp.path();
};

TEST_F(FileListsTree, FlatListingsInTheThreeNameForms) {
    // The entry already present stays in front although it sorts after "b.vsty": results are
    // appended and the sorting covers just the new names.
    std::vector<std::string> names{"kept"};
    // The tree also holds ".hidden.vsty", which fits the pattern but is left out of this listing.
    list_files(names, dir.string(), "*.vsty", false, false, false);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "a.vsty", "b.vsty"}));

    std::vector<std::string> titles;
    list_files(titles, dir.string() + "/", "*.vsty", false, true, false);
    EXPECT_EQ(titles, (std::vector<std::string>{"a", "b"}));

    std::vector<std::string> paths;
    list_files(paths, dir.string(), "*.*", true, false, false);   // folders skipped without recursion
    EXPECT_EQ(paths, (std::vector<std::string>{(dir / "a.vsty").string(), (dir / "b.vsty").string(),
                                               (dir / "notes.txt").string()}));
}

TEST_F(FileListsTree, RecursionListsSubFoldersAfterTheirFiles) {
    std::vector<std::string> names;
    // A folder's own name comes after everything found inside it: c.vsty from sub, then d.vsty
    // from deeper, then "deeper", then "sub".
    list_files(names, dir.string(), "*.*", false, false, true);
    EXPECT_EQ(names, (std::vector<std::string>{"a.vsty", "b.vsty", "notes.txt", "c.vsty", "d.vsty", "deeper", "sub"}));
    // A folder is searched only when its own name matches the pattern.
    std::vector<std::string> only_vsty;
    list_files(only_vsty, dir.string(), "*.vsty", false, false, true);
    EXPECT_EQ(only_vsty, (std::vector<std::string>{"a.vsty", "b.vsty"}));
}

TEST_F(FileListsTree, LinkLoopEnds) {
    // The link leads back to the top folder. It is listed by name, but its files do not appear a
    // second time; the dangling link is not listed at all.
    fs::create_directory_symlink(dir, dir / "sub" / "loop");
    fs::create_symlink(dir / "missing", dir / "dangling");
    std::vector<std::string> names;
    list_files(names, dir.string(), "*.*", false, false, true);
    EXPECT_EQ(names, (std::vector<std::string>{"a.vsty", "b.vsty", "notes.txt", "c.vsty", "d.vsty", "deeper",
                                               "loop", "sub"}));
}

TEST_F(FileListsTree, WildcardEntriesIncludeFolders) {
    // Unlike list_files, this search returns hidden names and folders too. The pattern is the last
    // part of the path, the flag cuts off extensions, and a missing folder gives an empty list.
    EXPECT_EQ(find_wildcard_entries((dir / "*").string(), false),
              (std::vector<std::string>{".hidden.vsty", "a.vsty", "b.vsty", "notes.txt", "sub"}));
    EXPECT_EQ(find_wildcard_entries((dir / "*.vsty").string(), true), (std::vector<std::string>{".hidden", "a", "b"}));
    EXPECT_TRUE(find_wildcard_entries((dir / "nothing" / "*.*").string(), false).empty());
}

}  // namespace
