/*
 * Exercises the path class and the free functions around it: splitting and joining, special
 * folders, file name clean-up, block-wise transfers and the file and folder dialogs. Paths go in
 * with either slash and come out with forward slashes. The dialogs are replaced by hooks that
 * record the request and supply an answer, so no window is needed. Hooks and g_settings_values are
 * shared by the whole process, so a test that changes them has to put the old values back.
 */
#include "core/base/CFilePath.h"
#include "core/base/CRegistryKey.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <streambuf>
#include <vector>

namespace {

// The four expected parts, joined in order, give the input path again with its backslashes turned
// into slashes.
struct SplitCase {
    const char* path;
    const char* drive;
    const char* folder;
    const char* title;
    const char* extension;
};

TEST(FilePath, SplitsIntoFourParts) {
    // The last dot after the last separator starts the extension, so the dot in "C:\\a.b\\file"
    // belongs to the folder. A name such as ".ini" is all extension with an empty title, and
    // "name." keeps the lone dot as its extension.
    const SplitCase cases[] = {
        {"C:\\Songs\\Rock\\My.Song.cmp", "C:", "/Songs/Rock/", "My.Song", ".cmp"},
        {"C:\\Songs\\", "C:", "/Songs/", "", ""},
        {"C:\\a.b\\file", "C:", "/a.b/", "file", ""},
        {"/home/u/.config/x.ini", "", "/home/u/.config/", "x", ".ini"},
        {"mixed\\sub/name.txt", "", "mixed/sub/", "name", ".txt"},
        {"song", "", "", "song", ""},
        {".ini", "", "", "", ".ini"},
        {"name.", "", "", "name", "."},
        {"C:", "C:", "", "", ""},
        {"/", "", "/", "", ""},
        {"", "", "", "", ""},
        {"/x/Ünïcode.mid", "", "/x/", "Ünïcode", ".mid"},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.path);
        CFilePath p(c.path);
        EXPECT_EQ(p.drive(), c.drive);
        EXPECT_EQ(p.folder(), c.folder);
        EXPECT_EQ(p.title(), c.title);
        EXPECT_EQ(p.extension(), c.extension);
    }
}

TEST(FilePath, JoinsParts) {
    CFilePath p("C:\\Songs\\Rock\\My.Song.cmp");
    EXPECT_EQ(p.get_path(), "C:/Songs/Rock/My.Song.cmp");
    EXPECT_EQ(p.get_file_name(), "My.Song.cmp");
    EXPECT_EQ(p.get_folder(), "C:/Songs/Rock/");
    EXPECT_EQ(p.get_path_without_extension(), "C:/Songs/Rock/My.Song");
    // The separator is added even after a file name; the method does not ask whether the path is a
    // folder.
    EXPECT_EQ(p.get_path_with_backslash(), "C:/Songs/Rock/My.Song.cmp/");

    CFilePath folder("C:\\Songs\\");
    EXPECT_EQ(folder.get_path_without_backslash(), "C:/Songs");
    EXPECT_EQ(folder.get_path_with_backslash(), "C:/Songs/");
    // Taking the slash off the root leaves nothing, while an empty path gains no slash, which
    // would turn it into the root.
    EXPECT_EQ(CFilePath("/").get_path_without_backslash(), "");
    EXPECT_EQ(CFilePath("").get_path_with_backslash(), "");
}

TEST(FilePath, SetExtensionAcceptsAnyForm) {
    for (const char* ext : {"*.mid", "mid", ".mid"}) {
        CFilePath p("C:\\x\\song.cmp");
        p.set_extension(ext);
        EXPECT_EQ(p.get_path(), "C:/x/song.mid") << ext;
    }
    // Without a file name the title stays empty and just the extension is stored.
    CFilePath folder("/data/");
    folder.set_extension("cmp");
    EXPECT_EQ(folder.title(), "");
    EXPECT_EQ(folder.extension(), ".cmp");
}

TEST(FilePath, SetFileNameKeepsOwnFolder) {
    CFilePath p("/songs/old.cmp");
    // Any folder in the argument is dropped and the object's own one stays. An empty name clears
    // title and extension together.
    p.set_file_name("../../etc/new.mid");
    EXPECT_EQ(p.get_path(), "/songs/new.mid");
    p.set_file_name("");
    EXPECT_EQ(p.get_path(), "/songs/");
    // A title is not cut at separators as a file name is: each one becomes an underscore, and the
    // dots between them stay.
    p.set_title("a/../b\\c");
    EXPECT_EQ(p.get_path(), "/songs/a_.._b_c");
}

TEST(FilePath, SpecialFolderFileStaysInsideFolder) {
    // Parent steps are dropped instead of followed, so the rest lands below the temporary folder.
    // A leading slash does not make the name absolute either, and ".." alone leaves the folder
    // itself.
    CFilePath p(SF_TEMP_FOLDER, "../../etc/passwd");
    const std::string temp = get_special_folder(SF_TEMP_FOLDER);
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), '/');
    EXPECT_EQ(p.get_path(), temp + "etc/passwd");
    EXPECT_EQ(CFilePath(SF_TEMP_FOLDER, "/abs\\x.txt").get_path(), temp + "abs/x.txt");
    EXPECT_EQ(CFilePath(SF_TEMP_FOLDER, "..").get_path(), temp);
}

TEST(FilePath, SpecialFolders) {
    const std::string exe = get_special_folder(SF_PROGRAM_FILE);
    EXPECT_TRUE(file_exists(exe));
    EXPECT_EQ(get_special_folder(SF_PROGRAM_FOLDER), CFilePath(exe).get_folder());
    // Numbers that stand for no folder give an empty string.
    EXPECT_EQ(get_special_folder(0), "");
    EXPECT_EQ(get_special_folder(10), "");

    // With false the newly made file stays on disk, so the test has to remove it. With true the
    // name is still returned but the file is gone.
    const std::string kept = get_special_folder(SF_TEMP_FILE, false);
    EXPECT_NE(CFilePath(kept).get_file_name().find("vlt"), std::string::npos);
    EXPECT_TRUE(file_exists(kept));
    std::filesystem::remove(kept);
    const std::string gone = get_special_folder(SF_TEMP_FILE, true);
    EXPECT_FALSE(gone.empty());
    EXPECT_FALSE(file_exists(gone));
    EXPECT_TRUE(CFilePath(SF_TEMP_FILE).exists() == false);
}

TEST(FilePath, ShellFoldersComeFromRegistry) {
    // Has to be checked before the key is written below; a Desktop value already in the registry
    // would make it fail.
    EXPECT_EQ(get_special_folder(SF_DESKTOP), "");
    CRegistryKey key;
    ASSERT_TRUE(key.open("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", true));
    ASSERT_TRUE(key.set_string("Desktop", "/home/me/Desktop"));
    // Already ends in a slash and must not get a second one, whereas the Desktop value above gets
    // the one it lacks.
    ASSERT_TRUE(key.set_string("Personal", "/home/me/"));
    EXPECT_EQ(get_special_folder(SF_DESKTOP), "/home/me/Desktop/");
    EXPECT_EQ(get_special_folder(SF_PERSONAL), "/home/me/");
    EXPECT_EQ(get_special_folder(SF_FAVORITES), "");
}

TEST(FilePath, ExistsOnlyForReadableFiles) {
    test::TempDir dir;
    const std::string file = (dir / "a.cmp").string();
    test::write_file(file, "x");
    EXPECT_TRUE(file_exists(file));
    EXPECT_TRUE(CFilePath(file).exists());
    EXPECT_TRUE(check_file_exists(file));
    // A folder exists on disk but does not count as a file.
    EXPECT_FALSE(file_exists(dir.path().string()));
    EXPECT_FALSE(file_exists((dir / "missing").string()));
    EXPECT_FALSE(CFilePath().exists());
}

TEST(FilePath, MakeValidFileName) {
    // The setting is global, so it is put back at the end. The checks in between are EXPECT, not
    // ASSERT, so a failure does not skip that last line.
    const std::string saved = g_settings_values.filename_illegal_char_replacement_char;
    // Outer blanks are trimmed and the question mark is kept.
    EXPECT_EQ(make_valid_file_name("  a/b:c?  "), "a_b_c?");
    // The first seven characters are replaced and the double quote is kept. The character passed
    // in is used instead of the setting.
    EXPECT_EQ(make_valid_file_name("\\/:*<>|\"", '-'), "-------\"");
    // A name made of nothing but these two dots has both replaced, while dots between letters
    // stay.
    EXPECT_EQ(make_valid_file_name(".."), "__");
    EXPECT_EQ(make_valid_file_name("a..b"), "a..b");
    EXPECT_EQ(make_valid_file_name("   "), "");
    // Just the first character of the setting is used, and an empty setting falls back to the
    // underscore.
    g_settings_values.filename_illegal_char_replacement_char = "#x";
    EXPECT_EQ(make_valid_file_name("a/b"), "a#b");
    g_settings_values.filename_illegal_char_replacement_char = "";
    EXPECT_EQ(make_valid_file_name("a/b"), "a_b");
    g_settings_values.filename_illegal_char_replacement_char = saved;
}

TEST(FilePath, StripExtension) {
    // A leading dot does not start an extension here, so ".ini" stays whole, unlike in CFilePath,
    // where it is all extension.
    const std::pair<const char*, const char*> cases[] = {
        {".ini", ".ini"}, {"a.b.c", "a.b"}, {"", ""}, {"plain", "plain"}, {"x.", "x"}};
    for (const auto& [in, out] : cases) {
        std::string text = in;
        strip_extension(text);
        EXPECT_EQ(text, out) << in;
    }
}

// Counts the block calls that reach the stream.
class CountingBuf : public std::streambuf {
public:
    explicit CountingBuf(std::size_t available) : m_available(available) {}
    int reads = 0;
    int writes = 0;

protected:
    // istream::read arrives here once per block. Returning fewer bytes than asked makes the stream
    // set its fail and end-of-file bits, which is how a short file is imitated.
    std::streamsize xsgetn(char* s, std::streamsize n) override {
        ++reads;
        const auto take = std::min<std::streamsize>(n, static_cast<std::streamsize>(m_available));
        std::fill(s, s + take, 'r');
        m_available -= static_cast<std::size_t>(take);
        return take;
    }
    // Claims the whole block as written and keeps nothing, since the test looks at the number of
    // calls alone.
    std::streamsize xsputn(const char*, std::streamsize n) override {
        ++writes;
        return n;
    }
    int_type underflow() override { return traits_type::eof(); }

private:
    std::size_t m_available;
};

TEST(FilePath, ChunkedTransfersUse30000ByteBlocks) {
    // The number of calls is the byte count divided by 30000 and rounded up: 60000 takes 2, 60001
    // takes 3, and zero bytes must not touch the stream.
    const std::pair<std::size_t, int> cases[] = {{0, 0}, {29999, 1}, {30000, 1}, {60000, 2}, {60001, 3}};
    for (const auto& [count, calls] : cases) {
        // One spare byte keeps the buffer from being empty when count is 0.
        std::vector<char> buf(count + 1);
        CountingBuf in(count);
        std::istream is(&in);
        EXPECT_TRUE(read_file_chunked(is, buf.data(), count)) << count;
        EXPECT_EQ(in.reads, calls) << count;
        CountingBuf out(0);
        std::ostream os(&out);
        EXPECT_TRUE(write_file_chunked(os, buf.data(), count)) << count;
        EXPECT_EQ(out.writes, calls) << count;
    }
    // A short block ends the read at once.
    std::vector<char> buf(90000);
    // The first block gets 30000 bytes and the second 15000, so the third block of the 90000 must
    // not be asked for.
    CountingBuf shortbuf(45000);
    std::istream is(&shortbuf);
    EXPECT_FALSE(read_file_chunked(is, buf.data(), buf.size()));
    EXPECT_EQ(shortbuf.reads, 2);
}

TEST(FilePath, ChunkedTransfersOnFiles) {
    test::TempDir dir;
    std::vector<char> out(60001);
    // The pattern repeats after 251 bytes, which does not divide 30000, so a block written twice
    // or in the wrong place would differ.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(i % 251);
    const std::string path = (dir / "blob").string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(write_file_chunked(f, out.data(), out.size()));
    std::fclose(f);
    std::vector<char> in(out.size() + 1);
    f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(read_file_chunked(f, in.data(), out.size()));
    EXPECT_TRUE(std::equal(out.begin(), out.end(), in.begin()));
    // The file is read to its end, so one more byte fails, while a request for zero bytes still
    // succeeds.
    EXPECT_FALSE(read_file_chunked(f, in.data(), 1));  // nothing left
    EXPECT_TRUE(read_file_chunked(f, in.data(), 0));
    std::fclose(f);
}

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved_plain = g_settings_values.get_filename_uses_windows_common_dialog;
        // The hook stands in for the dialog: it records the request and returns the prepared
        // answer, with an empty answer meaning cancel. It holds a pointer to this fixture, so
        // TearDown must take it out before the fixture is destroyed.
        m_previous = set_file_dialog_hook([this](const FILE_DIALOG_REQUEST& r, std::string& chosen) {
            requests.push_back(r);
            chosen = answer;
            return !answer.empty();
        });
    }
    void TearDown() override {
        set_file_dialog_hook(m_previous);
        g_settings_values.get_filename_uses_windows_common_dialog = m_saved_plain;
        CFilePath refresh;
    }
    void use_plain(bool on) {
        // The setting is written before the CFilePath is built, so the constructor runs with the
        // new value; TearDown keeps the same order.
        g_settings_values.get_filename_uses_windows_common_dialog = on ? 1 : 0;
        CFilePath refresh;
    }
    std::vector<FILE_DIALOG_REQUEST> requests;
    std::string answer;

private:
    FileDialogHook m_previous;
    int32_t m_saved_plain = 0;
};

TEST_F(FileDialogTest, PlainSaveDialogAddsDefaultExtension) {
    use_plain(true);
    CFilePath p("/old/file.txt");
    answer = "C:\\x\\song";
    // The answer has no extension, so "cmp" is added, and its backslashes are turned into slashes.
    ASSERT_TRUE(p.ask_save_path("/songs/", "/songs/*.cmp", "cmp", "Songs (*.cmp)|*.cmp||", 0));
    EXPECT_EQ(p.get_path(), "C:/x/song.cmp");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].plain);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].flags, 0x28080Eu);
    EXPECT_EQ(requests[0].file_name, "/songs/*.cmp");

    // A dot in a folder gives the file no extension.
    answer = "/home/u/.local/song";
    ASSERT_TRUE(p.ask_save_path("", "", "cmp", "", 0));
    EXPECT_EQ(p.get_path(), "/home/u/.local/song.cmp");
    // The name already has the extension ".song", so the default one is not added.
    answer = "/x/my.song";
    ASSERT_TRUE(p.ask_save_path("", "", "cmp", "", 0));
    EXPECT_EQ(p.get_path(), "/x/my.song");
}

TEST_F(FileDialogTest, ProgramDialogTakesSelectionAndLeavesExtension) {
    use_plain(false);
    CFilePath p;
    // In this mode the answer is taken as it is: "bsty" is passed as default extension below but
    // is not added to the path.
    answer = "/styles/rock";
    const std::string filter =
        "Band Styles (*.bsty)|*.bsty|Drum Styles (*.dsty)|*.dsty|Band and Drum Styles (*.bsty;*.dsty)|*.bsty;*.dsty||";
    ASSERT_TRUE(p.ask_open_path("/styles/", "/styles/", "bsty", filter, "rock.bsty", 2));
    EXPECT_EQ(p.get_path(), "/styles/rock");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].plain);
    EXPECT_FALSE(requests[0].save);
    EXPECT_EQ(requests[0].flags, 0x28180Cu);
    EXPECT_EQ(requests[0].filter_index, 2);
    EXPECT_EQ(requests[0].filter, filter);
    EXPECT_EQ(requests[0].initial_selection, "rock.bsty");
    // The starting path was given as "/styles/" and reaches the dialog without its trailing slash.
    EXPECT_EQ(requests[0].file_name, "/styles");
}

TEST_F(FileDialogTest, CancelLeavesObjectEmpty) {
    // Starts with a path to show that cancelling empties the object instead of keeping the old
    // value.
    CFilePath p("/a/b.cmp");
    answer.clear();
    EXPECT_FALSE(p.ask_open_path("", "", "", "", "", 0));
    EXPECT_EQ(p.get_path(), "");
    // A starting name of 400 characters is cut to 259 before it reaches the dialog.
    std::string long_name(400, 'n');
    EXPECT_FALSE(p.run_file_dialog("", long_name, "", "", 0, 0, false, ""));
    EXPECT_EQ(requests.back().file_name.size(), 259u);
}

TEST(FilePath, BrowseFolder) {
    std::string seen_start;
    // The lambda refers to local variables of this test, so the previous hook must be back in
    // place before the test returns.
    auto previous = set_folder_browser_hook(
        [&](const std::string& start, void*, const std::string& title, std::string& chosen) {
            seen_start = start;
            if (title == "cancel") return false;
            chosen = "/picked/dir";
            return true;
        });
    CFilePath p("/songs/now.cmp");
    // Unlike the file dialogs, a cancelled folder choice leaves the old path as it was. The
    // browser starts in the object's folder, without the trailing slash.
    EXPECT_FALSE(p.browse_folder("cancel"));
    EXPECT_EQ(seen_start, "/songs");
    EXPECT_EQ(p.get_path(), "/songs/now.cmp");
    EXPECT_TRUE(p.browse_folder("Choose songs folder"));
    // The chosen folder gets a trailing slash, so that "dir" counts as folder and not as title,
    // and the old file name is gone.
    EXPECT_EQ(p.get_path(), "/picked/dir/");
    EXPECT_EQ(p.title(), "");
    set_folder_browser_hook(previous);
}

}  // namespace
