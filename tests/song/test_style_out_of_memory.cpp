// Runs style store operations with the allocator failing at each allocation in turn:
// every failure must come back as ERR_OUT_OF_MEMORY with the store's shape as it was
// and its ids still unique.
#include "style_ops_fixture.h"

#include "core/styles/style_pools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>

namespace {

// Allocations left before the next one fails; negative: never fail.
thread_local long g_allocations_left = -1;

}  // namespace

// The counter stops at zero instead of going below it, so once one allocation has failed the later
// ones fail too, until the test sets the counter negative again. With the counter at 2, two
// allocations succeed and the third throws.
void* operator new(std::size_t size) {
    if (g_allocations_left == 0) throw std::bad_alloc();
    if (g_allocations_left > 0) --g_allocations_left;
    // malloc may return null for a size of zero, and that null would be taken for exhausted
    // memory, so a request for nothing asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms too: otherwise a sanitizer's own allocator serves them, and their
// memory reaches the free above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using styleops::build_store;
using styleops::expect_store_invariants;

// The shape of the store: what an operation that failed must not have changed.
std::string shape(CSong& song) {
    // Building this text allocates as well, so it may run only while the counter is negative. The
    // test takes it before arming the counter and again after disarming it.
    std::string s;
    for (BAND_STYLE& b : song.m_isr_song->band_styles) {
        s += "B" + std::string(b.name) + "(";
        for (MUSICIAN_STYLE& m : b.musicians) {
            s += "M" + std::to_string(m.groove_pool_count()) + "(";
            // The bar after each array keeps the two apart: a groove that ended up among the
            // transitions would give a different text even with its riffs unchanged.
            for (auto* array : {&m.grooves, &m.transitions}) {
                for (VORBIN_STYLE& v : *array) {
                    s += "V" + std::to_string(v.riff_pool_count()) + "(";
                    for (RIFF& r : v.riffs) s += "R" + std::to_string(r.event_count());
                    s += ")";
                }
                s += "|";
            }
            s += ")";
        }
        s += ")";
    }
    for (VOICING_TABLE& t : song.m_isr_song->voicing_tables) s += "T" + std::string(t.name);
    return s;
}

TEST(StyleOutOfMemory, FailedOperationsLeaveTheStoreAsItWas) {
    using Op = std::function<int(CSong&)>;
    struct Case {
        const char* name;
        Op op;
    } cases[] = {
        {"merge a band style copy",
         [](CSong& s) { return s.insert_band_style_copy(s.m_isr_song->band_styles[0], 1, nullptr, false); }},
        {"duplicate a musician", [](CSong& s) { return s.duplicate_musician(&s.m_isr_song->band_styles[1], 0, 0, nullptr); }},
        {"paste a groove",
         [](CSong& s) {
             return s.insert_vorbin_style_copy(&s.m_isr_song->band_styles[1].musicians[1],
                                               s.m_isr_song->band_styles[0].musicians[0].grooves[1], 0, false, nullptr,
                                               false);
         }},
        {"add band styles", [](CSong& s) { return s.add_band_styles(3); }},
        {"copy a voicing table", [](CSong& s) { return s.copy_voicing_table(0, "Copy"); }},
        {"build a riff pool",
         [](CSong& s) {
             VORBIN_STYLE& g = s.m_isr_song->band_styles[1].musicians[0].grooves[1];
             // The flag is set while the counter is already running, but it is not part of the
             // shape. Only riff and event counts are compared, so this change does not show up as
             // a difference.
             for (RIFF& r : g.riffs) r.flags1 |= RIFF_F1_COMPILED;
             return s.build_riff_pool(&g);
         }},
    };
    for (const Case& c : cases) {
        int failures = 0;
        for (long k = 0;; ++k) {
            // Each pass builds a fresh song, so what one failure leaves behind cannot influence
            // the next k.
            CSong song;
            build_store(song);
            ASSERT_EQ(song.add_voicing_table("Table"), 0);
            ASSERT_EQ(song.add_voicing(&song.m_isr_song->voicing_tables[0].banks[3]), 0);
            const std::string before = shape(song);
            // Armed last and disarmed straight after the call: the set-up, the strings and the
            // test macros allocate too and must not use up the count.
            g_allocations_left = k;
            const int result = c.op(song);
            // Zero left means the operation asked for at least k allocations. If it needed exactly
            // k, none failed: it returns 0 and the pass is skipped below. The first pass that ends
            // with some left over ends the loop.
            const bool failed_inside = g_allocations_left == 0;
            g_allocations_left = -1;
            if (!failed_inside) {
                EXPECT_EQ(result, 0) << c.name;
                break;
            }
            ++failures;
            if (result == 0) continue;  // the failure hit a step that does not change the store
            EXPECT_EQ(result, ERR_OUT_OF_MEMORY) << c.name << " failing allocation " << k;
            EXPECT_EQ(shape(song), before) << c.name << " failing allocation " << k;
            expect_store_invariants(song, std::string(c.name) + " failing allocation " + std::to_string(k));
            // Stops an operation that keeps returning an error however many allocations it is
            // granted; otherwise the loop would have no end.
            ASSERT_LT(k, 100000) << c.name;
        }
        EXPECT_GT(failures, 0) << c.name << " never allocated";
    }
}

}  // namespace
