/*
 * Exercises the compiler setup block, a 15-byte record, from the codes it holds to the files it is
 * kept in. The preset tests build on plain saving and loading: a name becomes a file name within a
 * folder, an overwrite is asked about first, and failures appear in a box. The plain file
 * functions leave their message in g_error_text, while BoxRecorder catches what the preset
 * functions show. Tests that change g_default_compiler_setup hold a DefaultSetupGuard, because
 * that block outlives a test.
 */
#include "core/styles/compiler_setup.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The two bytes of 0x0102 differ, so a swapped byte order would show in the saved file.
COMPILER_SETUP sample_setup() {
    COMPILER_SETUP s{};
    s.compile_kind = 14;
    s.compile_flags = CSF_COMPILE_NOTES | CSF_COMPILE_PITCH_BENDS | CSF_SLASH_BASS_NOTES;
    s.voicing_flags = 0x81;
    s.note_glitch_clocks = 0x0102;
    s.bend_glitch_clocks = 30;
    s.bend_spike_amplitude = 400;
    s.pitch_holding_clocks = 60;
    s.pitch_in_motion_clocks = 10;
    s.bend_slope_threshold = 9999;
    return s;
}

// The raw memory of the block, which is also what a preset file holds, so the two can be compared
// directly.
std::string bytes_of(const COMPILER_SETUP& s) { return std::string(reinterpret_cast<const char*>(&s), sizeof s); }

// Keeps the program-wide default block from leaking between tests.
struct DefaultSetupGuard {
    // Copied when the guard is constructed, so the guard must come before the first change to the
    // default. The destructor also runs when a failed ASSERT leaves the test early.
    COMPILER_SETUP saved = g_default_compiler_setup;
    ~DefaultSetupGuard() { g_default_compiler_setup = saved; }
};

}  // namespace

TEST(CompileKinds, RowsCodesAndCompiledTypes) {
    // A code is what a setup stores, a row is its place in the table, and the two differ: code 18
    // sits in row 3 and code 3 in row 4. Codes 20, 21 and 23 share type 0xD1 and are told apart by
    // the value, 0, 1 and 3. Unknown codes have row -1 but still compile, as type 0x70 with value
    // 0.
    struct Row {
        int code, row;
        uint8_t type, value;
    } rows[] = {
        {0, 0, 0xF0, 0},  {18, 3, 0x42, 0}, {3, 4, 0x50, 0},  {11, 12, 0xF1, 0}, {12, 13, 0x70, 0},
        {19, 16, 0xB0, 0}, {15, 17, 0xB1, 0}, {20, 20, 0xD1, 0}, {21, 21, 0xD1, 1}, {23, 23, 0xD1, 3},
        {24, -1, 0x70, 0}, {255, -1, 0x70, 0}, {-1, -1, 0x70, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(compile_kind_row_of_code(r.code), r.row) << r.code;
        EXPECT_EQ(compiled_note_type_of_kind(r.code), r.type) << r.code;
        EXPECT_EQ(compiled_arpeggio_value(r.code), r.value) << r.code;
    }
    // Every code 0-23 appears once, and rows map back to their codes.
    for (int code = 0; code < NUMBER_OF_COMPILE_KINDS; ++code) {
        const int row = compile_kind_row_of_code(code);
        // Stops here on -1, because compile_kind_code_of_row would clamp it to row 0 and blur the
        // cause of the failure.
        ASSERT_GE(row, 0) << code;
        EXPECT_EQ(compile_kind_code_of_row(row), code);
    }
    // No selection (-1) and rows past the end are clamped before the code is stored.
    EXPECT_EQ(compile_kind_code_of_row(-1), 0);
    EXPECT_EQ(compile_kind_code_of_row(99), 23);
    EXPECT_STREQ(g_compile_kind_table[0].text, "Raw MIDI Data (play notes as is)");
    EXPECT_STREQ(g_compile_kind_table[16].text, "Wildcard groove note using pool scale");
}

TEST(CompilerSetup, FinishingAnEditClearsMajor6AndKeepsSlopeLengthPositive) {
    COMPILER_SETUP s = sample_setup();
    // With all bits set, the comparison shows that one flag is cleared and the others are kept.
    s.compile_flags = 0xFF;
    s.pitch_in_motion_clocks = 0;
    finish_compiler_setup_edit(s);
    EXPECT_EQ(s.compile_flags, 0xFF & ~CSF_MINOR_MAJOR_6);
    // The plus makes a temporary int. EXPECT_EQ takes references, and a field of this odd-sized,
    // packed block may be unaligned.
    EXPECT_EQ(+s.pitch_in_motion_clocks, 1);
}

TEST(CompilerSetupFile, SavesExactly15LittleEndianBytesAndReadsThemBack) {
    test::TempDir dir;
    const COMPILER_SETUP s = sample_setup();
    const std::string path = (dir / "x.csp").string();
    ASSERT_EQ(save_compiler_setup_file(path, s, "x"), 0);
    const std::string bytes = test::read_file(path);
    ASSERT_EQ(bytes.size(), 15u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 14);
    EXPECT_EQ(static_cast<uint8_t>(bytes[3]), 0x02);  // note_glitch_clocks low byte first
    EXPECT_EQ(static_cast<uint8_t>(bytes[4]), 0x01);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // Starts zeroed, so the comparison passes only if the load filled in the whole block.
    COMPILER_SETUP back{};
    ASSERT_EQ(load_compiler_setup_file(path, back), 0);
    EXPECT_EQ(std::memcmp(&back, &s, sizeof s), 0);

    // Only the first 15 bytes of a longer file count.
    test::write_file(path, bytes + "trailing");
    COMPILER_SETUP longer{};
    ASSERT_EQ(load_compiler_setup_file(path, longer), 0);
    EXPECT_EQ(std::memcmp(&longer, &s, sizeof s), 0);
}

TEST(CompilerSetupFile, FailuresLeaveTheBlockUntouchedAndExplain) {
    test::TempDir dir;
    const COMPILER_SETUP original = sample_setup();
    struct Case {
        std::string content;  // empty name: no file at all
        // This flag alone decides whether the file exists. Empty content with create set makes an
        // empty file, which is reported as invalid and not as missing.
        bool create;
        std::string message;
    } cases[] = {
        {std::string(14, '\x7F'), true, "Invalid compiler setup file."},
        {"", true, "Invalid compiler setup file."},
        {"", false, "Unable to load " + (dir / "short.csp").string() + ".\nThe file could not be located."},
    };
    for (const Case& c : cases) {
        const std::string path = (dir / "short.csp").string();
        // All cases share one path, so a file left by the case before would be found by the case
        // that needs none.
        std::filesystem::remove(path);
        if (c.create) test::write_file(path, c.content);
        COMPILER_SETUP s = original;
        EXPECT_EQ(load_compiler_setup_file(path, s), ERR_USE_ERROR_STRING);
        EXPECT_EQ(std::memcmp(&s, &original, sizeof s), 0) << "block changed for " << c.message;
        EXPECT_EQ(std::string(g_error_text), c.message);
    }
}

TEST(CompilerSetupFile, SaveIntoMissingFolderReportsTheName) {
    test::TempDir dir;
    // The folder "no" is never created, so the save cannot open its file. The message names the
    // title passed in, not the path.
    const std::string path = (dir / "no" / "x.csp").string();
    EXPECT_EQ(save_compiler_setup_file(path, sample_setup(), "My Preset"), ERR_USE_ERROR_STRING);
    EXPECT_EQ(std::string(g_error_text), "Unable to save My Preset.\nThe file could not be located.");
}

TEST(CompilerPresets, NamesBecomeFileNamesInsideTheFolder) {
    // In "../../etc/passwd" the leading dots go, slashes become underscores, and so does the
    // second of two dots in a row, giving "_.__etc_passwd". A name of only dots and spaces leaves
    // nothing and yields an empty file name.
    struct Row {
        const char* name;
        const char* file;
    } rows[] = {
        {"Funk Guitar", "Funk Guitar.csp"},
        {"../../etc/passwd", "_.__etc_passwd.csp"},
        {"a/b\\c", "a_b_c.csp"},
        {"..", ""},
        {"  . ", ""},
        {"", ""},
        {"x..y", "x._y.csp"},
        {"tab\there", "tab_here.csp"},
        {"Default Compiler Setup", "Default Compiler Setup.csp"},
    };
    for (const Row& r : rows) EXPECT_EQ(compiler_preset_file_name(r.name), r.file) << r.name;
    // A folder that already ends in a slash gets no second one. An unusable name gives an empty
    // path, not the bare folder.
    EXPECT_EQ(compiler_preset_path("/data/Compiler/", "../x"), "/data/Compiler/_x.csp");
    EXPECT_EQ(compiler_preset_path("/data/Compiler", ".."), "");
}

TEST(CompilerPresets, ListedByTitleSortedWithoutCase) {
    test::TempDir dir;
    // The ending is matched without regard to case and dropped from the title, so "Alpha.CSP" is
    // listed as "Alpha". "delta.csp.tmp" does not end in .csp and is left out.
    for (const char* f : {"beta.csp", "Alpha.CSP", "gamma.csp", "notes.txt", "delta.csp.tmp"})
        test::write_file(dir / f, std::string(15, '\0'));
    // A directory must not be listed, even with the right ending.
    std::filesystem::create_directory(dir / "folder.csp");
    const std::vector<std::string> want = {"Alpha", "beta", "gamma"};
    EXPECT_EQ(list_compiler_presets(dir.path().string()), want);
    EXPECT_TRUE(list_compiler_presets((dir / "missing").string()).empty());
}

TEST(CompilerPresets, SaveAsksBeforeOverwritingAndLoadsBack) {
    test::TempDir dir;
    DefaultSetupGuard guard;
    const std::string folder = dir.path().string();
    COMPILER_SETUP first = sample_setup();
    {
        // The recorder answers No to any question. The first save finds no file and asks nothing;
        // only the second one brings up a box.
        test::BoxRecorder rec(IDNO);
        EXPECT_EQ(save_compiler_preset(folder, "Bass", first), PresetSaveResult::saved);
        EXPECT_TRUE(rec.boxes.empty());

        COMPILER_SETUP second = first;
        // Differs from the 14 in the first block, so the file comparison below proves that
        // declining wrote nothing.
        second.compile_kind = 2;
        EXPECT_EQ(save_compiler_preset(folder, "Bass", second), PresetSaveResult::declined);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].kind, BoxKind::question);
        EXPECT_EQ(rec.boxes[0].text, "A preset with this name already exists, overwrite?");
        EXPECT_EQ(test::read_file(dir / "Bass.csp"), bytes_of(first));
    }
    {
        test::BoxRecorder rec(IDYES);
        first.compile_kind = 2;
        EXPECT_EQ(save_compiler_preset(folder, "Bass", first), PresetSaveResult::saved);
        EXPECT_EQ(rec.boxes.size(), 1u);
    }
    COMPILER_SETUP loaded{};
    EXPECT_EQ(load_compiler_preset(folder, "Bass", loaded), 0);
    EXPECT_EQ(loaded.compile_kind, 2);
    EXPECT_EQ(list_compiler_presets(folder), std::vector<std::string>{"Bass"});
}

TEST(CompilerPresets, SavingTheDefaultNameReplacesTheDefaultAtOnce) {
    test::TempDir dir;
    DefaultSetupGuard guard;
    g_default_compiler_setup = COMPILER_SETUP{};
    test::BoxRecorder rec;
    const COMPILER_SETUP s = sample_setup();
    // The name is matched without regard to case, and the default in memory changes with the save,
    // with no load in between.
    EXPECT_EQ(save_compiler_preset(dir.path().string(), "default compiler setup", s), PresetSaveResult::saved);
    EXPECT_EQ(std::memcmp(&g_default_compiler_setup, &s, sizeof s), 0);
    // Another name leaves the default alone.
    COMPILER_SETUP other = s;
    other.compile_kind = 5;
    EXPECT_EQ(save_compiler_preset(dir.path().string(), "Other", other), PresetSaveResult::saved);
    EXPECT_EQ(g_default_compiler_setup.compile_kind, 14);
}

TEST(CompilerPresets, UnusableNameAndFailedLoadAreReported) {
    test::TempDir dir;
    test::BoxRecorder rec;
    const COMPILER_SETUP original = sample_setup();
    EXPECT_EQ(save_compiler_preset(dir.path().string(), "..", original), PresetSaveResult::failed);
    ASSERT_EQ(rec.boxes.size(), 1u);
    // The text is "Unable to save ", the name ".." and a full stop, hence three dots.
    EXPECT_EQ(rec.boxes[0].text, "Unable to save ...");

    test::write_file(dir / "Broken.csp", "short");
    COMPILER_SETUP s = original;
    // A failed load both returns the code and shows the box, which is the second one after that of
    // the failed save.
    EXPECT_EQ(load_compiler_preset(dir.path().string(), "Broken", s), ERR_USE_ERROR_STRING);
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[1].kind, BoxKind::warning);
    EXPECT_EQ(rec.boxes[1].text, "Invalid compiler setup file.");
    EXPECT_EQ(std::memcmp(&s, &original, sizeof s), 0);
}

TEST(CompilerPresets, StartUpReadsTheDefaultFileWhenPresent) {
    test::TempDir dir;
    DefaultSetupGuard guard;
    const std::string folder = dir.path().string();
    test::BoxRecorder rec;

    g_default_compiler_setup = COMPILER_SETUP{};
    EXPECT_EQ(load_default_compiler_setup(folder), 0);  // no file: nothing to do
    EXPECT_EQ(bytes_of(g_default_compiler_setup), std::string(15, '\0'));

    // A short default file is reported and the default stays as it was.
    g_default_compiler_setup = sample_setup();
    // Ten bytes are fewer than the 15 needed. Their value 5 differs from the sample's first bytes,
    // so a partial copy would show.
    test::write_file(dir / DEFAULT_COMPILER_SETUP_FILE, std::string(10, '\x05'));
    EXPECT_EQ(load_default_compiler_setup(folder), ERR_USE_ERROR_STRING);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "Invalid compiler setup file.");
    EXPECT_EQ(bytes_of(g_default_compiler_setup), bytes_of(sample_setup()));

    COMPILER_SETUP on_disk = sample_setup();
    // 77 in place of the sample's 9999 shows that the value came from the file and not from the
    // default set above.
    on_disk.bend_slope_threshold = 77;
    test::write_file(dir / DEFAULT_COMPILER_SETUP_FILE, bytes_of(on_disk));
    EXPECT_EQ(load_default_compiler_setup(folder), 0);
    EXPECT_EQ(+g_default_compiler_setup.bend_slope_threshold, 77);
    // Still the one box from the short file, as a successful load shows none.
    EXPECT_EQ(rec.boxes.size(), 1u);
}
