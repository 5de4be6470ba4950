// Loading the engine library from the program folder and binding its entry points.
#include "core/base/program_folder.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "core/midi/sequencer_binding.h"
#include "core/platform/platform_post.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// At file scope because the hook is a plain function and has no fixture to write to.
std::vector<std::string> g_boxes;

int record_box(const std::string&, const std::string& text, int) {
    g_boxes.push_back(text);
    return plat::MB_OK_RESULT;
}

// Catches message boxes as text while a test runs, then puts back the settings and the engine for
// the tests that follow.
class BindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_boxes.clear();
        plat::set_message_box_hook(record_box);
    }
    void TearDown() override {
        // The setting and the folder are restored before the reload below, because both decide
        // which file it loads.
        g_settings_values.sequencer_operating_system__0_autodetect__1_win9x__2_winnt = 0;
        set_program_folder("");
        plat::set_message_box_hook(nullptr);
        // Leave the real engine bound for the other tests of this program.
        if (!sequencer_dll_loaded()) load_sequencer_dll();
    }
};

// Settings 0 and 2 lead to the same library and engine kind 1. Setting 1 names a file whose
// loading is expected to fail, which must leave kind 0, nothing loaded and exactly one box with
// the full path.
TEST_F(BindingTest, TheSettingChoosesTheLibraryFile) {
    struct Row {
        int setting;
        int result;
        int kind;
        const char* file;
    };
    for (const Row& row : {Row{0, 1, 1, "libVLSequencer32.so"}, Row{2, 1, 1, "libVLSequencer32.so"},
                           Row{1, 0, 0, "libvlmidi32.so"}}) {
        SCOPED_TRACE(row.setting);
        // Emptied for each row, so the box count belongs to that row alone.
        g_boxes.clear();
        g_settings_values.sequencer_operating_system__0_autodetect__1_win9x__2_winnt = row.setting;
        EXPECT_EQ(load_sequencer_dll(), row.result);
        EXPECT_EQ(g_sequencer_engine_kind, row.kind);
        EXPECT_EQ(sequencer_dll_loaded(), row.result == 1);
        if (row.result) {
            EXPECT_TRUE(g_boxes.empty());
            EXPECT_EQ(seq32_test1(), 0);   // calls go through to the library
            EXPECT_NE(seq32_get_midi_port_ptr(), nullptr);
        } else {
            ASSERT_EQ(g_boxes.size(), 1u);
            EXPECT_EQ(g_boxes[0], "Unable to load " + get_program_folder() + row.file);
        }
    }
}

// A copy of the engine whose last entry point is renamed: the library loads, but the
// binding is all or nothing.
TEST_F(BindingTest, ALibraryLackingOneEntryPointIsRefusedAndUnloaded) {
    std::string bytes = test::read_file(get_program_folder() + SEQUENCER_LIBRARY);
    ASSERT_FALSE(bytes.empty());
    // Both names have the same length and differ only in case, so the replacement moves no other
    // byte and the file's offsets stay valid.
    const std::string name = "vl16_set_smpte_track_pointers_set";
    const std::string renamed = "vl16_set_smpte_track_pointers_SET";
    size_t replaced = 0;
    for (size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at + name.size())) {
        // Only whole names: the next byte ends the string.
        if (bytes[at + name.size()] != '\0') continue;
        bytes.replace(at, name.size(), renamed);
        ++replaced;
    }
    // Without a replacement the copy would be a complete engine and the test would prove nothing.
    ASSERT_GT(replaced, 0u);
    test::TempDir dir;
    const std::string path = (dir / SEQUENCER_LIBRARY).string();
    test::write_file(path, bytes);

    // Opening the copy directly shows that the system can load it and that the renamed entry is
    // missing while another is still found. The refusal below therefore comes from the binding and
    // not from a damaged file.
    void* copy = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(copy, nullptr) << dlerror();
    EXPECT_EQ(dlsym(copy, name.c_str()), nullptr);
    EXPECT_NE(dlsym(copy, "vl16_smpte_cue_playback_pointers"), nullptr);
    // Closed before the binding tries the same path, so this handle does not keep the copy loaded.
    dlclose(copy);

    set_program_folder(dir.path().string());
    EXPECT_EQ(load_sequencer_dll(), 0);
    EXPECT_FALSE(sequencer_dll_loaded());
    EXPECT_EQ(sequencer_dll_handle(), nullptr);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "Unable to load " + path);
}

// The temporary folder is empty, so loading fails at the file itself. One box must name the full
// path, and freeing afterwards must not add a second.
TEST_F(BindingTest, AMissingFileIsOneFailureWithItsPath) {
    test::TempDir dir;
    set_program_folder(dir.path().string());
    EXPECT_EQ(load_sequencer_dll(), 0);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "Unable to load " + (dir / SEQUENCER_LIBRARY).string());
    free_sequencer_dll();   // nothing loaded: nothing to report
    EXPECT_EQ(g_boxes.size(), 1u);
}

}  // namespace
