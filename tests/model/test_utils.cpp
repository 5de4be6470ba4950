#include "model/utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

TEST(TextFixups, TrimLineEnds) {
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {
        {"abc\n", "abc"}, {"abc\r", "abc"}, {"abc\r\n", "abc"}, {"\r", ""},
        {"", ""},         {"a\n\n", "a\n"}, {"a  \r\n", "a  "},
    };
    for (const auto& r : rows) {
        char buf[16];
        std::strcpy(buf, r.in);
        trim_trailing_cr_lf(buf);
        EXPECT_STREQ(buf, r.out) << r.in;
        std::string s = r.in;
        trim_trailing_cr_lf(s);
        EXPECT_EQ(s, r.out);
    }
    char buf[16] = "ab \t  ";
    trim_trailing_spaces(buf);
    EXPECT_STREQ(buf, "ab \t");  // only blanks
    std::string s = "   ";
    trim_trailing_spaces(s);
    EXPECT_EQ(s, "");
}

TEST(TextFixups, TrailingSeparators) {
    std::string s;
    add_trailing_backslash_cstring(s);
    EXPECT_EQ(s, "/");
    s = "/tmp/a";
    add_trailing_backslash_cstring(s);
    add_trailing_backslash_cstring(s);
    EXPECT_EQ(s, "/tmp/a/");
    s = "C:\\old\\";
    add_trailing_backslash_cstring(s);
    EXPECT_EQ(s, "C:\\old\\");
    remove_trailing_backslash_cstring(s);
    EXPECT_EQ(s, "C:\\old");
    s.clear();
    remove_trailing_backslash_cstring(s);
    EXPECT_EQ(s, "");

    // The C form never writes past its buffer.
    char small[4] = "abc";
    EXPECT_FALSE(add_trailing_backslash(small, sizeof small));
    EXPECT_STREQ(small, "abc");
    char room[5] = "abc";
    EXPECT_TRUE(add_trailing_backslash(room, sizeof room));
    EXPECT_STREQ(room, "abc/");
    char unterminated[3] = {'a', 'b', 'c'};
    EXPECT_FALSE(add_trailing_backslash(unterminated, sizeof unterminated));
}

TEST(TextFixups, ShortenMiddle) {
    EXPECT_EQ(shorten_middle("abcdefghij", 7, "..."), "ab...ij");
    EXPECT_EQ(shorten_middle("abcdefghij", 8, "..."), "ab...hij");
    EXPECT_EQ(shorten_middle("abcdefg", 7, "..."), "abcdefg");
    EXPECT_EQ(shorten_middle("abcdefghij", 2, "..."), "..");  // filler longer than the room
}

TEST(NumbersAsText, Formats) {
    EXPECT_EQ(int_to_string(-12), "-12");
    EXPECT_EQ(char_to_string(-128), "-128");
    EXPECT_EQ(short_to_string(-32768), "-32768");
    EXPECT_EQ(uint_to_string(4294967295u), "4294967295");
    EXPECT_EQ(uchar_to_string(255), "255");
    EXPECT_EQ(ushort_to_string(65535), "65535");
    EXPECT_EQ(ulong_to_string(7), "7");
    EXPECT_EQ(hex_to_string(-1), "ffffffff");
    EXPECT_EQ(hex_to_string(0xAB), "ab");
}

TEST(Rectangles, ParseAndPrint) {
    const RECT def{1, 2, 3, 4};
    struct Row {
        const char* text;
        RECT out;
    } rows[] = {
        {"10 20 30 40", {10, 20, 30, 40}},
        {"   -5   6 7 8 junk", {-5, 6, 7, 8}},
        {"10 20", {10, 20, 0, 0}},
        {"", {1, 2, 3, 4}},
        {"  \t ", {1, 2, 3, 4}},
        {"x 5 y 6", {0, 5, 0, 6}},
        {"99999999999 1 2 3", {2147483647, 1, 2, 3}},
    };
    for (const auto& r : rows) EXPECT_EQ(string_to_rect(r.text, def), r.out) << r.text;
    const RECT r{-1, 0, 640, 480};
    EXPECT_EQ(rect_to_string(r), "-1 0 640 480");
    EXPECT_EQ(string_to_rect(rect_to_string(r), def), r);
}

TEST(Hex, WordsPairsAndGuids) {
    struct Row {
        const char* text;
        uint16_t value;
    } rows[] = {{"1aF", 0x1AF}, {"12345", 0x1234}, {"12G4", 4}, {"", 0}, {"  ffff  ", 0xFFFF}, {"zz", 0}};
    for (const auto& r : rows) EXPECT_EQ(parse_hex_word(r.text), r.value) << r.text;

    EXPECT_EQ(hex_pair_to_byte('f', 'F'), 255);
    EXPECT_EQ(hex_pair_to_byte('8', '0'), 128);
    EXPECT_EQ(hex_pair_to_byte('x', '9'), 9);

    const GUID g{0x01234567, 0x89ab, 0xcdef, {0, 1, 2, 3, 0xa4, 0xb5, 0xc6, 0xff}};
    EXPECT_EQ(guid_to_string(g), "{01234567-89ab-cdef-0001-0203a4b5c6ff}");
}

TEST(Colours, TextAndBackAndBadInput) {
    const COLORREF c = color_from_text("#ff8000");
    EXPECT_EQ(GetRValue(c), 255u);
    EXPECT_EQ(GetGValue(c), 128u);
    EXPECT_EQ(GetBValue(c), 0u);
    EXPECT_EQ(color_to_text(RGB(1, 0xab, 0xFF)), "#01abff");
    EXPECT_EQ(color_from_text(color_to_text(0x00123456)), 0x00123456u);

    const COLORREF def = 0x00ABCDEF;
    for (const char* bad : {"", "#", "#12345", "ff8000", "#ff80zz", "#ff80001", "x123456"})
        EXPECT_EQ(color_from_text(bad, def), def) << bad;
    // A view that stops before the text's own end is not read past.
    const char longer[] = "#ff8000";
    EXPECT_EQ(color_from_text(std::string_view(longer, 4), def), def);
}

TEST(Arrays, FindAndSort) {
    std::vector<std::string> v{"Alpha", "beta", "Beta"};
    int index = -1;
    EXPECT_EQ(find_in_string_array(v, "Beta", true, &index), 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(find_in_string_array(v, "BETA", false, &index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(find_in_string_array(v, "BETA", true, nullptr), 0);

    std::vector<std::string> a{"b", "A"};
    sort_string_array_nocase(a);
    EXPECT_EQ(a, (std::vector<std::string>{"A", "b"}));
    std::vector<std::string> b{"c", "b", "a"};
    sort_string_array_nocase(b);
    EXPECT_EQ(b, (std::vector<std::string>{"a", "b", "c"}));
    std::vector<std::string> stable{"x", "B", "b", "a", "ab"};
    sort_string_array_nocase(stable);
    EXPECT_EQ(stable, (std::vector<std::string>{"a", "ab", "B", "b", "x"}));

    int x = 0, y = 0;
    std::vector<void*> ptrs{&x, &y, &x};
    EXPECT_EQ(find_ptr_in_array(&x, &ptrs, &index), 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(find_ptr_in_array(&y, nullptr, &index), 0);
    EXPECT_EQ(find_ptr_in_array(nullptr, &ptrs, nullptr), 0);
}

TEST(ProgramFile, PathAndVersion) {
    EXPECT_NE(get_program_file_path().find("tests_model"), std::string::npos);
    const std::string v = get_product_version();
    EXPECT_EQ(std::count(v.begin(), v.end(), '.'), 3);
    EXPECT_EQ(get_title_and_version(), "VORBEL Rozavediradi v" + v);
}

TEST(Desktop, OpenerGetsTheTargetAsOneArgument) {
    std::vector<std::vector<std::string>> calls;
    auto previous = set_shell_launcher([&](const std::vector<std::string>& argv) {
        calls.push_back(argv);
        return true;
    });
    EXPECT_TRUE(shell_open("/tmp/a b; rm -rf x.txt", "ignored"));
    EXPECT_TRUE(explore_path("C:\\songs\\my song.cmp", true, true, false));
    EXPECT_TRUE(explore_path("/data/songs", true, false, false));
    EXPECT_FALSE(shell_open(""));
    set_shell_launcher(previous);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", "/tmp/a b; rm -rf x.txt"}));
    EXPECT_EQ(calls[1], (std::vector<std::string>{"xdg-open", "C:/songs"}));
    EXPECT_EQ(calls[2], (std::vector<std::string>{"xdg-open", "/data/songs"}));
}
