/*
 * Connects the dialogs' option records with the edits of CEventList. For each dialog a prepare
 * function gives a still unused record its starting values, presets or a reset may overwrite some
 * of them, and the run function passes the head and a lambda to apply_range_edit, which calls the
 * matching events function once per chosen track. Values are limited only on their way into the
 * list call, so the record keeps what was entered. The lambdas hold the options by reference,
 * which is enough because they are called before apply_range_edit returns.
 */
#include "core/document/range_edit_operations.h"

#include "core/model/event32.h"

#include <algorithm>
#include <string>

namespace {

// A range of 0 to 0 can also be a real choice, so the prepare functions test other fields along
// with it. They have to run before range_edit_launch fills in the range, or a fresh record would
// look used and keep its zeros.
bool head_unset(const RANGE_EDIT_HEAD& h) { return h.from_clocks == 0 && h.thru_clocks == 0; }

}  // namespace

// ---- Adjust ---------------------------------------------------------------------------

void prepare_adjust_options(ADJUST_OPTIONS& o) {
    // One nonzero field here is enough to mark a remembered record, which is then left alone.
    if (!head_unset(o.head) || o.channel || o.set_channel || o.time_shift || o.transpose || o.velocity_offset ||
        o.set_duration || o.duration)
        return;
    o.duration_percent = 100;
    o.duration = 120;
}

void reset_adjust_options(ADJUST_OPTIONS& o) {
    // Saving the head and assigning a whole new record means that a field added to the struct
    // later is reset without a change here.
    const RANGE_EDIT_HEAD head = o.head;
    o = ADJUST_OPTIONS{};
    o.head = head;
    // The struct's own defaults for these two are 0, so the first-use values are set again.
    o.duration_percent = 100;
    o.duration = 120;
}

void adjust_events(CEventList& events, std::uint32_t from, std::uint32_t to, const ADJUST_OPTIONS& o) {
    // The duration is limited before the cast, so a negative entry becomes 1 and not a huge
    // unsigned number. Time shift, velocity offset, transpose and percentage are passed as
    // entered.
    events.adjust_range(from, to, o.time_shift, o.velocity_offset, o.transpose, o.duration_percent,
                        o.set_channel != 0, std::clamp(o.channel, 0, 15), o.set_duration != 0,
                        static_cast<std::uint32_t>(std::clamp(o.duration, 1, 65535)));
}

RangeEditResult run_adjust(CSong& song, const ADJUST_OPTIONS& o) {
    return apply_range_edit(song, o.head, "Adjust",
                            [&o](CEventList& e, std::uint32_t from, std::uint32_t to) { adjust_events(e, from, to, o); });
}

// ---- Quantize -------------------------------------------------------------------------

void prepare_quantize_options(QUANTIZE_OPTIONS& o) {
    if (!head_unset(o.head) || o.grid || o.strength || o.sensitivity || o.offset || o.quantize_durations ||
        o.quantize_starts || o.early_full_strength || o.use_filter)
        return;
    // Unlike the other prepare functions, this replaces the whole record, so the track choice and
    // the filter go back to their defaults too.
    o = QUANTIZE_OPTIONS{};
    // With 120 clocks to a quarter note, as in the snap menu, 60 is an 8th note.
    o.grid = 60;
    o.strength = 100;
    o.sensitivity = 100;
    o.quantize_starts = 1;
    o.use_filter = 1;
    o.filter.kinds = EF_NOTES;
}

void quantize_events(CEventList& events, std::uint32_t from, std::uint32_t to, const QUANTIZE_OPTIONS& o) {
    // The filter is state of the event list and not an argument of quantize, so it has to be set
    // or cleared before the call.
    if (o.use_filter) events.set_filter(o.filter);
    else events.clear_filter();
    // The lower limits apply before the casts: a grid of 0 or -5 becomes 1, where a cast of -5
    // alone would give a number above four billion.
    events.quantize(from, to, static_cast<std::uint32_t>(std::max(o.grid, 1)),
                    static_cast<std::uint32_t>(std::clamp(o.strength, 1, 100)),
                    static_cast<std::uint32_t>(std::clamp(o.sensitivity, 1, 100)), o.offset, o.quantize_starts != 0,
                    o.quantize_durations != 0, o.early_full_strength != 0);
    // The filter is removed again so that it does not stay on the list for whatever runs next.
    events.clear_filter();
}

RangeEditResult run_quantize(CSong& song, const QUANTIZE_OPTIONS& o) {
    return apply_range_edit(song, o.head, "Quantize", [&o](CEventList& e, std::uint32_t from, std::uint32_t to) {
        quantize_events(e, from, to, o);
    });
}

// ---- Humanize -------------------------------------------------------------------------

void prepare_humanize_options(HUMANIZE_OPTIONS& o) {
    if (!head_unset(o.head) || o.drift_min || o.drift_max || o.direction_change_percent || o.drift_rate) return;
    o.direction_change_percent = 50;
    o.drift_min = -4;
    o.drift_max = 4;
    o.drift_rate = 480;
    o.time_variance = 1;
    o.velocity_variance = 3;
}

void humanize_events(CEventList& events, std::uint32_t from, std::uint32_t to, const HUMANIZE_OPTIONS& o) {
    // The two drift bounds are limited separately and their order is passed on as entered. A drift
    // rate of 0 or less becomes 1.
    events.humanize(from, to, std::clamp(o.direction_change_percent, 0, 100),
                    std::clamp(o.drift_min, -HUMANIZE_DRIFT_LIMIT, HUMANIZE_DRIFT_LIMIT),
                    std::clamp(o.drift_max, -HUMANIZE_DRIFT_LIMIT, HUMANIZE_DRIFT_LIMIT), std::max(o.drift_rate, 1),
                    std::clamp(o.time_variance, 0, HUMANIZE_VARIANCE_LIMIT), std::clamp(o.velocity_variance, 0, 127));
}

RangeEditResult run_humanize(CSong& song, const HUMANIZE_OPTIONS& o) {
    return apply_range_edit(song, o.head, "Humanize", [&o](CEventList& e, std::uint32_t from, std::uint32_t to) {
        humanize_events(e, from, to, o);
    });
}

// ---- Velocity Scale and Compressor / Expander -----------------------------------------

void prepare_velocity_scale_options(VELOCITY_SCALE_OPTIONS& o) {
    if (!head_unset(o.head) || o.range_start || o.range_end || o.percentages) return;
    o.range_start = 100;
    o.range_end = 0;
    // This flag is also part of the test above, so a percentage scale of 0 to 0 at the song start
    // is still recognized as a used record.
    o.percentages = 1;
}

void choose_velocity_scale_preset(VELOCITY_SCALE_OPTIONS& o, int row) {
    // Row 3 takes entry 2, "Fade Louder", and sets 100 to 143. A negative row, as a combo gives
    // when nothing is selected, changes nothing.
    if (row < 1 || row > static_cast<int>(VELOCITY_SCALE_PRESETS.size())) return;
    const VELOCITY_SCALE_PRESET& p = VELOCITY_SCALE_PRESETS[static_cast<size_t>(row - 1)];
    o.range_start = p.range_start;
    o.range_end = p.range_end;
    // The preset numbers are percentages, so the mode must be switched along with them.
    o.percentages = 1;
}

void scale_velocity_events(CEventList& events, std::uint32_t from, std::uint32_t to,
                           const VELOCITY_SCALE_OPTIONS& o) {
    // The limit lies far above the highest MIDI velocity of 127 because a percentage such as 143
    // is valid here.
    events.scale_velocities(from, to, std::clamp(o.range_start, 0, 65535), std::clamp(o.range_end, 0, 65535),
                            o.percentages != 0);
}

RangeEditResult run_velocity_scale(CSong& song, const VELOCITY_SCALE_OPTIONS& o) {
    return apply_range_edit(song, o.head, "Velocity Scale",
                            [&o](CEventList& e, std::uint32_t from, std::uint32_t to) {
                                scale_velocity_events(e, from, to, o);
                            });
}

void prepare_velocity_compressor_options(VELOCITY_COMPRESSOR_OPTIONS& o) {
    if (!head_unset(o.head) || o.offset || o.center || o.strength) return;
    o.strength = 10;
    o.center = 64;
    o.offset = 0;
}

void choose_velocity_compressor_preset(VELOCITY_COMPRESSOR_OPTIONS& o, int row) {
    if (row < 1 || row > static_cast<int>(VELOCITY_COMPRESSOR_PRESETS.size())) return;
    // Only the strength changes; center and offset stay as entered. The sign selects the
    // direction: row 1 gives 10 and compresses, row 4 gives -10 and expands.
    o.strength = VELOCITY_COMPRESSOR_PRESETS[static_cast<size_t>(row - 1)].strength;
}

void compress_velocity_events(CEventList& events, std::uint32_t from, std::uint32_t to,
                              const VELOCITY_COMPRESSOR_OPTIONS& o) {
    // Strength and offset keep their sign, while the center has to be a MIDI velocity.
    events.compress_velocities(from, to, std::clamp(o.strength, -100, 100), std::clamp(o.center, 0, 127),
                               std::clamp(o.offset, -128, 127));
}

RangeEditResult run_velocity_compressor(CSong& song, const VELOCITY_COMPRESSOR_OPTIONS& o) {
    return apply_range_edit(song, o.head, "Velocity Compressor/Expander",
                            [&o](CEventList& e, std::uint32_t from, std::uint32_t to) {
                                compress_velocity_events(e, from, to, o);
                            });
}

// ---- Controller Fill ------------------------------------------------------------------

namespace {

// Highest first. The fade-in half reads the table backwards, so index 8 gives 60 and index 15
// gives 127.
constexpr int FILL_PRESET_VALUES[8] = {127, 120, 110, 100, 90, 80, 70, 60};

// Presets 0-7 fade out from the value, 8-15 fade in to the values in reverse order.
int fill_preset_value(int index) { return index < 8 ? FILL_PRESET_VALUES[index] : FILL_PRESET_VALUES[15 - index]; }

}  // namespace

void prepare_controller_fill_options(CONTROLLER_FILL_OPTIONS& o) {
    if (!head_unset(o.head) || o.controller || o.start_value || o.end_value || o.interval || o.channel) return;
    o.controller = 7;
    o.interval = 1;
    o.start_value = 90;
    o.end_value = 0;
}

const char* controller_fill_preset_text(int index) {
    // Built on the first call and kept for the rest of the program, because the function returns
    // pointers into these strings.
    static const std::array<std::string, CONTROLLER_FILL_PRESET_COUNT> texts = [] {
        std::array<std::string, CONTROLLER_FILL_PRESET_COUNT> t;
        for (int i = 0; i < CONTROLLER_FILL_PRESET_COUNT; ++i)
            t[static_cast<size_t>(i)] =
                (i < 8 ? "Fade out from " : "Fade in to ") + std::to_string(fill_preset_value(i));
        return t;
    }();
    // An index out of range gives an empty text and not null, so the result can be used as a
    // string without a test.
    if (index < 0 || index >= CONTROLLER_FILL_PRESET_COUNT) return "";
    return texts[static_cast<size_t>(index)].c_str();
}

void choose_controller_fill_preset(CONTROLLER_FILL_OPTIONS& o, int row, bool keep_controller) {
    if (row < 1 || row > CONTROLLER_FILL_PRESET_COUNT) return;
    const int index = row - 1;
    const int value = fill_preset_value(index);
    // Row 3 is index 2 and fades from 110 to 0; row 14 is index 13, which reads entry 2 again and
    // fades from 0 to 110. Channel and interval are kept.
    o.start_value = index < 8 ? value : 0;
    o.end_value = index < 8 ? 0 : value;
    if (!keep_controller) o.controller = 7;
}

void fill_controller_events(CEventList& events, std::uint32_t from, std::uint32_t to,
                            const CONTROLLER_FILL_OPTIONS& o) {
    // The lower limit of 1 keeps a zero interval from reaching the fill, and a negative one from
    // turning into a huge step in the cast.
    events.fill_controller(from, to, std::clamp(o.controller, 0, 127), std::clamp(o.channel, 0, 15),
                           std::clamp(o.start_value, 0, 127), std::clamp(o.end_value, 0, 127),
                           static_cast<std::uint32_t>(std::clamp(o.interval, 1, 65535)));
}

RangeEditResult run_controller_fill(CSong& song, const CONTROLLER_FILL_OPTIONS& o) {
    return apply_range_edit(song, o.head, "Controller Fill",
                            [&o](CEventList& e, std::uint32_t from, std::uint32_t to) {
                                fill_controller_events(e, from, to, o);
                            });
}
