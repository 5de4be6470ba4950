#include "core/styles/default_voicings.h"

#include "core/base/error_codes.h"
#include "core/model/chord_types.h"
#include "core/styles/voicing_tables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Pattern = std::vector<int>;

// Degrees of a chord type's seven-degree scale.
enum { DEG_ROOT, DEG_9, DEG_3, DEG_11, DEG_5, DEG_13, DEG_7 };

// A chord's tones within one octave above the root: the basic chord (root, third or
// suspension, fifth, sixth or seventh) and the tensions (9, 11, 13) that sound best
// an octave up.
struct CHORD_TONES {
    Pattern basic;
    Pattern tensions;
};

CHORD_TONES split_chord_tones(const CHORD_TYPE_INFO& info) {
    const auto has = [&](int degree) { return info.chord_tone[degree] != 0; };
    CHORD_TONES tones;
    for (int d = DEG_ROOT; d <= DEG_7; ++d) {
        if (!has(d)) continue;
        bool tension = false;
        // A second or fourth without a third is a suspension and stays low; a sixth
        // without a seventh is the added sixth. A raised fourth is always the #11.
        if (d == DEG_9) tension = has(DEG_3) || has(DEG_7);
        else if (d == DEG_11) tension = has(DEG_3) || info.scale[d] == 6;
        else if (d == DEG_13) tension = has(DEG_7);
        (tension ? tones.tensions : tones.basic).push_back(info.scale[d]);
    }
    std::sort(tones.basic.begin(), tones.basic.end());
    std::sort(tones.tensions.begin(), tones.tensions.end());
    return tones;
}

// Adds a tension to a rising pattern, an octave higher while it would rub against a
// neighbour a semitone or less away.
void add_clear_of_neighbours(Pattern& p, int note) {
    while (std::any_of(p.begin(), p.end(), [&](int n) { return std::abs(n - note) <= 1; })) note += 12;
    p.insert(std::upper_bound(p.begin(), p.end(), note), note);
}

struct VOICING_PLAN {
    Pattern pattern;
    int restart;
};

std::vector<VOICING_PLAN> plan_voicings(const CHORD_TONES& t) {
    std::vector<VOICING_PLAN> plans;
    // Over a major seventh the root is left to the bass: played by a chord instrument
    // it lands a semitone or a minor ninth above the seventh, in its own voicing or in
    // another instrument's.
    const bool major_seventh = std::find(t.basic.begin(), t.basic.end(), 11) != t.basic.end();
    const Pattern basic(t.basic.begin() + (major_seventh ? 1 : 0), t.basic.end());
    const std::size_t n = basic.size();

    // Root position (the third, over a major seventh) with the tensions an octave up:
    // every chord tone once.
    Pattern full = basic;
    for (int x : t.tensions) full.push_back(x + 12);
    plans.push_back({full, 0});

    if (t.tensions.empty()) {
        // Close inversions of a plain chord.
        for (std::size_t i = 1; i < n && i <= 2; ++i) {
            Pattern inv(basic.begin() + static_cast<std::ptrdiff_t>(i), basic.end());
            for (std::size_t k = 0; k < i; ++k) inv.push_back(basic[k] + 12);
            plans.push_back({inv, 0});
        }
    }

    // Open voicing over the root (the second chord tone raised an octave, as in a
    // drop voicing), the tensions above; the root is not repeated upward.
    Pattern open;
    if (n >= 3) {
        open.push_back(basic[0]);
        open.insert(open.end(), basic.begin() + 2, basic.end());
        open.push_back(basic[1] + 12);
    } else {
        open = {basic[0], basic.back(), basic[0] + 12};
    }
    for (int x : t.tensions) add_clear_of_neighbours(open, x + 12);
    plans.push_back({open, 1});

    if (!t.tensions.empty() && n >= 2) {
        // Rootless voicings: from the third up, and from the middle of that up.
        const Pattern rootless(full.begin() + (major_seventh ? 0 : 1), full.end());
        plans.push_back({rootless, 0});
        const std::size_t half = rootless.size() / 2;
        Pattern upper(rootless.begin() + static_cast<std::ptrdiff_t>(half), rootless.end());
        for (std::size_t k = 0; k < half; ++k) add_clear_of_neighbours(upper, rootless[k] + 12);
        plans.push_back({upper, 0});
    }

    // Identical shapes add nothing to a bank.
    std::vector<VOICING_PLAN> unique;
    for (const VOICING_PLAN& p : plans) {
        const bool seen = std::any_of(unique.begin(), unique.end(), [&](const VOICING_PLAN& u) {
            return u.pattern == p.pattern && u.restart == p.restart;
        });
        if (!seen && p.pattern.size() <= static_cast<std::size_t>(VOICING_PATTERN_MAX)) unique.push_back(p);
    }
    return unique;
}

int add_planned_voicing(VOICING_BANK& bank, const VOICING_PLAN& plan) {
    if (const int err = add_voicing(&bank)) return err;
    VOICING& v = bank.voicings.back();
    v.pattern_length = static_cast<uint8_t>(plan.pattern.size());
    for (std::size_t i = 0; i < plan.pattern.size(); ++i) v.pattern[i] = static_cast<uint8_t>(plan.pattern[i]);
    v.restart_index = static_cast<uint8_t>(plan.restart);
    fit_voicing_octave(v);
    return ERR_NO_ERROR;
}

}  // namespace

int build_default_voicings(VOICING_TABLE& table) {
    for (int type = 0; type < VOICING_BANKS_PER_TABLE; ++type) {
        VOICING_BANK& bank = table.banks[type];
        bank.voicings.clear();
        std::memset(bank.chord_specific, 255, sizeof bank.chord_specific);
        for (const VOICING_PLAN& plan : plan_voicings(split_chord_tones(chord_type_table[type])))
            if (const int err = add_planned_voicing(bank, plan)) return err;
    }
    return ERR_NO_ERROR;
}
