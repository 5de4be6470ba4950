#pragma once
// Start-up steps of the shell that need no window: the version record in the
// registry and the previous version's device files.
#include <cstdint>
#include <string>
#include <utility>

// (a * 65536 + b, c * 65536 + d) of a dotted version "a.b.c.d"; a missing part
// repeats the text after the last dot found.
std::pair<std::uint32_t, std::uint32_t> version_pair(const std::string& dotted);

// Writes "Path", "Folder" and "Version" of the profile section "Application", then
// the record Software\Halvern\Common\Pro unless it already names an equal or newer
// version. False after "Unable to write version information to registry.".
bool register_program_version(const std::string& program_path, const std::string& program_folder,
                              const std::string& product_version, const std::string& title_and_version);

// The previous major version's hand-over: with migrate_pro_5_files set and the old
// version's "Folder" in the registry, asks whether to take over its device files and
// port names; on Yes copies them into `devices_folder`. Returns true when it copied.
bool previous_version_handover(const std::string& devices_folder);
