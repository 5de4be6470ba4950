// The shipped content held to what the content report measures (tools/content_report):
// every band style over the report's four progressions with its two seeds, and every
// library musician with all its grooves. A harmonic part never falls silent for a bar
// nor drops a held chord at a change, the export never cuts a restruck note, a drummer
// keeps its timekeeper through each four-bar phrase, semitone rubs between parts stay
// rare, and a line following the bass keeps over the comping.
#include "content_fixture.h"

#include "common/mido_files.h"
#include "content_report/content_report.h"
#include "content_report/groove_samples.h"
#include "core/fileio/song_files.h"
#include "core/model/chord_types.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>

namespace content_test {
namespace {

using content_report::FIGURES;

struct MEASURED {
    std::string song;   // "<style> <progression> seed <n>"
    std::string style, progression;
    std::map<std::string, FIGURES> parts;
    std::map<std::string, int> types;   // part name -> composer type
    int composer_type(const std::string& part) const { return types.at(part); }
    int clashes = 0;
    uint32_t measures = 0;
};

MEASURED measure(const fs::path& band_file, const content_report::PROGRESSION& p, unsigned seed) {
    MEASURED m;
    m.song = band_file.stem().string() + " " + p.name + " seed " + std::to_string(seed);
    m.style = band_file.stem().string();
    m.progression = p.name;
    content_report::COMPOSED_SONG song = content_report::compose_band_style(band_file.string(), p, seed);
    const content_report::SONG_FIGURES figures = content_report::measure_song(song);
    m.parts = figures.parts;
    m.clashes = static_cast<int>(figures.clashes.size());
    m.measures = song.measures;
    for (const content_report::PART& part : song.parts) m.types[part.name] = part.composer_type;
    return m;
}

std::vector<MEASURED> shipped_songs() {
    std::vector<MEASURED> out;
    for (const fs::path& file : content_files("Band Styles", ".bsty"))
        for (const content_report::PROGRESSION& p : content_report::progressions())
            for (unsigned seed : {1u, 2u}) out.push_back(measure(file, p, seed));
    return out;
}

class ContentReport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        load_shipped_tables();
        songs_ = new std::vector<MEASURED>(shipped_songs());
    }
    static void TearDownTestSuite() {
        delete songs_;
        songs_ = nullptr;
    }
    static std::vector<MEASURED>* songs_;
};
std::vector<MEASURED>* ContentReport::songs_ = nullptr;

TEST_F(ContentReport, HarmonicPartsNeverFallSilentForABarNorDropAHeldChordAtAChange) {
    ASSERT_EQ(songs_->size(), 6u * content_report::progressions().size() * 2);
    for (const MEASURED& m : *songs_)
        for (const auto& [name, f] : m.parts) {
            EXPECT_EQ(f.silent_bars, 0) << m.song << ": " << name;
            EXPECT_EQ(f.cut_at_changes, 0) << m.song << ": " << name;
        }
}

TEST_F(ContentReport, ExportsNeverCutARestruckNote) {
    for (const MEASURED& m : *songs_)
        for (const auto& [name, f] : m.parts) {
            EXPECT_EQ(f.order_faults[0], 0) << m.song << ": " << name << " in format 0";
            EXPECT_EQ(f.order_faults[1], 0) << m.song << ": " << name << " in format 1";
        }
}

TEST_F(ContentReport, DrummersKeepTheirTimekeeperThroughEachPhrase) {
    int drummers = 0;
    for (const MEASURED& m : *songs_)
        for (const auto& [name, f] : m.parts) {
            if (m.composer_type(name) != COMPOSER_DRUMS) continue;
            ++drummers;
            EXPECT_EQ(f.phrase_breaks, 0) << m.song << ": " << name;
        }
    EXPECT_EQ(drummers, static_cast<int>(songs_->size()));
}

// A minor second or ninth between two parts, sounding together a sixteenth or more, is
// heard as a wrong note: at most one every two bars, and none in most songs.
TEST_F(ContentReport, SemitoneRubsBetweenPartsStayRare) {
    int clean = 0;
    for (const MEASURED& m : *songs_) {
        EXPECT_LE(m.clashes, static_cast<int>(m.measures / 2)) << m.song;
        clean += m.clashes == 0;
    }
    EXPECT_GE(clean, static_cast<int>(songs_->size() / 2));
}

// Every note a musician writes lies in its note range (its grooves' and voicings').
TEST_F(ContentReport, EveryNoteLiesInItsMusiciansRange) {
    for (const MEASURED& m : *songs_)
        for (const auto& [name, f] : m.parts) EXPECT_EQ(f.out_of_range, 0) << m.song << ": " << name;
}

// Over plain triads the vibes take the chord's own tones on the strong beats, no added
// 7th, and never double the walking bass in octaves.
TEST_F(ContentReport, MediumSwingVibesKeepToATriadsOwnTones) {
    int songs = 0;
    for (const MEASURED& m : *songs_) {
        if (m.style != "Medium Swing" || (m.progression != "pop" && m.progression != "minor")) continue;
        ++songs;
        const FIGURES& f = m.parts.at("Vibes");
        EXPECT_GT(f.strong + f.passing, 0) << m.song;
        EXPECT_EQ(f.strong_chord_tones + f.passing_chord_tones, f.strong + f.passing) << m.song;
        EXPECT_EQ(f.parallel_octaves, 0) << m.song;
    }
    EXPECT_EQ(songs, 4);
}

// A line that follows the bass over the band (the swing vibes) has a register of its
// own: over the comping chords heard with it, doubling none of their keys.
TEST_F(ContentReport, LinesFollowingTheBassStayOverTheComping) {
    int lines = 0;
    for (const MEASURED& m : *songs_)
        for (const auto& [name, f] : m.parts) {
            if (m.composer_type(name) != COMPOSER_HARMONY) continue;
            ++lines;
            EXPECT_GT(f.with_comping, 0) << m.song << ": " << name;
            EXPECT_EQ(f.doubling_comping, 0) << m.song << ": " << name;
            EXPECT_EQ(f.under_comping, 0) << m.song << ": " << name;
        }
    EXPECT_GE(lines, 8);
}

// The rock lead answers between phrases: it rests a good part of the song, answers with a
// new lick each time (no figure, by rhythm and contour, returns within sixteen bars),
// lands on chord tones on the beats, rubs no passing note against the power chords and
// never doubles the bass in octaves.
TEST_F(ContentReport, RockLeadLeavesRoomAnswersAnewAndStandsApartFromTheBass) {
    int songs = 0;
    for (const MEASURED& m : *songs_) {
        if (m.style != "Rock Straight") continue;
        ++songs;
        const FIGURES& f = m.parts.at("Lead Guitar");
        EXPECT_LE(f.sounding_clocks, 0.6 * f.song_clocks) << m.song;
        EXPECT_GE(f.figure_returns, 1) << m.song;
        EXPECT_LE(f.figure_returns, static_cast<int>((m.measures + 15) / 16)) << m.song;
        EXPECT_GE(f.strong_chord_tones * 10, f.strong * 9) << m.song;
        EXPECT_LE(f.clashes + f.passing_clashes, 1) << m.song;
        EXPECT_EQ(f.parallel_octaves, 0) << m.song;
    }
    EXPECT_EQ(songs, 8);
}

// Guitar and fiddle of the waltz do not rub, held or in passing.
TEST_F(ContentReport, CountryWaltzGuitarAndFiddleDoNotRub) {
    int songs = 0;
    for (const MEASURED& m : *songs_) {
        if (m.style != "Country Waltz") continue;
        ++songs;
        EXPECT_EQ(m.clashes, 0) << m.song;
    }
    EXPECT_EQ(songs, 8);
}

// The walking bass over a minor chord keeps to its range (a riff fitted on its lowest
// note over a major chord lowers that note over a minor one) and takes the dorian sixth,
// never the flat sixth a riff's sixth would become in an aeolian scale.
TEST(ContentReportMediumSwing, WalkingBassKeepsItsRangeAndTheDorianSixthOverMinorChords) {
    load_shipped_tables();
    std::vector<content_report::PROGRESSION> progressions = content_report::progressions();
    progressions.push_back({"minor ii-V", {"Cm9", "F13", "Bbmaj9", "Bb6", "Dm9", "G13", "Cm9", "Cm9"}, 16, {8, 16}});
    int minor_notes = 0;
    for (const content_report::PROGRESSION& p : progressions)
        for (unsigned seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(p.name + " seed " + std::to_string(seed));
            content_report::COMPOSED_SONG song =
                content_report::compose_band_style(band_style_file("Medium Swing").string(), p, seed);
            for (const content_report::PART& part : song.parts) {
                if (part.composer_type != COMPOSER_BASS) continue;
                for (const content_report::NOTE& n : part.notes) {
                    EXPECT_GE(n.note, part.low) << "at " << n.clock;
                    const EVENT32* chord = song.song->m_chord_list.chord_at(n.clock);
                    if (!chord || chord->status != EV_CHORD ||
                        chord_type_info(chord->data2).chord_class != CHORD_CLASS_MINOR)
                        continue;
                    ++minor_notes;
                    EXPECT_NE((n.pitch - chord->data1 + 120) % 12, 8) << "at " << n.clock;
                }
            }
        }
    EXPECT_GT(minor_notes, 100);
}

// Every band style is balanced on each General MIDI SoundFont a user is likely to have:
// TimGM6mb, which the program's dependencies install, always; FluidR3 where it is found
// (installed, or unpacked and named by $VORBEL_FLUIDR3_SF2). Each part is rendered alone
// over the four progressions and held to the report's goals: the comping near the bass,
// the drums present, each fill lifting the groove it closes by a few dB at most, no part
// far over the band.
TEST(ContentReportBalance, EveryStyleIsBalancedOnEachGeneralMidiSoundFont) {
    load_shipped_tables();
    ASSERT_EQ(read_devices_file(g_devices_file_path), 0);
    const std::vector<content_report::SOUNDFONT> fonts = content_report::judged_soundfonts();
    ASSERT_FALSE(fonts.empty() || fonts.front().name != "TimGM6mb") << "TimGM6mb.sf2 is not installed (scripts/install-deps)";
    for (const content_report::SOUNDFONT& font : fonts) std::cout << "judged on " << font.name << ": " << font.path << "\n";
    if (fonts.size() < 2) std::cout << "FluidR3_GM.sf2 not found: not judged (VORBEL_FLUIDR3_SF2 names one)\n";
    for (const fs::path& file : content_files("Band Styles", ".bsty")) {
        std::map<std::string, FIGURES> parts;
        std::map<std::string, int> types;
        for (const content_report::PROGRESSION& p : content_report::progressions()) {
            content_report::COMPOSED_SONG song = content_report::compose_band_style(file.string(), p, 1);
            for (const content_report::PART& part : song.parts) types[part.name] = part.composer_type;
            for (const auto& [name, f] : content_report::measure_song(song, fonts).parts) parts[name].add(f);
        }
        for (const content_report::SOUNDFONT& font : fonts) {
            std::vector<content_report::PART_LEVEL> levels;
            for (const auto& [name, f] : parts) {
                const std::optional<double> db = f.decibels_on(font.name);
                ASSERT_TRUE(db) << file.stem().string() << ": " << name << " not rendered with " << font.name;
                levels.push_back({name, types.at(name), *db, f.loudness.at(font.name).fills});
            }
            for (const std::string& fault : content_report::balance_faults(levels))
                ADD_FAILURE() << file.stem().string() << " on " << font.name << ": " << fault;
        }
    }
}

// The rock kit's dynamics: the backbeat cracks over the hats, the hats lean on the beat
// with softer offbeats, and ghost notes sit far under the backbeat.
TEST(ContentReportRock, DrumsPlayTheAccentsOfARockKit) {
    load_shipped_tables();
    for (const content_report::PROGRESSION& p : content_report::progressions())
        for (unsigned seed : {1u, 2u}) {
            SCOPED_TRACE(p.name + " seed " + std::to_string(seed));
            content_report::COMPOSED_SONG song =
                content_report::compose_band_style(band_style_file("Rock Straight").string(), p, seed);
            const auto drums = std::find_if(song.parts.begin(), song.parts.end(),
                                            [](const content_report::PART& d) { return d.composer_type == COMPOSER_DRUMS; });
            ASSERT_NE(drums, song.parts.end());
            double sum[3] = {}, count[3] = {};   // backbeat snares, hats on the beat, hats between
            int softest_snare = 127;
            for (const content_report::NOTE& n : drums->notes) {
                const uint32_t in_bar = n.clock % song.measure_clocks, in_beat = n.clock % 120;
                const bool on_beat = in_beat <= 15 || in_beat >= 105, between = in_beat >= 45 && in_beat <= 75;
                int kind = -1;
                if (n.note == 38 && on_beat && (in_bar / 120 == 1 || in_bar / 120 == 3)) kind = 0;
                if (n.note == 42) kind = on_beat ? 1 : between ? 2 : -1;
                if (n.note == 38) softest_snare = std::min<int>(softest_snare, n.velocity);
                if (kind >= 0) sum[kind] += n.velocity, ++count[kind];
            }
            ASSERT_TRUE(count[0] && count[1] && count[2]);
            const double backbeat = sum[0] / count[0], on = sum[1] / count[1], between = sum[2] / count[2];
            EXPECT_GE(backbeat, on + 10);
            EXPECT_GE(on, between + 10);
            EXPECT_LE(softest_snare, backbeat / 2);
        }
}

// A chord that lasts half a bar still gets its root from the bass.
TEST(ContentReportPop, BassTakesTheRootOfAHalfBarChord) {
    load_shipped_tables();
    const content_report::PROGRESSION halves{"halves", {"Am", "Dm,E7", "Am", "F,E7", "Am", "Dm", "Dm,E7", "Am"}, 16, {8, 16}};
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        content_report::COMPOSED_SONG song =
            content_report::compose_band_style(band_style_file("Pop 8ths").string(), halves, seed);
        const content_report::SONG_FIGURES f = content_report::measure_song(song);
        const FIGURES& bass = f.parts.at("Bass");
        EXPECT_GT(bass.changes, 16) << "seed " << seed;
        EXPECT_EQ(bass.changes_on_bass, bass.changes) << "seed " << seed;
    }
}

// Every template marks a fill at the end of each 8-bar phrase of its song; the last
// phrase's comes in the measure before the ending, which leads into it.
TEST(ContentReportFills, TemplatesMarkAFillAtTheEndOfEveryPhrase) {
    load_shipped_tables();
    const std::vector<fs::path> templates = content_files("Templates", ".cmt");
    ASSERT_EQ(templates.size(), 7u);
    for (const fs::path& file : templates) {
        SCOPED_TRACE(file.filename().string());
        CSong song;
        ASSERT_EQ(load_song_from_path(song, file.string()), 0);
        const uint32_t measure = song.m_time_sig_list.measure_to_clocks(1);
        const uint32_t measures = (song.m_punch_out + 1) / measure;
        ASSERT_GE(measures, 16u);
        std::vector<uint32_t> marked;
        for (uint32_t i = 0; i < song.m_drum_fill_list.count(); ++i)
            if (song.m_drum_fill_list[i].status == EV_MEASURE_ITEM)
                marked.push_back(song.m_drum_fill_list[i].clocks / measure + 1);
        std::vector<uint32_t> phrase_ends;
        for (uint32_t m = 8; m <= measures; m += 8) phrase_ends.push_back(m < measures ? m : m - 1);
        EXPECT_EQ(marked, phrase_ends);
    }
}

// A fill ends its phrase with a crash on the way into the next; a fill on the song's last
// measure has no next phrase, and leaves no crash alone after the band has stopped.
TEST(ContentReportFills, ACrashFollowsEveryFillTheBandPlaysOnAfter) {
    load_shipped_tables();
    const content_report::PROGRESSION& pop = content_report::progressions()[0];
    for (const fs::path& file : content_files("Band Styles", ".bsty"))
        for (unsigned seed : {1u, 2u}) {
            content_report::COMPOSED_SONG song = content_report::compose_band_style(file.string(), pop, seed);
            const auto fills = std::find_if(song.parts.begin(), song.parts.end(),
                                            [](const content_report::PART& p) { return p.name == "Drum Fills"; });
            ASSERT_NE(fills, song.parts.end()) << file.stem().string();
            for (uint32_t m : pop.fills) {
                const uint32_t end = m * song.measure_clocks;
                EXPECT_EQ(std::any_of(fills->notes.begin(), fills->notes.end(), [&](const content_report::NOTE& n) {
                    return (n.note == 49 || n.note == 57 || n.note == 55 || n.note == 52) && n.clock + 30 >= end &&
                           n.clock <= end;
                }), m < pop.measures) << file.stem().string() << " seed " << seed << ": the fill of measure " << m;
            }
        }
}

// The report hears as a musician does: two notes the chord symbol holds do not rub, a
// note bent into its pitch counts from when it has arrived there, and a passing note
// (shorter than a beat) is counted apart from a note held on a beat.
TEST(ContentReportJudging, RubsAndBeatsAsAMusicianHearsThem) {
    load_shipped_tables();
    const content_report::PROGRESSION chords{"judged", {"A7b9", "Cmaj7", "C", "C"}, 4, {}};
    content_report::COMPOSED_SONG song =
        content_report::compose_band_style(band_style_file("Pop 8ths").string(), chords, 1);
    ASSERT_EQ(song.measure_clocks, 480u);
    using content_report::NOTE;
    auto note = [](uint32_t clock, uint32_t length, uint8_t key, uint8_t pitch = 0, uint32_t heard = 0) {
        return NOTE{clock, clock + length, key, 90, pitch ? pitch : key, heard ? heard : clock};
    };
    content_report::PART x, y;
    x.name = "X", y.name = "Y";
    x.composer_type = y.composer_type = COMPOSER_MELODY;
    x.notes = {note(0, 240, 57),                // A3 against Bb3: root and b9 of A7b9
               note(480, 240, 60),              // C4 against B3: root and 7th of Cmaj7
               note(720, 60, 61),               // C#4 passing against C4
               note(960, 240, 62),              // D4 against C#4 over C: both held
               note(1440, 240, 61, 60),         // C#4 bent down to C4: a unison with C4
               note(1680, 120, 60, 61, 1780)};  // bent up to C#4 only after C4 has nearly stopped
    y.notes = {note(0, 240, 70), note(480, 240, 59), note(720, 240, 60), note(960, 240, 61), note(1440, 240, 60),
               note(1680, 120, 60)};
    y.notes.back().end = 1800;
    song.parts = {x, y};
    const content_report::SONG_FIGURES f = content_report::measure_song(song);
    ASSERT_EQ(f.clashes.size(), 2u);
    EXPECT_EQ(f.clashes[0].clock, 720u);
    EXPECT_TRUE(f.clashes[0].passing);
    EXPECT_EQ(f.clashes[1].clock, 960u);
    EXPECT_FALSE(f.clashes[1].passing);
    const FIGURES& fx = f.parts.at("X");
    EXPECT_EQ(fx.clashes, 1);
    EXPECT_EQ(fx.passing_clashes, 1);
    // Held on the strong beats: A3, C4, D4 (not in C) and the bent C4; C#4 passing, and so
    // is the C#4 heard only over its last 20 clocks.
    EXPECT_EQ(fx.strong, 4);
    EXPECT_EQ(fx.strong_chord_tones, 3);
    EXPECT_EQ(fx.passing, 2);
    EXPECT_EQ(fx.passing_chord_tones, 0);
}

// A line's note is heard with the comping chords sounding with it a sixteenth or more:
// against them it doubles a key, lies under their top note, or stands over them.
TEST(ContentReportJudging, LineAgainstTheComping) {
    load_shipped_tables();
    const content_report::PROGRESSION chords{"judged", {"C", "G"}, 4, {}};
    content_report::COMPOSED_SONG song =
        content_report::compose_band_style(band_style_file("Pop 8ths").string(), chords, 1);
    using content_report::NOTE;
    auto note = [](uint32_t clock, uint32_t length, uint8_t key) { return NOTE{clock, clock + length, key, 90, key, clock}; };
    content_report::PART line, comping;
    line.name = "Line", comping.name = "Comping";
    line.composer_type = COMPOSER_HARMONY;
    comping.composer_type = COMPOSER_RHYTHM;
    comping.notes = {note(0, 480, 60), note(0, 480, 64), note(0, 480, 67),       // C4 E4 G4
                     note(480, 480, 55), note(480, 480, 59), note(480, 480, 62)};  // G3 B3 D4
    line.notes = {note(0, 240, 72),     // over the chord
                  note(240, 210, 64),   // doubles its E4, under its G4
                  note(455, 20, 71),    // heard with no chord a sixteenth
                  note(480, 240, 62),   // doubles the top of the next
                  note(960, 240, 60)};  // after the comping stopped
    song.parts = {line, comping};
    const FIGURES f = content_report::measure_song(song).parts.at("Line");
    EXPECT_EQ(f.with_comping, 3);
    EXPECT_EQ(f.doubling_comping, 2);
    EXPECT_EQ(f.under_comping, 1);
}

// A track played alone sounds as in the song: on the kit its channel was given by
// another track (a fill track sets up nothing; its drummer chose the kit), without
// that track's notes.
TEST(ContentReportJudging, ATrackAloneSoundsOnTheKitOfItsChannel) {
    load_shipped_tables();
    const std::vector<content_report::SOUNDFONT> fonts = content_report::judged_soundfonts();
    ASSERT_FALSE(fonts.empty() || fonts.front().name != "TimGM6mb") << "TimGM6mb.sf2 is not installed (scripts/install-deps)";
    test::TempDir dir;
    // The drummer plays kicks in the first two beats, the fills low toms in the next two:
    // TimGM6mb's brush kit (40) has them 6 dB over its standard kit's.
    const auto fills_db = [&](const char* drums_program, const char* fills_program, double* silent = nullptr) {
        const fs::path midi = dir / (std::string(drums_program) + "-" + fills_program + ".mid");
        EXPECT_TRUE(test::write_midi_with_mido(
            midi, std::string("track(9, ") + drums_program + ", [(0, 36, 30), (60, 36, 30), (120, 36, 30), (180, 36, 30)], 'Drums')\n" +
                      "track(9, " + fills_program + ", [(240, 45, 30), (300, 45, 30), (360, 45, 30), (420, 45, 30)], 'Fills')\n" +
                      "f.save(sys.argv[1])\n"));
        const content_report::SoloRender solo(test::read_file(midi), fonts.front());
        if (silent) *silent = solo.span_power("Fills", 0, 240);
        return content_report::decibels(solo.sounding_power("Fills"));
    };
    double before_the_fill = 1;
    const double drummers_kit = fills_db("40", "None", &before_the_fill);
    EXPECT_NEAR(drummers_kit, fills_db("None", "40"), 0.5);
    EXPECT_GT(drummers_kit - fills_db("None", "None"), 3);
    EXPECT_LT(content_report::decibels(before_the_fill), -90);
}

// A line's figures are told apart by rhythm and contour, wherever they start and
// whatever their notes: the same lick a fourth higher returns, a run of three notes is
// no figure, and a rest of a beat ends one.
TEST(ContentReportJudging, FiguresByRhythmAndContour) {
    load_shipped_tables();
    const content_report::PROGRESSION chords{"judged", {"C"}, 8, {}};
    content_report::COMPOSED_SONG song =
        content_report::compose_band_style(band_style_file("Pop 8ths").string(), chords, 1);
    using content_report::NOTE;
    content_report::PART line;
    line.name = "Line";
    line.composer_type = COMPOSER_MELODY;
    const auto lick = [&](uint32_t at, std::vector<int> pitches, uint32_t step) {
        for (int pitch : pitches) {
            line.notes.push_back({at, at + step - 10, uint8_t(pitch), 90, uint8_t(pitch), at});
            at += step;
        }
    };
    lick(0, {60, 62, 64, 62}, 60);      // up, up, down in eighths
    lick(600, {65, 67, 69, 67}, 60);    // the same a fourth higher, a bar and a beat later
    lick(1200, {60, 62, 60, 62}, 60);   // another contour
    lick(1920, {60, 62, 64, 62}, 120);  // the first contour in quarters: another rhythm
    for (uint32_t at : {1560u, 3000u, 3360u}) lick(at, {60, 62, 64}, 60);   // three notes: no figure
    song.parts = {line};
    EXPECT_EQ(content_report::measure_song(song).parts.at("Line").figure_returns, 2);
    lick(2640, {72, 74, 76, 74}, 60);   // the first again, after a rest of a beat
    song.parts = {line};
    EXPECT_EQ(content_report::measure_song(song).parts.at("Line").figure_returns, 3);
}

// The balance goals, each part against the bass, each fill against the groove it closes
// and every part against the rest of the band.
TEST(ContentReportJudging, BalanceGoals) {
    using content_report::PART_LEVEL;
    const PART_LEVEL bass{"Bass", COMPOSER_BASS, -30}, drums{"Drums", COMPOSER_DRUMS, -31};
    const struct {
        std::vector<PART_LEVEL> parts;
        std::vector<std::string> faults;
    } cases[] = {
        {{bass, drums, {"Piano", COMPOSER_RHYTHM, -34}, {"Fills", COMPOSER_DRUM_FILL, -40, {0, 6}}}, {}},
        {{bass, {"Piano", COMPOSER_RHYTHM, -34.5}, {"Vibes", COMPOSER_HARMONY, -25.5}},
         {"Piano 4.5 dB under the Bass", "Vibes 4.5 dB over the Bass"}},
        {{bass, {"Drums", COMPOSER_DRUMS, -34.5}}, {"Drums 4.5 dB under the Bass"}},
        {{bass, {"Drums", COMPOSER_DRUMS, -22}, {"Piano", COMPOSER_RHYTHM, -30}}, {}},
        {{bass, drums, {"Fills", COMPOSER_DRUM_FILL, -25, {-0.5, 2}}}, {"Fills: a fill 0.5 dB under the groove it closes"}},
        {{bass, drums, {"Fills", COMPOSER_DRUM_FILL, -25, {2, 6.5}}}, {"Fills: a fill 6.5 dB over the groove it closes"}},
        {{bass, drums, {"Lead", COMPOSER_MELODY, -20}}, {"Lead 10.5 dB over the rest of the band"}},
        {{bass, drums, {"Lead", COMPOSER_MELODY, -21}}, {}},
        {{{"Lead", COMPOSER_MELODY, -20}}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(content_report::balance_faults(c.parts), c.faults) << c.parts.size() << " parts";
}

// The library musicians as Load Musician gives them, alone over the same songs.
TEST(ContentReportLibraries, MusiciansKeepOneFeelAndTheirChords) {
    load_shipped_tables();
    test::TempDir dir;
    const fs::path band = dir / "sample.bsty";
    int musicians = 0;
    for (const fs::path& file : content_report::library_musicians(content_dir())) {
        SCOPED_TRACE(file.string());
        const content_report::GROOVE_OWNER owner{file, true, file.stem().string()};
        ASSERT_TRUE(content_report::write_musician_sample(owner, band));
        ++musicians;
        for (const content_report::PROGRESSION& p : content_report::progressions()) {
            const MEASURED m = measure(band, p, 1);
            for (const auto& [name, f] : m.parts) {
                EXPECT_EQ(f.phrase_breaks, 0) << p.name << ": " << name;
                EXPECT_EQ(f.silent_bars, 0) << p.name << ": " << name;
                EXPECT_EQ(f.cut_at_changes, 0) << p.name << ": " << name;
            }
        }
    }
    EXPECT_GE(musicians, 21);
}

}  // namespace
}  // namespace content_test
