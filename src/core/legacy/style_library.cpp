/*
 * Reads a whole library into memory, walks its entries from front to back and saves the style made
 * from each wanted one as its own file. convert_style_library owns the AtomicFileBatch and hands
 * it to split_library, which checks an entry, copies it, has a hook convert it into the scratch
 * song and saves that song's first band style. Files saved earlier in the run may still be
 * pending, so name clashes are tested against both disk and batch. convert_old_style_library
 * supplies the converting hook and turns a failure code into a message naming the entry and the
 * files written.
 */
#include "core/legacy/style_library.h"

#include "core/base/CFilePath.h"
#include "core/base/atomic_file.h"
#include "core/base/error_codes.h"
#include "core/base/failure_words.h"
#include "core/base/ini_text.h"
#include "core/base/message_boxes.h"
#include "core/fileio/atomic_save.h"
#include "core/fileio/style_files.h"
#include "core/legacy/old_style_records.h"
#include "core/song/CSong.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t ENTRY_SIZE = V4_BAND_RECORD_SIZE;
constexpr std::size_t COMPOSER_SIZE = V4_COMPOSER_SIZE;
constexpr std::size_t BEGIN_BAND_OFFSET = 4;
// The end marker takes 12 bytes with its NUL, so it stops at 671, inside the 673-byte record.
constexpr std::size_t END_BAND_OFFSET = 659;
// An entry with a non-zero byte here is stepped over without being converted.
constexpr std::size_t SKIP_OFFSET = 26;
constexpr std::size_t COMPOSER_COUNT_OFFSET = 589;
// Markers are C strings: the compare includes the terminating NUL.
constexpr char LIB_BEGIN[] = "Vw Beg StyLib";
// At offset 18 its 14 bytes, NUL included, fill the header exactly up to byte 32.
constexpr char LIB_END[] = "Vw End StyLib";
constexpr char BAND_BEGIN[] = "VW Beg Band";
constexpr char BAND_END[] = "VW End Band";

bool marker_at(const std::vector<uint8_t>& image, std::size_t offset, const char* marker, std::size_t size) {
    // The range test comes first, so a marker cut off by the end of the image counts as absent
    // instead of being read past the end.
    return offset + size <= image.size() && std::memcmp(image.data() + offset, marker, size) == 0;
}

// Little-endian. The two bytes are read unchecked, so a full record must already be known to lie
// at p.
uint16_t composer_count(const std::vector<uint8_t>& image, std::size_t p) {
    return static_cast<uint16_t>(image[p + COMPOSER_COUNT_OFFSET] | image[p + COMPOSER_COUNT_OFFSET + 1] << 8);
}

// A whole entry, composer records included, with both band markers.
bool entry_is_good(const std::vector<uint8_t>& image, std::size_t p) {
    // Sizes are unsigned: p is compared first because the subtraction would wrap for a p beyond
    // the end.
    if (p > image.size() || image.size() - p < ENTRY_SIZE) return false;
    if (!marker_at(image, p + BEGIN_BAND_OFFSET, BAND_BEGIN, sizeof BAND_BEGIN) ||
        !marker_at(image, p + END_BAND_OFFSET, BAND_END, sizeof BAND_END))
        return false;
    // Composer records that run past the image cannot be converted: treat as corrupt.
    return image.size() - p - ENTRY_SIZE >= std::size_t(composer_count(image, p)) * COMPOSER_SIZE;
}

// The next good entry after p, or SIZE_MAX.
std::size_t resync(const std::vector<uint8_t>& image, std::size_t p) {
    // Keeps the subtraction below from wrapping on a tiny image.
    if (image.size() < ENTRY_SIZE) return SIZE_MAX;
    const std::size_t last = image.size() - ENTRY_SIZE;
    for (std::size_t m = p + 1; m <= last; ++m) {
        // The marker sits 4 bytes into its entry, so a hit nearer the start than that has no entry
        // start to return.
        if (m < BEGIN_BAND_OFFSET || !marker_at(image, m, BAND_BEGIN, sizeof BAND_BEGIN)) continue;
        if (entry_is_good(image, m - BEGIN_BAND_OFFSET)) return m - BEGIN_BAND_OFFSET;
    }
    return SIZE_MAX;
}

// Cuts UTF-8 text to at most n bytes without splitting a character.
std::string cut_utf8(std::string s, std::size_t n) {
    if (s.size() <= n) return s;
    // The cut may fall inside a character: "a" followed by C3 A9, cut to 2 bytes, leaves 61 C3.
    // The trailing continuation bytes go first, then a lead byte, which leaves "a".
    s.resize(n);
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
    if (!s.empty() && static_cast<unsigned char>(s.back()) >= 0xC0) s.pop_back();
    return s;
}

// Removes the last character whole: its continuation bytes, then the lead or ASCII byte before
// them.
void pop_utf8(std::string& s) {
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
    if (!s.empty()) s.pop_back();
}

// A file of the name is there, or will be once the batch is finished.
bool file_taken(const std::string& path, const AtomicFileBatch& batch) {
    // The error_code form makes a failing lookup count as "not there" instead of throwing.
    std::error_code ec;
    return fs::exists(path, ec) || batch.is_pending(path);
}

// The path of the style file; very long names are cut and made unique.
std::string style_path(const std::string& folder, const std::string& name, const std::string& ext,
                       const AtomicFileBatch& batch) {
    // A nameless style would otherwise become the hidden file ".bsty", and the next
    // nameless one would overwrite it.
    std::string t = name.empty() ? "Untitled Band Style" : name;
    std::string path = folder + t + "." + ext;
    // A path of ordinary length is returned even when the file exists; the caller then asks about
    // overwriting it.
    if (path.size() < 260) return path;
    // A file name on this system holds at most 255 bytes.
    t = cut_utf8(t, std::min<std::size_t>(260, 255 - 1 - std::min<std::size_t>(ext.size(), 200)));
    std::string candidate = folder + t + "." + ext;
    // A cut name gives no hint of which style it came from, so it is shortened one character at a
    // time until it is free. With one byte left, numbered names bst1, bst2 and so on are tried
    // instead.
    for (unsigned n = 0; file_taken(candidate, batch); ) {
        if (t.size() <= 1) {
            do candidate = folder + "bst" + std::to_string(++n) + "." + ext;
            while (file_taken(candidate, batch));
            break;
        }
        pop_utf8(t);
        candidate = folder + t + "." + ext;
    }
    return candidate;
}

// The files a run wrote, for its closing message: each named when there are few.
std::string written_files_text(const std::vector<std::string>& written, const std::string& folder,
                               const std::string& extension) {
    const char* kind = extension == "dsty" ? "drum style" : "band style";
    if (written.empty()) return std::string("No ") + kind + " file was written.";
    // The size test leaves the root folder "/" as it is.
    std::string shown = folder;   // named as a folder, not a path to join a name to
    while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    std::string text = std::to_string(written.size()) + " " + kind + (written.size() == 1 ? " file was" : " files were") +
                       " written into " + shown;
    constexpr std::size_t NAMED = 5;
    // Two files give "2 band style files were written into out: a.bsty, b.bsty."; six give just
    // the count and the folder.
    if (written.size() > NAMED) return text + ".";
    for (std::size_t i = 0; i < written.size(); ++i)
        text += (i ? ", " : ": ") + fs::path(written[i]).filename().string();
    return text + ".";
}

// The run of convert_style_library; the files it saves are the batch's.
int split_library(CSong& scratch, const std::string& path, const std::string& folder, const std::string& extension,
                  const STYLE_LIBRARY_HOOKS& hooks, AtomicFileBatch& batch) {
    // True while the progress window is open. close_progress clears it, so a second call does
    // nothing.
    bool progress = false;
    auto close_progress = [&] {
        if (progress && hooks.progress_close) hooks.progress_close();
        progress = false;
    };
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::error_code ec;
            const int cause = fs::exists(path, ec) ? 5 : 2;  // access denied, file not found
            return set_error_text_f("Unable to open %s.\n%s", path.c_str(), get_file_exception_text(cause).c_str());
        }
        in.seekg(0, std::ios::end);
        const std::streamoff length = in.tellg();
        in.seekg(0);
        // Too short to hold a header: nothing to do and no error. The progress window has not been
        // opened yet, so there is none to close.
        if (length < static_cast<std::streamoff>(STYLE_LIBRARY_HEADER_SIZE)) return 0;

        if (hooks.progress_start) {
            const std::string label = "Processing style library: " + fs::path(path).filename().string() + "...";
            progress = hooks.progress_start(static_cast<uint64_t>(length), label);
            if (progress && hooks.progress_update) hooks.progress_update(0);
        }
        std::vector<uint8_t> image(static_cast<std::size_t>(length));
        in.read(reinterpret_cast<char*>(image.data()), length);
        if (in.gcount() != length) {
            close_progress();
            return set_error_text_f("Unable to read entire library file.");
        }
        if (!marker_at(image, 0, LIB_BEGIN, sizeof LIB_BEGIN) || !marker_at(image, 18, LIB_END, sizeof LIB_END)) {
            close_progress();
            return set_error_text_f("Invalid style library header.");
        }

        // The folder gets forward slashes and a trailing one, because style_path simply appends
        // the name. An empty folder stays empty and gives relative paths.
        std::string out_folder = ini_text::trimmed(folder);
        std::replace(out_folder.begin(), out_folder.end(), '\\', '/');
        if (!out_folder.empty() && out_folder.back() != '/') out_folder += '/';

        // An "all" answer is remembered here and settles later clashes of this run without asking
        // again.
        enum { ASK, ALWAYS_OVERWRITE, ALWAYS_SKIP } all = ASK;
        bool warned = false;
        std::size_t p = STYLE_LIBRARY_HEADER_SIZE;
        // An update that returns false means the window has closed itself, so the flag is cleared
        // here and p becomes SIZE_MAX, the mark for a cancelled run.
        if (progress && hooks.progress_update && !hooks.progress_update(p)) progress = false, p = SIZE_MAX;
        while (true) {
            // Must come before the end-of-image test, which SIZE_MAX would also pass and which
            // would close the window a second time.
            if (p == SIZE_MAX) return 0;  // cancelled: the window closed itself
            if (p >= image.size()) {
                close_progress();
                return 0;
            }
            if (!entry_is_good(image, p)) {
                if (!warned) warning_box(CORRUPT_BAND_STYLE_WARNING);
                warned = true;
                // resync returns just entries that passed entry_is_good, so the code below can
                // read the record and its composers without further checks.
                p = resync(image, p);
                if (p == SIZE_MAX) {
                    close_progress();
                    return 0;
                }
            }
            const uint16_t count = composer_count(image, p);
            if (image[p + SKIP_OFFSET] == 0) {
                // The store is emptied so that band_styles[0] below is the style made from this
                // entry and not one left from the last.
                CSong::free_band_styles(*scratch.m_isr_song);
                // The hook gets its own copy and may change it; the image and the count used to
                // reach the next entry stay as read.
                OLD_BAND_ENTRY entry;
                std::memcpy(entry.record.data(), image.data() + p, ENTRY_SIZE);
                entry.composers.assign(image.begin() + static_cast<std::ptrdiff_t>(p + ENTRY_SIZE),
                                       image.begin() + static_cast<std::ptrdiff_t>(p + ENTRY_SIZE + count * COMPOSER_SIZE));
                int result = hooks.convert_entry ? hooks.convert_entry(scratch, entry) : ERR_UNABLE_TO_RETRIEVE_BAND_STYLE_PTR;
                // A hook that reports success but leaves no style is turned into an error, because
                // band_styles[0] is read next.
                if (result == 0 && scratch.m_isr_song->band_style_count() == 0) result = ERR_UNABLE_TO_RETRIEVE_BAND_STYLE_PTR;
                if (result != 0) {
                    close_progress();
                    return result;
                }
                BAND_STYLE* band = &scratch.m_isr_song->band_styles[0];
                // strnlen stops at the end of the field when the name fills it without a NUL.
                const std::string name(band->name, strnlen(band->name, sizeof band->name));
                std::string target = style_path(out_folder, make_valid_file_name(name), extension, batch);
                bool save = true;
                // Two entries of one library can share a name; the second then clashes with the
                // first one's pending file and is asked about as well.
                while (file_taken(target, batch)) {
                    if (all == ALWAYS_OVERWRITE) break;
                    if (all == ALWAYS_SKIP) { save = false; break; }
                    OverwriteAnswer a;
                    if (hooks.ask_overwrite) {
                        a = hooks.ask_overwrite(target);
                    } else {
                        a = yes_no_box("This file already exists, overwrite?\n\n" + fs::path(target).filename().string()) == IDYES
                                ? OverwriteAnswer::overwrite : OverwriteAnswer::skip;
                    }
                    // The hook has edited target in place, so the loop tests the new path and asks
                    // again if that one is taken too.
                    if (a == OverwriteAnswer::rename) continue;
                    // Cancel ends the run as a success; files already handed to the batch are
                    // still finished by the caller.
                    if (a == OverwriteAnswer::cancel) {
                        close_progress();
                        return 0;
                    }
                    if (a == OverwriteAnswer::overwrite_all) all = ALWAYS_OVERWRITE;
                    if (a == OverwriteAnswer::skip_all) all = ALWAYS_SKIP;
                    save = a == OverwriteAnswer::overwrite || a == OverwriteAnswer::overwrite_all;
                    break;
                }
                if (save) {
                    int saved = save_band_style_file_in_batch(scratch, target, band, batch);
                    // The save may report success while the batch holds an error, so both are
                    // looked at before the file is announced as saved.
                    if (saved == 0 && batch.error()) saved = batch_save_error(batch);
                    if (saved != 0) {
                        close_progress();
                        return saved;
                    }
                    if (hooks.saved) hooks.saved(target);
                }
            }
            // Converted, declined and skipped entries all advance by their full length: with 3
            // composers that is 673 + 3 * 900 = 3373 bytes.
            p += ENTRY_SIZE + std::size_t(count) * COMPOSER_SIZE;
            if (progress && hooks.progress_update && !hooks.progress_update(std::min<std::size_t>(p, image.size())))
                p = SIZE_MAX;  // Cancel: stop before the next entry
        }
    } catch (const std::exception&) {
        close_progress();
        return set_error_text_f("Unable to open %s.", path.c_str());
    }
}

}  // namespace

int convert_style_library(CSong& scratch, const std::string& path, const std::string& folder,
                          const std::string& extension, const STYLE_LIBRARY_HOOKS& hooks) {
    // Each file is flushed and renamed into place by batches, each folder flushed once:
    // the run reports nothing before every file it wrote is on disk.
    AtomicFileBatch batch;
    const int result = split_library(scratch, path, folder, extension, hooks, batch);
    // finish stands left of the && so that it runs after a failed split too and the files saved
    // before the failure reach the disk. The split's own error wins over an error of the batch.
    return batch.finish() && result == 0 ? batch_save_error(batch) : result;
}

// hooks is taken by value, so replacing two of its members here leaves the caller's set unchanged.
// The lambdas capture locals by reference, which works because they run only inside the call
// below.
int convert_old_style_library(CSong& scratch, const std::string& path, const std::string& folder,
                              const std::string& extension, STYLE_LIBRARY_HOOKS hooks) {
    COldFormatConverter converter;
    converter.reset();
    converter.m_song = &scratch;
    converter.m_library_conversion = 1;
    // What a failure's message tells: the style in hand and the files written before it.
    int entry_number = 0;
    std::string entry_name;
    int converted = -1;   // the result of the last conversion; -1 before the first
    std::vector<std::string> written;
    hooks.convert_entry = [&](CSong& song, OLD_BAND_ENTRY& entry) {
        ++entry_number;
        // The name is read before converting, so that it is known even when the conversion fails.
        entry_name = old_band_style_name(entry.record.data());
        // The converter holds the one entry only while it is converted.
        converter.m_band_records.assign(1, entry);
        converted = converter.convert_band_style_records(nullptr);
        converter.m_band_records.clear();
        if (converted == 0 && song.m_isr_song->band_style_count() == 0)
            converted = set_error_text_f("it holds no band style.");
        return converted;
    };
    hooks.saved = [&](const std::string& target) { written.push_back(target); };
    const int code = convert_style_library(scratch, path, folder, extension, hooks);
    if (code == 0) return 0;
    std::string text = "Unable to convert the style library " + path + ".\n";
    const std::string style = "The style " + (entry_name.empty() ? std::string() : "\"" + entry_name + "\" ") +
                              "(entry " + std::to_string(entry_number) + ")";
    // Zero means the last entry converted and the trouble came later, such as in saving; -1 means
    // the run stopped before reaching a conversion. In both cases the style is not blamed.
    if (converted > 0)   // the entry failed to convert
        text += code == ERR_USE_ERROR_STRING ? style + " cannot be converted: " + g_error_text : damage_reason(code, style);
    else
        text += code == ERR_USE_ERROR_STRING ? std::string(g_error_text) : error_code_text(code);
    text += "\n" + written_files_text(written, folder, extension);
    // The text is complete before this call because it may quote g_error_text, which is
    // overwritten here. The "%s" keeps a percent sign in a path or style name from being read as a
    // format.
    return set_error_text_f("%s", text.c_str());
}
