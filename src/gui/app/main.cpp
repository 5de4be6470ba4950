#include "core/app/file_registration.h"
#include "gui/app/CMainApp.h"
#include "core/base/program_folder.h"
#include "core/platform/platform_memory.h"

#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(CMainApp);

int main(int argc, char** argv) {
    plat::keep_freed_heap_memory();
    // "/register" needs no display: it writes the file type and ends before wx starts.
    const int rc = run_register_command(argc, argv, get_program_folder() + "vorbel");
    if (rc >= 0) return rc;
    // The environment is complete before any thread starts: setenv beside another
    // thread's getenv reads freed memory when the variable is new (the table moves).
    // Everything is drawn without OpenGL, but GDK opens the system's GL driver at start to
    // choose its visuals: with Mesa that maps LLVM, about 50 MB resident for nothing. A
    // value the user set stays.
    setenv("GDK_GL", "disable", 0);
    // Looking for a JACK server (at start, and in MIDI Devices) must never start one.
    setenv("JACK_NO_START_SERVER", "1", 0);
    return wxEntry(argc, argv);
}
