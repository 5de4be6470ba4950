#include "core/platform/platform_post.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

namespace plat {
namespace {

// Window handles live in a fixed table so that post_message, called on the timer
// and input threads, only reads atomics: it never waits for the user-interface
// thread registering or unregistering a window. A handle is its slot index in the
// low bits and a per-slot generation above, so a stale handle never matches a new
// window that reuses the slot.
constexpr uint32_t SLOT_BITS = 12;
constexpr uint32_t SLOT_COUNT = 1u << SLOT_BITS;
constexpr uint32_t SLOT_MASK = SLOT_COUNT - 1;

struct WindowSlot {
    std::atomic<WindowHandle> handle{0};   // 0 when free
    std::atomic<void*> window{nullptr};
    uint32_t generation = 0;               // guarded by g_register_mutex
};

std::array<WindowSlot, SLOT_COUNT> g_slots;
std::mutex g_register_mutex;   // serialises registering and unregistering only
uint32_t g_next_slot = 0;      // guarded by g_register_mutex

struct Poster {
    PosterFn fn;
    void* ctx;
};
// A replaced poster may still be running on another thread. Each post counts itself
// in the reader count of the current epoch; set_poster flips the epoch and frees the old
// poster once the readers of the old epoch are gone. Posts that start after the flip see
// the new poster, so the wait is short and never starved, and posts never block.
std::atomic<const Poster*> g_poster{nullptr};
std::atomic<uint32_t> g_poster_epoch{0};
std::atomic<uint32_t> g_poster_readers[2] = {};
std::mutex g_poster_mutex;   // serialises replacing only

int stderr_box(const std::string& caption, const std::string& text, int /*kind*/) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return MB_OK_RESULT;
}
std::atomic<MessageBoxFn> g_box_hook{nullptr};

}  // namespace

WindowHandle register_window(void* window) {
    std::lock_guard lock(g_register_mutex);
    for (uint32_t n = 0; n < SLOT_COUNT; ++n) {
        const uint32_t index = (g_next_slot + n) & SLOT_MASK;
        WindowSlot& slot = g_slots[index];
        if (slot.handle.load(std::memory_order_acquire) != 0) continue;
        // Generations wrap within 20 bits and start at 1, so a handle is never 0.
        slot.generation = (slot.generation % ((1u << (32 - SLOT_BITS)) - 1)) + 1;
        const WindowHandle h = (slot.generation << SLOT_BITS) | index;
        slot.window.store(window, std::memory_order_relaxed);
        slot.handle.store(h, std::memory_order_release);
        g_next_slot = (index + 1) & SLOT_MASK;
        return h;
    }
    return 0;   // table full
}

void unregister_window(WindowHandle wnd) {
    if (wnd == 0) return;
    std::lock_guard lock(g_register_mutex);
    WindowSlot& slot = g_slots[wnd & SLOT_MASK];
    if (slot.handle.load(std::memory_order_relaxed) != wnd) return;
    slot.handle.store(0, std::memory_order_release);
    slot.window.store(nullptr, std::memory_order_release);
}

void* window_from_handle(WindowHandle wnd) {
    if (wnd == 0) return nullptr;
    const WindowSlot& slot = g_slots[wnd & SLOT_MASK];
    if (slot.handle.load(std::memory_order_acquire) != wnd) return nullptr;
    void* window = slot.window.load(std::memory_order_acquire);
    // The slot may have been freed (and even reused) between the two reads.
    if (slot.handle.load(std::memory_order_acquire) != wnd) return nullptr;
    return window;
}

void set_poster(PosterFn fn, void* ctx) {
    std::lock_guard lock(g_poster_mutex);
    const Poster* old = g_poster.exchange(fn ? new Poster{fn, ctx} : nullptr);
    // A post that read `old` counted itself under the epoch before this flip.
    const uint32_t old_epoch = g_poster_epoch.fetch_add(1);
    while (g_poster_readers[old_epoch & 1].load() != 0) std::this_thread::yield();
    delete old;
}

bool post_message(WindowHandle wnd, uint32_t msg, WParam wp, LParam lp) {
    if (wnd == 0) return false;
    if (g_slots[wnd & SLOT_MASK].handle.load(std::memory_order_acquire) != wnd) return false;
    // Count in the epoch that is still current once counted: a post held up between
    // reading the epoch and counting itself must not count in a slot a later
    // set_poster no longer waits for.
    uint32_t epoch = g_poster_epoch.load();
    for (;;) {
        g_poster_readers[epoch & 1].fetch_add(1);
        const uint32_t now = g_poster_epoch.load();
        if (now == epoch) break;
        g_poster_readers[epoch & 1].fetch_sub(1);
        epoch = now;
    }
    std::atomic<uint32_t>& readers = g_poster_readers[epoch & 1];
    const Poster* poster = g_poster.load();
    const bool posted = poster != nullptr && poster->fn(poster->ctx, wnd, msg, wp, lp);
    readers.fetch_sub(1);
    return posted;
}

void set_message_box_hook(MessageBoxFn fn) { g_box_hook.store(fn, std::memory_order_release); }

int message_box(const std::string& caption, const std::string& text, int kind) {
    MessageBoxFn fn = g_box_hook.load(std::memory_order_acquire);
    return fn ? fn(caption, text, kind) : stderr_box(caption, text, kind);
}

}  // namespace plat
