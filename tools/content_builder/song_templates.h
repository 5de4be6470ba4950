#pragma once
// The song templates: a band style placed at measure 1 over a chord per measure, with
// drum fills, the band style's progression style (the progression composer off), its
// ending on the last measure (the chord written there kept), and loop and punch over
// the song.
#include "content_text.h"

#include "core/styles/style_records.h"

#include <cstdint>
#include <string>
#include <vector>

class CComposerCore;
class CCompEventList;
class CSong;

namespace content {

struct SONG_TEMPLATE {
    TEXT_LINE line;
    std::string name;
    std::string band_style;
    uint32_t measures = 16;
    std::vector<uint32_t> fill_measures;  // 1-based
    std::vector<std::string> chords;      // one per measure, repeated to the end
};

std::vector<SONG_TEMPLATE> read_song_templates(const std::string& path);

// A song on one band style: the band style file loaded and placed at the given 1-based
// measures (with its tempo and meter), a chord a measure from `chords` (repeated; "Dm7,G7"
// gives the measure two chords, the second from its middle beat),
// half-measure drum fills, and loop and punch over all measures. With `ending_path`, that
// band style (an ending) is placed on the last measure.
struct STYLE_SONG_PLAN {
    std::string band_style_path;
    std::string ending_path;
    uint32_t measures = 16;
    std::vector<uint32_t> places{1};
    std::vector<std::string> chords;
    std::vector<uint32_t> fill_measures;
};
// Returns the placed band style; throws TextError when the file or a chord fails.
BAND_STYLE& build_style_song(CSong& song, const STYLE_SONG_PLAN& plan);

// Points a composer's parameter block at the song's maps, its band style list and the
// given musician list, over from .. thru (what the compose driver gives each composer).
void set_composer_parameters(CComposerCore& c, CSong& song, CCompEventList& musicians, uint32_t from, uint32_t thru);

// Builds the template's song from the band style files in `band_styles_dir` (its ending
// from "Endings/" there) and saves it as `out_path`.
void write_song_template(const SONG_TEMPLATE& t, const std::string& band_styles_dir, const std::string& out_path);

// The song of a template, without saving it (the tests build songs the same way).
void build_template_song(CSong& song, const SONG_TEMPLATE& t, const std::string& band_styles_dir);

}  // namespace content
