#pragma once
// The song's calls into the playback engine. Each does nothing when the engine is not
// loaded; MIDI messages also need at least one open output (the engine takes the port
// modulo the number of open outputs). Tests install a tap that receives the calls
// instead of the engine.
#include "core/model/event32.h"
#include "core/platform/platform_post.h"
#include "core/Sequencer32/engine_records.h"

#include <cstdint>
#include <functional>


struct SONG_ENGINE_TAP {
    void (*midi_msg)(uint8_t port, const EVENT32& ev) = nullptr;
    void (*playback_track_level)(uint16_t track, uint32_t force) = nullptr;
    void (*track_vars)(uint8_t track, const TRACK_VARS& vars) = nullptr;
    void (*track_audibility)(const uint8_t* audible) = nullptr;
    void (*midi_thru)(uint8_t thru_on, uint8_t led_track, uint8_t channel, uint8_t port, int8_t transpose,
                      int8_t velocity_offset, uint8_t ignore_song_transpose, int8_t song_transpose) = nullptr;
    // Engine state (ISR_STATE) and whether the window's song is the one playing.
    uint8_t (*isr_state)() = nullptr;
    bool (*is_this_song_playing)(plat::WindowHandle wnd) = nullptr;
    void (*stop_playback)() = nullptr;
    // Playback, recording and looping (the song's download and transport).
    int (*open_output_count)() = nullptr;
    void (*init_track_vars)() = nullptr;
    bool (*alloc_track_ptr)(uint8_t track, const EVENT32* events, uint32_t count) = nullptr;
    void (*track_context)(int which, uint8_t track, const TRACK_CONTEXT& context) = nullptr;
    bool (*set_list)(int which, const void* data, uint32_t count) = nullptr;
    bool (*init_playback)(const PLAYBACK_TRANSPORT& transport, const METRONOME_SETTINGS& metronome,
                          const SYNC_SETTINGS& sync) = nullptr;
    const char* (*isr_error_str)() = nullptr;
    void (*start_playback)(uint8_t record) = nullptr;
    void (*set_looping)(uint32_t start, uint32_t end, uint8_t looping_off) = nullptr;
    void (*smpte_dialog_handle)(plat::WindowHandle wnd) = nullptr;
    void (*notification)(int which, plat::WindowHandle wnd, uint16_t msg, uint32_t interval_ms) = nullptr;
    void (*playback_track_setting)(int which, uint8_t track, int value) = nullptr;
    const RECORDING_BUFFER* (*recording_buffer)(uint32_t* count) = nullptr;
};
extern SONG_ENGINE_TAP g_song_engine_tap;

// Which of a track's three engine contexts a call sets.
enum SongEngineContext : int { SONG_CONTEXT_CURRENT = 0, SONG_CONTEXT_INITIAL = 1, SONG_CONTEXT_LOOP = 2 };
// The song maps the engine copies.
enum SongEngineList : int { SONG_LIST_TEMPO = 0, SONG_LIST_TEMPO_TIME = 1, SONG_LIST_KEY_SIG = 2, SONG_LIST_TIME_SIG = 3 };
// The engine's notifications, each registered with a window and a message id.
enum SongEngineNotification : int {
    SONG_NOTIFY_FG_SYNC = 0,
    SONG_NOTIFY_STOP_PLAYBACK,
    SONG_NOTIFY_STOP_RECORDING,
    SONG_NOTIFY_TEMPO_CHANGE,
    SONG_NOTIFY_KEY_SIG_CHANGE,
    SONG_NOTIFY_ISR_STATE_CHANGE,
    SONG_NOTIFY_CUE_SMPTE_PLAYBACK_POINTERS,
    SONG_NOTIFY_TRACK_LED_EVENT,
    SONG_NOTIFY_DISPLAY_SMPTE_TIME,
    SONG_NOTIFY_TRACK_LED_COUNTDOWN,
};
// Per-track values the engine changes while it plays.
enum SongEngineTrackSetting : int {
    SONG_TRACK_TIME_SHIFT = 0,
    SONG_TRACK_VELOCITY_OFFSET,
    SONG_TRACK_TRANSPOSE,
    SONG_TRACK_CHANNEL,
    SONG_TRACK_PORT,
    SONG_TRACK_LEVEL,
    SONG_TRACK_PAN,
    SONG_TRACK_REVERB,
    SONG_TRACK_CHORUS,
    SONG_TRACK_BENDER_RANGE,
};

bool song_engine_bound();
// True when a message sent now can reach an output.
bool song_engine_output_open();
void song_engine_send_msg(uint8_t port, uint8_t status, uint8_t data1, uint8_t data2);

// While one lives, messages sent go straight to the engine's open outputs instead of
// through the engine's queue at its next timer tick: for the many settings of one call
// (every port/channel group at once) that must be out when the call returns. The output
// ports serialise their own sends.
class SongEngineSendBatch {
public:
    SongEngineSendBatch();
    ~SongEngineSendBatch();
    SongEngineSendBatch(const SongEngineSendBatch&) = delete;
    SongEngineSendBatch& operator=(const SongEngineSendBatch&) = delete;

private:
    bool m_outer;
};
void song_engine_send_playback_track_level(uint16_t track, uint32_t force);
void song_engine_set_track_vars(uint8_t track, const TRACK_VARS& vars);
void song_engine_set_track_audibility(const uint8_t* audible);
void song_engine_set_midi_thru(uint8_t thru_on, uint8_t led_track, uint8_t channel, uint8_t port, int8_t transpose,
                               int8_t velocity_offset, uint8_t ignore_song_transpose, int8_t song_transpose);
uint8_t song_engine_isr_state();
bool song_engine_is_this_song_playing(plat::WindowHandle wnd);
void song_engine_stop_playback();

// ---- playback and recording ----------------------------------------------------------
// True when an engine (or a test tap) takes the song's download.
bool song_engine_present();
// Open MIDI outputs of the engine's port block; 0 without an engine.
int song_engine_open_output_count();
void song_engine_init_track_vars();
// The engine copies the events; false when it is short of memory or absent.
bool song_engine_alloc_track_ptr(uint8_t track, const EVENT32* events, uint32_t count);
void song_engine_set_track_context(int which, uint8_t track, const TRACK_CONTEXT& context);
// data points to EVENT32 records, or TEMPO_TIME records for SONG_LIST_TEMPO_TIME.
bool song_engine_set_list(int which, const void* data, uint32_t count);
bool song_engine_init_playback(const PLAYBACK_TRANSPORT& transport, const METRONOME_SETTINGS& metronome,
                               const SYNC_SETTINGS& sync);
// The engine's text for a refused init_playback (empty when none).
const char* song_engine_isr_error_str();
void song_engine_start_playback(uint8_t record);
void song_engine_set_looping(uint32_t start, uint32_t end, uint8_t looping_off);
void song_engine_set_smpte_dialog_handle(plat::WindowHandle wnd);
void song_engine_setup_notification(int which, plat::WindowHandle wnd, uint16_t msg, uint32_t interval_ms = 0);
void song_engine_set_playback_track(int which, uint8_t track, int value);

// The recording buffer: allocating it here lets the song know its size, so that a
// record count is never read beyond it. Without such an allocation the size is taken
// from the setting recording_buffer_size (KB of 16-byte records), as the program
// allocates it at start-up.
RECORDING_BUFFER* song_engine_alloc_recording_buffer(uint32_t records);
uint32_t song_engine_recording_capacity();
// The records written since playback started, count limited to the buffer's size.
const RECORDING_BUFFER* song_engine_recording_buffer(uint32_t& count);

class CSong;

// The windows around playback that the program supplies; unset, the song plays
// without them (no waiting dialogs, no transport bar, no meters).
struct SONG_PLAYBACK_HOOKS {
    // The program-wide switch "Start Playback on MIDI Input".
    std::function<bool()> start_on_midi_input;
    // Shows the Waiting-for-MIDI-input dialog for the song; it calls play on input.
    std::function<void(CSong& song)> wait_for_midi_input;
    // Builds the Waiting-for-SMPTE dialog for the SMPTE format, calls start once it
    // exists, then runs it modally.
    std::function<void(CSong& song, uint8_t smpte_format, const std::function<void()>& start)> run_smpte_dialog;
    // The transport bar window of the main frame, 0 when there is none.
    std::function<plat::WindowHandle()> transport_bar_window;
    // Redraws the meters of the song's tracks view with every track marked audible.
    std::function<void(CSong& song)> redraw_meters;
    // Shows the transport's state for the song (busy while it composes).
    std::function<void(CSong& song)> update_transport_buttons;
    // Shows a line about the playback that just started where the user looks (the
    // status bar): why the ports make no sound, at the first Play after they opened.
    std::function<void(const std::string& text)> show_playback_note;
};
extern SONG_PLAYBACK_HOOKS g_song_playback_hooks;
