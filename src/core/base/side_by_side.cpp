/*
 * Threads draw indices from one shared atomic counter, so a quick thread takes more jobs than a
 * slow one.
 */
#include "core/base/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

void side_by_side(std::size_t n, const std::function<void(std::size_t)>& job, std::size_t workers) {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < n;) job(i);
    };
    std::vector<std::thread> helpers;
    try {
        while (helpers.size() + 1 < std::min(workers, n)) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer helpers: this thread does what they would have done.
    }
    work();
    // The helpers use next and job by reference, so they must finish before this frame ends.
    for (std::thread& t : helpers) t.join();
}
