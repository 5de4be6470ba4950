// The generated default content as files: regenerating gives the same bytes, the
// compiler setups are 15-byte presets that start-up loads, and the progression presets
// read back under their names.
#include "content_fixture.h"

#include "core/song/CSong.h"
#include "core/styles/compiler_setup.h"
#include "core/styles/progression_settings.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

namespace content_test {
namespace {

// Reads every regular file below `root` into memory, keyed by its path relative to `root`. Two
// trees in different places therefore compare directly: the same file has the same key in both.
std::map<std::string, std::string> read_tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        // Binary mode stops newline translation on platforms that do it, so the strings hold the
        // exact bytes on disk.
        std::ifstream in(e.path(), std::ios::binary);
        files[fs::relative(e.path(), root).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

TEST(GeneratedContent, RegeneratingWritesTheSameBytes) {
    test::TempDir dir;
    // Every path is quoted because folder names may hold spaces. The generator gets its arguments
    // in this order: content source, style patch file, output folder.
    const std::string command = std::string("\"") + VORBEL_CONTENT_GENERATOR + "\" \"" + VORBEL_CONTENT_SOURCE +
                                "\" \"" + shipped_stypatch().string() + "\" \"" + (dir / "out").string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto built = read_tree(content_dir());
    const auto again = read_tree(dir / "out");
    // Two empty trees would match each other and the loop below would check nothing, so an empty
    // build has to fail here.
    ASSERT_FALSE(built.empty());
    // With equal counts, finding each built name in the second tree is enough to prove that the
    // two sets of names are the same; an extra file shows up here.
    ASSERT_EQ(built.size(), again.size());
    for (const auto& [name, bytes] : built) {
        ASSERT_TRUE(again.count(name)) << name;
        // The comparison is wrapped in EXPECT_TRUE so that a failure prints the file's name and
        // not two whole file contents.
        EXPECT_TRUE(again.at(name) == bytes) << name << " differs";
    }
}

TEST(GeneratedContent, CompilerSetupsAreFifteenBytePresetsAndTheDefaultLoadsAtStartUp) {
    const fs::path folder = content_dir() / "Application Data" / "Compiler";
    const std::vector<std::string> expected = {"Bass part", "Default Compiler Setup", "Drum part", "Melody part",
                                               "Rhythm part using notes from recorded riff"};
    // The whole list is compared, order included, so adding, removing or renaming a preset means
    // changing `expected` too.
    EXPECT_EQ(list_compiler_presets(folder.string()), expected);
    for (const std::string& name : expected) EXPECT_EQ(fs::file_size(folder / (name + ".csp")), 15u) << name;

    // Start-up reads it silently; a new riff then starts with its compile kind.
    const COMPILER_SETUP saved = g_default_compiler_setup;
    {
        test::BoxRecorder boxes;
        EXPECT_EQ(load_default_compiler_setup(folder.string() + "/"), 0);
        EXPECT_TRUE(boxes.boxes.empty());
    }
    // The riff has to be added after the load above, because it takes its setup from the default
    // when it is created.
    CSong song;
    ASSERT_EQ(song.add_band_styles(1), 0);
    BAND_STYLE& band = song.m_isr_song->band_styles[0];
    ASSERT_EQ(song.add_musicians(&band, 1, MUSICIAN_BASS, -1), 0);
    ASSERT_EQ(song.add_grooves(&band.musicians[0], 1), 0);
    ASSERT_EQ(song.add_riffs(&band.musicians[0].grooves[0], 1), 0);
    const COMPILER_SETUP& riff_setup = band.musicians[0].grooves[0].riffs[0].compiler_setup;
    EXPECT_EQ(riff_setup.compile_kind, COMPILE_KIND_FIXUP);
    EXPECT_EQ(riff_setup.compile_flags, CSF_COMPILE_NOTES | CSF_COMPILE_PITCH_BENDS | CSF_SLASH_BASS_NOTES);
    EXPECT_GT(riff_setup.note_glitch_clocks, 0);
    EXPECT_GT(riff_setup.pitch_in_motion_clocks, 0);
    // The default setup is a global that outlives this test, so the value saved at the start goes
    // back for the tests that run later in the process.
    g_default_compiler_setup = saved;

    // The presets MIDI To Style names compile drums as system drum notes and the rest as notes.
    COMPILER_SETUP drums{};
    ASSERT_EQ(load_compiler_setup_file((folder / "Drum part.csp").string(), drums), 0);
    EXPECT_EQ(drums.compile_kind, 1);
    EXPECT_EQ(drums.compile_flags, CSF_COMPILE_NOTES);
}

TEST(GeneratedContent, ProgressionPresetsReadBackUnderTheirNames) {
    std::vector<std::string> names;
    for (const fs::path& file : content_files("Progression Styles", ".prog")) {
        CSong song;
        PROGRESSION_SETTINGS p = g_new_progression;
        ASSERT_EQ(load_progression_preset_file(song, file.string(), p), 0) << file;
        EXPECT_EQ(file.stem().string(), p.name);
        EXPECT_FALSE(sanitize_progression_settings(p)) << file;
        names.push_back(p.name);
    }
    // The names come in the order in which content_files lists the files, and the comparison
    // covers that order as well as the count.
    EXPECT_EQ(names, (std::vector<std::string>{"Ballad", "Default", "Ending", "Jazz", "Minor", "Rock"}));
}

}  // namespace
}  // namespace content_test
