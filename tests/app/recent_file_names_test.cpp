// The recent-file list's menu texts: short, and never the same for two files.
#include "core/app/recent_file_names.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

// One row of the table. The paths go in together because how many folders a text needs depends on
// the other files in the list; the text expected for a path has the same index.
struct Case {
    const char* what;
    Texts paths;
    Texts texts;
};

}  // namespace

TEST(RecentFileNames, ShowTheNameWithTheFoldersThatTellFilesApartWithinTheLimit) {
    const std::string home = "/home/ann";
    // The row with umlauts shows how the limit counts: its text is 40 characters but 46 bytes in
    // UTF-8, so a byte count would drop the folder. With ~/Lieder in front it would be 45
    // characters, which is already too long. The rows for equal names show that telling files
    // apart wins over the limit.
    const Case cases[] = {
        {"a short path is shown whole, the home folder as ~",
         {"/home/ann/Songs/My First Song.cmp"},
         {"~/Songs/My First Song.cmp"}},
        {"outside the home folder from the root", {"/srv/a.cmp"}, {"/srv/a.cmp"}},
        {"a long path keeps the folders nearest the file",
         {"/home/ann/.local/share/VORBEL Rozavediradi/Songs/Rock/My First Song.cmp"},
         {".../Songs/Rock/My First Song.cmp"}},
        {"the same name in two deep folders keeps the folder that differs, past the limit",
         {"/home/ann/.local/share/VORBEL Rozavediradi/Songs/A very long folder name one/Song.cmp",
          "/home/ann/.local/share/VORBEL Rozavediradi/Songs/A very long folder name two/Song.cmp"},
         {".../A very long folder name one/Song.cmp", ".../A very long folder name two/Song.cmp"}},
        {"folders that differ far up are kept however long the text",
         {"/mnt/one/Songs/Collected works of the band/Ballads/Song.cmp",
          "/mnt/two/Songs/Collected works of the band/Ballads/Song.cmp"},
         {".../one/Songs/Collected works of the band/Ballads/Song.cmp",
          ".../two/Songs/Collected works of the band/Ballads/Song.cmp"}},
        {"characters, not bytes, count towards the limit",
         {"/home/ann/Lieder/Übungsstücke für Größe/Ständchen.cmp"},
         {".../Übungsstücke für Größe/Ständchen.cmp"}},
        {"a bare name stays as it is", {"Song.cmp"}, {"Song.cmp"}},
    };
    for (const Case& c : cases) EXPECT_EQ(recent_file_menu_texts(c.paths, home), c.texts) << c.what;
}
