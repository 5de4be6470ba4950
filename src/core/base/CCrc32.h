#pragma once
// The standard 32-bit CRC (CRC-32/ISO-HDLC: polynomial 0x04C11DB7 reflected, initial
// 0xFFFFFFFF, final complement) over a memory block or a file. With a live progress
// bar the work runs on a worker thread that posts its progress to the bar and the
// result to the bar's parent; the call then returns the worker's handle, and the CRC
// arrives later.
#include "core/platform/platform_post.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// wParam: worker handle, lParam: the CRC, or CRC_FAILED when the file could not be read.
inline constexpr uint32_t WM_CRC_DONE = 0xADB1;
inline constexpr plat::LParam CRC_FAILED = -1;
inline constexpr uint32_t PBM_SETPOS = 0x0402;
inline constexpr uint32_t PBM_SETRANGE32 = 0x0406;

// One computation, owned and freed by the worker.
struct CRC32_JOB {
    const uint32_t* table = nullptr;
    std::string path;              // empty for a block job
    uint8_t* data = nullptr;       // private copy of the block, or null for a file job
    std::size_t length = 0;
    plat::WindowHandle progress_bar = 0;
    plat::WindowHandle parent = 0; // where the result goes
    uint32_t thread_handle = 0;
};

class CCrc32 {
public:
    CCrc32();

    static uint32_t reflect(uint32_t value, int bit_count);
    void update(const void* data, std::size_t length, uint32_t& crc) const;
    const uint32_t* table() const { return m_table; }

    // Without a live progress bar the CRC comes back at once; with one a worker thread
    // computes it and only the worker's handle comes back. A CRC and a handle never
    // share a value: a failure is "no CRC" (and no handle), never a CRC of 0.
    struct RESULT {
        std::optional<uint32_t> crc;
        uint32_t thread_handle = 0;   // 0: no worker was started
    };
    // An empty block has the CRC 0; null data with a length has none. A threaded block
    // is copied first, so the caller may free it at once.
    RESULT compute_block(const void* data, std::size_t length, plat::WindowHandle progress_bar = 0,
                         plat::WindowHandle parent = 0);
    // No CRC for a path that cannot be read or names a folder.
    RESULT compute_file(const std::string& path, plat::WindowHandle progress_bar = 0,
                        plat::WindowHandle parent = 0);

private:
    uint32_t m_table[256];
};

// Runs one job to its end, frees it and returns the CRC; none when the job's file could
// not be opened.
std::optional<uint32_t> crc32_worker(CRC32_JOB* job);
