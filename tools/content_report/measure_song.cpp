// The figures of one composed song, part by part: what a musician hears in the notes.
#include "content_report.h"

#include "core/model/chord_types.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace content_report {

namespace {

constexpr uint32_t ON_BEAT = 15;       // a note this near a beat is played on it (strums, pushes)
constexpr uint32_t HEARD_TOGETHER = 30; // two notes sounding together a sixteenth make a heard rub

bool is_harmonic(const PART& p) { return p.composer_type == COMPOSER_BASS || p.composer_type == COMPOSER_RHYTHM; }

bool is_chord_tone(const EVENT32& chord, int note) {
    if (note % 12 == chord_bass(chord)) return true;
    const CHORD_TYPE_INFO& info = chord_type_info(chord.data2);
    for (int d = 0; d < 7; ++d)
        if (info.chord_tone[d] && (chord.data1 + info.scale[d]) % 12 == note % 12) return true;
    return false;
}

bool same_chord(const EVENT32& a, const EVENT32& b) {
    return a.data1 == b.data1 && a.data2 == b.data2 && chord_bass(a) == chord_bass(b);
}

uint32_t distance(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

// The drum piece that keeps time in a bar: the one struck most, kicks and crashes aside,
// a cymbal (hi-hat, ride, tambourine, shaker) before a drum on a tie; -1 when the bar has none.
int timekeeper(const PART& p, uint32_t from, uint32_t to) {
    static const std::set<int> ignored = {35, 36, 49, 52, 55, 57};
    static const std::set<int> cymbals = {42, 44, 46, 51, 53, 54, 59, 69, 70, 82};
    int count[128] = {};
    for (const NOTE& n : p.notes)
        if (n.clock >= from && n.clock < to && !ignored.count(n.note)) ++count[n.note];
    int best = -1;
    for (int note = 0; note < 128; ++note) {
        if (!count[note]) continue;
        if (best < 0 || count[note] > count[best] || (count[note] == count[best] && cymbals.count(note) && !cymbals.count(best)))
            best = note;
    }
    return best;
}

// The drum that plays the backbeat in a bar: snare, side stick or clap, the one struck
// most on the beats after the first; -1 when none is.
int backbeat(const PART& p, uint32_t from, uint32_t to, uint32_t beat) {
    int count[4] = {};   // notes 37-40
    for (const NOTE& n : p.notes) {
        if (n.clock < from + beat / 2 || n.clock >= to || n.note < 37 || n.note > 40) continue;
        const uint32_t offset = (n.clock - from) % beat;
        if (offset <= ON_BEAT || beat - offset <= ON_BEAT) ++count[n.note - 37];
    }
    const int best = static_cast<int>(std::max_element(std::begin(count), std::end(count)) - std::begin(count));
    return count[best] ? 37 + best : -1;
}

uint32_t beat_clocks(const COMPOSED_SONG& s) { return s.measure_clocks / s.band->time_sig_numerator; }

// A note heard at its pitch for less than a beat passes (a slide into it counts from its
// arrival); one held a beat or more is heard as part of the harmony.
bool passes(const COMPOSED_SONG& s, const NOTE& n) { return n.end - n.heard + ON_BEAT < beat_clocks(s); }

void beats_and_chords(COMPOSED_SONG& s, const PART& p, FIGURES& f) {
    CSong& song = *s.song;
    const uint32_t strong_gap = s.band->time_sig_numerator % 2 == 0 ? s.measure_clocks / 2 : s.measure_clocks;
    for (const NOTE& n : p.notes) {
        f.low_note = std::min<int>(f.low_note, n.note);
        f.high_note = std::max<int>(f.high_note, n.note);
        f.out_of_range += n.note < p.low || n.note > p.high;
        const EVENT32* start = song.m_chord_list.chord_at(n.clock + ON_BEAT);
        if (n.end - n.clock >= s.measure_clocks / 2 && start && start->status == EV_CHORD && !is_chord_tone(*start, n.pitch))
            ++f.held_strangers;
        const uint32_t beat = (n.clock + ON_BEAT) / strong_gap * strong_gap;
        if (distance(n.clock, beat) > ON_BEAT) continue;
        const EVENT32* chord = song.m_chord_list.chord_at(beat);
        if (!chord || chord->status != EV_CHORD) continue;
        const bool tone = is_chord_tone(*chord, n.pitch);
        if (passes(s, n)) {
            ++f.passing;
            f.passing_chord_tones += tone;
        } else {
            ++f.strong;
            f.strong_chord_tones += tone;
        }
    }
    if (p.composer_type != COMPOSER_BASS) return;
    const EVENT32* last = nullptr;
    for (uint32_t i = 0; i < song.m_chord_list.count(); ++i) {
        const EVENT32& c = song.m_chord_list[i];
        if (c.status != EV_CHORD) continue;
        if (!last || !same_chord(*last, c)) {
            ++f.changes;
            f.changes_on_bass += std::any_of(p.notes.begin(), p.notes.end(), [&](const NOTE& n) {
                return distance(n.clock, c.clocks) <= ON_BEAT && n.pitch % 12 == chord_bass(c);
            });
        }
        last = &c;
    }
}

// Chord changes where the part's held note (a beat or longer) stops and nothing follows
// for half a bar: the chord moved and the player fell silent instead of moving with it.
void cuts_at_changes(COMPOSED_SONG& s, const PART& p, FIGURES& f) {
    const CChordEventList& chords = s.song->m_chord_list;
    const uint32_t beat = s.measure_clocks / s.band->time_sig_numerator, half = s.measure_clocks / 2;
    const EVENT32* last = nullptr;
    for (uint32_t i = 0; i < chords.count(); ++i) {
        const EVENT32& c = chords[i];
        if (c.status != EV_CHORD) continue;
        const bool change = last && !same_chord(*last, c);
        last = &c;
        if (!change) continue;
        const bool held_into = std::any_of(p.notes.begin(), p.notes.end(), [&](const NOTE& n) {
            return n.clock + beat <= c.clocks && n.end + ON_BEAT >= c.clocks && n.end <= c.clocks + ON_BEAT;
        });
        const bool then_silent = std::none_of(p.notes.begin(), p.notes.end(), [&](const NOTE& n) {
            return n.clock < c.clocks + half && n.end > c.clocks + ON_BEAT;
        });
        f.cut_at_changes += held_into && then_silent;
    }
}

void bars_and_grooves(const COMPOSED_SONG& s, const PART& p, FIGURES& f) {
    if (is_harmonic(p)) {
        for (uint32_t b = 0; b < s.measures; ++b) {
            const uint32_t from = b * s.measure_clocks, to = from + s.measure_clocks;
            ++f.bars;
            f.silent_bars += std::none_of(p.notes.begin(), p.notes.end(),
                                          [&](const NOTE& n) { return n.clock < to && n.end > from; });
        }
    }
    if (p.composer_type != COMPOSER_DRUM_FILL) {
        f.pieces += static_cast<int>(p.pieces.size());
        for (std::size_t i = 1; i < p.pieces.size(); ++i) f.groove_changes += p.pieces[i].groove != p.pieces[i - 1].groove;
    }
    if (p.composer_type != COMPOSER_DRUMS) return;
    // The kit's voice: the piece keeping time and the drum on the backbeat (hi-hat to
    // ride, side stick to snare is another feel).
    const uint32_t beat = s.measure_clocks / s.band->time_sig_numerator;
    int last_keeper = -1, last_backbeat = -1;
    for (uint32_t b = 0; b < s.measures; ++b) {
        const uint32_t from = b * s.measure_clocks, to = from + s.measure_clocks;
        const int keeper = timekeeper(p, from, to), back = backbeat(p, from, to, beat);
        const bool changed = (keeper >= 0 && last_keeper >= 0 && keeper != last_keeper) ||
                             (back >= 0 && last_backbeat >= 0 && back != last_backbeat);
        if (changed) {
            ++f.timekeeper_changes;
            f.phrase_breaks += b % 4 != 0;
        }
        if (keeper >= 0) last_keeper = keeper;
        if (back >= 0) last_backbeat = back;
    }
}

// A line's figures as a listener tells them apart: runs of four notes or more (the top
// note of each onset) with no rest of a beat inside, by rhythm and contour (each step
// up, down or the same), wherever they start and whatever chord they are played over.
void figures(const COMPOSED_SONG& s, const PART& p, FIGURES& f) {
    if (p.composer_type != COMPOSER_MELODY && p.composer_type != COMPOSER_HARMONY) return;
    std::map<uint32_t, std::pair<int, uint32_t>> onsets;   // clock -> top pitch, last end
    for (const NOTE& n : p.notes) {
        auto& [top, end] = onsets.try_emplace(n.clock, -1, 0).first->second;
        top = std::max<int>(top, n.pitch);
        end = std::max(end, n.end);
    }
    std::map<std::string, int> heard;
    std::string figure;
    int notes = 0, last_pitch = 0;
    uint32_t last_clock = 0, last_end = 0;
    const auto close = [&] {
        if (notes >= 4) f.figure_returns = std::max(f.figure_returns, ++heard[figure]);
        figure.clear();
        notes = 0;
    };
    for (const auto& [clock, onset] : onsets) {
        if (notes && clock >= last_end + beat_clocks(s)) close();
        if (notes) figure += std::to_string(clock - last_clock) + (onset.first > last_pitch ? "u" : onset.first < last_pitch ? "d" : "s");
        ++notes;
        last_clock = clock;
        last_pitch = onset.first;
        last_end = std::max(last_end, onset.second);
    }
    close();
}

void sounding(const COMPOSED_SONG& s, const PART& p, FIGURES& f) {
    std::vector<std::pair<uint32_t, uint32_t>> spans;
    for (const NOTE& n : p.notes) spans.emplace_back(n.clock, n.end);
    std::sort(spans.begin(), spans.end());
    uint32_t covered = 0, reach = 0;
    for (const auto& [from, to] : spans) {
        if (to <= reach) continue;
        covered += to - std::max(from, reach);
        reach = to;
    }
    f.sounding_clocks = covered;
    f.song_clocks = double(s.measures) * s.measure_clocks;
}

void velocities(const PART& p, FIGURES& f) {
    for (const NOTE& n : p.notes) {
        f.velocity_min = std::min<int>(f.velocity_min, n.velocity);
        f.velocity_max = std::max<int>(f.velocity_max, n.velocity);
        f.velocity_sum += n.velocity;
        f.velocity_squares += double(n.velocity) * n.velocity;
    }
}

void clashes(const COMPOSED_SONG& s, SONG_FIGURES& out) {
    CChordEventList& chords = s.song->m_chord_list;
    for (std::size_t i = 0; i < s.parts.size(); ++i)
        for (std::size_t j = i + 1; j < s.parts.size(); ++j) {
            const PART &a = s.parts[i], &b = s.parts[j];
            if (a.drums || b.drums) continue;
            for (const NOTE& x : a.notes)
                for (const NOTE& y : b.notes) {
                    const int gap = std::abs(int(x.pitch) - int(y.pitch));
                    if (gap != 1 && gap != 13) continue;
                    const uint32_t from = std::max(x.heard, y.heard), to = std::min(x.end, y.end);
                    if (to < from + HEARD_TOGETHER) continue;
                    const EVENT32* chord = chords.chord_at(from);
                    const bool known = chord && chord->status == EV_CHORD;
                    const bool x_tone = known && is_chord_tone(*chord, x.pitch), y_tone = known && is_chord_tone(*chord, y.pitch);
                    if (x_tone && y_tone) continue;
                    // Passing: the note that is not the chord's is shorter than a beat.
                    const bool passing = (x_tone || passes(s, x)) && (y_tone || passes(s, y));
                    out.clashes.push_back({from, a.name, b.name, x.pitch, y.pitch, passing});
                    for (const std::string* name : {&a.name, &b.name})
                        ++(passing ? out.parts[*name].passing_clashes : out.parts[*name].clashes);
                }
        }
}

// A line over the band (melody, harmony) and the bass moving together in octaves (or
// unisons) from one shared onset to the next: the line doubles the bass instead of
// standing apart from it. Chords doubling the bass's root are the comping's job.
void parallel_octaves(const COMPOSED_SONG& s, SONG_FIGURES& out) {
    for (const PART& bass : s.parts) {
        if (bass.composer_type != COMPOSER_BASS) continue;
        for (const PART& p : s.parts) {
            if (p.composer_type != COMPOSER_MELODY && p.composer_type != COMPOSER_HARMONY) continue;
            auto top_at = [&](uint32_t clock) {
                int top = -1;
                for (const NOTE& n : p.notes)
                    if (distance(n.clock, clock) <= ON_BEAT) top = std::max<int>(top, n.pitch);
                return top;
            };
            int last_bass = -1, last_top = -1;
            for (const NOTE& b : bass.notes) {
                const int top = top_at(b.clock);
                if (top < 0) {
                    last_bass = -1;
                    continue;
                }
                const int moved_bass = int(b.pitch) - last_bass, moved_top = top - last_top;
                if (last_bass >= 0 && moved_bass && moved_top && (moved_bass > 0) == (moved_top > 0) &&
                    (top - b.pitch) % 12 == 0 && (last_top - last_bass) % 12 == 0)
                    ++out.parts[p.name].parallel_octaves;
                last_bass = b.pitch;
                last_top = top;
            }
        }
    }
}

// A line over the band (melody, harmony) against the comping chords heard with each of
// its notes: a line in a register of its own lies over them and doubles none of their keys.
void over_comping(const COMPOSED_SONG& s, SONG_FIGURES& out) {
    for (const PART& line : s.parts) {
        if (line.composer_type != COMPOSER_MELODY && line.composer_type != COMPOSER_HARMONY) continue;
        FIGURES& f = out.parts[line.name];
        for (const NOTE& x : line.notes) {
            int top = -1;
            bool doubled = false;
            for (const PART& comping : s.parts) {
                if (comping.composer_type != COMPOSER_RHYTHM) continue;
                for (const NOTE& y : comping.notes) {
                    if (std::min(x.end, y.end) < std::max(x.heard, y.heard) + HEARD_TOGETHER) continue;
                    top = std::max<int>(top, y.pitch);
                    doubled |= y.pitch == x.pitch;
                }
            }
            if (top < 0) continue;
            ++f.with_comping;
            f.doubling_comping += doubled;
            f.under_comping += x.pitch < top;
        }
    }
}

// Each fault goes to the part that struck that key on that channel at that clock.
void attribute_order_faults(const COMPOSED_SONG& s, int format, const std::vector<ORDER_FAULT>& faults,
                            SONG_FIGURES& out) {
    for (const ORDER_FAULT& fault : faults)
        for (const PART& p : s.parts) {
            if (p.channel != fault.channel) continue;
            if (std::none_of(p.notes.begin(), p.notes.end(),
                             [&](const NOTE& n) { return n.clock == fault.clock && n.note == fault.key; }))
                continue;
            ++out.parts[p.name].order_faults[format];
            break;
        }
}

// Each drum fill against the groove it closes, both heard alone: the fill's span against
// the bar of groove before it (the groove drummer rests under the fill).
void fills_over_groove(COMPOSED_SONG& s, const SoloRender& solo, const std::string& soundfont, SONG_FIGURES& out) {
    const auto named = [&](int type) {
        const auto p = std::find_if(s.parts.begin(), s.parts.end(), [&](const PART& p) { return p.composer_type == type; });
        return p == s.parts.end() ? nullptr : &*p;
    };
    const PART *fills = named(COMPOSER_DRUM_FILL), *groove = named(COMPOSER_DRUMS);
    if (!fills || !groove) return;
    CSong& song = *s.song;
    FILL_LIFTS& lifts = out.parts[fills->name].loudness[soundfont].fills;
    for (uint32_t i = 0; i < song.m_drum_fill_list.count(); ++i) {
        const EVENT32& item = song.m_drum_fill_list[i];
        uint32_t measure = 0;
        const uint32_t length = item.status == EV_MEASURE_ITEM ? song.get_drum_fill_length(&item, &measure, true) : 0;
        if (!length || item.clocks + measure > s.measures * s.measure_clocks) continue;
        const uint32_t start = item.clocks + measure - length;
        const double fill = solo.span_power(fills->name, start, start + length);
        const double before = solo.span_power(groove->name, start >= measure ? start - measure : 0, start);
        if (fill > 0 && before > 0) lifts.add(decibels(fill) - decibels(before));
    }
}

}  // namespace

void FIGURES::add(const FIGURES& o) {
    song_bars += o.song_bars;
    notes += o.notes;
    strong += o.strong;
    strong_chord_tones += o.strong_chord_tones;
    held_strangers += o.held_strangers;
    changes += o.changes;
    changes_on_bass += o.changes_on_bass;
    clashes += o.clashes;
    passing_clashes += o.passing_clashes;
    parallel_octaves += o.parallel_octaves;
    with_comping += o.with_comping;
    doubling_comping += o.doubling_comping;
    under_comping += o.under_comping;
    low_note = std::min(low_note, o.low_note);
    high_note = std::max(high_note, o.high_note);
    out_of_range += o.out_of_range;
    sounding_clocks += o.sounding_clocks;
    song_clocks += o.song_clocks;
    passing += o.passing;
    passing_chord_tones += o.passing_chord_tones;
    bars += o.bars;
    silent_bars += o.silent_bars;
    cut_at_changes += o.cut_at_changes;
    pieces += o.pieces;
    groove_changes += o.groove_changes;
    figure_returns = std::max(figure_returns, o.figure_returns);
    timekeeper_changes += o.timekeeper_changes;
    phrase_breaks += o.phrase_breaks;
    velocity_min = std::min(velocity_min, o.velocity_min);
    velocity_max = std::max(velocity_max, o.velocity_max);
    velocity_sum += o.velocity_sum;
    velocity_squares += o.velocity_squares;
    order_faults[0] += o.order_faults[0];
    order_faults[1] += o.order_faults[1];
    for (const auto& [soundfont, sum] : o.loudness) {
        loudness[soundfont].power += sum.power;
        loudness[soundfont].song_power += sum.song_power;
        loudness[soundfont].songs += sum.songs;
        loudness[soundfont].fills.add(sum.fills);
    }
}

SONG_FIGURES measure_song(COMPOSED_SONG& s, const std::vector<SOUNDFONT>& render) {
    SONG_FIGURES out;
    for (const PART& p : s.parts) {
        FIGURES& f = out.parts[p.name];
        out.musicians[p.name] = p.musician;
        f.song_bars = static_cast<int>(s.measures);
        f.notes = static_cast<int>(p.notes.size());
        if (!p.drums) beats_and_chords(s, p, f);
        if (is_harmonic(p)) cuts_at_changes(s, p, f);
        bars_and_grooves(s, p, f);
        figures(s, p, f);
        sounding(s, p, f);
        velocities(p, f);
    }
    clashes(s, out);
    parallel_octaves(s, out);
    over_comping(s, out);
    for (int format : {0, 1}) {
        const std::string bytes = export_song(*s.song, format);
        attribute_order_faults(s, format, order_faults(bytes), out);
        if (format != 1) continue;
        for (const SOUNDFONT& soundfont : render) {
            const SoloRender solo(bytes, soundfont);
            for (const std::string& name : solo.tracks()) {
                const auto part = out.parts.find(name);
                if (part == out.parts.end()) continue;
                FIGURES::LOUDNESS_SUM& sum = part->second.loudness[soundfont.name];
                sum.power += solo.sounding_power(name);
                sum.song_power += solo.span_power(name, 0, s.measures * s.measure_clocks);
                ++sum.songs;
            }
            fills_over_groove(s, solo, soundfont.name, out);
        }
    }
    return out;
}

}  // namespace content_report
