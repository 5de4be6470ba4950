/*
 * Checks how numeric error codes become sentences for the user. One group covers the code table,
 * the sentence for each code and a scan of the program's sources for messages that would show a
 * raw code. Another turns errno values into file causes and those into text. The last covers
 * name_load_failure, which puts the file name and the reason into the shared buffer g_error_text
 * and returns ERR_USE_ERROR_STRING to say that the text is there.
 */
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <utility>

TEST(ErrorTable, HoldsEveryCodeInOrderAndEnds) {
    for (int i = 0; i < NUMBER_OF_ERROR_CODES; ++i) {
        // Each entry sits at the index equal to its code, so a code inserted in the middle must be
        // added at the same place in the table.
        EXPECT_EQ(g_error_name_table[i].code, i);
        // Strictly shorter, which leaves room for the terminating zero.
        EXPECT_LT(std::strlen(g_error_name_table[i].name), static_cast<size_t>(ERROR_NAME_LENGTH));
    }
    // One entry past the last code marks the end for loops that don't know the count.
    EXPECT_EQ(g_error_name_table[NUMBER_OF_ERROR_CODES].code, ERROR_TABLE_END);
    EXPECT_STREQ(g_error_name_table[45].name, "ERR_MAX_VOINCINGS_EXCEEDED");
    EXPECT_STREQ(g_error_name_table[122].name, "ERR_INVALID_SLAVE_TRACK_EVENT_COUNT");
}

TEST(ErrorText, SaysEveryCodeInWordsWithItsTrack) {
    // Tracks count from 0 in the code and from 1 in the text, so track 4 reads "Track 5". NO_TRACK
    // drops the prefix, and codes without a sentence, such as 123 or -5, share a general one.
    struct Row {
        int code, track;
        const char* text;
    } rows[] = {
        {2, 0, "Track 1: There is not enough memory."},
        {ERR_FILE_EMPTY_FILE, NO_TRACK, "The file is empty."},
        {ERR_INVALID_RIFF_INDEX, NO_TRACK, "The riff could not be found: it may have been deleted."},
        {ERR_MAX_RIFFS_EXCEEDED, NO_TRACK, "The song cannot hold any more riffs."},
        {123, 4, "Track 5: An unexpected error occurred."},
        {-5, NO_TRACK, "An unexpected error occurred."},
    };
    for (const Row& r : rows) EXPECT_EQ(error_code_text(r.code, r.track), r.text) << r.code;
}

// What a code shows is words: never its developer's name nor a number.
TEST(ErrorText, NoCodeShowsANameOrANumber) {
    const std::regex digits("[0-9]");
    // Goes one step beyond the codes at both ends, so the general sentence is held to the same
    // rules.
    for (int code = -1; code <= NUMBER_OF_ERROR_CODES; ++code) {
        // This code stands for whatever g_error_text holds at the moment, so it has no fixed
        // sentence to check.
        if (code == ERR_USE_ERROR_STRING) continue;
        // Called without a track: a "Track 1:" prefix would break the rule against digits below.
        const std::string text = error_code_text(code);
        EXPECT_EQ(text.find("ERR_"), std::string::npos) << code << ": " << text;
        EXPECT_FALSE(std::regex_search(text, digits)) << code << ": " << text;
        EXPECT_TRUE(!text.empty() && text.back() == '.') << code << ": " << text;
    }
}

// Every message the program's code writes: no string literal names a code or leads with
// a number ("Error 12 ...", "Error Code %u"), outside the table of the names.
TEST(ErrorText, NoMessageInTheSourcesShowsACodeOrABareNumber) {
    namespace fs = std::filesystem;
    // Goes up two levels from the test data folder and down into src, as from root/tests/data to
    // root/src. The macro must not end in a slash, or the first parent_path() would remove only
    // that.
    const fs::path src = fs::path(VORBEL_TEST_DATA).parent_path().parent_path() / "src";
    ASSERT_TRUE(fs::is_directory(src));
    // Matches a quoted literal within one line. A backslash takes the next character with it, so
    // an escaped quote doesn't end the match. Group 1 is the text between the quotes.
    const std::regex literal("\"((?:[^\"\\\\\\n]|\\\\.)*)\"");
    // The first half finds ERR_ and a capital letter unless a letter or underscore comes before
    // it. The second finds "error" or "error code" followed by a digit or a % format: "Error 12"
    // and "error code %u" match, while "Error: %s" doesn't because of the colon.
    const std::regex code_in_words("(^|[^A-Za-z_])ERR_[A-Z]|\\b[Ee]rror( [Cc]ode)? ?(%|[0-9])");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        if (entry.path().filename() == "error_codes.cpp") continue;   // the names themselves
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it) {
                const std::string text = (*it)[1].str();
                EXPECT_FALSE(std::regex_search(text, code_in_words))
                    << entry.path().string() << ":" << number << ": \"" << text << "\"";
            }
        }
    }
    // Without this, a wrong folder or an extension filter that matches nothing would let the scan
    // pass without having checked a line.
    EXPECT_GT(files, 100);
}

TEST(ErrorText, LongMessagesAreCutToTheBuffer) {
    std::string huge(2000, 'x');
    set_error_text_f("%s", huge.c_str());
    // The buffer size includes the terminating zero, so at most ERROR_TEXT_SIZE - 1 characters of
    // the 2000 remain.
    EXPECT_EQ(std::strlen(g_error_text), ERROR_TEXT_SIZE - 1);
}

TEST(FileExceptionText, KnownAndUnknownCauses) {
    EXPECT_EQ(get_file_exception_text(0), "No error occurred.");
    EXPECT_EQ(get_file_exception_text(13), "The disk is full.");
    EXPECT_EQ(get_file_exception_text(14), "The end of file was reached.");
    // Numbers beyond the known causes, on either side, give a fixed text and must not index
    // outside the list.
    EXPECT_EQ(get_file_exception_text(19), "Unknown cause.");
    EXPECT_EQ(get_file_exception_text(-1), "Unknown cause.");
}

TEST(FileExceptionText, EachStorageFailureSaysWhatHappened) {
    const std::pair<int, const char*> rows[] = {
        {ENOSPC, "The disk is full."},
        {EFBIG, "The file has reached the largest size allowed."},
        {EDQUOT, "The disk quota was exceeded."},
        {EROFS, "The disk is read-only."},
        {EACCES, "The file could not be accessed."},
        {ENAMETOOLONG, "The file name or path is too long."},
        {ENOENT, "The file could not be located."},
        {ENOTDIR, "All or part of the path is invalid."},
        {EIO, "There was a hardware error."},
        {EBUSY, "An unspecified error occurred."},
    };
    // Goes through both steps, errno to cause and cause to text. EBUSY shows the fallback: an
    // errno without a cause of its own becomes the unspecified error, not "Unknown cause."
    for (const auto& [err, text] : rows) EXPECT_EQ(get_file_exception_text(file_cause_of_errno(err)), text) << err;
}

// A failed load names its file and says in words what is wrong; no code's own name
// (meant for developers) reaches the user.
TEST(LoadFailure, NamesTheFileAndSaysWhatIsWrongInWords) {
    const struct {
        int code;
        const char* why;
    } rows[] = {
        {ERR_FILE_EMPTY_FILE, "The file is empty."},
        {ERR_FILE_UNEXPECTED_END_OF_FILE, "The file ends too soon: it was cut short or is damaged."},
        {ERR_INVALID_TOKEN_CHECK_BYTE, "It is not a VORBEL file of this kind, or it is damaged."},
        {ERR_FILE_INVALID_BAND_STYLE_ENDING_VALIDATION, "The file is damaged: a band style in it cannot be read."},
        {ERR_FILE_INVALID_MUSICIAN_STYLE_BENDER_PROFILE, "The file is damaged: a musician in it cannot be read."},
        {ERR_MAX_BAND_STYLES_EXCEEDED, "The song cannot hold any more band styles."},
        {ERR_FILE_INVALID_SONG_STARTING_VALIDATION, "The file is damaged: the song in it cannot be read."},
    };
    for (const auto& r : rows) {
        // This call also fills g_error_text, which the next line reads, so the order of the two
        // matters.
        EXPECT_EQ(name_load_failure("/songs/a b.bsty", r.code), ERR_USE_ERROR_STRING);
        EXPECT_EQ(std::string(g_error_text), std::string("Unable to load /songs/a b.bsty.\n") + r.why) << r.code;
    }
    for (int code = ERR_OUT_OF_MEMORY; code < NUMBER_OF_ERROR_CODES; ++code)
        EXPECT_EQ(load_failure_reason(code).find("ERR_"), std::string::npos) << code;

    // Success passes through unchanged, so a caller can hand over any result without testing it
    // first.
    EXPECT_EQ(name_load_failure("x.cmp", ERR_NO_ERROR), ERR_NO_ERROR);
    set_error_text_f("Unable to load %s.\n%s", "x.cmp", "The disk is full.");
    name_load_failure("x.cmp", ERR_USE_ERROR_STRING);
    EXPECT_STREQ(g_error_text, "Unable to load x.cmp.\nThe disk is full.");   // named already: kept
    set_error_text_f("Invalid file, old format file is stamped version 5 or greater.");
    name_load_failure("x.cmp", ERR_USE_ERROR_STRING);
    // Here g_error_text is both source and destination: the old message must survive as the second
    // line while the file name is put in front of it.
    EXPECT_STREQ(g_error_text, "Unable to load x.cmp.\nInvalid file, old format file is stamped version 5 or greater.");
}
