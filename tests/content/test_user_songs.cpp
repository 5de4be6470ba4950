// Songs made the way a user makes them: File > New "Normal" (a band style in 3/4 on its
// own template), chords typed from measure 1, Load Band Style on measure 1 with the
// program's default options, Select All Measures, F7, Export MIDI File. The loaded band
// plays every measure with chords and closes the last one with its own ending, on its own
// tracks; no bass or comping part is silent in a measure, in the tracks or in the file.
#include "content_fixture.h"

#include "common/smf_listing.h"
#include "common/song_chords.h"
#include "content_report/content_report.h"
#include "core/base/settings_values.h"
#include "core/document/CUndoManager.h"
#include "core/document/band_style_loads.h"
#include "core/document/compose_command.h"
#include "core/document/measure_chords.h"
#include "core/fileio/midi_export_settings.h"
#include "core/fileio/midi_song_export.h"
#include "core/fileio/song_files.h"

#include <cstring>
#include <map>
#include <set>
#include <sstream>

namespace content_test {
namespace {

struct USER_SONG {
    std::unique_ptr<CSong> song = std::make_unique<CSong>();
    std::vector<std::string> load_notes;
    uint32_t measure = 0;   // clocks
    int measures = 0;
};

// The chords typed one measure after the other ("Dm9,G13": the second from the middle beat).
void type_chords(CSong& song, const content_report::PROGRESSION& p) {
    CTimeSigEventList& ts = song.m_time_sig_list;
    for (uint32_t m = 0; m < p.measures; ++m) {
        std::stringstream names(p.chords[m % p.chords.size()]);
        const uint32_t start = ts.measure_to_clocks(static_cast<int>(m));
        const uint32_t half = (ts.measure_to_clocks(static_cast<int>(m) + 1) - start) / 2;
        uint32_t at = start;
        for (std::string name; std::getline(names, name, ','); at += half) {
            song.set_current_clocks_quiet(at);
            EXPECT_NE(finish_chord_edit(song, song.m_undo_manager, at, name), ChordEditResult::invalid) << name;
        }
    }
}

void make_user_song(USER_SONG& u, const std::string& style, const content_report::PROGRESSION& p, unsigned seed) {
    test::BoxRecorder boxes;
    CSong& song = *u.song;
    const std::string template_name = style == "Country Waltz" ? style : "Normal";
    ASSERT_EQ(load_song_from_path(song, (content_dir() / "Templates" / (template_name + ".cmt")).string()), 0);
    install_undo_manager_hooks();
    auto* undo = new CUndoManager;   // the song deletes it
    undo->m_song = &song;
    song.m_undo_manager = undo;
    u.measure = song.m_time_sig_list.measure_to_clocks(1);
    u.measures = static_cast<int>(p.measures);

    type_chords(song, p);
    // Shift+B on measure 1, as the measures window's command fills the options.
    song.set_current_clocks_quiet(0);
    LOAD_STYLE_OPTIONS options;
    options.mode = g_settings_values.style_load_default_load_band_style_mode;
    options.enable_melody = g_settings_values.style_load_enable_melody;
    options.one_bass_track = static_cast<int32_t>(song.m_one_bass_track);
    options.tempo_from_style = g_settings_values.style_load_use_tempo_from_style;
    CBandStyleOrphanCleanup cleanup(song);
    ASSERT_EQ(load_band_style_into_song(song, band_style_file(style).string(), 0, options, nullptr, &u.load_notes), 1);
    cleanup.finish();
    // Select All Measures, F7, without playing.
    song.set_selection(0, song.get_end_clocks(true), true, nullptr);
    const int32_t replay = g_settings_values.composer_replay_after_compose;
    g_settings_values.composer_replay_after_compose = 0;
    plat::srand(seed);
    run_compose_command(song, COMPOSE_ALL_TRACKS);
    g_settings_values.composer_replay_after_compose = replay;
    for (const auto& box : boxes.boxes) ADD_FAILURE() << "box: " << box.text;
}

const BAND_STYLE* band_at(CSong& song, const EVENT32& change) { return song.find_band_style(event_id(change)); }

// (1-based measure, name) of each band style change.
std::vector<std::pair<int, std::string>> changes_of(USER_SONG& u) {
    std::vector<std::pair<int, std::string>> out;
    CCompEventList& list = u.song->m_band_style_list;
    for (uint32_t i = 0; i < list.count(); ++i)
        if (list[i].status == EV_BAND_STYLE)
            out.emplace_back(u.song->m_time_sig_list.measure_at(list[i].clocks) + 1,
                             band_at(*u.song, list[i]) ? band_at(*u.song, list[i])->name : "?");
    return out;
}

struct SPAN {
    uint32_t from, to;
};
bool sounds_in(const std::vector<SPAN>& notes, uint32_t from, uint32_t to) {
    return std::any_of(notes.begin(), notes.end(), [&](const SPAN& n) { return n.from < to && n.to > from; });
}

// The notes of each channel of an exported file, in song clocks.
std::map<int, std::vector<SPAN>> exported_notes(CSong& song) {
    MIDI_EXPORT_SETTINGS settings{};
    init_song_export_settings(settings);
    settings.measure_choice = 1;   // the selected measures: the whole song
    std::string bytes;
    EXPECT_EQ(export_midi_bytes(song, settings, bytes), 1);
    const smf::Smf file = smf::list_smf(bytes);
    const double per_clock = file.division / 120.0;   // the song's clocks are 120 a quarter
    std::map<int, std::vector<SPAN>> out;
    std::map<int, uint32_t> on;   // channel and key -> its note-on's tick
    std::vector<smf::SmfEvent> events = file.events;
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.tick < b.tick; });
    for (const smf::SmfEvent& e : events) {
        if (e.bytes.size() < 3 || e.bytes[0] >= 0xF0) continue;
        const int kind = e.bytes[0] & 0xF0, channel = e.bytes[0] & 0x0F, key = channel << 7 | e.bytes[1];
        if (kind == 0x90 && e.bytes[2]) {
            on[key] = e.tick;
        } else if ((kind == 0x80 || kind == 0x90) && on.count(key)) {
            out[channel].push_back({uint32_t(on[key] / per_clock), uint32_t(e.tick / per_clock)});
            on.erase(key);
        }
    }
    return out;
}

// Every measure has the band's bass and comping sounding and its drums striking, in the
// tracks and in the exported file; the counts go to `parts_checked`.
void expect_every_measure_played(USER_SONG& u, const BAND_STYLE& band, int& parts_checked) {
    CSong& song = *u.song;
    const std::map<int, std::vector<SPAN>> exported = exported_notes(song);
    for (const MUSICIAN_STYLE& m : band.musicians) {
        const bool comps = m.composer_type == COMPOSER_BASS || m.composer_type == COMPOSER_RHYTHM;
        if ((!comps && m.composer_type != COMPOSER_DRUMS) || m.track_mode != TRACK_MODE_COMPOSE) continue;
        const CSongTrack* track = song.find_track_by_id(m.track_id);
        ASSERT_NE(track, nullptr) << m.name;
        std::vector<SPAN> notes;
        for (const NOTE& n : notes_of(track->m_event_list))
            notes.push_back({n.clock, comps ? n.clock + n.dur : n.clock + 1});
        const auto file = exported.find(track->m_channel);
        for (int k = 0; k < u.measures; ++k) {
            const uint32_t from = k * u.measure, to = from + u.measure;
            EXPECT_TRUE(sounds_in(notes, from, to)) << m.name << " is silent in measure " << k + 1;
            if (comps) {
                EXPECT_TRUE(file != exported.end() && sounds_in(file->second, from, to))
                    << m.name << " is silent in measure " << k + 1 << " of the exported file";
            }
            ++parts_checked;
        }
    }
}

// The last measure: the band strikes together on its downbeat, holds to the barline and
// nothing sounds after it.
void expect_closes_together(USER_SONG& u) {
    CSong& song = *u.song;
    const uint32_t last = (u.measures - 1) * u.measure, end = last + u.measure;
    for (int i = 0; i < song.m_tracks.get_size(); ++i) {
        const CSongTrack& t = *song.m_tracks.get_at(i);
        if (t.m_name == DRUM_FILL_TRACK_NAME) continue;
        bool struck = false;
        for (const NOTE& n : notes_of(t.m_event_list)) {
            EXPECT_LE(n.clock + n.dur, end) << t.m_name << " rings past the song's end";
            if (n.clock + u.measure / 32 >= last) {
                EXPECT_LT(n.clock, last + u.measure / 8) << t.m_name << " plays on after the last hit";
                struck = true;
            }
        }
        if (!notes_of(t.m_event_list).empty()) {
            EXPECT_TRUE(struck) << t.m_name << " is silent on the last hit";
        }
    }
}

TEST(UserSongs, TheLoadedBandPlaysEveryMeasureAndClosesWithItsOwnEnding) {
    load_shipped_tables();
    const std::set<std::string> wanted = {"pop", "jazz", "blues"};
    int songs = 0, measures = 0, parts_checked = 0;
    for (const fs::path& file : content_files("Band Styles", ".bsty"))
        for (const content_report::PROGRESSION& p : content_report::progressions()) {
            if (!wanted.count(p.name)) continue;
            for (unsigned seed : {1u, 2u}) {
                const std::string style = file.stem().string();
                SCOPED_TRACE(style + " over " + p.name + ", seed " + std::to_string(seed));
                USER_SONG u;
                make_user_song(u, style, p, seed);
                if (HasFatalFailure()) return;
                CSong& song = *u.song;
                ++songs;
                measures += u.measures;

                // The loaded band from measure 1, its own ending on the last measure.
                const std::string ending = style + " Ending";
                using Changes = std::vector<std::pair<int, std::string>>;
                EXPECT_EQ(changes_of(u), (Changes{{1, style}, {u.measures, ending}}));
                const EVENT32* change = song.m_band_style_list.find_prev_of_kind(0, EV_BAND_STYLE);
                ASSERT_NE(change, nullptr);
                const BAND_STYLE& band = *band_at(song, *change);
                const EVENT32* last = song.m_band_style_list.find_prev_of_kind(song.get_end_clocks(true), EV_BAND_STYLE);
                ASSERT_NE(last, nullptr);
                const BAND_STYLE& closing = *band_at(song, *last);
                EXPECT_TRUE(closing.flags & BAND_IS_ENDING);
                // The status bar names the ending replaced (none when it was the band's own already).
                if (style == "Pop 8ths" || style == "Country Waltz") {
                    EXPECT_EQ(u.load_notes, std::vector<std::string>{});
                } else {
                    EXPECT_EQ(u.load_notes,
                              std::vector<std::string>{"\"" + ending + "\" replaces \"Pop 8ths Ending\" on measure " +
                                                       std::to_string(u.measures)});
                }
                // The ending's musicians are the band's, on the band's tracks; no other track plays.
                std::set<uint32_t> band_tracks;
                for (const MUSICIAN_STYLE& m : band.musicians) band_tracks.insert(m.track_id);
                for (const MUSICIAN_STYLE& m : closing.musicians) {
                    const auto own = std::find_if(band.musicians.begin(), band.musicians.end(), [&](const MUSICIAN_STYLE& b) {
                        return std::strncmp(b.name, m.name, sizeof m.name) == 0;
                    });
                    ASSERT_NE(own, band.musicians.end()) << m.name << " is not of the band";
                    EXPECT_EQ(m.track_id, own->track_id) << m.name;
                }
                for (int i = 0; i < song.m_tracks.get_size(); ++i) {
                    const CSongTrack& t = *song.m_tracks.get_at(i);
                    if (!notes_of(t.m_event_list).empty() && t.m_name != DRUM_FILL_TRACK_NAME) {
                        EXPECT_TRUE(band_tracks.count(t.m_id)) << t.m_name << " plays, not of the band";
                    }
                }
                expect_every_measure_played(u, band, parts_checked);
                expect_closes_together(u);
            }
        }
    EXPECT_EQ(songs, 36);
    std::printf("%d songs, %d measures, %d part-measures checked\n", songs, measures, parts_checked);
}

// A last measure of two chords, the second on its middle beat: the ending strikes the
// first and the whole band, bass included, moves to the second and holds it to the barline.
TEST(UserSongs, ATwoChordLastMeasureEndsWithTheWholeBandOnTheLastChord) {
    load_shipped_tables();
    for (const fs::path& file : content_files("Band Styles", ".bsty"))
        for (const char* last : {"F,C", "G7,C"}) {
            const std::string style = file.stem().string();
            SCOPED_TRACE(style + ", the last measure " + last);
            const std::vector<std::string> cycle = {"C", "G", "Am", "F"};
            content_report::PROGRESSION p{"pop", {}, 16, {}};
            for (int m = 0; m < 16; ++m) p.chords.push_back(m == 15 ? std::string(last) : cycle[m % 4]);
            USER_SONG u;
            make_user_song(u, style, p, 1);
            if (HasFatalFailure()) return;
            CSong& song = *u.song;
            const EVENT32* chord = song.m_chord_list.find_prev_of_kind(song.get_end_clocks(true), EV_CHORD);
            const EVENT32* ending = song.m_band_style_list.find_prev_of_kind(song.get_end_clocks(true), EV_BAND_STYLE);
            ASSERT_TRUE(chord && ending);
            const uint32_t end = u.measures * u.measure, held = (chord->clocks + end) / 2;
            ASSERT_GT(chord->clocks, ending->clocks) << "the last chord is the measure's second";
            for (const MUSICIAN_STYLE& m : band_at(song, *ending)->musicians) {
                if (m.composer_type != COMPOSER_BASS && m.composer_type != COMPOSER_RHYTHM) continue;
                const CSongTrack* track = song.find_track_by_id(m.track_id);
                ASSERT_NE(track, nullptr) << m.name;
                std::vector<int> sounding;
                for (const NOTE& n : notes_of(track->m_event_list))
                    if (n.clock <= held && n.clock + n.dur > held) sounding.push_back(n.note);
                EXPECT_FALSE(sounding.empty()) << m.name << " is silent on the last chord";
                for (int note : sounding) EXPECT_TRUE(is_chord_tone(*chord, note)) << m.name << " holds " << note;
                if (m.composer_type == COMPOSER_BASS && !sounding.empty()) {
                    EXPECT_EQ(*std::min_element(sounding.begin(), sounding.end()) % 12, chord_bass(*chord) % 12)
                        << m.name << " is not on the chord's bass";
                }
            }
        }
}

// F7 on a template as it comes keeps its chords and says nothing of them; with the
// progression composer turned on it writes new ones (the last measure's kept for the
// ending) and the status bar says so.
TEST(UserSongs, TemplatesKeepTheirChordsUntilTheProgressionComposerIsOn) {
    load_shipped_tables();
    const int32_t replay = g_settings_values.composer_replay_after_compose;
    g_settings_values.composer_replay_after_compose = 0;
    for (const fs::path& file : content_files("Templates", ".cmt")) {
        SCOPED_TRACE(file.stem().string());
        test::BoxRecorder boxes;
        CSong song;
        ASSERT_EQ(load_song_from_path(song, file.string()), 0);
        EXPECT_EQ(song.m_progression_composer_enabled, 0u);
        const auto written = chords_of(song);
        plat::srand(1);
        COMPOSE_PLAN plan = run_compose_command(song, COMPOSE_ALL_TRACKS);
        EXPECT_EQ(chords_of(song), written);
        EXPECT_FALSE(plan.chords_written);
        EXPECT_EQ(compose_status_text(song, plan).find("chords"), std::string::npos);

        song.m_progression_composer_enabled = 1;
        plan = run_compose_command(song, COMPOSE_ALL_TRACKS);
        const auto composed = chords_of(song);
        EXPECT_NE(composed, written);
        EXPECT_EQ(composed.back(), written.back()) << "the ending's chord is kept";
        EXPECT_TRUE(plan.chords_written);
        EXPECT_NE(compose_status_text(song, plan).find("; the progression composer wrote new chords"),
                  std::string::npos);
        for (const auto& box : boxes.boxes) ADD_FAILURE() << "box: " << box.text;
    }
    g_settings_values.composer_replay_after_compose = replay;
}

}  // namespace
}  // namespace content_test
