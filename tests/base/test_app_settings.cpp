/*
 * Loads and saves small settings files through CAppSettings and checks both the text and the
 * variables its bindings point at. Those variables are process-wide and outlive any one
 * CAppSettings, so the fixture first loads a file that does not exist, which puts every key back
 * to its default before each test. A table read from the test data is the reference for key order,
 * types and defaults, and a deliberately simple parser reads saved files back without using the
 * code under test. The folder defaults depend on an environment variable, which the fixture
 * replaces and later restores.
 */
#include "core/base/CAppSettings.h"
#include "core/base/program_folder.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const char* const kProgramFolder = "/opt/vorbel rozavediradi/";
// Pasted in place of {data} in the expected table, closing slash included. The space in the name
// checks that paths with blanks survive saving.
const char* const kDataRoot = "/home/me/vorbel data/";

struct ExpectedKey {
    std::string section, key, type, value;
};

// The key tables as the documentation gives them, read independently of the code.
std::vector<ExpectedKey> expected_keys() {
    // If the file cannot be opened the loop reads nothing and the result is empty, which the row
    // count check in the first test then reports.
    std::ifstream in(std::string(VORBEL_TEST_DATA) + "/settings_defaults.tsv");
    std::vector<ExpectedKey> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            f.push_back(line.substr(start, tab - start));
        // The text after the last tab is added outside the loop, so a row that ends in a tab still
        // has four fields, the last one an empty default.
        f.push_back(line.substr(start));
        // Blank or incomplete lines are not key rows.
        if (f.size() != 4) continue;
        const auto at = f[3].find("{data}");
        // 6 is the length of "{data}"; only the first occurrence in a value is replaced.
        if (at != std::string::npos) f[3].replace(at, 6, kDataRoot);
        rows.push_back({f[0], f[1], f[2], f[3]});
    }
    return rows;
}

// A plain reading of a written file: section -> key -> value, and the header order.
struct WrittenFile {
    // Headers in file order, repeats included, so comparing this list also shows a section written
    // twice.
    std::vector<std::string> sections;
    std::map<std::string, std::map<std::string, std::string>> values;
    // Counts every key line. The maps above would hide a duplicate key, but this count would not.
    int key_lines = 0;
};

WrittenFile parse_written(const std::string& text) {
    WrittenFile w;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        // getline removes the LF and leaves the CR, so even a blank line must arrive as a single
        // CR. The check does not stop the parsing, so all bad lines are reported.
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << "line without CR LF: " << line;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.front() == '[') {
            // Drops both brackets: "[MIDI]" has 6 characters, so 4 are taken from index 1.
            section = line.substr(1, line.size() - 2);
            w.sections.push_back(section);
            continue;
        }
        // Splits at the first equals sign only, so a value such as "My Song = 2" keeps its own.
        const auto eq = line.find('=');
        w.values[section][line.substr(0, eq)] = line.substr(eq + 1);
        ++w.key_lines;
    }
    return w;
}

class AppSettings : public ::testing::Test {
protected:
    void SetUp() override {
        // Both roots must be in place before the load below, since that is when the folder
        // defaults are worked out.
        set_program_folder(kProgramFolder);
        const char* home = std::getenv("VORBEL_HOME");
        // The text is copied before setenv, which may invalidate the pointer getenv returned.
        saved_home = home ? home : "";
        setenv("VORBEL_HOME", kDataRoot, 1);
        settings.load((dir / "none" / "Settings.ini").string());  // every key to its default
    }
    void TearDown() override {
        set_program_folder("");
        // An unset variable and an empty one are both remembered as empty text, and both end up
        // unset here.
        if (saved_home.empty())
            unsetenv("VORBEL_HOME");
        else
            setenv("VORBEL_HOME", saved_home.c_str(), 1);
    }

    std::string saved_home;

    test::TempDir dir;
    CAppSettings settings;
};

TEST_F(AppSettings, SavingUnchangedDefaultsWritesEveryKeyExactlyAsTheTablesGiveIt) {
    const auto expected = expected_keys();
    // These two are ASSERTs because the loop below indexes both lists with the same i.
    ASSERT_EQ(expected.size(), 733u);
    ASSERT_EQ(settings.bindings().size(), 733u);

    // Binding order, sections and types follow the tables row by row.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const SETTING_BINDING& b = *settings.bindings()[i];
        const ExpectedKey& e = expected[i];
        EXPECT_EQ(b.section, e.section) << e.key;
        EXPECT_EQ(b.key, e.key);
        // Any type word other than "int" and "colour" counts as a string.
        const SETTING_TYPE type = e.type == "int" ? SETTING_TYPE_INT
                                  : e.type == "colour" ? SETTING_TYPE_COLOR
                                                       : SETTING_TYPE_STRING;
        EXPECT_EQ(b.type, type) << e.key;
    }

    const std::string path = (dir / "Settings.ini").string();
    ASSERT_TRUE(settings.save(path));
    const WrittenFile w = parse_written(test::read_file(path));
    // Together with the lookups below, the count shows that no extra keys were written.
    EXPECT_EQ(w.key_lines, 733);
    for (const ExpectedKey& e : expected) {
        const auto sec = w.values.find(e.section);
        ASSERT_NE(sec, w.values.end()) << e.section;
        const auto key = sec->second.find(e.key);
        ASSERT_NE(key, sec->second.end()) << e.section << "/" << e.key;
        EXPECT_EQ(key->second, e.value) << e.section << "/" << e.key;
    }
    // Sections are written alphabetically without regard to case: "Metronome" comes before "MIDI",
    // which a plain byte comparison would reverse.
    EXPECT_EQ(w.sections,
              (std::vector<std::string>{
                  "Chord Preview Settings", "Chord Recognition", "Chord Voicing Editor", "Composer", "Custom Controls",
                  "Dialog Boxes", "Don't Show", "Editing", "Event List View", "Event Lists", "File IO", "Filenames",
                  "Folders", "Global Settings", "Harmony Composer", "Looping", "Measures", "Measures View",
                  "Metronome", "MIDI", "MIDI File Export", "MIDI File Import", "MIDI Input Ports", "MIDI Output Ports",
                  "Piano Roll", "Piano Roll View", "Progression Composer", "Punch", "Recording", "Sequencer", "Song",
                  "Style Builder", "Style Editor", "Styles", "Tracks", "Tracks View", "Transport", "Undo",
                  "Version 4"}));
}

// The variables hold their defaults from the start, before any load (other code may
// read them early); only the texts computed at bind time start empty.
TEST_F(AppSettings, VariablesStartWithTheDefaultsTheyLoadWith) {
    // Untouched instances give the initial values, while the bound globals already hold what the
    // fixture's load put there.
    static const SETTINGS_VALUES fresh;
    static const CHORD_PREVIEW_VALUES fresh_preview;
    const auto* base = reinterpret_cast<const char*>(&g_settings_values);
    const auto* preview = reinterpret_cast<const char*>(&g_chord_preview_values);
    int compared = 0;
    for (const auto& b : settings.bindings()) {
        const auto* addr = static_cast<const char*>(b->address);
        const void* start = nullptr;
        // A binding gives only an address, so its place in the fresh instance is found by offset:
        // a variable 40 bytes into g_settings_values is compared with the one 40 bytes into fresh.
        if (addr >= base && addr < base + sizeof(SETTINGS_VALUES))
            start = reinterpret_cast<const char*>(&fresh) + (addr - base);
        else if (addr >= preview && addr < preview + sizeof(CHORD_PREVIEW_VALUES))
            start = reinterpret_cast<const char*>(&fresh_preview) + (addr - preview);
        else
            continue;  // the piano roll's separate integers are checked below
        ++compared;
        switch (b->type) {
        case SETTING_TYPE_INT:
            EXPECT_EQ(*static_cast<const std::int32_t*>(start), *static_cast<const std::int32_t*>(b->address)) << b->key;
            break;
        case SETTING_TYPE_COLOR:
            EXPECT_EQ(*static_cast<const COLORREF*>(start), *static_cast<const COLORREF*>(b->address)) << b->key;
            break;
        default: {
            const auto& s = *static_cast<const std::string*>(start);
            // These folder texts depend on the data root and the note filter is produced from a
            // table, so they have no fixed initial text. Other keys in "Folders" are still
            // compared.
            if (b->section == "Folders" && b->key.ends_with("_path")) EXPECT_EQ(s, "") << b->key;
            else if (b->key == "midi_input_note_translation_filter") EXPECT_EQ(s, "");
            else EXPECT_EQ(s, *static_cast<const std::string*>(b->address)) << b->key;
        }
        }
    }
    // Guards against the loop skipping bindings unnoticed: only 8 of the 733 may lie outside the
    // two structures.
    EXPECT_EQ(compared, 733 - 8);
    // The face name is a character array, which none of the cases above can compare.
    EXPECT_EQ(std::string(fresh.mixer_text_font.lfFaceName), "Arial");
    EXPECT_EQ(fresh.mixer_text_font.lfHeight, -9);
    EXPECT_EQ(fresh.mixer_text_font.lfWeight, 400);
    EXPECT_EQ(piano_roll_top_note, 71);
    EXPECT_EQ(piano_roll_stored_controller_height, 127);
}

TEST_F(AppSettings, LoadChangeSaveLoadRoundTripsEveryKindOfSetting) {
    const std::string path = (dir / "Settings.ini").string();
    // Keys of other program generations survive, in bound and unbound sections.
    test::write_file(path, "[Song]\nsong_from_the_future = 42 \n[Version 7]\nshiny=yes\n[MIDI]\n"
                           "  midi_input_transpose  =  -3  \n");
    settings.load(path);
    // Blanks around the key, the equals sign and the value are ignored.
    EXPECT_EQ(g_settings_values.midi_input_transpose, -3);

    // A reference to the global itself, so the changes below are what save writes and the later
    // reset clears the real variables.
    SETTINGS_VALUES& v = g_settings_values;
    v.composer_replay_after_compose = 0;
    v.tracks_view_grid_color = RGB(0x12, 0xAB, 0xEF);
    v.song_default_filename = "My Song = 2";
    v.tracks_view_window_placement.rcNormalPosition.bottom = 768;
    v.tracks_view_window_placement.showCmd = 3;
    g_chord_preview_values.chord_musician = "Nylon Guitar";
    piano_roll_top_note = 90;
    *midi_output_port_setting(4) = "Loopback 5";
    g_input_note_map[60] = 61;
    v.mixer_text_font.lfItalic = 1;
    // Only the font record is changed, not the separate face name string. The last check of this
    // test shows that saving takes the record's name and loading fills both.
    std::strcpy(v.mixer_text_font.lfFaceName, "DejaVu Sans");
    ASSERT_TRUE(settings.save(path));

    const std::string text = test::read_file(path);
    EXPECT_NE(text.find("tracks_view_window_placement.rcNormalPosition.bottom=768\r\n"), std::string::npos);
    // The unknown key's value was read with a trailing blank and is written back trimmed.
    EXPECT_NE(text.find("song_from_the_future=42\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n[Version 7]\r\nshiny=yes\r\n"), std::string::npos);
    // Colours are written as red, green, blue in lower-case hex, although a COLORREF holds red in
    // its lowest byte (0xEFAB12 here).
    EXPECT_NE(text.find("tracks_view_grid_color=#12abef\r\n"), std::string::npos);

    // Forget everything, then load what was written.
    v = SETTINGS_VALUES{};
    g_chord_preview_values = CHORD_PREVIEW_VALUES{};
    // Cleared so that the 90 expected below can only come from the file.
    piano_roll_top_note = 0;
    // A second object has none of the first one's state, so the values must come through the file.
    CAppSettings again;
    again.load(path);
    EXPECT_EQ(v.composer_replay_after_compose, 0);
    EXPECT_EQ(v.tracks_view_grid_color, RGB(0x12, 0xAB, 0xEF));
    EXPECT_EQ(v.song_default_filename, "My Song = 2");
    EXPECT_EQ(v.tracks_view_window_placement.rcNormalPosition.bottom, 768);
    EXPECT_EQ(v.tracks_view_window_placement.showCmd, 3);
    EXPECT_EQ(v.midi_input_transpose, -3);
    EXPECT_EQ(g_chord_preview_values.chord_musician, "Nylon Guitar");
    EXPECT_EQ(piano_roll_top_note, 90);
    // Port index 4 counts from zero and is therefore the variable numbered 05.
    EXPECT_EQ(v.midi_output_port_05, "Loopback 5");
    EXPECT_EQ(g_input_note_map[60], 61);
    // The neighbour still maps to itself, so the change to entry 60 did not shift the list.
    EXPECT_EQ(g_input_note_map[61], 61);
    EXPECT_EQ(v.mixer_text_font.lfItalic, 1);
    EXPECT_STREQ(v.mixer_text_font.lfFaceName, "DejaVu Sans");
    EXPECT_EQ(v.mixer_text_font_lfFaceName, "DejaVu Sans");
}

TEST_F(AppSettings, NoteTranslationTextReadsIntoTheTable) {
    // Position in the text is the incoming note and the number there is its translation. A number
    // that is rejected still uses up its position: in "300 7" entry 0 stays 0 and entry 1 becomes
    // 7. Reading "-4" again from its digits would wrongly put 4 in entry 1 and 9 in entry 2.
    struct Row {
        const char* text;
        std::map<int, int> entries;  // entries that differ from identity
    } rows[] = {
        {"5 6", {{0, 5}, {1, 6}}},
        {"", {}},
        // Numbers outside 0-127 leave their entry as it was; the index still moves on.
        {"300 7", {{1, 7}}},
        // A signed number is read once, not again from its digits.
        {"-4 9", {{1, 9}}},
        // Separators other than blanks and a sign after the first number are skipped.
        {"10,11;-12 x13", {{0, 10}, {1, 11}, {2, 12}, {3, 13}}},
        {"99999999999999999999 100", {{1, 100}}},
    };
    const std::string path = (dir / "Settings.ini").string();
    for (const Row& r : rows) {
        test::write_file(path, std::string("[MIDI]\nmidi_input_note_translation_filter=") + r.text + "\n");
        // All rows share one global table, so each load must first return it to identity.
        // Otherwise the 5 and 6 of the first row would still be there for the empty text.
        settings.load(path);
        for (int i = 0; i < 128; ++i) {
            const auto it = r.entries.find(i);
            EXPECT_EQ(g_input_note_map[i], it == r.entries.end() ? i : it->second) << '"' << r.text << "\" entry " << i;
        }
    }

    // Saved back as exactly 128 numbers.
    test::write_file(path, "[MIDI]\nmidi_input_note_translation_filter=5 6\n");
    settings.load(path);
    settings.save(path);
    std::string expected = "midi_input_note_translation_filter=5 6";
    // Entries the text did not mention are saved with their identity values, giving 5 6 2 3 and so
    // on up to 127.
    for (int i = 2; i < 128; ++i) expected += " " + std::to_string(i);
    EXPECT_NE(test::read_file(path).find(expected + "\r\n"), std::string::npos);
}

TEST_F(AppSettings, MixerFontKeysFillTheFontRecord) {
    const std::string path = (dir / "Settings.ini").string();
    // 30 ASCII characters and a two-byte character that would straddle the 31-byte limit.
    const std::string long_face = std::string(30, 'F') + "\xC3\xA9" + "tail";
    test::write_file(path, "[Style Editor]\nmixer_text_font_lfHeight=-13\nmixer_text_font_lfWeight=700\n"
                           "mixer_text_font_lfItalic=257\nmixer_text_font_lfCharSet=-1\n"
                           "mixer_text_font_lfFaceName=" + long_face + "\n");
    settings.load(path);
    const LOGFONT& f = g_settings_values.mixer_text_font;
    EXPECT_EQ(f.lfHeight, -13);
    EXPECT_EQ(f.lfWeight, 700);
    // Italic and character set are single bytes in the record: 257 - 256 = 1, and -1 wraps to 255.
    EXPECT_EQ(f.lfItalic, 1);
    EXPECT_EQ(f.lfCharSet, 255);
    EXPECT_EQ(std::string(f.lfFaceName), std::string(30, 'F'));

    settings.save(path);
    const std::string text = test::read_file(path);
    // Saving writes what the record holds after narrowing and cutting, not the text that was
    // loaded.
    EXPECT_NE(text.find("mixer_text_font_lfItalic=1\r\n"), std::string::npos);
    EXPECT_NE(text.find("mixer_text_font_lfCharSet=255\r\n"), std::string::npos);
    EXPECT_NE(text.find("mixer_text_font_lfFaceName=" + std::string(30, 'F') + "\r\n"), std::string::npos);
}

// The user's folders default to the data root, never to the program folder, which an
// installed program cannot write.
TEST_F(AppSettings, DefaultedFoldersFollowTheDataRoot) {
    const std::string path = (dir / "Settings.ini").string();
    test::write_file(path, "[Folders]\nriff_path=/home/me/riffs/\n");
    // Changed after the fixture's load, so the next load has to read the variable again. The
    // missing closing slash is supplied when the folder names are added. TearDown restores the
    // variable.
    setenv("VORBEL_HOME", "/moved/here", 1);
    settings.load(path);
    EXPECT_EQ(g_settings_values.song_path, "/moved/here/Songs/");
    EXPECT_EQ(g_settings_values.m2s_template_path, "/moved/here/Templates/MIDI To Style/");
    // A path given in the file is kept and does not move with the data root.
    EXPECT_EQ(g_settings_values.riff_path, "/home/me/riffs/");
    // This default is a relative piece, so it does not get the root in front.
    EXPECT_EQ(g_settings_values.convert_drum_styles_relative_folder, "/Converted Styles/");
}

// The numbers count from 0 while the variable names count from 01, so 0 to 31 are valid and
// anything outside gives null, which callers must check before use.
TEST_F(AppSettings, ChordPreviewAndPortKeysAreReachableByNumber) {
    EXPECT_EQ(midi_input_port_setting(0), &g_settings_values.midi_input_port_01);
    EXPECT_EQ(midi_input_port_setting(31), &g_settings_values.midi_input_port_32);
    EXPECT_EQ(midi_output_port_setting(9), &g_settings_values.midi_output_port_10);
    EXPECT_EQ(midi_input_port_setting(32), nullptr);
    EXPECT_EQ(midi_output_port_setting(-1), nullptr);
}

}  // namespace
