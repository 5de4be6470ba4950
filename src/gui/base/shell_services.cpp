/*
 * Keeps the current services pointer, which is never null, as null selects the empty object.
 */
#include "gui/base/shell_services.h"

namespace {
CShellServices g_no_services;
CShellServices* g_services = &g_no_services;
}  // namespace

int& CShellServices::start_playback_on_midi_input() {
    static int off = 0;
    // Cleared on every call, so a caller's write is forgotten.
    off = 0;
    return off;
}

CShellServices& shell_services() { return *g_services; }

void set_shell_services(CShellServices* services) { g_services = services ? services : &g_no_services; }
