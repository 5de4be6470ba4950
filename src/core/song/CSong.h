#pragma once
// The song: 256 tracks, the song maps, the style store, position, loop, punch and
// selection ranges, the information texts and the song-level options. Documents embed
// one; undo items and the clipboard make free-standing ones.
#include "core/model/CChordEventList.h"
#include "core/model/CCompEventList.h"
#include "core/model/CKeySigEventList.h"
#include "core/model/CMeasureItemEventList.h"
#include "core/model/CProgressionEventList.h"
#include "core/model/CTempoEventList.h"
#include "core/model/CTextEventList.h"
#include "core/model/CTimeSigEventList.h"
#include "core/model/utils.h"
#include "core/Sequencer32/engine_records.h"
#include "core/styles/CIdCounter.h"
#include "core/song/CTrackList.h"
#include "core/song/band_placement.h"
#include "core/song/create_chords_settings.h"
#include "core/song/song_document_hooks.h"
#include "core/styles/style_records.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CVorbelDoc;
class CUndoManager;

// Entries of the flag array of CSong::copy_musician_attributes.
inline constexpr int MUSICIAN_ATTRIBUTE_FLAGS = 85;


// Where the last style-pool error happened (0xFFFF = none).
struct STYLE_ERROR_LOCATION {
    uint16_t band_style_index = 0xFFFF;
    uint16_t musician_index = 0xFFFF;
    uint16_t vorbin_style_index = 0xFFFF;
    uint16_t riff_index = 0xFFFF;
    uint16_t kind = 0;  // 0 groove, 1 transition
    uint32_t code = 0;
};

// Item kinds of the song's measure item lists.
inline constexpr int SONG_LIST_KIND_MEASURES_PER_LINE = 1;
inline constexpr int SONG_LIST_KIND_PROGRESSION_STYLES = 4;
inline constexpr int SONG_LIST_KIND_DRUM_FILLS = 5;

// Drum-fill item kinds (byte data1 of an EV_MEASURE_ITEM in the drum-fill list).
enum DrumFillKind : uint8_t { DRUM_FILL_HALF_MEASURE = 1, DRUM_FILL_FULL_MEASURE = 2, DRUM_FILL_CLOCKS = 3 };
inline constexpr uint16_t DRUM_FILL_DEFAULT_LENGTH = 240;

// Track scopes of collect_track_indices.
enum TrackScope : int {
    SCOPE_SELECTED = 0,
    SCOPE_GIVEN = 1,
    SCOPE_ALL = 2,
    SCOPE_INSTRUMENT = 3,
    SCOPE_DRUM = 4,
    SCOPE_STYLE = 5,
    SCOPE_MIDI = 6,
    SCOPE_GIVEN_2 = 7,
};

class CSong {
public:
    CSong();
    virtual ~CSong();
    CSong(const CSong&) = delete;
    CSong& operator=(const CSong&) = delete;

    // ---- life cycle -------------------------------------------------------------
    void reset(bool free_styles);
    void delete_contents();
    void free_all_events();
    static void reset_isr_song(ISR_SONG& store);
    CSong& clear_error() {
        m_error_code = 0;
        return *this;
    }
    void set_error(int code) { m_error_code = code; }
    int get_error_code() const { return m_error_code; }
    void set_error_location(uint16_t band_style, uint16_t musician, uint16_t vorbin_style, uint16_t riff,
                            uint16_t kind, uint32_t code);
    void next_hash_mark_type();
    // The measures view's H key: 0, 1, 2, 3, 5, 4 and round again (any other value to 4).
    void cycle_hash_mark_type();
    // The largest track id any track holds (0 for none).
    uint32_t highest_track_id() const;

    // ---- engine state -----------------------------------------------------------
    void stop_sequencer();
    void stop_if_playing();
    bool is_this_song_playing() const;
    int get_play_state() const;

    // ---- tracks -----------------------------------------------------------------
    int get_current_track_index() const;
    CSongTrack* get_current_track() const;
    int count_selected_tracks() const { return m_tracks.count_selected(); }
    CSongTrack* find_track_by_id(uint32_t id) const;
    int index_of_track_id(uint32_t id) const;
    CSongTrack* find_track_by_event_list(const CEventList* list) const;
    int index_of_event_list_track(const CEventList* list) const;
    MUSICIAN_STYLE* find_band_style_musician_for_track(BAND_STYLE* band_style, const CSongTrack* track) const;
    bool find_open_channel_for_musician(const MUSICIAN_STYLE* musician, uint8_t& port, uint8_t& channel,
                                        uint16_t& bank, uint8_t& program);
    bool insert_blank_track(int index, bool hint);
    bool delete_track(int index, bool hint);
    bool delete_selected_tracks(bool hint);
    void collect_track_indices(int scope, std::vector<uint32_t>& out, int track_index);

    // ---- mute and solo ----------------------------------------------------------
    bool set_track_solo(const CEventList* list, uint8_t value);
    void send_track_audibility();

    // ---- song end ---------------------------------------------------------------
    uint32_t get_last_event_clock();
    uint32_t get_end_clocks(bool next_measure);
    uint32_t get_last_clock(bool next_measure);

    // ---- time selection ---------------------------------------------------------
    bool has_selection() const { return m_select_from < m_select_to; }
    uint32_t get_select_from() const { return m_select_from; }
    uint32_t get_select_to() const { return m_select_to; }
    void clear_selection(bool hint, void* sender, bool clear_marks, bool clear_tracks);
    void set_selection(uint32_t from, uint32_t to, bool hint, void* sender);
    bool is_in_selection(uint32_t clock) const;
    bool is_event_selected(const EVENT32& ev, const CEventList& list) const;

    // ---- whole-song edits -------------------------------------------------------
    void transpose(int semitones, bool tracks, bool chords, bool key_sigs);
    void realign_event_lists();

    // ---- playback and recording (CSong_playback.cpp) ------------------------------
    // The engine's messages go to the window of the document's tracks view
    // (g_song_document_hooks.tracks_view_window); a song without one does not play.
    void play(bool record);
    void record() { play(true); }
    bool download_to_sequencer(bool record);
    bool take_recording();
    void send_track_time_shift(const CSongTrack* track, int16_t value);
    void send_track_velocity_offset(const CSongTrack* track, int8_t value);
    void send_track_transpose(const CSongTrack* track, int8_t value);
    void send_track_channel(const CSongTrack* track, uint8_t value);
    void send_track_port(const CSongTrack* track, uint8_t value);
    void send_track_level(const CSongTrack* track, uint8_t value);
    void send_track_pan(const CSongTrack* track, uint8_t value);
    void send_track_reverb(const CSongTrack* track, uint8_t value);
    void send_track_chorus(const CSongTrack* track, uint8_t value);
    void send_track_bender_range(const CSongTrack* track, uint8_t value);

    // ---- position, loop and punch (CSong_position.cpp) -----------------------------
    uint32_t get_current_clocks() const { return m_current_clocks; }
    void set_current_clocks(uint32_t clock, void* sender = nullptr);
    void set_current_clocks_quiet(uint32_t clock) { m_current_clocks = clock; }
    void rewind();
    void fast_forward();
    void rewind_to_style_change();
    void fast_forward_to_style_change();
    void next_measure();
    void previous_measure();
    void locate_to_loop_start();
    // Posts the Play command to the song's tracks view.
    void rewind_and_play();
    void set_loop_range(uint32_t from, uint32_t to, bool send, bool keep);
    void set_loop_from(uint32_t from, bool send, bool hint, bool keep);
    void set_loop_to(uint32_t to, bool send, bool hint, bool keep);
    void toggle_looping(bool send);
    void send_loop_to_engine();
    void set_punch_range(uint32_t in, uint32_t out, bool no_loop_follow);
    void set_punch_in(uint32_t in, bool no_loop_follow) { set_punch_range(in, m_punch_out, no_loop_follow); }
    void set_punch_out(uint32_t out, bool no_loop_follow) { set_punch_range(m_punch_in, out, no_loop_follow); }
    void set_punch_in_alt(uint32_t in, bool no_loop_follow) { set_punch_in(in, no_loop_follow); }
    void set_punch_out_alt(uint32_t out, bool no_loop_follow) { set_punch_out(out, no_loop_follow); }
    bool locate_band_style(const BAND_STYLE* band_style, bool locate, bool set_punch, bool set_loop);
    // Ranges with an exclusive end: callers pass end + 1 and store the result - 1.
    void adjust_range_for_insertion(uint32_t& from, uint32_t& to, uint32_t at, uint32_t length);
    void adjust_range_for_deletion(uint32_t& from, uint32_t& to, uint32_t start, uint32_t end);

    // ---- drum fills -------------------------------------------------------------
    uint32_t measure_length_at(uint32_t clock);
    EVENT32* get_drum_fill_at(uint32_t clock);
    void set_drum_fill(uint32_t clock, uint8_t kind, uint32_t length);
    void remove_drum_fill(uint32_t clock);
    uint32_t get_drum_fill_length(const EVENT32* item, uint32_t* measure_length, bool clamp);
    static MUSICIAN_STYLE* find_drum_fill_musician(BAND_STYLE* band_style);

    // ---- band styles in force (defined in CSong.cpp) -----------------------------
    // The band style of the last band-style change at or before the clock, or null.
    BAND_STYLE* get_band_style_at(uint32_t clock);
    // The band style with that id in the store, or null.
    BAND_STYLE* find_band_style(uint32_t id);

    // ---- style store: ids, lookup and merge (CSong_style_ids.cpp) ----------------
    // Levels: 0 not found, 1 the song, 2 band style, 3 musician, 4 groove or
    // transition, 5 riff. The outputs may be null.
    void* find_style_item_by_id(uint32_t id, int* level, int* is_transition, void** parent = nullptr,
                                STYLE_ITEM_PATH* path = nullptr);
    void* get_style_item(uint32_t id);
    // 0xFFFF when no band style has the id.
    uint16_t find_band_style_index(uint32_t id, uint16_t* count = nullptr);
    BAND_STYLE* find_band_style_of_musician(const MUSICIAN_STYLE* musician);
    BAND_STYLE* find_band_style_by_guid(const GUID& guid);
    int is_band_style_used(const BAND_STYLE* band_style);
    int is_valid_musician_pointer(const void* pointer, const BAND_STYLE* band_style = nullptr);
    static int find_musician_index(const BAND_STYLE* band_style, uint32_t id);
    static MUSICIAN_STYLE* find_musician(BAND_STYLE* band_style, uint32_t id);
    static int find_groove_index(const MUSICIAN_STYLE* musician, uint32_t id);
    static int find_transition_index(const MUSICIAN_STYLE* musician, uint32_t id);
    static int find_riff_index(const VORBIN_STYLE* vorbin_style, uint32_t id);
    int band_style_id_exists(uint32_t id);
    static int musician_id_in_band_style(const BAND_STYLE* band_style, uint32_t id);
    // The musician a harmony musician harmonizes; a depth given here bounds the chain.
    MUSICIAN_STYLE* resolve_harmony_source(BAND_STYLE* band_style, MUSICIAN_STYLE* musician, int* depth = nullptr);
    // Items added from outside the store are bracketed by these two.
    void clear_old_style_ids();
    void set_old_style_ids(uint32_t value);
    void renumber_merged_style_ids();
    uint32_t find_new_band_style_id(uint32_t old_id);
    static uint32_t find_new_musician_id(const BAND_STYLE* band_style, uint32_t old_id);
    void validate_style_references();
    static void validate_musician_references(BAND_STYLE* band_style);

    // ---- style store: creating items (CSong_style_items.cpp) ---------------------
    int add_band_styles(uint32_t count);
    int add_musicians(BAND_STYLE* band_style, uint32_t count, int musician_type, int style_patch_index);
    int add_grooves(MUSICIAN_STYLE* musician, uint32_t count);
    int add_transitions(MUSICIAN_STYLE* musician, uint32_t count);
    int add_riffs(VORBIN_STYLE* vorbin_style, uint32_t count);
    int add_riff_events(RIFF* riff, uint32_t count);
    int add_meta_events(META_EVENT_STREAM* stream, uint32_t count);
    int add_meta_event_streams(uint32_t count);
    static void clear_harmony_voices(MUSICIAN_STYLE* musician, const uint8_t voice_marks[HARMONY_VOICES],
                                     bool weights_only);

    // ---- style store: copying, moving and deleting (CSong_style_copy.cpp) --------
    int copy_riff(RIFF& target, const RIFF& source);
    int copy_vorbin_style(VORBIN_STYLE& target, const VORBIN_STYLE& source);
    int copy_musician_style(MUSICIAN_STYLE& target, const MUSICIAN_STYLE& source);
    int copy_band_style(BAND_STYLE& target, const BAND_STYLE& source);
    int copy_riff_events(RIFF* target, const RIFF* source);
    int insert_riff_copy(VORBIN_STYLE* vorbin_style, const RIFF& source, uint32_t index, uint32_t* out_id,
                         bool keep_ids);
    int insert_vorbin_style_copy(MUSICIAN_STYLE* musician, const VORBIN_STYLE& source, uint32_t index,
                                 bool is_transition, uint32_t* out_id, bool keep_ids);
    int insert_musician_copy_raw(BAND_STYLE* band_style, const MUSICIAN_STYLE& source, uint32_t index, bool keep_ids);
    int insert_musician_copy(BAND_STYLE* band_style, const MUSICIAN_STYLE& source, uint32_t index, uint32_t* out_id);
    int insert_band_style_copy_raw(const BAND_STYLE& source, uint32_t index, uint32_t* out_id, bool keep_ids);
    int insert_band_style_copy(const BAND_STYLE& source, uint32_t index, uint32_t* out_id, bool keep_ids);
    int duplicate_riff(VORBIN_STYLE* vorbin_style, uint32_t from, uint32_t to, uint32_t* out_id);
    int duplicate_vorbin_style(MUSICIAN_STYLE* musician, uint32_t from, uint32_t to, bool is_transition,
                               uint32_t* out_id);
    int duplicate_musician(BAND_STYLE* band_style, uint32_t from, uint32_t to, uint32_t* out_id);
    int duplicate_band_style(uint32_t from, uint32_t to, uint32_t* out_id);
    int move_riff(VORBIN_STYLE* vorbin_style, uint32_t from, uint32_t to);
    int move_vorbin_style(MUSICIAN_STYLE* musician, uint32_t from, uint32_t to, bool is_transition);
    int move_musician(BAND_STYLE* band_style, uint32_t from, uint32_t to);
    int move_band_style(uint32_t from, uint32_t to);
    int delete_riff(VORBIN_STYLE* vorbin_style, uint32_t index);
    int delete_groove(MUSICIAN_STYLE* musician, uint32_t index);
    int delete_transition(MUSICIAN_STYLE* musician, uint32_t index);
    int delete_musician(BAND_STYLE* band_style, uint32_t index);
    int delete_band_style(uint32_t index);
    int delete_meta_event(META_EVENT_STREAM* stream, uint32_t index);
    int delete_meta_event_stream(uint32_t index);
    // One mark byte per element; non-zero deletes it.
    int delete_riffs(VORBIN_STYLE* vorbin_style, const uint8_t* marks);
    int delete_grooves(MUSICIAN_STYLE* musician, const uint8_t* marks);
    int delete_transitions(MUSICIAN_STYLE* musician, const uint8_t* marks);
    static void free_band_styles(ISR_SONG& store);
    static void free_meta_event_stream(META_EVENT_STREAM* stream);
    static void free_meta_event_streams(ISR_SONG& store);

    // ---- style store: voicing tables and pools (CSong_style_store.cpp) -----------
    int add_voicing_table(const char* name);
    int copy_voicing_table(int source_index, const char* name);
    int delete_voicing_table(int index);
    static int voicing_table_exists(const ISR_SONG* store, const char* name);
    static void rename_voicing_table_references(ISR_SONG* store, const char* old_name, const char* new_name);
    int add_voicing(VOICING_BANK* bank);
    int delete_voicing(VOICING_BANK* bank, int index);
    static void fit_voicing_octave(VOICING& voicing);
    void fix_voicing_table_note_ranges();
    static int bind_musician_voicing_table(ISR_SONG* store, MUSICIAN_STYLE* musician);
    void expand_voicing_tables();
    static void expand_voicing_table(VOICING_TABLE& table);
    VOICING_TABLE* get_voicing_table(int table);
    VOICING_BANK* get_voicing_bank(int table, int chord_type);
    VOICING* get_voicing(int table, int chord_type, int index);
    // Null when every pool was built, else the place of the failure.
    STYLE_ERROR_LOCATION* build_style_pools();
    int build_groove_pool(MUSICIAN_STYLE* musician);
    int build_trans_pool(MUSICIAN_STYLE* musician);
    int build_riff_pool(VORBIN_STYLE* vorbin_style);
    static int has_playable_riffs(const VORBIN_STYLE* vorbin_style);

    // ---- progression style items and style track modes (CSong_style_modes.cpp) ---
    EVENT32* get_current_progression_style();
    int delete_progression_style_at(uint32_t clock);
    // The item whose keep flag was set, or null when none is in effect.
    EVENT32* set_progression_to_keep(bool record_undo, bool hint);
    int set_style_track_mode(uint8_t mode, bool all_band_styles, bool drum, bool instrument, bool current,
                             bool selected, bool all);

    // ---- band style placement and musician assignment (CSong_band_placement.cpp) --
    void assign_musicians_to_tracks(BAND_STYLE* band_style, uint16_t first_musician, uint8_t* track_modes,
                                    bool keep_track_references, uint32_t musician_id);
    int assign_musician_to_track(ASSIGNMENT_CONTEXT& context);
    int find_style_track_for_musician(ASSIGNMENT_CONTEXT& context, MUSICIAN_STYLE* musician, bool& created);
    bool find_free_channel(uint8_t port, const uint8_t allowed[16], uint8_t& channel) const;
    void sort_style_tracks();
    void unlink_unassigned_tracks();
    void assign_band_style_to_measure(BAND_STYLE* band_style);
    void place_band_style(uint32_t measure, BAND_STYLE* band_style, const LOAD_BAND_STYLE_OPTIONS& options);
    void assign_musicians_with_undo(BAND_STYLE* band_style, uint32_t musician_id, bool no_undo);

    // ---- style and style-track maintenance (CSong_style_maintenance.cpp) ---------
    int clean_orphaned_style_tracks();
    void remove_unused_band_styles();
    // Phase true records the band styles in use; phase false deletes those no longer used.
    void delete_band_styles_removed_from_song(std::unordered_map<uint32_t, bool>& ids, bool phase);
    int refresh_voicing_tables();
    static void clear_musician_track_assignments(BAND_STYLE* band_style);
    static void solo_groove(MUSICIAN_STYLE* musician, VORBIN_STYLE* groove);
    static void solo_transition(MUSICIAN_STYLE* musician, VORBIN_STYLE* transition);
    static void solo_groove_riff(MUSICIAN_STYLE* musician, VORBIN_STYLE* groove, RIFF* riff);
    static void solo_transition_riff(MUSICIAN_STYLE* musician, VORBIN_STYLE* transition, RIFF* riff);
    void set_all_mute_solo(const uint8_t* mute, const uint8_t* solo);
    static void set_band_style_mute_solo(BAND_STYLE* band_style, const uint8_t* mute, const uint8_t* solo);
    static void set_musician_mute_solo(MUSICIAN_STYLE* musician, const uint8_t* mute, const uint8_t* solo);
    static void set_vorbin_style_mute_solo(VORBIN_STYLE* vorbin_style, const uint8_t* mute, const uint8_t* solo);
    int compile_riff_with_setup(RIFF* riff);
    int compile_riff(RIFF* riff);
    int band_style_name_exists(const char* name, bool ignore_case) const;
    static int groove_name_exists(const MUSICIAN_STYLE* musician, const char* name, bool ignore_case);
    static int riff_name_exists(const VORBIN_STYLE* vorbin_style, const char* name, bool ignore_case);
    void copy_musician_attributes(MUSICIAN_STYLE* destination, const MUSICIAN_STYLE* source,
                                  const uint8_t flags[MUSICIAN_ATTRIBUTE_FLAGS]);

    // ---- riff export (defined in src/core/fileio, library vorbel_fileio) ----------------
    // The riff as a Standard MIDI File, to a file the user names or to the clipboard,
    // after the export settings dialog. 0 also when the user cancelled; otherwise
    // ERR_USE_ERROR_STRING (message in g_error_text) or ERR_OUT_OF_MEMORY.
    int export_riff_as_midi(int to_clipboard, const RIFF* riff, const MUSICIAN_STYLE* musician,
                            const BAND_STYLE* band_style);

    // ---- style batch tools (style_batch_tools.cpp); null folder: ask for it ---------
    void save_all_band_styles(const char* folder);
    void save_all_drum_styles(const char* folder);
    void save_all_musicians(const char* folder);
    void save_all_vorbin_styles(bool transitions, const char* folder);
    void convert_band_styles_to_drum_styles();
    void convert_fill_band_styles();

    // ---- composing (defined in src/core/compose, library vorbel_compose) -------------
    // Runs the passes of the mode (COMPOSE_MODE) over from .. thru and writes the result
    // into punch_from .. punch_thru (all inclusive).
    void compose(int32_t mode, uint32_t from, uint32_t thru, uint32_t punch_from, uint32_t punch_thru,
                 const char* undo_name);
    // Writes a composed list into the track and its voice tracks over from .. to - 1 by
    // the track's mode items (status 0x80, data1 0 Erase, 1 Keep, 2 Compose).
    void splice_composed_events(CEventList& composed, CEventList& modes, uint32_t from, uint32_t to,
                                CSongTrack* track);
    void remove_orphan_band_style_changes(uint32_t from, uint32_t thru);

    // ---- members, in the song's order -------------------------------------------
    CVorbelDoc* m_document = nullptr;
    CUndoManager* m_undo_manager = nullptr;
    std::array<uint8_t, SONG_TRACK_COUNT> m_track_audible{};
    std::vector<uint32_t> m_work_track_indices;
    int32_t m_record_track = 0;
    int32_t m_converted_from_old_format = 0;
    int32_t m_busy = 0;
    int32_t m_loop_on_selection = 0;
    int32_t m_saved_looping_disabled = 0;
    uint32_t m_saved_loop_to = 0;
    uint32_t m_saved_loop_from = 0;
    int32_t m_waiting_for_smpte = 0;
    uint32_t m_current_clocks = 0;
    uint32_t m_loop_from = 0;
    uint32_t m_loop_to = 3839;
    uint32_t m_punch_in = 0;
    uint32_t m_punch_out = 3839;
    CTrackList m_tracks;
    uint32_t m_next_track_id = 0;
    CTempoEventList m_tempo_list;
    CTimeSigEventList m_time_sig_list;
    CKeySigEventList m_key_sig_list;
    CChordEventList m_chord_list;
    CTextEventList m_comments_list;
    CTextEventList m_part_name_list;
    CMeasureItemEventList m_measure_line_breaks_list;
    CMeasureItemEventList m_measures_per_line_list;
    // The measures view's layout templates; the view's own type, owned here.
    std::shared_ptr<void> m_measure_layouts;
    uint32_t m_measures_snap_active = 1;
    uint32_t m_snap_clocks = 60;
    std::vector<std::string> m_recent_chords;
    CCompEventList m_band_style_list;
    uint32_t m_one_bass_track = 1;
    uint32_t m_progression_composer_enabled = 1;
    CProgressionEventList m_progression_style_list;
    CMeasureItemEventList m_drum_fill_list;
    uint32_t m_drum_fills_enabled = 1;
    uint32_t m_reserved_option = 0;
    uint32_t m_alignment_clocks = 960;
    uint8_t m_no_style_cleanup_prompt = 0;
    uint32_t m_select_from = 0;
    uint32_t m_select_to = 0;
    std::string m_track_layout_name;
    // The old-format reader (made by the legacy code on demand; it reaches the store
    // through m_isr_song) and the store it would embed.
    std::shared_ptr<void> m_old_format_converter;
    ISR_SONG m_style_store{};
    ISR_SONG* m_isr_song = &m_style_store;
    uint32_t m_several_bass_tracks = 0;
    std::array<uint8_t, SONG_TRACK_COUNT> m_track_assignment_marks{};
    std::string m_saved_by;
    int32_t m_error_code = 0;
    STYLE_ERROR_LOCATION m_error_location;
    // The song's token stream for saving and loading; the file code owns its type.
    std::shared_ptr<void> m_tagged_file;
    CIdCounter m_id_counter{1, false};
    std::string m_file_product;
    uint32_t m_song_id = 0;
    GUID m_guid{};
    uint32_t m_style_editor_selection = 0;
    uint32_t m_forced_riff_id = 0;
    uint32_t m_forced_vorbin_style_id = 0;
    uint32_t m_forced_musician_id = 0;
    uint32_t m_reserved_value = 0;
    std::array<uint8_t, 6> m_file_version{1, 0, 2, 1, 1, 0};
    uint32_t m_style_editor_open = 0;
    uint32_t m_measures_view_open = 0;
    std::string m_title = "Untitled";
    std::string m_author;
    std::string m_instructions;
    std::string m_copyright;
    std::string m_subtitle;
    std::string m_comments;
    uint8_t m_show_info_on_open = 0;
    uint32_t m_file_flag = 0;
    SYNC_SETTINGS m_sync_settings{};
    std::unique_ptr<CREATE_CHORDS_SETTINGS> m_create_chords_settings;
    uint32_t m_hash_mark_type = 1;
    uint32_t m_looping_disabled = 1;
    int8_t m_song_transpose = 0;
    // Set by rewind_and_play with looping off until the Play it posts starts playback:
    // the tracks view ignores the engine's position messages meanwhile.
    int32_t m_hold_position_sync = 0;
    uint8_t m_playback_lead_in = 0;
    uint8_t m_recording_lead_in = 4;
    uint32_t m_style_tracks_added = 0;

private:
    void send_hint(void* sender, int hint, void* object) const;
};

// Makes a version-4 GUID from 16 random bytes.
GUID make_song_guid();

// Start the engine for a song: the Play and Record commands' last step, and what the
// Waiting-for-MIDI-input dialog calls.
void start_playback(CSong* song, bool record);
void start_recording(CSong* song);
