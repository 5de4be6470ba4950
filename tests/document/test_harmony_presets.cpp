// The harmony presets file: the 43 keys, defaults, byte lists and the file text.
#include "core/base/CIniFileException.h"
#include "common/test_support.h"
#include "core/document/CHarmonyPresets.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Round-trips harmony presets through a file in a temporary folder and also parses hand-written
// file text. A settings block goes through write_preset into the object, through save to disk, and
// comes back through load and read_preset, perhaps in a second object. set_folder has to come
// first, because path, load and save depend on it. sample_block fills nearly the whole block with
// telling values, among them four fields that no key stores, so a lost, swapped or wrongly signed
// field shows up.
HARMONY_COMPOSER_SETTINGS sample_block() {
    HARMONY_COMPOSER_SETTINGS b{};
    b.source_musician_id = 77;
    b.source_track_id = 88;
    for (int v = 0; v < HARMONY_VOICES; ++v) {
        // Index 4 with row 7 gives 4 * 40 + 7 * 3 = 181, above 127, so a weight handled as a
        // signed byte would not survive.
        for (int r = 0; r < HARMONY_ROWS; ++r) b.row_weights[v][r] = static_cast<uint8_t>(v * 40 + r * 3);
        b.voice_on[v] = v % 2;
        b.velocity_offset[v] = static_cast<int8_t>(-100 + v * 50);
        b.transpose[v] = static_cast<int8_t>(-12 + v * 6);
        // Runs from -30000 at index 0 to 30000 at index 4, which needs a signed 16-bit value.
        b.time_shift[v] = static_cast<int16_t>(-30000 + v * 15000);
        b.cut_duration_pct[v] = static_cast<uint8_t>(10 + v);
        b.skip_pct[v] = static_cast<uint8_t>(200 + v);
    }
    b.chord_notes_weight = 255;
    b.pentatonic_weight = 3;
    b.major_scale_weight = 4;
    b.high_note = 100;
    b.low_note = 20;
    b.fit_to_key_sig_pct = 50;
    b.scale_change_pct = 60;
    for (int r = 0; r < HARMONY_ROWS; ++r) b.row_intervals[r] = static_cast<uint8_t>(r * 5);
    b.copy_all_events = 1;
    b.force_drum_note = 36;
    return b;
}

}  // namespace

TEST(HarmonyPresets, PresetSavedAndReadBackKeepsEveryStoredField) {
    test::TempDir dir;
    CHarmonyPresets out;
    out.set_folder(dir.path().string());
    const HARMONY_COMPOSER_SETTINGS block = sample_block();
    out.write_preset("Close Thirds", block);
    out.save();

    // A second object shares nothing with the first but the folder, so what it reads must have
    // come from disk.
    CHarmonyPresets in;
    in.set_folder(dir.path().string());
    in.load();
    HARMONY_COMPOSER_SETTINGS read{};
    // The lookup ignores case: the preset was written as Close Thirds.
    in.read_preset("close thirds", read);
    // The fields no key holds are left alone.
    EXPECT_EQ(read.source_musician_id, 0u);
    EXPECT_EQ(read.source_track_id, 0u);
    EXPECT_EQ(read.copy_all_events, 0);
    EXPECT_EQ(read.force_drum_note, 0);
    // Copy over the four unstored fields, so that memcmp over the whole block judges just the
    // stored ones.
    read.source_musician_id = block.source_musician_id;
    read.source_track_id = block.source_track_id;
    read.copy_all_events = block.copy_all_events;
    read.force_drum_note = block.force_drum_note;
    EXPECT_EQ(std::memcmp(&read, &block, sizeof block), 0);
}

TEST(HarmonyPresets, FileTextIsSortedWithByteListsAndSignedValues) {
    test::TempDir dir;
    CHarmonyPresets p;
    p.set_folder(dir.path().string());
    HARMONY_COMPOSER_SETTINGS b{};
    b.row_weights[0][0] = 100;
    b.row_weights[0][2] = 50;
    b.transpose[0] = -5;
    b.time_shift[0] = -300;
    b.velocity_offset[0] = -128;
    // Written before Alpha, so the order in the file comes from sorting and not from insertion.
    p.write_preset("beta", b);
    p.write_preset("Alpha", sample_block());
    p.save();
    const std::string text = test::read_file(p.path());
    ASSERT_EQ(text.rfind("[Alpha]\r\nchord_scale_weight=255\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("\r\n\r\n[beta]\r\n"), std::string::npos);
    EXPECT_NE(text.find("voice_1_interval_weights=100 0 50 0 0 0 0 0 \r\n"), std::string::npos);
    EXPECT_NE(text.find("voice_1_transpose=-5\r\n"), std::string::npos);
    EXPECT_NE(text.find("voice_1_time_shift=-300\r\n"), std::string::npos);
    EXPECT_NE(text.find("voice_1_velocity_offset=-128\r\n"), std::string::npos);

    // 43 keys per preset, in the order of the key table.
    std::vector<std::string> keys;
    // beta sorts last, so its keys run to the end of the text and the loop needs no check for a
    // next section.
    const std::size_t beta = text.find("[beta]");
    std::size_t pos = text.find('\n', beta) + 1;
    while (pos < text.size()) {
        const std::size_t eq = text.find('=', pos);
        keys.push_back(text.substr(pos, eq - pos));
        pos = text.find('\n', pos) + 1;
    }
    EXPECT_EQ(keys, CHarmonyPresets::key_names());
    EXPECT_EQ(keys.size(), static_cast<std::size_t>(CHarmonyPresets::KEY_COUNT));
}

TEST(HarmonyPresets, ReadingDefaultsListsAndNames) {
    test::TempDir dir;
    CHarmonyPresets p;
    p.set_folder(dir.path().string());
    // Bare newlines here, where save writes CR LF: load has to take both.
    test::write_file(p.path(),
                     "[Sparse]\n"
                     "voice_1_interval_weights=100 50\n"
                     "; a comment between keys\n"
                     "voice_2_interval_weights=-20 5\n"
                     "voice_1_transpose=200\n"
                     "voice_1_time_shift=40000\n"
                     "low_note=abc\n"
                     "\n"
                     "[jazz]\n"
                     "low_note=30\n"
                     "[Odd]Name]\n"
                     "low_note=31\n");
    p.load();
    // Before a save the presets stand in file order, after the prompt. A section name ends at the
    // first closing bracket, so [Odd]Name] gives Odd.
    EXPECT_EQ(p.combo_items(),
              (std::vector<std::string>{CHarmonyPresets::COMBO_PROMPT, "Sparse", "jazz", "Odd"}));

    // Starts from a filled block, so a default for a missing key must overwrite what is there.
    HARMONY_COMPOSER_SETTINGS b = sample_block();
    p.read_preset("Sparse", b);
    const uint8_t w1[8] = {100, 50, 0, 0, 0, 0, 0, 0};
    // The minus of -20 is dropped, and a short list is filled up with zeros.
    const uint8_t w2[8] = {20, 5, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(b.row_weights[0], w1, 8), 0);
    EXPECT_EQ(std::memcmp(b.row_weights[1], w2, 8), 0);
    EXPECT_EQ(static_cast<int>(b.transpose[0]), -56);       // 200 truncated to 8 bits
    EXPECT_EQ(static_cast<int>(b.time_shift[0]), -25536);   // 40000 truncated to 16 bits
    EXPECT_EQ(b.low_note, 0);                  // a bad number reads as 0
    EXPECT_EQ(b.high_note, 127);               // missing keys take their defaults
    EXPECT_EQ(b.major_scale_weight, 20);
    EXPECT_EQ(b.chord_notes_weight, 0);
    EXPECT_EQ(b.voice_on[4], 0);

    // Jazz and jazz are one preset; the section keeps its first name.
    HARMONY_COMPOSER_SETTINGS j{};
    j.low_note = 40;
    EXPECT_NE(p.find_entry("Jazz", "low_note"), nullptr);
    p.write_preset("Jazz", j);
    p.save();
    const std::string text = test::read_file(p.path());
    EXPECT_NE(text.find("[jazz]\r\n"), std::string::npos);
    EXPECT_EQ(text.find("[Jazz]"), std::string::npos);
    // Comments in the file do not survive a load and save.
    EXPECT_EQ(text.find("a comment"), std::string::npos);
}

TEST(HarmonyPresets, NoFileMeansNoPresetsAndNoWrite) {
    test::TempDir dir;
    CHarmonyPresets p;
    p.set_folder(dir.path().string());
    p.load();
    EXPECT_EQ(p.combo_items(), std::vector<std::string>{CHarmonyPresets::COMBO_PROMPT});
    // With no preset held, save succeeds without creating the file.
    p.save();
    EXPECT_FALSE(std::filesystem::exists(p.path()));

    // A failed save leaves the file as it was and reaches the caller as an exception.
    p.set_folder((dir / "missing").string());
    p.write_preset("A", sample_block());
    EXPECT_THROW(p.save(), CIniFileException);
}
