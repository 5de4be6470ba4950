#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <utility>

TEST(ErrorTable, HoldsEveryCodeInOrderAndEnds) {
    for (int i = 0; i < NUMBER_OF_ERROR_CODES; ++i) {
        EXPECT_EQ(g_error_name_table[i].code, i);
        EXPECT_LT(std::strlen(g_error_name_table[i].name), static_cast<size_t>(ERROR_NAME_LENGTH));
    }
    EXPECT_EQ(g_error_name_table[NUMBER_OF_ERROR_CODES].code, ERROR_TABLE_END);
    EXPECT_STREQ(g_error_name_table[45].name, "ERR_MAX_VOINCINGS_EXCEEDED");
    EXPECT_STREQ(g_error_name_table[122].name, "ERR_INVALID_SLAVE_TRACK_EVENT_COUNT");
}

TEST(ErrorText, NamesTracksAndUnknownCodes) {
    struct Row {
        int code, track;
        const char* text;
    } rows[] = {
        {2, 0, "ERR_OUT_OF_MEMORY Track 1"},
        {2, NO_TRACK, "ERR_OUT_OF_MEMORY"},
        {0, NO_TRACK, "ERR_NO_ERROR"},
        {123, NO_TRACK, "Error Code 123"},
        {123, 4, "Error Code 123 Track 5"},
        {-5, NO_TRACK, "Error Code 4294967291"},
    };
    for (const Row& r : rows) EXPECT_EQ(error_code_text(r.code, r.track), r.text) << r.code;
}

TEST(ErrorText, CodeOneShowsTheSharedBufferAndIgnoresTheTrack) {
    test::BoxRecorder rec;
    set_error_text_f("Unable to load %s.", "x.cmp");
    show_error_code_for_track(ERR_USE_ERROR_STRING, 3);
    g_error_text[0] = '\0';
    report_error(ERR_USE_ERROR_STRING);
    report_error(ERR_FILE_EMPTY_FILE);
    ASSERT_EQ(rec.boxes.size(), 3u);
    EXPECT_EQ(rec.boxes[0].text, "Unable to load x.cmp.");
    EXPECT_EQ(rec.boxes[1].text, "");
    EXPECT_EQ(rec.boxes[2].text, "ERR_FILE_EMPTY_FILE");
    EXPECT_EQ(rec.boxes[2].kind, BoxKind::warning);
    EXPECT_STREQ(g_error_text, "ERR_FILE_EMPTY_FILE");
}

TEST(ErrorText, LongMessagesAreCutToTheBuffer) {
    std::string huge(2000, 'x');
    set_error_text_f("%s", huge.c_str());
    EXPECT_EQ(std::strlen(g_error_text), ERROR_TEXT_SIZE - 1);
}

TEST(FileExceptionText, KnownAndUnknownCauses) {
    EXPECT_EQ(get_file_exception_text(0), "No error occurred.");
    EXPECT_EQ(get_file_exception_text(13), "The disk is full.");
    EXPECT_EQ(get_file_exception_text(14), "The end of file was reached.");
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
        {ERR_FILE_INVALID_SONG_STARTING_VALIDATION, "The file is damaged."},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(name_load_failure("/songs/a b.bsty", r.code), ERR_USE_ERROR_STRING);
        EXPECT_EQ(std::string(g_error_text), std::string("Unable to load /songs/a b.bsty.\n") + r.why) << r.code;
    }
    for (int code = ERR_OUT_OF_MEMORY; code < NUMBER_OF_ERROR_CODES; ++code)
        EXPECT_EQ(load_failure_reason(code).find("ERR_"), std::string::npos) << code;

    EXPECT_EQ(name_load_failure("x.cmp", ERR_NO_ERROR), ERR_NO_ERROR);
    set_error_text_f("Unable to load %s.\n%s", "x.cmp", "The disk is full.");
    name_load_failure("x.cmp", ERR_USE_ERROR_STRING);
    EXPECT_STREQ(g_error_text, "Unable to load x.cmp.\nThe disk is full.");   // named already: kept
    set_error_text_f("Invalid file, old format file is stamped version 5 or greater.");
    name_load_failure("x.cmp", ERR_USE_ERROR_STRING);
    EXPECT_STREQ(g_error_text, "Unable to load x.cmp.\nInvalid file, old format file is stamped version 5 or greater.");
}
