// Song save and load operations: saving by path never loses the previous file, the
// unused band styles question, old-format songs, loading by path and presets.
#include "core/base/error_codes.h"
#include "core/fileio/CFile.h"
#include "core/fileio/CLoadTarget.h"
#include "core/fileio/CSongFileState.h"
#include "core/fileio/CTaggedFile.h"
#include "fileio/song_file_fixture.h"
#include "fileio/token_builder.h"
#include "core/model/exceptions.h"
#include "common/file_faults.h"

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

using test::Bytes;
using test::SongFileTest;
using test::TokenBuilder;

namespace fs = std::filesystem;

namespace {

// record_prompt only adds to g_prompt_calls, so a test has to zero it before the save it measures.
// g_prompt_count keeps the number from the latest call and means nothing until a call has
// happened.
int g_prompt_calls = 0;
int g_prompt_count = 0;
void record_prompt(CSong&, int unused) {
    ++g_prompt_calls;
    g_prompt_count = unused;
}

// Writes the ids straight into the store, so that a test can name them in band style lists. A
// failed ASSERT in this void helper leaves the helper only, and the calling test goes on.
void add_band_styles(CSong& s, std::initializer_list<uint32_t> ids) {
    for (uint32_t id : ids) {
        ASSERT_EQ(s.m_isr_song->band_styles.append(1, ERR_MAX_BAND_STYLES_EXCEEDED), 0);
        s.m_isr_song->band_styles.back().id = id;
    }
}

// Counts the entries directly inside the folder, whatever their type. A temporary left beside a
// saved song therefore shows as 2 where the tests expect 1.
std::size_t files_in(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

}  // namespace

// The bytes of the first good save are the reference: after a save that fails, the path must still
// hold exactly those bytes.
TEST_F(SongFileTest, SaveByPathReplacesTheFileAndKeepsItOnFailure) {
    test::TempDir dir;
    const std::string path = (dir / "song.cmp").string();
    CSong a;
    test::fill_song(a);
    ASSERT_EQ(save_song_to_path(a, path), 0);
    const std::string first = test::read_file(path);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(files_in(dir.path()), 1u);  // no temporary left behind

    CSong b;
    ASSERT_EQ(load_song_from_path(b, path), 0);
    EXPECT_EQ(b.m_title, "Title");

    // A write that fails half way leaves the old file as it was and no temporary.
    STYLE_FILE_HOOKS failing;
    // Throwing from the hook makes the save fail after writing has begun. save_song_to_path has to
    // turn the exception into a return code and an error text.
    failing.write_isr_song = [](CTaggedFile&, CSong&) { throw CFileException(CFileException::diskFull, "x"); };
    const STYLE_FILE_HOOKS previous = set_style_file_hooks(failing);
    // The song now differs from the file, so the comparison with the first bytes would show any
    // new content that reached the path.
    a.m_title = "Changed";
    EXPECT_EQ(save_song_to_path(a, path), ERR_USE_ERROR_STRING);
    // The hooks outlive the song and this test, so they are put back right after the one call that
    // needs them.
    set_style_file_hooks(previous);
    // Cause 13 is the diskFull value that the hook throws, so the reason line comes from the
    // exception and not from a general text.
    EXPECT_EQ(std::string(g_error_text), "Unable to save " + path + ".\n" + get_file_exception_text(13));
    EXPECT_EQ(test::read_file(path), first);
    EXPECT_EQ(files_in(dir.path()), 1u);

    // A folder that does not exist: nothing is written, the error says why.
    EXPECT_EQ(save_song_to_path(a, (dir / "missing" / "song.cmp").string()), ERR_USE_ERROR_STRING);
}

// The file has to exist with its mode before the save. A save that puts a new file in its place
// would otherwise leave the mode a fresh file gets, and 0640 differs from the usual 0644 and 0600.
TEST_F(SongFileTest, SaveByPathKeepsThePermissions) {
    test::TempDir dir;
    const std::string path = (dir / "song.cmp").string();
    test::write_file(path, "old");
    ::chmod(path.c_str(), 0640);
    CSong a;
    ASSERT_EQ(save_song_to_path(a, path), 0);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask removes the file type bits that st_mode also carries and leaves the nine permission
    // bits.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(SongFileTest, SaveByPathSyncsTheFolderAndNamesStorageFailures) {
    test::TempDir dir;
    const std::string path = (dir / "song.cmp").string();
    CSong a;
    test::fill_song(a);
    {
        // The renamed file is only safe from a power cut once its folder is synced.
        test::SyncLog log;
        ASSERT_EQ(save_song_to_path(a, path), 0);
        ASSERT_FALSE(log.syncs.empty());
        // The folder has to be the last thing synced, since a sync before the rename would not
        // cover the new name. The names recorded with it list only song.cmp, so the temporary name
        // was already gone by then.
        EXPECT_EQ(log.syncs.back().path, dir.path().string());
        EXPECT_EQ(log.syncs.back().names, std::vector<std::string>{"song.cmp"});
    }
    const std::string saved = test::read_file(path);
    // The limit set below is 64 bytes; a song that fitted into it would be saved without an error
    // and the case would prove nothing.
    ASSERT_GT(saved.size(), 64u);

    // The file size limit, then a full disk: the old file stays and the text says why.
    rlimit old_limit{};
    ::getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit small = old_limit;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process can raise the
    // soft one again without privileges.
    small.rlim_cur = 64;
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the save can report.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The limit holds for all files the process writes, so only this call runs under it, and limit
    // and handler are restored before the first check.
    const int code = save_song_to_path(a, path);
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(code, ERR_USE_ERROR_STRING);
    EXPECT_EQ(std::string(g_error_text), "Unable to save " + path + ".\nThe file has reached the largest size allowed.");
    EXPECT_EQ(test::read_file(path), saved);
    EXPECT_EQ(files_in(dir.path()), 1u);

    // The callback makes no checks itself. It returns the code, the error text, the file content
    // and the number of files joined by '|', and the test compares that one string afterwards.
    const auto full = test::on_small_disk(dir.path(), 4096, [&] {
        test::write_file(path, "old");
        const int full_code = save_song_to_path(a, path);
        return std::to_string(full_code) + "|" + g_error_text + "|" + test::read_file(path) + "|" +
               std::to_string(files_in(dir.path()));
    });
    // An empty result means that the small disk could not be set up, so the rest is skipped and
    // not counted as a failure.
    if (!full) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(*full, std::to_string(ERR_USE_ERROR_STRING) + "|Unable to save " + path + ".\nThe disk is full.|old|1");
}

TEST_F(SongFileTest, UnusedBandStylesQuestion) {
    const UnusedBandStylesPrompt previous = set_unused_band_styles_prompt(record_prompt);
    struct Case {
        std::initializer_list<uint32_t> ids;
        bool dont_ask;
        int calls;
    };
    // Band style 1 is used by the song's band style list; the threshold is 3.
    const Case cases[] = {{{1, 2, 3}, false, 0}, {{1, 2, 3, 4}, false, 1}, {{1, 2, 3, 4}, true, 0}};
    // With ids 1, 2, 3 the used style 1 leaves 2 unused, below the threshold of 3, so nothing is
    // asked. With 1 to 4 there are 3 unused and one question. The last case has the same 3, but
    // the song's own flag suppresses the question.
    for (const Case& c : cases) {
        CSong s;
        add_band_styles(s, c.ids);
        s.m_band_style_list.append_band_style(0, 1);
        s.m_no_style_cleanup_prompt = c.dont_ask ? 1 : 0;
        g_prompt_calls = 0;
        test::save_to_bytes(s);
        EXPECT_EQ(g_prompt_calls, c.calls);
        // Without a call the count still holds the number from an earlier case, so it is checked
        // only when a question was expected.
        if (c.calls) {
            EXPECT_EQ(g_prompt_count, 3);
        }
    }
    set_unused_band_styles_prompt(previous);
}

TEST_F(SongFileTest, OldFormatSongs) {
    Bytes old(64, 0);
    std::memcpy(old.data(), "CMP", 4);
    // Byte 19 is the version. 5 is the lowest value refused here, and the 4 used further down is
    // the highest one passed to the converter. The four bytes copied above include the terminator
    // of "CMP".
    old[19] = 5;
    CSong s;
    EXPECT_EQ(test::load_from_bytes(s, old), ERR_USE_ERROR_STRING);
    EXPECT_STREQ(g_error_text, "Invalid file, old format file is stamped version 5 or greater.");

    // Versions 0-4 go to the converter with the version byte.
    static int seen_version = -1;
    // seen_version is static, so the lambda reaches it without a capture. The converter supplies
    // one note, 60, and a transpose of 3, which makes it visible where the transpose ends up.
    const OldFormatLoader previous = set_old_format_loader([](CSong& song, CFile&, int version) {
        seen_version = version;
        CSongTrack* t = song.m_tracks.get_at(0);
        t->m_kind = TRACK_KIND_MIDI;
        t->m_channel = 0;
        t->m_event_list.append(test::ev(0, 0x90, 60, 100, 10));
        song.m_song_transpose = 3;
        return 0;
    });
    old[19] = 4;
    EXPECT_EQ(test::load_from_bytes(s, old), 0);
    EXPECT_EQ(seen_version, 4);
    EXPECT_EQ(s.m_converted_from_old_format, 1);
    // The old song's transpose goes into its notes once.
    EXPECT_EQ(s.m_song_transpose, 0);
    // 60 + 3 = 63. With the field back at 0, the transpose cannot be applied to the notes a second
    // time.
    EXPECT_EQ(s.m_tracks.get_at(0)->m_event_list[0].data1, 63);

    // A failing conversion leaves the song as new.
    set_old_format_loader([](CSong& song, CFile&, int) {
        song.m_title = "Half";
        return static_cast<int>(ERR_FILE_READ_ERROR);
    });
    CSong failed;
    EXPECT_EQ(test::load_from_bytes(failed, old), ERR_FILE_READ_ERROR);
    // The converter had already set the title to "Half" when it failed, so "Untitled" shows that
    // its partial work was thrown away.
    EXPECT_EQ(failed.m_title, "Untitled");
    // previous still holds the loader from before the test, because the result of the second call,
    // the first lambda, was dropped.
    set_old_format_loader(previous);
}

// Checks the whole round trip: 2 goes in, and the loaded song holds 0 without the load reporting
// an error.
TEST_F(SongFileTest, ClockSourceAboveMidiTimeCodeBecomesInternal) {
    CSong a;
    a.m_sync_settings.clock_source = 2;
    const Bytes bytes = test::save_to_bytes(a);
    CSong b;
    ASSERT_EQ(test::load_from_bytes(b, bytes), 0);
    EXPECT_EQ(b.m_sync_settings.clock_source, 0);
}

// The counterpart to the old format case. Transpose and note come back apart, 3 and 60; a 63 here
// would mean that each save and load shifts the notes again.
TEST_F(SongFileTest, SongTransposeIsKeptForNativeSongs) {
    CSong a;
    a.m_song_transpose = 3;
    a.m_tracks.get_at(0)->m_kind = TRACK_KIND_MIDI;
    a.m_tracks.get_at(0)->m_event_list.append(test::ev(0, 0x90, 60, 100, 10));
    CSong b;
    ASSERT_EQ(test::load_from_bytes(b, test::save_to_bytes(a)), 0);
    EXPECT_EQ(b.m_song_transpose, 3);
    EXPECT_EQ(b.m_tracks.get_at(0)->m_event_list[0].data1, 60);
}

TEST_F(SongFileTest, LoadFileByPath) {
    test::TempDir dir;
    CSong s;
    CLoadTarget target;
    target.set_song(&s);
    const std::string missing = (dir / "none.vt").string();
    EXPECT_EQ(load_file(s, missing, target), ERR_USE_ERROR_STRING);
    // Cause 2 is the file-not-found value of CFileException.
    EXPECT_EQ(std::string(g_error_text), "Unable to load " + missing + ".\n" + get_file_exception_text(2));

    // A style file read into a song never reaches the song's own record.
    const std::string style = (dir / "style.bsty").string();
    TokenBuilder b;
    // 501 closes the style store, so what follows stands where a song file carries its own data.
    // The texts in it are what the title and track name checks would find if it were read into the
    // song. The load still returns 0, so such tokens are passed over and not refused.
    b.str(501, "Eis").str(9, "Not a title").str(5500, "Btr").u16(5502, 0).str(5504, "Nope").end();
    test::write_file(style, std::string(b.bytes.begin(), b.bytes.end()));
    CLoadTarget style_target;
    style_target.set_song(&s);
    style_target.set_isr_song(s.m_isr_song);
    EXPECT_EQ(load_file(s, style, style_target), 0);
    EXPECT_EQ(s.m_title, "Untitled");
    EXPECT_EQ(s.m_tracks.get_at(0)->m_name, "");

    // A style file that fails leaves the store as it was.
    add_band_styles(s, {5});
    const std::string broken = (dir / "broken.bsty").string();
    // Shows that the hook really ran. Without it, the checks on the store would also pass if the
    // file had been refused before any reading.
    static bool hooked_once = false;
    STYLE_FILE_HOOKS hooks;
    hooks.read_token = [](CTaggedFile& f, CLoadTarget& t, TAGGED_READ_STATE&, uint16_t, int) {
        // A stand-in style reader: every token adds a band style, then reading fails.
        t.get_isr_song()->band_styles.append(1, ERR_MAX_BAND_STYLES_EXCEEDED);
        hooked_once = true;
        f.skip_token();
        return static_cast<int>(ERR_INVALID_BAND_STYLE_COUNT);
    };
    const STYLE_FILE_HOOKS previous = set_style_file_hooks(hooks);
    // The length of 9 is given because the bytes contain zeros, at which a string built from the
    // literal alone would end.
    test::write_file(broken, std::string("\x79\x11\x02\x79\x01\x00\x00\x00\x01", 9));
    CLoadTarget broken_target;
    broken_target.set_song(&s);
    broken_target.set_isr_song(s.m_isr_song);
    EXPECT_EQ(load_file(s, broken, broken_target), ERR_INVALID_BAND_STYLE_COUNT);
    set_style_file_hooks(previous);
    EXPECT_TRUE(hooked_once);
    // The hook appended a second record before it failed, so a count of 1 with id 5 means that the
    // store was put back.
    ASSERT_EQ(s.m_isr_song->band_styles.count(), 1u);
    EXPECT_EQ(s.m_isr_song->band_styles[0].id, 5u);
}

TEST_F(SongFileTest, ProgressionPresets) {
    test::TempDir dir;
    const std::string path = (dir / "mine.prog").string();
    PROGRESSION_SETTINGS p = default_progression_settings();
    set_progression_name(p, "Preset");
    p.jazz_weight = 44;
    {
        // The block ends before the load, so the file is closed by the time the same path is
        // opened for reading. end_write has to come before that, while the file is still open.
        CFile file;
        ASSERT_TRUE(file.open(path, CFile::modeWrite | CFile::modeCreate));
        CTaggedFile stream;
        stream.begin_write(1, 0);
        stream.write_progression_file(p, &file);
        stream.end_write();
    }
    CSong s;
    PROGRESSION_SETTINGS loaded{};
    // The preset destination has to be set before the load and serves one load only: the next call
    // below is refused although nothing here clears it. loaded starts zeroed, so its values can
    // only come from the file.
    song_file_state(s).m_stream.set_preset_load(&loaded);
    CLoadTarget target;  // empty: only a preset can start
    ASSERT_EQ(load_file(s, path, target), 0);
    EXPECT_STREQ(loaded.name, "Preset");
    EXPECT_EQ(loaded.jazz_weight, 44);

    // Without the preset flag an empty target is refused; a wrong opening byte too.
    CLoadTarget empty;
    EXPECT_EQ(load_file(s, path, empty), ERR_INVALID_SONG_FILE_CONTEXT);
    TokenBuilder b;
    b.u8(50000, 'x').end();
    test::write_file(path, std::string(b.bytes.begin(), b.bytes.end()));
    // Set again because the first load used it up. Without it the load would stop at the empty
    // target and never reach the wrong opening byte 'x'.
    song_file_state(s).m_stream.set_preset_load(&loaded);
    EXPECT_EQ(load_file(s, path, empty), ERR_FILE_INVALID_PROGRESSION_SETTINGS_STRUCTURE_VALIDATION);
}

// The file holds one well-formed token and no end mark, so the data runs out where the reader
// needs either another token or the end.
TEST_F(SongFileTest, StyleFileWithoutEndOfObjectFails) {
    test::TempDir dir;
    const std::string path = (dir / "s.bsty").string();
    TokenBuilder b;
    b.u8(502, 1);
    test::write_file(path, std::string(b.bytes.begin(), b.bytes.end()));
    CSong s;
    CLoadTarget target;
    target.set_song(&s);
    target.set_isr_song(s.m_isr_song);
    EXPECT_EQ(load_file(s, path, target), ERR_FILE_UNEXPECTED_END_OF_FILE);
}
