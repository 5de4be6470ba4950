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
    // Beats (quarter notes) on which some musician starts a note, in seconds from Play.
    const BAND_STYLE& band = s.band();
    const double beat_s = 60.0 / band.tempo;
    const uint32_t beat_clocks = s.measure_clocks / band.time_sig_numerator;
    std::set<uint32_t> beats;
    int tracks_with_notes = 0;
    for (int i = 0; i < s.song->m_tracks.get_size(); ++i) {
        const std::vector<NOTE> notes = notes_of(s.song->m_tracks.get_at(i)->m_event_list);
        tracks_with_notes += notes.empty() ? 0 : 1;
        for (const NOTE& n : notes) beats.insert(n.clock / beat_clocks);
    }
    ASSERT_GE(tracks_with_notes, 3);
    ASSERT_FALSE(beats.empty());
    // Frame i of the file is what was rendered i frames after the port opened. Under
    // load the file's renderer can fall behind the wall clock and catch up later, so
    // the notes are placed from where the first one sounds, not from when Play was
    // pressed; and nothing sounds before the song's first note.
    const double play_s = double(played.play_ns - played.opened_ns) / 1e9;
    const long first_frame = wav.first_sound();
    ASSERT_GE(first_frame, 0) << "the recording is silent";
    const double first_s = double(first_frame) / wav.rate;
    const uint32_t first_beat = *beats.begin();
    EXPECT_LT(first_s, play_s + first_beat * beat_s + 1.0) << "the first note came late";
    for (uint32_t beat : beats) {
        const double from = first_s + (beat - first_beat) * beat_s;
        EXPECT_GT(wav.rms(from, from + beat_s), 0.003) << "beat " << beat << " is silent";
    }
}

}  // namespace
}  // namespace content_test
