// Each shipped band style composed over 32 measures, and each shipped library musician
// alone over 8, exported as a Standard MIDI File and rendered by fluidsynth with the
// General MIDI sound font: no stretch of the render is silent. Prints what the render
// shows (RMS per stretch of the song; notes, range, velocity and share of chord tones
// per track) for the listening notes. Skips when fluidsynth, sox or the sound font are
// missing.
#include "content_fixture.h"

#include "core/fileio/midi_export_settings.h"
#include "core/fileio/midi_song_export.h"
#include "core/model/chord_types.h"
#include "song_templates.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace content_test {
namespace {

const char* const sound_font = "/usr/share/sounds/sf2/TimGM6mb.sf2";

bool have_tools() {
    return std::system("command -v fluidsynth >/dev/null 2>&1 && command -v sox >/dev/null 2>&1") == 0 &&
           fs::exists(sound_font);
}

std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        std::array<char, 512> buf;
        while (fgets(buf.data(), buf.size(), p)) out += buf.data();
        pclose(p);
    }
    return out;
}

// "RMS     amplitude:     0.012345" of `sox <wav> -n trim <from> <length> stat`.
double rms_of(const fs::path& wav, double from, double length) {
    std::ostringstream cmd;
    cmd << "sox \"" << wav.string() << "\" -n trim " << from << " " << length << " stat 2>&1";
    const std::string text = run(cmd.str());
    const std::size_t at = text.find("RMS     amplitude:");
    return at == std::string::npos ? -1.0 : std::atof(text.c_str() + at + 18);
}

// The composed song as a Standard MIDI File rendered to a wave file.
void render(CSong& song, const fs::path& dir, fs::path& wav) {
    const fs::path mid = dir / "song.mid";
    wav = dir / "song.wav";
    MIDI_EXPORT_SETTINGS settings{};
    init_song_export_settings(settings);
    settings.format = 1;
    ASSERT_EQ(export_midi_file(song, mid.string(), settings), 1);
    const std::string command = "fluidsynth -ni -q -g 0.5 -r 22050 -F \"" + wav.string() + "\" " + sound_font + " \"" +
                                mid.string() + "\" >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Notes, range, mean velocity and share of chord tones of every track with notes.
void report_tracks(CSong& song, std::ostream& report) {
    for (int i = 0; i < song.m_tracks.get_size(); ++i) {
        const CSongTrack& t = *song.m_tracks.get_at(i);
        const std::vector<NOTE> notes = notes_of(t.m_event_list);
        if (notes.empty()) continue;
        int low = 127, high = 0, chord_tones = 0;
        long velocity = 0;
        for (const NOTE& n : notes) {
            low = std::min<int>(low, n.note);
            high = std::max<int>(high, n.note);
            velocity += n.velocity;
            chord_tones += is_chord_tone(*song.m_chord_list.chord_at(n.clock), n.note);
        }
        report << "  " << t.m_name << " (" << t.m_style_patch_name << ", channel " << t.m_channel + 1
               << "): " << notes.size() << " notes, " << low << "-" << high << ", mean velocity "
               << velocity / static_cast<long>(notes.size());
        if (!t.is_drum_track()) report << ", chord tones " << chord_tones * 100 / static_cast<long>(notes.size()) << " %";
        report << "\n";
    }
}

class RenderedStyle : public ::testing::TestWithParam<std::string> {};

TEST_P(RenderedStyle, IsNotSilentOverItsLength) {
    if (!have_tools()) GTEST_SKIP() << "fluidsynth, sox or " << sound_font << " missing";
    constexpr uint32_t measures = 32;
    STYLED_SONG s;
    s.build(GetParam(), measures, {1}, {"C", "Am", "F", "G"}, {8, 16, 24, 32});
    s.song->m_progression_composer_enabled = 0;
    s.compose(COMPOSE_ALL_TRACKS, 1);

    test::TempDir dir;
    fs::path wav;
    render(*s.song, dir.path(), wav);
    if (HasFatalFailure()) return;

    // Seconds of the song at the band style's tempo.
    const BAND_STYLE& band = s.band();
    const double beat_seconds = 60.0 / band.tempo * 4.0 / band.time_sig_denominator;
    const double length = measures * band.time_sig_numerator * beat_seconds;
    std::ostringstream report;
    report << GetParam() << ": " << length << " s at " << band.tempo << " bpm; RMS per 4 measures:";
    for (int part = 0; part < 8; ++part) {
        const double rms = rms_of(wav, part * length / 8, length / 8);
        report << " " << rms;
        EXPECT_GT(rms, 0.01) << "measures " << part * 4 + 1 << "-" << part * 4 + 4 << " are silent";
    }
    report << "\n";
    report_tracks(*s.song, report);
    std::printf("%s", report.str().c_str());
}

INSTANTIATE_TEST_SUITE_P(Styles, RenderedStyle,
                         ::testing::Values("Bossa", "Country Waltz", "Medium Swing", "Pop 8ths", "Rock Straight",
                                           "Slow Ballad"),
                         [](const auto& info) { return test_name_of(info.param); });

// Every musician of a musician library folder on its own, 8 measures over C-Am-F-G (fill
// players fill the even measures).
class RenderedMusicians : public ::testing::TestWithParam<std::string> {};

TEST_P(RenderedMusicians, EachIsHeardOverItsSample) {
    if (!have_tools()) GTEST_SKIP() << "fluidsynth, sox or " << sound_font << " missing";
    load_shipped_tables();
    std::ostringstream report;
    report << GetParam() << ":\n";
    for (const fs::path& file : content_files((fs::path("Musicians") / GetParam()).string(), ".msty")) {
        SCOPED_TRACE(file.string());
        test::TempDir dir;
        const fs::path band_file = dir / "Sample.bsty";
        {
            CSong maker;
            ASSERT_EQ(maker.add_band_styles(1), 0);
            BAND_STYLE* band = &maker.m_isr_song->band_styles[0];
            band->tempo = 100;
            ASSERT_EQ(load_musician_style_file(maker, file.string(), band, false), 0);
            ASSERT_EQ(save_band_style_file(maker, band_file.string(), band), 0);
        }
        STYLED_SONG s;
        content::STYLE_SONG_PLAN plan;
        plan.band_style_path = band_file.string();
        plan.measures = 8;
        plan.chords = {"C", "Am", "F", "G"};
        plan.fill_measures = {2, 4, 6, 8};
        s.placed = &content::build_style_song(*s.song, plan);
        s.song->m_progression_composer_enabled = 0;
        s.compose(COMPOSE_ALL_TRACKS, 1);
        fs::path wav;
        render(*s.song, dir.path(), wav);
        if (HasFatalFailure()) return;
        const double length = 8 * 4 * 60.0 / 100;
        // One soft instrument alone (a pad 20 below the style level) is far quieter than
        // a band; a silent render measures 0.
        const double rms = rms_of(wav, 0, length);
        EXPECT_GT(rms, 0.002);
        report << " " << file.stem().string() << ": RMS " << rms << "\n";
        report_tracks(*s.song, report);
    }
    std::printf("%s", report.str().c_str());
}

INSTANTIATE_TEST_SUITE_P(Libraries, RenderedMusicians,
                         ::testing::Values("Bass", "Drum Fills", "Drums", "Melody", "Pad", "Rhythm Guitar",
                                           "Rhythm Piano"),
                         [](const auto& info) { return test_name_of(info.param); });

}  // namespace
}  // namespace content_test
