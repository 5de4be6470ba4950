// A composed song played by the engine into the built-in synthesizer, whose audio goes
// to a WAV file through fluidsynth's file renderer: where the song has notes, the
// recording is not silent.
#include "content_fixture.h"

#include "synth_playback.h"

#include <set>

namespace content_test {
namespace {

TEST(BuiltinSynthPlayback, AComposedSongIsHeardWhereItHasNotes) {
    if (!fs::exists(synth_playback::SOUNDFONT)) GTEST_SKIP() << synth_playback::SOUNDFONT << " missing";
    STYLED_SONG s;
    s.build("Pop 8ths", 2, {1}, {"C", "G"}, {});
    s.song->m_progression_composer_enabled = 0;
    s.compose(COMPOSE_ALL_TRACKS, 1);

    test::TempDir dir;
    const fs::path wav_path = dir / "played.wav";
    const synth_playback::PLAYED played = synth_playback::play_into_file(*s.song, wav_path.string());
    ASSERT_TRUE(played.ok) << played.failure;
    EXPECT_TRUE(played.ended) << "the song did not end";
    const synth_playback::WAV wav = synth_playback::read_wav(wav_path.string());
    ASSERT_EQ(wav.channels, 2);
    ASSERT_GT(wav.rate, 0);
    // The note starts of the song, in seconds of the song.
    const BAND_STYLE& band = s.band();
    const double beat_s = 60.0 / band.tempo;
    const uint32_t beat_clocks = s.measure_clocks / band.time_sig_numerator;
    std::set<uint32_t> clocks;
    int tracks_with_notes = 0;
    for (int i = 0; i < s.song->m_tracks.get_size(); ++i) {
        const std::vector<NOTE> notes = notes_of(s.song->m_tracks.get_at(i)->m_event_list);
        tracks_with_notes += notes.empty() ? 0 : 1;
        for (const NOTE& n : notes) clocks.insert(n.clock);
    }
    ASSERT_GE(tracks_with_notes, 3);
    ASSERT_GE(clocks.size(), 8u);
    std::vector<double> starts;
    for (uint32_t c : clocks) starts.push_back(double(c) / beat_clocks * beat_s);
    // Each heard in the file, all at the song's tempo from one place of it; nothing
    // sounds a beat or more before the first (on a busy machine the engine's notes reach
    // the renderer with some jitter, so the place found may lie a little after it).
    const auto [song_start, matched] = synth_playback::align_onsets(starts, synth_playback::onsets(wav));
    EXPECT_GE(matched * 10, int(starts.size()) * 8) << matched << " of the song's " << starts.size() << " note starts heard";
    const long first_frame = wav.first_sound();
    ASSERT_GE(first_frame, 0) << "the recording is silent";
    EXPECT_GT(double(first_frame) / wav.rate, song_start + starts.front() - beat_s) << "sound before the first note";
}

}  // namespace
}  // namespace content_test
