// Feeds arbitrary bytes to the reader of the file dialog's settings and its recent and
// favourite folder lists. The first byte picks the delimiters.
#include "fuzz_support.h"

#include "core/base/CFolderList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::quiet_boxes();
    if (size == 0) return 0;
    static const char* const delimiters[] = {",", "|", ",;\t", ""};
    const char* delimiter = delimiters[data[0] % 4];
    CFolderList list(fuzz::write_input("folders.txt", data + 1, size - 1), delimiter);
    if (!list.load()) __builtin_trap();
    for (const std::vector<std::string>& fields : list.lines())
        for (const std::string& field : fields)
            if (field.find('\n') != std::string::npos) __builtin_trap();
    return 0;
}
