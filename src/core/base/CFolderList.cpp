/*
 * Turns a delimited text file into rows of fields: load reads line by line and hands each line to
 * split_line, which changes no state and can be called by itself.
 */
#include "core/base/CFolderList.h"

#include "core/base/ini_text.h"

#include <fstream>

CFolderList::CFolderList(std::string file_name, std::string delimiter)
    : m_delimiter(std::move(delimiter)), m_file_name(std::move(file_name)) {}

std::vector<std::string> CFolderList::split_line(std::string line) const {
    while (!line.empty() && ini_text::is_blank(line.back())) line.pop_back();
    std::vector<std::string> fields;
    // Folders start with '/' here, so only "//" starts a comment of that kind.
    if (line.empty() || line[0] == ';' || line.compare(0, 2, "//") == 0) return fields;
    // With "," as delimiter, ",a,,b" gives "a" and "b"; after the last field pos becomes npos,
    // which ends the loop.
    std::size_t pos = 0;
    while (pos < line.size()) {
        pos = line.find_first_not_of(m_delimiter, pos);
        if (pos == std::string::npos) break;
        const std::size_t end = line.find_first_of(m_delimiter, pos);
        fields.push_back(line.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        pos = end;
    }
    return fields;
}

bool CFolderList::load() {
    m_lines.clear();
    std::ifstream in(m_file_name, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields = split_line(line);
        // A line made only of delimiters has no fields, so it is dropped like a comment.
        if (!fields.empty()) m_lines.push_back(std::move(fields));
    }
    return true;
}
