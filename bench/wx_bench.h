#pragma once
// wxWidgets for a paint benchmark: a plain wxApp started once, false without a display.
#include <wx/app.h>
#include <wx/init.h>

#include <string>

inline bool start_wx_for_bench(const char* program) {
    static const bool started = [program] {
        int argc = 1;
        std::string name = program;
        char* argv[] = {name.data(), nullptr};
        wxApp::SetInstance(new wxApp());
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return started;
}
