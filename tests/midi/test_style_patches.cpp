/*
 * Checks the style patch table on its way from file text to records and back, then the lookups,
 * the automatic device set-up and the shipped files that build on it. Most tests write text into
 * the test folder, read it into g_style_patch_table and compare records, return codes and the
 * message boxes that were shown. The table, the devices and the port map are globals, so the order
 * of calls within a test matters: devices are loaded before a lookup that may add a patch, and a
 * file is read before it is saved. patch_line builds the input lines, and its defaults decide
 * which expected values stand out.
 */
#include "devices_fixture.h"

#include "core/base/error_codes.h"
#include "core/midi/device_tables.h"
#include "core/midi/device_text.h"
#include "core/midi/style_patch_lookups.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <map>

using namespace test;
using ::testing::ElementsAre;
using ::testing::StartsWith;
using ::testing::HasSubstr;

namespace {

std::string name_of(const STYLE_PATCH& p) { return std::string(devtext::field_text(p.name, sizeof p.name)); }
std::string suggested_of(const STYLE_PATCH& p) {
    return std::string(devtext::field_text(p.suggested_track_name, sizeof p.suggested_track_name));
}
// Goes by count and not by the size of the array, because an allocated table has all its slots
// whether or not they are in use.
std::vector<std::string> table_names() {
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < g_style_patch_table.count; ++i) names.push_back(name_of(g_style_patch_table.records[i]));
    return names;
}
bool identity_map(const STYLE_PATCH& p) {
    for (int n = 0; n < 128; ++n)
        if (p.drum_key_map[n] != n) return false;
    return true;
}

// A style patch line of `fields` fields (158 is whole), with fields replaced by number (1-based).
std::string patch_line(const std::string& name, std::size_t fields = 158, std::map<int, std::string> set = {}) {
    // The fields add up as 4 + 16 + 10 + 128 = 158: name, suggested name, drum flag and port, then
    // channels in 5 to 20, single values in 21 to 30, and the key map in 31 to 158. Key n is
    // therefore field 31 + n.
    std::vector<std::string> f = {name, "(V) " + name, "0", "0"};
    for (int ch = 0; ch < 16; ++ch) f.push_back("1");
    // Fields 21 to 30 in order: bank, program, the note used by old drum piece lines, level,
    // velocity, pan, reverb, chorus, bass player flag and instrument type.
    for (const char* v : {"16384", "5", "0", "90", "0", "64", "0", "0", "0", "0"}) f.push_back(v);
    for (int n = 0; n < 128; ++n) f.push_back(std::to_string(n));
    // Replacement comes before the cut to `fields`, so a number must lie from 1 to 158, and a
    // value set beyond the cut is lost.
    for (const auto& [field, value] : set) f[static_cast<std::size_t>(field - 1)] = value;
    f.resize(fields);
    std::string line;
    for (std::size_t i = 0; i < f.size(); ++i) line += (i ? "," : "") + f[i];
    return line + "\n";
}

class StylePatches : public DevicesTest {
protected:
    std::string table_file() const { return in_dir("stypatch.ini"); }
    // A null name makes the reader use the standard file, which is why the text must be put under
    // exactly "stypatch.ini".
    int read_text(const std::string& text) {
        put("stypatch.ini", text);
        return read_style_patch_table(nullptr);
    }
};

TEST_F(StylePatches, MissingFileGivesAnEmptyTableWithoutEvenTheDrumKit) {
    // A missing file counts as success and shows no message, but it leaves the table without an
    // array. That differs from an empty file, which yields the built-in kit.
    EXPECT_EQ(read_style_patch_table(nullptr), 1);
    EXPECT_FALSE(g_style_patch_table.has_array());
    EXPECT_EQ(g_style_patch_table.count, 0u);
    init_style_patch_table();  // start-up gives it an empty array of all slots
    EXPECT_EQ(g_style_patch_table.records.size(), MAX_STYLE_PATCHES);
    EXPECT_EQ(g_style_patch_table.count, 0u);
    EXPECT_TRUE(boxes->boxes.empty());
}

TEST_F(StylePatches, WhichLinesBecomeRecords) {
    std::string crlf = patch_line("Crlf");
    // Puts the carriage return just before the final line feed. It must not end up as part of the
    // last key map field.
    crlf.insert(crlf.size() - 1, "\r");
    // The expected names end with the built-in kit, which the reader appends unless the file
    // already holds one. The short lines mark two limits: 30 fields reach up to the key map, while
    // 12 stop after 8 of the 16 channels.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> names;
    } cases[] = {
        {"comments and empty lines", "; only a comment\n\n,,,\n", {"Standard Drum Kit"}},
        {"first of two equal names wins", patch_line("A", 158, {{22, "1"}}) + patch_line("A", 158, {{22, "2"}}),
         {"A", "Standard Drum Kit"}},
        {"names compare case-sensitively", patch_line("Standard Drum Kit") + patch_line("standard drum kit"),
         {"Standard Drum Kit", "standard drum kit"}},
        {"30 fields make a record, 29 do not", patch_line("Thirty", 30) + patch_line("TwentyNine", 29),
         {"Thirty", "Standard Drum Kit"}},
        {"channel fields ending early", patch_line("Short", 12), {"Standard Drum Kit"}},
        {"a CRLF file", crlf, {"Crlf", "Standard Drum Kit"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(read_text(c.text), 1) << c.what;
        EXPECT_EQ(table_names(), c.names) << c.what;
    }
    // The later of the two drum kit spellings is the drum kit entry: no built-in one is added.
    read_text(patch_line("A", 158, {{22, "1"}}) + patch_line("A", 158, {{22, "2"}}));
    // Program 1 comes from the first line, so the second "A" was dropped and did not overwrite it.
    EXPECT_EQ(g_style_patch_table.records[0].program, 1);
    read_text(patch_line("Thirty", 30));
    // A line of 30 fields carries no key map, and each key must then map to itself rather than to
    // 0.
    EXPECT_TRUE(identity_map(g_style_patch_table.records[0]));

    // The file gave one record, so index 1 is the kit that the reader added.
    const STYLE_PATCH& kit = g_style_patch_table.records[1];
    EXPECT_EQ(suggested_of(kit), "(V) Standard Drum Kit");
    EXPECT_EQ(kit.is_drum, 1u);
    EXPECT_EQ(kit.port, 0);
    // Channels are numbered from 0, so index 9 is MIDI channel 10, the General MIDI drum channel.
    for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(kit.channels[ch], ch == 9 ? 1 : 0);
    EXPECT_EQ(kit.bank, 16384u);
    EXPECT_EQ(kit.level, 90);
    EXPECT_EQ(kit.pan, 64);
    EXPECT_EQ(kit.reverb, 32);
    EXPECT_EQ(kit.instrument_type, 1);
    EXPECT_TRUE(identity_map(kit));
    EXPECT_TRUE(boxes->boxes.empty());
}

TEST_F(StylePatches, EveryFieldIsClampedOnRead) {
    const std::string long_name(70, 'n');
    const std::string suggested(64, 's');
    // Each replaced field lies outside its range, mostly just past or far past one end, so the
    // expected values below are the limits themselves.
    ASSERT_EQ(read_text(patch_line(long_name, 158,
                                   {{2, suggested}, {3, "5"}, {4, "40"}, {5, "-3"}, {6, "7"}, {21, "20000"},
                                    {22, "300"}, {24, "200"}, {25, "-300"}, {26, "999"}, {27, "-1"}, {28, "129"},
                                    {29, "2"}, {30, "15"}, {31, "200"}, {32, "-5"}}) +
                        patch_line("Type", 158, {{25, "-12"}, {30, "14"}})),
              1);
    const STYLE_PATCH& p = g_style_patch_table.records[0];
    // The two text fields differ in length: the name keeps 64 of its 70 characters, the suggested
    // name 63 of its 64.
    EXPECT_EQ(name_of(p), long_name.substr(0, 64));
    EXPECT_EQ(suggested_of(p), suggested.substr(0, 63));
    EXPECT_EQ(p.is_drum, 1u);
    EXPECT_EQ(p.port, 31);
    // Channel flags become 0 or 1: -3 gives 0 and 7 gives 1.
    EXPECT_EQ(p.channels[0], 0);
    EXPECT_EQ(p.channels[1], 1);
    EXPECT_EQ(p.bank, 16384u);
    EXPECT_EQ(p.program, 128);
    EXPECT_EQ(p.level, 128);
    EXPECT_EQ(p.velocity, -127);
    EXPECT_EQ(p.pan, 128);
    EXPECT_EQ(p.reverb, 0);
    EXPECT_EQ(p.chorus, 128);
    EXPECT_EQ(p.is_bass_player, 1);
    // An instrument type out of range falls back to 0 instead of the nearest limit. Type 15 gives
    // 0, while 14 in the second record is kept.
    EXPECT_EQ(p.instrument_type, 0);
    // Key map entries are limited to 0 to 127, unlike program or level, which may reach 128: 200
    // gives 127 and -5 gives 0.
    EXPECT_EQ(p.drum_key_map[0], 127);
    EXPECT_EQ(p.drum_key_map[1], 0);
    EXPECT_EQ(p.drum_key_map[2], 2);
    const STYLE_PATCH& q = g_style_patch_table.records[1];
    // A negative velocity is a valid value, so -12 passes through unchanged.
    EXPECT_EQ(q.velocity, -12);
    EXPECT_EQ(q.instrument_type, 14);
}

TEST_F(StylePatches, LegacyDrumPieceLinesSetTheKitMapForEveryRecord) {
    // A short line named after a drum piece is a key map setting and not a patch. The piece gives
    // the key and field 23 the note: "Loose Kick" is key 35 and now plays 36, "tight snare" is key
    // 40 and plays 300 - 256 = 44.
    ASSERT_EQ(read_text(patch_line("Piano") + patch_line("Loose Kick", 30, {{23, "36"}}) +
                        patch_line("tight snare", 31, {{23, "300"}})),  // a byte of 300 is 44
              1);
    EXPECT_THAT(table_names(), ElementsAre("Piano", "Standard Drum Kit"));
    // Both records must show the change, the one read before the drum piece lines and the built-in
    // kit added after them. Key 36 was not named and keeps its own note.
    for (const STYLE_PATCH* p : {&g_style_patch_table.records[0], &g_style_patch_table.records[1]}) {
        EXPECT_EQ(p->drum_key_map[35], 36) << name_of(*p);
        EXPECT_EQ(p->drum_key_map[40], 44) << name_of(*p);  // the note of "Tight Snare"
        EXPECT_EQ(p->drum_key_map[36], 36) << name_of(*p);
    }
    // Field 23 above 127 as a byte, or a whole key map, makes an ordinary record.
    ASSERT_EQ(read_text(patch_line("Loose Kick", 30, {{23, "200"}}) + patch_line("Tight Kick", 158, {{23, "5"}})), 1);
    EXPECT_THAT(table_names(), ElementsAre("Loose Kick", "Tight Kick", "Standard Drum Kit"));
}

TEST_F(StylePatches, TheTableHoldsAtMost219Records) {
    std::string text;
    for (int i = 0; i < 230; ++i) text += patch_line("P" + std::to_string(i));
    // The 11 lines past the limit are dropped and the read still succeeds.
    ASSERT_EQ(read_text(text), 1);
    EXPECT_EQ(g_style_patch_table.count, MAX_STYLE_PATCHES);
    EXPECT_EQ(name_of(g_style_patch_table.records[218]), "P218");  // no slot left for the built-in kit
}

TEST_F(StylePatches, RoundTripsTableAndBytes) {
    // The text includes the standard kit on purpose. Without it the reader would add one, and the
    // file written back would have a line more than the text.
    const std::string text = patch_line("Bass", 158, {{25, "-15"}, {29, "1"}, {30, "3"}}) +
                             patch_line("Kit", 158, {{3, "1"}, {33, "40"}}) + patch_line(STANDARD_DRUM_KIT);
    ASSERT_EQ(read_text(text), 1);
    // A copy is needed because the reads below fill the same global table again.
    const STYLE_PATCH_TABLE first = g_style_patch_table;
    EXPECT_EQ(first.records[0].velocity, -15);
    ASSERT_EQ(write_style_patch_table(nullptr, nullptr), 1);
    EXPECT_EQ(read_file(table_file()), text);
    ASSERT_EQ(read_style_patch_table(nullptr), 1);
    EXPECT_TRUE(g_style_patch_table == first);

    ASSERT_EQ(write_style_patch_table("Synth.spn", "My Synth"), 1);
    // The second argument becomes a comment line at the top. The search by device compares against
    // that line without regard to case, and the reader skips it.
    EXPECT_EQ(read_file(in_dir("Synth.spn")), ";My Synth\n" + text);
    std::string found;
    EXPECT_EQ(find_spn_file_for_device(found, "my synth"), 1);
    EXPECT_EQ(found, "Synth.spn");
    ASSERT_EQ(read_style_patch_table("Synth.spn"), 1);
    EXPECT_TRUE(g_style_patch_table == first);

    // A comma typed into a name must not shift the fields of the line.
    std::strcpy(g_style_patch_table.records[0].name, "Bass, Fingered");
    ASSERT_EQ(write_style_patch_table(nullptr, nullptr), 1);
    ASSERT_EQ(read_style_patch_table(nullptr), 1);
    // The comma is written as a space, which next to the existing one gives two. Left as it was,
    // it would split the name and move velocity out of field 25.
    EXPECT_EQ(name_of(g_style_patch_table.records[0]), "Bass  Fingered");
    EXPECT_EQ(g_style_patch_table.records[0].velocity, -15);
    EXPECT_TRUE(boxes->boxes.empty());
}

TEST_F(StylePatches, WritingAnEmptyTableDeletesAndFailuresKeepTheFile) {
    put("stypatch.ini", "old");
    put("Dev.spn", "old");
    // Gives the table an array but no records, the state in which writing removes the file and
    // reports success.
    g_style_patch_table.allocate();
    EXPECT_EQ(write_style_patch_table(nullptr, nullptr), 1);
    EXPECT_EQ(write_style_patch_table("Dev.spn", "Dev"), 1);
    EXPECT_FALSE(std::filesystem::exists(table_file()));
    EXPECT_FALSE(std::filesystem::exists(in_dir("Dev.spn")));

    // An empty text still yields one record. The table must not be empty here, or the write would
    // take the path that deletes the file.
    read_text("");  // just the built-in kit
    std::filesystem::remove(table_file());
    // A folder under the file's name makes the write fail. The file has to go first, since a
    // folder cannot be created while it exists.
    std::filesystem::create_directory(table_file());
    EXPECT_EQ(write_style_patch_table(nullptr, nullptr), 0);
    EXPECT_THAT(box_texts(), ElementsAre(StartsWith("Could not save style patch settings to " + table_file() + ".\n")));
}

TEST_F(StylePatches, AnUnreadableFileIsNotOverwrittenAtExitUnlessChanged) {
    std::filesystem::create_directory(table_file());  // exists, but reading it fails
    init_style_patch_table();
    ASSERT_EQ(boxes->boxes.size(), 2u);
    EXPECT_THAT(boxes->boxes[0].text, HasSubstr("Error reading"));
    EXPECT_EQ(boxes->boxes[1].text, "The file could not be read.");
    // Even after a failed read the table gets its array, so the program can go on and add patches.
    EXPECT_TRUE(g_style_patch_table.has_array());
    // Returns 1 although nothing is written. The table is empty, and saving it the normal way
    // would delete a file whose contents were never read.
    EXPECT_EQ(save_style_patch_table_at_exit(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(table_file()));  // not deleted as "empty"

    // Once the user adds a patch, exit saves again (here it fails, being a folder).
    g_style_patch_table.records[0] = make_default_style_patch("New");
    // The table now differs from what the failed read left behind, and that is enough to make the
    // save at exit go ahead.
    g_style_patch_table.count = 1;
    boxes->boxes.clear();
    EXPECT_EQ(save_style_patch_table_at_exit(), 0);
    EXPECT_THAT(box_texts(), ElementsAre(StartsWith("Could not save style patch settings to " + table_file() + ".\n")));

    // A file that reads normally is written at exit as usual.
    std::filesystem::remove(table_file());
    put("stypatch.ini", patch_line("Keep"));
    // A good read ends the state left by the failed one, so the exit save writes again without the
    // table having been changed.
    init_style_patch_table();
    EXPECT_EQ(save_style_patch_table_at_exit(), 1);
    // Reading "Keep" added the built-in kit, so the saved file has two lines. The lambda builds a
    // table with just that kit to get the text of the second one.
    EXPECT_EQ(read_file(table_file()), patch_line("Keep") + format_style_patch_table(
        [] { STYLE_PATCH_TABLE t; t.allocate(); t.records[0] = make_standard_drum_kit_patch(); t.count = 1; return t; }(),
        nullptr));
}

TEST_F(StylePatches, FindsTheExchangeFileOfADevice) {
    // Two files match "My Device": extension and title are compared without case, and trailing
    // spaces in the title are ignored. "b.spn" is created first, yet "a.SPN" must be found, so the
    // result does not follow the order of creation.
    put("b.spn", ";My Device  \n");
    put("a.SPN", ";my device\n");
    put("c.txt", ";My Device\n");
    put("d.spn", ";Other\n");
    // Starts with text in it to show that the search replaces the value on success and empties it
    // when no file matches.
    std::string found = "junk";
    EXPECT_EQ(find_spn_file_for_device(found, "My Device"), 1);
    EXPECT_EQ(found, "a.SPN");
    EXPECT_EQ(find_spn_file_for_device(found, "Other"), 1);
    EXPECT_EQ(found, "d.spn");
    EXPECT_EQ(find_spn_file_for_device(found, "Nobody"), 0);
    EXPECT_EQ(found, "");
}

TEST(DrumPieces, NotesAndNames) {
    struct {
        const char* name;
        int note;
    } cases[] = {{"loose kick", 35}, {"8\" Tom", 50},    {"14\" Tom", 45},     {"Mute High Conga", 62},
                 {"Belltree", 84},   {"Vibraslap", 58},  {"Hi Q", 27},         {"Kick", 255}};
    // The note lookup knows more names than the list of drum pieces: 8" Tom has a note but is no
    // drum piece name. An unknown name gives 255.
    for (const auto& c : cases) EXPECT_EQ(get_drum_piece_note(c.name), c.note) << c.name;
    EXPECT_EQ(is_drum_piece_name("TIGHT SNARE"), 1);
    EXPECT_EQ(is_drum_piece_name("8\" Tom"), 0);
    EXPECT_EQ(is_drum_piece_name("Mute High Conga"), 0);
    // A drum piece's note is used as an index into the 128 entries of a key map, so a listed piece
    // without a note would point outside it.
    for (const char* piece : drum_piece_names) EXPECT_NE(get_drum_piece_note(piece), 255) << piece;
}

// ---- lookups and the missing-patch flow

class StylePatchLookups : public DevicesTest {
protected:
    // Leaves "Fingered Bass" at index 0, "Nylon" at 1, "Kit" at 2 and the built-in kit at 3, so
    // the first patch a lookup adds gets index 4. Devices are loaded as well, because without them
    // a lookup refuses to add.
    void SetUp() override {
        DevicesTest::SetUp();
        put("stypatch.ini", patch_line("Fingered Bass", 158, {{29, "1"}, {30, "3"}}) +
                                patch_line("Nylon", 158, {{30, "6"}, {31, "9"}}) +
                                patch_line("Kit", 158, {{3, "1"}, {31, "9"}}));
        ASSERT_EQ(read_style_patch_table(nullptr), 1);
        ASSERT_EQ(read_devices_file(fixture_path("multi.ini").string()), ERR_NO_ERROR);
        // Changes the record through the table it is handed, as a user would in the dialog. The
        // tests then look for program 33 in the table itself.
        g_missing_style_patch_dialog = [this](STYLE_PATCH_TABLE& table, int index) {
            dialog_calls.push_back(index);
            table.records[static_cast<std::size_t>(index)].program = 33;  // what the user set
        };
    }
    void TearDown() override {
        // The hook holds a pointer to this test object and must be gone before the object is.
        g_missing_style_patch_dialog = nullptr;
        DevicesTest::TearDown();
    }
    std::vector<int> dialog_calls;
};

TEST_F(StylePatchLookups, PlainLookupsNeverAsk) {
    // The last argument decides what happens to a missing name: 0 only searches, 1 adds the patch
    // and opens the dialog.
    EXPECT_EQ(find_style_patch_index("Nylon", g_style_patch_table, 0), 1);
    EXPECT_EQ(find_style_patch_index("fingered bass", g_style_patch_table, 0), -1);
    // The result points into the table and is not a copy, so it stands for the slot and not for
    // the patch that was in it.
    EXPECT_EQ(find_style_patch("Kit", g_style_patch_table, 0), &g_style_patch_table.records[2]);
    EXPECT_EQ(find_style_patch("Nobody", g_style_patch_table, 0), nullptr);
    EXPECT_NE(get_style_patch_drum_map("Kit"), nullptr);
    // Field 31 was set to 9, so key 0 of this drum patch plays note 9.
    EXPECT_EQ(get_style_patch_drum_map("Kit")[0], 9);
    EXPECT_EQ(get_style_patch_drum_map("Nylon"), nullptr);  // a changed key map, but not a drum patch
    EXPECT_EQ(get_style_patch_drum_map("Nobody"), nullptr);
    // Instrument type 6 counts as a guitar and type 3 does not. A name that is not in the table
    // gives 0 without any question.
    EXPECT_EQ(is_guitar_style_patch("Nylon"), 1);
    EXPECT_EQ(is_guitar_style_patch("Fingered Bass"), 0);
    EXPECT_EQ(is_guitar_style_patch("Nobody"), 0);
    EXPECT_EQ(is_bass_player_style_patch("Fingered Bass"), 1);
    STYLE_PATCH_TABLE no_array;
    // Without an array there is no slot to add to, so even a call that may add returns -1 and
    // shows nothing.
    EXPECT_EQ(find_style_patch_index("Nylon", no_array, 1), -1);
    EXPECT_TRUE(boxes->boxes.empty());
    EXPECT_TRUE(dialog_calls.empty());
}

TEST_F(StylePatchLookups, AMissingNameIsAddedAndConfigured) {
    // Names compare with case, so "fingered bass" is missing although "Fingered Bass" is at index
    // 0.
    EXPECT_EQ(find_style_patch_index("fingered bass", g_style_patch_table, 1), 4);  // after the built-in kit
    EXPECT_THAT(dialog_calls, ElementsAre(4));
    ASSERT_EQ(g_style_patch_table.count, 5u);
    const STYLE_PATCH& p = g_style_patch_table.records[4];
    EXPECT_EQ(name_of(p), "fingered bass");
    EXPECT_EQ(suggested_of(p), "(V) fingered bass");
    // The program is the one set in the dialog. The other values checked here are the defaults of
    // a new patch, which shows that the dialog ran on a record already filled in.
    EXPECT_EQ(p.program, 33);
    EXPECT_EQ(p.bank, 0u);
    EXPECT_EQ(p.level, 90);
    EXPECT_EQ(p.pan, 64);
    EXPECT_EQ(p.reverb, 0);
    for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(p.channels[ch], 1);
    EXPECT_TRUE(identity_map(p));
    EXPECT_THAT(box_texts(), ElementsAre("The style patch 'fingered bass' is not present on your system. In the "
                                         "following dialog box, please set the proper device and patch information "
                                         "for this style patch."));

    // The bass test asks too; a name too long for the record finds its record afterwards.
    const std::string long_name(70, 'L');
    EXPECT_EQ(is_bass_player_style_patch(long_name), 0);
    // The record stores the name cut to its field. The search must allow for that, or the
    // 70-character name would never match and each call would add one more record.
    EXPECT_EQ(find_style_patch_index(long_name, g_style_patch_table, 1), 5);
    EXPECT_THAT(dialog_calls, ElementsAre(4, 5));
}

TEST_F(StylePatchLookups, NoDevicesOrAFullTableAddNothing) {
    free_device_tables();
    EXPECT_EQ(find_style_patch_index("New", g_style_patch_table, 1), -1);
    EXPECT_THAT(box_texts(), ElementsAre("You have no devices installed. Choose 'Configure MIDI Devices' from the "
                                         "'Devices' menu."));
    // Devices are loaded again so that the full table is the only reason left for the second
    // refusal.
    ASSERT_EQ(read_devices_file(fixture_path("multi.ini").string()), ERR_NO_ERROR);
    boxes->boxes.clear();
    // Raising the count is enough to make the table full. Here the lookup returns -1 without a
    // message.
    g_style_patch_table.count = MAX_STYLE_PATCHES;
    EXPECT_EQ(find_style_patch_index("New", g_style_patch_table, 1), -1);
    EXPECT_TRUE(boxes->boxes.empty());
    EXPECT_TRUE(dialog_calls.empty());
}

// ---- automatic set-up of a General MIDI device

class AutomaticSetUp : public DevicesTest {
protected:
    void SetUp() override {
        DevicesTest::SetUp();
        for (const char* f : {"master.ini", "General MIDI.spn"})
            std::filesystem::copy_file(shipped_devices_path(f), dir / f);
        g_style_patch_table.allocate();
        // A marker record: its presence afterwards tells whether an import replaced the table.
        g_style_patch_table.records[0] = make_default_style_patch("Keep Me");
        g_style_patch_table.count = 1;
    }
    // Replaces the fixture's recorder with hooks that give a fixed reply, so tests read `seen`
    // from here on and must not use `boxes`. Call it once per test, as a second call would put the
    // first set of hooks into `previous`.
    void answer(int reply, std::function<void()> on_question = nullptr) {
        boxes.reset();
        UiHooks h;
        h.box = [this, reply, on_question](BoxKind kind, const std::string& text) {
            seen.push_back(text);
            // Only questions get the chosen reply. Other boxes are just acknowledged, so a test
            // that answers no still gets through its messages.
            if (kind != BoxKind::question) return IDOK;
            // Runs before the reply is returned, which lets a test change files between the checks
            // made before the question and the work done after it.
            if (on_question) on_question();
            return reply;
        };
        previous = set_ui_hooks(std::move(h));
    }
    void TearDown() override {
        // The hooks hold a pointer to this object, so they are taken out before it goes away.
        set_ui_hooks(std::move(previous));
        DevicesTest::TearDown();
    }
    std::vector<std::string> seen;
    UiHooks previous;
};

TEST_F(AutomaticSetUp, DeviceNamesFromTheGivenName) {
    // A final "Drums" or "drums" is cut off, also before trailing spaces, but "DRUMS" is not. A
    // name with the word inside or twice stays whole. The drum name is always the instrument name
    // plus " Drums", so "Kit DRUMS" leads to "Kit DRUMS Drums".
    struct {
        const char* given;
        const char* instrument;
    } cases[] = {{"General MIDI Drums", "General MIDI"}, {"General MIDI  ", "General MIDI"},
                 {"Kit drums  ", "Kit"},                {"Kit DRUMS", "Kit DRUMS"},
                 {"Drums Extra", "Drums Extra"},        {"Synth Drums Drums", "Synth Drums Drums"}};
    for (const auto& c : cases) {
        std::string instrument, drums;
        split_gm_device_names(c.given, instrument, drums);
        EXPECT_EQ(instrument, c.instrument) << c.given;
        EXPECT_EQ(drums, std::string(c.instrument) + " Drums") << c.given;
    }
}

TEST_F(AutomaticSetUp, InstallsBothDevicesImportsThePatchesAndAssignsPort1) {
    answer(IDYES);
    // The name of either device stands for the pair: given the drum name, it installs the
    // instrument device first and the drum device second.
    EXPECT_EQ(configure_gm_device_automatically("General MIDI Drums"), 1);
    ASSERT_EQ(g_device_count, 2u);
    EXPECT_EQ(g_devices[0].name_view(), "General MIDI");
    EXPECT_EQ(g_devices[1].name_view(), "General MIDI Drums");
    // Channel index 9 goes to the drum device and the other 15 channels of the port to the
    // instrument device.
    for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(get_port_channel_device(0, ch), &g_devices[ch == 9 ? 1 : 0]) << ch;
    EXPECT_EQ(find_style_patch_index("Keep Me", g_style_patch_table, 0), -1);  // replaced by the device's patches
    EXPECT_GE(find_style_patch_index("Fingered Bass", g_style_patch_table, 0), 0);
    // One question before anything is changed and one closing message, with nothing in between
    // when all steps succeed.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_THAT(seen[0], HasSubstr("to use the General MIDI device on port 1."));
    EXPECT_EQ(seen[1], "VORBEL Rozavediradi has configured your MIDI devices.");

    // Already installed: nothing is added again. A listed device without data is filled in place.
    g_devices[1].kits.clear();
    seen.clear();
    EXPECT_EQ(configure_gm_device_automatically("General MIDI"), 1);
    EXPECT_EQ(g_device_count, 2u);
    // The eight kits come back from the catalogue into the existing entry, so the count stays at 2
    // and device indexes in the port map remain valid.
    EXPECT_EQ(g_devices[1].kits.size(), 8u);
    EXPECT_EQ(get_port_channel_device(0, 9), &g_devices[1]);
}

TEST_F(AutomaticSetUp, DeclinedOrNotQualifyingChangesNothing) {
    answer(IDNO);
    EXPECT_EQ(configure_gm_device_automatically("General MIDI"), 0);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(g_device_count, 0u);

    seen.clear();
    // Upper case "DRUMS" is not cut off, so the companion would have to be called "General MIDI
    // DRUMS Drums", which the catalogue does not list.
    EXPECT_EQ(configure_gm_device_automatically("General MIDI DRUMS"), 0);  // no companion, no question
    std::filesystem::remove(dir / "General MIDI.spn");
    EXPECT_EQ(configure_gm_device_automatically("General MIDI"), 0);  // no ".spn" file
    // Both refusals come before the question, so the user is not asked about a set-up that cannot
    // be done.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(g_style_patch_table.count, 1u);
}

TEST_F(AutomaticSetUp, AFailedImportKeepsTheOldPatchesButStillAssigns) {
    // The file must still exist when the device is checked, or no question would appear. Removing
    // it during the question makes the later import fail.
    answer(IDYES, [this] { std::filesystem::remove(dir / "General MIDI.spn"); });
    EXPECT_EQ(configure_gm_device_automatically("General MIDI"), 1);
    // A failed import leaves the table as it was instead of emptying it, and the set-up still goes
    // on to the port map and returns 1.
    EXPECT_THAT(table_names(), ElementsAre("Keep Me"));
    EXPECT_EQ(get_port_channel_device(0, 9), &g_devices[1]);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], "Could not import the General MIDI style patch table (General MIDI.spn).");
    EXPECT_EQ(seen[2], "VORBEL Rozavediradi has configured your MIDI devices.");
}

TEST_F(AutomaticSetUp, AMissingCatalogueEntryStopsWithAMessage) {
    // Listed in the header list, but the catalogue has no data for the drums.
    put("master.ini", "[Devices]\nGeneral MIDI,4,0\nGeneral MIDI Drums,4,1\n\n[General MIDI]\n16384,0,0,0,Piano\n");
    answer(IDYES);
    // The header list names both devices, which is enough for the question to be asked. The drum
    // data is looked for only after the yes, so the failure shows up as a message.
    EXPECT_EQ(configure_gm_device_automatically("General MIDI"), 0);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], "The data for the device General MIDI Drums was not found.");
    EXPECT_EQ(seen[2], "VORBEL Rozavediradi was unable to configure your MIDI devices.");
}

// ---- the defaults we ship

class ShippedDefaults : public DevicesTest {
protected:
    void SetUp() override {
        DevicesTest::SetUp();
        for (const auto& e : std::filesystem::directory_iterator(shipped_devices_path("")))
            std::filesystem::copy_file(e.path(), dir / e.path().filename());
        // Devices come first because the port map read below holds indexes into the device table.
        ASSERT_EQ(read_devices_file(g_devices_file_path), ERR_NO_ERROR);
        init_style_patch_table();
        ASSERT_EQ(read_port_channel_map(), ERR_NO_ERROR);
        // Stands in the set-up so that a warning from any of the three shipped files fails each
        // test of this class.
        EXPECT_TRUE(boxes->boxes.empty());
    }
};

TEST_F(ShippedDefaults, LoadWithoutWarningsAndWriteBackUnchanged) {
    ASSERT_EQ(g_device_count, 2u);
    const MIDI_DEVICE& gm = g_devices[0];
    const MIDI_DEVICE& drums = g_devices[1];
    EXPECT_EQ(gm.kind, DEVICE_INSTRUMENT);
    EXPECT_EQ(gm.patches.size(), 128u);
    // The two calls take their last arguments in opposite order: here program 33 comes before bank
    // 16384, while get_drum_note_names below takes the bank first.
    EXPECT_EQ(format_device_patch_name(0, 0, 33, 16384), "Electric Bass (finger)");
    EXPECT_EQ(drums.kind, DEVICE_DRUM);
    EXPECT_EQ(format_device_patch_name(5, 9, 0, 0), "Standard Kit");
    ASSERT_NE(get_drum_note_names(0, 9, 16384, 0), nullptr);
    EXPECT_STREQ(get_drum_note_names(0, 9, 16384, 0)[38], "Acoustic Snare");
    EXPECT_TRUE(is_master_device("General MIDI"));
    EXPECT_TRUE(is_master_device("general midi drums"));
    std::string spn;
    EXPECT_EQ(find_spn_file_for_device(spn, "General MIDI"), 1);

    for (const char* f : {"devices.ini", "stypatch.ini", "portchan.bin"}) {
        const std::string shipped = read_file(dir / f);
        ASSERT_TRUE(write_devices_file());
        ASSERT_EQ(save_style_patch_table_at_exit(), 1);
        ASSERT_TRUE(write_port_channel_map());
        EXPECT_EQ(read_file(dir / f), shipped) << f;
    }
    EXPECT_TRUE(boxes->boxes.empty());
}

TEST_F(ShippedDefaults, EveryStylePatchResolvesToAGeneralMidiProgram) {
    ASSERT_GT(g_style_patch_table.count, 50u);
    for (const char* needed : {"Acoustic Grand Piano", "Fingered Bass", STANDARD_DRUM_KIT, "TR-808 Drum Kit",
                               "Electric Guitar (jazz)", "Strings (slow attack)", "Synth Bass + Lead"})
        EXPECT_GE(find_style_patch_index(needed, g_style_patch_table, 0), 0) << needed;
    for (std::uint32_t i = 0; i < g_style_patch_table.count; ++i) {
        const STYLE_PATCH& p = g_style_patch_table.records[i];
        const std::string name = name_of(p);
        // Reading lets a program of 128 through, so the shipped patches are held to the narrower
        // range of real programs, 0 to 127.
        EXPECT_LT(p.program, 128) << name;
        EXPECT_EQ(p.port, 0) << name;
        const bool drum = p.is_drum == 1;
        // Channel 9 must be on for drum patches and off for the others, since the shipped map has
        // the drum device there.
        EXPECT_EQ(p.channels[9], drum ? 1 : 0) << name;
        std::uint32_t index = 0;
        // Searches the device that the drum flag points to, so a wrong flag, bank or program in
        // the shipped file shows up as a patch that cannot be found.
        EXPECT_TRUE(find_device_patch_index(g_devices[drum ? 1 : 0], p.bank, p.program, index)) << name;
        // Holds in both directions: types 1 and 2 are for drum patches only, and a drum patch has
        // one of them.
        EXPECT_EQ(p.instrument_type == 1 || p.instrument_type == 2, drum) << name;
        EXPECT_TRUE(identity_map(p)) << name;
    }
    EXPECT_EQ(get_style_patch_drum_map(STANDARD_DRUM_KIT)[36], 36);
    EXPECT_EQ(is_bass_player_style_patch("Fingered Bass"), 1);
    EXPECT_TRUE(boxes->boxes.empty());
}

TEST_F(DevicesTest, StartUpAndExitRunTheThreeFilesInOrder) {
    load_device_tables();  // nothing there yet
    EXPECT_THAT(box_texts(), ElementsAre(::testing::StartsWith("Could not open"),
                                         "You have no devices configured. Please choose 'Configure MIDI Devices' "
                                         "from the Settings menu."));
    // Start-up gives the table its array even when no file exists, so patches can be added
    // straight away.
    EXPECT_TRUE(g_style_patch_table.has_array());
    EXPECT_TRUE(save_device_tables());
    EXPECT_FALSE(std::filesystem::exists(dir / "devices.ini"));  // an empty table leaves the old file alone

    boxes->boxes.clear();
    // The port map file is left out on purpose, to see what start-up does without one.
    for (const char* f : {"devices.ini", "stypatch.ini"}) std::filesystem::copy_file(shipped_devices_path(f), dir / f);
    load_device_tables();
    EXPECT_TRUE(boxes->boxes.empty());
    EXPECT_EQ(g_device_count, 2u);
    EXPECT_EQ(g_port_channel_map.ports[3].device_indexes[9], 0);  // no map yet: the first device everywhere
    set_port_channel_device(3, 9, 1);
    EXPECT_TRUE(save_device_tables());
    // Saving at exit also frees the tables, so the values checked after the next load must have
    // come from the files.
    EXPECT_EQ(g_device_count, 0u);
    EXPECT_FALSE(g_style_patch_table.has_array());
    load_device_tables();
    EXPECT_EQ(get_port_channel_device(3, 9)->kind, DEVICE_DRUM);
    // The patch file went through a load and a save and must still match the shipped bytes.
    EXPECT_EQ(read_file(dir / "stypatch.ini"), read_file(shipped_devices_path("stypatch.ini")));
}

}  // namespace
