#pragma once
// GTK functions the windows call directly, found in the loaded toolkit at run time, so
// that the build needs no GTK headers. A missing one leaves the table incomplete and its
// user falls back to doing nothing.
#include <dlfcn.h>

struct TOOLKIT_CALLS {
    bool complete = true;

    template <class F>
    void find(F& f, const char* name) {
        f = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
        complete = complete && f;
    }
};
