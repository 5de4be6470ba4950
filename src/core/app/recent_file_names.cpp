/*
 * Turns a list of recent paths into menu texts. Each path is first cut into parts, with the home
 * folder as one part, and all of them are cut before any text is made, because each entry is
 * compared with the others. An entry then takes the smallest number of trailing parts that differs
 * from the other paths, and grows from there while the text stays within the limit.
 */
#include "core/app/recent_file_names.h"

#include <algorithm>

namespace {

using Parts = std::vector<std::string>;

// Empty parts between doubled slashes are dropped. An empty path gives no parts, which the caller
// tests for.
Parts split_path(const std::string& path, const std::string& home) {
    std::string rest = path;
    Parts parts;
    std::string trimmed_home = home;
    while (trimmed_home.size() > 1 && trimmed_home.back() == '/') trimmed_home.pop_back();
    // The character after the home prefix must be a slash, so with home "/home/al" the path
    // "/home/alan/x" is not shortened. A home of "/" is ignored.
    if (trimmed_home.size() > 1 && rest.size() > trimmed_home.size() && rest.compare(0, trimmed_home.size(), trimmed_home) == 0 &&
        rest[trimmed_home.size()] == '/') {
        parts.push_back("~");
        rest = rest.substr(trimmed_home.size());
    } else if (!rest.empty() && rest[0] == '/') {
        parts.push_back("");   // the root: joins as a leading slash
    }
    std::size_t start = 0;
    while (start <= rest.size()) {
        const std::size_t slash = rest.find('/', start);
        const std::size_t end = slash == std::string::npos ? rest.size() : slash;
        if (end > start) parts.push_back(rest.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// The last count parts joined by slashes (a leading empty part joins as the root).
std::string tail(const Parts& parts, std::size_t count) {
    std::string text;
    for (std::size_t i = parts.size() - count; i < parts.size(); ++i) {
        if (i > parts.size() - count) text += '/';
        text += parts[i];
    }
    return text;
}

std::string text_for(const Parts& parts, std::size_t count) {
    // Below the root only the root's slash is missing: the whole path is no longer.
    if (count >= parts.size() || (count + 1 == parts.size() && parts[0].empty())) return tail(parts, parts.size());
    return ".../" + tail(parts, count);
}

// Characters, not bytes: a name in another script must not lose its folders early.
std::size_t characters(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool same_tail(const Parts& a, const Parts& b, std::size_t count) {
    // A tail longer than either path matches only when the paths are equal, so the caller's loop
    // stops once the other path runs out.
    if (a.size() < count || b.size() < count) return a.size() == b.size() && a == b;
    return std::equal(a.end() - static_cast<std::ptrdiff_t>(count), a.end(), b.end() - static_cast<std::ptrdiff_t>(count));
}

}  // namespace

std::vector<std::string> recent_file_menu_texts(const std::vector<std::string>& paths, const std::string& home) {
    std::vector<Parts> all;
    for (const std::string& path : paths) all.push_back(split_path(path, home));
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Parts& parts = all[i];
        if (parts.empty()) {
            texts.push_back(paths[i]);
            continue;
        }
        // The count never shrinks: a tail that already differs from one path still differs when
        // lengthened. For "/m/Rock/Song.cmp" against "/m/Jazz/Song.cmp" it goes from 1 to 2. These
        // parts are kept even when they exceed RECENT_FILE_TEXT_MAX.
        std::size_t count = 1;
        for (std::size_t j = 0; j < all.size(); ++j) {
            // Equal paths can't be told apart; comparing them would stretch both to their full
            // length.
            if (j == i || all[j] == parts) continue;
            while (count < parts.size() && same_tail(parts, all[j], count)) ++count;
        }
        while (count < parts.size() && characters(text_for(parts, count + 1)) <= RECENT_FILE_TEXT_MAX) ++count;
        texts.push_back(text_for(parts, count));
    }
    return texts;
}
