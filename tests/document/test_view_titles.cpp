// Window titles of the song's views in both orders, and the cuts that bound them.
#include "core/document/view_titles.h"

#include <gtest/gtest.h>

TEST(ViewTitles, PatternsInBothOrders) {
    using K = VIEW_TITLE_KIND;
    struct Case {
        K kind;
        bool alternate;
        int track;
        // A track name for the piano roll and event list, or a position for the progression style.
        // Cases without either pass an empty string and expect no trailing part for it.
        const char* detail;
        const char* title;
    } cases[] = {
        {K::tracks, false, 0, "", "Song* - Tracks (Ctrl+1)"},
        {K::tracks, true, 0, "", "Tracks - Song* (Ctrl+1)"},
        {K::measures, false, 0, "", "Song* - Measures (Ctrl+2)"},
        {K::measures, true, 0, "", "Measures - Song* (Ctrl+2)"},
        {K::chord_voicings, true, 0, "", "Chord Voicings - Song* (Ctrl+4)"},
        {K::progression_style, false, 0, "3.1.000", "Song* - Progression Style at 3.1.000"},
        {K::progression_style, true, 0, "3.1.000", "Progression Style - Song* at 3.1.000"},
        {K::piano_roll, false, 4, "Bass", "Song* - Piano Roll (track 4: Bass)"},
        {K::piano_roll, true, 4, "Bass", "Piano Roll - Song* (track 4: Bass)"},
        {K::piano_roll, false, 0, "", "Song* - Piano Roll"},
        {K::event_list, false, 2, "Keys", "Song* - Event List (track 2: Keys)"},
        {K::event_list, true, 2, "Keys", "Event List - Song* (track 2 - Keys)"},
        {K::event_list, true, 0, "", "Event List - Song*"},
        {K::style_builder, false, 0, "", "Song* - Style Builder"},
        {K::style_builder, true, 0, "", "Style Builder - Song*"},
        {K::style_editor, true, 0, "", "Style Editor - Song* (Ctrl+3)"},
    };
    // In the alternate order only the event list changes its track part, from "track 2: Keys" to
    // "track 2 - Keys"; the piano roll keeps the colon in both. A shortcut stays at the end in
    // either order.
    for (const Case& c : cases)
        EXPECT_EQ(format_view_title(c.kind, "Song*", c.alternate, c.track, c.detail), c.title) << c.title;
}

TEST(ViewTitles, LongTitlesAndTrackNamesAreCutAtCharacters) {
    const std::string long_title(1000, 't');
    // The accented character fills bytes 254 and 255, counted from 0. The expected title stops
    // before it, so it is dropped whole along with the 100 letters after it.
    const std::string long_name = std::string(254, 'n') + "\xC3\xA9" + std::string(100, 'n');
    const std::string title = format_view_title(VIEW_TITLE_KIND::event_list, long_title, false, 7, long_name);
    EXPECT_EQ(title, std::string(MAX_TITLE_DOCUMENT_CHARS, 't') + " - Event List (track 7: " + std::string(254, 'n') +
                         ")");
    // The character takes bytes 2 and 3, so a limit of 3 would split it and the cut moves back to
    // 2. A limit of 4 holds it whole.
    EXPECT_EQ(cut_utf8("ab\xC3\xA9", 3), "ab");
    EXPECT_EQ(cut_utf8("ab\xC3\xA9", 4), "ab\xC3\xA9");
    EXPECT_EQ(cut_utf8("", 0), "");
}
