/*
 * Turns the weights, mute marks and solo marks of grooves, transitions and riffs into tables that
 * a single random number can look up. build_style_pools walks the store and calls the groove,
 * transition and riff builders; each gathers its eligible members and hands them to build_pool,
 * which replaces the old table only once the new one is complete. Entries hold array positions,
 * not ids, so a pool has to be rebuilt after its array changes. Riffs have to be compiled
 * beforehand, since uncompiled ones are left out.
 */
#include "core/styles/style_pools.h"

#include "core/platform/platform_rand.h"
#include "core/styles/style_settings.h"

#include <new>
#include <vector>

namespace {

struct MEMBER {
    uint32_t weight;
    uint16_t index;
};

// Installs a pool built from the members; the old pool stays on every error.
int build_pool(STYLE_POOL& pool, const std::vector<MEMBER>& members, int entries_error, int weight_error) {
    if (members.size() > MAX_POOL_ENTRIES) return entries_error;
    uint32_t total = 0;
    for (const MEMBER& m : members) {
        total += m.weight;
        if (total > POOL_SCALE) return weight_error;  // checked as it grows, so it never overflows
    }
    // Having no eligible member counts as success with an empty pool, and returning here also
    // keeps the division below from seeing a zero total.
    if (total == 0) {
        pool.clear();
        return ERR_NO_ERROR;
    }
    STYLE_POOL fresh;
    const int err = fresh.append(members.size(), entries_error);
    if (err) return err;
    uint32_t running = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        running += members[i].weight;
        // Weights 20 and 60 give thresholds 8191 (20 * 32767 / 80, rounded down) and 32767, so
        // draws 0..8191 pick the first and 8192..32767 the second. The last threshold is exactly
        // POOL_SCALE, which leaves no draw without an entry. The product fits 32 bits because both
        // factors are at most 0x7FFF.
        fresh[i].threshold = static_cast<uint16_t>(running * POOL_SCALE / total);
        fresh[i].index = members[i].index;
    }
    pool = std::move(fresh);
    return ERR_NO_ERROR;
}

// Members of a musician's groove or transition pool.
int build_vorbin_pool(CStyleArray<VORBIN_STYLE, MAX_VORBIN_STYLES>& array, STYLE_POOL& pool, uint32_t forced_id,
                      int entries_error, int weight_error) {
    // Solo marks are collected over the whole array first, because one marked element shuts out
    // the unmarked ones before it as well as after it.
    bool solo_flags = false;
    for (const VORBIN_STYLE& v : array)
        if (v.flags & VORBIN_SOLO) solo_flags = true;
    // A musician without elements has solo mode off; it has nothing to choose either way.
    const bool solo = !array.empty() && (forced_id != 0 || solo_flags);

    std::vector<MEMBER> members;
    try {
        for (std::size_t i = 0; i < array.count(); ++i) {
            const VORBIN_STYLE& v = array[i];
            if (!v.riffs.data()) continue;
            // The array holds at most 65535 elements, so the largest index is 65534 and cannot be
            // mistaken for NO_POOL_INDEX.
            const uint16_t index = static_cast<uint16_t>(i);
            if (solo && forced_id != 0) {
                // A forced id overrides weight, mute and solo marks; if this array does not hold
                // it, the pool comes out empty.
                if (v.id == forced_id && has_playable_riffs(&v)) members.push_back({FORCED_ITEM_WEIGHT, index});
            } else if (solo) {
                // Solo wins over mute, and a solo element of weight 0 takes the default weight so
                // that it can still be drawn.
                if ((v.flags & VORBIN_SOLO) && has_playable_riffs(&v))
                    members.push_back({v.weight ? v.weight : setting_default_weight(), index});
            } else if (v.weight != 0 && !(v.flags & VORBIN_MUTED) && has_playable_riffs(&v)) {
                members.push_back({v.weight, index});
            }
        }
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    }
    return build_pool(pool, members, entries_error, weight_error);
}

}  // namespace

// A solo riff counts even when it is muted or has weight 0, matching build_riff_pool. Events and
// the compiled bit are not looked at, so a riff pool can still come out empty after a result of 1.
int has_playable_riffs(const VORBIN_STYLE* v) {
    if (!v || !v->riffs.data() || v->riffs.empty()) return 0;
    bool all_muted = true, weighted_unmuted = false;
    for (const RIFF& r : v->riffs) {
        if (r.flags2 & RIFF_F2_SOLO) return 1;
        const bool muted = (r.flags2 & RIFF_F2_MUTED) != 0;
        if (!muted) all_muted = false;
        if (!muted && r.weight != 0) weighted_unmuted = true;
    }
    return !all_muted && weighted_unmuted ? 1 : 0;
}

int build_groove_pool(MUSICIAN_STYLE& m, uint32_t forced_vorbin_style_id) {
    return build_vorbin_pool(m.grooves, m.groove_pool, forced_vorbin_style_id,
                             ERR_MAX_GROOVE_STYLE_POOL_ENTRIES_EXCEEDED, ERR_MAX_GROOVE_STYLE_POOL_WEIGHT_SUM_EXCEEDED);
}

int build_trans_pool(MUSICIAN_STYLE& m, uint32_t forced_vorbin_style_id) {
    return build_vorbin_pool(m.transitions, m.trans_pool, forced_vorbin_style_id,
                             ERR_MAX_TRANS_STYLE_POOL_ENTRIES_EXCEEDED, ERR_MAX_TRANS_STYLE_POOL_WEIGHT_SUM_EXCEEDED);
}

int build_riff_pool(VORBIN_STYLE& v, uint32_t forced_riff_id) {
    bool solo_flags = false;
    for (const RIFF& r : v.riffs)
        if (r.flags2 & RIFF_F2_SOLO) solo_flags = true;
    const bool solo = forced_riff_id != 0 || solo_flags;

    std::vector<MEMBER> members;
    try {
        for (std::size_t i = 0; i < v.riffs.count(); ++i) {
            const RIFF& r = v.riffs[i];
            // An edit that clears the compiled bit therefore takes the riff out of the next pool
            // built, even if it is forced or solo.
            if (!r.events.data() || !(r.flags1 & RIFF_F1_COMPILED)) continue;
            const uint16_t index = static_cast<uint16_t>(i);
            if (solo && forced_riff_id != 0) {
                if (r.id == forced_riff_id) members.push_back({FORCED_ITEM_WEIGHT, index});
            } else if (solo) {
                if (r.flags2 & RIFF_F2_SOLO) members.push_back({r.weight ? r.weight : setting_default_weight(), index});
            } else if (r.weight != 0 && !(r.flags2 & RIFF_F2_MUTED)) {
                members.push_back({r.weight, index});
            }
        }
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    }
    return build_pool(v.riff_pool, members, ERR_MAX_MAJOR_CHORD_POOL_ENTRIES_EXCEEDED,
                      ERR_MAX_MAJOR_CHORD_POOL_WEIGHT_SUM_EXCEEDED);
}

// Stops at the first failure: pools built before it are already the new ones, later ones are still
// the old ones, and `where` is written only then.
bool build_style_pools(ISR_SONG& store, const STYLE_POOL_RESTRICTION& restriction, STYLE_POOL_FAILURE& where) {
    for (std::size_t b = 0; b < store.band_styles.count(); ++b) {
        BAND_STYLE& band = store.band_styles[b];
        for (std::size_t mi = 0; mi < band.musicians.count(); ++mi) {
            MUSICIAN_STYLE& m = band.musicians[mi];
            // A musician restriction leaves the other musicians composing normally.
            STYLE_POOL_RESTRICTION r = restriction;
            // Drops the groove and riff ids too, otherwise the other musicians would search for
            // ids they do not have and end up with empty pools.
            if (r.musician_id != 0 && m.id != r.musician_id) r = STYLE_POOL_RESTRICTION{};

            auto fail = [&](uint16_t vorbin, uint16_t kind, int code) {
                where = STYLE_POOL_FAILURE{static_cast<uint16_t>(b), static_cast<uint16_t>(mi), vorbin, 0xFFFF,
                                             kind, static_cast<uint32_t>(code)};
                return false;
            };
            if (int e = build_groove_pool(m, r.vorbin_style_id)) return fail(0xFFFF, 0, e);
            if (int e = build_trans_pool(m, r.vorbin_style_id)) return fail(0xFFFF, 1, e);
            for (std::size_t k = 0; k < m.grooves.count(); ++k)
                if (int e = build_riff_pool(m.grooves[k], r.riff_id)) return fail(static_cast<uint16_t>(k), 0, e);
            for (std::size_t k = 0; k < m.transitions.count(); ++k)
                if (int e = build_riff_pool(m.transitions[k], r.riff_id)) return fail(static_cast<uint16_t>(k), 1, e);
        }
    }
    return true;
}

// Relies on the thresholds rising through the pool. A value above 0x7FFF would find no entry even
// in a filled pool.
uint16_t pick_from_style_pool(const STYLE_POOL& pool, int r) {
    for (const STYLE_POOL_ENTRY& e : pool)
        if (e.threshold >= r) return e.index;
    return NO_POOL_INDEX;
}

uint16_t draw_from_style_pool(const STYLE_POOL& pool) { return pick_from_style_pool(pool, plat::rand()); }
