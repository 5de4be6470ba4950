/*
 * Builds the proposed PDF path, the printed title and an escaped file URI from plain strings,
 * without touching the disk.
 */
#include "core/measures/print_file_names.h"

#include <cstdio>
#include <filesystem>

namespace {

// An empty folder stays empty, so the result is a relative name and not one in the root directory.
std::string with_slash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string proposed_print_path(const std::string& song_path, const std::string& document_name,
                                const std::string& songs_folder) {
    if (!song_path.empty()) {
        const std::filesystem::path p(song_path);
        // The stem loses just the last extension: "a.b.xyz" is proposed as "a.b.pdf".
        return with_slash(p.parent_path().string()) + p.stem().string() + ".pdf";
    }
    std::string name = document_name.empty() ? "Untitled" : document_name;
    // A slash left in the document name would be read as a folder.
    for (char& c : name)
        if (c == '/') c = '_';
    return with_slash(songs_folder) + name + ".pdf";
}

std::string printed_song_title(const std::string& title, const std::string& document_name) {
    return title.empty() || title == "Untitled" ? document_name : title;
}

std::string file_uri(const std::string& path) {
    std::string uri = "file://";
    for (const char ch : path) {
        // Taken as unsigned so that a byte above 127 is not sign-extended when printed: C3 gives
        // "%C3".
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            uri += ch;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri;
}
