#pragma once
// A small text file read line by line into fields: the reader behind the file
// dialog's settings and its recent and favourite folder lists. Trailing blanks are
// removed from each line; empty lines and lines starting with ';' or "//" are skipped;
// a line is cut at any of the delimiter characters, runs of them counting as one and
// none at either end giving an empty field.
#include <cstddef>
#include <string>
#include <vector>

class CFolderList {
public:
    CFolderList() : CFolderList(std::string()) {}
    explicit CFolderList(std::string file_name, std::string delimiter = ",");
    virtual ~CFolderList() = default;

    // Empties the list and reads the file; false when it cannot be opened.
    bool load();

    std::size_t size() const { return m_lines.size(); }
    const std::vector<std::string>& operator[](std::size_t i) const { return m_lines[i]; }
    const std::vector<std::vector<std::string>>& lines() const { return m_lines; }

    // The fields of one line as `load` cuts it; empty for a skipped line.
    std::vector<std::string> split_line(std::string line) const;

private:
    std::string m_delimiter;
    std::string m_file_name;
    std::vector<std::vector<std::string>> m_lines;
};
