/*
 * Sets process-wide malloc thresholds, which also stops glibc adjusting them by itself.
 */
#include "core/platform/platform_memory.h"

#include <malloc.h>

namespace plat {

void keep_freed_heap_memory() {
    constexpr int kKeep = 64 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kKeep);
    mallopt(M_MMAP_THRESHOLD, kKeep);
}

}  // namespace plat
