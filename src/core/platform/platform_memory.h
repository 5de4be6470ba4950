#pragma once
// Process-wide allocator settings.
#include "core/platform/platform_api.h"

namespace plat {

// Keeps freed heap memory for reuse instead of handing it back to the system at once.
// Composing frees and reallocates a few hundred KB per musician; with the C library's
// default trim threshold every such cycle returns the pages and faults them in again,
// which costs more than the composing. Call once, early in main.
VPLAT_API void keep_freed_heap_memory();

}  // namespace plat
