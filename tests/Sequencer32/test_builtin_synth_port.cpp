// The built-in synthesizer among the ports the engine opens: a port that cannot sound
// says why in one line and leaves the others working; "MIDI Mapper" is the
// synthesizer when it opens and the first device otherwise.
#include "Sequencer32/engine_fixture.h"
#include "common/slowness.h"
#include "core/platform/platform_synth.h"
#include "core/platform/platform_time.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace enginetest {
namespace {

namespace fs = std::filesystem;

const std::string SOUNDFONT = "/usr/share/sounds/sf2/TimGM6mb.sf2";

class SynthPortTest : public EngineTest {
protected:
    MIDI_PORT_BLOCK* block = nullptr;
    fs::path dir;

    void SetUp() override {
        EngineTest::SetUp();
        if (!fs::exists(SOUNDFONT)) GTEST_SKIP() << "no TimGM6mb SoundFont";
        setenv("VORBEL_SYNTH", "on", 1);
        block = seq32_get_midi_port_ptr();
        dir = fs::temp_directory_path() / ("synth-port-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        seq32_close_midi_output_ports();
        plat::synth_configure({});
        setenv("VORBEL_SYNTH", "off", 1);
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    void set_outputs(std::initializer_list<const char*> names) {
        std::memset(block->output_names, 0, sizeof block->output_names);
        int i = 0;
        for (const char* n : names) std::snprintf(block->output_names[i++], 32, "%s", n);
    }
    // What one opening of the outputs wrote into the error buffer.
    std::string open_outputs(int* result) {
        seq32_alloc_error_buffer(60000);
        *result = seq32_open_midi_output_ports();
        std::string errors = seq32_get_error_buffer();
        seq32_free_error_buffer();
        for (int p = 0; p < plat::LOOPBACK_PORTS; ++p) {
            plat::loopback_tap_clear(p);
            m_seen[p] = 0;
        }
        forget_heard();
        return errors;
    }
    plat::SynthOptions options(const std::string& soundfont) {
        plat::SynthOptions o;
        o.soundfont = soundfont;
        o.fallbacks = {};
        o.audio_driver = "file";
        o.file_name = (dir / "out.wav").string();
        return o;
    }
};

TEST_F(SynthPortTest, IsListedAfterTheBackEndsOutputs) {
    const int n = plat::midi_out_count();
    std::string last;
    ASSERT_TRUE(plat::midi_out_name(n - 1, &last));
    EXPECT_EQ(last, plat::SYNTH_PORT_NAME);
    EXPECT_EQ(n, plat::LOOPBACK_PORTS + 1);
}

TEST_F(SynthPortTest, AFailureIsOneLineNamingTheCauseAndTheOtherPortsWork) {
    const fs::path cut = dir / "cut.sf2";
    {
        std::ifstream in(SOUNDFONT, std::ios::binary);
        std::vector<char> head(200000);
        in.read(head.data(), std::streamsize(head.size()));
        std::ofstream(cut, std::ios::binary).write(head.data(), std::streamsize(head.size()));
    }
    struct Case {
        plat::SynthOptions options;
        std::string line;
    };
    plat::SynthOptions unknown_driver = options(SOUNDFONT);
    unknown_driver.audio_driver = "coreaudio";
    const Case cases[] = {
        {options((dir / "missing.sf2").string()),
         "\"Built-in Synthesizer\" cannot be opened: no SoundFont found.\r\n\r\n"},
        {options(cut.string()),
         "\"Built-in Synthesizer\" cannot be opened: damaged SoundFont " + cut.string() +
             ": file is cut off.\r\n\r\n"},
        {unknown_driver,
         "\"Built-in Synthesizer\" cannot be opened: audio driver \"coreaudio\" is not available.\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        plat::synth_configure(c.options);
        set_outputs({"Loopback 1", "Built-in Synthesizer", "Loopback 2"});
        int result = -1;
        EXPECT_EQ(open_outputs(&result), c.line);
        EXPECT_EQ(result, 0);
        ASSERT_EQ(block->open_output_count, 2);
        EXPECT_STREQ(seq32_get_open_output_name(1), "Loopback 2");
        const EVENT32 cc = ev(0, 0xB0, 7, 99);
        seq32_send_midi_msg(1, &cc);
        tick();
        EXPECT_EQ(msgs_on(1), (std::vector<uint32_t>{msg3(0xB0, 7, 99)}));
    }
}

TEST_F(SynthPortTest, TheMapperIsTheSynthesizerWhenItOpensElseTheFirstDevice) {
    plat::synth_configure(options(dir / "missing.sf2"));
    set_outputs({"MIDI Mapper"});
    int result = -1;
    plat::midi_take_open_notes();
    EXPECT_EQ(open_outputs(&result), "");
    EXPECT_EQ(result, 1);
    // What it opened in its place, and why, is noted for the host to tell.
    const plat::MidiOpenNotes notes = plat::midi_take_open_notes();
    EXPECT_EQ(notes.mapper_device, "Loopback 1");
    EXPECT_EQ(notes.mapper_synth_reason, "no SoundFont found");
    EXPECT_EQ(notes.missing_soundfont, (dir / "missing.sf2").string());
    EXPECT_EQ(notes.used_soundfont, "");
    EXPECT_EQ(plat::synth_last_failure(), "no SoundFont found");
    const EVENT32 cc = ev(0, 0xB0, 7, 98);
    seq32_send_midi_msg(0, &cc);
    tick();
    EXPECT_EQ(msgs_on(0), (std::vector<uint32_t>{msg3(0xB0, 7, 98)}));

    plat::synth_configure(options(SOUNDFONT));
    set_outputs({"MIDI Mapper", "Built-in Synthesizer", "Loopback 1"});
    plat::midi_take_open_notes();
    // Both chosen: the report says who holds the synthesizer and what to do.
    EXPECT_EQ(open_outputs(&result), "\"Built-in Synthesizer\" cannot be opened: it is in use by \"MIDI Mapper\", which "
                                     "plays through it; leave only one of the two chosen in Settings > MIDI Devices.\r\n\r\n");
    EXPECT_EQ(block->open_output_count, 2);
    EXPECT_STREQ(seq32_get_open_output_name(1), "Loopback 1");
    // The mapper's port took the note, not the first loopback port.
    const EVENT32 note = ev(0, 0x90, 60, 100);
    seq32_send_midi_msg(0, &note);
    tick();
    EXPECT_TRUE(msgs_on(0).empty());
    EXPECT_EQ(plat::midi_take_open_notes().mapper_device, "");
    EXPECT_EQ(plat::synth_last_failure(), "");
    seq32_close_midi_output_ports();
    EXPECT_TRUE(fs::exists(dir / "out.wav"));

    // The other order says the same of the mapper, which would play through the synthesizer
    // already opened; it opens nothing in its place.
    set_outputs({"Built-in Synthesizer", "MIDI Mapper", "Loopback 1"});
    EXPECT_EQ(open_outputs(&result), "\"MIDI Mapper\" cannot be opened: it plays through \"Built-in Synthesizer\", "
                                     "which is already in use; leave only one of the two chosen in Settings > MIDI "
                                     "Devices.\r\n\r\n");
    EXPECT_EQ(block->open_output_count, 2);
    EXPECT_STREQ(seq32_get_open_output_name(0), "Built-in Synthesizer");
    EXPECT_STREQ(seq32_get_open_output_name(1), "Loopback 1");
    EXPECT_EQ(plat::midi_take_open_notes().mapper_device, "");
    seq32_close_midi_output_ports();
}

TEST_F(SynthPortTest, AMissingSoundFontIsNotedWithTheOneUsedInstead) {
    plat::SynthOptions o = options((dir / "Piano.sf2").string());
    o.fallbacks = {(dir / "none.sf2").string(), SOUNDFONT};
    plat::synth_configure(o);
    set_outputs({"Built-in Synthesizer"});
    plat::midi_take_open_notes();
    int result = -1;
    EXPECT_EQ(open_outputs(&result), "");
    const plat::MidiOpenNotes notes = plat::midi_take_open_notes();
    EXPECT_EQ(notes.missing_soundfont, (dir / "Piano.sf2").string());
    EXPECT_EQ(notes.used_soundfont, SOUNDFONT);
    EXPECT_EQ(notes.mapper_device, "");
    // The notes are taken once.
    EXPECT_EQ(plat::midi_take_open_notes().missing_soundfont, "");
    seq32_close_midi_output_ports();

    // The file driver writes nowhere without a file name, and says so.
    o.file_name.clear();
    plat::synth_configure(o);
    EXPECT_EQ(open_outputs(&result),
              "\"Built-in Synthesizer\" cannot be opened: the audio driver \"file\" has no file to write to.\r\n\r\n");
}

size_t thread_count() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// A joined thread leaves /proc/self/task a moment after its join returned (the kernel
// releases it last), so a count of threads is waited for, not read once.
bool only_the_main_thread_remains() {
    return test::wait_until([] { return thread_count() == 1; }, 2000);
}

TEST_F(SynthPortTest, ClosingLeavesNoThreadBehind) {
    plat::synth_configure(options(SOUNDFONT));
    ASSERT_TRUE(only_the_main_thread_remains()) << thread_count() << " threads before the first opening";
    for (int round = 0; round < 3; ++round) {
        set_outputs({"Built-in Synthesizer"});
        int result = -1;
        EXPECT_EQ(open_outputs(&result), "");
        EXPECT_EQ(result, 1);
        EXPECT_EQ(thread_count(), 2u);   // the renderer's
        seq32_close_midi_output_ports();
        EXPECT_TRUE(only_the_main_thread_remains()) << thread_count() << " threads after closing";
    }
}

// The SoundFont loads behind the opening: the port is open at once, what needs the sound
// (Play) waits for the load, and a load that fails is told once, naming the file.
TEST_F(SynthPortTest, TheSoundFontLoadsBehindTheOpeningAndAFailedLoadIsToldOnce) {
    const fs::path copy = dir / "copy.sf2";
    fs::copy_file(SOUNDFONT, copy);
    plat::synth_configure(options(copy.string()));
    plat::synth_hold_loads(true);
    set_outputs({"Built-in Synthesizer"});
    int result = -1;
    EXPECT_EQ(open_outputs(&result), "");
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(plat::synth_loading());
    std::atomic<bool> waited{false};
    std::thread play([&] {
        plat::synth_wait_loaded();
        waited = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(waited);
    plat::synth_hold_loads(false);
    play.join();
    EXPECT_FALSE(plat::synth_loading());
    EXPECT_EQ(plat::synth_take_load_failure(), "");
    seq32_close_midi_output_ports();

    // A file that is gone by the time its load starts: the opening has succeeded.
    const fs::path gone = dir / "gone.sf2";
    fs::copy_file(SOUNDFONT, gone);
    plat::synth_configure(options(gone.string()));
    plat::synth_hold_loads(true);
    EXPECT_EQ(open_outputs(&result), "");
    EXPECT_EQ(result, 1);
    fs::remove(gone);
    plat::synth_hold_loads(false);
    plat::synth_wait_loaded();
    const std::string failure = plat::synth_take_load_failure();
    EXPECT_NE(failure.find("SoundFont " + gone.string()), std::string::npos) << failure;
    EXPECT_EQ(plat::synth_take_load_failure(), "");
}

// The 16-bit samples of the first channel of a WAV file as fluidsynth writes it; empty
// when it is not one.
std::vector<int16_t> first_channel(const fs::path& wav) {
    std::ifstream in(wav, std::ios::binary);
    char riff[12] = {};
    if (!in.read(riff, 12) || std::string(riff, 4) != "RIFF") return {};
    int channels = 0;
    for (char id[8]; in.read(id, 8);) {
        const uint32_t size = uint8_t(id[4]) | uint8_t(id[5]) << 8 | uint8_t(id[6]) << 16 | uint32_t(uint8_t(id[7])) << 24;
        std::vector<char> body(std::min<uint32_t>(size, 1u << 28));
        if (!in.read(body.data(), std::streamsize(body.size()))) return {};
        if (std::string(id, 4) == "fmt " && size >= 16 && body[14] == 16) channels = uint8_t(body[2]);
        if (std::string(id, 4) != "data" || channels == 0) continue;
        std::vector<int16_t> samples;
        for (size_t at = 0; at + 2 <= body.size(); at += 2 * size_t(channels))
            samples.push_back(int16_t(uint8_t(body[at]) | uint8_t(body[at + 1]) << 8));
        return samples;
    }
    return {};
}

// The frames where the sound grows loud (a tenth of full scale) after at least 10 ms
// without (the reverb's tail of a cut note is well below).
std::vector<long> loud_starts(const std::vector<int16_t>& samples, int rate) {
    std::vector<long> starts;
    long quiet = rate;   // the file begins quiet
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) < 3277) {
            ++quiet;
            continue;
        }
        if (quiet >= rate / 100) starts.push_back(long(i));
        quiet = 0;
    }
    return starts;
}

// A sender held back (a busy machine) sends late and out of order: the file waits for
// its word that the timeline is complete, and writes each message at the frame of the
// time it was due, not of the time it came.
TEST_F(SynthPortTest, TheFileWritesEachMessageAtItsOwnTimeHoweverLateItCame) {
    plat::synth_configure(options(SOUNDFONT));
    plat::MidiHandle h = 0;
    const int64_t opened = plat::monotonic_ns();
    ASSERT_EQ(plat::midi_out_open(&h, plat::midi_out_count() - 1), plat::MIDI_OK);
    plat::synth_wait_loaded();
    const int64_t loaded = plat::monotonic_ns();
    // A snare, cut 100 ms after each hit, at 40, 200 and 360 ms from t0.
    const int64_t t0 = plat::monotonic_ns() + 20'000'000;
    plat::midi_out_sent_until(t0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int64_t ms = 1'000'000;
    for (int64_t at : {200 * ms, 40 * ms, 360 * ms}) {
        plat::midi_out_due_at(t0 + at);
        EXPECT_EQ(plat::midi_out_short(h, 0x7F2699), plat::MIDI_OK);
        plat::midi_out_due_at(t0 + at + 100 * ms);
        EXPECT_EQ(plat::midi_out_short(h, 0x007BB9), plat::MIDI_OK);
    }
    plat::midi_out_due_at(0);
    plat::midi_out_sent_until(t0 + 600 * ms);
    // The closing writes the file up to now: now is past the timeline's end first.
    while (plat::monotonic_ns() < t0 + 600 * ms) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    plat::midi_out_sent_until(0);
    EXPECT_EQ(plat::midi_out_close(h), plat::MIDI_OK);

    const std::vector<long> starts = loud_starts(first_channel(dir / "out.wav"), 48000);
    ASSERT_EQ(starts.size(), 3u);
    // 160 ms apart to the synthesizer's block of 64 frames; the first 40 ms after t0 on a
    // file that started between the opening and the end of the load.
    EXPECT_NEAR(starts[1] - starts[0], 160 * 48, 64);
    EXPECT_NEAR(starts[2] - starts[1], 160 * 48, 64);
    const double first_ms = (double(t0 - loaded) / ms + 40) * 48;
    EXPECT_GE(starts[0] + 64, first_ms);
    EXPECT_LE(starts[0], (double(t0 - opened) / ms + 40) * 48 + 10 * 48);
}

}  // namespace
}  // namespace enginetest
