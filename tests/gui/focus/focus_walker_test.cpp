// The focus walker: for every pair of the song's windows, one above the other in the
// main window, a real click into one window and then one into the other; the keys typed
// after each click arrive in the window clicked, and its context menu, opened with the
// right button, shows that window's states. What arrived is printed, one line a visit.
#include "focus_support.h"

#include "gui/app/CMainApp.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

using focus_test::WINDOW_KIND;

namespace {

// An upper window and a run of the windows after it in the list, each put below it in
// turn: a walk in parts, each a test of its own, so that none comes near a test's time
// limit on a busy machine.
struct WALK_PART {
    std::size_t upper, first_lower, end_lower;
};
constexpr std::size_t LOWERS_PER_PART = 3;

std::vector<WALK_PART> walk_parts() {
    std::vector<WALK_PART> parts;
    const std::size_t n = focus_test::window_kinds().size();
    for (std::size_t a = 0; a + 1 < n; ++a)
        for (std::size_t b = a + 1; b < n; b += LOWERS_PER_PART)
            parts.push_back({a, b, std::min(n, b + LOWERS_PER_PART)});
    return parts;
}

class FocusWalker : public focus_test::SongWindows, public ::testing::WithParamInterface<WALK_PART> {
protected:
    // A click into the window, the keys it takes, then its context menu.
    void visit(const WINDOW_KIND& kind, const WINDOW_KIND& from, int number) {
        const std::string step = from.name + " -> " + kind.name;
        SCOPED_TRACE(step);
        wxView* view = view_of(kind);
        wxWindow* clicked = kind.clicked(*view);
        ASSERT_NE(clicked, nullptr);
        focus_test::click(clicked, kind.click_point(*view));
        EXPECT_EQ(wxGetApp().get_active_view(), view) << "the window clicked is not the active one";
        const std::string arrived = kind.type_keys(*view, number);
        EXPECT_FALSE(arrived.empty()) << "the keys typed after the click did not arrive";
        if (!arrived.empty()) {
            std::printf("focus walk: %s: %s\n", step.c_str(), arrived.c_str());
            std::fflush(stdout);
        }
        if (kind.context_menu) { EXPECT_EQ(kind.context_menu(*view), "") << "context menu"; }
    }
};

}  // namespace

// One test for each part: its upper window, with each window of its run below it.
TEST_P(FocusWalker, KeysAndContextMenusFollowEveryClickBetweenTwoWindows) {
    const std::vector<WINDOW_KIND>& kinds = focus_test::window_kinds();
    const std::size_t a = GetParam().upper;
    int number = 0;
    for (std::size_t b = GetParam().first_lower; b < GetParam().end_lower; ++b) {
        arrange(view_of(kinds[a]), view_of(kinds[b]));
        // Into the upper window first, then the lower one, then back.
        visit(kinds[a], kinds[b], ++number);
        visit(kinds[b], kinds[a], ++number);
        visit(kinds[a], kinds[b], ++number);
    }
}

INSTANTIATE_TEST_SUITE_P(UpperWindow, FocusWalker, ::testing::ValuesIn(walk_parts()),
                         [](const ::testing::TestParamInfo<WALK_PART>& info) {
                             const auto& kinds = focus_test::window_kinds();
                             return focus_test::alnum(kinds[info.param.upper].name) + "Over" +
                                    focus_test::alnum(kinds[info.param.first_lower].name);
                         });
