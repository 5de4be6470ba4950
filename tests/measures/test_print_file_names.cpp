// The names a printed chord sheet carries: Print to File's proposal and the header title.
#include "core/measures/print_file_names.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintFileNames, TheProposalSitsBesideTheSongAndTheTitleFallsBackToItsName) {
    EXPECT_EQ(proposed_print_path("/home/ann/Songs/My First Song.cmp", "My First Song", "/data/Songs/"),
              "/home/ann/Songs/My First Song.pdf");
    // Never saved: the songs folder and the window's name, which a slash cannot split.
    EXPECT_EQ(proposed_print_path("", "New Song 1", "/data/Songs"), "/data/Songs/New Song 1.pdf");
    EXPECT_EQ(proposed_print_path("", "AC/DC", "/data/Songs/"), "/data/Songs/AC_DC.pdf");

    EXPECT_EQ(printed_song_title("Untitled", "My First Song"), "My First Song");
    EXPECT_EQ(printed_song_title("", "My First Song"), "My First Song");
    EXPECT_EQ(printed_song_title("Blue Bossa", "My First Song"), "Blue Bossa");

    EXPECT_EQ(file_uri("/home/ann/Songs/My Song #1 ü.pdf"), "file:///home/ann/Songs/My%20Song%20%231%20%C3%BC.pdf");
}

}  // namespace
