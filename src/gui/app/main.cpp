#include "core/app/file_registration.h"
#include "gui/app/CMainApp.h"
#include "core/base/program_folder.h"
#include "core/platform/platform_memory.h"
#include "core/platform/platform_midi.h"

#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(CMainApp);

int main(int argc, char** argv) {
    plat::keep_freed_heap_memory();
    // "/register" needs no display: it writes the file type and ends before wx starts.
    const int rc = run_register_command(argc, argv, get_program_folder() + "vorbel");
    if (rc >= 0) return rc;
    // Everything is drawn without OpenGL, but GDK opens the system's GL driver at start to
    // choose its visuals: with Mesa that maps LLVM, about 50 MB resident for nothing. A
    // value the user set stays.
    setenv("GDK_GL", "disable", 0);
    // The MIDI system is reached while the toolkit and the data folders start.
    plat::midi_choose_backend_early();
    const int result = wxEntry(argc, argv);
    plat::midi_end_early_choice();
    return result;
}
