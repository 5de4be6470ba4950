#pragma once
// The groove files of the groove libraries and the musicians they were written for.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace content_report {

// Who plays a groove file: a musician of a band style file, or of a musician library file.
struct GROOVE_OWNER {
    std::filesystem::path source;
    bool library = false;
    std::string musician;
};

// By the groove file's title (its name without ".vsty"): "<band style> <groove>" for a
// band style's grooves, "<groove>" and its ".swing" and ".swing 6-8" twins for a library's.
std::map<std::string, GROOVE_OWNER> groove_owners(const std::filesystem::path& content_dir);
// Every groove file under "<content>/Grooves", sorted.
std::vector<std::filesystem::path> groove_files(const std::filesystem::path& content_dir);
// Every musician file under "<content>/Musicians", sorted.
std::vector<std::filesystem::path> library_musicians(const std::filesystem::path& content_dir);

// A band style file in which only the groove file sounds: the owner's musician with its
// own grooves muted and the file's groove loaded; every other musician muted too.
bool write_groove_sample(const GROOVE_OWNER& owner, const std::filesystem::path& groove_file,
                         const std::filesystem::path& band_file);
// A band style file with the library musician alone, all its grooves playing.
bool write_musician_sample(const GROOVE_OWNER& owner, const std::filesystem::path& band_file);

}  // namespace content_report
