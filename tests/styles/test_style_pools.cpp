/*
 * Builds weighted pools from hand-made grooves and riffs and checks who gets in, with what share.
 * A pool entry pairs a rising threshold with a position in the source array, and a draw finds the
 * entry whose range holds a random number up to 32767. The first tests call one pool builder at a
 * time. Later ones run build_style_pools over a whole store, to check where it reports a failure
 * and how restrictions by id narrow the pools.
 */
#include "core/styles/style_pools.h"

#include "core/base/settings_values.h"
#include "core/platform/platform_rand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// The compiled flag and a lone end-of-track event are enough for the pool builders to accept a
// riff. EXPECT is used because ASSERT macros cannot stand in a function that returns a value.
RIFF playable_riff(uint32_t id, uint8_t weight) {
    RIFF r{};
    r.id = id;
    r.weight = weight;
    r.flags1 = RIFF_F1_COMPILED;
    EXPECT_EQ(r.events.append(1, ERR_MAX_EVENTS_EXCEEDED), 0);
    r.events[0].status = EV_END_OF_TRACK;
    return r;
}

VORBIN_STYLE vorbin(uint32_t id, uint8_t weight, uint8_t flags = 0) {
    VORBIN_STYLE v{};
    v.id = id;
    v.weight = weight;
    v.flags = flags;
    EXPECT_EQ(v.riffs.append(1, ERR_MAX_RIFFS_EXCEEDED), 0);
    // The riff id derives from the groove id, so groove 21 holds riff 2100, which
    // SampleComposeRestrictions relies on.
    v.riffs[0] = playable_riff(id * 100, 50);
    return v;
}

MUSICIAN_STYLE musician(uint32_t id, const std::vector<VORBIN_STYLE>& grooves,
                        const std::vector<VORBIN_STYLE>& transitions = {}) {
    MUSICIAN_STYLE m{};
    m.id = id;
    EXPECT_EQ(m.grooves.append(grooves.size(), ERR_MAX_VORBIN_STYLES_EXCEEDED), 0);
    for (std::size_t i = 0; i < grooves.size(); ++i) m.grooves[i] = grooves[i];
    EXPECT_EQ(m.transitions.append(transitions.size(), ERR_MAX_VORBIN_STYLES_EXCEEDED), 0);
    for (std::size_t i = 0; i < transitions.size(); ++i) m.transitions[i] = transitions[i];
    return m;
}

using Entries = std::vector<std::pair<int, int>>;
Entries entries(const STYLE_POOL& pool) {
    Entries out;
    for (const STYLE_POOL_ENTRY& e : pool) out.emplace_back(e.threshold, e.index);
    return out;
}

TEST(StylePools, MembersOfAGroovePool) {
    // This setting is global and is put back at the end. The checks in between are EXPECTs, which
    // do not leave the test early and skip that step.
    const int default_weight = g_settings_values.default_weight;
    g_settings_values.default_weight = 50;
    VORBIN_STYLE all_muted = vorbin(5, 40);
    all_muted.riffs[0].flags2 = RIFF_F2_MUTED;
    VORBIN_STYLE no_riffs{};
    no_riffs.weight = 40;

    // Each threshold is the running weight sum scaled to 32767: weights 10 and 30 give 10 * 32767
    // / 40 = 8191, fraction cut, then 32767. Weight 0 keeps a groove out unless it is solo. One
    // solo groove drops those without the flag, even weight 99, and solo wins over muted on the
    // same groove.
    struct Case {
        const char* what;
        std::vector<VORBIN_STYLE> grooves;
        Entries want;
    } cases[] = {
        {"weights", {vorbin(1, 10), vorbin(2, 0), vorbin(3, 30)}, {{8191, 0}, {32767, 2}}},
        {"muted groove", {vorbin(1, 10), vorbin(2, 30, VORBIN_MUTED)}, {{32767, 0}}},
        {"solo with weight 0 takes the default", {vorbin(1, 10), vorbin(2, 0, VORBIN_SOLO)}, {{32767, 1}}},
        {"two solos", {vorbin(1, 10, VORBIN_SOLO), vorbin(2, 30, VORBIN_SOLO | VORBIN_MUTED), vorbin(3, 99)},
         {{8191, 0}, {32767, 1}}},
        {"riffs all muted", {all_muted, vorbin(2, 30)}, {{32767, 1}}},
        {"no riff array", {no_riffs, vorbin(2, 30)}, {{32767, 1}}},
        {"all weights 0", {vorbin(1, 0), vorbin(2, 0)}, {}},
        {"no grooves", {}, {}},
    };
    for (const Case& c : cases) {
        MUSICIAN_STYLE m = musician(1, c.grooves);
        EXPECT_EQ(build_groove_pool(m, 0), 0) << c.what;
        EXPECT_EQ(entries(m.groove_pool), c.want) << c.what;
        if (c.want.empty()) {
            EXPECT_EQ(m.lpgroove_pool(), nullptr) << c.what;
        }
    }
    g_settings_values.default_weight = default_weight;
}

TEST(StylePools, MembersOfARiffPool) {
    VORBIN_STYLE v{};
    ASSERT_EQ(v.riffs.append(4, ERR_MAX_RIFFS_EXCEEDED), 0);
    v.riffs[0] = playable_riff(10, 10);
    v.riffs[1] = playable_riff(11, 90);
    v.riffs[1].flags1 = 0;  // not compiled: never a member
    v.riffs[2] = playable_riff(12, 20);
    v.riffs[2].flags2 = RIFF_F2_MUTED;
    v.riffs[3] = playable_riff(13, 30);

    ASSERT_EQ(build_riff_pool(v, 0), 0);
    EXPECT_EQ(entries(v.riff_pool), (Entries{{8191, 0}, {32767, 3}}));

    ASSERT_EQ(build_riff_pool(v, 11), 0);  // the restriction names an uncompiled riff
    EXPECT_EQ(entries(v.riff_pool), Entries{});

    ASSERT_EQ(build_riff_pool(v, 12), 0);  // a muted riff is taken when it is the restriction
    EXPECT_EQ(entries(v.riff_pool), (Entries{{32767, 2}}));

    // Riff 1 is still not compiled, yet its solo flag counts: riffs 0 and 3 drop out because of it
    // and nothing is left to play.
    v.riffs[1].flags2 = RIFF_F2_SOLO;  // a solo riff that cannot play silences the rest
    ASSERT_EQ(build_riff_pool(v, 0), 0);
    EXPECT_EQ(entries(v.riff_pool), Entries{});

    // This check ignores solo, so it finds a playable riff although the pool just built is empty.
    EXPECT_EQ(has_playable_riffs(&v), 1);
    EXPECT_EQ(has_playable_riffs(nullptr), 0);
}

TEST(StylePools, WeightSumOverTheScaleKeepsTheOldPool) {
    std::vector<VORBIN_STYLE> grooves;
    for (uint32_t i = 0; i < 128; ++i) grooves.push_back(vorbin(i + 1, 255));  // 32640: fits
    MUSICIAN_STYLE m = musician(1, grooves, grooves);
    ASSERT_EQ(build_groove_pool(m, 0), 0);
    EXPECT_EQ(m.groove_pool_count(), 128);
    EXPECT_EQ(m.groove_pool[127].threshold, 0x7FFF);

    ASSERT_EQ(m.grooves.append(1, ERR_MAX_VORBIN_STYLES_EXCEEDED), 0);
    m.grooves.back() = vorbin(999, 128);  // 32768: one past the scale
    EXPECT_EQ(build_groove_pool(m, 0), ERR_MAX_GROOVE_STYLE_POOL_WEIGHT_SUM_EXCEEDED);
    // There are 129 grooves now, but the failed build left the 128 entries of the earlier one in
    // place.
    EXPECT_EQ(m.groove_pool_count(), 128);

    m.transitions = m.grooves;
    EXPECT_EQ(build_trans_pool(m, 0), ERR_MAX_TRANS_STYLE_POOL_WEIGHT_SUM_EXCEEDED);

    ISR_SONG store{};
    ASSERT_EQ(store.band_styles.append(2, ERR_MAX_BAND_STYLES_EXCEEDED), 0);
    ASSERT_EQ(store.band_styles[1].musicians.append(2, ERR_MAX_MUSICIAN_STYLES_EXCEEDED), 0);
    // These grooves sum to 32640 and pass, so the failure has to come from the transitions
    // assigned next.
    store.band_styles[1].musicians[1] = musician(7, grooves);
    store.band_styles[1].musicians[1].transitions = m.transitions;
    STYLE_POOL_FAILURE where{};
    EXPECT_FALSE(build_style_pools(store, {}, where));
    EXPECT_EQ(where.band_style_index, 1);
    EXPECT_EQ(where.musician_index, 1);
    // 0xFFFF stands for a level that does not apply: a transition pool spans the musician, so no
    // single item is named.
    EXPECT_EQ(where.vorbin_index, 0xFFFF);
    EXPECT_EQ(where.riff_index, 0xFFFF);
    EXPECT_EQ(where.kind, 1);
    EXPECT_EQ(where.code, static_cast<uint32_t>(ERR_MAX_TRANS_STYLE_POOL_WEIGHT_SUM_EXCEEDED));
}

TEST(StylePools, RiffPoolErrorNamesItsGroove) {
    ISR_SONG store{};
    ASSERT_EQ(store.band_styles.append(1, ERR_MAX_BAND_STYLES_EXCEEDED), 0);
    ASSERT_EQ(store.band_styles[0].musicians.append(1, ERR_MAX_MUSICIAN_STYLES_EXCEEDED), 0);
    MUSICIAN_STYLE& m = store.band_styles[0].musicians[0];
    m = musician(1, {vorbin(1, 10), vorbin(2, 10)});
    VORBIN_STYLE& g = m.grooves[1];
    // The groove already has a riff of weight 50, so the sum becomes 50 + 129 * 255 = 32945, above
    // 32767. With 128 more it would be 32690 and still fit.
    for (int i = 0; i < 129; ++i) {
        ASSERT_EQ(g.riffs.append(1, ERR_MAX_RIFFS_EXCEEDED), 0);
        g.riffs.back() = playable_riff(500 + i, 255);
    }
    STYLE_POOL_FAILURE where{};
    EXPECT_FALSE(build_style_pools(store, {}, where));
    EXPECT_EQ(where.vorbin_index, 1);
    EXPECT_EQ(where.kind, 0);
    EXPECT_EQ(where.code, static_cast<uint32_t>(ERR_MAX_MAJOR_CHORD_POOL_WEIGHT_SUM_EXCEEDED));
}

TEST(StylePools, SampleComposeRestrictions) {
    ISR_SONG store{};
    ASSERT_EQ(store.band_styles.append(1, ERR_MAX_BAND_STYLES_EXCEEDED), 0);
    ASSERT_EQ(store.band_styles[0].musicians.append(2, ERR_MAX_MUSICIAN_STYLES_EXCEEDED), 0);
    auto& ms = store.band_styles[0].musicians;
    ms[0] = musician(1, {vorbin(10, 30), vorbin(11, 10)}, {vorbin(12, 50)});
    ms[1] = musician(2, {vorbin(20, 30), vorbin(21, 10)}, {vorbin(22, 50), vorbin(23, 50)});
    STYLE_POOL_FAILURE where{};

    // Only the groove restriction: every musician holds at most that one item, weight 20.
    ASSERT_TRUE(build_style_pools(store, {21, 0, 0}, where));
    EXPECT_EQ(entries(ms[0].groove_pool), Entries{});
    EXPECT_EQ(entries(ms[0].trans_pool), Entries{});
    EXPECT_EQ(entries(ms[1].groove_pool), (Entries{{32767, 1}}));
    EXPECT_EQ(entries(ms[1].trans_pool), Entries{});

    // The same restriction field matches transitions too: 23 is the second transition of musician
    // 2.
    ASSERT_TRUE(build_style_pools(store, {23, 0, 0}, where));
    EXPECT_EQ(entries(ms[1].trans_pool), (Entries{{32767, 1}}));

    // A musician restriction leaves the other musicians unrestricted.
    ASSERT_TRUE(build_style_pools(store, {21, 2100, 2}, where));
    // Unrestricted, weights 30 and 10 give 30 * 32767 / 40 = 24575, then 32767.
    EXPECT_EQ(entries(ms[0].groove_pool), (Entries{{24575, 0}, {32767, 1}}));
    EXPECT_EQ(entries(ms[0].trans_pool), (Entries{{32767, 0}}));
    EXPECT_EQ(entries(ms[0].grooves[0].riff_pool), (Entries{{32767, 0}}));
    EXPECT_EQ(entries(ms[1].groove_pool), (Entries{{32767, 1}}));
    EXPECT_EQ(entries(ms[1].grooves[1].riff_pool), (Entries{{32767, 0}}));
    EXPECT_EQ(entries(ms[1].grooves[0].riff_pool), Entries{});  // its riff is not the restricted one
}

TEST(StylePools, DrawsReproduceTheWeights) {
    // Weights 10, 25, 5, 60 (one groove muted, so its weight stays out).
    MUSICIAN_STYLE m = musician(1, {vorbin(1, 10), vorbin(2, 25), vorbin(3, 80, VORBIN_MUTED), vorbin(4, 5),
                                    vorbin(5, 60)});
    ASSERT_EQ(build_groove_pool(m, 0), 0);
    const double weights[5] = {10, 25, 0, 5, 60};
    constexpr int DRAWS = 100000;
    int counts[5] = {};
    plat::srand(12345);
    for (int i = 0; i < DRAWS; ++i) {
        const uint16_t index = draw_from_style_pool(m.groove_pool);
        ASSERT_LT(index, 5);
        ++counts[index];
    }
    EXPECT_EQ(counts[2], 0);
    for (int i = 0; i < 5; ++i) {
        const double p = weights[i] / 100.0;
        const double sigma = std::sqrt(DRAWS * p * (1 - p));
        // The tolerance is four standard deviations plus one: weight 25 expects 25000 draws with
        // sigma near 137, so about 549 either way. The muted groove has sigma 0.
        EXPECT_NEAR(counts[i], DRAWS * p, 4 * sigma + 1) << "groove " << i;
    }
    EXPECT_EQ(pick_from_style_pool(STYLE_POOL{}, 0), NO_POOL_INDEX);
    EXPECT_EQ(pick_from_style_pool(m.groove_pool, 0), 0);
    // The result is groove index 4, although the muted groove puts this entry at pool position 3.
    EXPECT_EQ(pick_from_style_pool(m.groove_pool, 0x7FFF), 4);
}

}  // namespace
