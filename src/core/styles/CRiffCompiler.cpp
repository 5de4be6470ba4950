/*
 * Turns the raw MIDI events of a riff into compiled ones, where ctype, cval, noff and octoff
 * describe a note by its role in the chosen compile kind, mostly against the reference chord.
 * compile_riff copies the riff's events into a work list, calls compile_event_list and puts the
 * result back under a fresh End Of Track. The passes between share m_ev and run in a fixed order:
 * clean-up, sustain, note types, bends, channels. A ctype of 0 takes a note or bend out of later
 * passes but leaves it in the list, so positions held by a pass stay good.
 */
#include "core/styles/CRiffCompiler.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/styles/riff_stats.h"

#include <algorithm>
#include <cstdio>
#include <new>

// Shared by all compiler objects and not reset for a new riff, so the type that the first
// alternating third gets depends on what was compiled before.
bool CRiffCompiler::third_toggle = false;

namespace {

constexpr const char* POLYPHONY_TEXT = "Event list exceeds the maximum polyphony of %d simultaneous voices.";
constexpr const char* VOICES_TEXT =
    "Maximum number of chord voices exceeded, extra voices will be treated as non-chord tones";
constexpr const char* MEMORY_TEXT = "Insufficient memory to compile the riff";

std::string polyphony_text() {
    char buf[128];
    std::snprintf(buf, sizeof buf, POLYPHONY_TEXT, CRiffCompiler::MAX_POLYPHONY);
    return buf;
}

bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }
bool is_voicing_type(int t) { return in(t, 0x50, 0x63); }
int channel_of(const EVENT32& e) { return e.status & 0x0F; }
bool is_note(const EVENT32& e) { return is_note_on_status(e.status); }
bool is_compiled_note(const EVENT32& e) { return is_note(e) && e.ctype != 0; }
bool is_compiled_bend(const EVENT32& e) { return is_pitch_bend_status(e.status) && e.ctype != 0; }
// Durations are 16 bits wide; a longer hold, such as 70000 clocks, is cut to 65535 instead of
// wrapping.
uint16_t clamp_dur(int64_t d) { return static_cast<uint16_t>(std::clamp<int64_t>(d, 0, 0xFFFF)); }

// A sounding note of the clock-by-clock passes.
struct PLAYING {
    // Position in m_ev, so no event may be inserted, removed or moved while a list of these is in
    // use.
    std::size_t index;
    int channel;
    int64_t end;
};

}  // namespace

CRiffCompiler::CRiffCompiler() = default;
CRiffCompiler::~CRiffCompiler() = default;

// Splits the 14-bit value into two 7-bit halves, the low one in octoff and the high one in noff:
// the centre 8192 gives 0 and 64. The raw data bytes are left alone.
void CRiffCompiler::set_bend_value(EVENT32& ev, int value) {
    value = std::clamp(value, 0, 16383);
    ev.octoff = static_cast<uint8_t>(value & 0x7F);
    ev.noff = static_cast<int8_t>((value >> 7) & 0x7F);
}

int CRiffCompiler::fail(const std::string& text) {
    error_text = text;
    set_error_text_f("%s", text.c_str());
    return ERR_USE_ERROR_STRING;
}

int CRiffCompiler::compile_event_list(RIFF& riff, COMPILER_SETUP& setup, CEventList& work) {
    error_text.clear();
    if (!riff.events.data()) return fail("compile event list: lpriff->lpevent32 is null.");

    const bool already_compiled = (riff.flags1 & RIFF_F1_COMPILED) != 0;
    int result = 0;
    try {
        // The passes step through the events one clock at a time and take equal clocks to be
        // neighbours, so the order must be right first.
        work.sort_by_clocks();
        m_setup = &setup;
        m_riff = &riff;
        m_note_type = compiled_note_type_of_kind(setup.compile_kind);
        // Mode 1 makes bends relative to bender zones and needs the fixup kind with the absolute
        // flag off; any other setup stores plain bend values as mode 2.
        m_bend_mode = (setup.compile_kind == COMPILE_KIND_FIXUP && !(setup.compile_flags & CSF_ABSOLUTE_PITCH_BENDS)) ? 1 : 2;

        m_ref_chord = &chord_type_info(riff.ref_chord_type);
        m_ref_root = valid_pitch_class(riff.ref_root);
        std::fill(std::begin(m_scale_mask), std::end(m_scale_mask), 0);
        for (uint8_t s : m_ref_chord->scale) m_scale_mask[s % 12] = 1;

        if (setup.pitch_in_motion_clocks == 0) {
            warning_box("Pitch in motion clocks cannot be 0, a value of 1 will be used");
            setup.pitch_in_motion_clocks = 1;
        }
        m_slope_threshold = static_cast<float>(setup.bend_slope_threshold) / setup.pitch_in_motion_clocks;

        m_ev.clear();
        uint32_t end_of_track = 0;
        // Copying stops at the first End Of Track, so events behind it are lost from the result.
        for (uint32_t i = 0; i < work.count(); ++i) {
            if (work[i].status == EV_END_OF_TRACK) {
                end_of_track = work[i].clocks;
                break;
            }
            m_ev.push_back(work[i]);
        }

        // A riff not yet compiled goes through both parts whatever the check boxes say; only a
        // compiled one can keep its old notes or bends.
        const bool notes = !already_compiled || (setup.compile_flags & CSF_COMPILE_NOTES);
        const bool bends = !already_compiled || (setup.compile_flags & CSF_COMPILE_PITCH_BENDS);
        prepare_events(already_compiled);
        // Sustain has to come first because glitch removal, voicing groups and bend thinning all
        // work from the final note lengths.
        result = apply_sustain();
        if (result == 0 && notes) {
            drop_glitch_notes();
            result = assign_note_types();
        }
        if (result == 0 && bends) {
            remove_bender_zone_events();
            scale_pitch_bends();
            result = thin_pitch_bends();
            if (result == 0) {
                filter_bend_glitches();
                pull_bends_to_notes();
                if (m_bend_mode == 1) {
                    create_bender_zone_events();
                    compile_bender_percentages();
                    remove_pitch_range_events();
                }
            }
        }
        if (result == 0) {
            // Comes after the bend passes because a bend they dropped no longer earns its channel
            // a number of its own.
            assign_compiled_channels(riff);
            work.free_events();
            for (const EVENT32& e : m_ev) work.append(e);
            // The list keeps the length it had.
            if (work.count() > 0 && work[work.count() - 1].status == EV_END_OF_TRACK &&
                work[work.count() - 1].clocks < end_of_track)
                work[work.count() - 1].clocks = end_of_track;
            compile_riff_stats(work.events(), work.count(), riff);
            if ((setup.compile_flags & CSF_SLASH_BASS_NOTES) && notes)
                mark_slash_bass_notes(work.events(), work.count(), riff);
        }
    } catch (const std::bad_alloc&) {
        result = fail(MEMORY_TEXT);
    }
    if (result != 0) {
        // With the flag cleared, the next compile treats the riff as uncompiled and redoes both
        // notes and bends.
        riff.flags1 &= static_cast<uint8_t>(~RIFF_F1_COMPILED);
        return ERR_USE_ERROR_STRING;
    }
    riff.flags1 |= RIFF_F1_COMPILED;
    return 0;
}

// Works on copies and swaps the new events in as the last step, so a failure at any point leaves
// the riff's old event array in place. The compiled flag and the setup can change all the same.
int CRiffCompiler::compile_riff(RIFF& riff) {
    CRiffCompiler compiler;
    CEventList work;
    COMPILER_SETUP setup = riff.compiler_setup;
    uint32_t end_of_track = 0;
    try {
        for (const EVENT32& e : riff.events) {
            if (e.status == EV_END_OF_TRACK) {
                end_of_track = e.clocks;
                break;
            }
            work.append(e);
        }
        // The work list keeps the riff's length.
        if (work.count() > 0 && work[work.count() - 1].clocks < end_of_track)
            work[work.count() - 1].clocks = end_of_track;
    } catch (const std::bad_alloc&) {
        return compiler.fail(MEMORY_TEXT);
    }
    const int result = compiler.compile_event_list(riff, setup, work);
    // compile_event_list may have raised pitch_in_motion_clocks from 0 to 1, and that correction
    // is kept even when compiling failed.
    riff.compiler_setup = setup;
    if (result != 0) return result;

    // The events, then one End Of Track at the riff's end (or the last event).
    const uint32_t n = work.count() > 0 && work[work.count() - 1].status == EV_END_OF_TRACK ? work.count() - 1
                                                                                             : work.count();
    // One place is reserved for the End Of Track, so a riff may hold at most MAX_RIFF_EVENTS - 1
    // other events.
    if (n + 1 > MAX_RIFF_EVENTS) {
        riff.flags1 &= static_cast<uint8_t>(~RIFF_F1_COMPILED);
        return compiler.fail(MEMORY_TEXT);
    }
    decltype(riff.events) events;
    if (events.append(n + 1, ERR_OUT_OF_MEMORY) != 0) {
        riff.flags1 &= static_cast<uint8_t>(~RIFF_F1_COMPILED);
        return compiler.fail(MEMORY_TEXT);
    }
    for (uint32_t i = 0; i < n; ++i) events[i] = work[i];
    EVENT32 eot{};
    const uint32_t last = n > 0 ? work[n - 1].clocks : 0u;
    // The later of the two clocks wins: with an old end of 1920 and a last event at 2000, the riff
    // ends at 2000.
    make_end_of_track(eot, end_of_track > last ? end_of_track : last);
    events[n] = eot;
    riff.events = std::move(events);
    return 0;
}

// ---------------------------------------------------------------------------------
void CRiffCompiler::prepare_events(bool already_compiled) {
    const bool keep_notes = already_compiled && !(m_setup->compile_flags & CSF_COMPILE_NOTES);
    const bool keep_bends = already_compiled && !(m_setup->compile_flags & CSF_COMPILE_PITCH_BENDS);
    for (EVENT32& e : m_ev) {
        // Zone events belong to the bend compilation and are left whole here;
        // remove_bender_zone_events takes them out if bends are redone.
        if (status_kind(e.status) == EV_BENDER_ZONE) continue;
        if (e.status < 0x80 || e.status > 0xEF) {
            e.ctype = 0;
            continue;
        }
        e.cchn = static_cast<uint8_t>(channel_of(e));
        e.data1 &= 0x7F;
        e.data2 &= 0x7F;
        if (is_note(e)) {
            // Keeps the end of the note within 32 bits: a note at 0xFFFFFFF0 with a duration of
            // 0x20 is shortened to 0x0F.
            if (uint64_t(e.clocks) + e.dur > 0xFFFFFFFFull) e.dur = static_cast<uint16_t>(0xFFFFFFFFu - e.clocks);
            if (keep_notes) {
                e.flags &= static_cast<uint8_t>(~(EVF_NON_GROOVE | EVF_BEND_INTO | 0x80));
                e.reserved = 0;
                // Drum notes keep their compilation too.
                if (!is_compiled_note_family(e.ctype) && !in(e.ctype, CNT_DRUM_SYSTEM, CNT_DRUM_FILL_WILDCARD))
                    e.ctype = 0;
                std::string why;
                // A bad kept value is replaced by 0 and the reason left in error_text, but
                // compiling goes on and can still succeed.
                if (!validate_compiled_value(e.ctype, e.cval, &why)) {
                    e.cval = 0;
                    error_text = why;
                }
            } else {
                // This type is provisional; compile_note_group settles the final type and value
                // once it knows which notes belong together.
                e.ctype = m_note_type;
                e.cval = e.octoff = e.reserved = 0;
                e.noff = 0;
                e.flags &= EVF_WRAP | EVF_SELECTED;
            }
        } else if (is_controller_status(e.status)) {
            e.dur = e.cval = e.octoff = e.reserved = 0;
            e.noff = 0;
            e.flags &= EVF_SELECTED;
            // MIDI controllers 1, 7, 10 and 11 (modulation, volume, pan and expression) get types
            // of their own, and the others share type 8.
            switch (e.data1) {
                case 1: e.ctype = 6; break;
                case 7: e.ctype = 3; break;
                case 10: e.ctype = 5; break;
                case 11: e.ctype = 4; break;
                default: e.ctype = 8; break;
            }
        } else if (is_pitch_bend_status(e.status)) {
            if (keep_bends) {
                e.cval = 0;
                e.octoff &= 0x7F;
                e.noff = static_cast<int8_t>(e.noff & 0x7F);
                // The zone-boundary mark of a zone-relative bend is part of its compilation.
                e.flags &= e.ctype == 1 ? (EVF_SELECTED | 0x01) : EVF_SELECTED;
                e.reserved = 0;
                if (e.ctype != 1 && e.ctype != 2) e.ctype = 0;
                // In an absolute bend the duration has no use and is zeroed; in a zone-relative
                // one it carries the percentage and is only capped.
                if (e.ctype == 2) e.dur = 0;
                if (e.ctype == 1 && e.dur > MAX_BEND_PERCENTAGE) e.dur = MAX_BEND_PERCENTAGE;
            } else {
                e.dur = e.cval = e.octoff = e.reserved = 0;
                e.noff = 0;
                e.flags &= EVF_SELECTED;
                e.ctype = m_bend_mode;
            }
        } else {
            e.ctype = 0;
        }
    }
}

// Writes the effect of the sustain pedal into the note lengths. A note at 0 lasting 100 clocks,
// with the pedal down at 50 and up at 480, stays in the playing list past its own end and gets a
// duration of 480 when the pedal is released.
int CRiffCompiler::apply_sustain() {
    std::vector<PLAYING> playing;
    int pedal[16] = {};
    const std::size_t n = m_ev.size();
    auto start_of = [&](const PLAYING& p) { return int64_t(m_ev[p.index].clocks); };
    std::size_t i = 0;
    while (i < n) {
        const int64_t now = m_ev[i].clocks;
        // Clocks without events: notes end on their own where no pedal holds them.
        std::erase_if(playing, [&](const PLAYING& p) { return pedal[p.channel] == 0 && p.end < now; });
        for (; i < n && m_ev[i].clocks == now; ++i) {
            EVENT32& e = m_ev[i];
            if (is_note(e)) {
                if (playing.size() >= MAX_POLYPHONY) return fail(polyphony_text());
                const int ch = channel_of(e);
                // A repeated pitch on the same channel ends the earlier note here, whether that
                // shortens or lengthens it. Of two equal notes on one clock, the first is left
                // with a duration of 0.
                for (auto it = playing.begin(); it != playing.end(); ++it) {
                    if (it->channel == ch && m_ev[it->index].data1 == e.data1) {
                        m_ev[it->index].dur = clamp_dur(now - start_of(*it));
                        playing.erase(it);
                        break;
                    }
                }
                playing.push_back({i, ch, now + e.dur});
            } else if (is_controller_status(e.status) && e.data1 == 64) {
                // Any value other than 0 counts as pedal down, as the tests below compare with 0
                // only.
                pedal[channel_of(e)] = e.data2;
            }
        }
        // Runs after all events of the clock, so that a pedal change on this clock counts wherever
        // it stands among them. A note ending exactly now keeps its length.
        std::erase_if(playing, [&](const PLAYING& p) {
            if (p.end > now || pedal[p.channel] != 0) return false;
            if (p.end < now) m_ev[p.index].dur = clamp_dur(now - start_of(p));
            return true;
        });
    }
    // With the pedal still down after the last event, the notes it holds last until the end of the
    // riff.
    for (const PLAYING& p : playing) {
        if (pedal[p.channel] > 0 && start_of(p) < int64_t(m_riff->end))
            m_ev[p.index].dur = clamp_dur(int64_t(m_riff->end) - start_of(p));
    }
    // The pedal is now part of the durations, so leaving its events in would apply it twice.
    // Erasing shifts positions, hence only after the last use of the playing list.
    std::erase_if(m_ev, [](const EVENT32& e) { return is_controller_status(e.status) && e.data1 == 64; });
    return 0;
}

void CRiffCompiler::drop_glitch_notes() {
    // The comparison includes equality, so even a threshold of 0 drops notes with no length, such
    // as the doubles cut by apply_sustain.
    for (EVENT32& e : m_ev)
        if (is_note(e) && e.dur <= m_setup->note_glitch_clocks) e.ctype = 0;
}

int CRiffCompiler::assign_note_types() {
    // Only voicing types depend on which notes sound together, so other types, and riffs set to
    // one voicing, are handled as a single group. The degree scan is needed here because the
    // shifting types look at the whole riff.
    if (!is_voicing_type(m_note_type) || (m_setup->voicing_flags & CSV_ONE_VOICING_PER_RIFF)) {
        scan_chord_degrees();
        compile_note_group(0, m_ev.size());
        return 0;
    }
    // Groups of overlapping notes, each voiced on its own.
    std::vector<int64_t> ends;
    bool open = false;
    std::size_t first = 0, i = 0;
    const std::size_t n = m_ev.size();
    while (i < n) {
        const int64_t now = m_ev[i].clocks;
        // Only ends before this clock are removed, so a note that starts exactly where another
        // stops joins its group: 0 to 100 and 100 to 200 form one group. With the first ending at
        // 99, the second opens a new one.
        std::erase_if(ends, [&](int64_t e) { return e < now; });
        if (open && ends.empty()) {
            compile_note_group(first, i);
            open = false;
        }
        std::size_t j = i;
        for (; j < n && m_ev[j].clocks == now; ++j) {
            if (!is_compiled_note(m_ev[j])) continue;
            if (ends.size() >= MAX_POLYPHONY) return fail(polyphony_text());
            if (!open) {
                open = true;
                first = j;
            }
            ends.push_back(now + m_ev[j].dur);
        }
        // Once the notes of this clock have joined, ends equal to it are removed as well, so a
        // group of notes without length closes at once.
        std::erase_if(ends, [&](int64_t e) { return e <= now; });
        if (open && ends.empty()) {
            compile_note_group(first, j);
            open = false;
        }
        i = j;
    }
    // The last group has no later event to close it.
    if (open) compile_note_group(first, n);
    return 0;
}

// Records which of four scale degrees occur anywhere in the riff's live notes.
// choose_shifting_type relies on these flags, so the scan must run before any note of a shifting
// kind is compiled.
void CRiffCompiler::scan_chord_degrees() {
    m_has_fourth = m_has_sixth = m_has_seventh = m_has_ninth = 0;
    const uint8_t* s = m_ref_chord->scale;
    for (const EVENT32& e : m_ev) {
        if (!is_compiled_note(e)) continue;
        const int c = pc(e.data1);
        if (c == s[1]) m_has_ninth = 1;
        if (c == s[3]) m_has_fourth = 1;
        if (c == s[5]) m_has_sixth = 1;
        if (c == s[6]) m_has_seventh = 1;
    }
}

void CRiffCompiler::compile_note_group(std::size_t first, std::size_t end) {
    if (is_voicing_type(m_note_type)) count_voices(first, end);
    for (std::size_t k = first; k < end; ++k) {
        EVENT32& e = m_ev[k];
        if (!is_compiled_note(e)) continue;
        e.cval = e.octoff = e.reserved = 0;
        e.noff = 0;
        e.cchn = static_cast<uint8_t>(channel_of(e));
        e.flags &= EVF_WRAP | EVF_SELECTED;
        const int t = m_note_type;
        if (is_voicing_type(t)) {
            // Chord tones take their voice number directly, and the voice count of the group is
            // stored beside it in octoff.
            if (m_voice_flags[e.data1]) {
                e.ctype = m_note_type;
                e.cval = m_voice_index[e.data1];
                e.octoff = m_voice_count;
            } else {
                compile_non_voice_note(e);
            }
        } else if (t == CNT_DRUM_SYSTEM || t == CNT_DRUM_ABSOLUTE) {
            e.ctype = m_note_type;
            e.cval = e.data1;
        } else if (t == CNT_DRUM_FILL_WILDCARD) {
            e.ctype = CNT_DRUM_FILL_WILDCARD;
        } else if (t == CNT_CHORD_FIXUP) {
            compile_fixup_note(e, false);
        } else if (t == CNT_CHORD_ABSOLUTE) {
            compile_absolute_note(e);
        } else if (t == 0x90) {
            compile_shifting_note(e);
        } else if (in(t, CNT_GROOVE_ARP_FIRST, CNT_GROOVE_ARP_LAST)) {
            e.ctype = m_note_type;
            e.cval = compiled_arpeggio_value(m_setup->compile_kind);
        } else {
            e.ctype = m_note_type;  // wildcard groove notes, raw notes, auto-chord
        }
    }
}

// Numbers the different chord tones of a group from the lowest note up. With chord tones 60, 67,
// 64 and 60 again, notes 60, 64 and 67 become voices 0, 1 and 2, and the count is 3.
void CRiffCompiler::count_voices(std::size_t first, std::size_t end) {
    std::fill(std::begin(m_voice_flags), std::end(m_voice_flags), 0);
    std::fill(std::begin(m_voice_index), std::end(m_voice_index), 0);
    m_voice_count = 0;
    bool chord_tone_pc[12] = {};
    for (int d = 0; d < 7; ++d)
        if (m_ref_chord->chord_tone[d]) chord_tone_pc[m_ref_chord->scale[d] % 12] = true;
    bool present[128] = {};
    for (std::size_t k = first; k < end; ++k) {
        const EVENT32& e = m_ev[k];
        if (is_compiled_note(e) && chord_tone_pc[pc(e.data1)]) present[e.data1] = true;
    }
    for (int note = 0; note < 128; ++note) {
        if (!present[note]) continue;
        // The voices kept are the lowest ones. Chord tones above them get no flag and are compiled
        // by compile_non_voice_note, with a message in error_text but no failure.
        if (m_voice_count >= MAX_CHORD_VOICES) {
            error_text = VOICES_TEXT;
            break;
        }
        m_voice_flags[note] = 1;
        m_voice_index[note] = m_voice_count++;
    }
}

// Ties a note to the next voice above it, and to the nearest one below only if there is none
// above. With voices 60 and 64, note 61 goes to 64 although 60 is closer, and note 66 goes to 64
// as well.
void CRiffCompiler::compile_non_voice_note(EVENT32& e) {
    const int n = e.data1;
    int target = -1;
    for (int m = n + 1; m < 128 && target < 0; ++m)
        if (m_voice_flags[m]) target = m;
    for (int m = n - 1; m >= 0 && target < 0; --m)
        if (m_voice_flags[m]) target = m;
    e.ctype = m_note_type;
    e.octoff = m_voice_count;
    if (target >= 0) {
        e.cval = m_voice_index[target];
        set_voice_offset(e, n, target);
    } else {
        // The group has no voices at all, so the note falls back to voice 0 without an offset.
        e.cval = 0;
        e.noff = 0;
    }
}

// Stores the distance from voice t to note n in scale steps if n is in the scale, otherwise, or
// when absolute offsets are set, in semitones with EVF_NOFF_ABS. For note 62 against voice 67 in a
// C major scale, 64 and 65 lie between, so the step offset is -3; the semitone offset is -5.
void CRiffCompiler::set_voice_offset(EVENT32& e, int n, int t) const {
    const bool absolute = (m_setup->compile_flags & CSF_ABSOLUTE_OFFSETS) != 0;
    auto scale_tones_between = [&](int lo, int hi) {
        int count = 0;
        for (int m = lo + 1; m < hi; ++m) count += in_scale(m) ? 1 : 0;
        return count;
    };
    if (n == t) {
        e.noff = 0;
        e.flags &= static_cast<uint8_t>(~EVF_NOFF_ABS);
    } else if (!absolute && in_scale(n)) {
        e.noff = static_cast<int8_t>(n < t ? -(1 + scale_tones_between(n, t)) : 1 + scale_tones_between(t, n));
        e.flags &= static_cast<uint8_t>(~EVF_NOFF_ABS);
    } else {
        e.noff = static_cast<int8_t>(n - t);
        e.flags |= EVF_NOFF_ABS;
    }
}

// Describes a note as a scale degree of the reference chord plus an offset. A true zone_event
// turns off the two special cases for a c of 9, so such an event takes the plain degree search.
void CRiffCompiler::compile_fixup_note(EVENT32& e, bool zone_event) const {
    const int n = e.data1;
    const int c = pc(n);
    const CHORD_TYPE_INFO& ch = *m_ref_chord;
    int pitch = n;
    e.noff = 0;
    if (!zone_event && ch.chord_class != CHORD_CLASS_MINOR && c == 9 && ch.scale[5] == 9 &&
        (m_setup->compile_flags & CSF_MINOR_7_FOR_6)) {
        e.ctype = 0x72;
        e.cval = 0;
    } else if (!zone_event && c == 9 && (m_setup->compile_flags & CSF_MINOR_MAJOR_6)) {
        // Only setups read from files carry this bit: the sixth stays an absolute major 6.
        e.ctype = CNT_CHORD_ABSOLUTE;
        e.cval = 9;
    } else {
        int degree = -1;
        for (int d = 0; d < 7 && degree < 0; ++d)
            if (ch.scale[d] == c) degree = d;
        if (degree >= 0) {
            e.ctype = degree == 2 ? 0x92 : CNT_CHORD_FIXUP;
            e.cval = static_cast<uint8_t>(degree);
        } else {
            // A note outside the scale is written as the next scale tone above it with a negative
            // offset. For the scale 0 2 4 5 7 9 11 and a c of 6, that is degree 4 with offset -1.
            // If no tone lies above, the start values stand: degree 0, one octave up, at 12.
            int value = 12;
            degree = 0;
            for (int d = 0; d < 7; ++d) {
                if (ch.scale[d] > c) {
                    value = ch.scale[d];
                    degree = d;
                    break;
                }
            }
            e.ctype = CNT_CHORD_FIXUP;
            e.cval = static_cast<uint8_t>(degree);
            e.flags |= EVF_NOFF_ABS;
            e.noff = static_cast<int8_t>(c - value);
            pitch = n + (value - c);
        }
    }
    // Taken from the scale tone and not the note itself, since an offset from 12 refers to the
    // octave above.
    e.octoff = static_cast<uint8_t>(octave_of(pitch));
}

void CRiffCompiler::compile_absolute_note(EVENT32& e) const {
    e.ctype = CNT_CHORD_ABSOLUTE;
    e.cval = static_cast<uint8_t>(pc(e.data1));
    e.noff = 0;
    e.octoff = static_cast<uint8_t>(octave_of(e.data1));
}

// Finds the degree as compile_fixup_note does, but lets choose_shifting_type pick the type for it
// from the degrees the riff uses.
void CRiffCompiler::compile_shifting_note(EVENT32& e) {
    const int n = e.data1;
    const int b = pc(n);
    const uint8_t* s = m_ref_chord->scale;
    for (int d = 0; d < 7; ++d) {
        if (s[d] == b) {
            choose_shifting_type(e, d);
            e.noff = 0;
            e.octoff = static_cast<uint8_t>(octave_of(n));
            return;
        }
    }
    for (int d = 0; d < 7; ++d) {
        if (b < s[d]) {
            choose_shifting_type(e, d);
            e.flags |= EVF_NOFF_ABS;
            e.noff = static_cast<int8_t>(b - s[d]);
            e.octoff = static_cast<uint8_t>(octave_of(n + s[d] - b));
            return;
        }
    }
    // No scale tone lies above b, so the note hangs below degree 0 of the next octave: a b of 11
    // gets offset -1. The shifting choice is skipped and the plain fixup type used.
    e.ctype = CNT_CHORD_FIXUP;
    e.cval = 0;
    e.flags |= EVF_NOFF_ABS;
    e.noff = static_cast<int8_t>(b - 12);
    e.octoff = static_cast<uint8_t>(octave_of(n + 12 - b));
}

// Degrees 0, 2 and 4 get a special type only while certain other degrees are missing from the
// riff. Degree 0 needs the seventh absent, degree 4 the sixth, and degree 2 is plain only if both
// ninth and fourth occur. Everything else becomes an ordinary fixup note with the degree in cval.
void CRiffCompiler::choose_shifting_type(EVENT32& e, int d) {
    int type = -1;
    if (d == 0) {
        if (!m_has_seventh) type = 0x90;
    } else if (d == 2) {
        if (!m_has_ninth) {
            if (m_has_fourth) {
                type = 0x94;
            } else {
                // Successive thirds alternate between the two types, starting with 0x93 in a fresh
                // run.
                type = third_toggle ? 0x95 : 0x93;
                third_toggle = !third_toggle;
            }
        } else if (!m_has_fourth) {
            type = 0x92;
        }
    } else if (d == 4) {
        if (!m_has_sixth) type = 0x96;
    }
    if (type < 0) {
        e.ctype = CNT_CHORD_FIXUP;
        e.cval = static_cast<uint8_t>(d);
    } else {
        e.ctype = static_cast<uint8_t>(type);
        e.cval = 0;
    }
}

// ---------------------------------------------------------------------------------
void CRiffCompiler::remove_bender_zone_events() {
    // Zones from an earlier compile must go, as create_bender_zone_events makes new ones in mode 1
    // and mode 2 does without them.
    std::erase_if(m_ev, [](const EVENT32& e) { return status_kind(e.status) == EV_BENDER_ZONE; });
}

void CRiffCompiler::scale_pitch_bends() {
    // Bender ranges above 12 semitones would carry the value past the 14 bits: clamp.
    const int64_t r = m_riff->bender_range;
    for (EVENT32& e : m_ev) {
        if (!is_pitch_bend_status(e.status)) continue;
        const int64_t b = get_14bit_value(e);
        // Rescales from the riff's bender range to one of 12 semitones, each side measured from
        // the centre 8192 so that the centre stays put. With a range of 2, the top value 16383
        // becomes 8192 + 2 * 8191 / 12 = 9557 and 0 becomes 6827.
        const int64_t v = b < 8192 ? 8192 - r * (8192 - b) / 12 : 8192 + r * (b - 8192) / 12;
        set_bend_value(e, static_cast<int>(std::clamp<int64_t>(v, 0, 16383)));
    }
}

// Of a run of bends made while nothing sounds, only the last one matters to the next note, so the
// earlier ones get ctype 0. Silent bends at 10, 20 and 30 leave just the one at 30. Silence means
// no live note on any channel, but only a note on the bend's own channel ends the run.
int CRiffCompiler::thin_pitch_bends() {
    std::vector<PLAYING> playing;
    int64_t remembered[16];
    std::fill(std::begin(remembered), std::end(remembered), -1);
    const std::size_t n = m_ev.size();
    std::size_t i = 0;
    while (i < n) {
        const int64_t now = m_ev[i].clocks;
        std::erase_if(playing, [&](const PLAYING& p) { return p.end < now; });
        for (; i < n && m_ev[i].clocks == now; ++i) {
            EVENT32& e = m_ev[i];
            const int ch = channel_of(e);
            if (is_compiled_note(e)) {
                if (playing.size() >= MAX_POLYPHONY) return fail(polyphony_text());
                // The pending bend sets the pitch this note starts with, so it is forgotten here
                // and can no longer be dropped.
                remembered[ch] = -1;
                playing.push_back({i, ch, now + e.dur});
            } else if (is_compiled_bend(e)) {
                if (remembered[ch] >= 0) {
                    m_ev[remembered[ch]].ctype = 0;
                    remembered[ch] = int64_t(i);
                } else if (playing.empty()) {
                    remembered[ch] = int64_t(i);
                }
            }
        }
        // Notes ending now are removed only after this clock's events, so a bend exactly on a
        // note's end still counts as made while it sounds.
        std::erase_if(playing, [&](const PLAYING& p) { return p.end <= now; });
    }
    return 0;
}

// Smooths each channel's bends by dropping short spikes and small wiggles. p is the last bend
// kept, k the one being judged and q the next one still there. The first and last bends of a
// channel are never dropped, so its starting and resting positions survive. Drops are noted in a
// separate list and written to ctype at the end.
void CRiffCompiler::filter_bend_glitches() {
    const int64_t glitch = m_setup->bend_glitch_clocks;
    const int amplitude = m_setup->bend_spike_amplitude;
    for (int ch = 0; ch < 16; ++ch) {
        std::vector<std::size_t> bends;
        for (std::size_t i = 0; i < m_ev.size(); ++i)
            if (is_compiled_bend(m_ev[i]) && channel_of(m_ev[i]) == ch) bends.push_back(i);
        if (bends.size() < 2) continue;
        std::vector<bool> dropped(bends.size(), false);
        auto next_kept = [&](std::size_t k) {
            for (std::size_t j = k + 1; j < bends.size(); ++j)
                if (!dropped[j]) return j;
            return bends.size();
        };
        auto value = [&](std::size_t k) { return bend_value(m_ev[bends[k]]); };
        auto clock = [&](std::size_t k) { return int64_t(m_ev[bends[k]].clocks); };

        std::size_t p = 0;  // the first bend of the channel stays
        bool stop = false;
        for (std::size_t k = 1; k < bends.size() && !stop; ++k) {
            if (dropped[k]) continue;
            std::size_t q = next_kept(k);
            if (q == bends.size()) break;
            bool keep = true;
            for (;;) {
                const int v = value(k), pv = value(p), qv = value(q);
                const bool close = clock(q) - clock(k) <= glitch;
                // Both jumps must reach the amplitude and the return must come within the glitch
                // time. With an amplitude of 500, the values 8192, 9000, 8192 in quick succession
                // lose the 9000.
                const bool spike = std::abs(v - pv) >= amplitude && std::abs(v - qv) >= amplitude && close;
                const bool peak = v > pv && v > qv;
                const bool dip = v < pv && v < qv;
                if (!peak && !dip) break;
                if (spike) {
                    keep = false;
                    break;
                }
                const std::size_t r = next_kept(q);
                if (r == bends.size()) {
                    // Nothing follows q to show where the motion goes, so k stays and the scan of
                    // this channel ends.
                    stop = true;
                    break;
                }
                const int rv = value(r);
                // Decides whether q is a brief step back in a motion that goes on. In 8200, 8300,
                // 8290, 8400 with an amplitude of 50, k is 8300 and q is 8290; as the next value
                // rises again, q is dropped and k is judged anew against 8400, where it is no
                // longer a peak and stays.
                if ((peak ? qv >= rv : rv >= qv) || !close) break;
                dropped[q] = true;
                q = r;
            }
            if (keep) {
                p = k;
            } else {
                dropped[k] = true;
            }
        }
        for (std::size_t k = 0; k < bends.size(); ++k)
            if (dropped[k]) m_ev[bends[k]].ctype = 0;
    }
}

// Moves a bend that comes up to 5 clocks after a note's start onto that start and in front of the
// note, so the note begins at the bent pitch. With an earlier bend at 0, a note at 480 and a bend
// at 484, the bend ends up at 480 before the note.
void CRiffCompiler::pull_bends_to_notes() {
    int64_t first_bend[16];
    std::fill(std::begin(first_bend), std::end(first_bend), INT64_MAX);
    for (const EVENT32& e : m_ev)
        if (is_compiled_bend(e)) first_bend[channel_of(e)] = std::min<int64_t>(first_bend[channel_of(e)], e.clocks);
    for (std::size_t i = 0; i < m_ev.size(); ++i) {
        const EVENT32& note = m_ev[i];
        if (!is_compiled_note(note)) continue;
        const int ch = channel_of(note);
        const int64_t start = note.clocks;
        // Notes with no bend on their channel more than 10 clocks before them are left as they
        // are.
        if (first_bend[ch] == INT64_MAX || first_bend[ch] + 10 >= start) continue;
        for (std::size_t j = i + 1; j < m_ev.size() && int64_t(m_ev[j].clocks) <= start + 5; ++j) {
            if (!is_compiled_bend(m_ev[j]) || channel_of(m_ev[j]) != ch) continue;
            m_ev[j].clocks = static_cast<uint32_t>(start);
            // Rotating lifts the bend at j to position i and pushes the events between back by
            // one, keeping their order.
            std::rotate(m_ev.begin() + std::ptrdiff_t(i), m_ev.begin() + std::ptrdiff_t(j),
                        m_ev.begin() + std::ptrdiff_t(j) + 1);
            ++i;  // the note now lies one further on
            break;
        }
    }
    // The sort has to be stable, or a bend just put before its note on the same clock could land
    // behind it.
    std::stable_sort(m_ev.begin(), m_ev.end(), [](const EVENT32& a, const EVENT32& b) { return a.clocks < b.clocks; });
}

// Gives each channel with live bends inside the riff a compiled channel of its own, while all
// others share channel 0. With notes on channel 0 and bends on 3 and 5, these map to 0, 1 and 2
// and the count is 3. If no channel is free of bends, numbering of the bending ones starts at 0
// instead.
void CRiffCompiler::assign_compiled_channels(RIFF& riff) {
    bool bending[16] = {}, plain[16] = {};
    for (const EVENT32& e : m_ev) {
        if (!status_has_channel(e.status)) continue;
        const int ch = channel_of(e);
        if (is_pitch_bend_status(e.status) && (e.ctype == 1 || e.ctype == 2) && e.clocks >= riff.leadin_start &&
            e.clocks < riff.end)
            bending[ch] = true;
        else
            plain[ch] = true;
    }
    bool any_plain = false;
    for (int ch = 0; ch < 16; ++ch) any_plain = any_plain || (plain[ch] && !bending[ch]);
    uint8_t map[16] = {};
    int next = any_plain ? 1 : 0;
    for (int ch = 0; ch < 16; ++ch)
        if (bending[ch]) map[ch] = static_cast<uint8_t>(next++);
    riff.channel_count = static_cast<uint8_t>(next);
    for (EVENT32& e : m_ev) {
        const uint8_t compiled = status_has_channel(e.status) ? map[channel_of(e)] : 0;
        // Only the low four bits hold the compiled channel; the upper four are carried over.
        e.cchn = static_cast<uint8_t>((e.cchn & 0xF0) | compiled);
    }
}

void CRiffCompiler::mark_slash_bass_notes(EVENT32* events, uint32_t count, const RIFF& riff) {
    for (uint32_t i = 0; events && i < count && events[i].status != EV_END_OF_TRACK; ++i) {
        EVENT32& e = events[i];
        if (!is_note(e) || !is_chord_based_compiled_type(e.ctype)) continue;
        // The value is worked out on a copy, so the event in the list gets nothing but the flag.
        EVENT32 copy = e;
        const int v = get_normalized_composed_value(copy);
        // Marks values that are multiples of 12 and lie less than an octave above the riff's
        // lowest note. With a lowest note of 36, 36 is marked and 48 is not; with 40, the limit is
        // 52 and 48 is marked.
        if (v % 12 == 0 && v < riff.lowest_note + 12) e.flags |= EVF_PLAY_SLASH;
    }
}
