// The driver's calls into the composers. Each goes to the replacement in
// g_compose_engine when one is set, else to the composer itself.
#include "core/compose/compose_driver.h"

#include "core/compose/CHarmonyComposer.h"
#include "core/compose/CMainComposer.h"
#include "core/compose/CProgressionComposer.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"

// All members start empty, so the built-in composers run. A member that is set replaces its call
// for the whole program until it is emptied again.
COMPOSE_ENGINE g_compose_engine;

// A run can fail without leaving a text, so the empty case gets a sentence of its own instead of a
// colon with nothing after it.
std::string composer_failure_text(const COMPOSER_STATUS& status) {
    return status.error_text.empty() ? std::string("The composer stopped.") : "The composer stopped:\n" + status.error_text;
}

namespace {

// The General MIDI cymbal notes in the order of the drum-fill weights.
constexpr uint8_t GM_CYMBALS[4] = {49, 57, 55, 52};

// The fill musician's four cymbals as played through the drum note map.
void cymbal_notes(const MUSICIAN_STYLE& musician, const uint8_t* drum_note_map, uint8_t out[4]) {
    const DRUM_FILL_COMPOSER_SETTINGS& d = musician.drum_fill;
    // The order must match GM_CYMBALS, since one index reads both arrays: crash1 pairs with 49,
    // crash2 with 57, splash with 55 and china with 52.
    const uint8_t notes[4] = {d.crash1_note, d.crash2_note, d.splash_note, d.china_note};
    for (int i = 0; i < 4; ++i) {
        const uint8_t gm = GM_CYMBALS[i];
        // A fixed note bypasses the map. One left to the style patch goes through it: for the
        // splash, out[2] becomes drum_note_map[55], or plain 55 when the map is null.
        out[i] = !drum_fill_note_uses_style_patch(notes[i]) ? notes[i] : drum_note_map ? drum_note_map[gm] : gm;
    }
}

// The parameter block of a composer from the driver's template.
void load_parameters(CComposerCore& composer, const COMPOSE_PARAMETERS& params) {
    // The lists are handed over as pointers, so they stay the caller's and must outlive the
    // composer's run. drop_riff_marks is not copied here, because the main composer's call sets it
    // on the bender.
    composer.m_song = params.song;
    composer.m_from = params.from;
    composer.m_thru = params.thru;
    composer.m_alignment_clocks = params.alignment_clocks;
    composer.m_band_style_list = params.band_style_list;
    composer.m_musician_list = params.musician_list;
    composer.m_tempo_list = params.tempo_list;
    composer.m_time_sig_list = params.time_sig_list;
    composer.m_key_sig_list = params.key_sig_list;
    composer.m_chord_list = params.chord_list;
    composer.m_drum_note_map = params.drum_note_map;
}

}  // namespace

COMPOSER_STATUS compose_track_with_main_composer(const COMPOSE_PARAMETERS& params, int compose_riffs,
                                                 int compose_transitions, CEventList& out) {
    if (g_compose_engine.main_composer)
        return g_compose_engine.main_composer(params, compose_riffs, compose_transitions, out);
    CMainComposer composer;
    load_parameters(composer, params);
    composer.m_bender.m_drop_riff_marks = params.drop_riff_marks;
    COMPOSER_STATUS st;
    st.result = composer.compose(compose_riffs, compose_transitions);
    // The hook comes before take_events so that it sees the composer with its output still in
    // place. It is called after failed runs too.
    if (g_compose_engine.main_composed) g_compose_engine.main_composed(composer);
    out.take_events(composer.m_output);
    st.error_code = composer.error_code();
    st.error_text = composer.error_text();
    // A caught memory or file exception is a failure, not a composition.
    if (st.result == COMPOSER_EXCEPTION_RESULT) {
        // The drum-fill pass recognises failure by a result of 0, so the exception value must not
        // stay there. It moves to error_code, and a text is supplied if the composer left none.
        st.result = 0;
        st.error_code = COMPOSER_EXCEPTION_RESULT;
        if (st.error_text.empty()) st.error_text = "The composer ran out of memory or failed to read a file.";
    }
    return st;
}

COMPOSER_STATUS compose_harmony_tracks(const COMPOSE_PARAMETERS& params, std::vector<CSongTrack*>& tracks) {
    if (g_compose_engine.harmony_composer) return g_compose_engine.harmony_composer(params, tracks);
    CHarmonyComposer composer;
    load_parameters(composer, params);
    // There is no output list as with the main composer. The composer gets the address of the
    // caller's vector, which must stay alive through compose().
    composer.m_tracks = &tracks;
    COMPOSER_STATUS st;
    st.result = composer.compose();
    st.error_code = composer.error_code();
    st.error_text = composer.error_text();
    return st;
}

COMPOSER_STATUS compose_progression_chords(CSong& song, uint32_t from, uint32_t end, int max_chords_per_measure,
                                           int max_measures_per_part, CChordEventList& out,
                                           CProgressionEventList* styles) {
    if (g_compose_engine.progression_composer)
        return g_compose_engine.progression_composer(song, from, end, max_chords_per_measure, max_measures_per_part,
                                                     out);
    CProgressionComposer composer;
    composer.m_styles = styles ? styles : &song.m_progression_style_list;
    composer.m_key_sigs = &song.m_key_sig_list;
    composer.m_time_sigs = &song.m_time_sig_list;
    composer.m_song_chords = &song.m_chord_list;
    composer.m_from = from;
    composer.m_end = end;
    composer.m_max_cells = max_chords_per_measure;
    composer.m_max_measures = max_measures_per_part;
    COMPOSER_STATUS st;
    st.result = composer.compose();
    // An empty result frees out explicitly, so chords it held before the call cannot be taken for
    // this run's.
    if (composer.m_chords.count())
        out.assign(composer.m_chords.events());
    else
        out.free_events();
    return st;
}

void band_style_led_progressions(CSong& song, CProgressionEventList& out) {
    out.remove_all();
    const CMeasureItemEventList& own = song.m_progression_style_list.items();
    // UINT32_MAX means the song has no style of its own, which lets the band style loop below run
    // over the whole song.
    uint32_t first_own = UINT32_MAX;
    for (uint32_t i = 0; i < own.count(); ++i)
        if (own[i].status == EV_MEASURE_ITEM) {
            first_own = own[i].clocks;
            break;
        }
    const CCompEventList& changes = song.m_band_style_list;
    uint32_t last_id = 0;
    // Stopping at the first own style relies on the changes being in clock order. With changes at
    // 0 and 3840 and an own style at 3840, only the change at 0 is used.
    for (uint32_t i = 0; i < changes.count() && changes[i].clocks < first_own; ++i) {
        if (changes[i].status != EV_BAND_STYLE) continue;
        const uint32_t id = event_id(changes[i]);
        // A repeat of the last band style adds nothing, as its progression is already in force: A,
        // A, B adds the first A and B. last_id moves only when a style was found, so an unknown id
        // between two As does not make the second one count.
        const BAND_STYLE* band = id == last_id ? nullptr : song.find_band_style(id);
        if (!band) continue;
        last_id = id;
        out.add_style(changes[i].clocks, &band->progression, false);
    }
    // The own styles follow the band-led ones, which all lie before them, so styles are added in
    // clock order. Flag bit 0x01 is the Keep bit that paste_created_chords sets; band-led styles
    // pass false for it.
    for (uint32_t i = 0; i < own.count(); ++i)
        if (own[i].status == EV_MEASURE_ITEM)
            if (const PROGRESSION_RECORD* record = song.m_progression_style_list.record_of(own[i]))
                out.add_style(own[i].clocks, record->data(), (own[i].flags & 0x01) != 0);
}

uint8_t choose_drum_fill_crash_note(const COMPOSE_PARAMETERS& params, const MUSICIAN_STYLE& musician) {
    if (g_compose_engine.choose_crash_note) return g_compose_engine.choose_crash_note(params, musician);
    // This composer never runs compose(). It is loaded only so that its chooser can read the
    // parameters and the musician's weights.
    CMainComposer composer;
    load_parameters(composer, params);
    composer.m_musician = const_cast<MUSICIAN_STYLE*>(&musician);
    return composer.choose_crash_note();
}

bool drum_fill_crash_near(const CEventList& list, uint32_t clock, uint32_t window, const MUSICIAN_STYLE& musician,
                          const uint8_t* drum_note_map) {
    if (g_compose_engine.has_crash_near)
        return g_compose_engine.has_crash_near(list, clock, window, musician, drum_note_map);
    uint8_t notes[4];
    cymbal_notes(musician, drum_note_map, notes);
    return CMainComposer::has_crash_near(list, clock, window, notes);
}

bool drum_fill_crash_between(const CEventList& list, uint32_t from, uint32_t to, const MUSICIAN_STYLE& musician,
                             const uint8_t* drum_note_map) {
    uint8_t notes[4];
    // This search has no replacement member, so the composer's own test runs even when
    // has_crash_near is replaced.
    cymbal_notes(musician, drum_note_map, notes);
    return CMainComposer::has_crash_between(list, from, to, notes);
}
