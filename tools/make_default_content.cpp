// Build-time generator of the program's default content: compiler setups, progression
// styles, band and drum styles and song templates, from the text files of a content
// folder (tools/content), written with the program's own style and song writers.
// Usage: make_default_content <content folder> <stypatch.ini> <output folder>
#include "default_content.h"

#include "content_text.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <content folder> <stypatch.ini> <output folder>\n", argv[0]);
        return 2;
    }
    try {
        content::write_default_content(argv[1], argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
