/*
 * Checks a pass's song and range, then keeps the event in force of each kind (tempo, key, chord,
 * band style, musician) with its successor as the clock moves. A pass runs prepare, sets m_clock,
 * calls start_lookups, then advance_lookups as the clock grows, or rewind_lookups to go back.
 * Setters decode an event into plain fields, and the finders after them refresh the next clocks,
 * whose minimum lets advance_lookups return early. Key, chord and the three fit options all feed
 * rebuild_scales, so it must follow a change to them. Scale masks are handed out as pointers into
 * shared tables or this object, not as copies.
 */
#include "core/compose/CComposerCore.h"

#include "core/model/CChordEventList.h"
#include "core/model/CCompEventList.h"
#include "core/model/CKeySigEventList.h"
#include "core/model/CTempoEventList.h"
#include "core/model/CTimeSigEventList.h"
#include "core/model/random_pool.h"
#include "core/song/CSong.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The highest hundred clock values are what a negative count wraps to; they are never
// a valid range end.
bool is_wrapped_negative(uint32_t clock) { return clock >= 0xFFFFFF9Cu; }

// The search starts one past ev, so ev must lie in a track closed by an end-of-track event. That
// closing event and null both give null, which the finders turn into COMPOSER_NO_CLOCK.
EVENT32* next_of_kind_after(EVENT32* ev, uint8_t kind) {
    if (!ev || ev->status == EV_END_OF_TRACK) return nullptr;
    return find_event(ev + 1, kind, 16, 128);
}

EVENT32* prev_of_kind_before(CEventList* list, EVENT32* ev, uint8_t kind) {
    if (!list || !ev || !list->events()) return nullptr;
    return find_event_backwards(ev, list->events(), kind, 16, 128);
}

}  // namespace

// Whole tracks are written event by event. A pass's output is about as long as its
// input, so the list starts at that size and grows by a share of it, rather than by a
// fixed step that copies a long song over and over.
void size_output_like(CEventList& out, uint32_t input_count) {
    // An input of 1000 events gives steps of 1250; inputs of up to 102 events fall below the
    // minimum and get 128.
    out.set_growth(std::max<uint32_t>(128, input_count + input_count / 4), 1u << 24);
}

CComposerCore::CComposerCore() {
    std::memset(m_chromatic_mask, 1, sizeof(m_chromatic_mask));
    std::memset(m_derived_masks, 0, sizeof(m_derived_masks));
    // The tables follow the constant chord types: built once, by the first composer.
    static const bool masks_built = (build_chord_tone_masks(), true);
    (void)masks_built;
    // Chord type 0 and mode 0 stand in until the first set_chord and set_key, so none of these
    // pointers is null before a lookup has run. m_scale_mask points into this very object, which
    // is one reason it must not be copied bytewise.
    m_scale_mask = m_chromatic_mask;
    m_chord_row = &chord_type_table[0];
    m_chord_tone_flags = chord_type_table[0].chord_tone;
    m_chord_tone_mask = chord_tone_mask_table[0];
    m_chord_tone_ninth_mask = chord_tone_ninth_mask_table[0];
    m_key_mode_row = mode_scale_table[0];
    init_default_riff();
}

CComposerCore::~CComposerCore() = default;

// Builds the riff that set_current_riff selects for id 0xFFFFFFFF. It belongs to the composer, not
// to the song's style tree, so it exists even when the song has no riffs.
void CComposerCore::init_default_riff() {
    RIFF& r = m_default_riff;
    r = RIFF{};
    r.id = 0xFFFFFFFFu;
    r.weight = 20;
    // append returns 0 on success. The one event added is an end-of-track at clock 0, so the riff
    // plays nothing yet a scan of its events still finds a terminator.
    if (r.events.append(1, ERR_OUT_OF_MEMORY) == 0) make_end_of_track(r.events[0], 0);
    r.start = 0;
    r.end = 480;
    r.bender_range = 12;
    r.channel_count = 1;
    r.initial_volume = 127;
    r.initial_expression = 127;
    r.lowest_note = 60;
    r.lowest_octave_note = 60;
    r.lowest_wrap_note = 60;
    r.highest_wrap_note = 60;
    r.added_duration = 960;
    r.groove_reentry_boundary = 1;
    r.flags1 = RIFF_F1_COMPILED | RIFF_F1_BEST_FIT_VOICINGS | RIFF_F1_FULL_VOICING;
    r.flags3 = RIFF_F3_LEADIN_ONCE;
}

// Only the latest failure is kept: a second call overwrites the code and text of the first.
int CComposerCore::fail(uint16_t code, const std::string& text) {
    m_error_code = code;
    m_error_text = text;
    return 0;
}

// Text beyond 1023 characters is cut off by vsnprintf, not written past the buffer.
int CComposerCore::fail_f(uint16_t code, const char* fmt, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof(buffer), fmt, args);
    va_end(args);
    return fail(code, buffer);
}

// Copies the parameter block only. The lists and the song are shared by pointer, so they must
// outlive both composers, and the target still needs its own prepare and start_lookups because
// clock, current events and masks are not carried over.
void CComposerCore::copy_settings(CComposerCore& to, const CComposerCore& from) {
    to.m_song = from.m_song;
    to.m_from = from.m_from;
    to.m_thru = from.m_thru;
    to.m_alignment_clocks = from.m_alignment_clocks;
    to.m_band_style_list = from.m_band_style_list;
    to.m_musician_list = from.m_musician_list;
    to.m_tempo_list = from.m_tempo_list;
    to.m_time_sig_list = from.m_time_sig_list;
    to.m_key_sig_list = from.m_key_sig_list;
    to.m_chord_list = from.m_chord_list;
    to.m_drum_note_map = from.m_drum_note_map;
    to.fit_to_key = from.fit_to_key;
    to.major_to_dominant = from.major_to_dominant;
    to.minor6_to_major6 = from.minor6_to_major6;
}

// The thru clock is checked first, so a block with neither end set reports the thru error: both
// default to COMPOSER_NO_CLOCK, which counts as wrapped. Equal ends are accepted and, thru being
// inclusive, cover one clock.
int CComposerCore::prepare() {
    if (!m_song) return fail(COMPOSER_ERR_NULL_SONG, "Null song pointer found in CComposerCore");
    if (is_wrapped_negative(m_thru)) return fail(COMPOSER_ERR_THRU_CLOCKS, "Invalid comp thru clocks");
    if (is_wrapped_negative(m_from) || m_from > m_thru)
        return fail(COMPOSER_ERR_FROM_CLOCKS, "Invalid comp from clocks");
    // Set before any musician is looked up, since set_musician binds voicing tables through this
    // pointer.
    m_song->m_isr_song = &m_song->m_style_store;
    m_isr_song = m_song->m_isr_song;
    m_found_riff = nullptr;
    set_current_riff(0xFFFFFFFFu);
    fill_random_pool();
    return 1;
}

// ---- lookups ----

void CComposerCore::find_next_tempo() {
    // Unlike the other finders this one takes the directly following event without testing its
    // kind, so it relies on the tempo list holding nothing but tempo events before its end.
    m_next_tempo_event = nullptr;
    m_next_tempo_clock = COMPOSER_NO_CLOCK;
    if (m_tempo_event && m_tempo_event->status != EV_END_OF_TRACK) {
        EVENT32* n = m_tempo_event + 1;
        if (n->status != EV_END_OF_TRACK) {
            m_next_tempo_event = n;
            m_next_tempo_clock = n->clocks;
        }
    }
    note_next_lookup();
}

void CComposerCore::find_next_key() {
    m_next_key_event = next_of_kind_after(m_key_event, EV_KEY_SIG);
    m_next_key_clock = m_next_key_event ? m_next_key_event->clocks : COMPOSER_NO_CLOCK;
    note_next_lookup();
}

void CComposerCore::find_next_chord_after(EVENT32* ev) {
    m_next_chord_event = next_of_kind_after(ev, EV_CHORD);
    m_next_chord_clock = m_next_chord_event ? m_next_chord_event->clocks : COMPOSER_NO_CLOCK;
    note_next_lookup();
}

void CComposerCore::find_next_band_style() {
    m_next_band_style_event = next_of_kind_after(m_band_style_event, EV_BAND_STYLE);
    m_next_band_style_clock = m_next_band_style_event ? m_next_band_style_event->clocks : COMPOSER_NO_CLOCK;
    note_next_lookup();
}

// Walks ahead through the musician list without moving the current musician, so it can be asked
// before the pass plays. It needs start_lookups to have run; with no musician yet the answer is
// true, as for one that cannot be found.
bool CComposerCore::any_musician_in_range(bool (*plays)(const MUSICIAN_STYLE&)) const {
    if (!m_musician || plays(*m_musician)) return true;
    for (EVENT32* ev = m_next_musician_event; ev && ev->clocks <= m_thru; ev = next_of_kind_after(ev, EV_MUSICIAN_STYLE)) {
        int level = 0;
        const void* item = m_song->find_style_item_by_id(event_id(*ev), &level, nullptr);
        if (!item || level != 3 || plays(*static_cast<const MUSICIAN_STYLE*>(item))) return true;
    }
    return false;
}

void CComposerCore::find_next_musician() {
    m_next_musician_event = next_of_kind_after(m_musician_event, EV_MUSICIAN_STYLE);
    m_next_musician_clock = m_next_musician_event ? m_next_musician_event->clocks : COMPOSER_NO_CLOCK;
    note_next_lookup();
}

// m_clock must be set beforehand. Tempo, chord and musician are required; a missing key falls back
// to tonic 0, mode 0. The scales are built last because the band style may replace the fit options
// they depend on.
int CComposerCore::start_lookups() {
    EVENT32* tempo = m_tempo_list ? m_tempo_list->tempo_event_at(m_clock) : nullptr;
    if (!tempo) return fail(COMPOSER_ERR_NO_TEMPO_EVENT, "Unable to find current tempo event");
    set_tempo(tempo);
    find_next_tempo();

    EVENT32* key = m_key_sig_list ? m_key_sig_list->key_sig_at(m_clock) : nullptr;
    set_key(key);
    find_next_key();

    EVENT32* chord = m_chord_list ? m_chord_list->chord_at(m_clock) : nullptr;
    if (!chord) return fail(COMPOSER_ERR_NO_CHORDS, "No chords were found to use in the composition");
    set_chord(chord);
    // A chord exactly at m_clock takes the second branch too. With both at 480, the first
    // advance_lookups finds 480 due and reports CHANGED_CHORD, so the opening chord is seen as a
    // change.
    if (chord->clocks < m_clock) {
        find_next_chord_after(chord);
    } else {
        // The first chord lies ahead: it is used from here and taken again as a change.
        m_next_chord_event = chord;
        m_next_chord_clock = chord->clocks;
        note_next_lookup();
    }

    // Without a band style list the fit options filled in by the caller stay in force; with one,
    // set_band_style overwrites them.
    if (m_band_style_list) {
        EVENT32* bs = m_band_style_list->find_current(m_clock, EV_BAND_STYLE);
        if (!bs) return fail(COMPOSER_ERR_NO_BAND_STYLE_EVENT, "Unable to find current band style event");
        if (!set_band_style(bs)) return 0;
        find_next_band_style();
    } else {
        m_band_style_event = nullptr;
        m_next_band_style_event = nullptr;
        m_next_band_style_clock = COMPOSER_NO_CLOCK;
        note_next_lookup();
    }

    EVENT32* mus = m_musician_list ? m_musician_list->find_current(m_clock, EV_MUSICIAN_STYLE) : nullptr;
    if (!mus) return fail(COMPOSER_ERR_NO_MUSICIAN_EVENT, "Unable to find current musician style event");
    if (!set_musician(mus)) return 0;
    find_next_musician();

    rebuild_scales();
    return 1;
}

// Moves each kind on by at most one event per call. If the clock jumped over two chords, the next
// clock is still due afterwards and the following call takes the second. A failure returns at once
// and keeps the changes already taken.
int CComposerCore::take_lookup_changes() {
    m_changes = 0;
    bool stale = false;
    if (m_clock >= m_next_tempo_clock) {
        m_changes = CHANGED_TEMPO;
        m_tempo_event = m_next_tempo_event;
        set_tempo(m_next_tempo_event);
        find_next_tempo();
    }
    if (m_clock >= m_next_key_clock) {
        m_changes |= CHANGED_KEY;
        set_key(m_next_key_event);
        find_next_key();
        stale = true;
    }
    if (m_clock >= m_next_chord_clock) {
        m_changes |= CHANGED_CHORD;
        take_next_chord();
        // take_next_chord has just rebuilt the scales with the new key, so a pending key change is
        // covered. A band style taken below can make them stale again.
        stale = false;
    }
    if (m_clock >= m_next_band_style_clock) {
        m_changes |= CHANGED_BAND_STYLE;
        if (!set_band_style(m_next_band_style_event)) return 0;
        find_next_band_style();
        stale = true;
    }
    if (m_clock >= m_next_musician_clock) {
        m_changes |= CHANGED_MUSICIAN;
        if (!set_musician(m_next_musician_event)) return 0;
        find_next_musician();
        stale = true;
    }
    if (stale) rebuild_scales();
    return 1;
}

// Works regardless of m_clock, so a caller may take the chord early. The scales are rebuilt after
// set_chord because they are derived from the new root and type. With no next chord nothing
// changes.
void CComposerCore::take_next_chord() {
    EVENT32* ev = m_next_chord_event;
    if (!ev) return;
    set_chord(ev);
    rebuild_scales();
    find_next_chord_after(ev);
}

// Steps each kind back until its event starts at or before clock, or the first event is reached.
// With chords at 0, 960 and 1920 and the last in force, rewinding to 1000 stops at 960 and makes
// 1920 the next again. Changes are added to m_changes, which is not cleared here, and m_clock is
// left to the caller.
int CComposerCore::rewind_lookups(uint32_t clock) {
    bool stale = false;
    if (m_band_style_list) {
        while (m_band_style_event && clock < m_band_style_event->clocks) {
            EVENT32* p = prev_of_kind_before(m_band_style_list, m_band_style_event, EV_BAND_STYLE);
            if (!p) break;
            m_changes |= CHANGED_BAND_STYLE;
            if (!set_band_style(p)) return 0;
            find_next_band_style();
            stale = true;
        }
    }
    while (m_musician_event && clock < m_musician_event->clocks) {
        EVENT32* p = prev_of_kind_before(m_musician_list, m_musician_event, EV_MUSICIAN_STYLE);
        if (!p) break;
        m_changes |= CHANGED_MUSICIAN;
        if (!set_musician(p)) return 0;
        find_next_musician();
        stale = true;
    }
    while (m_tempo_event && clock < m_tempo_event->clocks) {
        EVENT32* p = prev_of_kind_before(m_tempo_list, m_tempo_event, EV_TEMPO);
        if (!p) break;
        m_changes |= CHANGED_TEMPO;
        set_tempo(p);
        find_next_tempo();
    }
    while (m_key_event && clock < m_key_event->clocks) {
        EVENT32* p = prev_of_kind_before(m_key_sig_list, m_key_event, EV_KEY_SIG);
        if (!p) break;
        m_changes |= CHANGED_KEY;
        set_key(p);
        find_next_key();
        stale = true;
    }
    // Chords come last so that their rebuild already sees the rewound key and band style options,
    // which settles any rebuild still pending.
    while (m_chord_event && clock < m_chord_event->clocks) {
        EVENT32* p = prev_of_kind_before(m_chord_list, m_chord_event, EV_CHORD);
        if (!p) break;
        m_changes |= CHANGED_CHORD;
        set_chord(p);
        find_next_chord_after(p);
        rebuild_scales();
        stale = false;
    }
    if (stale) rebuild_scales();
    return 1;
}

// ---- setters ----

int CComposerCore::set_band_style(EVENT32* ev) {
    m_band_style_event = ev;
    BAND_STYLE* bs = (ev && m_song) ? m_song->find_band_style(event_id(*ev)) : nullptr;
    if (!bs) return fail(COMPOSER_ERR_BAND_STYLE_ID, "Unable to get band style pointer from ID");
    m_band_style = bs;
    // These replace the caller's settings but do not touch scales already built; rebuild_scales
    // must follow.
    fit_to_key = (bs->flags & BAND_FIT_TO_KEY_SIG) ? 1 : 0;
    major_to_dominant = (bs->flags & BAND_MAJOR_TO_DOMINANT) ? 1 : 0;
    minor6_to_major6 = (bs->flags & BAND_MINOR6_TO_MAJOR6) ? 1 : 0;
    return 1;
}

int CComposerCore::set_musician(EVENT32* ev) {
    m_musician_event = ev;
    MUSICIAN_STYLE* m = nullptr;
    if (ev && m_song) {
        int level = 0;
        void* item = m_song->find_style_item_by_id(event_id(*ev), &level, nullptr);
        // The item comes back untyped and level alone tells its record type: 3 is a musician
        // style. Casting without the test would read another record as one.
        if (item && level == 3) m = static_cast<MUSICIAN_STYLE*>(item);
    }
    if (!m) return fail(COMPOSER_ERR_MUSICIAN_NOT_FOUND, "Musician style not found");
    m_musician = m;
    m_musician_clock = ev->clocks;
    // A musician whose voicing table cannot be found plays the default voicing (the
    // fitter's answer to a null table) rather than failing without a code or text.
    CSong::bind_musician_voicing_table(m_isr_song ? m_isr_song : m_song->m_isr_song, m);
    return 1;
}

// The tempo is read from the event's dur field. The shifts round down: 90 gives a half of 45 and a
// quarter of 22. A null event keeps the previous tempo.
void CComposerCore::set_tempo(EVENT32* ev) {
    if (!ev) return;
    m_tempo_event = ev;
    m_bpm = ev->dur;
    m_quarter_window = m_bpm >> 2;
    m_double_bpm = m_bpm << 1;
    m_bpm_window = m_bpm;
    m_half_bpm = m_bpm >> 1;
    m_quarter_bpm = m_bpm >> 2;
}

// Null is valid here and means tonic 0, mode 0. The tonic is reduced to a pitch class (67 becomes
// 7), and a mode beyond the table becomes 0 so the row lookup stays in bounds.
void CComposerCore::set_key(EVENT32* ev) {
    m_key_event = ev;
    m_key_tonic = ev ? static_cast<uint8_t>(ev->data1 % 12) : 0;
    m_key_mode = ev ? ev->data2 : 0;
    if (m_key_mode >= MODE_SCALE_ROWS) m_key_mode = 0;
    m_key_mode_row = mode_scale_table[m_key_mode];
}

// Points the tone flags and masks at the rows of the chord's type, with undefined types treated as
// type 0. m_chord_scale and the derived masks still belong to the old chord until rebuild_scales
// runs.
void CComposerCore::set_chord(EVENT32* ev) {
    if (!ev) return;
    m_chord_event = ev;
    m_chord.root = static_cast<uint8_t>(ev->data1 % 12);
    m_chord.type = ev->data2 < NUMBER_OF_CHORD_TYPES_DEFINED ? ev->data2 : 0;
    m_chord.bass = static_cast<uint8_t>(chord_bass(*ev) % 12);
    m_chord_clock = ev->clocks;
    m_chord_row = &chord_type_table[m_chord.type];
    m_chord_class = m_chord_row->chord_class;
    m_chord_tone_flags = m_chord_row->chord_tone;
    m_chord_tone_mask = chord_tone_mask_table[m_chord.type];
    m_chord_tone_ninth_mask = chord_tone_ninth_mask_table[m_chord.type];
}

void CComposerCore::rebuild_scales() {
    // Packs the three options into one comparable byte: fit to key with minor sixth to major sixth
    // gives 1 + 4 = 5. Any new input of build_chord_scale must join this key, or a stored row
    // would be reused wrongly.
    const uint8_t options = static_cast<uint8_t>((fit_to_key != 0) | (major_to_dominant != 0) << 1 |
                                                 (minor6_to_major6 != 0) << 2);
    for (int i = 0; i < m_scales_count; ++i) {
        const SCALES& k = m_scales[i];
        if (k.chord == m_chord && k.key_tonic == m_key_tonic && k.key_mode == m_key_mode && k.options == options &&
            k.chord_class == m_chord_class && k.chord_tones == m_chord_tone_flags) {
            std::memcpy(m_chord_scale, k.chord_scale, sizeof m_chord_scale);
            std::memcpy(m_derived_masks, k.derived_masks, sizeof m_derived_masks);
            return;
        }
    }
    build_chord_scale(m_chord_scale, m_chord, m_key_tonic, m_key_mode, fit_to_key != 0, major_to_dominant != 0,
                      minor6_to_major6 != 0);
    // Must come after build_chord_scale, whose result it reads.
    make_derived_masks(m_derived_masks, m_chord_scale, m_chord_tone_flags, m_chord_class);
    SCALES& k = m_scales[m_scales_next];
    m_scales_next = (m_scales_next + 1) % SCALES_KEPT;
    // Rows fill in turn and the oldest is overwritten. After three builds the count is 3; the
    // eighth wraps the index to 0 and sets the count to 8, where it stays. The search above stops
    // at the count because later rows hold nothing yet.
    m_scales_count = std::max(m_scales_count, m_scales_next == 0 ? SCALES_KEPT : m_scales_next);
    k = SCALES{m_chord, m_key_tonic, m_key_mode, options, m_chord_class, m_chord_tone_flags, {}, {}};
    std::memcpy(k.chord_scale, m_chord_scale, sizeof m_chord_scale);
    std::memcpy(k.derived_masks, m_derived_masks, sizeof m_derived_masks);
}

// Answers for any clock without changing the band style in force or its options. out may be null
// when only success matters, and is left untouched on failure.
int CComposerCore::band_style_at(BAND_STYLE** out, uint32_t clock) {
    EVENT32* ev = m_band_style_list ? m_band_style_list->find_current(clock, EV_BAND_STYLE) : nullptr;
    if (!ev)
        return fail_f(COMPOSER_ERR_NO_BAND_STYLE_EVENT, "Unable to find a band style event at %ul clocks",
                      static_cast<unsigned>(clock));
    BAND_STYLE* bs = m_song ? m_song->find_band_style(event_id(*ev)) : nullptr;
    if (!bs)
        return fail_f(COMPOSER_ERR_BAND_STYLE_ID, "Unable to get band style pointer for ID %ul",
                      static_cast<unsigned>(event_id(*ev)));
    if (out) *out = bs;
    return 1;
}

// The default riff leaves the remembered one alone, so switching back to it needs no search. On
// failure m_riff keeps its previous riff.
int CComposerCore::set_current_riff(uint32_t id) {
    if (id == 0xFFFFFFFFu) {
        m_riff = &m_default_riff;
        return 1;
    }
    // A groove plays one riff bar after bar: the style tree is searched once for it.
    RIFF* r = m_found_riff && m_found_riff_id == id ? m_found_riff : nullptr;
    if (!r && m_song) {
        int level = 0;
        void* item = m_song->find_style_item_by_id(id, &level, nullptr);
        // Level 5 marks a riff; an id that names another kind of style item counts as not found.
        if (item && level == 5) r = static_cast<RIFF*>(item);
    }
    if (!r) return fail(COMPOSER_ERR_RIFF_NOT_FOUND, "Riff not found");
    m_found_riff = m_riff = r;
    m_found_riff_id = id;
    return 1;
}

// ---- scale types ----

void CComposerCore::fill_scale_type_weights() {
    // Cleared first, so with no musician the list ends up empty instead of keeping the previous
    // musician's weights.
    m_scale_weights.clear();
    if (!m_musician) return;
    const uint8_t* w = m_musician->scale_weights;
    m_scale_weights.add(SCALE_CHORD_TONES, w[SCALE_CHORD_TONES]);
    m_scale_weights.add(SCALE_CHROMATIC, w[SCALE_CHROMATIC]);
    for (uint32_t t = SCALE_ROOT_FIFTH; t < SCALE_TYPE_COUNT; ++t) m_scale_weights.add(t, w[t]);
}

// Stores a pointer to the mask but counts its tones now. After a chord change the derived masks
// are rewritten in place and the chord-tone mask moves to another row, so call this again to keep
// mask and count in step.
void CComposerCore::set_scale_type(uint16_t type) {
    m_scale_type = type;
    m_scale_mask = mask_of_scale_type(type);
    uint16_t n = 0;
    for (int i = 0; i < 12; ++i) n = static_cast<uint16_t>(n + (m_scale_mask[i] != 0));
    m_scale_tone_count = n;
}

const uint8_t* CComposerCore::mask_of_scale_type(uint16_t type) const {
    if (type == SCALE_CHORD_TONES) return m_chord_tone_mask;
    // Derived rows start at SCALE_ROOT_FIFTH, type 2, so type 4 reads row 2. Types outside both
    // tests, unknown ones included, get the chromatic mask.
    if (type >= SCALE_ROOT_FIFTH && type <= SCALE_BEBOP) return m_derived_masks[type - SCALE_ROOT_FIFTH];
    return m_chromatic_mask;
}

void CComposerCore::choose_transition_mask(int16_t& interval, const uint8_t*& mask, uint8_t kind, uint8_t flag,
                                           uint32_t length) const {
    // An interval above 50 carries an offset of 100 that asks for the triad: 103 becomes 3 and 98
    // becomes -2. This wins over the length rules.
    if (interval > 50) {
        interval = static_cast<int16_t>(interval - 100);
        mask = mask_of_scale_type(SCALE_TRIAD);
    } else if (length > 1000) {
        if (flag == 1)
            mask = mask_of_scale_type(length > 2500 ? SCALE_ROOT_FIFTH : SCALE_TRIAD);
        else
            mask = mask_of_scale_type(SCALE_CHORD_TONES);
    } else if (length > 300) {
        // For lengths of 301 to 1000 only these kinds replace the mask. Other kinds, and lengths
        // up to 300, keep the mask the caller passed in.
        if (kind == 0)
            mask = mask_of_scale_type(SCALE_HEPTATONIC);
        else if (kind == 8 || kind == 9)
            mask = mask_of_scale_type(SCALE_PENTATONIC);
    }
}

// Thresholds must ascend, as the first one not below the draw wins: with 100 and 300, a draw of
// 150 picks index 1 and 400 picks none, returned as 0xFFFF. The number is drawn before the null
// test, so an absent pool uses up one random value as well.
uint16_t CComposerCore::pick_from_pool(const STYLE_POOL_ENTRY* pool, uint16_t count) {
    const uint16_t r = random_pool_next();
    if (!pool) return 0xFFFF;
    for (uint16_t i = 0; i < count; ++i)
        if (pool[i].threshold >= r) return i;
    return 0xFFFF;
}
