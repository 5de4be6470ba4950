/*
 * Loads the playback engine's shared library at run time and forwards the program's calls into it.
 * The list VLSEQ_ENTRY_POINTS is expanded here to define the function pointers, clear them, look
 * them up and generate the wrappers, so that one list keeps these in step. The wrappers call
 * through their pointers without a null test, so a load must have succeeded, with no free since,
 * before one is used.
 */
#include "core/midi/sequencer_binding.h"

#include "core/base/message_boxes.h"
#include "core/base/program_folder.h"
#include "core/base/settings_values.h"
#include "core/platform/platform_post.h"

#include <dlfcn.h>

int g_sequencer_engine_kind = 1;

namespace {

void* g_module = nullptr;
std::string g_library_path;

#define SEQ32_POINTER(ret, name, params, args) vl16_fn_##name g_fn_##name = nullptr;
VLSEQ_ENTRY_POINTS(SEQ32_POINTER)
#undef SEQ32_POINTER

void forget_entry_points() {
#define SEQ32_FORGET(ret, name, params, args) g_fn_##name = nullptr;
    VLSEQ_ENTRY_POINTS(SEQ32_FORGET)
#undef SEQ32_FORGET
}

// Binds every entry point in binding order; false when any one is missing.
bool bind_entry_points(void* module, const std::string& prefix) {
    bool all = true;
// The lookup is a statement of its own ahead of the test, so a missing symbol does not keep the
// later ones from being looked up.
#define SEQ32_BIND(ret, name, params, args)                                                    \
    g_fn_##name = reinterpret_cast<vl16_fn_##name>(dlsym(module, (prefix + #name).c_str())); \
    all = all && g_fn_##name != nullptr;
    VLSEQ_ENTRY_POINTS(SEQ32_BIND)
#undef SEQ32_BIND
    return all;
}

}  // namespace

int load_sequencer_library(const std::string& path, const char* prefix) {
    if (g_module) free_sequencer_dll();
    g_library_path = path;
    // RTLD_NOW resolves the library's undefined functions here, so an incomplete library fails at
    // load and not at a later call.
    g_module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (g_module && bind_entry_points(g_module, prefix)) return 1;

    plat::message_box("", "Unable to load " + path, plat::BOX_ERROR);
    // After a partial bind some pointers already lead into the module, so they are cleared before
    // it is unloaded.
    forget_entry_points();
    if (g_module) dlclose(g_module);
    g_module = nullptr;
    return 0;
}

int load_sequencer_dll() {
    // Setting 1 asks for the alternative library and 2 for the engine; autodetection
    // picks the engine, since the alternative library served only an old platform family.
    const int setting = g_settings_values.sequencer_operating_system__0_autodetect__1_win9x__2_winnt;
    const bool alternative = setting == 1;
    g_sequencer_engine_kind = alternative ? 0 : 1;
    const std::string path =
        get_program_folder() + (alternative ? ALTERNATIVE_SEQUENCER_LIBRARY : SEQUENCER_LIBRARY);
    return load_sequencer_library(path, alternative ? "vl32_" : "vl16_");
}

void free_sequencer_dll() {
    if (g_module && dlclose(g_module) != 0) warning_box("Unable to free library.");
    g_module = nullptr;
    forget_entry_points();
}

bool sequencer_dll_loaded() { return g_module != nullptr; }

void* sequencer_dll_handle() { return g_module; }

#define SEQ32_WRAPPER(ret, name, params, args) \
    ret seq32_##name params { return g_fn_##name args; }
VLSEQ_ENTRY_POINTS(SEQ32_WRAPPER)
#undef SEQ32_WRAPPER
