// One random walk of real mouse and key events (random_walk.h), as its runner
// (tests/gui/random_walks.sh) starts it: a fresh start of this program on a display, a
// window manager and a data root of its own for each seed, the weighting, seed and number
// of actions in the environment. The walk goes in legs of a test each, a probe of the
// program's answer at the end of each; the last leg checks that the program is alive and
// answering and prints the table of what the walk used. Without a walk in the
// environment the program has no tests.
#include "random_walk.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int LEG = 25;   // actions a leg, and between two probes

random_walk::SETTINGS g_settings;
const bool g_walking = random_walk::settings_from_environment(g_settings);
std::unique_ptr<random_walk::Walk> g_walk;
bool g_set_up = false;

int legs() { return g_walking ? (g_settings.actions + LEG - 1) / LEG : 0; }

class RandomWalk : public ::testing::TestWithParam<int> {};

TEST_P(RandomWalk, Leg) {
    // The walk ends with the last leg, however it went: what it holds lives no longer than the toolkit.
    struct END {
        bool last;
        ~END() {
            if (last) g_walk.reset();
        }
    } end{GetParam() == legs() - 1};
    if (GetParam() == 0) {
        g_walk = std::make_unique<random_walk::Walk>(g_settings);
        g_walk->set_up();
        g_set_up = !HasFatalFailure();
    }
    ASSERT_TRUE(g_set_up) << "the walk's song and windows were not set up";
    g_walk->run(LEG);
    if (end.last) g_walk->finish();
}

INSTANTIATE_TEST_SUITE_P(Actions, RandomWalk, ::testing::Range(0, legs()));
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RandomWalk);

}  // namespace
