/*
 * Gives tests a scratch folder, file reading and writing as raw bytes, and a recorder that swaps
 * the core's message box hooks for its own while it lives.
 */
#include "common/test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/vorbel-test-XXXXXX";
    // mkdtemp writes the chosen name over the six X in templ, which then is the path.
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    m_path = templ;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

BoxRecorder::BoxRecorder(int answer) {
    UiHooks h;
    // The hooks capture this, so they must be gone before the recorder is: nested recorders end in
    // reverse order.
    h.box = [this, answer](BoxKind kind, const std::string& text) {
        boxes.push_back({kind, text});
        return kind == BoxKind::question ? answer : IDOK;
    };
    h.question = [this, answer](const std::string& text, int default_button) {
        boxes.push_back({BoxKind::question, text, default_button});
        return answer;
    };
    m_previous = set_ui_hooks(std::move(h));
}

BoxRecorder::~BoxRecorder() { set_ui_hooks(std::move(m_previous)); }

// A missing file reads as an empty string.
std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_file(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace test
