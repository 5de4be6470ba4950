/*
 * Opens libfluidsynth with dlopen on the first load_fluid call and copies its function pointers
 * into one table, which fluid() hands out; a recorded failure text marks the attempt as failed.
 */
#include "core/platform/fluid_api.h"

#include <dlfcn.h>

#include <mutex>

namespace plat::detail {

namespace {

FluidApi g_api;
std::string g_failure;

void load() {
    void* lib = nullptr;
    for (const char* name : {"libfluidsynth.so.3", "libfluidsynth.so"}) {
        lib = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (lib) break;
    }
    if (!lib) {
        const char* why = dlerror();
        g_failure = std::string("cannot load libfluidsynth: ") + (why ? why : "not found");
        return;
    }
    // Filled as a local first, so that a missing function leaves g_api all null instead of half
    // filled.
    FluidApi api;
#define VORBEL_FLUID_LOAD(name)                                                   \
    api.name = reinterpret_cast<decltype(api.name)>(dlsym(lib, #name));           \
    if (!api.name) {                                                              \
        g_failure = "libfluidsynth has no " #name;                                \
        return;                                                                   \
    }
    VORBEL_FLUID_FUNCTIONS(VORBEL_FLUID_LOAD)
#undef VORBEL_FLUID_LOAD
    g_api = api;
}

}  // namespace

bool load_fluid(std::string* error) {
    static std::once_flag once;
    // A failed load is not tried again: later calls report the same text.
    std::call_once(once, load);
    if (g_failure.empty()) return true;
    if (error) *error = g_failure;
    return false;
}

const FluidApi& fluid() { return g_api; }

}  // namespace plat::detail
