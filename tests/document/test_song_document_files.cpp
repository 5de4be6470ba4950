// The song document's file side: new names, MIDI file names, the title mark, loading
// and saving by path, templates and the old-format test.
#include "core/base/data_folders.h"
#include "core/base/error_codes.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "core/document/song_document_files.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>

namespace {

// Runs the song document's file functions against real files in a temporary folder. SetUp points
// the two remembered-folder globals at that folder, and a recorder collects the message boxes, so
// a test can check the return code, the number of boxes and the remembered folder together. Tests
// about remembering first move a global elsewhere, then load or export and expect it to come back.
// Settings and hooks that a test replaces are global too, and are put back at its end.
struct SongFiles : ::testing::Test {
    test::TempDir dir;
    test::BoxRecorder boxes;
    std::string folder;
    void SetUp() override {
        // The closing slash matters twice: at() simply joins the strings, and the remembered
        // folders are compared with this text, slash included.
        folder = dir.path().string() + "/";
        g_song_folder = folder;
        g_midi_folder = folder;
    }
    std::string at(const std::string& name) const { return folder + name; }
};

}  // namespace

TEST(SongFileNames, AnExtensionEndingInMidIsAMidiFile) {
    struct Case {
        const char* path;
        // Only the last three letters of the last extension count, in either case. That accepts
        // ".xmid" but refuses ".midi", a bare "mid" without a dot, and a ".mid" found in a folder
        // name or before another extension.
        bool midi;
    } cases[] = {
        {"/a/song.mid", true},   {"/a/SONG.MID", true},     {"x.Mid", true},
        {"/a/song.midi", false}, {"/a/song.xmid", true},    {"/a/song.cmp", false},
        {"/a/mid", false},       {"/a.mid/song", false},    {"/a/song.mid.cmp", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_midi_file_path(c.path), c.midi) << c.path;

    EXPECT_EQ(path_file_title("/songs/My Song.mid"), "My Song");
    // A dot in a folder name does not start an extension; otherwise the title would be cut at
    // "v1", and the replacement below would damage the folder.
    EXPECT_EQ(path_file_title("/songs/v1.2/Song"), "Song");
    EXPECT_EQ(path_folder("/songs/My Song.mid"), "/songs/");
    EXPECT_EQ(replace_extension("/songs/My Song.mid", "cmp"), "/songs/My Song.cmp");
    EXPECT_EQ(replace_extension("/v1.2/Song", "cmp"), "/v1.2/Song.cmp");
}

TEST(SongFileNames, TitleMark) {
    EXPECT_EQ(title_with_mark("Song", true), "Song*");
    // Marking is repeatable: a title that already ends in the mark does not get a second one.
    EXPECT_EQ(title_with_mark("Song*", true), "Song*");
    EXPECT_EQ(title_with_mark("", true), "");
    EXPECT_EQ(title_with_mark("Song**", false), "Song*");   // exactly one character goes
    EXPECT_EQ(title_with_mark("Song", false), "Song");
}

TEST_F(SongFiles, NewSongNamesSkipExistingFilesAndNeverRepeat) {
    // Put back on the last line. The checks in this test are EXPECTs, so a failing one does not
    // skip that.
    const std::string saved = g_settings_values.song_default_filename;
    // The blanks around the name must be trimmed, as the expected names have none before "Tune"
    // and a single space before the number.
    g_settings_values.song_default_filename = "  Tune \t";
    g_new_song_counter = 0;
    EXPECT_EQ(make_new_song_path(folder), at("Tune 1.cmp"));
    // The counter stands at 1, so the next try is 2, which this file occupies; 3 is free and
    // becomes the counter's new value.
    test::write_file(at("Tune 2.cmp"), "x");
    EXPECT_EQ(make_new_song_path(folder), at("Tune 3.cmp"));   // neither saved: still a new number
    EXPECT_EQ(g_new_song_counter, 3);

    // Every one of 5001 candidates exists: the last one tried is taken anyway.
    for (int n = 4; n <= 5004; ++n) test::write_file(at("Tune " + std::to_string(n) + ".cmp"), "x");
    EXPECT_EQ(make_new_song_path(folder), at("Tune 5004.cmp"));
    g_settings_values.song_default_filename = saved;
}

TEST_F(SongFiles, SavedSongLoadsBackAndFolderIsRemembered) {
    CSong song;
    song.m_title = "Round Trip";
    song.m_tracks.get_at(0)->m_event_list.append_event(0, EV_NOTE_ON, 60, 100, 120);
    ASSERT_EQ(save_song_document(song, at("a.cmp")), ERR_NO_ERROR);

    // Moved away so that the check after loading can only pass if the load itself sets the folder.
    g_song_folder = "/elsewhere/";
    CSong loaded;
    ASSERT_EQ(load_song_document(loaded, at("a.cmp")), ERR_NO_ERROR);
    EXPECT_EQ(loaded.m_title, "Round Trip");
    // One note was added but the list counts two entries, so count() must not be read as the
    // number of notes.
    EXPECT_EQ(loaded.m_tracks.get_at(0)->m_event_list.count(), 2u);
    EXPECT_EQ(g_song_folder, folder);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SongFiles, ExportedMidiFileOpensAsASong) {
    CSong song;
    song.m_tracks.get_at(0)->m_event_list.append_event(240, EV_NOTE_ON, 64, 90, 120);
    ASSERT_EQ(export_song_midi_file(song, at("b.mid")), ERR_NO_ERROR);

    CSong loaded;
    ASSERT_EQ(load_song_document(loaded, at("b.mid")), ERR_NO_ERROR) << g_error_text;
    bool found = false;
    // All tracks are searched, so the test does not depend on which one the import puts the note
    // in. The clock must still be 240 after the trip through the MIDI file.
    for (int i = 0; i < loaded.m_tracks.count(); ++i) {
        const CEventList& events = loaded.m_tracks.get_at(i)->m_event_list;
        for (uint32_t e = 0; e < events.count(); ++e)
            found |= events[e].status == EV_NOTE_ON && events[e].data1 == 64 && events[e].clocks == 240;
    }
    EXPECT_TRUE(found);
}

TEST_F(SongFiles, FailedLoadIsReportedAndStillRemembersTheFolder) {
    test::write_file(at("broken.cmp"), "not a song at all");
    g_song_folder = "/elsewhere/";
    CSong song;
    EXPECT_NE(load_song_document(song, at("broken.cmp")), ERR_NO_ERROR);
    EXPECT_EQ(g_song_folder, folder);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // A missing file gets a box of its own, just like an unreadable one, which brings the total to
    // two.
    EXPECT_NE(load_song_document(song, at("missing.cmp")), ERR_NO_ERROR);
    EXPECT_EQ(boxes.boxes.size(), 2u);
}

TEST_F(SongFiles, SavingNeverTruncatesAMidiFile) {
    const std::string midi = at("take.mid");
    test::write_file(midi, "MThd-original-bytes");
    CSong song;
    EXPECT_NE(save_song_document(song, midi), ERR_NO_ERROR);
    // An error code alone would not show that the file survived, since it could have been emptied
    // before the refusal; hence the comparison of its bytes.
    EXPECT_EQ(test::read_file(midi), "MThd-original-bytes");
    ASSERT_EQ(boxes.boxes.size(), 1u);

    // Names that only look like MIDI files are saved as songs.
    ASSERT_EQ(save_song_document(song, at("take.midi")), ERR_NO_ERROR);
    CSong back;
    EXPECT_EQ(load_song_document(back, at("take.midi")), ERR_NO_ERROR);
}

TEST_F(SongFiles, MidiFilesGoThroughTheImportAndExportHooks) {
    std::vector<std::string> calls;
    MIDI_FILE_HOOKS hooks;
    hooks.import_file = [&](CSong&, const std::string& p, int flags) {
        calls.push_back("import " + p + " " + std::to_string(flags));
        return 0;
    };
    hooks.export_file = [&](CSong&, const std::string& p) {
        calls.push_back("export " + p);
        return p.find("bad") == std::string::npos ? 0 : ERR_USE_ERROR_STRING;
    };
    const MIDI_FILE_HOOKS previous = set_midi_file_hooks(hooks);
    CSong song;
    g_midi_folder = "/elsewhere/";
    // The capital extension must still lead to the import hook, which receives the path unchanged
    // and 0 as its flags.
    EXPECT_EQ(load_song_document(song, at("in.MID")), 0);
    EXPECT_EQ(g_midi_folder, folder);
    g_midi_folder = "/elsewhere/";
    EXPECT_EQ(export_song_midi_file(song, at("bad.mid")), ERR_USE_ERROR_STRING);
    EXPECT_EQ(g_midi_folder, "/elsewhere/");   // a failed export keeps the folder
    EXPECT_EQ(export_song_midi_file(song, at("out.mid")), 0);
    EXPECT_EQ(g_midi_folder, folder);
    EXPECT_EQ(calls, (std::vector<std::string>{"import " + at("in.MID") + " 0", "export " + at("bad.mid"),
                                               "export " + at("out.mid")}));
    set_midi_file_hooks(previous);
}

TEST_F(SongFiles, TemplateBlanksLayoutAndRecentChordsOnlyInTheFile) {
    CSong song;
    song.m_track_layout_name = "Mixer Wide";
    song.m_recent_chords = {"C7", "Fm"};
    ASSERT_EQ(save_song_template(song, at("Pop.cmt")), ERR_NO_ERROR);
    // The caller's song has to keep both values after the save; only the song loaded from the
    // template shows them blanked.
    EXPECT_EQ(song.m_track_layout_name, "Mixer Wide");
    EXPECT_EQ(song.m_recent_chords, (std::vector<std::string>{"C7", "Fm"}));

    CSong made;
    ASSERT_EQ(load_song_document(made, at("Pop.cmt")), ERR_NO_ERROR);
    EXPECT_EQ(made.m_track_layout_name, TEMPLATE_LAYOUT_NAME);
    EXPECT_TRUE(made.m_recent_chords.empty());

    // A failed template save is reported and still puts both back.
    EXPECT_NE(save_song_template(song, at("no/such/folder/Pop.cmt")), ERR_NO_ERROR);
    EXPECT_EQ(song.m_track_layout_name, "Mixer Wide");
    EXPECT_EQ(song.m_recent_chords.size(), 2u);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(SongFiles, OldFormatSongsAreRecognisedByTheirHeader) {
    // The explicit length is needed because the text contains a zero byte, at which a plain C
    // string would end. The old header is "CMP" followed by that zero, so "CMPX" is not one, and
    // two bytes are too few to tell.
    test::write_file(at("old.cmp"), std::string("CMP\0rest", 8));
    test::write_file(at("new.cmp"), "CMPX");
    test::write_file(at("short.cmp"), "CM");
    EXPECT_TRUE(is_old_format_song_file(at("old.cmp")));
    EXPECT_FALSE(is_old_format_song_file(at("new.cmp")));
    EXPECT_FALSE(is_old_format_song_file(at("short.cmp")));
    EXPECT_FALSE(is_old_format_song_file(at("missing.cmp")));
    // A folder exists but does not count as a readable file.
    EXPECT_FALSE(is_readable_file(folder));
}
