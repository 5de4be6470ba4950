/*
 * Pins the conversion of Windows-1252 bytes to UTF-8 and the check that tells valid UTF-8 from
 * other bytes.
 */
#include "core/base/text_encoding.h"

#include <gtest/gtest.h>

TEST(TextEncoding, Cp1252BecomesUtf8) {
    EXPECT_EQ(cp1252_to_utf8("abc"), "abc");
    EXPECT_EQ(cp1252_to_utf8("\x80"), "\xE2\x82\xAC");        // euro sign
    EXPECT_EQ(cp1252_to_utf8("caf\xE9"), "caf\xC3\xA9");      // e acute
    EXPECT_EQ(cp1252_to_utf8("\x81"), "\xEF\xBF\xBD");        // unassigned
    // These bytes are the ends of the ranges 80 to 9F and A0 to FF.
    EXPECT_TRUE(is_valid_utf8(cp1252_to_utf8(std::string("\x80\x9F\xA0\xFF", 4))));
}

TEST(TextEncoding, Utf8Validation) {
    EXPECT_TRUE(is_valid_utf8("plain"));
    EXPECT_TRUE(is_valid_utf8("\xC3\xA9\xE2\x82\xAC"));
    EXPECT_FALSE(is_valid_utf8("caf\xE9"));        // a lone Windows-1252 byte
    // C0 AF would spell the slash, 2F, in two bytes where one is enough.
    EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));       // overlong
    EXPECT_FALSE(is_valid_utf8("\xE2\x82"));       // cut short
}
