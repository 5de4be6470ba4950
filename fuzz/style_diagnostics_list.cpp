// Feeds arbitrary bytes to the batch style diagnostics as their list of style files.
// Only names inside the target's own folder are kept (the diagnostics write a log
// beside each list), and the files they name do not exist or hold the input itself.
#include "fuzz_support.h"

#include "core/document/CStyleDiagnostics.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Boxes answer OK, and the question that starts the batch Yes.
    static const bool hooked = [] {
        UiHooks hooks;
        hooks.box = [](BoxKind kind, const std::string&) { return kind == BoxKind::question ? IDYES : IDOK; };
        set_ui_hooks(std::move(hooks));
        return true;
    }();
    (void)hooked;
    if (size == 0) return 0;
    // The list: each line cut to its last path part, so nothing outside the folder is named.
    std::string list;
    std::string line;
    for (std::size_t i = 1; i <= size; ++i) {
        const char c = i < size ? static_cast<char>(data[i]) : '\n';
        if (c == '\n') {
            const std::size_t slash = line.find_last_of('/');
            std::string name = slash == std::string::npos ? line : line.substr(slash + 1);
            if (name == "." || name == ".." || name.find('\0') != std::string::npos) name.clear();
            list += name.empty() ? "\n" : fuzz::folder() + name + "\n";
            line.clear();
        } else {
            line += c;
        }
    }
    const std::string list_path = fuzz::write_input("styles.lst", reinterpret_cast<const uint8_t*>(list.data()), list.size());
    // The first line of the input may name a style file: it holds the whole input.
    fuzz::write_input("style.bsty", data, size);
    const std::string batch = list_path + "\n";
    const std::string batch_path = fuzz::write_input("batch.txt", reinterpret_cast<const uint8_t*>(batch.data()), batch.size());
    CStyleDiagnostics diagnostics;
    switch (data[0] % 3) {
    case 0: diagnostics.CheckBandStylesForUnknownCompiledTypes(batch_path, {}); break;
    case 1: diagnostics.CheckGrooveFilesForUnknownCompiledTypes(batch_path, {}); break;
    default: diagnostics.CheckMusicianFilesForUnknownCompiledTypes(batch_path, {}); break;
    }
    return 0;
}
