// Which columns a song's tracks view shows, and how its changes reach the layout store.
#include "common/test_support.h"
#include "core/grid/track_layout_choice.h"

#include <gtest/gtest.h>

namespace {

// Checks how a song's layout name becomes a set of columns and how edited columns get back into
// the store. choose_track_layout takes the name by reference and writes back the one it settled
// on; store_track_columns changes an existing layout, and save_new_track_layout adds one under a
// trimmed, unused name, returning an empty string or the reason it refused. Layouts built by add
// hold types from 0 upward, 40 wide.
void add(CTrackLayouts& store, const std::string& name, int columns) {
    CGridLayout* layout = store.append(name);
    for (int i = 0; i < columns; ++i) layout->m_columns.push_back(GRID_COLUMN{40, i, "C" + std::to_string(i)});
}

}  // namespace

TEST(TrackLayoutChoice, TheSongsNameThenTheDefaultThenMix) {
    CTrackLayouts store;
    add(store, "Mine", 3);
    add(store, "Wide", 5);
    add(store, "Mix", 2);
    struct Case {
        const char* song;
        const char* default_name;
        const char* chosen;   // null: the default columns
        const char* song_after;
    } cases[] = {
        {"Mine", "Wide", "Mine", "Mine"},
        {"mine", "Wide", "Wide", "Wide"},   // names compare with case
        {"", "Wide", "Wide", "Wide"},
        {"Gone", "Gone too", "Mix", "Mix"},
        {"", "", "Mix", "Mix"},
    };
    for (const Case& c : cases) {
        std::string name = c.song;
        const CGridLayout* layout = choose_track_layout(store, name, c.default_name);
        ASSERT_NE(layout, nullptr) << c.song;
        EXPECT_EQ(layout->m_name, c.chosen) << c.song;
        EXPECT_EQ(name, c.song_after) << c.song;
    }
    store.remove_at(2);
    std::string name = "Gone";
    // Without a layout named Mix the choice is null, which stands for the default columns, but the
    // song's name is still set to Mix.
    EXPECT_EQ(choose_track_layout(store, name, "Gone too"), nullptr);
    EXPECT_EQ(name, "Mix");
}

TEST(TrackLayoutChoice, TheDefaultColumnsAreAll21InTypeOrder) {
    const std::vector<GRID_COLUMN> columns = default_track_columns();
    ASSERT_EQ(columns.size(), 21u);
    for (int i = 0; i < 21; ++i) EXPECT_EQ(columns[std::size_t(i)].type, i);
    EXPECT_EQ(columns[0], (GRID_COLUMN{30, 0, "Track"}));
    EXPECT_EQ(columns[3], (GRID_COLUMN{19, 3, "Mute"}));
    EXPECT_EQ(columns[19], (GRID_COLUMN{67, 19, "Meters"}));
    EXPECT_EQ(columns[15].caption, "Mode");
}

TEST(TrackLayoutChoice, ChangedColumnsGoOnlyIntoALayoutOfTheSameCount) {
    CTrackLayouts store;
    add(store, "Mine", 3);
    std::vector<GRID_COLUMN> view = store.get_at(0)->m_columns;
    view[1].width = 99;
    // Widths and order may both change: three columns still match Mine's three, so the store takes
    // them. Dropping one leaves two, which is refused.
    std::swap(view[0], view[2]);
    EXPECT_TRUE(store_track_columns(store, "Mine", view));
    EXPECT_EQ(store.get_at(0)->m_columns, view);
    view.pop_back();
    EXPECT_FALSE(store_track_columns(store, "Mine", view));
    // No layout is named Mix in this store, so the columns are refused and none is added under
    // that name.
    EXPECT_FALSE(store_track_columns(store, "Mix", default_track_columns()));   // the built-in set
    EXPECT_EQ(store.get_count(), 1);
}

TEST(TrackLayoutChoice, SavedLayoutsAreFoundAgainAfterARestart) {
    test::TempDir dir;
    CTrackLayouts store;
    store.set_folder(dir.path().string());
    std::string name = "  Live set \t";
    EXPECT_EQ(save_new_track_layout(store, name, default_track_columns()), "");
    EXPECT_EQ(name, "Live set");
    std::string again = "Live set";
    EXPECT_EQ(save_new_track_layout(store, again, {}), "A layout named 'Live set' already exists.");
    std::string other_case = "live set";
    // Names are compared with case, so live set becomes a second layout beside Live set.
    EXPECT_EQ(save_new_track_layout(store, other_case, {GRID_COLUMN{40, 9, "Level"}}), "");
    std::string blank = "   ";
    EXPECT_EQ(save_new_track_layout(store, blank, {}), "Empty names are not allowed.");
    // A name of 150 characters is cut to 99, and the caller's string is shortened with it.
    std::string long_name(150, 'x');
    EXPECT_EQ(save_new_track_layout(store, long_name, {GRID_COLUMN{40, 9, "Level"}}), "");
    EXPECT_EQ(long_name.size(), 99u);
    ASSERT_TRUE(store.write());

    CTrackLayouts next_run;
    next_run.set_folder(dir.path().string());
    next_run.read();
    // The three are Live set, live set and the cut name; the two refused saves added nothing.
    ASSERT_EQ(next_run.get_count(), 3);
    const CGridLayout* live = find_track_layout(next_run, "Live set");
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->m_columns, default_track_columns());
    EXPECT_EQ(find_track_layout(next_run, "live set")->m_columns.size(), 1u);
}
