/*
 * Moves band styles between the Style Builder's shared data and the song's store, and turns sample
 * measures into punch and loop points. Creating, copying and loading keep one order: record the
 * undo step, change the store, and discard the step if the change fails. A result of 0 means
 * success. Measures in the shared data are zero-based, while the placement texts and
 * sample_from_placement's argument count from 1.
 */
#include "core/stylebuilder/style_builder_band_styles.h"

#include "core/base/error_codes.h"
#include "core/base/ini_text.h"
#include "core/base/message_boxes.h"
#include "core/stylebuilder/CWizardStyleData.h"
#include "core/document/band_style_loads.h"
#include "core/fileio/style_files.h"
#include "core/song/CSong.h"
#include "core/styles/style_item_defaults.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace {

// denominator_item returns a position in this table, so reordering it changes the item numbers.
constexpr int DENOMINATORS[] = {2, 4, 8, 16, 32};
constexpr int SAMPLE_MEASURES = 8;

uint32_t measure_start(CSong& song, int measure) { return song.m_time_sig_list.measure_to_clocks(measure); }

uint16_t band_style_count(const CSong& song) { return song.m_isr_song->band_style_count(); }

}  // namespace

// Numerators 1 to 19 become items 0 to 18; anything else gives item 3, which stands for 4.
int numerator_item(int numerator) { return numerator >= 1 && numerator <= 19 ? numerator - 1 : 3; }

int denominator_item(int denominator) {
    const auto* found = std::find(std::begin(DENOMINATORS), std::end(DENOMINATORS), denominator);
    // A denominator of 8 gives item 2; one not in the table gives item 1, which stands for 4.
    return found == std::end(DENOMINATORS) ? 1 : static_cast<int>(found - std::begin(DENOMINATORS));
}

int time_sig_number(const std::string& text) {
    const std::string t = ini_text::trimmed(text);
    long value = 0;
    std::size_t digits = 0;
    // Only leading digits count, so "12/8" gives 12, and text that starts with none gives 4.
    // Stopping once the value reaches 1000 keeps the result at 9999 or below.
    while (digits < t.size() && std::isdigit(static_cast<unsigned char>(t[digits])) && value < 1000)
        value = value * 10 + (t[digits++] - '0');
    return digits == 0 ? 4 : static_cast<int>(value);
}

std::string band_style_name_or_default(const std::string& typed) {
    std::string name = ini_text::trimmed(typed);
    return name.empty() ? NEW_BAND_STYLE_NAME : name;
}

// "9, 17" gives 9, while "Not assigned" gives 0, which sample_from_placement raises to measure 1.
int first_measure_of(const std::string& measures_text) {
    if (measures_text.empty() || !std::isdigit(static_cast<unsigned char>(measures_text[0]))) return 0;
    long value = 0;
    for (char c : measures_text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        value = std::min<long>(value * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

int last_style_builder_measure(CSong& song) { return last_placeable_measure(song); }

void sample_from_placement(CSong& song, int first_measure, CWizardStyleData& data) {
    const int m = std::clamp(first_measure, 1, last_style_builder_measure(song));
    data.m_place_measure = m - 1;
    data.m_loop_from_measure = m - 1;
    // For first measure 9 in a song of 40, the sample runs from index 8 to 15; in a song of 12 it
    // ends at index 11.
    data.m_loop_to_measure = std::min(m - 1 + SAMPLE_MEASURES - 1, last_style_builder_measure(song) - 1);
    const uint32_t from = measure_start(song, data.m_loop_from_measure);
    const uint32_t to = measure_start(song, data.m_loop_to_measure + 1);
    CCompEventList& list = song.m_band_style_list;
    // The sample ends before the next band style change inside it.
    if (const EVENT32* first = list.find_next(from, EV_BAND_STYLE); first && first->clocks < UINT32_MAX) {
        // Searching from one clock later keeps the change just found from ending its own sample.
        // The UINT32_MAX test stops that addition from wrapping to 0.
        const EVENT32* next = list.find_next(first->clocks + 1, EV_BAND_STYLE);
        if (next && next->clocks < to) data.m_loop_to_measure = song.m_time_sig_list.measure_at(next->clocks) - 1;
    }
    // A further change within the starting measure would put the end before the start; the sample
    // keeps at least one measure.
    data.m_loop_to_measure = std::max(data.m_loop_to_measure, data.m_loop_from_measure);
}

void set_sample_range(CSong& song, int loop_from_measure, int loop_to_measure) {
    loop_to_measure = std::max(loop_to_measure, loop_from_measure);
    const uint32_t from = measure_start(song, loop_from_measure);
    // The last clock of the last measure, one before the next measure starts, so the range is
    // inclusive.
    const uint32_t to = measure_start(song, loop_to_measure + 1) - 1;
    song.set_punch_in_alt(from, true);
    song.set_punch_out_alt(to, true);
    song.set_loop_from(from, false, false, false);
    song.set_loop_to(to, true, true, false);
    // The call flips the state, so it is made only while looping is off.
    if (song.m_looping_disabled) song.toggle_looping(true);
}

void store_band_style_properties(const CWizardStyleData& data, BAND_STYLE& band_style) {
    set_style_text(band_style.name, data.m_band_style_name.substr(0, 256).c_str());
    set_band_style_time_sig(band_style, data.m_time_sig_numerator, data.m_time_sig_denominator);
    // Both feel bits are cleared first so that an unset feel removes an old flag; the other bits
    // survive.
    uint8_t flags = band_style.flags & ~(BAND_MAJOR_TO_DOMINANT | BAND_MINOR6_TO_MAJOR6);
    if (data.m_rock_feel) flags |= BAND_MAJOR_TO_DOMINANT;
    if (data.m_light_feel) flags |= BAND_MINOR6_TO_MAJOR6;
    band_style.flags = flags;
}

// The reverse of store_band_style_properties, with each feel flag reduced to 0 or 1.
void take_band_style_properties(const BAND_STYLE& band_style, CWizardStyleData& data) {
    data.m_band_style_name = band_style.name;
    data.m_time_sig_numerator = band_style.time_sig_numerator;
    data.m_time_sig_denominator = band_style.time_sig_denominator;
    data.m_rock_feel = (band_style.flags & BAND_MAJOR_TO_DOMINANT) ? 1 : 0;
    data.m_light_feel = (band_style.flags & BAND_MINOR6_TO_MAJOR6) ? 1 : 0;
}

int create_band_style(CSong& song, CWizardStyleData& data) {
    if (!record_style_undo(song, "New Band Style")) return STYLE_BUILDER_NOT_RECORDED;
    if (const int code = song.add_band_styles(1)) {
        discard_style_undo(song);
        return code;
    }
    // The new band style is the last in the store. Its id goes into the shared data, where
    // rename_band_style looks for it.
    BAND_STYLE& created = song.m_isr_song->band_styles[band_style_count(song) - 1];
    data.m_band_style_id = created.id;
    store_band_style_properties(data, created);
    return 0;
}

int copy_band_style(CSong& song, CSong& source_song, uint32_t source_id, uint32_t* copy_id) {
    uint16_t count = 0;
    const uint16_t index = source_song.find_band_style_index(source_id, &count);
    // An unknown id is turned away before the undo step is recorded, so nothing has to be
    // discarded.
    if (index == 0xFFFF) return ERR_INVALID_FILE_CONTEXT;
    if (!record_style_undo(song, "Copy Band Style")) return STYLE_BUILDER_NOT_RECORDED;
    const uint32_t end = band_style_count(song);
    // Within one song the band style is duplicated by index; from another song its struct is
    // copied in. Either way the copy goes to the end.
    const int code = &source_song == &song
                         ? song.duplicate_band_style(index, end, copy_id)
                         : song.insert_band_style_copy(source_song.m_isr_song->band_styles[index], end, copy_id, false);
    if (code) discard_style_undo(song);
    return code;
}

int rename_band_style(CSong& song, const CWizardStyleData& data) {
    BAND_STYLE* band_style = song.find_band_style(data.m_band_style_id);
    // A missing band style counts as success and leaves no undo step.
    if (!band_style) return 0;
    if (!record_style_undo(song, "Band Style Properties")) return STYLE_BUILDER_NOT_RECORDED;
    store_band_style_properties(data, *band_style);
    return 0;
}

int load_band_style_file_into_store(CSong& song, const std::string& path) {
    // The file is first read on its own, so a bad one returns its error before an undo step is
    // recorded or the song is touched.
    if (const int code = read_band_style_file_alone(path)) return code;
    if (!record_style_undo(song, "Load Band Style")) return STYLE_BUILDER_NOT_RECORDED;
    const int code = load_band_style_file(song, path);
    if (code) discard_style_undo(song);
    return name_load_failure(path, code);
}
