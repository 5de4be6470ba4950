// How the shipped songs end: every band style has an ending band style ("Is an ending")
// of its own musicians; every template closes with it on its last measure, after a fill
// in the measure before, on the tonic written there; the band strikes the last chord
// together with one crash, holds it and stops at the barline. An ending plays once.
#include "content_fixture.h"

#include "core/fileio/song_files.h"
#include "song_templates.h"

#include <map>
#include <set>

namespace content_test {
namespace {

bool is_crash(uint8_t note) { return note == 49 || note == 57; }

const MUSICIAN_STYLE* musician_named(const BAND_STYLE& band, const std::string& name) {
    for (const MUSICIAN_STYLE& m : band.musicians)
        if (name == m.name) return &m;
    return nullptr;
}

TEST(ShippedEndings, EveryBandStyleHasAnEndingOfItsOwnMusicians) {
    load_shipped_tables();
    std::vector<std::string> endings;
    for (const fs::path& file : content_files("Band Styles/Endings", ".bsty")) endings.push_back(file.stem().string());
    std::vector<std::string> expected;
    for (const fs::path& file : content_files("Band Styles", ".bsty")) {
        SCOPED_TRACE(file.filename().string());
        expected.push_back(file.stem().string() + " Ending");
        test::BoxRecorder boxes;
        CSong song;
        ASSERT_EQ(load_band_style_file(song, file.string()), 0);
        ASSERT_EQ(load_band_style_file(song, band_style_ending_path(file.string())), 0);
        const BAND_STYLE& band = song.m_isr_song->band_styles[0];
        const BAND_STYLE& ending = song.m_isr_song->band_styles[1];
        EXPECT_EQ(std::string(ending.name), file.stem().string() + " Ending");
        EXPECT_TRUE(ending.flags & BAND_IS_ENDING);
        EXPECT_FALSE(band.flags & BAND_IS_ENDING);
        EXPECT_EQ(ending.measure_clocks, band.measure_clocks);
        EXPECT_EQ(ending.tempo, band.tempo);
        // The band's musicians but its fill musician, with their patches and levels, so
        // that each plays on in its own track.
        std::vector<std::string> players;
        for (const MUSICIAN_STYLE& m : band.musicians)
            if (m.composer_type != COMPOSER_DRUM_FILL) players.push_back(m.name);
        std::vector<std::string> names;
        for (const MUSICIAN_STYLE& m : ending.musicians) {
            SCOPED_TRACE(m.name);
            names.push_back(m.name);
            const MUSICIAN_STYLE* own = musician_named(band, m.name);
            ASSERT_NE(own, nullptr);
            EXPECT_STREQ(m.style_patch, own->style_patch);
            EXPECT_EQ(m.style_level_offset, own->style_level_offset);
            EXPECT_EQ(m.level_offset_2, own->level_offset_2);
            if (m.composer_type != COMPOSER_HARMONY) {
                EXPECT_GE(m.groove_count(), 1);
            }
            EXPECT_EQ(m.transition_count(), 0);
        }
        EXPECT_EQ(names, players);
        for (const auto& box : boxes.boxes) ADD_FAILURE() << box.text;
    }
    EXPECT_EQ(endings, expected);
}

// A template song as a user composes it: loaded, then F7 over its punch range.
std::unique_ptr<CSong> composed_template(const fs::path& file, unsigned seed) {
    auto song = std::make_unique<CSong>();
    EXPECT_EQ(load_song_from_path(*song, file.string()), 0);
    test::BoxRecorder boxes;
    plat::srand(seed);
    song->compose(COMPOSE_ALL_TRACKS, song->m_punch_in, song->m_punch_out, song->m_punch_in, song->m_punch_out,
                  "Compose");
    for (const auto& box : boxes.boxes) ADD_FAILURE() << "box: " << box.text;
    return song;
}

TEST(ShippedEndings, EveryTemplateSongClosesWithTheBandTogether) {
    load_shipped_tables();
    const std::vector<fs::path> templates = content_files("Templates", ".cmt");
    ASSERT_EQ(templates.size(), 7u);
    for (const fs::path& file : templates)
        for (unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(file.stem().string() + " seed " + std::to_string(seed));
            const std::unique_ptr<CSong> song = composed_template(file, seed);
            const uint32_t end = song->m_punch_out + 1;
            const uint32_t last = song->m_time_sig_list.measure_start_at(end - 1);
            const uint32_t bar = end - last, beat = 480 / song->m_time_sig_list.time_sig_at(last)->data2;
            const uint32_t hit = last - beat / 8;   // the last hit, a player's push early included

            // The ending band style is in force on the last measure, over the tonic.
            const EVENT32* band = song->m_band_style_list.find_prev_of_kind(last, EV_BAND_STYLE);
            ASSERT_NE(band, nullptr);
            ASSERT_EQ(band->clocks, last);
            EXPECT_TRUE(song->find_band_style(event_id(*band))->flags & BAND_IS_ENDING);
            const EVENT32* chord = song->m_chord_list.find_at_or_before(end - 1);
            ASSERT_NE(chord, nullptr);
            EXPECT_EQ(chord->data1 % 12, 0) << "the last chord is not on C";

            std::set<std::string> struck;
            int crashes_at_the_hit = 0, crashes_near_it = 0;
            for (int i = 0; i < song->m_tracks.get_size(); ++i) {
                const CSongTrack& t = *song->m_tracks.get_at(i);
                const std::vector<NOTE> notes = notes_of(t.m_event_list);
                if (notes.empty()) continue;
                SCOPED_TRACE(t.m_name);
                const bool fills = t.m_name == DRUM_FILL_TRACK_NAME;
                uint32_t held_to = 0;
                for (const NOTE& n : notes) {
                    // Nothing rings past the barline, nothing starts after the last hit.
                    EXPECT_LE(n.clock + n.dur, end) << "note " << int(n.note) << " at " << n.clock;
                    if (n.clock >= hit && !fills) {
                        EXPECT_LT(n.clock, last + beat / 2) << "note " << int(n.note);
                        held_to = std::max(held_to, n.clock + n.dur);
                    }
                    if (t.is_drum_track() && is_crash(n.note) && n.clock + 119 >= last && n.clock <= last + 119) {
                        ++crashes_near_it;
                        crashes_at_the_hit += n.clock == last;
                    }
                }
                if (fills) {
                    // The fill leads into the ending from the measure before it.
                    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(),
                                            [&](const NOTE& n) { return n.clock >= last - bar && n.clock < last; }));
                    continue;
                }
                if (held_to) struck.insert(t.m_name);
                // The pitched parts hold the last chord to the barline.
                if (!t.is_drum_track()) {
                    EXPECT_GE(held_to + beat / 4, end) << "held to " << held_to;
                }
            }
            // Every part of the band takes the last hit.
            for (int i = 0; i < song->m_tracks.get_size(); ++i) {
                const CSongTrack& t = *song->m_tracks.get_at(i);
                if (t.is_style_track() && t.m_name != DRUM_FILL_TRACK_NAME && !notes_of(t.m_event_list).empty()) {
                    EXPECT_TRUE(struck.count(t.m_name)) << t.m_name << " is silent on the last hit";
                }
            }
            EXPECT_EQ(crashes_at_the_hit, 1);
            EXPECT_EQ(crashes_near_it, 1) << "the fill's crash doubles the last hit's";
        }
}

// An ending placed with measures after it plays once: the band hits it and is silent to
// the end of its section, whatever follows in the chords (no chord change strikes it
// again), for every band style's ending.
TEST(ShippedEndings, AnEndingPlaysOnceAndThenTheBandRests) {
    for (const fs::path& file : content_files("Band Styles", ".bsty")) {
        const std::string style = file.stem().string();
        SCOPED_TRACE(style);
        STYLED_SONG s;
        s.build(style, 8, {1}, {"C", "Am", "F", "G"}, {});
        CSong& song = *s.song;
        ASSERT_EQ(load_band_style_file(song, band_style_ending_path(file.string())), 0);
        LOAD_BAND_STYLE_OPTIONS options{};
        options.one_bass_track = 1;
        options.enable_melody_player = 1;
        options.keep_track_references = 1;
        song.place_band_style(5, &song.m_isr_song->band_styles.back(), options);
        s.compose(COMPOSE_ALL_TRACKS, 1);
        const uint32_t hit = s.clock_of_measure(6);
        int parts = 0;
        for (int i = 0; i < song.m_tracks.get_size(); ++i) {
            const CSongTrack& t = *song.m_tracks.get_at(i);
            bool plays = false;
            for (const NOTE& n : notes_of(t.m_event_list)) {
                if (n.clock < hit) continue;
                plays = true;
                EXPECT_LT(n.clock, hit + 60) << t.m_name << " plays on after the ending's hit, at " << n.clock;
                EXPECT_LE(n.clock + n.dur, hit + s.measure_clocks) << t.m_name;
            }
            parts += plays;
        }
        // Every part strikes it (a harmony part, which follows another, may rest).
        int strikers = 0;
        for (const MUSICIAN_STYLE& m : song.m_isr_song->band_styles.back().musicians)
            strikers += m.composer_type != COMPOSER_HARMONY;
        EXPECT_GE(parts, strikers) << "parts on the hit";
    }
}

}  // namespace
}  // namespace content_test
