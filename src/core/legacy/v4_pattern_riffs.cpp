/*
 * Turns a composer's pattern number into playable riffs appended to the job's group. The groove
 * and transition entry points set is_transition, choose a custom grid, a picking or arpeggio set
 * or a library family, and every route ends in make_riff_from_grid, which adds one riff, fills its
 * settings and hands the grid to a converter. The job is the shared state: is_transition,
 * rhythm_mode and arpeggio_kind have to be set before that call because the converters receive the
 * job. A non-zero result stops the build and is passed up, leaving riffs already added in the
 * group.
 */
#include "core/legacy/v4_pattern_riffs.h"

#include "core/base/settings_values.h"
#include "core/legacy/v4_pattern_library.h"
#include "core/midi/style_patch_lookups.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

uint8_t kind_of(const V4_PATTERN_JOB& job) { return job.composer[V4C_COMPOSER_KIND]; }

struct Feel {
    // Selects the swing lists of a family; compound time counts as swing here.
    bool swing;
    // Asks for grids to be widened by half; when set, swing is set too.
    bool stretch;
};

// Compound time alone gives {true, true}: swing grids, stretched. With a swing feel as well it
// gives {true, false}, so the swing grids are used as written. Without a band record the feel is
// straight.
Feel feel_of(const V4_PATTERN_JOB& job) {
    const uint8_t swing = job.band_record ? job.band_record[V4B_SWING_FEEL] : 0;
    const uint8_t compound = job.band_record ? job.band_record[V4B_COMPOUND_TIME] : 0;
    return {swing != 0 || compound != 0, compound != 0 && swing == 0};
}

std::string numbered(const std::string& base, int n) {
    char text[128];
    std::snprintf(text, sizeof text, "%s #%i", base.c_str(), n);
    return text;
}

// A bass groove riff that opens away from the root must not be forced onto the tonic.
void mark_bass_opening(V4_PATTERN_JOB& job) {
    // Works on the last riff in the group, so it has to run right after a successful
    // make_riff_from_grid. Only the first note-on is judged; the break at the loop's end leaves
    // later notes alone.
    if (kind_of(job) != V4_BASS || job.is_transition || job.group->riffs.empty()) return;
    for (EVENT32& ev : job.group->riffs.back().events) {
        if (ev.status == EV_END_OF_TRACK) break;
        if ((ev.status & 0xF0) != EV_NOTE_ON) continue;
        const bool fixup = ev.ctype == 0x70 || ev.ctype == 0x71 || ev.ctype == 0xA0 || ev.ctype == 0xA1;
        if ((fixup && ev.cval != 0) || ev.ctype == 0x72) ev.flags |= EVF_NO_TONIC_OVERRIDE;
        break;
    }
}

int make_list(CSong& song, V4_PATTERN_JOB& job, const std::string& base, const V4_PATTERN_LIST& list,
              const V4_PATTERN_FAMILY& family, bool stretch) {
    // Numbering restarts for each list, since the list's ending already keeps the names apart.
    int n = 0;
    for (const char* g : list.grids) {
        std::string grid = g;
        if (family.snare_rewrite) map_fill_grid_to_snare(grid);
        // Stretching inserts characters, which would destroy a keyword that has to be matched
        // whole.
        if (stretch && !family.keyword) grid = stretch_grid_to_compound_time(grid.c_str());
        if (const int r = make_riff_from_grid(song, job, grid.c_str(), numbered(base + list.ending, ++n), 20)) return r;
        mark_bass_opening(job);
    }
    return 0;
}

// A feel with no lists builds nothing and still returns 0. The base is turned into a std::string
// for each list, so a family with a null base must have empty lists.
int build_family(CSong& song, V4_PATTERN_JOB& job, const V4_PATTERN_FAMILY& family, Feel feel) {
    for (const V4_PATTERN_LIST& list : feel.swing ? family.swing : family.straight)
        if (const int r = make_list(song, job, family.base, list, family, feel.stretch)) return r;
    return 0;
}

int build_custom(CSong& song, V4_PATTERN_JOB& job, Feel feel) {
    const uint8_t kind = kind_of(job);
    const uint8_t index = job.pattern_index;
    const char* field = reinterpret_cast<const char*>(job.composer + V4C_CUSTOM_GRIDS + index * V4C_CUSTOM_GRID_SIZE);
    // A grid that fills its whole field has no terminator, so the length is bounded by the field
    // size.
    std::string grid(field, strnlen(field, V4C_CUSTOM_GRID_SIZE));
    // An empty field still yields a riff: 96 dashes give bass and melody an end of 960, 48 dashes
    // give the other kinds 480, both before stretching.
    if (grid.empty()) grid.assign(kind == V4_BASS || kind == V4_MELODY ? 96 : 48, '-');
    const std::string number = " " + std::to_string(index + 1);
    std::string name = "Custom Pattern" + number;
    if (kind == V4_RHYTHM) {
        const uint8_t mode = job.composer[V4C_RHYTHM_CUSTOM_MODE];
        // Leaves before the stretch below because the arpeggio builder does its own; a grid
        // stretched here would be stretched twice.
        if (mode == 2) {
            job.rhythm_mode = V4_RHYTHM_ARPEGGIO;
            return build_v4_arpeggio_riffs(song, job, grid.c_str(), "Custom Pattern", feel.stretch);
        }
        // Any mode other than 1 or 2 is treated as chording.
        job.rhythm_mode = mode == 1 ? V4_RHYTHM_PICKING : V4_RHYTHM_CHORDING;
        name = (mode == 1 ? "Custom Pattern (Picking)" : "Custom Pattern (Chording)") + number;
    }
    if (feel.stretch) grid = stretch_grid_to_compound_time(grid.c_str());
    const int r = make_riff_from_grid(song, job, grid.c_str(), name, 20);
    if (r == 0) mark_bass_opening(job);
    return r;
}

}  // namespace

bool is_v4_blues_pattern(uint8_t kind, uint8_t index) {
    if (kind == V4_BASS) return index == 12 || index == 13;
    if (kind == V4_MELODY)
        return index == 14 || index == 15 || index == 16 || index == 17 || index == 18 || index == 19 || index == 26 ||
               index == 31;
    return false;
}

// Each pair of characters becomes three, so 96 characters grow to 144: "1-2-" turns into "1--2--"
// and "1234" into "12-34-". A blank or underscore in second place becomes two blanks.
std::string stretch_grid_to_compound_time(const char* g) {
    std::string out;
    out.reserve(435);
    for (std::size_t i = 0; g[i]; i += 2) {
        out += g[i];
        const char c = g[i + 1];
        // An odd-length grid ends here with its last character unpadded; going on would step the
        // index past the terminator.
        if (c == 0) break;
        if (c == ' ' || c == '_') out += "  ";
        else if (c == '-') out += "--";
        else (out += c) += '-';
    }
    return out;
}

// Replaces character for character, so the length and thus the timing stay the same: "T-u+"
// becomes "S-s~". Characters not listed pass through.
void map_fill_grid_to_snare(std::string& grid) {
    for (char& c : grid) {
        if (c == '#' || c == 'T' || c == 'U' || c == 'V' || c == 'W') c = 'S';
        else if (c == '*' || c == 't' || c == 'u' || c == 'v' || c == 'w') c = 's';
        else if (c == '+') c = '~';
    }
}

// Splits the two percentages into four class shares, divides each by the number of grids in its
// class, and scales so the heaviest grid gets max_weight. With 60, 50, counts {2, 1, 4, 0} and a
// maximum of 90, the shares are 30, 30, 20, 20, the per-grid values 15, 30, 5, 0 and the weights
// 45, 90, 15, 0.
std::vector<int> v4_picking_weights(int single_pct, int short_pct, const int counts[4], int max_weight) {
    const double a = std::min(single_pct, 100), d = std::min(short_pct, 100);
    const double b = 100 - a, c = 100 - d;
    const double share[4] = {a * d / 100, a * c / 100, b * d / 100, b * c / 100};
    double x[4];
    // An empty class gets 0 instead of a division by zero; its share is not handed to the others.
    for (int k = 0; k < 4; ++k) x[k] = counts[k] ? share[k] / counts[k] : 0;
    const double m = *std::max_element(x, x + 4);
    const double f = m > 0 ? max_weight / m : 0;
    std::vector<int> w(4);
    // Rounding up keeps a small but non-zero share from vanishing to weight 0.
    for (int k = 0; k < 4; ++k) w[k] = static_cast<int>(std::ceil(x[k] * f));
    return w;
}

// Expects the grid already stretched and remapped, because the riff length is taken from it. The
// order inside matters: general settings first, then the overrides by kind, then conversion, then
// the values read from the converted events.
int make_riff_from_grid(CSong& song, V4_PATTERN_JOB& job, const char* grid, const std::string& name, uint8_t weight) {
    if (const int r = song.add_riffs(job.group, 1)) return r;
    RIFF& r = job.group->riffs.back();
    const SETTINGS_VALUES& s = g_settings_values;
    const uint8_t kind = kind_of(job);
    std::snprintf(r.name, sizeof r.name, "%.32s", name.c_str());
    r.weight = weight;
    r.start = 0;
    // Each grid character lasts 10 units, so 48 characters end at 480 and the same grid stretched
    // to 72 ends at 720.
    r.end = static_cast<uint32_t>(10 * std::strlen(grid));
    r.leadin_start = 0;
    r.leadin_length = 0;
    r.level_offset = 0;
    r.ref_root = 0;
    r.ref_chord_type = 0;
    r.channel_count = 1;
    r.trans_alignment_clocks = 0;
    r.revoice_max_notes = static_cast<uint8_t>(s.v4_max_notes_to_revoice);
    r.added_velocity = static_cast<uint8_t>(s.v4_added_note_velocity);
    r.added_duration = static_cast<uint16_t>(s.v4_added_note_duration);
    r.groove_suspension = static_cast<uint16_t>(s.v4_added_note_groove_suspension_clocks);
    r.groove_reentry_boundary = static_cast<uint16_t>(s.v4_added_note_groove_reentry_boundary);
    r.start_expression = static_cast<uint8_t>(s.v4_added_note_starting_expression);
    r.end_expression = static_cast<uint8_t>(s.v4_added_note_ending_expression);
    r.expression_sweep = static_cast<uint16_t>(s.v4_added_note_expression_duration);
    r.bender_range = static_cast<uint8_t>(s.v4_bender_range);
    r.max_slash_transpose_up = static_cast<uint8_t>(s.v4_max_slash_chord_tonic_transpose_up);

    // flags1 and flags3 are masked so that their other bits survive, whereas flags2 is assigned
    // outright.
    r.flags1 &= static_cast<uint8_t>(~(RIFF_F1_ALIGN_TO_CHORD_CHANGES | RIFF_F1_BEST_FIT_VOICINGS));
    r.flags1 |= RIFF_F1_FULL_VOICING | RIFF_F1_BYPASS_EXPRESSION;
    r.flags2 = static_cast<uint8_t>((s.v4_allow_groove_to_overlap_added_notes ? RIFF_F2_GROOVE_OVERLAPS_ADDED : 0) |
                                    (s.v4_use_odd_boundary_on_groove_reentry ? RIFF_F2_ODD_BOUNDARY : 0) |
                                    (s.v4_seat_top_voice_close_to_last_note_played ? RIFF_F2_SEAT_TOP_VOICE : 0));
    r.flags3 &= static_cast<uint8_t>(~(RIFF_F3_BLUES | RIFF_F3_LEADIN_ONCE | RIFF_F3_SLASH_BASS | RIFF_F3_CHORD_SPECIFIC_VOICINGS));
    if (is_v4_blues_pattern(kind, job.pattern_index)) r.flags3 |= RIFF_F3_BLUES;

    const char* patch = job.musician ? job.musician->style_patch : "";
    // The patch field may fill its array without a terminator, hence the bounded length.
    if (job.musician && is_guitar_style_patch(std::string_view(patch, strnlen(patch, sizeof job.musician->style_patch)))) {
        r.added_strum_spacing = static_cast<uint16_t>(s.v4_guitar_player_added_note_spacing);
        if (s.v4_guitar_player_use_chord_specific_voicings) r.flags3 |= RIFF_F3_CHORD_SPECIFIC_VOICINGS;
    } else {
        r.added_strum_spacing = 0;
    }
    if (kind == V4_KICK || kind == V4_SNARE || kind == V4_PERCUSSION || kind == V4_DRUM_FILL)
        r.compiler_setup.compile_kind = 1;
    // Replaces the revoicing limit and full-voicing flag set above, so it has to come after them.
    if (kind == V4_BASS) {
        r.revoice_max_notes = 1;
        r.flags1 &= static_cast<uint8_t>(~RIFF_F1_FULL_VOICING);
    }
    // Relies on the numeric order of the kinds: all values up to V4_MELODY take the composer's
    // accent velocity in place of the global setting.
    if (kind <= V4_MELODY) r.added_velocity = job.composer[V4C_ACCENT_VELOCITY];

    switch (kind) {
    case V4_KICK: case V4_SNARE: case V4_PERCUSSION: convert_drum_kit_grid(song, r, job, grid); break;
    case V4_BASS: case V4_MELODY: convert_melodic_grid(song, r, job, grid); break;
    case V4_RHYTHM:
        // Rhythm transitions are converted as melodic grids, which is why the transition builder
        // sets no rhythm mode.
        if (job.is_transition) convert_melodic_grid(song, r, job, grid);
        else convert_rhythm_grid(song, r, job, grid);
        break;
    case V4_DRUM_FILL: convert_drum_fill_grid(song, r, grid); break;
    default: break;
    }
    // Only sets the flag and never clears it, so one such riff is enough to mark the whole band
    // style.
    if (job.convert_major_to_dominant && job.band_style) job.band_style->flags |= BAND_MAJOR_TO_DOMINANT;

    if (kind == V4_BASS || kind == V4_RHYTHM || kind == V4_MELODY) {
        // Needs the converted events. The limit is the distance from the riff's lowest note to the
        // musician's low note: a low of 40 and a lowest note of 48 give -8. A riff without notes
        // gets 0.
        int lowest = -1;
        for (const EVENT32& ev : r.events) {
            if (ev.status == EV_END_OF_TRACK) break;
            if ((ev.status & 0xF0) == EV_NOTE_ON && (lowest < 0 || ev.data1 < lowest)) lowest = ev.data1;
        }
        const int low = job.musician ? job.musician->groove_note_low : 0;
        r.lower_limit_transpose = static_cast<int8_t>(lowest < 0 ? 0 : low - lowest);
    }
    r.flags1 |= RIFF_F1_COMPILED;
    return 0;
}

// Makes up to four riffs from one grid, each weighted by the composer. Weights 10, 0, 5, 0 give
// only " Arp Up" at 10 and " Arp Round" at 5; if all are 0, no riff is added and the result is
// still 0.
int build_v4_arpeggio_riffs(CSong& song, V4_PATTERN_JOB& job, const char* grid, const std::string& name, bool stretch) {
    static const char* const endings[4] = {" Arp Up", " Arp Down", " Arp Round", " Arp Random"};
    const std::string g = stretch ? stretch_grid_to_compound_time(grid) : std::string(grid);
    job.rhythm_mode = V4_RHYTHM_ARPEGGIO;
    for (uint32_t k = 0; k < 4; ++k) {
        const uint8_t w = job.composer[V4C_ARPEGGIO_WEIGHTS + k];
        if (w == 0) continue;
        // Has to be set before the call, as the four riffs share the same grid and differ for the
        // converter only in this value.
        job.arpeggio_kind = k;
        if (const int r = make_riff_from_grid(song, job, g.c_str(), name + endings[k], w)) return r;
    }
    return 0;
}

int build_v4_picking_riffs(CSong& song, V4_PATTERN_JOB& job, const std::string& base, bool swing, bool stretch) {
    job.rhythm_mode = V4_RHYTHM_PICKING;
    const std::vector<V4_PATTERN_LIST> families = v4_picking_families(job.pattern_index, swing);
    // The tables below index exactly six families; an index without picking entries ends here with
    // no riffs and no error.
    if (families.size() != 6) return 0;
    const int a = std::min<int>(job.composer[V4C_PICKING_SINGLE_PCT], 100), b = 100 - a;
    const int d = std::min<int>(job.composer[V4C_PICKING_SHORT_PCT], 100), c = 100 - d;
    // Family f belongs to weight class: plain 0, Hold 1, 3/4 Note 2, Hold 3/4 Note 3.
    static constexpr int class_of[6] = {0, 1, 2, 2, 3, 3};
    // Drops families whose class has a zero share, which would otherwise add riffs of weight 0.
    // With single at 100 and short at 0, only the Hold family remains.
    const bool used[6] = {a > 0 && d > 0, a > 0 && c > 0, b > 0 && d > 0, b > 0 && d > 0, b > 0 && c > 0, b > 0 && c > 0};
    int counts[4] = {};
    // The 3 Note and 4 Note families pool their counts: 3 and 5 grids make a class of 8, and each
    // grid carries an eighth of that class's share.
    for (int f = 0; f < 6; ++f) counts[class_of[f]] += static_cast<int>(families[f].grids.size());
    const std::vector<int> w = v4_picking_weights(a, d, counts, g_settings_values.v4_max_single_riff_weight);
    for (int f = 0; f < 6; ++f) {
        if (!used[f]) continue;
        int n = 0;
        for (const char* g : families[f].grids) {
            const std::string grid = stretch ? stretch_grid_to_compound_time(g) : std::string(g);
            const std::string name = numbered(base + families[f].ending, ++n);
            if (const int r = make_riff_from_grid(song, job, grid.c_str(), name, static_cast<uint8_t>(w[class_of[f]])))
                return r;
        }
    }
    return 0;
}

// Indexes 0 to 3 are the composer's own grids and the rest come from the library. The size check
// comes first, so a kind without a library builds nothing, not even a custom pattern.
int build_v4_groove_riffs(CSong& song, V4_PATTERN_JOB& job) {
    job.is_transition = 0;
    const uint8_t kind = kind_of(job);
    if (v4_groove_library_size(kind) == 0) return 0;
    if (job.pattern_index >= v4_groove_library_size(kind)) return 0;
    const Feel feel = feel_of(job);
    if (job.pattern_index < 4) return build_custom(song, job, feel);
    if (kind == V4_RHYTHM) {
        static const char* const picking[5] = {"Pick Slow", "Pick 8ths", "Pick 16ths", "Pick T8ths", "Pick T16ths"};
        if (job.pattern_index >= 14 && job.pattern_index <= 18)
            return build_v4_picking_riffs(song, job, picking[job.pattern_index - 14], feel.swing, feel.stretch);
        const char* name = nullptr;
        const char* grid = nullptr;
        if (v4_arpeggio_pattern(job.pattern_index, feel.swing, name, grid))
            return build_v4_arpeggio_riffs(song, job, grid, name, feel.stretch);
        // Set explicitly so that a mode left in the job by an earlier build does not carry over.
        job.rhythm_mode = V4_RHYTHM_CHORDING;
    }
    const V4_PATTERN_FAMILY* family = v4_groove_family(kind, job.pattern_index);
    return family ? build_family(song, job, *family, feel) : 0;
}

// Only bass, rhythm and melody have transitions; other kinds return 0 without adding riffs, though
// is_transition is already set by then.
int build_v4_transition_riffs(CSong& song, V4_PATTERN_JOB& job) {
    job.is_transition = 1;
    const uint8_t kind = kind_of(job);
    if (kind != V4_BASS && kind != V4_RHYTHM && kind != V4_MELODY) return 0;
    const V4_PATTERN_FAMILY* family = v4_transition_family(kind, job.pattern_index);
    return family ? build_family(song, job, *family, feel_of(job)) : 0;
}
