/*
 * Checks how messages reach registered windows through a replaceable poster, and how a hook takes
 * over message boxes. register_window turns a pointer into a handle; post_message passes messages
 * for a live handle to the function given to set_poster, here queue_poster, which stores them in a
 * Queue. Poster and hook are shared by the whole process, so they are taken out again after use.
 * Two tests post from several threads while windows or posters change.
 */
#include "core/platform/platform_post.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Posted {
    plat::WindowHandle wnd;
    uint32_t msg;
    plat::WParam wp;
    plat::LParam lp;
};

// The lock guards items against posts from several threads. With accept off, the poster refuses
// messages as a failing queue would.
struct Queue {
    std::mutex lock;
    std::vector<Posted> items;
    bool accept = true;
};

// ctx is the pointer given to set_poster along with the function. Returning false makes
// post_message report failure to its caller.
bool queue_poster(void* ctx, plat::WindowHandle wnd, uint32_t msg, plat::WParam wp, plat::LParam lp) {
    auto* q = static_cast<Queue*>(ctx);
    std::lock_guard guard(q->lock);
    if (!q->accept) return false;
    q->items.push_back({wnd, msg, wp, lp});
    return true;
}

class PostTest : public ::testing::Test {
protected:
    void SetUp() override { plat::set_poster(&queue_poster, &queue); }
    // The queue is destroyed with the fixture after TearDown, so the poster that holds its address
    // has to go first.
    void TearDown() override { plat::set_poster(nullptr, nullptr); }
    Queue queue;
};

TEST_F(PostTest, DeliversToRegisteredWindowsAndDropsOthers) {
    // The variables serve only as distinct addresses; nothing is read through them.
    int window_a = 0, window_b = 0;
    const plat::WindowHandle a = plat::register_window(&window_a);
    const plat::WindowHandle b = plat::register_window(&window_b);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(plat::window_from_handle(a), &window_a);
    EXPECT_EQ(plat::window_from_handle(b), &window_b);

    EXPECT_TRUE(plat::post_message(a, 1871, 7, -3));
    EXPECT_TRUE(plat::post_message(b, 3315, 0, 42));
    EXPECT_FALSE(plat::post_message(0, 1, 0, 0));
    // Differs from a live handle in a single bit.
    EXPECT_FALSE(plat::post_message(a ^ 0x1000u, 1, 0, 0));   // never registered

    plat::unregister_window(a);
    EXPECT_FALSE(plat::post_message(a, 4945, 0, 0));
    EXPECT_EQ(plat::window_from_handle(a), nullptr);
    plat::unregister_window(a);   // twice is harmless

    // A new window never inherits a stale handle, even when it takes the freed place.
    int window_c = 0;
    const plat::WindowHandle c = plat::register_window(&window_c);
    EXPECT_NE(c, a);
    EXPECT_FALSE(plat::post_message(a, 1, 0, 0));

    // Two items for two accepted posts: the refused ones did not get as far as the poster.
    ASSERT_EQ(queue.items.size(), 2u);
    EXPECT_EQ(queue.items[0].wnd, a);
    EXPECT_EQ(queue.items[0].msg, 1871u);
    EXPECT_EQ(queue.items[0].wp, 7u);
    EXPECT_EQ(queue.items[0].lp, -3);
    EXPECT_EQ(queue.items[1].wnd, b);
    EXPECT_EQ(queue.items[1].lp, 42);
    plat::unregister_window(b);
    plat::unregister_window(c);
}

TEST_F(PostTest, WithoutPosterOrWhenThePosterRefusesThePostFails) {
    int window = 0;
    const plat::WindowHandle w = plat::register_window(&window);
    queue.accept = false;
    EXPECT_FALSE(plat::post_message(w, 1, 0, 0));
    // The window is still registered, so this time the failure comes from the missing poster
    // alone.
    plat::set_poster(nullptr, nullptr);
    EXPECT_FALSE(plat::post_message(w, 1, 0, 0));
    plat::unregister_window(w);
}

TEST_F(PostTest, PostsFromOtherThreadsWhileWindowsComeAndGo) {
    int window = 0;
    const plat::WindowHandle keep = plat::register_window(&window);
    std::atomic<bool> stop{false};
    std::atomic<int> accepted{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < 3; ++t)
        posters.emplace_back([&] {
            // The window stays registered throughout, so each post must be accepted: 3 threads
            // times 20000 gives 60000. Setting stop does not cut this loop short; it only ends the
            // waiting after it.
            for (int i = 0; i < 20000; ++i)
                if (plat::post_message(keep, 2, static_cast<plat::WParam>(i), 0)) ++accepted;
            while (!stop.load()) std::this_thread::yield();
        });
    // The user-interface side registers and drops windows meanwhile.
    for (int i = 0; i < 2000; ++i) {
        const plat::WindowHandle w = plat::register_window(&window);
        ASSERT_NE(w, 0u);
        // Lands in the queue too but is not counted in accepted.
        plat::post_message(w, 3, 0, 0);
        plat::unregister_window(w);
    }
    stop = true;
    for (auto& t : posters) t.join();
    EXPECT_EQ(accepted.load(), 60000);
    plat::unregister_window(keep);
}

TEST_F(PostTest, ReplacingThePosterWhileOtherThreadsPost) {
    // Every replaced poster is freed (the leak sanitizer sees any that is not), and never
    // while a post may still be calling it (the address sanitizer sees that).
    int window = 0;
    const plat::WindowHandle w = plat::register_window(&window);
    Queue others[2];
    plat::set_poster(&queue_poster, &others[1]);  // the posts below never reach `queue`
    std::atomic<bool> stop{false};
    std::vector<std::thread> posters;
    for (int t = 0; t < 3; ++t)
        posters.emplace_back([&] {
            while (!stop.load()) plat::post_message(w, 2, 0, 0);
        });
    // Both posters share one function and differ in context, so each round swaps the Queue that
    // the running threads post to.
    for (int i = 0; i < 3000; ++i) plat::set_poster(&queue_poster, &others[i % 2]);
    stop = true;
    for (auto& t : posters) t.join();
    // Done after the joins, so no late post can land in queue and exactly one item is expected.
    plat::set_poster(&queue_poster, &queue);
    EXPECT_TRUE(plat::post_message(w, 5, 0, 0));
    ASSERT_EQ(queue.items.size(), 1u);
    EXPECT_EQ(queue.items[0].msg, 5u);
    plat::unregister_window(w);
}

// The hook is a plain function without a context pointer, so its record has to be global.
std::vector<std::string> g_boxes;
int recording_box(const std::string& caption, const std::string& text, int kind) {
    g_boxes.push_back(caption + "|" + text + "|" + std::to_string(kind));
    return 7;
}

TEST(MessageBox, DefaultAnswersOkAndTheHookTakesOver) {
    // Without a hook the text goes to stderr, where the test can capture it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(plat::message_box("VORBEL Rozavediradi", "Unable to stop timer", plat::BOX_WARNING),
              plat::MB_OK_RESULT);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to stop timer"), std::string::npos);

    g_boxes.clear();
    plat::set_message_box_hook(&recording_box);
    EXPECT_EQ(plat::message_box("C", "T", plat::BOX_ERROR), 7);
    // Left in place, the recorder would answer the boxes of later tests as well.
    plat::set_message_box_hook(nullptr);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "C|T|2");
}

}  // namespace
