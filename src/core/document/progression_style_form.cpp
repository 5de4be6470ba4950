/*
 * Connects the progression style form with the song's progression records. The slider table ties
 * each control to a byte of PROGRESSION_SETTINGS through a member pointer, so one loop can load or
 * store them for whichever record is being edited. The records are found by the clock of their
 * item, and helpers bring typed text into the form the record or file name needs.
 */
#include "core/document/progression_style_form.h"

#include "core/fileio/style_files.h"
#include "core/song/CSong.h"

#include <cstdlib>
#include <cstring>

const std::array<PROGRESSION_SLIDER, PROGRESSION_SLIDER_COUNT>& progression_sliders() {
    using P = PROGRESSION_SETTINGS;
    // Built on the first call and shared afterwards; the member pointers hold no record, so they
    // must be applied to one.
    static const std::array<PROGRESSION_SLIDER, PROGRESSION_SLIDER_COUNT> sliders{{
        {6009, "Slow:", &P::slow_weight, false},
        {6001, "Medium slow:", &P::medium_slow_weight, false},
        {5999, "Medium:", &P::medium_weight, false},
        {6000, "Medium fast:", &P::medium_fast_weight, false},
        {5995, "Fast:", &P::fast_weight, false},
        {6010, "Start on tonic %:", &P::start_on_tonic_pct, true},
        {5991, "End on tonic:", &P::end_on_tonic_weight, false},
        {5989, "End on 5th:", &P::end_on_fifth_weight, false},
        {5990, "End on other:", &P::end_on_other_weight, false},
        {6002, "Mono diatonic:", &P::mono_diatonic_weight, false},
        {6003, "Mono multi:", &P::mono_multi_weight, false},
        {5988, "Diatonic", &P::diatonic_weight, false},
        {6004, "Multi:", &P::multi_weight, false},
        {6006, "Pop:", &P::pop_weight, false},
        {5986, "Breezy:", &P::breezy_weight, false},
        {5985, "Blues:", &P::blues_weight, false},
        {5996, "Jazz:", &P::jazz_weight, false},
        {6011, "Syncopated chords %:", &P::syncopated_chords_pct, true},
    }};
    return sliders;
}

// The result always fits a byte: "6" gives 6, while "abc", "-3" and "300" all give 4.
int time_sig_text_value(const std::string& text) {
    const int value = std::atoi(text.c_str());
    return value <= 0 || value > 255 ? 4 : value;
}

void set_progression_name(PROGRESSION_SETTINGS& settings, const std::string& name) {
    // When a name is cut, the cut moves back while it would split a UTF-8 character: a two-byte
    // character at bytes 62 and 63 is dropped whole, leaving 62 bytes.
    std::size_t n = std::min(name.size(), sizeof settings.name - 1);
    while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    // Clearing the whole field leaves the terminating zero and no remains of a longer old name.
    std::memset(settings.name, 0, sizeof settings.name);
    std::memcpy(settings.name, name.data(), n);
}

std::string trim_blanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string progression_preset_path(const std::string& folder, const std::string& name) {
    std::string path = folder;
    // An empty folder gets no '/', which would otherwise turn the path into one at the root.
    if (!path.empty() && path.back() != '/') path += '/';
    return path + style_file_name(trim_blanks(name), ".prog");
}

EVENT32* progression_item_at(CSong& song, std::uint32_t clock) {
    CMeasureItemEventList& items = song.m_progression_style_list.items();
    EVENT32* item = items.find_first_at_or_after(clock);
    // The search may land on a later item or the End Of Track, and neither starts at this clock.
    if (!item || item->status == EV_END_OF_TRACK || item->clocks != clock) return nullptr;
    return item;
}

// The result points at the record's own bytes, not a copy, so writing through it changes the
// record without any undo item.
PROGRESSION_SETTINGS* progression_settings_at(CSong& song, std::uint32_t clock) {
    EVENT32* item = progression_item_at(song, clock);
    if (!item) return nullptr;
    const PROGRESSION_RECORD* record = song.m_progression_style_list.record_of(*item);
    // The records are the settings' bytes, packed.
    return record ? reinterpret_cast<PROGRESSION_SETTINGS*>(const_cast<std::uint8_t*>(record->data())) : nullptr;
}

std::string progression_item_time_text(CSong& song, std::uint32_t clock) {
    CMeasureItemEventList& items = song.m_progression_style_list.items();
    const std::string start = song.m_time_sig_list.clocks_to_text(clock);
    // Searching from clock + 1 passes over the item at the clock itself.
    EVENT32* next = items.find_first_at_or_after(clock + 1);
    if (!next || next->status == EV_END_OF_TRACK) return "Time: " + start + " to end";
    return "Time: " + start + " to " + song.m_time_sig_list.clocks_to_text(next->clocks);
}
