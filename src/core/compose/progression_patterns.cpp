/*
 * Builds sixteen constant tables of three- and four-chord patterns and hands them out by family,
 * major or minor, and length. plans gives each table's size, leading seeds and vocabulary; build
 * walks the vocabulary's combinations in a fixed scattered order, sorts them into pools by how
 * they start and end, and draws from the pools in turn. The first call of either public function
 * constructs all the tables, which don't change afterwards, so a pointer given out stays good for
 * the rest of the run.
 */
#include "core/compose/progression_patterns.h"

#include <array>
#include <cstddef>
#include <numeric>
#include <vector>

namespace {

// Chord types used by the tables.
constexpr uint8_t MAJ = 0, MIN = 1, AUG = 4, DIM = 11, SUS4 = 19, SIX = 25, MIN6 = 26, MAJ7 = 39,
                  DOM7 = 45;

struct CHORD {
    uint8_t type, root, bass;
};
// All three fields count: C and C_E share type and root but differ in bass, so they may be
// neighbours even where repeats is false.
constexpr bool same(const CHORD& a, const CHORD& b) { return a.type == b.type && a.root == b.root && a.bass == b.bass; }

// length has to be 3 or 4, since it indexes TABLES and bounds PATTERN, and a seed needs at least
// length chords because build reads that many.
struct TABLE_PLAN {
    int family;
    bool minor;
    int length;
    // Includes the seeds; the finished table is shorter if the candidates run out.
    int size;                       // patterns in the table
    std::vector<std::vector<CHORD>> seeds;  // patterns that lead the table
    std::vector<CHORD> vocabulary;  // chords the rest of the table is drawn from
    // Covers the first two chords alone: C C F_C can pass, while C F_C F_C is dropped either way.
    bool repeats;                   // neighbouring chords may be equal
};

// Chords in C major coordinates.
constexpr CHORD C{MAJ, 0, 0}, Dm{MIN, 2, 2}, Em{MIN, 4, 4}, F{MAJ, 5, 5}, G{MAJ, 7, 7}, Am{MIN, 9, 9};
// The name gives chord, then bass: F_C is root 5 over bass 0. The major mono vocabularies hold
// bass 0 throughout, so only the harmony above it moves.
constexpr CHORD F_C{MAJ, 5, 0}, G_C{MAJ, 7, 0}, Dm_C{MIN, 2, 0}, Am_C{MIN, 9, 0}, Em_C{MIN, 4, 0}, Gsus_C{SUS4, 7, 0};
constexpr CHORD Bb_C{MAJ, 10, 0}, Eb_C{MAJ, 3, 0}, Ab_C{MAJ, 8, 0}, Caug{AUG, 0, 0}, C6{SIX, 0, 0}, Cmaj7{MAJ7, 0, 0},
                C7{DOM7, 0, 0}, Ddim_C{DIM, 2, 0}, Gm_C{MIN, 7, 0}, Fm_C{MIN, 5, 0};
constexpr CHORD C_E{MAJ, 0, 4}, G_B{MAJ, 7, 11};
constexpr CHORD Bb{MAJ, 10, 10}, Eb{MAJ, 3, 3}, Ab{MAJ, 8, 8}, D{MAJ, 2, 2}, E{MAJ, 4, 4}, Eb6{SIX, 3, 3}, Fm{MIN, 5, 5};
// Chords in A minor coordinates.
constexpr CHORD F_A{MAJ, 5, 9}, G_A{MAJ, 7, 9}, Dm_A{MIN, 2, 9}, Em_A{MIN, 4, 9}, C_A{MAJ, 0, 9}, E_A{MAJ, 4, 9};
constexpr CHORD D_A{MAJ, 2, 9}, Bm_A{MIN, 11, 9}, Bb_A{MAJ, 10, 9}, Am6{MIN6, 9, 9}, Esus_A{SUS4, 4, 9};
constexpr CHORD E7{DOM7, 4, 4}, Bdim{DIM, 11, 11}, Gm{MIN, 7, 7}, Dmaj{MAJ, 2, 2};

std::vector<TABLE_PLAN> plans() {
    using P = std::vector<CHORD>;
    // Each combination of family, mode and length needs its own row: progression_pattern_count
    // subtracts one from the table's size, which a slot without a row would leave at zero. The
    // order within a vocabulary matters too, because build picks chords by position.
    return {
        {PATTERN_FAMILY_MONO_DIATONIC, false, 3, 10, {P{C, C, F_C}, P{C, G_C, C}},
         {C, F_C, G_C, Dm_C, Am_C, Em_C, Gsus_C}, true},
        {PATTERN_FAMILY_MONO_DIATONIC, false, 4, 21, {P{C, F_C, G_C, C}}, {C, F_C, G_C, Dm_C, Am_C, Em_C, Gsus_C}, true},
        {PATTERN_FAMILY_MONO_DIATONIC, true, 3, 31, {P{Am, F_A, G_A}}, {Am, F_A, G_A, Dm_A, Em_A, C_A, Esus_A}, true},
        {PATTERN_FAMILY_MONO_DIATONIC, true, 4, 54, {P{Am, Dm_A, Em_A, Am}}, {Am, F_A, G_A, Dm_A, Em_A, C_A, Esus_A},
         true},
        {PATTERN_FAMILY_MONO_MULTI, false, 3, 33, {P{C, Bb_C, C}},
         {C, Bb_C, Eb_C, Ab_C, Caug, C6, Cmaj7, C7, Ddim_C, G_C, Gm_C, Fm_C}, true},
        {PATTERN_FAMILY_MONO_MULTI, false, 4, 98, {P{C, Eb_C, Bb_C, C}},
         {C, Bb_C, Eb_C, Ab_C, Caug, C6, Cmaj7, C7, Ddim_C, G_C, Gm_C, Fm_C}, true},
        {PATTERN_FAMILY_MONO_MULTI, true, 3, 25, {P{Am, D_A, Am}}, {Am, D_A, Bm_A, F_A, G_A, E_A, Bb_A, Am6}, true},
        {PATTERN_FAMILY_MONO_MULTI, true, 4, 49, {P{Am, F_A, D_A, G_A}}, {Am, D_A, Bm_A, F_A, G_A, E_A, Bb_A, Am6}, true},
        {PATTERN_FAMILY_DIATONIC, false, 3, 36, {P{C, F, G}}, {C, F, G, Am, Dm, Em, G_B, C_E}, false},
        {PATTERN_FAMILY_DIATONIC, false, 4, 68, {P{C, F, C, G}, P{C, F_C, C, G}}, {C, F, G, Am, Dm, Em, G_B, C_E},
         false},
        {PATTERN_FAMILY_DIATONIC, true, 3, 58, {P{Am, Dm, E7}}, {Am, Dm, Em, F, G, C, E7}, false},
        {PATTERN_FAMILY_DIATONIC, true, 4, 89, {P{Am, F, G, Am}, P{Am, F, E7, Am}}, {Am, Dm, Em, F, G, C, E7}, false},
        {PATTERN_FAMILY_MULTI, false, 3, 21, {P{C, Bb, F}}, {C, F, G, Am, Dm, Bb, Eb, Ab, D, E, Eb6, C7, Fm}, false},
        {PATTERN_FAMILY_MULTI, false, 4, 41, {P{C, F, Eb, G}}, {C, F, G, Am, Dm, Bb, Eb, Ab, D, E, Eb6, C7, Fm},
         false},
        {PATTERN_FAMILY_MULTI, true, 3, 36, {P{Am, Bb, E}}, {Am, Dm, F, G, E, C, Bb, Dmaj, Gm, Eb, Bdim}, false},
        {PATTERN_FAMILY_MULTI, true, 4, 52, {P{Am, D, F, E}}, {Am, Dm, F, G, E, C, Bb, Dmaj, Gm, Eb, Bdim}, false},
    };
}

constexpr int MAX_LENGTH = 4;
using PATTERN = std::array<CHORD, MAX_LENGTH>;   // the first `length` chords are used

// Start kind (on the tonic or not) and ending kind (tonic, fifth, other): 6 classes.
int pattern_class(const PATTERN& p, int length, bool minor) {
    // Roots alone decide, so G_C ends on the fifth just as G does. In major, C F_C G_C starts on
    // the tonic (0) and ends on the fifth (1), class 1; G_C Am_C C is class 3.
    const uint8_t tonic = minor ? 9 : 0, fifth = minor ? 4 : 7;
    const int start = p[0].root == tonic ? 0 : 1;
    const uint8_t last = p[length - 1].root;
    const int ending = last == tonic ? 0 : last == fifth ? 1 : 2;
    return start * 3 + ending;
}

bool same_pattern(const PATTERN& a, const PATTERN& b, int length) {
    for (int i = 0; i < length; ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}

// Fills a table: the seeds, then patterns over the vocabulary taken in turn from the
// six start/ending classes so that every class is present, in a fixed scattered
// order (the tables are constants: no random generator is used). Built at the first
// compose, so the candidates (up to 13^4) are walked without an allocation each, and a
// class keeps no more candidates than the table can take from it.
std::vector<PROGRESSION_PATTERN_CHORD> build(const TABLE_PLAN& plan) {
    const int length = plan.length;
    std::vector<PATTERN> chosen;
    for (const auto& seed : plan.seeds) {
        PATTERN p{};
        for (int i = 0; i < length; ++i) p[i] = seed[i];
        chosen.push_back(p);
    }
    const std::size_t room = static_cast<std::size_t>(plan.size);
    std::array<std::vector<PATTERN>, 6> pools;
    const uint32_t v = static_cast<uint32_t>(plan.vocabulary.size());
    uint32_t total = 1;
    for (int i = 0; i < length; ++i) total *= v;
    // A stride that shares no factor with total makes n * stride % total hit each code once, so no
    // combination is missed or met twice. Seven chords in threes give total 343, and n = 1 yields
    // code 30.
    uint32_t stride = 7919;
    while (std::gcd(stride, total) != 1) ++stride;
    for (uint32_t n = 0; n < total; ++n) {
        uint32_t code = static_cast<uint32_t>((uint64_t{n} * stride) % total);
        PATTERN p{};
        // Reads code in base v, lowest digit first: 30 with v = 7 gives 2, 4, 0, which in the
        // first table is G_C, Am_C, C.
        for (int i = 0; i < length; ++i) {
            p[i] = plan.vocabulary[code % v];
            code /= v;
        }
        bool ok = true;
        for (int i = 1; i < length && ok; ++i)
            if (same(p[i], p[i - 1]) && !(plan.repeats && i == 1)) ok = false;
        // chosen holds just the seeds at this point, in seed order, so this keeps a seed from
        // entering the table twice.
        for (std::size_t s = 0; s < plan.seeds.size() && ok; ++s) ok = !same_pattern(chosen[s], p, length);
        std::vector<PATTERN>& pool = pools[pattern_class(p, length, plan.minor)];
        if (ok && pool.size() < room) pool.push_back(p);
    }
    std::array<std::size_t, 6> next{};
    // Each round takes one pattern per class and passes over a class that has run dry; a round
    // that adds nothing ends the loop.
    while (chosen.size() < room) {
        bool any = false;
        for (int c = 0; c < 6 && chosen.size() < room; ++c) {
            if (next[c] < pools[c].size()) {
                chosen.push_back(pools[c][next[c]++]);
                any = true;
            }
        }
        if (!any) break;
    }
    std::vector<PROGRESSION_PATTERN_CHORD> out;
    for (const PATTERN& p : chosen)
        for (int i = 0; i < length; ++i) out.push_back({p[i].type, p[i].root, p[i].bass, 0});
    // The end entry is one element, not a whole pattern: ten patterns of three chords make 31
    // entries, and the count comes back as (31 - 1) / 3 = 10.
    out.push_back({PATTERN_END_TYPE, 0, 0, 0});
    return out;
}

struct TABLES {
    std::vector<PROGRESSION_PATTERN_CHORD> table[4][2][2];  // family, minor, length 3/4
    TABLES() {
        for (const TABLE_PLAN& p : plans()) table[p.family][p.minor ? 1 : 0][p.length - 3] = build(p);
    }
};

const TABLES& tables() {
    static const TABLES t;
    return t;
}

}  // namespace

const PROGRESSION_PATTERN_CHORD* progression_pattern_table(int family, bool minor, int chords) {
    // An unknown family falls back to 0 and a length other than 4 to 3. progression_pattern_count
    // has to do the same, or its count could belong to another table.
    if (family < 0 || family > 3) family = 0;
    chords = chords == 4 ? 4 : 3;
    return tables().table[family][minor ? 1 : 0][chords - 3].data();
}

int progression_pattern_count(int family, bool minor, int chords) {
    if (family < 0 || family > 3) family = 0;
    chords = chords == 4 ? 4 : 3;
    return static_cast<int>((tables().table[family][minor ? 1 : 0][chords - 3].size() - 1) / chords);
}
