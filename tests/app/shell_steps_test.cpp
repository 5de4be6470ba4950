// Start-up steps of the shell that run without a window: data folders, the
// registry file, the version record, file-type registration, the private temp
// folder, help contexts and the main title.
#include "core/base/CRegistryKey.h"
#include "core/base/data_folders.h"
#include "core/app/file_registration.h"
#include "core/app/help_contexts.h"
#include "core/app/main_window_text.h"
#include "core/base/settings_values.h"
#include "core/app/song_templates.h"
#include "core/app/startup_steps.h"
#include "core/base/atomic_file.h"
#include "core/base/user_temp_folder.h"
#include "common/file_faults.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Points the per-user folders of one test at its own temporary folder.
class ShellSteps : public ::testing::Test {
protected:
    // The variables must be set before a test calls anything that looks up a per-user folder. Only
    // the runtime folder is made here, with chmod because create_directories leaves its mode to
    // the umask; the config and data folders are left for the tested code to make.
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
        fs::create_directories(dir / "run");
        chmod((dir / "run").c_str(), 0700);
    }
    // Built before SetUp runs and destroyed after the test, so the paths made from it hold for the
    // whole test body.
    test::TempDir dir;
};

}  // namespace

// The first argument wins and only gains a slash; the other two get the program's folder name
// appended. An empty string and a null pointer both count as not set.
TEST(DataRoot, RuleOrder) {
    EXPECT_EQ(choose_data_root("/v/home", "/x", "/h"), "/v/home/");
    EXPECT_EQ(choose_data_root("", "/x/share", "/h"), "/x/share/VORBEL Rozavediradi/");
    EXPECT_EQ(choose_data_root(nullptr, nullptr, "/h"), "/h/.local/share/VORBEL Rozavediradi/");
}

TEST(DataRoot, FoldersAreCreatedAndSeededWithoutOverwriting) {
    test::TempDir shipped, root;
    fs::create_directories(shipped / "Devices");
    test::write_file(shipped / "Devices/devices.ini", "shipped");
    test::write_file(shipped / "Devices/portchan.bin", "shipped map");
    const DATA_FOLDERS f = make_data_folders(root.path().string());
    EXPECT_EQ(f.devices, root.path().string() + "/Application Data/Devices/");
    std::string error;
    ASSERT_TRUE(create_data_folders(f, error)) << error;
    for (const std::string& p : {f.compiler, f.bitmaps, f.devices, f.config, f.exports}) EXPECT_TRUE(fs::is_directory(p)) << p;
    test::write_file(f.devices + "devices.ini", "user's own");
    // The result is the number of files copied: devices.ini is already there and stays, so only
    // portchan.bin counts.
    EXPECT_EQ(seed_data_folder(shipped.path().string() + "/", f.data), 1);
    EXPECT_EQ(test::read_file(f.devices + "devices.ini"), "user's own");
    EXPECT_EQ(test::read_file(f.devices + "portchan.bin"), "shipped map");
    // Source and target are the same folder here, which must copy nothing.
    EXPECT_EQ(seed_data_folder(f.data, f.data), 0);
}

// The settings' folders are made; those under the data root get what ships under
// their name, and a user's own file or folder elsewhere is never touched.
TEST(DataRoot, UserFoldersAreMadeAndSeededFromTheProgramFolder) {
    test::TempDir program, root, elsewhere;
    const std::string p = program.path().string() + "/", r = root.path().string() + "/";
    fs::create_directories(program / "Templates/MIDI To Style");
    test::write_file(program / "Templates/Normal.cmt", "shipped template");
    test::write_file(program / "Templates/MIDI To Style/Drums.cmt", "shipped m2s");
    fs::create_directories(root / "Templates");
    test::write_file(root / "Templates/Normal.cmt", "user's template");
    // The list mixes the forms a setting can take: with and without the final slash, a folder
    // inside another listed one, one outside the data root, and an empty entry that is passed
    // over.
    const std::vector<std::string> folders = {r + "Songs/", r + "Templates", r + "Templates/MIDI To Style/",
                                              elsewhere.path().string() + "/mine/", ""};
    // Only Drums.cmt counts. Normal.cmt exists already, and Drums.cmt is counted once although
    // both its folder and the parent folder are in the list.
    EXPECT_EQ(prepare_user_folders(p, r, folders), 1);
    EXPECT_TRUE(fs::is_directory(root / "Songs"));
    EXPECT_EQ(test::read_file(root / "Templates/Normal.cmt"), "user's template");
    EXPECT_EQ(test::read_file(root / "Templates/MIDI To Style/Drums.cmt"), "shipped m2s");
    EXPECT_TRUE(fs::is_directory(elsewhere / "mine"));
    EXPECT_TRUE(fs::is_empty(elsewhere / "mine"));
}

// The engine's start reads the chord voicings as soon as the call returns; the other
// folders are complete once the result is had.
TEST(DataRoot, VoicingsAreCopiedAtOnceAndTheOtherFoldersByTheResult) {
    test::TempDir program, root;
    const std::string p = program.path().string() + "/", r = root.path().string() + "/";
    fs::create_directories(program / "Chord Voicings");
    fs::create_directories(program / "Grooves");
    test::write_file(program / "Chord Voicings/Default.vt", "voicings");
    for (int i = 0; i < 40; ++i) test::write_file(program / ("Grooves/" + std::to_string(i) + ".sty"), "groove");
    // The call takes its folders from the global settings, so the test replaces them all and puts
    // them back at the end, after get() has waited for the copying.
    const SETTINGS_VALUES saved = g_settings_values;
    g_settings_values = SETTINGS_VALUES{};
    g_settings_values.voicing_table_path = r + "Chord Voicings/";
    g_settings_values.groove_style_path = r + "Grooves/";
    g_settings_values.song_path = r + "Songs/";
    std::future<int> copied = start_preparing_user_folders(p, r);
    // Read before get() on purpose: after it, the check would pass even if the voicings were
    // copied in the background.
    EXPECT_EQ(test::read_file(root / "Chord Voicings/Default.vt"), "voicings");
    // One voicing file and 40 grooves.
    EXPECT_EQ(copied.get(), 41);
    EXPECT_EQ(test::read_file(root / "Grooves/39.sty"), "groove");
    EXPECT_TRUE(fs::is_directory(root / "Songs"));
    g_settings_values = saved;
}

TEST(DataRoot, UncreatableFolderIsNamed) {
    test::TempDir root;
    // A plain file with the folder's name makes creation fail for every user, where permission
    // bits would not stop a run as root.
    test::write_file(root / "Application Data", "a file in the way");
    std::string error;
    EXPECT_FALSE(create_data_folders(make_data_folders(root.path().string()), error));
    EXPECT_NE(error.find("Application Data"), std::string::npos);
}

TEST_F(ShellSteps, RegistryKeysKeepValuesAcrossOpens) {
    {
        CRegistryKey key;
        // With false as second argument a missing key is an error; with true it is created.
        EXPECT_FALSE(key.open("Software\\Halvern\\Nothing", false));
        ASSERT_TRUE(key.open("Software\\Halvern\\Test", true));
        // The value holds = and ;, which have a meaning in ini files, so it shows that a value
        // comes back whole.
        EXPECT_TRUE(key.set_string("Name", "a = b; c"));
        EXPECT_TRUE(key.close());
    }
    // The inner key is closed by now, so the open below has to find what that one stored.
    EXPECT_EQ(CRegistryKey::file_path(), (dir / "config/Halvern/registry.ini").string());
    CRegistryKey key;
    ASSERT_TRUE(key.open("Software\\Halvern\\Test", false));
    std::string v;
    EXPECT_TRUE(key.query_string("Name", v));
    EXPECT_EQ(v, "a = b; c");
    EXPECT_FALSE(key.query_string("Missing", v));
    EXPECT_TRUE(write_profile_string("Special", "Allow Test Code", "1"));
    EXPECT_EQ(read_profile_int("Special", "Allow Test Code", 0), 1);
    // The value was never written, so the caller's default of 7 comes back.
    EXPECT_EQ(read_profile_int("Special", "Enable Debug Output", 7), 7);
}

// The developer switches are written into the registry file by hand: a section with
// only its values (no default-value line "@=") counts.
TEST_F(ShellSteps, AHandWrittenSpecialSectionIsRead) {
    // No key has been written in this test, so the folder of the registry file has to be made
    // first.
    fs::create_directories(fs::path(CRegistryKey::file_path()).parent_path());
    test::write_file(CRegistryKey::file_path(),
                     "[Software\\Halvern\\VORBEL Rozavediradi 6\\Special]\nAllow Test Code=1\n");
    EXPECT_EQ(read_profile_int("Special", "Allow Test Code", 0), 1);
    EXPECT_EQ(read_profile_int("Special", "Allow Riff Event List Editor", 0), 0);
}

// Each start records the program's path and version again: the file is rewritten (and
// flushed) only when a value changes.
TEST_F(ShellSteps, RegistryFileIsRewrittenOnlyForAChangedValue) {
    // A rewrite puts a new file in the old one's place, so a changed inode number shows that it
    // happened, even if the contents are equal. 0 stands for a missing file.
    const auto inode = [] {
        struct stat st {};
        return ::stat(CRegistryKey::file_path().c_str(), &st) == 0 ? st.st_ino : 0;
    };
    ASSERT_TRUE(write_profile_string("Application", "Path", "/opt/v/vorbel"));
    const auto first = inode();
    ASSERT_NE(first, 0u);
    // Recording starts after the first write, so the log holds only syncs caused by the repeated
    // one.
    test::SyncLog log;
    ASSERT_TRUE(write_profile_string("Application", "Path", "/opt/v/vorbel"));
    EXPECT_EQ(inode(), first);
    EXPECT_TRUE(log.syncs.empty());
    ASSERT_TRUE(write_profile_string("Application", "Path", "/opt/w/vorbel"));
    EXPECT_NE(inode(), first);
    EXPECT_EQ(read_profile_string("Application", "Path", ""), "/opt/w/vorbel");
}

TEST_F(ShellSteps, VersionRecordIsReplacedOnlyByANewerVersion) {
    EXPECT_EQ(version_pair("6.0.2.15"), std::make_pair(6u * 65536u, 2u * 65536u + 15u));
    EXPECT_EQ(version_pair("6.1"), std::make_pair(6u * 65536u + 1u, 1u * 65536u + 1u));

    ASSERT_TRUE(register_program_version("/opt/v/vorbel", "/opt/v/", "6.0.2.0", "VORBEL v6.0.2.0"));
    EXPECT_EQ(read_profile_string("Application", "Folder", ""), "/opt/v/");
    // The key stays open while later versions register, so its queries must return what those
    // calls wrote, not what was there when it was opened.
    CRegistryKey key;
    ASSERT_TRUE(key.open("Software\\Halvern\\Common\\Pro", false));
    std::string v;
    key.query_string("Newest Version 3", v);
    EXPECT_EQ(v, "2");

    // An older program leaves the record alone; a newer one takes it over.
    ASSERT_TRUE(register_program_version("/old/vorbel", "/old/", "6.0.1.9", "old"));
    key.query_string("Newest Version Exe", v);
    EXPECT_EQ(v, "/opt/v/vorbel");
    ASSERT_TRUE(register_program_version("/new/vorbel", "/new/", "6.1.0.0", "new"));
    key.query_string("Newest Version Exe", v);
    EXPECT_EQ(v, "/new/vorbel");
    key.query_string("Newest Version 2", v);
    EXPECT_EQ(v, "1");
}

TEST_F(ShellSteps, HandoverAsksNothingWithoutAPreviousVersion) {
    // Answers each message box with Yes and keeps it, so the test can check which boxes came up
    // and in what order.
    test::BoxRecorder boxes(IDYES);
    const int saved = g_settings_values.migrate_pro_5_files;
    g_settings_values.migrate_pro_5_files = 1;
    // The migration switch is on, but no key names an older version's folder yet, so the handover
    // returns false before asking.
    EXPECT_FALSE(previous_version_handover((dir / "devices/").string()));
    EXPECT_TRUE(boxes.boxes.empty());

    // With one, Yes copies its device files; a missing file is reported and the rest go on.
    fs::create_directories(dir / "pro5");
    test::write_file(dir / "pro5/devices.ini", "old devices");
    test::write_file(dir / "pro5/portchan.bin", "old map");
    // The spaces around the port name are there to be trimmed: the setting must become "Synth B".
    test::write_file(dir / "pro5/Settings.ini", "[MIDI Output Ports]\nmidi_output_port_02=  Synth B  \n");
    fs::create_directories(dir / "devices");
    {
        // This key is how the handover finds the older version; its Folder value has no final
        // slash.
        CRegistryKey key;
        ASSERT_TRUE(key.open("Software\\Halvern\\VORBEL Rozavediradi 5\\Application", true));
        key.set_string("Folder", (dir / "pro5").string());
    }
    EXPECT_TRUE(previous_version_handover((dir / "devices/").string()));
    EXPECT_EQ(test::read_file(dir / "devices/devices.ini"), "old devices");
    EXPECT_EQ(g_settings_values.midi_output_port_02, "Synth B");
    // First the question, then one report: stypatch.ini is the one device file not put into the
    // old folder.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].kind, BoxKind::question);
    EXPECT_EQ(boxes.boxes[1].text, "Unable to copy stypatch.ini");
    g_settings_values.migrate_pro_5_files = saved;
    g_settings_values.midi_output_port_02.clear();
}

TEST_F(ShellSteps, RegisterWritesDesktopEntryAndMimeType) {
    // Case and surrounding spaces do not matter, but the command must stand alone: text after it
    // makes it something else.
    for (const char* yes : {"/register", "  /REGISTER ", "/Register"}) EXPECT_TRUE(is_register_command(yes)) << yes;
    for (const char* no : {"", "/register x", "register", "song.cmp"}) EXPECT_FALSE(is_register_command(no)) << no;

    EXPECT_EQ(desktop_exec_value("/opt/a b/vorbel"), "\"/opt/a b/vorbel\" %f");
    // Two layers of escaping meet here. Quoting for Exec puts a backslash before a quote, dollar,
    // backtick or backslash, and the desktop file's string rules then double every backslash. So a
    // dollar gets two in front, one backslash becomes four, and a percent sign is doubled because
    // a single one starts a field code such as %f.
    EXPECT_EQ(desktop_exec_value("/o\"$`%\\x"), "\"/o\\\\\"\\\\$\\\\`%%\\\\\\\\x\" %f");

    std::string error;
    ASSERT_TRUE(register_song_file_type(user_data_home(), "/opt/v/vorbel", error)) << error;
    const std::string desktop = test::read_file(dir / "data/applications/vorbel-rozavediradi.desktop");
    EXPECT_NE(desktop.find("Exec=\"/opt/v/vorbel\" %f\n"), std::string::npos);
    EXPECT_NE(desktop.find("MimeType=application/x-vorbel-song;"), std::string::npos);
    EXPECT_NE(test::read_file(dir / "data/mime/packages/vorbel-rozavediradi.xml").find("<glob pattern=\"*.cmp\"/>"),
              std::string::npos);

    // The desktop shows the program's own icon: installed at the size the picture has.
    EXPECT_NE(desktop.find("Icon=vorbel-rozavediradi\n"), std::string::npos);
    // The first 24 bytes of a PNG file, enough to hold its width and height: 0x30 is 48, hence the
    // 48x48 folder below. The length is passed because the text contains zero bytes and would
    // otherwise end at the first.
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x30\0\0\0\x30", 24) + "rest";
    fs::create_directories(dir / "prog/Bitmaps");
    test::write_file(dir / "prog/Bitmaps/186.png", png);
    // Registers again from a program folder that has a Bitmaps folder beside the program, which is
    // where the icon is taken from.
    ASSERT_TRUE(register_song_file_type(user_data_home(), (dir / "prog/vorbel").string(), error)) << error;
    EXPECT_EQ(test::read_file(dir / "data/icons/hicolor/48x48/apps/vorbel-rozavediradi.png"), png);
}

TEST_F(ShellSteps, HandoverCopiesNeverLeaveAPartialDeviceFile) {
    test::BoxRecorder boxes(IDYES);
    const int saved = g_settings_values.migrate_pro_5_files;
    g_settings_values.migrate_pro_5_files = 1;
    fs::create_directories(dir / "pro5");
    fs::create_directories(dir / "devices");
    // 1 MB, far more than the 64 KB disk below can hold, so the copy fails part way.
    test::write_file(dir / "pro5/devices.ini", std::string(1 << 20, 'o'));
    {
        CRegistryKey key;
        ASSERT_TRUE(key.open("Software\\Halvern\\VORBEL Rozavediradi 5\\Application", true));
        key.set_string("Folder", (dir / "pro5").string());
    }
    const auto result = test::on_small_disk(dir / "devices", 64 * 1024, [&] {
        // Written inside the callback so that it lies on the small disk. The callback returns all
        // it saw as one text, which is compared once the disk is gone.
        test::write_file(dir / "devices/devices.ini", "current devices");
        previous_version_handover((dir / "devices/").string());
        std::string seen = test::read_file(dir / "devices/devices.ini");
        for (const auto& box : boxes.boxes)
            if (box.kind != BoxKind::question) seen += "|" + box.text;
        return seen;
    });
    // Restored before the skip, because GTEST_SKIP returns from the test at once.
    g_settings_values.migrate_pro_5_files = saved;
    if (!result) GTEST_SKIP() << "no private mount namespace here";
    // The first two files are missing from the old folder; devices.ini does not fit. Its failure
    // must leave the current contents in place, neither empty nor cut short.
    EXPECT_EQ(*result, "current devices|Unable to copy portchan.bin|Unable to copy stypatch.ini|Unable to copy devices.ini");
}

TEST_F(ShellSteps, RegistrationWritesThroughAFreshTemporaryAndSyncs) {
    // A link planted where a fixed temporary name would go is never written through.
    fs::create_directories(dir / "data/applications");
    test::write_file(dir / "victim", "keep");
    fs::create_symlink(dir / "victim", dir / "data/applications/vorbel-rozavediradi.desktop.tmp");
    test::SyncLog log;
    std::string error;
    ASSERT_TRUE(register_song_file_type(user_data_home(), "/opt/v/vorbel", error)) << error;
    EXPECT_EQ(test::read_file(dir / "victim"), "keep");
    // Syncing a file does not make its name in the folder durable, so each folder that gets a file
    // must be synced too, the desktop entry's before the MIME type's.
    std::vector<std::string> synced_folders;
    for (const auto& sync : log.syncs)
        if (sync.folder) synced_folders.push_back(sync.path);
    EXPECT_EQ(synced_folders, (std::vector<std::string>{(dir / "data/applications").string(),
                                                        (dir / "data/mime/packages").string()}));
}

TEST_F(ShellSteps, RegisterCommandLineEndsBeforeAnyWindow) {
    // Arrays rather than string literals, since argv points to writable characters.
    char prog[] = "vorbel", reg[] = " /Register ", song[] = "song.cmp";
    char* registering[] = {prog, reg};
    char* opening[] = {prog, song};
    // -1 means the command line is not a registration and start-up goes on; 0 and above is the
    // program's exit code. Opening a song must not write anything, which is checked before the
    // registering call creates the folder.
    EXPECT_EQ(run_register_command(2, opening, "/opt/v/vorbel"), -1);
    EXPECT_FALSE(fs::exists(dir / "data/applications"));
    EXPECT_EQ(run_register_command(2, registering, "/opt/v/vorbel"), 0);
    EXPECT_TRUE(fs::exists(dir / "data/applications/vorbel-rozavediradi.desktop"));
}

TEST_F(ShellSteps, TempFilesNeverFollowLinks) {
    const std::string folder = user_temp_folder();
    ASSERT_EQ(folder, (dir / "run/vorbel/").string());
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    // Only the owner may enter the folder, whatever the umask.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    std::FILE* f = open_user_temp_file("compose.log", "a");
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);

    // A planted link is refused, and the file it points at stays untouched.
    test::write_file(dir / "victim", "keep");
    fs::create_symlink(dir / "victim", folder + "planted");
    EXPECT_EQ(open_user_temp_file("planted", "w"), nullptr);
    EXPECT_EQ(test::read_file(dir / "victim"), "keep");
    // A name that leads out of the folder is refused as well.
    EXPECT_EQ(open_user_temp_file("../escape", "w"), nullptr);

    // A folder that is itself a link is not used.
    fs::remove_all(folder);
    fs::create_directories(dir / "elsewhere");
    fs::create_directory_symlink(dir / "elsewhere", dir / "run/vorbel");
    // The name is taken by a link, so a different folder must be returned, although the link leads
    // to a real one.
    EXPECT_NE(user_temp_folder(), (dir / "run/vorbel/").string());
}

TEST(HelpContexts, CommandsRangesAndDefault) {
    // The rows sit on the edges of the ranges: 32844 and 32854 share a context and 32855 has the
    // next, while 57616 to 57631 share 231 and 57632 falls back to the default, here 1.
    struct Case {
        int command, expected;
    } cases[] = {{32782, 272}, {32844, 315}, {32854, 315}, {32855, 316}, {33000, 309}, {59393, 290},
                 {57600, 219}, {32781, 1},   {32803, 1},   {57616, 231}, {57631, 231}, {57632, 1}, {59394, 1}};
    for (const Case& c : cases) EXPECT_EQ(help_context_for_command(c.command, 1), c.expected) << c.command;
    // The second argument matters only for a command without an entry: 363 is ignored here and
    // returned below.
    EXPECT_EQ(help_context_for_command(57616 + 4, 363), 231);
    EXPECT_EQ(help_context_for_command(40000, 363), 363);
}

TEST(MainTitle, ComposedCutAndMarked) {
    EXPECT_EQ(compose_main_title("VORBEL Rozavediradi 6", false, "", "", false), "VORBEL Rozavediradi 6");
    EXPECT_EQ(compose_main_title("", false, "", "", false), "VORBEL Rozavediradi");
    // Asterisks inside the song name are dropped, so the one at the end can only mean a changed
    // song.
    EXPECT_EQ(compose_main_title("P", true, "So*ng*", "Jazz", true), "P - Song (Jazz)*");
    EXPECT_EQ(compose_main_title("P", true, "Song", "", false), "P - Song (no current style)");
    // 800 bytes of name force the cut. The mark for a changed song must survive it, so the name is
    // shortened and not the finished title.
    std::string long_name;
    for (int i = 0; i < 400; ++i) long_name += "\xC3\xA9";   // two bytes each
    const std::string t = compose_main_title("P", true, long_name, "S", true);
    EXPECT_LE(t.size(), MAIN_TITLE_SIZE - 1);
    EXPECT_EQ(t.back(), '*');
    // Two bytes would split the é, so the cut falls back to the end of the letter before it.
    EXPECT_EQ(cut_utf8("a\xC3\xA9", 2), "a");
}

TEST(MainPlacement, StoredRectangleStaysOnScreen) {
    MAIN_WINDOW_PLACEMENT p;
    // The first four numbers are left, top, right and bottom; -1 stands for a value never stored,
    // and the caller then has to place the window itself.
    EXPECT_FALSE(restore_main_window_placement(-1, 0, 100, 100, 1, 0, 0, 1280, 1024, 32, 32, p));
    // Left 5000 lies off the screen and is pulled back to 1280 - 32 = 1248, which keeps 32 pixels
    // in reach. The top is 20 plus the offset of 24; the size is 5800 - 5000 by 620 - 20.
    ASSERT_TRUE(restore_main_window_placement(5000, 20, 5800, 620, 3, 0, 24, 1280, 1024, 32, 32, p));
    EXPECT_EQ(p.x, 1280 - 32);
    EXPECT_EQ(p.y, 44);
    EXPECT_EQ(p.width, 800);
    EXPECT_EQ(p.height, 600);
    EXPECT_EQ(p.show, 3);
    // A strip left by an earlier run, and a window larger than the screen.
    ASSERT_TRUE(restore_main_window_placement(0, 900, 640, 965, 1, 0, 0, 1280, 1024, 32, 32, p));
    EXPECT_EQ(std::make_pair(p.width, p.height), std::make_pair(MAIN_WINDOW_MIN_WIDTH, MAIN_WINDOW_MIN_HEIGHT));
    ASSERT_TRUE(restore_main_window_placement(0, 0, 3000, 2000, 1, 0, 0, 1280, 1024, 32, 32, p));
    EXPECT_EQ(std::make_pair(p.width, p.height), std::make_pair(1280, 1024));
}

TEST(MainPlacement, AStoredNormalRectangleIsAtLeastTheSmallestAndLiesOnTheWorkArea) {
    // The work area starts below a 24 pixel bar and ends at 24 + 1000 = 1024. The third case moves
    // left to 1280 - 800 = 480 and down to 24 with its size kept; the last is first cut to the
    // area's size and then placed at its corner.
    const SCREEN_RECT work{0, 24, 1280, 1000};
    const struct {
        SCREEN_RECT window, stored;
    } cases[] = {
        {{100, 80, 900, 600}, {100, 80, 900, 600}},                                 // as it is
        {{0, 957, 635, 67}, {0, 544, MAIN_WINDOW_MIN_WIDTH, MAIN_WINDOW_MIN_HEIGHT}},  // the strip, grown upwards
        {{900, -50, 800, 600}, {480, 24, 800, 600}},                                // off the right and top edges
        {{-10, 0, 4000, 3000}, {0, 24, 1280, 1000}},                                // larger than the work area
    };
    for (const auto& c : cases) {
        const SCREEN_RECT r = sane_main_window_rect(c.window, work);
        // Compared as vectors so that a failure prints all four numbers of both rectangles.
        EXPECT_EQ(std::vector<int>({r.x, r.y, r.width, r.height}),
                  std::vector<int>({c.stored.x, c.stored.y, c.stored.width, c.stored.height}));
    }
}

TEST(SongTemplates, EmptySongFirstThenTemplatesSortedWithTheDefaultPreselected) {
    test::TempDir d;
    // The names cover an extension in capitals, which still counts, a file of another type, which
    // is left out, and a capital N that must sort between b and r, not before both.
    for (const char* name : {"rock.cmt", "Normal.CMT", "ballad.cmt", "notes.txt"}) test::write_file(d / name, "x");
    const SONG_TEMPLATE_CHOICES c = list_song_templates(d.path().string(), "normal");
    EXPECT_EQ(c.titles, (std::vector<std::string>{"-- New Empty Song --", "ballad", "Normal", "rock"}));
    // Indexes count the empty song as 0, in the paths as in the titles, so paths[3] belongs to
    // rock. The default's name matches whatever its case.
    EXPECT_EQ(c.preselected, 2);
    EXPECT_EQ(c.paths[3], (d / "rock.cmt").string());

    const SONG_TEMPLATE_CHOICES none = list_song_templates(d.path().string(), "Jazz");
    EXPECT_EQ(none.preselected, -1);
    // A missing folder is no error: the empty song can still be chosen.
    EXPECT_EQ(list_song_templates((d / "missing").string(), "Normal").titles.size(), 1u);
}

// One copy per data root: the lock lies in the data root whether or not the copy was
// started with a runtime folder, and two data roots never share it.
TEST_F(ShellSteps, TheSingleCopyLockIsPerDataRootWhateverTheEnvironment) {
    const std::string root = (dir / "root").string();
    const std::string with_runtime = instance_lock_folder(root);
    // SetUp had set this variable; without it the answer must stay the same, or two copies started
    // in different ways would not see each other's lock.
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(instance_lock_folder(root), with_runtime);
    EXPECT_EQ(with_runtime, root);
    // The test never makes this folder, so asking for the lock folder must have created it.
    EXPECT_TRUE(fs::is_directory(root));
    EXPECT_NE(instance_lock_folder((dir / "other root").string()), with_runtime);
}

// A save that passes the file-size limit (ulimit -f) fails with its error; the
// program lives on, and the old file and no temporary remain.
TEST(ShellProcess, ASaveAtTheFileSizeLimitFailsWithoutEndingTheProgram) {
    test::TempDir dir;
    const fs::path path = dir / "song.cmp";
    test::write_file(path, "old");
    // The limit applies to a whole process, so the save runs in a child and the test program keeps
    // its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Must come before the save: passing the limit raises SIGXFSZ, which ends a process by
        // default. Only when the signal does not do so can the write fail with EFBIG.
        prepare_process_for_saves();
        rlimit small{};
        // Read first to keep the hard limit; only the soft one drops to 4 bytes, against the 100
        // to be written.
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 4;
        setrlimit(RLIMIT_FSIZE, &small);
        // _exit skips destructors and exit handlers. A normal return would let the child's copy of
        // the TempDir clean up the folder that the parent still checks.
        _exit(write_file_atomically(path.string(), std::string(100, 'x')) == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test::read_file(path), "old");
    // One entry, song.cmp itself: the failed save has removed its temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}
