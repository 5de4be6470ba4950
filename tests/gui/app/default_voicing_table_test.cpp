// The built-in chord voicing table as start-up leaves it, and its reload from the
// voicing table folder of the settings.
#include "core/base/settings_values.h"
#include "gui/base/shell_hooks.h"
#include "common/test_support.h"
#include "core/fileio/style_files.h"
#include "core/model/chord_types.h"
#include "core/song/CSong.h"
#include "core/styles/voicing_tables.h"

#include <gtest/gtest.h>

namespace {

// Restores the folder setting and reloads the table the build wrote.
class VoicingFolderGuard {
public:
    VoicingFolderGuard() : m_saved(g_settings_values.voicing_table_path) {}
    ~VoicingFolderGuard() {
        g_settings_values.voicing_table_path = m_saved;
        g_shell_hooks.load_default_voicing_table();
    }

private:
    std::string m_saved;
};

}  // namespace

TEST(DefaultVoicingTable, StartUpLoadsTheTableBesideTheProgram) {
    EXPECT_STREQ(g_default_voicing_table.name, "Default");
    EXPECT_EQ(g_default_voicing_table.low_note, 40);
    EXPECT_EQ(g_default_voicing_table.high_note, 64);
    for (int type = 0; type < NUMBER_OF_CHORD_TYPES_DEFINED; ++type)
        EXPECT_GT(g_default_voicing_table.banks[type].voicing_count(), 0) << "chord type " << type;
    // Expanded: the major triad's first voicing goes on an octave up.
    const VOICING& major = g_default_voicing_table.banks[CHORD_MAJOR].voicings[0];
    EXPECT_EQ(major.notes[3], 12);
    EXPECT_EQ(major.notes[5], 19);
}

TEST(DefaultVoicingTable, ReloadReadsTheSettingsFolderAndReportsAMissingFile) {
    ASSERT_TRUE(g_shell_hooks.load_default_voicing_table);
    VoicingFolderGuard guard;
    test::TempDir dir;

    // A folder without a file: reported once, the table keeps what it held.
    const int major_count = g_default_voicing_table.banks[CHORD_MAJOR].voicing_count();
    g_settings_values.voicing_table_path = dir.path().string();
    {
        test::BoxRecorder boxes;
        g_shell_hooks.load_default_voicing_table();
        EXPECT_EQ(boxes.boxes.size(), 1u);
    }
    EXPECT_STREQ(g_default_voicing_table.name, "Default");
    EXPECT_EQ(g_default_voicing_table.banks[CHORD_MAJOR].voicing_count(), major_count);

    // A table of its own there (the folder named without a closing separator) replaces it.
    CSong song;
    ASSERT_EQ(add_voicing_table(*song.m_isr_song, "Mine"), 0);
    VOICING_TABLE& mine = song.m_isr_song->voicing_tables.back();
    ASSERT_EQ(add_voicing(&mine.banks[CHORD_MAJOR]), 0);
    VOICING& v = mine.banks[CHORD_MAJOR].voicings[0];
    v.pattern_length = 2;
    v.pattern[0] = 0;
    v.pattern[1] = 7;
    fit_voicing_octave(v);
    ASSERT_EQ(save_voicing_table_file(song, (dir / "Default.vt").string(), &mine), 0);
    {
        test::BoxRecorder boxes;
        g_shell_hooks.load_default_voicing_table();
        EXPECT_TRUE(boxes.boxes.empty());
    }
    EXPECT_STREQ(g_default_voicing_table.name, "Default");
    EXPECT_EQ(g_default_voicing_table.banks[CHORD_MAJOR].voicing_count(), 1);
    EXPECT_EQ(g_default_voicing_table.banks[CHORD_MINOR].voicing_count(), 0);
    EXPECT_EQ(g_default_voicing_table.banks[CHORD_MAJOR].voicings[0].notes[2], 12);
}
