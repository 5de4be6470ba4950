/*
 * Builds the content folders of the program from text sources: compiler setups, progression
 * styles, band and drum styles with their endings, libraries and song templates.
 * write_default_content loads the style patch table and the presets first, since building a band
 * style needs both, then saves one kind of item after another and collects the paths. A failed
 * check throws and ends the run, leaving the files already written in place.
 */
#include "default_content.h"

#include "band_style_text.h"
#include "core/base/message_boxes.h"
#include "libraries.h"
#include "core/fileio/song_files.h"
#include "core/fileio/style_files.h"
#include "core/midi/device_files.h"
#include "core/midi/style_patches.h"
#include "core/song/CSong.h"
#include "song_templates.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace content {

namespace {

// The error code is dropped on purpose of the test after it: a folder that already exists is fine,
// and what counts is that one is there in the end.
void make_folder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder)) throw TextError("cannot create " + folder.string());
}

// Any code other than 0 counts as a failure; g_error_text is read right after the save, before
// another call could change it.
void check_write(int code, const fs::path& path) {
    if (code) throw TextError("cannot write " + path.string() + ": error " + std::to_string(code) + " " + g_error_text);
}

void load_style_patches(const std::string& stypatch_ini) {
    const fs::path p(stypatch_ini);
    // The table is read by bare file name, so its folder has to be set first; parent_path drops
    // the closing slash, which is put back here.
    set_devices_folder(p.parent_path().string() + "/");
    if (!read_style_patch_table(p.filename().c_str()) || g_style_patch_table.count == 0)
        throw TextError(stypatch_ini + ": no style patches read");
}

std::vector<fs::path> style_files(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) throw TextError(folder.string() + ": no such folder");
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".style") files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting makes builds handle the files, and list
    // them, in the same order each time.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<std::string> write_default_content(const std::string& content_dir, const std::string& stypatch_ini,
                                               const std::string& out_root) {
    const fs::path in(content_dir), out(out_root);
    std::vector<std::string> written;
    // Called after check_write, so a path is listed once its save has succeeded, relative to the
    // output root.
    auto wrote = [&](const fs::path& p) { written.push_back(fs::relative(p, out).string()); };

    load_style_patches(stypatch_ini);
    PRESETS presets;
    presets.setups = read_compiler_presets((in / "compiler_setups.txt").string());
    presets.progressions = read_progression_presets((in / "progression_styles.txt").string());

    const fs::path compiler = out / "Application Data" / "Compiler";
    make_folder(compiler);
    for (const COMPILER_PRESET& p : presets.setups) {
        const fs::path path = compiler / (p.name + ".csp");
        check_write(save_compiler_setup_file(path.string(), p.setup, p.name), path);
        wrote(path);
    }

    const fs::path progressions = out / "Progression Styles";
    make_folder(progressions);
    for (const PROGRESSION_SETTINGS& p : presets.progressions) {
        // A new song per preset keeps items of earlier ones out of its style store.
        CSong song;
        const fs::path path = progressions / style_file_name(p.name, ".prog");
        check_write(save_progression_preset_file(song, path.string(), &p), path);
        wrote(path);
    }

    const fs::path bands = out / "Band Styles", drums = out / "Drum Styles";
    make_folder(bands);
    make_folder(drums);
    std::vector<std::string> band_files;
    // One writer serves the whole run: it takes items from each band style in the loop, then the
    // musician texts and the MIDI templates.
    LibraryWriter libraries(out, presets, written);
    // Every band style has its ending, written beside its text in "endings/" under the
    // same file name and shipped in "Band Styles/Endings/".
    const fs::path endings = bands / "Endings";
    make_folder(endings);
    for (const fs::path& text : style_files(in / "styles")) {
        CSong song;
        std::vector<std::string> setups;
        BUILD_OPTIONS options;
        // Filled while the band is built and handed on to build_ending_band_style below, which
        // needs the setup of each musician.
        options.musician_setups = &setups;
        BAND_STYLE& band = build_band_style(song, text.string(), presets, options);
        const fs::path band_path = bands / style_file_name(band.name, ".bsty");
        check_write(save_band_style_file(song, band_path.string(), &band), band_path);
        wrote(band_path);
        band_files.push_back(band_path.string());
        const fs::path drum_path = drums / style_file_name(band.name, ".dsty");
        check_write(save_drum_style_file(song, drum_path.string(), &band), drum_path);
        wrote(drum_path);
        // Has to come before the ending is built, as do the two saves above, because that step
        // changes this same band in place.
        libraries.add_band_style_items(song, band);

        // Paired by file name alone: styles/x.style needs endings/x.style, and without it the run
        // stops.
        const fs::path ending_text = in / "endings" / text.filename();
        if (!fs::is_regular_file(ending_text)) throw TextError(ending_text.string() + ": the band style has no ending");
        BAND_STYLE& ending = build_ending_band_style(song, band, setups, ending_text.string(), presets);
        const fs::path ending_path = endings / style_file_name(ending.name, ".bsty");
        check_write(save_band_style_file(song, ending_path.string(), &ending), ending_path);
        wrote(ending_path);
    }
    for (const fs::path& text : style_files(in / "musicians")) libraries.add_musician_library(text);
    libraries.add_midi_to_style_templates(in / "midi_to_style.style");

    const fs::path templates = out / "Templates";
    make_folder(templates);
    // The band style folder passed to each template has been filled by the loop above, so this
    // step stays after it.
    for (const SONG_TEMPLATE& t : read_song_templates((in / "song_templates.txt").string())) {
        const fs::path path = templates / style_file_name(t.name, ".cmt");
        write_song_template(t, bands.string(), path.string());
        wrote(path);
    }
    return written;
}

}  // namespace content
