/*
 * Reads song templates from text and turns them into complete songs: band style and optional
 * ending loaded and placed, chords and drum fills laid out, loop range set. write_song_template
 * creates the song, build_template_song translates the template into a STYLE_SONG_PLAN and fixes
 * identities and progression styles, and build_style_song does the musical layout. Meter comes
 * before placement, because clock positions are computed from it. Measures are counted from 1 in
 * the text and from 0 in calls on the song.
 */
#include "song_templates.h"

#include "band_style_text.h"
#include "core/compose/CComposerCore.h"
#include "core/base/message_boxes.h"
#include "core/fileio/song_files.h"
#include "core/fileio/style_files.h"
#include "core/song/CSong.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace content {

// A "template" line opens an entry and a following "chords" line belongs to the latest one; a
// second "chords" line replaces the first. Missing chords are not noticed here but in
// build_style_song.
std::vector<SONG_TEMPLATE> read_song_templates(const std::string& path) {
    std::vector<SONG_TEMPLATE> out;
    for (const TEXT_LINE& line : read_text_lines(path)) {
        if (line.words[0] == "template") {
            SONG_TEMPLATE t;
            // Kept so that faults found while building can still point to the template's text
            // line.
            t.line = line;
            t.name = line.word(1);
            for (const OPTION& o : parse_options(line, 2)) {
                if (o.key == "style") {
                    t.band_style = o.value;
                } else if (o.key == "measures") {
                    t.measures = static_cast<uint32_t>(parse_number(line, o.value, 1, 999));
                } else if (o.key == "fills") {
                    std::stringstream list(o.value);
                    // "fills=4,8" gives the measures 4 and 8.
                    for (std::string m; std::getline(list, m, ',');)
                        t.fill_measures.push_back(static_cast<uint32_t>(parse_number(line, m, 1, 999)));
                } else {
                    line.fail("unknown template option '" + o.key + "'");
                }
            }
            if (t.band_style.empty()) line.fail("a template needs style=");
            out.push_back(std::move(t));
        } else if (line.words[0] == "chords" && !out.empty()) {
            out.back().chords.assign(line.words.begin() + 1, line.words.end());
        } else {
            line.fail("unknown line '" + line.words[0] + "'");
        }
    }
    return out;
}

namespace {

BAND_STYLE& load_band_style(CSong& song, const std::string& path) {
    if (const int code = load_band_style_file(song, path))
        throw TextError("cannot load " + path + ": error " + std::to_string(code) + " " + g_error_text);
    return song.m_isr_song->band_styles.back();
}

}  // namespace

BAND_STYLE& build_style_song(CSong& song, const STYLE_SONG_PLAN& plan) {
    if (plan.chords.empty()) throw TextError("a song needs chords");
    // Ids are kept instead of references because loading the ending may move the styles already in
    // the list; the band is looked up again after both loads.
    const uint32_t band_id = load_band_style(song, plan.band_style_path).id;
    const uint32_t ending_id = plan.ending_path.empty() ? 0 : load_band_style(song, plan.ending_path).id;
    BAND_STYLE& band = *song.find_band_style(band_id);
    CTimeSigEventList& meter = song.m_time_sig_list;
    // Replaces the song's meter with that of the band style; measure_to_clocks below depends on
    // it.
    meter.set_hold(false);
    meter.free_events();
    meter.append_time_sig(0, band.time_sig_numerator, band.time_sig_denominator);
    meter.ensure_start_time_sig();
    song.m_tempo_list.ensure_default_tempo();
    song.m_key_sig_list.ensure_start_key_sig();

    LOAD_BAND_STYLE_OPTIONS options{};
    options.use_tempo_from_style = 1;
    options.one_bass_track = 1;
    options.enable_melody_player = 1;
    options.keep_track_references = 1;
    for (uint32_t m : plan.places) song.place_band_style(m - 1, &band, options);
    if (!plan.ending_path.empty())
        song.place_band_style(plan.measures - 1, song.find_band_style(ending_id), options);

    // "Dm7,G7" is two chords in the measure, the second from its middle beat.
    const uint32_t beat = 480u / band.time_sig_denominator;
    const uint32_t middle = band.time_sig_numerator / 2 * beat;
    for (uint32_t m = 0; m < plan.measures; ++m) {
        // The chord list repeats until the song is full: with four entries, measure index 5 takes
        // entry 1.
        std::stringstream names(plan.chords[m % plan.chords.size()]);
        uint32_t at = meter.measure_to_clocks(static_cast<int>(m));
        for (std::string name; std::getline(names, name, ','); at += middle) {
            EVENT32 chord{};
            if (!parse_chord_name(name.c_str(), &chord)) throw TextError("'" + name + "' is no chord");
            chord.clocks = at;
            chord.status = EV_CHORD;
            song.m_chord_list.append(chord);
        }
    }
    for (uint32_t m : plan.fill_measures) {
        if (m < 1 || m > plan.measures) throw TextError("a drum fill outside the song");
        song.set_drum_fill(meter.measure_to_clocks(static_cast<int>(m - 1)), DRUM_FILL_HALF_MEASURE, 0);
    }
    const uint32_t end = meter.measure_to_clocks(static_cast<int>(plan.measures));
    song.m_loop_from = song.m_punch_in = 0;
    // The end is the first clock after the song, so the last one inside is one less: four measures
    // of 4/4 end at 1920 and loop to 1919.
    song.m_loop_to = song.m_punch_out = end - 1;
    return band;
}

// Stores addresses, not copies: the song and the musician list must outlive the composer's use of
// them.
void set_composer_parameters(CComposerCore& c, CSong& song, CCompEventList& musicians, uint32_t from, uint32_t thru) {
    c.m_song = &song;
    c.m_from = from;
    c.m_thru = thru;
    c.m_band_style_list = &song.m_band_style_list;
    c.m_musician_list = &musicians;
    c.m_tempo_list = &song.m_tempo_list;
    c.m_time_sig_list = &song.m_time_sig_list;
    c.m_key_sig_list = &song.m_key_sig_list;
    c.m_chord_list = &song.m_chord_list;
}

void build_template_song(CSong& song, const SONG_TEMPLATE& t, const std::string& band_styles_dir) {
    STYLE_SONG_PLAN plan;
    plan.band_style_path = (std::filesystem::path(band_styles_dir) / style_file_name(t.band_style, ".bsty")).string();
    plan.ending_path = band_style_ending_path(plan.band_style_path);
    if (std::find(t.fill_measures.begin(), t.fill_measures.end(), t.measures) != t.fill_measures.end())
        t.line.fail("the last measure is the ending's: a fill goes in the measure before it");
    plan.measures = t.measures;
    plan.chords = t.chords;
    plan.fill_measures = t.fill_measures;
    BAND_STYLE* band = nullptr;
    // The plan knows nothing of the text, so its errors are raised again with the template's line.
    try {
        band = &build_style_song(song, plan);
    } catch (const TextError& e) {
        t.line.fail(e.what());
    }
    // Fixed identities, so that a rebuilt template is the same file.
    for (BAND_STYLE& b : song.m_isr_song->band_styles) b.guid = guid_of_name(b.name);
    song.m_guid = guid_of_name("song template " + t.name);
    song.m_progression_style_list.add_style(0, &band->progression, false);
    // F7 plays the chords written here until the user turns the progression composer on;
    // then the song still closes on the chord written for its last measure: the ending keeps it.
    song.m_progression_composer_enabled = 0;
    // Loading appends, so the last style is the ending, or the band style itself if no ending path
    // was found.
    const BAND_STYLE& ending = song.m_isr_song->band_styles.back();
    // The last measure of an 8-measure template has index 7, hence the minus one.
    song.m_progression_style_list.add_style(song.m_time_sig_list.measure_to_clocks(static_cast<int>(t.measures - 1)),
                                            &ending.progression, true);
}

void write_song_template(const SONG_TEMPLATE& t, const std::string& band_styles_dir, const std::string& out_path) {
    CSong song;
    build_template_song(song, t, band_styles_dir);
    // A nonzero code means the save failed.
    if (const int code = save_song_to_path(song, out_path))
        throw TextError("cannot write " + out_path + ": error " + std::to_string(code) + " " + g_error_text);
}

}  // namespace content
