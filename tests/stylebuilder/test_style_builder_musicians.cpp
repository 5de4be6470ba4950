// The Style Builder's musician work without windows: the header, the musician folders
// and files offered, adding, replacing and removing musicians from musician style files
// (one drum-fill musician per band, a damaged file keeping the old musician), undo, and
// placing the band style with its conflict questions.
#include "core/stylebuilder/style_builder_musicians.h"

#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "core/stylebuilder/CWizardStyleData.h"
#include "core/fileio/style_files.h"
#include "document/song_undo.h"
#include "core/styles/style_item_defaults.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr uint32_t MEASURE = 480;   // 4/4

TEST(StyleBuilderMusicians, HeaderCutsLongNamesAtThirtyCharacters) {
    // The last case has 31 characters in 33 bytes. The thirty that stay take 31 bytes, so a cut
    // after byte 30 would leave half of a two-byte character.
    const struct {
        std::string name, header;
    } cases[] = {
        {"Pop", "Add Musicians to Band: Pop"},
        {std::string(30, 'a'), "Add Musicians to Band: " + std::string(30, 'a')},
        {std::string(31, 'a'), "Add Musicians to Band: " + std::string(30, 'a') + "..."},
        // Characters, not bytes: a cut never splits one.
        {std::string(29, 'a') + "\xC3\xA9\xC3\xA9", "Add Musicians to Band: " + std::string(29, 'a') + "\xC3\xA9..."},
    };
    for (const auto& c : cases) EXPECT_EQ(add_musicians_header(c.name), c.header) << c.name;
}

TEST(StyleBuilderMusicians, FoldersAndFilesOffered) {
    test::TempDir dir;
    const fs::path root = dir / "Musicians";
    // Creating Drums/inner also creates Drums; inner must not show up in the result, because only
    // direct subfolders are offered.
    for (const char* f : {"strings", "Bass", ".hidden", "Drums/inner"}) fs::create_directories(root / f);
    // A link to a folder is not offered, even though its target is.
    fs::create_directory_symlink(root / "Bass", root / "Link to bass");
    test::write_file(root / "loose.msty", "x");
    EXPECT_EQ(musician_folder_names(root.string()), (std::vector<std::string>{"Bass", "Drums", "strings"}));

    const fs::path drums = root / "Drums";
    // The extension matches in either case, so Jazz.MSTY counts; the hidden file, the text file
    // and the file one folder deeper do not.
    for (const char* f : {"Rock.msty", "Jazz.MSTY", ".Hidden.msty", "notes.txt", "inner/Deep.msty"})
        test::write_file(drums / f, "x");
    std::vector<std::string> titles;
    for (const std::string& p : musician_files_in(musician_folder_path(drums.string())))
        titles.push_back(fs::path(p).stem().string());
    EXPECT_EQ(titles, (std::vector<std::string>{"Jazz", "Rock"}));

    // The label uses the last folder of the path with its first letter raised, and a slash at the
    // end makes no difference.
    EXPECT_EQ(musician_folder_label("/data/Musicians/strings/"), "Musicians in the 'Strings' folder:");
    EXPECT_EQ(musician_folder_label("/data/Musicians/drums"), "Musicians in the 'Drums' folder:");
    EXPECT_EQ(musician_folder_path("/a/b"), "/a/b/");
    EXPECT_EQ(musician_folder_path("/a/b//"), "/a/b/");
}

class BandMusicians : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are global, so they are reset here to keep values set by an earlier test
        // out of this one.
        g_settings_values = SETTINGS_VALUES{};
        undo = give_song_undo(song);
        song.m_tempo_list.ensure_default_tempo();
        ASSERT_EQ(song.add_band_styles(1), 0);
        set_style_text(band().name, "Wizard Band");
        id = band().id;
    }

    // While id is still 0, as in the middle of SetUp, this gives the song's first band style;
    // later it looks the band style up by id on each call. The result is dereferenced unchecked,
    // so the band style must exist.
    BAND_STYLE& band() { return *song.find_band_style(id ? id : song.m_isr_song->band_styles[0].id); }

    // A musician style file of musicians with these names and composer types.
    std::string musician_file(const std::string& title, std::vector<std::pair<std::string, int>> musicians) {
        // The musicians are built in a song of their own, so making a file leaves the tested song
        // and its undo list alone.
        CSong holder;
        EXPECT_EQ(holder.add_band_styles(1), 0);
        BAND_STYLE& b = holder.m_isr_song->band_styles[0];
        std::vector<MUSICIAN_STYLE*> list;
        for (const auto& [name, type] : musicians) {
            // Every musician is added as a bass musician; the composer type set below is what
            // tells drums, fills and bass apart in these tests. EXPECT is used because ASSERT does
            // not compile in a function that returns a value.
            EXPECT_EQ(holder.add_musicians(&b, 1, MUSICIAN_BASS, -1), 0);
            set_style_text(b.musicians.back().name, name.c_str());
            b.musicians.back().composer_type = static_cast<uint8_t>(type);
        }
        // Pointers are collected only after the last musician is added, so no later add can move a
        // musician that the list already points to.
        for (MUSICIAN_STYLE& m : b.musicians) list.push_back(&m);
        const std::string path = (dir / (title + ".msty")).string();
        EXPECT_EQ(save_musician_styles_file(holder, path, list), 0);
        return path;
    }

    std::string names() {
        std::string s;
        for (const MUSICIAN_STYLE& m : band().musicians) s += std::string(s.empty() ? "" : ",") + m.name;
        return s;
    }

    test::TempDir dir;
    CSong song;
    CUndoManager* undo = nullptr;
    uint32_t id = 0;
};

TEST_F(BandMusicians, AddMarksLoadedFromAndUndoes) {
    ASSERT_EQ(add_band_musician(song, id, musician_file("Walking", {{"Walker", COMPOSER_BASS}}), -1),
              BAND_EDIT_RESULT::done);
    ASSERT_EQ(names(), "Walker");
    // The text holds the title of the file the musician came from, Walking, not the musician's own
    // name.
    EXPECT_STREQ(band().musicians[0].text, "Walking");
    EXPECT_EQ(undo->undo_name(), "Add Musician");

    ASSERT_EQ(remove_band_musician(song, id, 0), BAND_EDIT_RESULT::done);
    EXPECT_EQ(names(), "");
    // Add and remove are separate undo items: the first undo brings the removed musician back, the
    // second takes out the added one.
    ASSERT_EQ(undo->undo(), 0);
    EXPECT_EQ(names(), "Walker");
    ASSERT_EQ(undo->undo(), 0);
    EXPECT_EQ(names(), "");
}

TEST_F(BandMusicians, OneDrumFillMusicianPerBand) {
    const std::string two_fills = musician_file("Fills", {{"Fill A", COMPOSER_DRUM_FILL}, {"Fill B", COMPOSER_DRUM_FILL}});
    // Into an empty band every drum-fill musician of the file stays.
    ASSERT_EQ(add_band_musician(song, id, two_fills, -1), BAND_EDIT_RESULT::done);
    EXPECT_EQ(names(), "Fill A,Fill B");
    ASSERT_EQ(add_band_musician(song, id, musician_file("Kit", {{"Kit", COMPOSER_DRUMS}}), -1), BAND_EDIT_RESULT::done);
    // Kit is no drum-fill musician, so both fills stay although the band was not empty this time.
    EXPECT_EQ(names(), "Fill A,Fill B,Kit");
    // A band that has musicians keeps only the newest drum-fill musician.
    ASSERT_EQ(add_band_musician(song, id, musician_file("Fill C", {{"Fill C", COMPOSER_DRUM_FILL}}), -1),
              BAND_EDIT_RESULT::done);
    // Both older fills go, not just one, and the new musician stands at the end.
    EXPECT_EQ(names(), "Kit,Fill C");
}

TEST_F(BandMusicians, ReplaceRemovesTheOldMusicianOnlyAfterALoad) {
    ASSERT_EQ(add_band_musician(song, id, musician_file("Kit", {{"Kit", COMPOSER_DRUMS}}), -1), BAND_EDIT_RESULT::done);
    ASSERT_EQ(add_band_musician(song, id, musician_file("Fill", {{"Fill", COMPOSER_DRUM_FILL}}), -1),
              BAND_EDIT_RESULT::done);
    ASSERT_EQ(add_band_musician(song, id, musician_file("Bass", {{"Bass", COMPOSER_BASS}}), -1), BAND_EDIT_RESULT::done);

    // A drum-fill musician replacing the drum-fill musician: the new one alone stays.
    ASSERT_EQ(add_band_musician(song, id, musician_file("Fill 2", {{"Fill 2", COMPOSER_DRUM_FILL}}), 1),
              BAND_EDIT_RESULT::done);
    // The replacement is appended and does not take over the old slot, so Bass moves up to index
    // 1.
    EXPECT_EQ(names(), "Kit,Bass,Fill 2");
    EXPECT_EQ(undo->undo_name(), "Replace Musician");

    // A damaged file: reported, the old musician kept, nothing recorded.
    const std::string damaged = (dir / "Damaged.msty").string();
    test::write_file(damaged, "not a musician style at all");
    const int undo_items = undo->undo_count();
    test::BoxRecorder boxes;
    // Index 0 asks to replace Kit, which must survive because the load fails before anything is
    // removed.
    EXPECT_EQ(add_band_musician(song, id, damaged, 0), BAND_EDIT_RESULT::failed);
    EXPECT_EQ(names(), "Kit,Bass,Fill 2");
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(undo->undo_count(), undo_items);

    // A band style that has gone.
    EXPECT_EQ(add_band_musician(song, id + 1000, damaged, -1), BAND_EDIT_RESULT::gone);
    EXPECT_EQ(remove_band_musician(song, id + 1000, 0), BAND_EDIT_RESULT::gone);
}

// Sets up a conflict: Wizard Band, with one bass musician and a tempo of 90, is to be placed at
// measure 5, where the band style Other already starts. Tests answer the questions through
// callbacks and note them in asked.
class Placement : public BandMusicians {
protected:
    void SetUp() override {
        // The base must run first, as it sets id, the undo manager and the default tempo that the
        // rest builds on.
        BandMusicians::SetUp();
        ASSERT_EQ(add_band_musician(song, id, musician_file("Walking", {{"Walker", COMPOSER_BASS}}), -1),
                  BAND_EDIT_RESULT::done);
        band().tempo = 90;
        ASSERT_EQ(song.add_band_styles(1), 0);
        other = song.m_isr_song->band_styles.back().id;
        set_style_text(song.find_band_style(other)->name, "Other");
        EVENT32 ev{};
        ev.clocks = 4 * MEASURE;   // measure 5
        ev.status = EV_BAND_STYLE;
        set_event_id(ev, other);
        song.m_band_style_list.insert(ev, false);
        data.m_band_style_id = id;
        // Counts from 0, so 4 is measure 5, the same place as the event above.
        data.m_place_measure = 4;
    }

    // The 1-based measure and band style name of every change.
    std::vector<std::pair<int, std::string>> changes() {
        std::vector<std::pair<int, std::string>> out;
        for (uint32_t i = 0; i < song.m_band_style_list.count(); ++i) {
            const EVENT32& ev = song.m_band_style_list[i];
            // Clock 1920 gives 1920 / 480 + 1 = 5. The name is read without a null check, so the
            // band style of each change must still be in the song.
            if (ev.status == EV_BAND_STYLE)
                out.emplace_back(ev.clocks / MEASURE + 1, song.find_band_style(event_id(ev))->name);
        }
        return out;
    }

    test::BoxRecorder boxes;   // no style patches here, so no style tracks either
    uint32_t other = 0;
    CWizardStyleData data;
    int placed_once = 0;
    std::vector<int> asked;
};

using Changes = std::vector<std::pair<int, std::string>>;

TEST_F(Placement, NoThenCancelLeavesTheSongUnchanged) {
    const int undo_items = undo->undo_count();
    PLACEMENT_QUESTIONS q;
    q.replace_other = [&](int m) { asked.push_back(m); return false; };
    // Noted as a negative number so that asked shows which question came: 5 is the replace
    // question, -5 the measure question, which starts out with the measure in conflict.
    q.other_measure = [&](int& m) { asked.push_back(-m); return false; };
    EXPECT_EQ(place_wizard_band_style(song, data, placed_once, q), BAND_EDIT_RESULT::failed);
    EXPECT_EQ(asked, (std::vector<int>{5, -5}));
    EXPECT_EQ(changes(), (Changes{{5, "Other"}}));
    EXPECT_EQ(undo->undo_count(), undo_items);
    EXPECT_EQ(placed_once, 0);
}

TEST_F(Placement, NoThenAFreeMeasurePlacesThereWithTheStyleTempoOnce) {
    PLACEMENT_QUESTIONS q;
    q.replace_other = [&](int m) { asked.push_back(m); return false; };
    // The answer counts from 1, so 2 is stored as index 1 and the change lands on clock 480.
    q.other_measure = [&](int& m) { m = 2; return true; };
    ASSERT_EQ(place_wizard_band_style(song, data, placed_once, q), BAND_EDIT_RESULT::done);
    EXPECT_EQ(data.m_place_measure, 1);
    EXPECT_EQ(changes(), (Changes{{2, "Wizard Band"}, {5, "Other"}}));
    EXPECT_EQ(song.m_tempo_list.tempo_at(MEASURE), 90);
    EXPECT_EQ(placed_once, 1);
    EXPECT_EQ(undo->undo_name(), "Place Band Style");

    // The second placement keeps the song's tempo; its own change is no conflict.
    song.m_tempo_list.ramp(0, 8 * MEASURE, 120, 120, 1);
    asked.clear();
    // The data still holds measure 2 from the answer above, where Wizard Band itself now stands;
    // placing it again asks nothing and adds no second change.
    ASSERT_EQ(place_wizard_band_style(song, data, placed_once, q), BAND_EDIT_RESULT::done);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(song.m_tempo_list.tempo_at(MEASURE), 120);
    EXPECT_EQ(changes(), (Changes{{2, "Wizard Band"}, {5, "Other"}}));
}

TEST_F(Placement, YesReplacesTheOtherBandStyleAndEditModeKeepsTheTempo) {
    // With create mode off, the style's tempo of 90 is not written and placed_once stays 0 even
    // though the placement succeeds.
    data.m_create_mode = 0;
    song.m_tempo_list.ramp(0, 8 * MEASURE, 120, 120, 1);
    PLACEMENT_QUESTIONS q;
    // Only this question is answered, since a yes never leads on to the question about another
    // measure.
    q.replace_other = [&](int) { return true; };
    ASSERT_EQ(place_wizard_band_style(song, data, placed_once, q), BAND_EDIT_RESULT::done);
    EXPECT_EQ(changes(), (Changes{{5, "Wizard Band"}}));
    EXPECT_EQ(song.m_tempo_list.tempo_at(4 * MEASURE), 120);
    EXPECT_EQ(placed_once, 0);
    data.m_band_style_id = id + 1000;
    EXPECT_EQ(place_wizard_band_style(song, data, placed_once, q), BAND_EDIT_RESULT::gone);
}

}  // namespace
