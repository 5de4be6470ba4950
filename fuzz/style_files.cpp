// Feeds arbitrary bytes to the style file readers. The first byte picks the kind: band,
// drum, musician, groove or transition, riff, voicing table or progression preset,
// each loaded into a song holding one band style, musician and groove, as the style
// editor loads it. Every file loads or fails with an error code.
#include "fuzz_support.h"

#include "core/fileio/style_files.h"
#include "core/song/CSong.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::quiet_boxes();
    if (size == 0) return 0;
    const uint8_t kind = data[0];
    ++data;
    --size;
    CSong song;
    if (song.add_band_styles(1) != 0) __builtin_trap();
    BAND_STYLE& band = song.m_isr_song->band_styles[0];
    if (song.add_musicians(&band, 1, MUSICIAN_BASS, -1) != 0) __builtin_trap();
    MUSICIAN_STYLE& musician = band.musicians[0];
    if (song.add_grooves(&musician, 1) != 0) __builtin_trap();
    int code = 0;
    switch (kind % 7) {
    case 0: code = load_band_style_file(song, fuzz::write_input("in.bsty", data, size)); break;
    case 1: code = load_drum_style_file(song, fuzz::write_input("in.dsty", data, size)); break;
    case 2: code = load_musician_style_file(song, fuzz::write_input("in.msty", data, size), &band, false); break;
    case 3: {
        const std::vector<std::string> paths{fuzz::write_input("in.vsty", data, size)};
        code = load_vorbin_style_files(song, paths, &band, &musician, kind & 0x80, true);
        break;
    }
    case 4:
        code = load_riff_file(song, fuzz::write_input("in.riff", data, size), &band, &musician, &musician.grooves[0]);
        break;
    case 5: code = load_voicing_table_file(song, fuzz::write_input("in.vt", data, size)); break;
    default: {
        PROGRESSION_SETTINGS settings{};
        code = load_progression_preset_file(song, fuzz::write_input("in.prog", data, size), settings);
        break;
    }
    }
    fuzz::check_code(code);
    return 0;
}
