/*
 * Checks the developer menu and the tools behind it: which items are enabled, where a resized main
 * frame goes, the searches for repeated ids, the listings, the edits to events and riffs, and the
 * copy script. Most tests build a song or an event list in memory, call a function of the dev
 * namespace and compare the values or text it returns, so no window is needed. The copy script
 * tests work on real files instead, in a temporary folder that their fixture fills before each
 * test. Tests share no song or folder, but steps within one test often build on earlier ones.
 */
#include "core/document/developer_tools.h"

#include "common/test_support.h"
#include "core/model/event32.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every item number appears once, in the ranges the menu uses, and the last item keeps
// its two leading blanks.
TEST(DeveloperMenu, ItemsAreTheMenusInOrder) {
    std::set<int> numbers;
    int separators = 0;
    for (const dev::MENU_ITEM& item : dev::menu_items()) {
        // Separators all carry the same number, so they are counted here and kept out of the
        // uniqueness check below.
        if (item.number == dev::SEPARATOR) {
            ++separators;
            EXPECT_EQ(item.text, nullptr);
            continue;
        }
        // insert reports false in second when the number is already in the set, which exposes a
        // repeated item.
        EXPECT_TRUE(numbers.insert(item.number).second) << item.number;
        // The menu id must lead back to the item number, since a chosen command arrives as an id.
        EXPECT_EQ(dev::number_of_menu_item_id(dev::menu_item_id(item.number)), item.number);
        EXPECT_GT(dev::menu_item_id(item.number), 0);
    }
    EXPECT_EQ(numbers.size(), 47u);   // 100-144 and the two headings
    // The set is sorted, so its ends are the lowest and highest item numbers, whatever the menu
    // order.
    EXPECT_EQ(*numbers.begin(), dev::MAIN_HEADING);
    EXPECT_EQ(*numbers.rbegin(), dev::DRUM_FILLS_NOT_COMPOSE);
    EXPECT_EQ(separators, 14);
    EXPECT_STREQ(dev::menu_items().front().text, "-- Main Application --");
    EXPECT_STREQ(dev::menu_items().back().text, "  Check for drum fills not set to compose");
}

// An item is enabled only when choosing it does something.
TEST(DeveloperMenu, EnableRules) {
    dev::MENU_STATE none;
    dev::MENU_STATE all;
    // use_tracks_as_compose_source is left out because it decides a check mark and enables
    // nothing.
    all.has_current_track = all.has_band_styles = all.has_musicians = all.has_grooves = all.has_transitions =
        all.has_main_frame = all.has_application = true;
    struct CASE {
        int number;
        bool with_nothing;
        bool with_everything;
    };
    // The first four items stay disabled in any state, the next eight need something that is
    // there, and the last five work even with an empty state.
    const CASE cases[] = {
        {dev::MAIN_HEADING, false, false},          {dev::TEMP_HEADING, false, false},
        {dev::FIX_SS_BITMAP_IDS, false, false},     {dev::DUMP_RESOURCE_MANAGER, false, false},
        {dev::SIZE_MAIN_FRAME, false, true},        {dev::INSERT_BENDER_RANGE, false, true},
        {dev::ADD_RANDOM_NOTES, false, true},       {dev::EXPORT_CURRENT_TRACK, false, true},
        {dev::SAVE_ALL_TRANSITIONS, false, true},   {dev::CHANGE_RIFF_DRUM_NOTES, false, true},
        {dev::CONVERT_LIVE_FILLS, false, true},     {dev::RELOAD_SETTINGS, false, true},
        {dev::CHECK_BAND_STYLE_GUIDS, true, true},  {dev::VALIDATE_TRACK_IDS, true, true},
        {dev::COPY_SCRIPT, true, true},             {dev::BATCH_GROOVES, true, true},
        {dev::USE_TRACKS_AS_COMPOSE_SOURCE, true, true},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(dev::item_enabled(c.number, none), c.with_nothing) << c.number;
        EXPECT_EQ(dev::item_enabled(c.number, all), c.with_everything) << c.number;
    }
    EXPECT_FALSE(dev::item_checked(dev::USE_TRACKS_AS_COMPOSE_SOURCE, all));
    all.use_tracks_as_compose_source = true;
    EXPECT_TRUE(dev::item_checked(dev::USE_TRACKS_AS_COMPOSE_SOURCE, all));
    EXPECT_FALSE(dev::item_checked(dev::SIZE_MAIN_FRAME, all));

    CSong song;
    const dev::MENU_STATE empty = dev::menu_state(song, false, false);
    EXPECT_FALSE(empty.has_band_styles);
    ASSERT_EQ(song.add_band_styles(1), 0);
    ASSERT_EQ(song.add_musicians(&song.m_isr_song->band_styles[0], 1, 0, -1), 0);
    ASSERT_EQ(song.add_transitions(&song.m_isr_song->band_styles[0].musicians[0], 1), 0);
    const dev::MENU_STATE styled = dev::menu_state(song, true, true);
    EXPECT_TRUE(styled.has_band_styles && styled.has_musicians && styled.has_transitions);
    // The musician was given a transition but no groove, so the two flags must be worked out
    // separately.
    EXPECT_FALSE(styled.has_grooves);
}

TEST(DeveloperMenu, MainFrameIsLimitedToTheScreenAndCentred) {
    struct CASE {
        int width, height, screen_w, screen_h;
        dev::FRAME_RECT expected;
    };
    // Sizes are limited first and centred afterwards, with halves rounded down. A width of 801
    // leaves 1280 - 801 = 479, so x is 239. A height of 5 is raised to 10, so y is (1024 - 10) / 2
    // = 507.
    const CASE cases[] = {
        {800, 600, 1280, 1024, {240, 212, 800, 600}},
        {60000, 60000, 1280, 1024, {0, 0, 1280, 1024}},
        {801, 5, 1280, 1024, {239, 507, 801, 10}},
    };
    for (const CASE& c : cases) {
        const dev::FRAME_RECT r = dev::centred_frame(c.width, c.height, c.screen_w, c.screen_h);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}

TEST(DeveloperChecks, BandStyleGuidsAndIds) {
    CSong song;
    ASSERT_EQ(song.add_band_styles(3), 0);
    // Three styles now share one GUID. The first does not count as a repeat, so the result is 2,
    // while the ids given by add_band_styles still differ.
    for (BAND_STYLE& b : song.m_isr_song->band_styles) b.guid = song.m_isr_song->band_styles[0].guid;
    const dev::BAND_STYLE_DUPLICATES d = dev::band_style_duplicates(*song.m_isr_song);
    EXPECT_EQ(d.guids, 2);
    EXPECT_EQ(d.ids, 0);
    EXPECT_EQ(dev::band_style_duplicates_text(d), "There were 2 guid duplicate(s)\nThere were 0 id duplicate(s)");
    song.m_isr_song->band_styles[2].id = song.m_isr_song->band_styles[1].id;
    EXPECT_EQ(dev::band_style_duplicates(*song.m_isr_song).ids, 1);
}

TEST(DeveloperChecks, TrackIds) {
    CSong song;
    CTrackList& tracks = song.m_tracks;
    // The steps below reach up to index 5.
    ASSERT_GE(tracks.get_size(), 6);
    EXPECT_TRUE(tracks.validate_ids());
    EXPECT_EQ(dev::first_duplicate_track_id(tracks), std::nullopt);
    // Zeros never count as repeats; the first repeated nonzero id ends the search.
    tracks.get_at(1)->m_id = 0;
    tracks.get_at(2)->m_id = 0;
    EXPECT_EQ(dev::first_duplicate_track_id(tracks), std::nullopt);
    // Two repeats are set up, at index 4 and at index 5. The search returns the first as a 0-based
    // index, while the problem texts count tracks from 1 and call it track 5.
    tracks.get_at(4)->m_id = tracks.get_at(0)->m_id;
    tracks.get_at(5)->m_id = tracks.get_at(3)->m_id;
    EXPECT_EQ(dev::first_duplicate_track_id(tracks), 4);

    std::vector<std::string> problems;
    EXPECT_FALSE(tracks.validate_ids(&problems));
    // validate_ids is stricter than the search above: it reports the two zero ids as well as the
    // two repeated ones.
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0], "Track 2 has the id 0");
    EXPECT_EQ(problems[2], "Track 5 has the id " + std::to_string(tracks.get_at(0)->m_id) + " of track 1");

    // Starts at -1 so that the 0 expected below can only have been written by the call.
    int count = -1;
    EXPECT_TRUE(dev::invalid_highest_track_ids(song, count).empty());
    EXPECT_EQ(count, 0);
    // An id beyond the song's next free one is what this check looks for. The zeros and repeats
    // left from the steps above do not add to its count.
    tracks.get_at(3)->m_id = song.m_next_track_id + 5;
    const std::vector<std::string> lines = dev::invalid_highest_track_ids(song, count);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 matches only at the start of the text, so this compares a prefix.
    EXPECT_EQ(lines[0].rfind("Track 4 has invalid id", 0), 0u);
}

TEST(DeveloperListings, TimeSigsAndTrackIds) {
    CSong song;
    song.m_time_sig_list.ensure_start_time_sig();
    // Clock 1920 is the start of measure 5, after four 4/4 measures of 480 clocks.
    song.m_time_sig_list.append_time_sig(1920, 3, 4);
    EXPECT_EQ(dev::time_sig_listing(song), "Time sig: clocks: 0, 4/4, 120\nTime sig: clocks: 1920, 3/4, 120\n");
    song.m_tracks.get_at(0)->m_name = "Bass";
    const std::vector<std::string> ids = dev::track_id_listing(song, 2);
    // The limit of 2 keeps the listing short although the song has more tracks. Track 1 comes
    // third, after two opening lines, and a closing line ends the list.
    ASSERT_EQ(ids.size(), 5u);
    EXPECT_EQ(ids[2], "Track   1 id:   " + std::to_string(song.m_tracks.get_at(0)->m_id) +
                          " (Bass                ): NOT IN MUSICIAN\n");
    EXPECT_EQ(ids.back(), "=== END DUMPING TRACK IDS:\n");
}

TEST(DeveloperEdits, BenderRangeAnswersAndEvents) {
    // Ranges are limited to 0 through 24, blanks around the number are ignored, and text without a
    // number counts as 0.
    EXPECT_EQ(dev::bender_range_from_text("30"), 24);
    EXPECT_EQ(dev::bender_range_from_text(" 12 "), 12);
    EXPECT_EQ(dev::bender_range_from_text("-3"), 0);
    EXPECT_EQ(dev::bender_range_from_text("abc"), 0);
    // Channels are typed from 1 but returned from 0, so "1" gives 0 and "16" gives 15. "0" is held
    // at 0, and a number too large for an int ends at 15.
    EXPECT_EQ(dev::channel_from_text("0"), 0);
    EXPECT_EQ(dev::channel_from_text("1"), 0);
    EXPECT_EQ(dev::channel_from_text("16"), 15);
    EXPECT_EQ(dev::channel_from_text("99999999999999"), 15);

    CEventList list(true, EVENT_ALLOC_ARRAY);
    list.append_event(0, EV_NOTE_ON, 60, 100, 120);
    list.append_event(960, EV_NOTE_ON, 62, 100, 120);
    // Clock 480 lies between the two notes, so the new events have to be sorted in rather than
    // appended. The range of 30 is limited to 24 here too.
    dev::insert_bender_range(list, 480, 3, 30);
    ASSERT_GE(list.count(), 5u);
    // In MIDI, controllers 101 and 100 select the registered parameter, where 0, 0 is the pitch
    // bend range, and controller 6 then sets its value in semitones. The order matters, because
    // the value goes to whichever parameter is selected at that moment.
    const uint8_t expected[][2] = {{101, 0}, {100, 0}, {6, 24}};
    for (int i = 0; i < 3; ++i) {
        const EVENT32& ev = list[1 + i];
        EXPECT_EQ(ev.clocks, 480u);
        EXPECT_EQ(ev.status, EV_CONTROLLER + 3);
        EXPECT_EQ(ev.data1, expected[i][0]);
        EXPECT_EQ(ev.data2, expected[i][1]);
    }
    // The second note follows the three controllers directly, so nothing else was inserted and the
    // list is still in clock order.
    EXPECT_EQ(list[4].clocks, 960u);
}

// Groove riffs' notes change; transition riffs and other events stay as they were.
TEST(DeveloperEdits, ChangeRiffDrumNotes) {
    CSong song;
    ASSERT_EQ(song.add_band_styles(1), 0);
    BAND_STYLE& band = song.m_isr_song->band_styles[0];
    ASSERT_EQ(song.add_musicians(&band, 1, 0, -1), 0);
    MUSICIAN_STYLE& mus = band.musicians[0];
    ASSERT_EQ(song.add_grooves(&mus, 1), 0);
    ASSERT_EQ(song.add_transitions(&mus, 1), 0);
    // Both riffs get the same events, so a difference afterwards can only come from the list the
    // riff is in.
    for (VORBIN_STYLE* v : {&mus.grooves[0], &mus.transitions[0]}) {
        ASSERT_EQ(song.add_riffs(v, 1), 0);
        RIFF& riff = v->riffs[0];
        // Whatever a new riff starts with is removed, so that the indexes checked below are known.
        riff.events.clear();
        // On one channel these are a note-on, a controller and a note-off, followed by the end of
        // the track. All carry the value 36, so a change that ignored the status would show.
        for (uint8_t status : {uint8_t(0x99), uint8_t(0xB9), uint8_t(0x89), uint8_t(EV_END_OF_TRACK)}) {
            EVENT32 ev{};
            ev.status = status;
            ev.data1 = 36;
            ev.cval = 36;
            ASSERT_EQ(riff.events.insert(riff.events.count(), ev, 1), 0);
        }
    }
    EXPECT_EQ(dev::change_riff_drum_notes(*song.m_isr_song, 40), 1);
    const RIFF& groove = mus.grooves[0].riffs[0];
    EXPECT_EQ(groove.events[0].data1, 40);
    // cval has to follow data1, or the event would hold two different notes.
    EXPECT_EQ(groove.events[0].cval, 40);
    EXPECT_EQ(groove.events[1].data1, 36);   // a controller
    EXPECT_EQ(groove.events[2].data1, 36);   // a note-off
    const RIFF& trans = mus.transitions[0].riffs[0];
    EXPECT_EQ(trans.events[0].data1, 36);
    EXPECT_EQ(trans.events[0].cval, 36);
}

// Gives each test its own source folder with one file in a subfolder and one at the top. The out
// folder is not made here, so a copy succeeds only if the script creates its destination.
class CopyScript : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "in" / "Rock");
        test::write_file(dir / "in" / "Rock" / "Funk2.bsty", "funk");
        test::write_file(dir / "in" / "Ballad.bsty", "ballad");
    }
    dev::COPY_SCRIPT_RESULT run(const std::string& lines) {
        std::istringstream script("COPYFROM=" + (dir / "in").string() + "/\nCOPYTO=" + (dir / "out").string() +
                                  "\\\n" + lines);
        return dev::run_copy_script(script);
    }
    test::TempDir dir;
};

// Copies are numbered from 01 without trailing digits of the name; an existing copy is
// never overwritten, the next number is taken; destination folders are made.
TEST_F(CopyScript, NamesCopiesFromOneUpward) {
    // Comments, empty lines and blanks around a name are skipped. Funk2 loses its trailing digit
    // before the number is added, which gives Funk01 and not Funk201.
    dev::COPY_SCRIPT_RESULT r = run("// a comment\n\n  Rock\\Funk2.bsty  \n");
    EXPECT_EQ(r.copied, 1);
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(test::read_file(dir / "out" / "Rock" / "Funk01.bsty"), "funk");
    // Funk01 exists from the first run, so this copy becomes Funk02, while Ballad has no copy yet
    // and starts at 01. The count covers this run only.
    r = run("Rock\\Funk2.bsty\nBallad.bsty\n");
    EXPECT_EQ(r.copied, 2);
    EXPECT_EQ(test::read_file(dir / "out" / "Rock" / "Funk02.bsty"), "funk");
    EXPECT_EQ(test::read_file(dir / "out" / "Ballad01.bsty"), "ballad");
    EXPECT_EQ(dev::copy_script_report(r), "2 file(s) copied.");
}

TEST_F(CopyScript, RefusesLinesOutsideTheFoldersAndReportsEveryFailure) {
    const std::string absolute = (dir / "in" / "Ballad.bsty").string();
    // The first five lines fail: two climb out with "..", written with either separator, two are
    // absolute, one of them with a drive letter, and one names a missing file. ALTCOPY then
    // changes the destination for the line after it.
    const dev::COPY_SCRIPT_RESULT r =
        run("..\\outside.bsty\nRock/../../x.bsty\n" + absolute + "\nC:\\x.bsty\nMissing.bsty\nALTCOPY=" +
            (dir / "alt").string() + "\nBallad.bsty\n");
    // A refused line does not end the script, so the last file is still copied.
    EXPECT_EQ(r.copied, 1);
    ASSERT_EQ(r.problems.size(), 5u);
    EXPECT_NE(r.problems[0].find("\"..\""), std::string::npos);
    EXPECT_NE(r.problems[1].find("\"..\""), std::string::npos);
    EXPECT_NE(r.problems[2].find("absolute"), std::string::npos);
    EXPECT_NE(r.problems[3].find("absolute"), std::string::npos);
    EXPECT_NE(r.problems[4].find("no file"), std::string::npos);
    EXPECT_EQ(test::read_file(dir / "alt" / "Ballad01.bsty"), "ballad");
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "outside01.bsty"));
    const std::string report = dev::copy_script_report(r);
    // The report gives the count first and then the problems, each with its line number in the
    // script and the text as it was written.
    EXPECT_EQ(report.rfind("1 file(s) copied.\n\n5 problem(s):\nLine 3 (..\\outside.bsty): refused", 0), 0u);

    std::istringstream no_folders("Ballad.bsty\n");
    // Without folders nothing is copied, and the single problem names the missing setting.
    const dev::COPY_SCRIPT_RESULT unset = dev::run_copy_script(no_folders);
    EXPECT_EQ(unset.copied, 0);
    ASSERT_EQ(unset.problems.size(), 1u);
    EXPECT_NE(unset.problems[0].find("COPYTO="), std::string::npos);
}

}  // namespace
