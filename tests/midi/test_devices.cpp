/*
 * Checks the device table on its way from file to memory and back. Tests fill the global g_devices
 * from a devices file, a single exported device or a master file, look up devices, patches and
 * kits in it, and write it out again. Outcomes show in the return value, in g_error_text and in
 * the message boxes the fixture records. These are shared state, so a test clears the boxes before
 * it checks a second batch. The last test covers the text helpers underneath.
 */
#include "devices_fixture.h"

#include "core/base/error_codes.h"
#include "core/midi/device_text.h"

#include <gmock/gmock.h>

#include <cstdio>

using namespace test;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::Not;
using ::testing::StartsWith;
using ::testing::HasSubstr;

namespace {

std::string text_of(const char* field, std::size_t size) { return std::string(devtext::field_text(field, size)); }
std::string name_of(const MIDI_DEVICE& d) { return std::string(d.name_view()); }
std::string patch_name(const DEVICE_PATCH& p) { return text_of(p.name, sizeof p.name); }
std::string kit_name(const DRUM_KIT& k) { return text_of(k.name, sizeof k.name); }
std::string note_name(const DRUM_KIT& k, int note) { return text_of(k.note_names[note], PATCH_NAME_SIZE); }

// A failed lookup marks the test as failed but does not stop it, so i starts at 0 to be defined,
// and at() throws instead of reading past an empty table. The reference points into g_devices and
// must not be used after the table is read again.
const MIDI_DEVICE& device(const char* name) {
    std::uint16_t i = 0;
    EXPECT_TRUE(find_device_index(name, &i)) << name;
    return g_devices.at(i);
}

// A snapshot of the whole table that compares field by field.
std::string describe_table() { return format_devices_file(); }

class DeviceFiles : public DevicesTest {
protected:
    int read_fixture() { return read_devices_file(fixture_path("multi.ini").string()); }
};

TEST_F(DeviceFiles, ReadsTheFixtureWithItsSkippedLines) {
    ASSERT_EQ(read_fixture(), ERR_NO_ERROR);
    EXPECT_TRUE(boxes->boxes.empty());

    // Header order; the case duplicate, bad kinds and short headers are gone, and the
    // device without a section is dropped for lack of items.
    std::vector<std::string> names;
    for (const auto& d : g_devices) names.push_back(name_of(d));
    EXPECT_THAT(names, ElementsAre("Synth A", "Drums B", "Flat C", "Odd Method"));
    EXPECT_EQ(g_device_count, 4u);

    const MIDI_DEVICE& a = device("SYNTH A");
    EXPECT_EQ(a.kind, DEVICE_INSTRUMENT);
    EXPECT_EQ(a.bank_select_method, BANK_SELECT_NORMAL);
    std::vector<std::string> patches;
    for (const auto& p : a.patches) patches.push_back(patch_name(p));
    EXPECT_THAT(patches, ElementsAre("Piano Bank 0", "Piano Bank 1", "No Bank Patch", "Program 128", "Letters Bank",
                                     "A Patch Name Longer Than Thirty"));
    EXPECT_EQ(a.patches[1].bank, 1u);
    EXPECT_EQ(a.patches[1].velocity_offset, 5);
    EXPECT_EQ(a.patches[1].transpose, -3);
    EXPECT_EQ(a.patches[3].program, 128);
    EXPECT_EQ(a.patches[4].bank, 0u);  // a bank of letters reads as 0

    const MIDI_DEVICE& b = device("Drums B");  // head "[Drums B  ]" names it without the blanks
    EXPECT_EQ(b.kind, DEVICE_DRUM);
    EXPECT_EQ(b.bank_select_method, BANK_SELECT_CC32_ONLY);
    ASSERT_EQ(b.kits.size(), 4u);
    EXPECT_EQ(kit_name(b.kits[0]), "Kit One");
    EXPECT_EQ(note_name(b.kits[0], 36), "Kick");
    EXPECT_EQ(note_name(b.kits[0], 38), "Snare Again");  // the later line for a note wins
    EXPECT_EQ(b.kits[0].velocity_offsets[38], 5);
    EXPECT_EQ(note_name(b.kits[0], 0), "Wraps To Zero");  // note 256 sets note 0
    EXPECT_EQ(kit_name(b.kits[2]), "");                  // "{" directly followed by the comma
    EXPECT_EQ(b.kits[2].program, 128);
    EXPECT_EQ(kit_name(b.kits[3]), "Kit Bank 2");
    // Note lines behind a refused kit head must be skipped with it; otherwise this name would turn
    // up in the kit before.
    for (const auto& k : b.kits) EXPECT_EQ(note_name(k, 36) == "after invalid kit", false);

    EXPECT_EQ(device("Flat C").bank_select_method, BANK_SELECT_NONE);
    EXPECT_EQ(device("Odd Method").bank_select_method, BANK_SELECT_NORMAL);  // method 9 becomes 0
    ASSERT_EQ(device("Odd Method").patches.size(), 1u);                     // only the well-formed head
    EXPECT_EQ(device("Odd Method").patches[0].program, 20);
}

TEST_F(DeviceFiles, ReadErrorsLeaveAnEmptyTable) {
    // The first two texts fail with a code of their own: one lacks the [Devices] line, the other
    // has it but no usable header. The last two read without error and still leave nothing, since
    // a device without items or without a name is dropped.
    struct Case {
        const char* text;
        int code;
    } cases[] = {
        {"Synth,0,0\n\n[Synth]\n0,0,0,0,P\n", ERR_NO_DEVICE_HEADERS_FOUND},
        {"[Devices]\nBad,0,7\nShort,0\n", ERR_NO_VALID_DEVICE_HEADERS_FOUND},
        {"[DEVICES]\nNo Section,0,0\n", ERR_NO_ERROR},  // every device dropped for lack of items
        {"[Devices]\n   ,0,0\n\n[   ]\n0,0,0,0,Nameless\n", ERR_NO_ERROR},
    };
    for (const Case& c : cases) {
        put("devices.ini", c.text);
        // Without this entry the emptiness check would also pass for a reader that never touched
        // the table.
        g_devices.emplace_back();  // the reader replaces whatever was there
        EXPECT_EQ(read_devices_file(g_devices_file_path), c.code) << c.text;
        EXPECT_TRUE(g_devices.empty()) << c.text;
    }
    EXPECT_EQ(read_devices_file(in_dir("missing.ini")), ERR_USE_ERROR_STRING);
    EXPECT_THAT(g_error_text, HasSubstr("Could not open"));
    EXPECT_TRUE(boxes->boxes.empty());
}

// Counting from 0 to 10000 gives 10001 headers. None has a section, so they would all be dropped
// later for lack of items; the error shows that the limit is applied to the headers before that.
TEST_F(DeviceFiles, TheDeviceLimitIsEnforcedWhileReading) {
    std::string text = "[Devices]\n";
    for (int i = 0; i <= 10000; ++i) text += "Device " + std::to_string(i) + ",0,0\n";
    put("devices.ini", text);
    EXPECT_EQ(read_devices_file(g_devices_file_path), ERR_OUT_OF_MEMORY);
    EXPECT_TRUE(g_devices.empty());
    EXPECT_THAT(box_texts(), ElementsAre("Maximum devices exceeded."));
}

TEST_F(DeviceFiles, RoundTripsTableAndBytes) {
    ASSERT_EQ(read_fixture(), ERR_NO_ERROR);
    // An unnamed note with only an offset must survive too.
    g_devices[1].kits[1].velocity_offsets[50] = -7;
    const std::string table = describe_table();
    ASSERT_TRUE(write_devices_file());
    const std::string bytes = read_file(g_devices_file_path);
    EXPECT_EQ(bytes, table);

    ASSERT_EQ(read_devices_file(g_devices_file_path), ERR_NO_ERROR);
    EXPECT_EQ(describe_table(), table);
    // Checked directly, because a formatter that left the offset out would do so in both texts and
    // they would still be equal.
    EXPECT_EQ(device("Drums B").kits[1].velocity_offsets[50], -7);
    ASSERT_TRUE(write_devices_file());
    EXPECT_EQ(read_file(g_devices_file_path), bytes);
    EXPECT_TRUE(boxes->boxes.empty());
}

TEST_F(DeviceFiles, WriterKeepsOldFileWhenTableIsEmptyAndReportsFailures) {
    put("devices.ini", "old");
    // An empty table counts as a successful save but leaves the file as it is, so a table that
    // failed to load does not wipe the stored devices.
    EXPECT_TRUE(write_devices_file());
    EXPECT_EQ(read_file(g_devices_file_path), "old");

    // The table has to be filled first: with an empty one the writer returns true without trying,
    // and no failure could be seen.
    ASSERT_EQ(read_fixture(), ERR_NO_ERROR);
    std::filesystem::remove(dir / "devices.ini");
    std::filesystem::create_directory(dir / "devices.ini");  // cannot be replaced by a file
    EXPECT_FALSE(write_devices_file());
    // The box names the file and the cause.
    EXPECT_THAT(box_texts(), ElementsAre(AllOf(StartsWith("Could not save device settings to " + g_devices_file_path + ".\n"),
                                               Not(EndsWith("\n")))));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "devices.ini"));
    int leftovers = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) leftovers += e.path().filename() != "devices.ini";
    EXPECT_EQ(leftovers, 0) << "the temporary file must not stay behind";
}

TEST_F(DeviceFiles, LookupsByNameBankAndProgram) {
    ASSERT_EQ(read_fixture(), ERR_NO_ERROR);
    // Where a device sends bank changes, a bank other than 16384 has to match: for Synth A,
    // program 1 is not found in bank 0 but is found with 16384, which asks for no bank. The
    // program is reduced first, so 0x180 & 0xFF = 0x80 = 128 finds entry 3.
    struct Case {
        const char* device;
        std::uint32_t bank, program;
        bool found;
        std::uint32_t index;
    } cases[] = {
        {"Synth A", 0, 0, true, 0},     {"Synth A", 1, 0, true, 1},   {"Synth A", 2, 0, false, 0},
        {"Synth A", 0, 1, false, 0},    {"Synth A", 16384, 1, true, 2}, {"Synth A", 0, 128, true, 3},
        {"Synth A", 0, 0x180, true, 3},  // only the low byte of the program counts
        {"Flat C", 123, 10, true, 0},    // bank ignored with "Do Not Send Bank Changes"
        {"Drums B", 0, 1, true, 1},     {"Drums B", 2, 0, true, 3},  {"Drums B", 0, 128, true, 2},
        {"Drums B", 5, 0, false, 0},
    };
    for (const Case& c : cases) {
        // 99 is no valid answer in this table, so a lookup that returns true without setting the
        // index is caught.
        std::uint32_t index = 99;
        EXPECT_EQ(find_device_patch_index(device(c.device), c.bank, c.program, index), c.found)
            << c.device << " " << c.bank << "/" << c.program;
        if (c.found) {
            EXPECT_EQ(index, c.index) << c.device << " " << c.bank << "/" << c.program;
        }
    }
    std::uint32_t index = 0;
    EXPECT_TRUE(find_device_patch_by_name(device("Synth A"), "piano bank 1", index));
    EXPECT_EQ(index, 1u);
    EXPECT_TRUE(find_device_patch_by_name(device("Drums B"), "KIT TWO", index));
    EXPECT_EQ(index, 1u);
    EXPECT_FALSE(find_device_patch_by_name(device("Drums B"), "Piano Bank 1", index));
    // A copy, so the table keeps its device. Its patches are still there, and it is the kind alone
    // that makes both lookups fail.
    MIDI_DEVICE inactive = device("Synth A");
    inactive.kind = DEVICE_INACTIVE;
    EXPECT_FALSE(find_device_patch_index(inactive, 0, 0, index));
    EXPECT_FALSE(find_device_patch_by_name(inactive, "Piano Bank 0", index));

    EXPECT_TRUE(device_has_data("flat c"));
    EXPECT_FALSE(device_has_data("Orphan"));
    std::uint16_t at = 0;
    EXPECT_FALSE(find_device_index("Orphan", &at));
}

TEST_F(DeviceFiles, ExportAndImportADevice) {
    ASSERT_EQ(read_fixture(), ERR_NO_ERROR);
    // Again a copy, with percent signs in its name: they must reach the file and the error text as
    // they are, which fails if the name is ever used as a printf format.
    MIDI_DEVICE percent = device("Drums B");
    devtext::copy_name(percent.name, sizeof percent.name, "100% Drums %s");
    const std::string dev = in_dir("kit.dev");
    ASSERT_EQ(export_device(dev, percent), ERR_NO_ERROR);
    const std::string text = read_file(dev);
    // The header line is name, bank select method, kind: 2 for BANK_SELECT_CC32_ONLY and 1 for
    // DEVICE_DRUM.
    EXPECT_EQ(text.substr(0, text.find('\n')), "100% Drums %s,2,1");
    EXPECT_EQ(text.substr(text.find('\n') + 1, 1), "\n");
    EXPECT_EQ(text.substr(text.find('\n') + 2), format_device_data_lines(percent));

    ASSERT_EQ(import_device(dev), ERR_NO_ERROR);
    ASSERT_EQ(g_device_count, 5u);
    EXPECT_EQ(format_device_data_lines(g_devices.back()), format_device_data_lines(percent));

    // The same name again is refused and the table stays as it was.
    EXPECT_EQ(import_device(dev), ERR_USE_ERROR_STRING);
    EXPECT_STREQ(g_error_text,
                 "The Device: '100% Drums %s' Already exists. Try renaming or deleting the current device.");
    EXPECT_EQ(g_device_count, 5u);

    MIDI_DEVICE empty;
    empty.kind = DEVICE_INSTRUMENT;
    EXPECT_EQ(export_device(in_dir("x.dev"), empty), ERR_USE_ERROR_STRING);
    EXPECT_STREQ(g_error_text, "Invalid device type.");
    EXPECT_EQ(export_device(in_dir("no/such/folder.dev"), device("Synth A")), ERR_FILE_WRITE_ERROR);

    // In order: no header at all, a section line in its place, kind 2, a blank name, and a header
    // beginning with a semicolon.
    for (const char* bad : {"", "[Devices]\n", "Inactive,0,2\n\n", "   ,0,0\n\n0,0,0,0,P\n", ";X,0,0\n\n0,0,0,0,P\n"}) {
        put("bad.dev", bad);
        EXPECT_EQ(import_device(in_dir("bad.dev")), ERR_USE_ERROR_STRING) << bad;
        EXPECT_STREQ(g_error_text, "Not a valid device file.") << bad;
    }
    // read_devices_file drops a device without items, whereas import_device keeps it.
    put("bare.dev", "Bare,0,0\n\n");  // no data lines: a device without items
    EXPECT_EQ(import_device(in_dir("bare.dev")), ERR_NO_ERROR);
    EXPECT_EQ(g_devices.back().item_count(), 0u);
    EXPECT_EQ(import_device(in_dir("none.dev")), ERR_USE_ERROR_STRING);
    EXPECT_THAT(g_error_text, HasSubstr("Could not open"));
}

TEST_F(DeviceFiles, CatalogueChecksAndAdditions) {
    copy_fixture("multi.ini", "master.ini");
    EXPECT_TRUE(is_master_device("orphan"));  // listed, whether or not it has data
    EXPECT_TRUE(is_master_device("Bad Kind") == false);
    EXPECT_FALSE(is_master_device("Nobody"));
    EXPECT_TRUE(boxes->boxes.empty());

    // One open file serves four calls, so add_device_from_master cannot rely on the read position:
    // Orphan's header is still found after the search for Nobody.
    std::FILE* master = std::fopen(g_master_file_path.c_str(), "rb");
    ASSERT_NE(master, nullptr);
    EXPECT_TRUE(add_device_from_master(master, "drums b"));
    EXPECT_EQ(g_device_count, 1u);
    EXPECT_EQ(g_devices[0].kits.size(), 4u);
    EXPECT_TRUE(add_device_from_master(master, "Odd Method"));  // "[Odd Method] " also counts as its head here
    EXPECT_EQ(g_devices[1].patches.size(), 1u);
    // The table reader took this device's patch from another head and got program 20; here the
    // looser match of the head gives program 0.
    EXPECT_EQ(g_devices[1].patches[0].program, 0);
    EXPECT_FALSE(add_device_from_master(master, "Nobody"));
    EXPECT_FALSE(add_device_from_master(master, "Orphan"));
    std::fclose(master);
    EXPECT_THAT(box_texts(), ElementsAre("Nobody was not found.", "The data for the device Orphan was not found."));
    EXPECT_EQ(g_device_count, 2u);

    boxes->boxes.clear();
    put("master.ini", "[Devices]\nWeird,0,2\nEmpty,0,0\n\n[Weird]\n0,0,0,0,P\n[Empty]\n\n");
    master = std::fopen(g_master_file_path.c_str(), "rb");
    EXPECT_FALSE(add_device_from_master(master, "Weird"));
    EXPECT_FALSE(add_device_from_master(master, "Empty"));
    std::fclose(master);
    EXPECT_THAT(box_texts(), ElementsAre("Unknown device type for Weird.", "No data found for Empty."));

    boxes->boxes.clear();
    std::filesystem::remove(dir / "master.ini");
    EXPECT_FALSE(is_master_device("Synth A"));
    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_THAT(boxes->boxes[0].text, HasSubstr("Could not open"));
}

TEST(DeviceText, FieldsNumbersAndNames) {
    EXPECT_THAT(devtext::split_fields(",,a,,b ,c,"), ElementsAre("a", "b ", "c"));
    // Parsing stops at the first character that is not a digit, gives 0 when there is no number,
    // and holds values beyond 32 bits at the nearest limit.
    struct {
        const char* text;
        std::int32_t value;
    } numbers[] = {{"  42x", 42}, {"-7", -7}, {"+3", 3}, {"abc", 0}, {"", 0}, {"99999999999", 2147483647},
                   {"-99999999999", -2147483647 - 1}};
    for (const auto& n : numbers) EXPECT_EQ(devtext::parse_decimal(n.text), n.value) << n.text;
    // A name field is cut at a character boundary, never inside a UTF-8 sequence.
    EXPECT_EQ(devtext::cut_utf8("ab\xC3\xA9", 3), "ab");
    // Room for three bytes and the NUL. "xy" plus the two bytes of the next character needs four,
    // so only "xy" is kept.
    char field[4];
    devtext::copy_name(field, sizeof field, "xy\xC3\xA9z");
    EXPECT_STREQ(field, "xy");

    // The text below is built with an explicit length of 12, six bytes for each of its first two
    // lines; without it the string would end at the embedded NUL.
    test::TempDir dir;
    // Windows-1252, CRLF, a NUL and a stray carriage return, an overlong line, no final newline.
    test::write_file(dir / "l.txt", std::string("caf\xE9\r\na\0b\r\r\n", 12) + std::string(5000, 'x') + "\nlast");
    std::FILE* f = std::fopen((dir / "l.txt").c_str(), "rb");
    std::string line;
    ASSERT_TRUE(devtext::read_text_line(f, line));
    EXPECT_EQ(line, "caf\xC3\xA9");
    ASSERT_TRUE(devtext::read_text_line(f, line));
    EXPECT_EQ(line, "a b");
    ASSERT_TRUE(devtext::read_text_line(f, line));
    EXPECT_EQ(line, std::string(devtext::MAX_LINE_BYTES - 1, 'x'));
    // The rest of the overlong line was thrown away, not returned as a further line.
    ASSERT_TRUE(devtext::read_text_line(f, line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(devtext::read_text_line(f, line));
    std::fclose(f);
}

}  // namespace
