#include "gui/app/clipboard_targets.h"

#include <wx/evtloop.h>

#include <dlfcn.h>

#include <cstdint>
#include <utility>

namespace {

// The few GTK, GDK and GLib entry points used here, with their C signatures.
using Atom = void*;
using Clipboard = void;
using SelectionData = void;
using TargetsReceived = void (*)(Clipboard*, Atom*, int, void*);
using ContentsReceived = void (*)(Clipboard*, SelectionData*, void*);
struct GTK_CLIPBOARD_API {
    Clipboard* (*clipboard_get)(Atom) = nullptr;
    void (*request_targets)(Clipboard*, TargetsReceived, void*) = nullptr;
    void (*request_contents)(Clipboard*, Atom, ContentsReceived, void*) = nullptr;
    const unsigned char* (*data_get_data)(const SelectionData*) = nullptr;
    int (*data_get_length)(const SelectionData*) = nullptr;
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
        take(x.request_targets, "gtk_clipboard_request_targets");
        take(x.request_contents, "gtk_clipboard_request_contents");
        take(x.data_get_data, "gtk_selection_data_get_data");
        take(x.data_get_length, "gtk_selection_data_get_length");
        take(x.atom_name, "gdk_atom_name");
        take(x.atom_intern, "gdk_atom_intern");
        take(x.g_free, "g_free");
        x.complete = x.clipboard_get && x.request_targets && x.request_contents && x.data_get_data &&
                     x.data_get_length && x.atom_name && x.atom_intern && x.g_free;
        return x;
    }();
    return a;
}

// GDK_SELECTION_CLIPBOARD: a predefined atom, the number 69 as a pointer.
Clipboard* system_clipboard() { return api().clipboard_get(reinterpret_cast<Atom>(static_cast<std::uintptr_t>(69))); }

// The answer comes as an event from the clipboard's owner. GTK's own waits run every
// event meanwhile, keys typed and work queued included: the command or view update that
// asked would find the song changed under it when the answer came (an undo that ran
// inside the tool bar's question freed the band style it was reading). Here only the
// clipboard's events run until the answer (or the toolkit's time-out, which answers with
// nothing); the rest waits its turn. Inside another such wait the question goes
// unanswered.
template <class Request>
bool ask_clipboard(const Request& request, bool& answered) {
    answered = false;
    if (wxEventLoopBase* active = wxEventLoopBase::GetActive(); active && active->IsYielding()) return false;
    wxEventLoopGuarantor loop;
    request();
    while (!answered) wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_CLIPBOARD);
    return true;
}

struct TARGETS_ANSWER {
    bool answered = false;
    std::vector<std::string> names;
};

void targets_received(Clipboard*, Atom* targets, int count, void* data) {
    auto& answer = *static_cast<TARGETS_ANSWER*>(data);
    const GTK_CLIPBOARD_API& a = api();
    for (int i = 0; targets && i < count; ++i) {
        char* name = a.atom_name(targets[i]);
        if (name) answer.names.emplace_back(name);
        a.g_free(name);
    }
    answer.answered = true;
}

struct CONTENTS_ANSWER {
    bool answered = false;
    bool found = false;
    std::string bytes;
};

void contents_received(Clipboard*, SelectionData* data, void* user) {
    auto& answer = *static_cast<CONTENTS_ANSWER*>(user);
    const GTK_CLIPBOARD_API& a = api();
    const int length = data ? a.data_get_length(data) : -1;
    const unsigned char* p = data ? a.data_get_data(data) : nullptr;
    answer.found = length > 0 && p;
    if (answer.found) answer.bytes.assign(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
    answer.answered = true;
}

}  // namespace

std::vector<std::string> clipboard_target_names() {
    const GTK_CLIPBOARD_API& a = api();
    if (!a.complete) return {};
    TARGETS_ANSWER answer;
    ask_clipboard([&] { a.request_targets(system_clipboard(), targets_received, &answer); }, answer.answered);
    return answer.answered ? answer.names : std::vector<std::string>{};
}

bool read_clipboard_target(const std::string& name, std::string& bytes) {
    const GTK_CLIPBOARD_API& a = api();
    if (!a.complete) return false;
    CONTENTS_ANSWER answer;
    ask_clipboard([&] { a.request_contents(system_clipboard(), a.atom_intern(name.c_str(), 0), contents_received, &answer); },
                  answer.answered);
    if (!answer.answered || !answer.found) return false;
    bytes = std::move(answer.bytes);
    return true;
}
