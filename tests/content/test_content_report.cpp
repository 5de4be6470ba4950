// The shipped content held to what the content report measures (tools/content_report):
// every band style over the report's four progressions with its two seeds, and every
// library musician with all its grooves. A harmonic part never falls silent for a bar
// nor drops a held chord at a change, the export never cuts a restruck note, a drummer
// keeps its timekeeper through each four-bar phrase, and semitone rubs between parts
// stay rare.
#include "content_fixture.h"

#include "content_report/content_report.h"
#include "content_report/groove_samples.h"

namespace content_test {
namespace {

using content_report::FIGURES;

struct MEASURED {
    std::string song;   // "<style> <progression> seed <n>"
    std::map<std::string, FIGURES> parts;
    std::map<std::string, int> types;   // part name -> composer type
    int composer_type(const std::string& part) const { return types.at(part); }
    int clashes = 0;
    uint32_t measures = 0;
};

MEASURED measure(const fs::path& band_file, const content_report::PROGRESSION& p, unsigned seed) {
    MEASURED m;
    m.song = band_file.stem().string() + " " + p.name + " seed " + std::to_string(seed);
    content_report::COMPOSED_SONG song = content_report::compose_band_style(band_file.string(), p, seed);
    const content_report::SONG_FIGURES figures = content_report::measure_song(song, false);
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
