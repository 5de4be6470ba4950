#pragma once
// Helpers shared by the test programs.
#include "core/base/message_boxes.h"

#include <filesystem>
#include <string>
#include <vector>

namespace test {

// A fresh folder under $TMPDIR, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Records every box the core shows instead of showing it; answers questions with `answer`.
class BoxRecorder {
public:
    explicit BoxRecorder(int answer = IDOK);
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;
    struct Box {
        BoxKind kind;
        std::string text;
        int default_button = 0;   // IDYES or IDNO for questions
    };
    std::vector<Box> boxes;

private:
    UiHooks m_previous;
};

std::string read_file(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, const std::string& bytes);

}  // namespace test
