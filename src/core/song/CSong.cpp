/*
 * Puts a song into its starting state, tears it down, and answers whether it is playing and which
 * band style applies at a clock. Construction and later resets share one routine, which rebinds
 * the style store, refills the tracks and options and finally empties the event lists. Style data
 * is reached through m_isr_song rather than the embedded store directly, so that pointer must be
 * valid before anything is cleared. Undo, view and window work goes through the document hooks,
 * while playback questions go to the engine and are narrowed to this song.
 */
#include "core/song/CSong.h"

#include "core/base/settings_values.h"
#include "core/song/song_engine.h"

#include <algorithm>
#include <array>
#include <random>

// Function pointers through which the song reaches its document and undo manager. Each call in the
// code below tests its pointer first, so a song also works with no hooks set.
SONG_DOCUMENT_HOOKS g_song_document_hooks;

GUID make_song_guid() {
    std::random_device rd;
    uint8_t bytes[16];
    for (int i = 0; i < 16; i += 4) {
        const uint32_t r = rd();
        std::memcpy(bytes + i, &r, 4);
    }
    // The masks keep the random low bits and force the rest: 0xF3 becomes 0x43 here, and the same
    // value in byte 8 becomes 0xB3. Byte 7 is the high byte of Data3 only in little-endian layout.
    bytes[7] = static_cast<uint8_t>((bytes[7] & 0x0F) | 0x40);  // version 4 (high nibble of Data3)
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant
    GUID guid{};
    std::memcpy(&guid, bytes, sizeof guid);
    return guid;
}

// The store pointer is set before the reset, and the reset gets false because there is nothing to
// free yet. The GUID is made here and not in reset(), so a reset song keeps its GUID although it
// takes a new m_song_id.
CSong::CSong() : m_create_chords_settings(std::make_unique<CREATE_CHORDS_SETTINGS>()) {
    m_isr_song = &m_style_store;
    m_guid = make_song_guid();
    reset(false);
}

CSong::~CSong() {
    // Must come before the undo manager is deleted, because delete_contents() still passes that
    // manager to the clear_undo hook.
    delete_contents();
    if (m_undo_manager && g_song_document_hooks.delete_undo_manager)
        g_song_document_hooks.delete_undo_manager(m_undo_manager);
    m_undo_manager = nullptr;
}

void CSong::reset_isr_song(ISR_SONG& store) { reset_style_store(store); }

void CSong::delete_contents() {
    // The store's arrays own their records; emptying them frees every subtree.
    m_isr_song->voicing_tables.clear();
    m_isr_song->band_styles.clear();
    m_isr_song->meta_event_streams.clear();
    if (m_undo_manager && g_song_document_hooks.clear_undo) g_song_document_hooks.clear_undo(m_undo_manager);
    free_all_events();
}

void CSong::free_all_events() {
    m_tracks.free_all_events();
    m_tempo_list.free_events();
    m_time_sig_list.free_events();
    m_key_sig_list.free_events();
    m_chord_list.free_events();
    m_comments_list.remove_all();
    m_part_name_list.remove_all();
    m_measure_line_breaks_list.free_events();
    m_measures_per_line_list.free_events();
    m_band_style_list.free_events();
    m_progression_style_list.remove_all();
    m_drum_fill_list.free_events();
}

uint32_t CSong::highest_track_id() const {
    uint32_t highest = 0;
    for (int i = 0; i < m_tracks.get_size(); ++i) highest = std::max(highest, m_tracks.get_at(i)->m_id);
    return highest;
}

// With free_styles true the old contents go first, while m_isr_song still points at the store in
// use; only then is it pointed back at the embedded store. Swapping the two steps would empty the
// wrong store if the pointer had been redirected.
void CSong::reset(bool free_styles) {
    if (free_styles) delete_contents();
    m_isr_song = &m_style_store;
    reset_isr_song(*m_isr_song);

    m_work_track_indices.clear();
    m_track_audible.fill(0);
    m_converted_from_old_format = 0;
    m_busy = 0;
    m_style_tracks_added = 0;
    if (m_undo_manager && g_song_document_hooks.clear_undo) g_song_document_hooks.clear_undo(m_undo_manager);
    m_next_track_id = 0;

    // Tracks are created only when the list is empty, as on construction. Later resets reuse the
    // existing track objects, so their number stays whatever it was.
    if (m_tracks.get_size() == 0) {
        for (int i = 0; i < SONG_TRACK_COUNT; ++i) m_tracks.add_track(new CSongTrack, m_next_track_id);
    } else {
        for (int i = 0; i < m_tracks.get_size(); ++i) m_tracks.get_at(i)->reset();
        // The records keep their ids: hand out new ones above every id still held, so
        // an insertion or deletion never repeats one.
        m_next_track_id = highest_track_id();
    }
    for (int i = 0; i < m_tracks.get_size(); ++i) m_tracks.get_at(i)->m_song = this;

    m_track_layout_name.clear();

    clear_error();
    // Code 0 also sets m_error_code to 0, since set_error_location() writes both.
    set_error_location(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0);
    m_several_bass_tracks = 0;
    // This and the other g_settings_values reads copy the setting as it is now; a setting changed
    // later reaches these members here only at the next reset.
    m_one_bass_track = static_cast<uint32_t>(g_settings_values.style_load_use_only_one_bass_track);
    m_progression_composer_enabled = static_cast<uint32_t>(g_settings_values.song_new_song_enable_progression_composer);
    m_drum_fills_enabled = 1;
    m_reserved_option = 0;
    m_alignment_clocks = static_cast<uint32_t>(g_settings_values.composer_default_alignment_clocks);
    m_no_style_cleanup_prompt = 0;
    m_track_assignment_marks.fill(0);

    m_current_clocks = 0;
    m_punch_in = 0;
    // The end is inclusive: 0 to 3839 spans 3840 clocks. The loop range below follows the same
    // convention.
    m_punch_out = 3839;
    m_loop_from = 0;
    m_loop_to = 3839;

    m_file_product.clear();
    m_song_id = m_id_counter.next_id();
    m_forced_riff_id = m_forced_vorbin_style_id = m_forced_musician_id = 0;
    m_style_editor_selection = 0;
    m_reserved_value = 0;
    m_file_version = {1, 0, 2, 1, 1, 0};

    m_title = "Untitled";
    m_author.clear();
    m_instructions.clear();
    m_copyright.clear();
    m_subtitle.clear();
    m_comments.clear();
    m_show_info_on_open = 0;
    m_select_from = m_select_to = 0;
    m_measures_snap_active = static_cast<uint32_t>(g_settings_values.song_new_song_measures_snap_active);
    m_snap_clocks = static_cast<uint32_t>(g_settings_values.song_new_song_snap_clocks);
    m_looping_disabled = static_cast<uint32_t>(g_settings_values.song_new_song_disable_looping);
    m_hash_mark_type = static_cast<uint32_t>(g_settings_values.song_default_hash_mark_type);
    m_song_transpose = 0;
    m_playback_lead_in = 0;
    m_recording_lead_in = 4;
    m_create_chords_settings->set_defaults();

    m_time_sig_list.set_hold(false);
    m_time_sig_list.ensure_start_time_sig();
    m_key_sig_list.set_hold(false);
    m_key_sig_list.ensure_start_key_sig();
    m_measures_per_line_list.set_item_kind(SONG_LIST_KIND_MEASURES_PER_LINE);
    m_measures_per_line_list.set_start_item(true);
    m_measures_per_line_list.ensure_start_item();
    m_progression_style_list.set_item_kind(SONG_LIST_KIND_PROGRESSION_STYLES);
    m_drum_fill_list.set_item_kind(SONG_LIST_KIND_DRUM_FILLS);

    m_sync_settings = SYNC_SETTINGS{};
    m_sync_settings.smpte_format = 3;
    m_file_flag = 0;
    m_style_editor_open = 0;
    m_measures_view_open = 0;
    m_loop_on_selection = 0;

    // These copies must follow the assignments of the looping flag and loop range above, or they
    // would hold the previous song state.
    m_saved_looping_disabled = static_cast<int32_t>(m_looping_disabled);
    m_saved_loop_from = m_loop_from;
    m_saved_loop_to = m_loop_to;

    // The maps supply their start events again on first use.
    free_all_events();
}

// Records the place and the code together and mirrors the code into m_error_code, so
// get_error_code() agrees with the location after each call.
void CSong::set_error_location(uint16_t band_style, uint16_t musician, uint16_t vorbin_style, uint16_t riff,
                               uint16_t kind, uint32_t code) {
    m_error_location.band_style_index = band_style;
    m_error_location.musician_index = musician;
    m_error_location.vorbin_style_index = vorbin_style;
    m_error_location.riff_index = riff;
    m_error_location.kind = kind;
    m_error_location.code = code;
    m_error_code = static_cast<int32_t>(code);
}

namespace {

// The type after each of the six types 0..5; any other value steps to 4.
uint32_t step_hash_mark_type(uint32_t type, const std::array<uint32_t, 6>& after) {
    // The table is indexed by the current type, and the bounds test keeps a value such as 6 from
    // reading past its end.
    return type < after.size() ? after[type] : 4;
}

}  // namespace

// Runs 0, 1, 2, 3, 5 and back to 0. Type 4 is outside the round: it is entered only from a value
// above 5, and the next step leaves it for 0.
void CSong::next_hash_mark_type() { m_hash_mark_type = step_hash_mark_type(m_hash_mark_type, {1, 2, 3, 5, 0, 0}); }

void CSong::cycle_hash_mark_type() { m_hash_mark_type = step_hash_mark_type(m_hash_mark_type, {1, 2, 3, 5, 0, 4}); }

// Does nothing for a song without a document, so callers need not check for one.
void CSong::send_hint(void* sender, int hint, void* object) const {
    if (m_document && g_song_document_hooks.update_all_views)
        g_song_document_hooks.update_all_views(m_document, sender, hint, object);
}

// ---- engine state -----------------------------------------------------------------

void CSong::stop_sequencer() { song_engine_stop_playback(); }

// Playback of another song is left running, because get_play_state() reports 0 for it;
// stop_sequencer() makes no such distinction.
void CSong::stop_if_playing() {
    if (get_play_state() != 0) stop_sequencer();
}

// The engine identifies the playing song by its tracks view window, so a song with no document,
// hook or window counts as not playing.
bool CSong::is_this_song_playing() const {
    if (!m_document || !g_song_document_hooks.tracks_view_window) return false;
    const plat::WindowHandle wnd = g_song_document_hooks.tracks_view_window(m_document);
    if (!wnd) return false;
    return song_engine_is_this_song_playing(wnd);
}

int CSong::get_play_state() const {
    const uint8_t state = song_engine_isr_state();
    if (state == 0) return 0;
    // A non-zero engine state is passed on only if it belongs to this song.
    return is_this_song_playing() ? state : 0;
}

// ---- band styles in force ---------------------------------------------------------

BAND_STYLE* CSong::find_band_style(uint32_t id) {
    // Id 0 stands for no band style and is refused before the search, so a record whose id is 0 is
    // never matched.
    if (!id) return nullptr;
    for (BAND_STYLE& bs : m_isr_song->band_styles)
        if (bs.id == id) return &bs;
    return nullptr;
}

BAND_STYLE* CSong::get_band_style_at(uint32_t clock) {
    if (m_band_style_list.count() == 0) return nullptr;
    EVENT32* ev = m_band_style_list.find_prev_of_kind(clock, EV_BAND_STYLE);
    if (!ev) return nullptr;
    // The event carries only an id, so the result is also null when the store no longer has that
    // band style. Otherwise the pointer is to the store's own record, not a copy.
    return find_band_style(event_id(*ev));
}
