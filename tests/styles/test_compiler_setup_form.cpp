/*
 * Checks the form that sits between a COMPILER_SETUP block and its on-screen controls. Each test
 * attaches a block, which fills the control members, changes some of those members as a user
 * would, then stores them back through read_controls, ok or save_preset and inspects the result.
 * Until one of these runs, a changed control is not yet in block(). The preset test also touches
 * the disk and the global default setup, so it works in a temporary folder and restores the
 * global.
 */
#include "core/styles/CCompilerSetupForm.h"

#include "common/test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Copies the global on construction and writes it back on destruction, so a test that replaces the
// default setup cannot influence the tests after it, even when it returns early.
struct DefaultSetupGuard {
    COMPILER_SETUP saved = g_default_compiler_setup;
    ~DefaultSetupGuard() { g_default_compiler_setup = saved; }
};

}  // namespace

TEST(CompilerSetupForm, ShowsEachBitAndReadsItBack) {
    COMPILER_SETUP s{};
    s.compile_kind = 19;
    s.compile_flags = CSF_COMPILE_PITCH_BENDS | CSF_ABSOLUTE_PITCH_BENDS | CSF_SLASH_BASS_NOTES;
    s.voicing_flags = 0xF0;
    s.note_glitch_clocks = 5;
    s.bend_slope_threshold = 300;
    s.pitch_in_motion_clocks = 6;
    CCompilerSetupForm form;
    form.attach(s);
    EXPECT_FALSE(form.compile_notes);
    EXPECT_FALSE(form.notes_group_enabled());
    EXPECT_TRUE(form.bends_group_enabled());
    EXPECT_EQ(form.bend_mode, 1);
    EXPECT_TRUE(form.slash_bass);
    EXPECT_FALSE(form.one_voicing);
    // A row is a position in the list, not a kind number: kind 19 sits in row 16, kind 13 in row
    // 14 and kind 4 in row 5.
    EXPECT_EQ(form.kind_row, 16);
    EXPECT_EQ(form.bend_slope_threshold, 300u);

    // Values in a disabled group are still stored; unseen voicing bits are kept.
    form.kind_row = 20;
    form.one_voicing = true;
    form.bend_mode = 0;
    form.minor_7_for_6 = true;
    form.read_controls();
    EXPECT_EQ(form.block().compile_kind, 20);
    // 0xF0 has no control of its own and must survive; one_voicing adds bit 0, giving 0xF1.
    EXPECT_EQ(form.block().voicing_flags, 0xF1);
    EXPECT_EQ(form.block().compile_flags, CSF_COMPILE_PITCH_BENDS | CSF_MINOR_7_FOR_6 | CSF_SLASH_BASS_NOTES);
    EXPECT_EQ(+form.block().note_glitch_clocks, 5);
}

TEST(CompilerSetupForm, OkRules) {
    COMPILER_SETUP s{};
    s.compile_kind = 77;  // no row has it
    s.compile_flags = 0xFF;
    CCompilerSetupForm form;
    form.attach(s);
    EXPECT_EQ(form.kind_row, -1);
    EXPECT_TRUE(form.minor_major_6);
    form.pitch_in_motion_clocks = 0;
    form.bend_glitch_clocks = 70000;  // cut to the field's 16 bits
    const COMPILER_SETUP out = form.ok();
    EXPECT_EQ(out.compile_kind, 0);  // no selection stores "Raw MIDI Data"
    // All flag bits went in, so both treatments of the sixth were on; ok() keeps minor 7 for 6 and
    // clears the other.
    EXPECT_EQ(out.compile_flags, 0xFF & ~CSF_MINOR_MAJOR_6);
    EXPECT_EQ(+out.pitch_in_motion_clocks, 1);
    // The value saturates: 70000 becomes 65535, where plain truncation would have given 4464.
    EXPECT_EQ(+out.bend_glitch_clocks, 0xFFFF);
}

TEST(CompilerSetupForm, PresetsComboChooseAndSave) {
    test::TempDir dir;
    DefaultSetupGuard guard;
    test::BoxRecorder rec(IDYES);
    const std::string folder = dir.path().string();
    COMPILER_SETUP preset{};
    preset.compile_kind = 13;
    preset.compile_flags = CSF_COMPILE_NOTES;
    preset.voicing_flags = 0x80;
    test::write_file(dir / "Keys.csp", std::string(reinterpret_cast<const char*>(&preset), 15));
    test::write_file(dir / "Bad.csp", "tiny");

    CCompilerSetupForm form;
    form.attach(COMPILER_SETUP{});
    form.fill_presets(folder);
    const std::vector<std::string> items = {"--- Presets ---", "Bad", "Keys"};
    EXPECT_EQ(form.preset_items, items);
    EXPECT_EQ(form.proposed_preset_name(), "");

    // A bad preset is reported and changes nothing.
    form.slash_bass = true;
    // The 1 returned signals failure and is not the row number, as the successful load of row 2
    // returns 0.
    EXPECT_EQ(form.choose_preset(folder, 1), 1);
    EXPECT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(form.slash_bass);
    EXPECT_EQ(form.block().compile_kind, 0);

    EXPECT_EQ(form.choose_preset(folder, 2), 0);
    EXPECT_TRUE(form.compile_notes);
    EXPECT_FALSE(form.slash_bass);
    EXPECT_EQ(form.kind_row, 14);
    EXPECT_EQ(form.block().voicing_flags, 0x80);
    EXPECT_EQ(form.proposed_preset_name(), "Keys");

    // Saving under the default name makes it the default and selects it in the refilled combo.
    form.kind_row = 5;
    // No read_controls call comes first: saving itself picks up row 5, stored as kind 4.
    EXPECT_EQ(form.save_preset(folder, "Default Compiler Setup"), PresetSaveResult::saved);
    EXPECT_EQ(g_default_compiler_setup.compile_kind, 4);
    EXPECT_EQ(form.preset_items.size(), 4u);
    EXPECT_EQ(form.proposed_preset_name(), "Default Compiler Setup");
    // Overwriting asks first (the recorder answers Yes).
    EXPECT_EQ(form.save_preset(folder, "Keys"), PresetSaveResult::saved);
    EXPECT_EQ(rec.boxes.back().kind, BoxKind::question);
    EXPECT_EQ(form.proposed_preset_name(), "Keys");
}
