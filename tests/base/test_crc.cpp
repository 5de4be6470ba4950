/*
 * Checks the 16-bit and 32-bit CRC classes against published check values, then the threaded form
 * of the 32-bit one. Called without windows, compute_block and compute_file return the CRC
 * directly. Called with a progress bar and a parent window, they return a thread handle, and a
 * worker posts its progress and finally the CRC. The threaded tests install a poster that records
 * those messages, wait for the closing one and only then inspect the record.
 */
#include "core/base/CCrc16.h"
#include "core/base/CCrc32.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// The customary input for CRC check values. Callers pass length 9, which leaves out the
// terminating zero.
const char kCheck[] = "123456789";

TEST(Crc16, DefaultsGiveX25CheckValueBothWays) {
    CCrc16 crc;
    EXPECT_EQ(crc.compute(kCheck, 9), 0x906E);
    EXPECT_EQ(crc.finish(), 0x906E);  // the register is left as it was
    // The table has to be built before compute_with_table is used, and built again after the model
    // changes, since its entries derive from the polynomial.
    crc.build_table();
    EXPECT_EQ(crc.compute_with_table(kCheck, 9), 0x906E);
}

TEST(Crc16, OtherPublishedModels) {
    struct Model {
        const char* name;
        uint16_t poly, init, xorout;
        bool reflected;
        uint16_t check;
    };
    // Neighbouring rows isolate one parameter: the first two differ only in the initial value,
    // XMODEM and KERMIT only in reflection. ARC brings in another polynomial.
    const Model models[] = {
        {"CCITT-FALSE", 0x1021, 0xFFFF, 0x0000, false, 0x29B1},
        {"XMODEM", 0x1021, 0x0000, 0x0000, false, 0x31C3},
        {"KERMIT", 0x1021, 0x0000, 0x0000, true, 0x2189},
        {"ARC", 0x8005, 0x0000, 0x0000, true, 0xBB3D},
    };
    for (const Model& m : models) {
        SCOPED_TRACE(m.name);
        CCrc16 crc;
        crc.m_polynomial = m.poly;
        crc.m_initial = m.init;
        crc.m_final_xor = m.xorout;
        // One flag serves both directions because each model listed reflects input and output
        // alike.
        crc.m_reflect_input = crc.m_reflect_output = m.reflected;
        EXPECT_EQ(crc.compute(kCheck, 9), m.check);
        crc.build_table();
        EXPECT_EQ(crc.compute_with_table(kCheck, 9), m.check);
    }
}

TEST(Crc16, Reflect) {
    EXPECT_EQ(CCrc16::reflect8(0x01), 0x80);
    // 0xC4 is 11000100; read backwards it is 00100011, or 0x23.
    EXPECT_EQ(CCrc16::reflect8(0xC4), 0x23);
    EXPECT_EQ(CCrc16::reflect16(0x0001), 0x8000);
    EXPECT_EQ(CCrc16::reflect16(0x1021), 0x8408);
}

TEST(Crc32, CheckValueTableAndInvalidInput) {
    CCrc32 crc;
    // In a reflected table, entry 128 is the polynomial itself: seven shifts bring its single set
    // bit down to bit 0, and the eighth shifts it out and applies the polynomial once.
    EXPECT_EQ(crc.table()[128], 0xEDB88320u);
    EXPECT_EQ(crc.table()[1], 0x77073096u);
    EXPECT_EQ(crc.compute_block(kCheck, 9).crc, 0xCBF43926u);
    EXPECT_EQ(crc.compute_block(kCheck, 9).thread_handle, 0u);
    // A null pointer gives no value, whereas a length of zero gives a real CRC of 0. Callers must
    // therefore test for a value and not compare with 0.
    EXPECT_EQ(crc.compute_block(nullptr, 9).crc, std::nullopt);
    EXPECT_EQ(crc.compute_block(kCheck, 0).crc, 0u);   // the CRC of no bytes
    EXPECT_EQ(CCrc32::reflect(0x1, 4), 0x8u);
}

TEST(Crc32, Files) {
    test::TempDir dir;
    CCrc32 crc;
    test::write_file(dir / "check.txt", kCheck);
    test::write_file(dir / "empty", "");
    // Larger than one chunk, so the chunk joins are crossed.
    std::vector<char> big(250000);
    // The bytes repeat only after 256 positions, so a chunk that is skipped, repeated or misplaced
    // is likely to alter the CRC.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    test::write_file(dir / "big", std::string(big.begin(), big.end()));
    EXPECT_EQ(crc.compute_file((dir / "check.txt").string()).crc, 0xCBF43926u);
    EXPECT_EQ(crc.compute_file((dir / "empty").string()).crc, 0u);
    EXPECT_EQ(crc.compute_file((dir / "big").string()).crc, crc.compute_block(big.data(), big.size()).crc);
    // Failures give no CRC at all, never one that a real file could have.
    EXPECT_EQ(crc.compute_file((dir / "missing").string()).crc, std::nullopt);
    EXPECT_EQ(crc.compute_file(dir.path().string()).crc, std::nullopt);
    test::write_file(dir / "locked", "data");
    std::filesystem::permissions(dir / "locked", std::filesystem::perms::none);
    if (!std::ifstream(dir / "locked")) {   // root reads it anyway
        EXPECT_EQ(crc.compute_file((dir / "locked").string()).crc, std::nullopt);
    }
}

struct Posted {
    plat::WindowHandle wnd;
    uint32_t msg;
    plat::WParam wp;
    plat::LParam lp;
};

// Stands in for the window system: it registers two windows and records the messages sent to them.
// The worker thread appends to posted while the test thread waits, so both sides go through
// m_mutex.
class ThreadedCrc : public ::testing::Test {
protected:
    void SetUp() override {
        // The two int members only supply distinct addresses to register as windows.
        bar = plat::register_window(&m_bar_object);
        parent = plat::register_window(&m_parent_object);
        plat::set_poster(&ThreadedCrc::poster, this);
    }
    void TearDown() override {
        // The poster is removed first because its context is this fixture, which is destroyed
        // after TearDown.
        plat::set_poster(nullptr, nullptr);
        plat::unregister_window(bar);
        plat::unregister_window(parent);
    }
    static bool poster(void* ctx, plat::WindowHandle wnd, uint32_t msg, plat::WParam wp, plat::LParam lp) {
        auto* self = static_cast<ThreadedCrc*>(ctx);
        std::lock_guard lock(self->m_mutex);
        self->posted.push_back({wnd, msg, wp, lp});
        self->m_cv.notify_all();
        return true;
    }
    // Returns true once the newest message is WM_CRC_DONE, or false after ten seconds, so a worker
    // that never finishes fails the test instead of hanging it.
    bool wait_done() {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::seconds(10), [&] {
            return !posted.empty() && posted.back().msg == WM_CRC_DONE;
        });
    }
    // Reads posted without the lock, so call it only after wait_done() has returned true.
    std::vector<uint32_t> positions() {
        std::vector<uint32_t> out;
        for (const Posted& p : posted)
            if (p.msg == PBM_SETPOS) out.push_back(static_cast<uint32_t>(p.wp));
        return out;
    }
    plat::WindowHandle bar = 0;
    plat::WindowHandle parent = 0;
    std::vector<Posted> posted;

private:
    int m_bar_object = 0;
    int m_parent_object = 0;
    std::mutex m_mutex;
    std::condition_variable m_cv;
};

TEST_F(ThreadedCrc, BlockReportsProgressAndResultToParent) {
    CCrc32 crc;
    std::vector<uint8_t> block(250000, 0x5A);
    // Computed up front on this thread, because the block is wiped while the worker may still be
    // running.
    const uint32_t expected = *crc.compute_block(block.data(), block.size()).crc;
    const CCrc32::RESULT started = crc.compute_block(block.data(), block.size(), bar, parent);
    EXPECT_EQ(started.crc, std::nullopt);   // the CRC comes later, apart from the handle
    const uint32_t handle = started.thread_handle;
    ASSERT_NE(handle, 0u);
    std::memset(block.data(), 0, block.size());  // the worker has its own copy
    ASSERT_TRUE(wait_done());
    // The first 0 is the initial position; the others are whole percentages, rounded down, at the
    // start of each chunk. Chunks of 102400 bytes, for example, give 0, 40 (102400 of 250000) and
    // 81 (204800 of 250000). No final 100 is posted.
    EXPECT_EQ(positions(), (std::vector<uint32_t>{0, 0, 40, 81}));
    EXPECT_EQ(posted[1].msg, PBM_SETRANGE32);
    EXPECT_EQ(posted[1].lp, 100);
    const Posted& done = posted.back();
    EXPECT_EQ(done.wnd, parent);
    EXPECT_EQ(done.wp, handle);
    // The CRC travels in the message's LParam; the cast restores the unsigned 32-bit value for the
    // comparison.
    EXPECT_EQ(static_cast<uint32_t>(done.lp), expected);
}

TEST_F(ThreadedCrc, EmptyFilePostsOnlyInitialPosition) {
    test::TempDir dir;
    test::write_file(dir / "empty", "");
    CCrc32 crc;
    const CCrc32::RESULT started = crc.compute_file((dir / "empty").string(), bar, parent);
    EXPECT_EQ(started.crc, std::nullopt);
    ASSERT_NE(started.thread_handle, 0u);
    ASSERT_TRUE(wait_done());
    EXPECT_EQ(positions(), (std::vector<uint32_t>{0}));
    EXPECT_EQ(posted.back().wp, started.thread_handle);
    EXPECT_EQ(posted.back().lp, 0);
    const CCrc32::RESULT folder = crc.compute_file(dir.path().string(), bar, parent);   // starts nothing
    EXPECT_EQ(folder.crc, std::nullopt);
    // An empty CRC alone doesn't mean failure in the threaded form. A nonzero handle means the
    // result will be posted, while a zero handle means no message will follow.
    EXPECT_EQ(folder.thread_handle, 0u);
}

// A file that cannot be opened by the worker reports the failure, not the CRC of no bytes.
TEST(Crc32, WorkerOnAFileThatCannotBeOpened) {
    CCrc32 crc;
    auto* job = new CRC32_JOB;
    job->table = crc.table();
    job->path = "/nonexistent/folder/file";
    // Runs the worker function directly on this thread, so the failure can be read from its return
    // value without windows or messages.
    EXPECT_EQ(crc32_worker(job), std::nullopt);
}

}  // namespace
