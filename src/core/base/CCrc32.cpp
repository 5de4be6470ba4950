/*
 * Computes a CRC-32 over memory or a file, either at once or on a detached thread that reports to
 * windows by posted messages. compute_block and compute_file check their input, fill a job and
 * pass it to crc32_worker, directly or through start_worker; a block without a live bar skips the
 * job and uses update. A job belongs to the worker once handed over. It only borrows the table
 * inside the CCrc32 object, so that object must outlive its running workers.
 */
#include "core/base/CCrc32.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

namespace {

constexpr std::size_t kChunk = 102400;
std::atomic<uint32_t> g_next_handle{1};

bool is_live(plat::WindowHandle wnd) { return wnd != 0 && plat::window_from_handle(wnd) != nullptr; }

void post_position(plat::WindowHandle bar, double done, double total) {
    if (!is_live(bar)) return;
    // The position is a percentage: 51200 of 204800 bytes posts 25. A total of 0, as for an empty
    // file, posts 0 instead of dividing.
    const auto pos = total > 0 ? static_cast<plat::WParam>(done / total * 100.0) : 0;
    plat::post_message(bar, PBM_SETPOS, pos, 0);
}

// Starts the worker on its own thread and returns its handle; 0 (job freed) when no
// thread could be made. The job is complete before the thread starts.
uint32_t start_worker(CRC32_JOB* job) {
    uint32_t handle = g_next_handle.fetch_add(1);
    // The counter can wrap round to 0, which means "no worker", so that value is skipped.
    if (handle == 0) handle = g_next_handle.fetch_add(1);
    job->thread_handle = handle;
    try {
        std::thread(crc32_worker, job).detach();
    } catch (const std::system_error&) {
        // The worker never ran, so the job and its copy of the block must be freed here.
        delete[] job->data;
        delete job;
        return 0;
    }
    // The worker may have freed the job already, so the handle comes from the local copy.
    return handle;
}

}  // namespace

CCrc32::CCrc32() {
    for (uint32_t i = 0; i < 256; ++i) {
        // The byte is reflected into the top, run through the unreflected polynomial and reflected
        // back, which suits the right-shifting update. Entry 1 becomes 0x77073096.
        uint32_t v = reflect(i, 8) << 24;
        for (int bit = 0; bit < 8; ++bit) v = (v << 1) ^ ((v & 0x80000000u) ? 0x04C11DB7u : 0u);
        m_table[i] = reflect(v, 32);
    }
}

uint32_t CCrc32::reflect(uint32_t value, int bit_count) {
    uint32_t out = 0;
    for (int i = 0; i < bit_count && i < 32; ++i)
        if (value & (1u << i)) out |= 1u << (bit_count - 1 - i);
    return out;
}

// crc is the raw register: the caller starts it at 0xFFFFFFFF and complements it at the end, and
// may pass it through several calls to join pieces of data.
void CCrc32::update(const void* data, std::size_t length, uint32_t& crc) const {
    const auto* p = static_cast<const uint8_t*>(data);
    uint32_t reg = crc;
    for (std::size_t i = 0; i < length; ++i) reg = (reg >> 8) ^ m_table[(reg ^ p[i]) & 0xFF];
    crc = reg;
}

CCrc32::RESULT CCrc32::compute_block(const void* data, std::size_t length, plat::WindowHandle progress_bar,
                                     plat::WindowHandle parent) {
    // The length is tested before the pointer, so null data of length 0 still has a CRC.
    if (length == 0) return {0u, 0};
    if (!data) return {};
    if (!is_live(progress_bar)) {
        uint32_t crc = 0xFFFFFFFFu;
        update(data, length, crc);
        return {~crc, 0};
    }
    auto* job = new (std::nothrow) CRC32_JOB;
    if (!job) return {};
    job->table = m_table;
    job->data = new (std::nothrow) uint8_t[length];
    if (!job->data) {
        delete job;
        return {};
    }
    std::memcpy(job->data, data, length);
    job->length = length;
    job->progress_bar = progress_bar;
    job->parent = parent;
    // If no thread could be started the handle is 0, and together with the missing CRC that reads
    // as a failure.
    return {std::nullopt, start_worker(job)};
}

CCrc32::RESULT CCrc32::compute_file(const std::string& path, plat::WindowHandle progress_bar,
                                    plat::WindowHandle parent) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return {};
    auto* job = new (std::nothrow) CRC32_JOB;
    if (!job) return {};
    job->table = m_table;
    job->path = path;
    job->progress_bar = progress_bar;
    job->parent = parent;
    // Here the worker runs on the calling thread and still frees the job.
    if (!is_live(progress_bar)) return {crc32_worker(job), 0};
    return {std::nullopt, start_worker(job)};
}

std::optional<uint32_t> crc32_worker(CRC32_JOB* job) {
    std::unique_ptr<CRC32_JOB> owned(job);
    // CRC32_JOB has no destructor to free the block, so a second owner releases it on every way
    // out.
    std::unique_ptr<uint8_t[]> data(job->data);
    job->data = nullptr;
    auto update = [table = job->table](const uint8_t* p, std::size_t n, uint32_t& reg) {
        for (std::size_t i = 0; i < n; ++i) reg = (reg >> 8) ^ table[(reg ^ p[i]) & 0xFF];
    };
    uint32_t reg = 0xFFFFFFFFu;
    const plat::WindowHandle bar = job->progress_bar;
    if (is_live(bar)) {
        plat::post_message(bar, PBM_SETPOS, 0, 0);
        plat::post_message(bar, PBM_SETRANGE32, 0, 100);
    }
    bool read = true;
    if (data) {
        for (std::size_t offset = 0; offset < job->length; offset += kChunk) {
            const std::size_t n = std::min(kChunk, job->length - offset);
            update(data.get() + offset, n, reg);
            post_position(bar, static_cast<double>(offset), static_cast<double>(job->length));
        }
    } else if (std::FILE* f = std::fopen(job->path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        // The size serves only the progress display; reading goes on until the file ends, even if
        // it has grown.
        const double size = static_cast<double>(ftello(f));
        std::fseek(f, 0, SEEK_SET);
        std::unique_ptr<uint8_t[]> chunk(new (std::nothrow) uint8_t[kChunk]);
        double done = 0;
        while (chunk) {
            const std::size_t n = std::fread(chunk.get(), 1, kChunk, f);
            if (n > 0) {
                update(chunk.get(), n, reg);
                done += static_cast<double>(n);
                post_position(bar, done, size);
            }
            // A short read means the end or an error; ferror tells them apart after the loop.
            if (n < kChunk) break;
        }
        // Without a buffer nothing was read, which must count as a failure and not as the CRC of
        // an empty file.
        read = chunk && !std::ferror(f);
        std::fclose(f);
    } else if (!job->path.empty()) {
        read = false;   // the file went away or lost its permission after the call checked it
    }
    const uint32_t crc = ~reg;
    // The result is posted only while both windows exist; the handle tells the receiver which job
    // it belongs to.
    if (is_live(bar) && is_live(job->parent))
        plat::post_message(job->parent, WM_CRC_DONE, job->thread_handle,
                           read ? static_cast<plat::LParam>(crc) : CRC_FAILED);
    if (!read) return std::nullopt;
    return crc;
}
