// The engine's messages on their way to the windows: posting from an engine thread
// never allocates, a full queue drops and counts, and activating a song window points
// the engine's notifications at it.
#include "core/app/CEngineMessageQueue.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/CSongWindowView.h"
#include "gui/base/engine_messages.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "core/midi/sequencer_binding.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "core/song/song_engine.h"

#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/panel.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

// Allocation fails on a thread that asks for it, so a poster that allocated would be caught.
namespace {
thread_local bool t_allocation_fails = false;
std::atomic<int> g_failed_allocations{0};

void* allocate(std::size_t n) {
    if (t_allocation_fails) {
        ++g_failed_allocations;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms too, or their blocks would come from another allocator than frees them.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

struct Receiver {
    wxPanel* window = new wxPanel(g_main_frame);
    plat::WindowHandle handle = register_engine_window(window);
    std::vector<uint32_t> messages;
    Receiver() {
        window->Bind(EVT_ENGINE_MESSAGE, [this](CEngineMessageEvent& e) { messages.push_back(e.message()); });
    }
    ~Receiver() { window->Destroy(); }
};

}  // namespace

TEST(EnginePoster, PostingFromAnEngineThreadNeverAllocates) {
    Receiver receiver;
    constexpr int COUNT = 500;
    int refused = 0, threw = 0;
    std::thread engine([&] {
        t_allocation_fails = true;
        for (int i = 0; i < COUNT; ++i) {
            try {
                if (!plat::post_message(receiver.handle, 3336, static_cast<plat::WParam>(i), 0)) ++refused;
            } catch (const std::bad_alloc&) {
                ++threw;
            }
        }
        t_allocation_fails = false;
    });
    engine.join();
    EXPECT_EQ(g_failed_allocations.load(), 0);
    EXPECT_EQ(threw, 0);
    EXPECT_EQ(refused, 0);
    // One wake-up brings the whole batch, in order.
    ASSERT_TRUE(gui_test::pump_until([&] { return receiver.messages.size() == COUNT; }));
}

TEST(EnginePoster, AFullQueueDropsAndCountsTheRest) {
    Receiver receiver;
    const uint64_t dropped_before = engine_messages_dropped();
    const int over = 7;
    int accepted = 0;
    std::thread engine([&] {
        for (size_t i = 0; i < CEngineMessageQueue::CAPACITY + over; ++i)
            accepted += plat::post_message(receiver.handle, 3336, 0, 0);
    });
    engine.join();
    EXPECT_EQ(accepted, static_cast<int>(CEngineMessageQueue::CAPACITY));
    EXPECT_EQ(engine_messages_dropped() - dropped_before, static_cast<uint64_t>(over));
    ASSERT_TRUE(gui_test::pump_until([&] { return receiver.messages.size() == CEngineMessageQueue::CAPACITY; }));
    // Emptied, it takes messages again.
    ASSERT_TRUE(plat::post_message(receiver.handle, 3332, 0, 0));
    EXPECT_TRUE(gui_test::pump_until([&] { return receiver.messages.back() == 3332; }));
}

namespace {
std::vector<std::pair<uint8_t, uint8_t>> g_sent;   // (status, first data byte)
}

// The engine tells the song window that was activated last, while stopped, that its
// state changed; and the song's instruments are set up on their ports.
TEST(EnginePoster, ActivatingASongWindowPointsTheEngineAtIt) {
    CMainApp& app = wxGetApp();
    CVorbelDoc* first = app.new_empty_song();
    CVorbelDoc* second = app.new_empty_song();
    ASSERT_TRUE(first && second);
    for (CVorbelDoc* doc : {first, second}) gui_test::settle_song_windows(doc);
    int patch = 5;
    for (CVorbelDoc* doc : {first, second}) {
        CSongTrack* t = doc->song().m_tracks.get_at(0);
        t->m_kind = TRACK_KIND_MIDI;
        t->m_channel = 2;
        t->m_patch = static_cast<uint8_t>(patch++);
    }
    const SONG_ENGINE_TAP saved_tap = g_song_engine_tap;
    g_song_engine_tap.midi_msg = [](uint8_t, const EVENT32& ev) { g_sent.emplace_back(ev.status, ev.data1); };
    auto window_of = [](CVorbelDoc* doc) { return dynamic_cast<CSongWindowView*>(doc->find_tracks_view()); };
    std::vector<CVorbelDoc*> told;
    for (CVorbelDoc* doc : {first, second})
        window_of(doc)->GetFrame()->Bind(EVT_ENGINE_MESSAGE, [&told, doc](CEngineMessageEvent& e) {
            if (e.message() == WM_SEQ_ISR_STATE_CHANGE) told.push_back(doc);
        });
    for (CVorbelDoc* active : {first, second, first}) {
        told.clear();
        g_sent.clear();
        window_of(active)->Activate(true);
        gui_test::pump_until_idle();
        ASSERT_EQ(app.get_active_document(), active);
        const uint8_t program = active->song().m_tracks.get_at(0)->m_patch;
        EXPECT_NE(std::find(g_sent.begin(), g_sent.end(), std::make_pair(uint8_t{0xC2}, program)), g_sent.end());
        seq32_start_playback(0);
        seq32_stop_playback();
        ASSERT_TRUE(gui_test::pump_until([&] { return told.size() == 2; }));
        EXPECT_EQ(told, (std::vector<CVorbelDoc*>{active, active}));
    }
    g_song_engine_tap = saved_tap;
    for (CVorbelDoc* doc : {first, second}) app.doc_manager()->CloseDocument(doc, true);
}
