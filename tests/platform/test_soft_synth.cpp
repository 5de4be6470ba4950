// The built-in synthesizer rendered offline: pitch, release, programs, drums, panic
// and the placing of each message at the sample of its time stamp.
#include "core/platform/platform_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr double RATE = 48000;
constexpr int PERIOD = 256;
constexpr double PERIOD_NS = PERIOD * 1e9 / RATE;

std::string small_soundfont() {
    const std::string path = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    return std::filesystem::exists(path) ? path : std::string();
}

struct Audio {
    std::vector<float> left;
    double rms(size_t from, size_t to) const {
        to = std::min(to, left.size());
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += double(left[i]) * left[i];
        return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
    }
    float peak(size_t from, size_t to) const {
        float p = 0;
        for (size_t i = from; i < std::min(to, left.size()); ++i) p = std::max(p, std::fabs(left[i]));
        return p;
    }
    // Power at f over [from, from + n) with a Hann window (Goertzel).
    double power(double f, size_t from, size_t n) const {
        const double w = 2 * M_PI * f / RATE, c = 2 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (size_t i = 0; i < n; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n - 1));
            const double s0 = left[from + i] * hann + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return s1 * s1 + s2 * s2 - c * s1 * s2;
    }
    double strongest(size_t from, size_t n, double lo, double hi) const {
        double best = lo, best_power = -1;
        for (double f = lo; f <= hi; f += 1.0)
            if (double p = power(f, from, n); p > best_power) best_power = p, best = f;
        return best;
    }
    // Where the power lies on average (Hz), from a coarse spectrum.
    double centroid(size_t from, size_t n) const {
        double weighted = 0, total = 0;
        for (double f = 50; f < 16000; f *= 1.05) {
            const double p = power(f, from, n);
            weighted += p * f;
            total += p;
        }
        return total > 0 ? weighted / total : 0;
    }
    size_t onset(float threshold = 1e-4f) const {
        for (size_t i = 0; i < left.size(); ++i)
            if (std::fabs(left[i]) > threshold) return i;
        return left.size();
    }
};

class SoftSynthTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string sf = small_soundfont();
        if (sf.empty()) GTEST_SKIP() << "no TimGM6mb SoundFont";
        std::string error;
        synth = plat::SoftSynth::create(sf, RATE, &error);
        ASSERT_TRUE(synth) << error;
    }

    // Sends at the given time in ns (the clock starts at period 1).
    void send(double at_ns, std::initializer_list<uint8_t> bytes) {
        const std::vector<uint8_t> b(bytes);
        ASSERT_TRUE(synth->post(b.data(), b.size(), static_cast<int64_t>(at_ns)));
    }
    // Renders periods, the k-th asked for at k period lengths after time zero.
    void render(int periods, int frames = PERIOD) {
        std::vector<float> l(frames), r(frames);
        for (int k = 0; k < periods; ++k) {
            m_clock += frames * 1e9 / RATE;
            synth->render(l.data(), r.data(), frames, static_cast<int64_t>(m_clock));
            audio.left.insert(audio.left.end(), l.begin(), l.end());
        }
    }
    std::unique_ptr<plat::SoftSynth> synth;
    Audio audio;
    double m_clock = 0;
};

TEST_F(SoftSynthTest, NoteSoundsAtItsPitchAndDecaysAfterItsNoteOff) {
    struct Case {
        uint8_t program, note;
        double hz;
    } cases[] = {{79, 60, 261.63}, {79, 69, 440.0}, {79, 76, 659.26}};   // ocarina
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "note " << int(c.note));
        audio.left.clear();
        send(m_clock, {0xC0, c.program});
        send(m_clock, {0x90, c.note, 100});
        render(int(0.6 * RATE / PERIOD));
        const size_t on = audio.left.size();
        send(m_clock, {0x80, c.note, 0});
        render(int(2.0 * RATE / PERIOD));
        const double f = audio.strongest(on - 16384, 16384, 100, 2000);
        EXPECT_NEAR(f, c.hz, c.hz * 0.02);
        const double sounding = audio.rms(on - 4800, on);
        EXPECT_GT(sounding, 1e-3);
        // Released and the reverb's tail gone within two seconds.
        EXPECT_LT(audio.rms(audio.left.size() - 4800, audio.left.size()), sounding * 1e-3);
    }
}

TEST_F(SoftSynthTest, ProgramChangeChangesTheSoundAndChannelTenPlaysDrums) {
    // The same note as piano, as flute, and on channel 10.
    const uint8_t note = 42;
    std::vector<double> centroids;
    std::vector<Audio> takes;
    for (auto [status, program] : {std::pair{0xC0, 0}, {0xC0, 73}, {0xC9, 0}}) {
        audio.left.clear();
        send(m_clock, {uint8_t(status), uint8_t(program)});
        send(m_clock, {uint8_t(0x90 | (status & 0x0F)), note, 110});
        render(int(0.3 * RATE / PERIOD));
        send(m_clock, {uint8_t(0xB0 | (status & 0x0F)), 120, 0});
        render(int(1.5 * RATE / PERIOD));
        takes.push_back(audio);
        centroids.push_back(audio.centroid(PERIOD, 8192));
    }
    // Piano and flute differ in how the partials lie and in the waveform itself.
    double diff = 0, norm = 0;
    for (size_t i = PERIOD; i < PERIOD + 9600; ++i) {
        diff += std::fabs(takes[0].left[i] - takes[1].left[i]);
        norm += std::fabs(takes[0].left[i]);
    }
    EXPECT_GT(diff, 0.5 * norm);
    EXPECT_GT(std::fabs(centroids[0] - centroids[1]), 50.0);
    // Note 42 on channel 10 is the closed hi-hat: its power lies kilohertz above the
    // 92 Hz of the pitched note.
    EXPECT_GT(centroids[2], 3000.0);
    EXPECT_LT(centroids[0], 1500.0);
}

TEST_F(SoftSynthTest, PanicSilencesWithinOnePeriod) {
    for (uint8_t ch = 0; ch < 16; ++ch) {
        send(m_clock, {uint8_t(0xC0 | ch), uint8_t(ch * 7)});
        send(m_clock, {uint8_t(0x90 | ch), uint8_t(48 + ch), 100});
    }
    render(40);
    const size_t before = audio.left.size();
    ASSERT_GT(audio.rms(before - 2400, before), 1e-3);
    // What Panic sends: All Notes Off on every channel, mid-period.
    for (uint8_t ch = 0; ch < 16; ++ch) send(m_clock + PERIOD_NS / 2, {uint8_t(0xB0 | ch), 123, 0});
    render(1);
    render(2);
    // The period after the one that played the message is silent but for the reverb.
    const double left_over = audio.peak(before + 2 * PERIOD, audio.left.size());
    EXPECT_LT(left_over, audio.peak(before - 2400, before) * 0.05);
}

// A message plays one period after it was sent, at the sample of its time stamp,
// whatever the period's length and where the message falls in it.
TEST_F(SoftSynthTest, MessageStartsAtTheSampleOfItsStamp) {
    struct Case {
        int frames;
        double fraction;   // of a period, after the start of the 3rd period
    } cases[] = {{256, 0.0}, {256, 0.3}, {256, 0.77}, {100, 0.5}, {480, 0.9}, {1024, 0.61}};
    // The snare's own first samples are nearly silent: its onset sent at time zero.
    const auto onset_of = [this](int frames, double sent_ns) {
        std::string error;
        synth = plat::SoftSynth::create(small_soundfont(), RATE, &error);
        audio.left.clear();
        m_clock = 0;
        send(sent_ns, {0x99, 38, 127});
        render(int(sent_ns * RATE / 1e9) / frames + 8, frames);
        return double(audio.onset());
    };
    const double own_onset = onset_of(64, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames, at " << c.fraction);
        // Period k plays what was sent during period k - 1, so output frame i is what
        // was sent i frames after time zero.
        const double sent_ns = (2 + c.fraction) * c.frames * 1e9 / RATE;
        const double expected = sent_ns * RATE / 1e9;
        EXPECT_NEAR(onset_of(c.frames, sent_ns) - own_onset, expected, RATE / 1000) << "expected sample " << expected;
    }
}

TEST_F(SoftSynthTest, RefusesWhatItCannotTake) {
    const uint8_t data_byte[] = {0x40, 0x40};
    EXPECT_FALSE(synth->post(data_byte, 2, 0));
    std::vector<uint8_t> long_sysex(plat::SoftSynth::MAX_MESSAGE + 1, 0x01);
    long_sysex.front() = 0xF0;
    long_sysex.back() = 0xF7;
    EXPECT_FALSE(synth->post(long_sysex.data(), long_sysex.size(), 0));
    const uint8_t gm_on[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    EXPECT_TRUE(synth->post(gm_on, sizeof gm_on, 0));
    // Nothing renders: the queue fills and then refuses instead of blocking.
    const uint8_t cc[] = {0xB0, 7, 100};
    int taken = 0;
    while (synth->post(cc, 3, 0) && taken < 100000) ++taken;
    EXPECT_LT(taken, 100000);
    render(2);   // and drains again
    EXPECT_TRUE(synth->post(cc, 3, m_clock));
}

// A SoundFont file, changed in one place: the bytes of a chunk found by its id.
struct SoundFontBytes {
    std::vector<char> bytes;
    explicit SoundFontBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The data of the last chunk with the id (the preset tables lie at the file's end).
    size_t chunk(const char* id) const {
        const std::string_view all(bytes.data(), bytes.size());
        const size_t at = all.rfind(id);
        return at == std::string_view::npos ? 0 : at + 8;
    }
    void put32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char(v >> (8 * i));
    }
    void put16(size_t at, uint16_t v) {
        bytes[at] = char(v);
        bytes[at + 1] = char(v >> 8);
    }
    std::string write(const std::filesystem::path& path) const {
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return path.string();
    }
};

TEST(SoftSynthCreate, RefusesADamagedSoundFontAndNamesTheFault) {
    const std::string sf = small_soundfont();
    if (sf.empty()) GTEST_SKIP() << "no TimGM6mb SoundFont";
    const auto dir = std::filesystem::temp_directory_path() / ("soundfont-check-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const SoundFontBytes good(sf);
    struct Case {
        const char* name;
        std::function<void(SoundFontBytes&)> damage;
        const char* fault;
    };
    const Case cases[] = {
        {"garbage after a sound header",
         [](SoundFontBytes& f) {
             for (size_t i = 12; i < f.bytes.size(); ++i) f.bytes[i] = char(i * 131 % 251);
         },
         "the chunk"},
        {"cut off", [](SoundFontBytes& f) { f.bytes.resize(200000); }, "file is cut off"},
        {"a table of broken records",
         [](SoundFontBytes& f) { f.put32(f.chunk("pbag") - 4, 6); },
         "the chunk"},
        {"an instrument naming a sample past the last",
         [](SoundFontBytes& f) {
             const size_t igen = f.chunk("igen");
             for (size_t at = igen; at + 4 <= f.bytes.size(); at += 4)
                 if (uint8_t(f.bytes[at]) == 53 && f.bytes[at + 1] == 0) {
                     f.put16(at + 2, 0xFFFF);
                     break;
                 }
         },
         "an instrument names a missing sample"},
        {"a sample ending past the sample data",
         [](SoundFontBytes& f) { f.put32(f.chunk("shdr") + 24, 0xFFFFFFF0u); },
         "a sample lies outside the sample data"},
        {"a preset whose zones run backwards",
         [](SoundFontBytes& f) { f.put16(f.chunk("phdr") + 38 + 24, 0xFFFF); },
         "the presets are damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundFontBytes damaged = good;
        c.damage(damaged);
        const std::string path = damaged.write(dir / "damaged.sf2");
        const std::string fault = plat::SoftSynth::soundfont_fault(path);
        EXPECT_NE(fault.find("damaged SoundFont " + path + ": "), std::string::npos) << fault;
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        std::string error;
        EXPECT_FALSE(plat::SoftSynth::create(path, RATE, &error));
        EXPECT_EQ(error, fault);
    }
    std::filesystem::remove_all(dir);
}

// Sizes, counts and indexes changed at random in a small SoundFont: the check reads
// only what the file holds (the sanitizer build sees every read) and says why it refuses.
TEST(SoftSynthCreate, ChangedBytesAreRefusedOrPassWithoutReadingPastTheFile) {
    const SoundFontBytes tiny(std::string(VORBEL_TEST_DATA) + "/fuzz/soundfont/tiny.sf2");
    ASSERT_GT(tiny.bytes.size(), 600u);
    const auto path = std::filesystem::temp_directory_path() / ("soundfont-changed-" + std::to_string(getpid()) + ".sf2");
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    int refused = 0;
    for (int round = 0; round < 2000; ++round) {
        SoundFontBytes changed = tiny;
        for (int n = 1 + int(next() % 4); n > 0; --n) {
            const size_t at = next() % changed.bytes.size();
            changed.bytes[at] = char(next() % 3 == 0 ? 0xFF : next());
        }
        if (round % 5 == 0) changed.bytes.resize(next() % changed.bytes.size());
        const std::string fault = plat::SoftSynth::soundfont_fault(changed.write(path));
        refused += !fault.empty();
        if (!fault.empty()) { EXPECT_EQ(fault.rfind("damaged SoundFont ", 0), 0u) << fault; }
    }
    EXPECT_GT(refused, 500);
    std::filesystem::remove(path);
}

TEST(SoftSynthCreate, TheDistributionsSoundFontsPassTheCheck) {
    // The fuzz target's seed, a SoundFont of one preset made by hand, passes and loads.
    const std::string tiny = std::string(VORBEL_TEST_DATA) + "/fuzz/soundfont/tiny.sf2";
    EXPECT_EQ(plat::SoftSynth::soundfont_fault(tiny), "");
    std::string error;
    EXPECT_TRUE(plat::SoftSynth::create(tiny, RATE, &error)) << error;
    int checked = 0;
    for (const char* path : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                             "/usr/share/sounds/sf3/default-GM.sf3"}) {
        if (!std::filesystem::exists(path)) continue;
        EXPECT_EQ(plat::SoftSynth::soundfont_fault(path), "") << path;
        ++checked;
    }
    if (checked == 0) GTEST_SKIP() << "no SoundFont installed";
}

}  // namespace
