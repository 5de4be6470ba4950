/*
 * Builds the first bytes of small BMP, PNG and JPEG files by hand, has read_picture_header parse
 * them and compares the format, width and height it reports. A recognised format whose size cannot
 * be read keeps its format and reports 0 x 0. The refusal test hands headers straight to
 * picture_refusal and needs no bytes.
 */
#include "core/base/picture_header.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each char keeps the low byte of its shift, so 761 (0x2F9) becomes F9 02 00 00.
std::string le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string be16(uint32_t v) { return {char(v >> 8), char(v)}; }

std::string bmp(uint32_t info_size, const std::string& sizes) {
    return "BM" + le32(0) + le32(0) + le32(54) + le32(info_size) + sizes + std::string(40, '\0');
}

PictureHeader header_of(const std::string& bytes) {
    return read_picture_header(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

// What the user's picture files declare, read from their first bytes, and what is refused.
TEST(PictureHeader, ReadsTheDeclaredSizeOfEachFormat) {
    // The lengths are passed because a plain literal would end at its first zero byte; 0x3e80 is
    // 16000.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8) +
                            std::string("\0\0\x3e\x80", 4) + std::string("\0\0\0\x40", 4);
    // The segment length counts its own two bytes, so 16 leaves 14 to skip.
    const std::string app = std::string("\xFF\xE0", 2) + be16(16) + std::string(14, 'x');
    // The extra FF before C2 is a fill byte, and a frame stores its height before its width: 64,
    // then 761.
    const std::string jpeg = std::string("\xFF\xD8", 2) + app + std::string("\xFF\xFF\xC2", 3) + be16(11) + "\x08" +
                             be16(64) + be16(761) + std::string(6, '\0');
    // A negative BMP height means rows stored top-down and is reported as 64; the 12-byte info
    // header has 16-bit sizes, so 20 00 10 00 reads as 32 x 16.
    const struct {
        const char* what;
        std::string bytes;
        PictureFormat format;
        int64_t width, height;
    } rows[] = {
        {"BMP", bmp(40, le32(30000) + le32(30000)), PictureFormat::bmp, 30000, 30000},
        {"BMP top-down", bmp(124, le32(761) + le32(uint32_t(-64))), PictureFormat::bmp, 761, 64},
        {"BMP of OS/2", bmp(12, std::string("\x20\x00\x10\x00", 4)), PictureFormat::bmp, 32, 16},
        {"BMP cut short", "BM" + le32(0), PictureFormat::bmp, 0, 0},
        {"PNG", png, PictureFormat::png, 16000, 64},
        {"JPEG after an APP segment", jpeg, PictureFormat::jpeg, 761, 64},
        {"JPEG without a frame", std::string("\xFF\xD8\xFF\xDA", 4) + std::string(10, '\0'), PictureFormat::jpeg, 0, 0},
        {"GIF", "GIF89a" + std::string(20, '\0'), PictureFormat::unknown, 0, 0},
    };
    for (const auto& r : rows) {
        const PictureHeader h = header_of(r.bytes);
        EXPECT_EQ(h.format, r.format) << r.what;
        EXPECT_EQ(h.width, r.width) << r.what;
        EXPECT_EQ(h.height, r.height) << r.what;
    }
}

TEST(PictureHeader, RefusesWhatIsNoPictureDamagedOrLargerThanItsUse) {
    EXPECT_EQ(picture_refusal({PictureFormat::bmp, 761, 64}), "");
    EXPECT_EQ(picture_refusal({PictureFormat::png, MAX_PICTURE_WIDTH, MAX_PICTURE_HEIGHT}), "");
    EXPECT_EQ(picture_refusal({PictureFormat::bmp, 30000, 30000}),
              "the picture is 30000 x 30000 pixels; a picture here may be at most 8192 x 1024.");
    EXPECT_EQ(picture_refusal({PictureFormat::png, 761, MAX_PICTURE_HEIGHT + 1}),
              "the picture is 761 x 1025 pixels; a picture here may be at most 8192 x 1024.");
    EXPECT_EQ(picture_refusal({PictureFormat::jpeg, 0, 64}), "the picture is damaged.");
    EXPECT_EQ(picture_refusal({}), "it is not a BMP, PNG or JPEG picture.");
}
