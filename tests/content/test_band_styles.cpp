// The shipped band styles: each loads with every riff compiled and every style patch
// known, has the musicians a band of its feel needs, and composes a 32-measure song
// over C-Am-F-G with notes in every musician's range, the fills on their measures and
// the bass on the roots of the changes.
#include "content_fixture.h"

#include "core/model/chord_types.h"
#include "core/styles/riff_stats.h"

#include <set>

namespace content_test {
namespace {

// The order matters: the first test compares this list element by element with the names in the
// order content_files returns them. The drum test uses only its size, and the compose test runs
// once per entry, so a new style needs an entry here and a drum style file.
const std::vector<std::string> shipped_styles = {"Bossa",        "Country Waltz", "Medium Swing",
                                                 "Pop 8ths",     "Rock Straight", "Slow Ballad"};

TEST(ShippedBandStyles, EachLoadsCompiledWithItsBandAndKnownPatches) {
    load_shipped_tables();
    std::vector<std::string> names;
    // Gathered over all the files and checked after the loop, because no single style has to have
    // either one.
    bool bending_guitar = false, harmony_follower = false;
    for (const fs::path& file : content_files("Band Styles", ".bsty")) {
        SCOPED_TRACE(file.filename().string());
        // Declared before the load so that boxes raised by the load or the riff checks are caught;
        // each one becomes a failure at the end of the pass.
        test::BoxRecorder boxes;
        CSong song;
        ASSERT_EQ(load_band_style_file(song, file.string()), 0);
        BAND_STYLE& band = song.m_isr_song->band_styles.back();
        names.push_back(band.name);
        EXPECT_EQ(file.stem().string(), band.name);
        // The multiplication comes first so that integer division loses nothing: 3/4 gives 480 * 3
        // / 4 = 360, while 3 / 4 alone would be 0.
        EXPECT_EQ(band.measure_clocks, 480u * band.time_sig_numerator / band.time_sig_denominator);
        // A multiset keeps duplicates, which the check for exactly one drum-fill musician needs.
        std::multiset<int> composers;
        for (MUSICIAN_STYLE& m : band.musicians) {
            SCOPED_TRACE(m.name);
            composers.insert(m.composer_type);
            // No missing-patch question: the shipped table names every patch.
            EXPECT_NE(find_style_patch(m.style_patch, g_style_patch_table, 0), nullptr) << m.style_patch;
            // A harmony musician is checked only for its patch and its source, and skips the
            // groove and riff checks below.
            if (m.composer_type == COMPOSER_HARMONY) {
                harmony_follower |= song.resolve_harmony_source(&band, &m) != nullptr;
                continue;
            }
            EXPECT_EQ(check_musician_riffs(m), 1) << g_riff_check_text;
            EXPECT_GE(m.groove_count(), 2);
            EXPECT_LE(m.groove_count(), 3);
            auto all_compiled = [](const VORBIN_STYLE& v) {
                for (const RIFF& r : v.riffs)
                    if (!(r.flags1 & RIFF_F1_COMPILED) || r.event_count() < 2) return false;
                // With no riffs the loop finds nothing to reject, so an empty style has to fail
                // here.
                return v.riff_count() > 0;
            };
            for (const VORBIN_STYLE& g : m.grooves) EXPECT_TRUE(all_compiled(g)) << g.name;
            for (const VORBIN_STYLE& t : m.transitions) EXPECT_TRUE(all_compiled(t)) << t.name;
            if (m.composer_type == COMPOSER_BASS || m.composer_type == COMPOSER_RHYTHM) {
                EXPECT_GE(m.transition_count(), 1);
            }
            const bool bends = m.bender.bend_into_held_pct || m.bender.slide_into_held_pct;
            // One musician must meet all three conditions; a bending bass beside a guitar that
            // doesn't bend leaves the flag unset.
            bending_guitar |= bends && m.transition_count() > 0 && is_guitar_style_patch(m.style_patch);
        }
        EXPECT_GE(composers.count(COMPOSER_DRUMS), 1u);
        EXPECT_GE(composers.count(COMPOSER_BASS), 1u);
        EXPECT_GE(composers.count(COMPOSER_RHYTHM), 1u);
        EXPECT_EQ(composers.count(COMPOSER_DRUM_FILL), 1u);
        for (const auto& box : boxes.boxes) ADD_FAILURE() << box.text;
    }
    EXPECT_EQ(names, shipped_styles);
    EXPECT_TRUE(bending_guitar);
    EXPECT_TRUE(harmony_follower);
}

TEST(ShippedBandStyles, DrumStylesHoldTheDrummersOfEachBandStyle) {
    load_shipped_tables();
    for (const fs::path& file : content_files("Drum Styles", ".dsty")) {
        SCOPED_TRACE(file.filename().string());
        CSong song;
        ASSERT_EQ(load_drum_style_file(song, file.string()), 0);
        ASSERT_EQ(song.m_isr_song->band_style_count(), 1);
        const BAND_STYLE& band = song.m_isr_song->band_styles[0];
        ASSERT_GE(band.musician_count(), 2);
        for (const MUSICIAN_STYLE& m : band.musicians) EXPECT_TRUE(is_drum_composer_musician(&m)) << m.name;
    }
    // Without this count a missing folder or file would pass, since the loop would simply check
    // fewer styles.
    EXPECT_EQ(content_files("Drum Styles", ".dsty").size(), shipped_styles.size());
}

// The lowest and highest note a musician may play: its groove and voicing ranges, or
// the harmony range for a harmony musician.
std::pair<int, int> playing_range(const MUSICIAN_STYLE& m) {
    if (m.composer_type == COMPOSER_HARMONY) return {m.harmony.low_note, m.harmony.high_note};
    // Transpose shifts both ends: grooves 40-60 and voicings 48-72 with transpose -12 give 28-60.
    // The harmony range above is returned unshifted.
    return {std::min(m.groove_note_low, m.voicing_note_low) + m.transpose,
            std::max(m.groove_note_high, m.voicing_note_high) + m.transpose};
}

class ShippedStyleComposes : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedStyleComposes, ThirtyTwoMeasuresOverCAmFG) {
    const std::vector<uint32_t> fills = {8, 16, 24, 32};
    STYLED_SONG s;
    s.build(GetParam(), 32, {1}, {"C", "Am", "F", "G"}, fills);
    // The root check below needs the given chords to stay in place, so the progression composer
    // must not write its own.
    s.song->m_progression_composer_enabled = 0;
    s.compose(COMPOSE_ALL_TRACKS, 1);
    CSong& song = *s.song;
    BAND_STYLE& band = s.band();
    // An exclusive limit: 15360 clocks for measures of 480, 11520 for measures of 360.
    const uint32_t end = 32 * s.measure_clocks;

    const CSongTrack* fill_track = song.m_tracks.find_drum_fill_track(false);
    ASSERT_NE(fill_track, nullptr);
    for (const MUSICIAN_STYLE& m : band.musicians) {
        if (m.composer_type == COMPOSER_DRUM_FILL) continue;
        SCOPED_TRACE(m.name);
        const CSongTrack* track = s.track_of(m);
        ASSERT_NE(track, nullptr);
        const std::vector<NOTE> notes = notes_of(track->m_event_list);
        EXPECT_GE(notes.size(), 16u);
        const auto [low, high] = playing_range(m);
        for (const NOTE& n : notes) {
            ASSERT_LT(n.clock, end);
            // Drum note numbers select sounds, not pitches, so drummers get the clock check but no
            // range check.
            if (is_drum_composer_musician(&m)) continue;
            EXPECT_GE(n.note, low) << "at " << n.clock;
            EXPECT_LE(n.note, high) << "at " << n.clock;
        }
        if (m.composer_type == COMPOSER_BASS) {
            // Every chord here changes on a downbeat: the bass plays its root there.
            for (uint32_t i = 0; i < song.m_chord_list.count(); ++i) {
                const EVENT32& chord = song.m_chord_list[i];
                if (chord.status != EV_CHORD) continue;
                // The remainder by 12 drops the octave, so notes 36 and 48 both count as the root
                // of a C chord. The clock must match exactly; a root played slightly early or late
                // doesn't count.
                const bool root = std::any_of(notes.begin(), notes.end(), [&](const NOTE& n) {
                    return n.clock == chord.clocks && n.note % 12 == chord_bass(chord);
                });
                EXPECT_TRUE(root) << "no root at " << chord.clocks;
            }
        }
    }

    // A fill on every marked measure, over its last half; the drummer rests meanwhile.
    const std::vector<NOTE> fill_notes = notes_of(fill_track->m_event_list);
    for (uint32_t m : fills) {
        // The window is half-open, from p up to but not including e: the last 240 clocks of a
        // 480-clock measure. A drummer's hit on the next downbeat falls at e and is allowed.
        const uint32_t e = s.clock_of_measure(m) + s.measure_clocks, p = e - s.measure_clocks / 2;
        EXPECT_TRUE(std::any_of(fill_notes.begin(), fill_notes.end(),
                                [&](const NOTE& n) { return n.clock >= p && n.clock < e; }))
            << "no fill in measure " << m;
        for (const MUSICIAN_STYLE& d : band.musicians) {
            // Drummers without the flag may play through a fill. The track used below can't be
            // null, as the loop over the musicians has already asserted it.
            if (d.composer_type != COMPOSER_DRUMS || !d.remove_from_drum_fills) continue;
            for (const NOTE& n : notes_of(s.track_of(d)->m_event_list))
                EXPECT_FALSE(n.clock >= p && n.clock < e) << d.name << " plays in the fill at " << n.clock;
        }
    }
    // The last fill lies in the final measure, so a note running late would fall beyond the song.
    for (const NOTE& n : fill_notes) EXPECT_LT(n.clock, end);
}

// GoogleTest doesn't accept spaces in test names, so names such as "Pop 8ths" go through
// test_name_of.
INSTANTIATE_TEST_SUITE_P(Styles, ShippedStyleComposes, ::testing::ValuesIn(shipped_styles),
                         [](const auto& info) { return test_name_of(info.param); });

}  // namespace
}  // namespace content_test
