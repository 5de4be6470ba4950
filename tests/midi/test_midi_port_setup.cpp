// The MIDI port lists between "Settings.ini", the engine's port block and the engine's
// opening, over the real engine library and the loopback ports.
#include "core/base/app_services.h"
#include "core/base/settings_values.h"
#include "core/midi/midi_port_setup.h"
#include "core/midi/sequencer_binding.h"
#include "core/platform/platform_midi.h"
#include "core/platform/platform_synth.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Gives each test fresh engine data and default settings. Lists travel from g_settings_values to
// the engine's port block by copy_port_names_to_port_block, and open_port_block then opens what
// the block names, so a test changes the settings first, copies second and opens last.
class PortSetup : public ::testing::Test {
protected:
    void SetUp() override {
        // The library is loaded once per process and the fixture does not unload it; only its data
        // is set up and freed around each test.
        if (!sequencer_dll_loaded()) {
            ASSERT_EQ(load_sequencer_dll(), 1);
        }
        ASSERT_EQ(seq32_init_dll_data(), 1);
        g_settings_values = SETTINGS_VALUES{};
        // The third handler takes the place of saving the settings: it counts the calls and
        // returns true, as ++saves is above 0. It holds this, so TearDown has to put the old
        // handlers back before the fixture is gone.
        m_previous = set_app_service_handlers({nullptr, nullptr, [this] { return ++saves > 0; }});
    }
    // The block is reached through the engine, so it is reset while the engine's data still
    // exists.
    void TearDown() override {
        reset_port_block();
        seq32_free_dll_data();
        set_app_service_handlers(m_previous);
    }
    static void set_lists(const Names& inputs, const Names& outputs) {
        for (int i = 0; i < MIDI_PORT_LIST_SIZE; ++i) {
            *midi_input_port_setting(i) = i < static_cast<int>(inputs.size()) ? inputs[i] : "";
            *midi_output_port_setting(i) = i < static_cast<int>(outputs.size()) ? outputs[i] : "";
        }
    }
    static MIDI_PORT_BLOCK& block() { return *seq32_get_midi_port_ptr(); }

    int saves = 0;

private:
    AppServiceHandlers m_previous;
};

TEST_F(PortSetup, ListsEndAtTheirFirstEmptyValueAndNamesAreCutToThirtyOneBytes) {
    // Thirty x and the first byte of the two-byte character make 31 bytes. Keeping that byte would
    // leave half a character, so the name ends after the thirty x.
    const std::string long_name = std::string(30, 'x') + "\xc3\xa9 Synth";   // a character across byte 31
    set_lists({"", "Loopback 2"}, {"Loopback 3", long_name, "", "Loopback 4"});
    copy_port_names_to_port_block();
    EXPECT_EQ(port_block_names(false), Names{});
    EXPECT_EQ(port_block_names(true), (Names{"Loopback 3", std::string(30, 'x')}));
    EXPECT_FALSE(port_lists_chosen());

    // Both lists need a first name to count as chosen. ALLOW_NO_INPUT is such a name, as it states
    // that no input is wanted.
    struct Case {
        Names inputs, outputs;
        bool chosen;
    };
    const Case cases[] = {
        {{"Loopback 1"}, {"Loopback 1"}, true},
        {{ALLOW_NO_INPUT}, {"Loopback 1"}, true},
        {{"Loopback 1"}, {"", "Loopback 2"}, false},
        {{"Loopback 1"}, {}, false},
    };
    for (const Case& c : cases) {
        set_lists(c.inputs, c.outputs);
        copy_port_names_to_port_block();
        EXPECT_EQ(port_lists_chosen(), c.chosen) << c.inputs.front() << " / " << c.outputs.size();
    }
}

TEST_F(PortSetup, TheChoiceGoesBackIntoEverySettingAndIsSaved) {
    // The lists start longer than the ones chosen below, so that the settings left over, such as
    // input ports 02 and 03, have to be emptied and not just skipped.
    set_lists({"Loopback 1", "Loopback 2", "Loopback 3"}, {"Loopback 1", "Loopback 2"});
    copy_port_names_to_port_block();
    EXPECT_TRUE(set_port_block_names(false, {ALLOW_NO_INPUT}));
    EXPECT_TRUE(set_port_block_names(true, {"Loopback 4", MIDI_MAPPER}));
    copy_port_names_from_port_block();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(g_settings_values.midi_input_port_01, ALLOW_NO_INPUT);
    EXPECT_EQ(g_settings_values.midi_input_port_02, "");
    EXPECT_EQ(g_settings_values.midi_input_port_03, "");
    EXPECT_EQ(g_settings_values.midi_output_port_01, "Loopback 4");
    EXPECT_EQ(g_settings_values.midi_output_port_02, MIDI_MAPPER);
    EXPECT_EQ(g_settings_values.midi_output_port_03, "");

    // More than 32 names: the first 32 are kept and the caller is told.
    Names many;
    for (int i = 0; i < 33; ++i) many.push_back("Port " + std::to_string(i + 1));
    EXPECT_FALSE(set_port_block_names(true, many));
    const Names kept = port_block_names(true);
    ASSERT_EQ(kept.size(), 32u);
    EXPECT_EQ(kept.back(), "Port 32");
}

TEST_F(PortSetup, OpeningReportsEveryPortThatFailedAndFreesTheErrorBuffer) {
    // Of the three outputs only Gone Synth cannot be opened, so the count of open outputs is 2 and
    // the error text has one entry.
    set_lists({"Loopback 1"}, {"Loopback 2", "Gone Synth", MIDI_MAPPER});
    copy_port_names_to_port_block();
    PORT_OPEN_RESULT opened = open_port_block();
    EXPECT_TRUE(opened.failed);
    EXPECT_TRUE(opened.have_error_buffer);
    EXPECT_EQ(opened.errors, "MIDI Output Device: Gone Synth  - not found.\r\n\r\n");
    // Set to 1 by an opening with failures and back to 0 by the clean one further down.
    EXPECT_EQ(block().reserved, 1);
    EXPECT_EQ(block().open_output_count, 2);   // the ports that opened stay open
    EXPECT_EQ(block().input_opened[0], 1);
    // open_port_block has copied the text into its result and given the engine's buffer back, so
    // errors stays readable.
    EXPECT_EQ(seq32_get_error_buffer(), nullptr);

    // Reopened without the missing one: the previous ports are closed first, so the
    // same devices open again; no input at all is a success.
    set_lists({ALLOW_NO_INPUT}, {"Loopback 2", MIDI_MAPPER});
    copy_port_names_to_port_block();
    opened = open_port_block();
    EXPECT_FALSE(opened.failed);
    EXPECT_EQ(opened.errors, "");
    EXPECT_EQ(block().reserved, 0);
    EXPECT_EQ(block().open_output_count, 2);
    EXPECT_EQ(block().input_opened[0], 0);
    EXPECT_EQ(seq32_get_error_buffer(), nullptr);

    // A device that another user holds fails with the engine's code for it.
    plat::MidiHandle held = 0;
    ASSERT_EQ(plat::midi_out_open(&held, 2), plat::MIDI_OK);   // "Loopback 3"
    set_lists({ALLOW_NO_INPUT}, {"Loopback 3"});
    copy_port_names_to_port_block();
    opened = open_port_block();
    plat::midi_out_close(held);
    EXPECT_TRUE(opened.failed);
    EXPECT_EQ(opened.errors, "\"Loopback 3\" cannot be opened: it is already in use.\r\n\r\n");
    EXPECT_EQ(block().open_output_count, 0);

    reset_port_block();
    EXPECT_EQ(port_block_names(false), Names{});
    EXPECT_EQ(port_block_names(true), Names{});
}

TEST_F(PortSetup, AStoredPortWrapsOverTheOpenOutputs) {
    // The port is taken modulo the number of open outputs: with three open, 5 % 3 = 2, 255 % 3 = 0
    // and 31 % 3 = 1. With none open there is nothing to divide by and the answer is 0.
    EXPECT_EQ(wrap_output_port(5), 0);   // nothing open
    set_lists({ALLOW_NO_INPUT}, {"Loopback 1", "Loopback 2", "Loopback 3"});
    copy_port_names_to_port_block();
    ASSERT_FALSE(open_port_block().failed);
    const std::pair<int, int> cases[] = {{5, 2}, {0, 0}, {2, 2}, {3, 0}, {255, 0}, {31, 1}};
    for (const auto& [port, index] : cases) EXPECT_EQ(wrap_output_port(static_cast<uint8_t>(port)), index) << port;
}

// The saved order is kept, absent devices fall out, the mapper is added if it is offered and not
// saved, and the remaining devices follow in system order with none listed twice.
TEST(OutputPortList, SavedPortsComeFirstThenTheMapperThenTheOtherDevices) {
    const Names devices = {"Loopback 1", "Loopback 2", "Loopback 3", "Loopback 4"};
    struct Case {
        Names saved;
        Names devices;
        bool mapper;
        Names list;
    };
    const Case cases[] = {
        {{"Loopback 3", "Loopback 1"}, devices, true,
         {"Loopback 3", "Loopback 1", MIDI_MAPPER, "Loopback 2", "Loopback 4"}},
        // A saved mapper keeps its place; a device no longer present is left out.
        {{"Loopback 2", MIDI_MAPPER, "Gone Synth"}, devices, true,
         {"Loopback 2", MIDI_MAPPER, "Loopback 1", "Loopback 3", "Loopback 4"}},
        // Names compare with case: another spelling is no saved device.
        {{"loopback 2"}, devices, true, {MIDI_MAPPER, "Loopback 1", "Loopback 2", "Loopback 3", "Loopback 4"}},
        // Without an output there is no mapper either.
        {{MIDI_MAPPER}, {}, false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(build_output_port_list(c.saved, c.devices, c.mapper), c.list) << c.saved.front();
}

// A first start with no output chosen plays through "MIDI Mapper" (the built-in
// synthesizer) without asking; a chosen output, or no synthesizer, leaves the lists be.
TEST_F(PortSetup, FirstStartChoosesTheMapperWhenTheSynthesizerIsOffered) {
    struct Case {
        const char* synth;
        Names inputs, outputs;
        bool chosen;
        Names inputs_after, outputs_after;
    } cases[] = {
        {"on", {}, {}, true, {ALLOW_NO_INPUT}, {MIDI_MAPPER}},
        {"on", {"Loopback 2"}, {}, true, {"Loopback 2"}, {MIDI_MAPPER}},
        {"on", {}, {"Loopback 3"}, false, {}, {"Loopback 3"}},
        {"off", {}, {}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.synth << " " << c.inputs.size() << " " << c.outputs.size());
        setenv("VORBEL_SYNTH", c.synth, 1);
        set_lists(c.inputs, c.outputs);
        reset_port_block();
        copy_port_names_to_port_block();
        // With no output chosen the mapper is set, and an empty input list gets ALLOW_NO_INPUT so
        // that both lists count as chosen; an input already there is kept.
        EXPECT_EQ(choose_builtin_synth_output(), c.chosen);
        EXPECT_EQ(port_block_names(false), c.inputs_after);
        EXPECT_EQ(port_block_names(true), c.outputs_after);
    }
    // The environment belongs to the whole process, so what later tests see must not depend on
    // which row came last.
    setenv("VORBEL_SYNTH", "off", 1);
}

TEST_F(PortSetup, OpeningHandsTheSynthesizerSettingsToThePlatform) {
    g_settings_values.synth_soundfont = "/home/me/Piano.sf2";
    g_settings_values.synth_audio_driver = "file";
    g_settings_values.synth_audio_file = "/home/me/out.wav";
    // A loopback output is enough: the options are handed over even though the synthesizer itself
    // is not among the ports.
    set_lists({ALLOW_NO_INPUT}, {"Loopback 1"});
    copy_port_names_to_port_block();
    EXPECT_FALSE(open_port_block().failed);
    EXPECT_EQ(plat::synth_options().soundfont, "/home/me/Piano.sf2");
    EXPECT_EQ(plat::synth_options().audio_driver, "file");
    EXPECT_EQ(plat::synth_options().file_name, "/home/me/out.wav");
    EXPECT_EQ(plat::synth_options().fallbacks, plat::synth_default_soundfonts());
    plat::synth_configure({});
}

// A chosen SoundFont that does not exist: the synthesizer plays with the distribution's,
// and the opening says so, naming both, though no port failed.
TEST_F(PortSetup, AMissingSoundFontIsToldWithTheOneUsedInstead) {
    // The first fallback that exists is the one the note has to name. Without any on this machine
    // there is nothing to check.
    const std::vector<std::string> fallbacks = plat::synth_default_soundfonts();
    std::string used;
    for (const std::string& f : fallbacks)
        if (used.empty() && std::filesystem::exists(f)) used = f;
    if (used.empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    // The process id keeps test runs at the same time from writing to the same file.
    const auto wav = std::filesystem::temp_directory_path() / ("port-setup-" + std::to_string(getpid()) + ".wav");
    setenv("VORBEL_SYNTH", "on", 1);
    g_settings_values.synth_soundfont = "/nonexistent/Piano.sf2";
    g_settings_values.synth_audio_driver = "file";
    g_settings_values.synth_audio_file = wav.string();
    set_lists({ALLOW_NO_INPUT}, {"Built-in Synthesizer"});
    copy_port_names_to_port_block();
    const PORT_OPEN_RESULT result = open_port_block();
    // The replacement is reported in notes while failed stays false, since the port did open.
    EXPECT_FALSE(result.failed) << result.errors;
    EXPECT_EQ(result.notes, "The SoundFont \"/nonexistent/Piano.sf2\" chosen in Preferences does not exist; "
                            "Built-in Synthesizer uses \"" + used + "\" instead.\n\n");
    EXPECT_EQ(result.silence, "");
    // Settings are renewed by SetUp, but the environment variable, the synthesizer options and the
    // file outlive the fixture and are undone here.
    reset_port_block();
    setenv("VORBEL_SYNTH", "off", 1);
    plat::synth_configure({});
    std::filesystem::remove(wav);
}

}  // namespace
