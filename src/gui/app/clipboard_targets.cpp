#include "gui/app/clipboard_targets.h"

#include <dlfcn.h>

#include <cstdint>

namespace {

// The few GTK, GDK and GLib entry points used here, with their C signatures.
using Atom = void*;
using Clipboard = void;
using SelectionData = void;
struct GTK_CLIPBOARD_API {
    Clipboard* (*clipboard_get)(Atom) = nullptr;
    int (*wait_for_targets)(Clipboard*, Atom**, int*) = nullptr;
    SelectionData* (*wait_for_contents)(Clipboard*, Atom) = nullptr;
    const unsigned char* (*data_get_data)(const SelectionData*) = nullptr;
    int (*data_get_length)(const SelectionData*) = nullptr;
    void (*data_free)(SelectionData*) = nullptr;
    char* (*atom_name)(Atom) = nullptr;
    Atom (*atom_intern)(const char*, int) = nullptr;
    void (*g_free)(void*) = nullptr;
    bool complete = false;
};

template <class F>
void take(F& f, const char* name) {
    f = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

const GTK_CLIPBOARD_API& api() {
    static const GTK_CLIPBOARD_API a = [] {
        GTK_CLIPBOARD_API x;
        take(x.clipboard_get, "gtk_clipboard_get");
        take(x.wait_for_targets, "gtk_clipboard_wait_for_targets");
        take(x.wait_for_contents, "gtk_clipboard_wait_for_contents");
        take(x.data_get_data, "gtk_selection_data_get_data");
        take(x.data_get_length, "gtk_selection_data_get_length");
        take(x.data_free, "gtk_selection_data_free");
        take(x.atom_name, "gdk_atom_name");
        take(x.atom_intern, "gdk_atom_intern");
        take(x.g_free, "g_free");
        x.complete = x.clipboard_get && x.wait_for_targets && x.wait_for_contents && x.data_get_data &&
                     x.data_get_length && x.data_free && x.atom_name && x.atom_intern && x.g_free;
        return x;
    }();
    return a;
}

// GDK_SELECTION_CLIPBOARD: a predefined atom, the number 69 as a pointer.
Clipboard* system_clipboard() { return api().clipboard_get(reinterpret_cast<Atom>(static_cast<std::uintptr_t>(69))); }

}  // namespace

std::vector<std::string> clipboard_target_names() {
    std::vector<std::string> names;
    const GTK_CLIPBOARD_API& a = api();
    if (!a.complete) return names;
    Atom* targets = nullptr;
    int count = 0;
    if (!a.wait_for_targets(system_clipboard(), &targets, &count) || !targets) return names;
    for (int i = 0; i < count; ++i) {
        char* name = a.atom_name(targets[i]);
        if (name) names.emplace_back(name);
        a.g_free(name);
    }
    a.g_free(targets);
    return names;
}

bool read_clipboard_target(const std::string& name, std::string& bytes) {
    const GTK_CLIPBOARD_API& a = api();
    if (!a.complete) return false;
    SelectionData* data = a.wait_for_contents(system_clipboard(), a.atom_intern(name.c_str(), 0));
    if (!data) return false;
    const int length = a.data_get_length(data);
    const unsigned char* p = a.data_get_data(data);
    const bool ok = length > 0 && p;
    if (ok) bytes.assign(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
    a.data_free(data);
    return ok;
}
