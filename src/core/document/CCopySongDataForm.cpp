/*
 * Keeps a copy, cut or delete settings record consistent and fills it from named presets. Presets
 * are rows of bit sets, and one table ties each bit to a field of the record, so presets and the
 * one-track rule work through the same loop. The methods share the settings record: set_head and
 * choose_preset change it, apply_rules clears what the track choice rules out, and enables says
 * which controls may be used. Neither set_head nor choose_preset runs apply_rules, so it has to
 * follow them before enables is asked.
 */
#include "core/document/CCopySongDataForm.h"

#include "core/document/event_filter_presets.h"

#include <cstring>

namespace {

// The inclusion fields a preset sets; the others it clears.
enum : unsigned {
    PROPS = 1u << 0,
    BAND = 1u << 1,
    CHORDS = 1u << 2,
    COMMENTS = 1u << 3,
    KEYS = 1u << 4,
    RESERVED = 1u << 5,
    PARTS = 1u << 6,
    PROGRESSION = 1u << 7,
    FILLS = 1u << 8,
    TEMPO = 1u << 9,
    TIMES = 1u << 10,
    EVENTS = 1u << 11,
    FILTER = 1u << 12,
    // Leaves out properties, the reserved bit, track events and the filter, so apply_rules has to
    // name PROPS and RESERVED beside it.
    LISTS = BAND | CHORDS | COMMENTS | KEYS | PARTS | PROGRESSION | FILLS | TEMPO | TIMES,
};

constexpr int KEEP_FILTER = -1;
constexpr int CLEAR_FILTER = 0;   // else an event filter preset

struct PRESET {
    const char* text;
    unsigned fields;
    int filter;
    // Copied into keep_times, so 1 also turns the two adjust boxes off: enables wants keep_times
    // at 0 for them.
    int keep_hole;
};

// The index is the row choose_preset takes, so a row put in between moves those after it. Too many
// rows do not compile, but too few do: the rest get a null text, from which preset_texts cannot
// make a string.
constexpr PRESET PRESETS[CCopySongDataForm::PRESET_COUNT] = {
    {"--- Click here to select what you want to copy/cut/delete  ---", 0, KEEP_FILTER, 0},
    {"Nothing", 0, KEEP_FILTER, 1},
    {"Everything", PROPS | LISTS | RESERVED | EVENTS, KEEP_FILTER, 0},
    {"Track events", RESERVED | EVENTS, KEEP_FILTER, 1},
    {"Track properties", PROPS, KEEP_FILTER, 1},
    {"Track properties and events", PROPS | RESERVED | EVENTS, KEEP_FILTER, 1},
    {"Notes only", EVENTS | FILTER, FILTER_PRESET_ONLY_NOTES, 1},
    {"All track events except notes", EVENTS | FILTER, FILTER_PRESET_ALL_BUT_NOTES, 1},
    {"All controllers", EVENTS | FILTER, FILTER_PRESET_ALL_CONTROLLERS, 1},
    {"All patch changes", EVENTS | FILTER, FILTER_PRESET_PATCH_CHANGES, 1},
    {"All bank changes", EVENTS | FILTER, FILTER_PRESET_BANK_CHANGES, 1},
    {"All bank and patch changes", EVENTS | FILTER, FILTER_PRESET_BANK_AND_PATCH_CHANGES, 1},
    {"Chords", CHORDS, KEEP_FILTER, 1},
    {"Drum Fills", FILLS, KEEP_FILTER, 1},
    {"Comments / lyrics", COMMENTS, KEEP_FILTER, 1},
    {"Part names", PARTS, KEEP_FILTER, 1},
    {"Chords, comments, and part names", CHORDS | COMMENTS | PARTS, KEEP_FILTER, 1},
    {"Key signatures", KEYS, KEEP_FILTER, 1},
    {"Time signatures", TIMES, KEEP_FILTER, 1},
    {"Time and key signatures", KEYS | TIMES, KEEP_FILTER, 1},
    {"Tempo changes", TEMPO, KEEP_FILTER, 1},
    {"Band style changes", BAND, KEEP_FILTER, 1},
    {"Progression composer changes", PROGRESSION, CLEAR_FILTER, 1},
    {"Progression composer changes and chords", CHORDS | PROGRESSION, CLEAR_FILTER, 1},
    {"No track events or properties", LISTS, CLEAR_FILTER, 1},
    {"No track events", PROPS | LISTS, CLEAR_FILTER, 1},
};

struct FIELD {
    unsigned bit;
    int32_t SONG_COPY_SETTINGS::*field;
};

// copy_only_track_mix, the two hidden list fields and keep_times have no bit here, so code that
// walks this table sets them separately.
constexpr FIELD FIELDS[] = {
    {PROPS, &SONG_COPY_SETTINGS::copy_all_track_properties},
    {BAND, &SONG_COPY_SETTINGS::include_band_styles},
    {CHORDS, &SONG_COPY_SETTINGS::include_chords},
    {COMMENTS, &SONG_COPY_SETTINGS::include_comments},
    {KEYS, &SONG_COPY_SETTINGS::include_key_sigs},
    {RESERVED, &SONG_COPY_SETTINGS::include_controller_context},
    {PARTS, &SONG_COPY_SETTINGS::include_part_names},
    {PROGRESSION, &SONG_COPY_SETTINGS::include_progression_styles},
    {FILLS, &SONG_COPY_SETTINGS::include_drum_fills},
    {TEMPO, &SONG_COPY_SETTINGS::include_tempo},
    {TIMES, &SONG_COPY_SETTINGS::include_time_sigs},
    {EVENTS, &SONG_COPY_SETTINGS::include_track_events},
    {FILTER, &SONG_COPY_SETTINGS::use_event_filter},
};

}  // namespace

const char* CCopySongDataForm::caption(int mode) {
    return mode == SONG_DATA_CUT ? "Cut" : mode == SONG_DATA_DELETE ? "Delete" : "Copy";
}

std::vector<std::string> CCopySongDataForm::preset_texts() {
    std::vector<std::string> texts;
    for (const PRESET& p : PRESETS) texts.emplace_back(p.text);
    return texts;
}

// The head holds clocks unsigned, the record signed. set_head casts back, so -1 goes out as
// 4294967295 and returns as -1.
RANGE_EDIT_HEAD CCopySongDataForm::head() const {
    return {static_cast<std::uint32_t>(settings.from), static_cast<std::uint32_t>(settings.thru),
            settings.track_scope, settings.track_index};
}

void CCopySongDataForm::set_head(const RANGE_EDIT_HEAD& head) {
    settings.from = static_cast<int32_t>(head.from_clocks);
    settings.thru = static_cast<int32_t>(head.thru_clocks);
    settings.track_scope = head.track_choice;
    settings.track_index = head.track;
}

void CCopySongDataForm::apply_rules() {
    SONG_COPY_SETTINGS& s = settings;
    // Track events and the filter survive this block, as the mask in the loop does not cover them.
    if (is_one_track_choice(s.track_scope)) {
        for (const FIELD& f : FIELDS)
            if (f.bit & (LISTS | PROPS | RESERVED)) s.*f.field = 0;
        s.copy_only_track_mix = 0;
        s.include_measure_line_breaks = s.include_measures_per_line = 0;
        s.adjust_punch = s.adjust_loop = 0;
        if (s.track_scope == TRACK_CHOICE_SELECTED_EVENTS) s.keep_times = 1;
    }
    // Runs for every track choice and keeps the rule that a filter in use implies track events;
    // enables relies on it when it tests edit_filter by use_event_filter alone.
    if (!s.include_track_events) s.use_event_filter = 0;
}

COPY_DIALOG_ENABLES CCopySongDataForm::enables() const {
    const SONG_COPY_SETTINGS& s = settings;
    const bool one_track = is_one_track_choice(s.track_scope);
    COPY_DIALOG_ENABLES e;
    e.from_thru = s.track_scope != TRACK_CHOICE_SELECTED_EVENTS;
    e.use_filter = s.include_track_events != 0;
    e.edit_filter = s.use_event_filter != 0;
    e.song_lists = !one_track;
    e.track_properties = !one_track;
    e.delete_hole = s.track_scope != TRACK_CHOICE_SELECTED_EVENTS;
    e.adjust = s.track_scope == TRACK_CHOICE_ALL && s.keep_times == 0;
    return e;
}

void CCopySongDataForm::after_read() {
    settings.include_measure_line_breaks = 0;
    settings.include_measures_per_line = 0;
    settings.is_set = 1;
}

void CCopySongDataForm::set_track_properties(bool on) {
    settings.copy_all_track_properties = on ? 1 : 0;
    // Switching a box off leaves the other alone, so both may be off.
    if (on) settings.copy_only_track_mix = 0;
}

void CCopySongDataForm::set_track_mix(bool on) {
    settings.copy_only_track_mix = on ? 1 : 0;
    if (on) settings.copy_all_track_properties = 0;
}

void CCopySongDataForm::choose_preset(int row) {
    if (row <= PRESET_PROMPT || row >= PRESET_COUNT) return;
    const PRESET& p = PRESETS[row];
    SONG_COPY_SETTINGS& s = settings;
    // Writes each field of the table, so nothing of an earlier preset is left. Row 6, "Notes
    // only", has EVENTS and FILTER: include_track_events and use_event_filter become 1, the other
    // eleven fields 0.
    for (const FIELD& f : FIELDS) s.*f.field = (p.fields & f.bit) ? 1 : 0;
    s.copy_only_track_mix = 0;
    s.include_measure_line_breaks = s.include_measures_per_line = 0;
    // KEEP_FILTER fails both tests, so a filter the user set up outlives a preset such as
    // "Chords", although use_event_filter is now 0.
    if (p.filter == CLEAR_FILTER)
        std::memset(&s.event_filter, 0, sizeof s.event_filter);
    else if (p.filter != KEEP_FILTER)
        apply_event_filter_preset(s.event_filter, p.filter);
    s.keep_times = p.keep_hole;
    s.is_set = 1;
}
