/*
 * Reports the override when one is set, otherwise the folder of the executable from
 * /proc/self/exe, or the current folder when that link cannot be read.
 */
#include "core/base/program_folder.h"

#include <filesystem>
#include <system_error>

namespace {
// A static inside a function is ready even for callers that run during start-up initialisation.
std::string& override_folder() {
    static std::string folder;
    return folder;
}
}  // namespace

std::string get_program_folder() {
    if (!override_folder().empty()) return override_folder();
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::string folder = ec ? std::filesystem::current_path(ec).string() : exe.parent_path().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

void set_program_folder(const std::string& folder) {
    override_folder() = folder;
    if (!folder.empty() && folder.back() != '/') override_folder() += '/';
}
