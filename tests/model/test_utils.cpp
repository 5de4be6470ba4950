/*
 * Checks the model's helper functions: text clean-up, numbers, rectangles, hex and colours as
 * text, array searches, opening paths on the desktop, and the names of compiled note types. Most
 * tests run a table of inputs and expected results, with empty, malformed and oversized input
 * among the rows. The desktop tests replace either the opener found through PATH or the launcher
 * callback, and put the old one back. The last test also fills the global drum note names and
 * clears them again.
 */
#include "core/model/utils.h"

#include "common/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

// Just one line end is removed, with "\r\n" counting as one: "a\n\n" keeps its first newline.
// Blanks before the line end stay. The buffer form and the string form have to agree on every row.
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
    // Trimming stops at the tab, so the blank before it survives too.
    trim_trailing_spaces(buf);
    EXPECT_STREQ(buf, "ab \t");  // only blanks
    std::string s = "   ";
    trim_trailing_spaces(s);
    EXPECT_EQ(s, "");
}

TEST(TextFixups, TrailingSeparators) {
    std::string s;
    // An empty path becomes the root "/", so callers that mean "no folder" must test for empty
    // before the call.
    add_trailing_backslash_cstring(s);
    EXPECT_EQ(s, "/");
    s = "/tmp/a";
    add_trailing_backslash_cstring(s);
    // The second call finds the separator in place and adds nothing.
    add_trailing_backslash_cstring(s);
    EXPECT_EQ(s, "/tmp/a/");
    s = "C:\\old\\";
    add_trailing_backslash_cstring(s);
    // A backslash at the end also counts as a separator, so no slash is added after it.
    EXPECT_EQ(s, "C:\\old\\");
    remove_trailing_backslash_cstring(s);
    EXPECT_EQ(s, "C:\\old");
    s.clear();
    remove_trailing_backslash_cstring(s);
    EXPECT_EQ(s, "");

    // The C form never writes past its buffer.
    char small[4] = "abc";
    // The size covers the terminator: "abc/" needs five bytes, and with four the call fails and
    // leaves the text as it was.
    EXPECT_FALSE(add_trailing_backslash(small, sizeof small));
    EXPECT_STREQ(small, "abc");
    char room[5] = "abc";
    EXPECT_TRUE(add_trailing_backslash(room, sizeof room));
    EXPECT_STREQ(room, "abc/");
    char unterminated[3] = {'a', 'b', 'c'};
    // With no terminator inside the given size there is no end to append to, so the call reports
    // failure.
    EXPECT_FALSE(add_trailing_backslash(unterminated, sizeof unterminated));
}

TEST(TextFixups, ShortenMiddle) {
    // The length includes the filler: 7 - 3 leaves four characters, two from each end. With 8
    // there are five, and the odd one goes to the tail.
    EXPECT_EQ(shorten_middle("abcdefghij", 7, "..."), "ab...ij");
    EXPECT_EQ(shorten_middle("abcdefghij", 8, "..."), "ab...hij");
    EXPECT_EQ(shorten_middle("abcdefg", 7, "..."), "abcdefg");
    // When the filler alone is too long, it is cut to the length and none of the text is left.
    EXPECT_EQ(shorten_middle("abcdefghij", 2, "..."), "..");  // filler longer than the room
}

TEST(NumbersAsText, Formats) {
    EXPECT_EQ(int_to_string(-12), "-12");
    // The char forms print the numeric value, not a character.
    EXPECT_EQ(char_to_string(-128), "-128");
    EXPECT_EQ(short_to_string(-32768), "-32768");
    EXPECT_EQ(uint_to_string(4294967295u), "4294967295");
    EXPECT_EQ(uchar_to_string(255), "255");
    EXPECT_EQ(ushort_to_string(65535), "65535");
    EXPECT_EQ(ulong_to_string(7), "7");
    // A negative number is printed as its 32-bit pattern, in lower case and without a prefix.
    EXPECT_EQ(hex_to_string(-1), "ffffffff");
    EXPECT_EQ(hex_to_string(0xAB), "ab");
}

// The default is used only for text that is empty or blank. As soon as something is there, missing
// numbers and words that are no number count as 0: "10 20" gives 10, 20, 0, 0 and not the
// default's last two. Numbers too large for an int stop at 2147483647, and text after the fourth
// number is ignored.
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
    // In a pair, unlike in a word, a bad character simply counts as the digit 0.
    EXPECT_EQ(hex_pair_to_byte('x', '9'), 9);

    const GUID g{0x01234567, 0x89ab, 0xcdef, {0, 1, 2, 3, 0xa4, 0xb5, 0xc6, 0xff}};
    // The first two bytes of the GUID's final array form the fourth group and the other six the
    // fifth. Each field keeps its leading zeros.
    EXPECT_EQ(guid_to_string(g), "{01234567-89ab-cdef-0001-0203a4b5c6ff}");
}

// The text puts red first, while a COLORREF keeps red in its lowest byte: 0x00123456 is written as
// "#563412". Swapping the order in only one direction would break the round trip below.
TEST(Colours, TextAndBackAndBadInput) {
    const COLORREF c = color_from_text("#ff8000");
    EXPECT_EQ(GetRValue(c), 255u);
    EXPECT_EQ(GetGValue(c), 128u);
    EXPECT_EQ(GetBValue(c), 0u);
    EXPECT_EQ(color_to_text(RGB(1, 0xab, 0xFF)), "#01abff");
    EXPECT_EQ(color_from_text(color_to_text(0x00123456)), 0x00123456u);

    const COLORREF def = 0x00ABCDEF;
    // Only "#" and exactly six hex digits are accepted; anything shorter, longer or with another
    // character returns the default whole, never a partly read colour.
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
    // Without case the first match wins, so "beta" at 1 is found before "Beta" at 2. The result is
    // 1 or 0 for found or not, and the position comes back through the pointer, which may be null.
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
    // "B" and "b" compare equal and keep the order they came in, so the sort has to be stable.
    EXPECT_EQ(stable, (std::vector<std::string>{"a", "ab", "B", "b", "x"}));

    int x = 0, y = 0;
    std::vector<void*> ptrs{&x, &y, &x};
    EXPECT_EQ(find_ptr_in_array(&x, &ptrs, &index), 1);
    EXPECT_EQ(index, 0);
    // A null array counts as empty.
    EXPECT_EQ(find_ptr_in_array(&y, nullptr, &index), 0);
    EXPECT_EQ(find_ptr_in_array(nullptr, &ptrs, nullptr), 0);
}

TEST(ProgramFile, PathAndVersion) {
    // Ties this test to the name of its own program: renaming the tests_model executable makes it
    // fail.
    EXPECT_NE(get_program_file_path().find("tests_model"), std::string::npos);
    const std::string v = get_product_version();
    // Three dots, so the version has four parts.
    EXPECT_EQ(std::count(v.begin(), v.end(), '.'), 3);
    EXPECT_EQ(get_title_and_version(), "VORBEL Rozavediradi v" + v);
}

// The real opener is started and left running: a window that opens a page never
// freezes until the browser's opener has finished.
TEST(Desktop, OpenerIsStartedWithoutWaitingForIt) {
    test::TempDir dir;
    const std::string fifo = (dir / "release").string(), mark = (dir / "opened").string();
    // Opening a FIFO for reading blocks until someone opens it for writing. That is what keeps the
    // fake opener running until the test lets it go.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // It notes its argument, then blocks until the test releases it.
    test::write_file(dir / "xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + mark + ".part\"\nmv \"" + mark +
                                           ".part\" \"" + mark + "\"\nread x < \"" + fifo + "\"\n");
    // Without the execute permission the PATH search would not run the script.
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    // A shell_open that waited would hang: the release comes after 10 s at the latest.
    std::atomic<bool> returned{false}, released_first{false};
    // Waits in steps of 10 ms until shell_open has returned, or at most 1000 times. It then
    // records whether it had to give up, and writes to the FIFO in either case so that the script
    // can end.
    std::thread releaser([&] {
        for (int i = 0; i < 1000 && !returned; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        released_first = !returned;
        std::ofstream(fifo) << "go\n";
    });
    // Copied into a string, because setenv may invalidate the pointer that getenv returned.
    const std::string saved_path = std::getenv("PATH");
    // The test folder goes in front so that its xdg-open is found first. The old path stays behind
    // it because the script itself needs mv.
    setenv("PATH", (dir.path().string() + ":" + saved_path).c_str(), 1);
    const bool started = shell_open("/tmp/a b");
    returned = true;
    setenv("PATH", saved_path.c_str(), 1);
    // The releaser's open returns only once the script has opened the FIFO for reading, which it
    // does after moving the mark into place. The join therefore has to come before the mark is
    // read, and no further wait is needed.
    releaser.join();
    EXPECT_TRUE(started);
    EXPECT_FALSE(released_first);
    // The blank in the path arrives intact, so the target was passed as one argument.
    EXPECT_EQ(test::read_file(mark), "/tmp/a b");
}

TEST(Desktop, OpenerGetsTheTargetAsOneArgument) {
    std::vector<std::vector<std::string>> calls;
    // Stands in for starting a process and keeps the argument list it is given. The semicolon and
    // blanks below must reach it unsplit, with no shell in between.
    auto previous = set_shell_launcher([&](const std::vector<std::string>& argv) {
        calls.push_back(argv);
        return true;
    });
    EXPECT_TRUE(shell_open("/tmp/a b; rm -rf x.txt", "ignored"));
    // With the second flag set, the file name is dropped and its folder is opened, with the
    // separators turned into slashes. The next call leaves that flag clear and opens the path as
    // given.
    EXPECT_TRUE(explore_path("C:\\songs\\my song.cmp", true, true, false));
    EXPECT_TRUE(explore_path("/data/songs", true, false, false));
    // An empty target fails before the launcher is reached, so only three calls are recorded.
    EXPECT_FALSE(shell_open(""));
    // Restored before the ASSERT, which leaves the test on failure; the launcher refers to the
    // local list of calls and must not outlive it.
    set_shell_launcher(previous);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", "/tmp/a b; rm -rf x.txt"}));
    EXPECT_EQ(calls[1], (std::vector<std::string>{"xdg-open", "C:/songs"}));
    EXPECT_EQ(calls[2], (std::vector<std::string>{"xdg-open", "/data/songs"}));
}

// --- compiled note types -------------------------------------------------------

#include "core/model/compiled_note_types.h"

#include <set>

TEST(CompiledNoteTypes, TableAndLookups) {
    std::set<int> codes;
    for (const auto& row : compiled_note_type_table) {
        codes.insert(row.code);
        // A length below the array size proves that the terminator fits inside the fixed-size
        // field.
        EXPECT_LT(std::strlen(row.long_name), sizeof row.long_name);
        EXPECT_LT(std::strlen(row.short_name), sizeof row.short_name);
        EXPECT_STREQ(compiled_note_type_name(row.code, false), row.long_name);
        EXPECT_STREQ(compiled_note_type_short_name(row.code), row.short_name);
        EXPECT_EQ(compiled_note_type_from_name(row.long_name), row.code);
    }
    // A set drops duplicates, so this counts distinct codes.
    EXPECT_EQ(codes.size(), 42u);
    EXPECT_EQ(compiled_note_type_table[0].code, 0x40);
    EXPECT_EQ(compiled_note_type_table[41].code, 0x07);
    EXPECT_STREQ(compiled_note_type_name(0x93, false), "Chord based third or fourth or ninth");
    // An unknown code gives null, so callers have to check before they print the name.
    EXPECT_EQ(compiled_note_type_name(0x00, false), nullptr);
    EXPECT_EQ(compiled_note_type_name(0x54, true), nullptr);
    // Short names, other case and unknown texts fall back to a raw MIDI note.
    EXPECT_EQ(compiled_note_type_from_name("Chord fixup"), 0xF0);
    EXPECT_EQ(compiled_note_type_from_name("chord based fixup note"), 0xF0);
    EXPECT_EQ(compiled_note_type_from_name(""), 0xF0);
}

TEST(CompiledNoteTypes, DescribeRiffEvent) {
    // Builds a note event with just the fields the description reads: the compiled type, its
    // value, the note offset and the flags.
    auto ev = [](uint8_t ctype, uint8_t cval, int8_t noff, uint8_t flags = 0) {
        EVENT32 e{};
        e.status = 0x90;
        e.ctype = ctype;
        e.cval = cval;
        e.noff = noff;
        e.flags = flags;
        return e;
    };
    std::strcpy(g_drum_note_names[36], "Bass Drum 1");
    // A name that fills its array without a terminator has to be treated as no name, or reading it
    // would run into the next entry.
    std::memset(g_drum_note_names[38], 'x', sizeof g_drum_note_names[38]);  // no terminator
    const uint8_t ABS = EVF_NOFF_ABS;
    // Each text is a type part and a flag part. In the flag part capitals mean set and small
    // letters clear, so EVF_WRAP alone gives "psb nto WR".
    struct Row {
        // How the value is shown depends on the type. Voices count from 1, so value 1 is voice 2.
        // Chord absolute notes repeat every 12, so 18 reads like 6, "#4/b5". A value outside its
        // list is reported as a number, as with "INVALID:7" and "Unknown note: 200".
        EVENT32 e;
        bool short_names;
        // An offset of 0 is left out. Otherwise it is shown with its sign, in semitones when
        // EVF_NOFF_ABS is set and in scale tones when it is not. Type 0x07 shows no offset even
        // when it has one. The spelling differs between types, "scale tone" or "scaletones", and
        // is part of the comparison.
        const char* text;
    } rows[] = {
        {ev(0x70, 2, 0), true, "{Chord fixup 3rd}  {psb nto wr}"},
        {ev(0x70, 2, 0, EVF_PLAY_SLASH | EVF_NO_TONIC_OVERRIDE | EVF_WRAP), true, "{Chord fixup 3rd}  {PSB NTO WR}"},
        {ev(0x70, 2, 0, EVF_WRAP), true, "{Chord fixup 3rd}  {psb nto WR}"},
        {ev(0x00, 0, 0), true, "{Uncompiled}  {psb nto wr}"},
        {ev(0x55, 0, 0), false, "{Unknown compiled type: 85}  {psb nto wr}"},
        {ev(0x50, 1, 0), true, "{Voicing arpeggio/picking voice 2}  {psb nto wr}"},
        {ev(0x50, 1, 1), true, "{Voicing arpeggio/picking voice 2 +1 scale tone}  {psb nto wr}"},
        {ev(0x61, 0, -1), true, "{Voicing chording/strumming voice 1 -1 scaletones}  {psb nto wr}"},
        {ev(0x60, 0, -2, ABS), true, "{Voicing chording/strumming voice 1 -2 semitones}  {psb nto wr}"},
        {ev(0x70, 2, -1), true, "{Chord fixup 3rd -1 scale tone}  {psb nto wr}"},
        {ev(0x70, 4, 3), true, "{Chord fixup 5th +3 scale tones}  {psb nto wr}"},
        {ev(0x70, 0, 2, ABS), true, "{Chord fixup tonic +2 semitones}  {psb nto wr}"},
        {ev(0xA0, 9, 0), false, "{Key sig based fixup note 3rd}  {psb nto wr}"},
        {ev(0x71, 6, 0), true, "{Chord absolute: #4/b5}  {psb nto wr}"},
        {ev(0x71, 18, 2), true, "{Chord absolute #4/b5 +2 scaletones}  {psb nto wr}"},
        {ev(0xA1, 11, -1, ABS), true, "{Key sig absolute M7 -1 semitone}  {psb nto wr}"},
        {ev(0xD2, 2, 0), true, "{Wildcard groove arp pentatonic note: Arp round}  {psb nto wr}"},
        {ev(0xD0, 7, 0), true, "{Wildcard groove arp pool note: INVALID:7}  {psb nto wr}"},
        {ev(0x40, 36, 0), true, "{System drum note Bass Drum 1 (C3)}  {psb nto wr}"},
        {ev(0x40, 37, 0), true, "{System drum note (C#3)}  {psb nto wr}"},
        {ev(0x40, 38, 0), true, "{System drum note (D3)}  {psb nto wr}"},
        {ev(0x40, 200, 0), true, "{System drum note Unknown note: 200}  {psb nto wr}"},
        {ev(0xF0, 0, 0), false, "{Raw MIDI note (play note as is)}  {psb nto wr}"},
        {ev(0x07, 0, 5), true, "{Get different voicing}  {psb nto wr}"},
    };
    for (const auto& r : rows) EXPECT_EQ(describe_riff_event(&r.e, r.short_names), r.text);
    EXPECT_EQ(describe_riff_event(nullptr, true), "Empty event list.");
    // The names are global, so they are emptied again for the tests that run later in the same
    // process.
    std::memset(g_drum_note_names, 0, sizeof g_drum_note_names);
}
