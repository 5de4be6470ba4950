/*
 * Keeps the engine's call interface in one macro table, from which the prototypes and the matching
 * function pointer types are both generated. The engine defines VLSEQ_BUILD before including this,
 * so that its functions are exported; a host leaves it undefined and gets the same signatures. A
 * new entry point needs one new X row, and the handwritten VLSEQ_ENTRY_POINT_COUNT has to grow
 * with it. Binding by name compares no parameters, so engine and host must be built from the same
 * table. The vl16test_ functions stand outside it.
 */
#pragma once
// Public interface of the playback engine library libVLSequencer32.so: the records
// that cross the library boundary, the posted message ids and the 76 exported
// vl16_* entry points. The program never links the library; it binds the entry
// points by name (midi/sequencer_binding.h) using the function types below.
#include "core/platform/platform_midi.h"
#include "core/platform/platform_post.h"
#include "core/Sequencer32/engine_records.h"

#include <cstdint>

#if defined(VLSEQ_BUILD)
#define VLSEQ_API extern "C" __attribute__((visibility("default")))
#else
// Here these are plain declarations, and using a type such as vl16_fn_panic creates no reference
// to the library. A direct call to vl16_panic would create one, and a host that does not link the
// library would then fail to link; its calls have to go through a bound pointer.
#define VLSEQ_API extern "C"
#endif

// Every entry point in binding order: X(result, name, (parameters), (argument names)).
#define VLSEQ_ENTRY_POINTS(X)                                                                      \
    X(MIDI_PORT_BLOCK*, get_midi_port_ptr, (), ())                                                 \
    X(uint16_t, test1, (), ())                                                                     \
    X(uint16_t, init_dll_data, (), ())                                                             \
    X(void, free_dll_data, (), ())                                                                 \
    X(char*, alloc_error_buffer, (uint16_t size), (size))                                          \
    X(char*, get_error_buffer, (), ())                                                             \
    X(void, free_error_buffer, (), ())                                                             \
    X(const char*, get_isr_error_str, (), ())                                                      \
    X(RECORDING_BUFFER*, alloc_recording_buffer, (uint32_t count), (count))                        \
    X(RECORDING_BUFFER*, get_recording_buffer, (uint32_t * count), (count))                        \
    X(uint16_t, open_midi_output_ports, (), ())                                                    \
    X(void, close_midi_output_ports, (), ())                                                       \
    X(uint16_t, open_midi_input_ports, (), ())                                                     \
    X(void, close_midi_input_ports, (), ())                                                        \
    X(void, panic, (), ())                                                                         \
    X(void, reset_controllers, (), ())                                                             \
    X(void, set_midi_input_starts_playback, (plat::WindowHandle wnd, uint16_t flag), (wnd, flag))  \
    X(void, set_midi_in_note_on_hwnd, (plat::WindowHandle wnd), (wnd))                             \
    X(void, set_midi_in_note_off_hwnd, (plat::WindowHandle wnd), (wnd))                            \
    X(void, set_midi_in_patch_change_hwnd, (plat::WindowHandle wnd), (wnd))                        \
    X(void, set_midi_in_pitch_wheel_hwnd, (plat::WindowHandle wnd), (wnd))                         \
    X(void, set_midi_thru_data,                                                                    \
      (uint8_t thru_on, uint8_t led_track, uint8_t channel, uint8_t port, int8_t transpose,         \
       int8_t velocity_offset, uint8_t ignore_song_transpose),                                     \
      (thru_on, led_track, channel, port, transpose, velocity_offset, ignore_song_transpose))      \
    X(void, set_midi_input_note_translation_filter, (const uint8_t* map), (map))                   \
    X(uint16_t, start_timer, (), ())                                                               \
    X(uint16_t, stop_timer, (), ())                                                                \
    X(uint32_t, get_current_play_clocks, (), ())                                                   \
    X(uint8_t, get_isr_state, (), ())                                                              \
    X(void, shut_down, (), ())                                                                     \
    X(void, setup_fg_sync, (plat::WindowHandle wnd, uint16_t msg, uint32_t interval_ms),           \
      (wnd, msg, interval_ms))                                                                     \
    X(void, clear_fg_sync_pending, (), ())                                                         \
    X(void, setup_stop_playback_notification, (plat::WindowHandle wnd, uint16_t msg), (wnd, msg))  \
    X(void, setup_stop_recording_notification, (plat::WindowHandle wnd, uint16_t msg), (wnd, msg)) \
    X(void, setup_track_led_event_notification, (plat::WindowHandle wnd, uint16_t msg),            \
      (wnd, msg))                                                                                  \
    X(void, setup_track_led_countdown_notification,                                                \
      (plat::WindowHandle wnd, uint16_t msg, uint16_t interval_ms), (wnd, msg, interval_ms))       \
    X(plat::WindowHandle, get_led_countdown_hwnd, (), ())                                          \
    X(void, setup_tempo_change_notification, (plat::WindowHandle wnd, uint16_t msg), (wnd, msg))   \
    X(void, setup_key_sig_change_notification, (plat::WindowHandle wnd, uint16_t msg), (wnd, msg)) \
    X(void, setup_isr_state_change_notification, (plat::WindowHandle wnd, uint16_t msg),           \
      (wnd, msg))                                                                                  \
    X(uint16_t, is_this_song_playing, (plat::WindowHandle wnd), (wnd))                             \
    X(void, init_track_vars, (), ())                                                               \
    X(void, set_track_vars, (uint8_t track, const TRACK_VARS* vars), (track, vars))                \
    X(void, set_track_audibility, (const uint8_t* audible), (audible))                             \
    X(uint16_t, alloc_track_ptr, (uint8_t track, const EVENT32* events, uint32_t count),           \
      (track, events, count))                                                                      \
    X(void, set_playback_track_time_shift, (uint8_t track, int16_t clocks), (track, clocks))       \
    X(void, set_playback_track_velocity_offset, (uint8_t track, int8_t offset), (track, offset))   \
    X(void, set_playback_track_transpose, (uint8_t track, int8_t semitones), (track, semitones))    \
    X(void, set_playback_track_channel, (uint8_t track, uint8_t channel), (track, channel))        \
    X(void, set_playback_track_port, (uint8_t track, uint8_t port), (track, port))                 \
    X(void, set_playback_track_level, (uint8_t track, uint8_t volume), (track, volume))            \
    X(void, send_playback_track_level, (uint16_t track, uint32_t force), (track, force))           \
    X(void, set_playback_track_reverb, (uint8_t track, uint8_t value), (track, value))             \
    X(void, set_playback_track_pan, (uint8_t track, uint8_t value), (track, value))                \
    X(void, set_playback_track_chorus, (uint8_t track, uint8_t value), (track, value))             \
    X(void, set_playback_track_bender_range, (uint8_t track, uint8_t semitones),                   \
      (track, semitones))                                                                          \
    X(void, set_current_track_context, (uint8_t track, const TRACK_CONTEXT* context),              \
      (track, context))                                                                            \
    X(void, set_initial_track_context, (uint8_t track, const TRACK_CONTEXT* context),              \
      (track, context))                                                                            \
    X(void, set_loop_track_context, (uint8_t track, const TRACK_CONTEXT* context),                 \
      (track, context))                                                                            \
    X(uint16_t, set_tempo_event_list, (const EVENT32* list, uint32_t count), (list, count))        \
    X(uint16_t, set_tempo_time_list, (const TEMPO_TIME* list, uint32_t count), (list, count))      \
    X(void, refresh_isr_tempo, (uint32_t index, uint16_t tempo), (index, tempo))                   \
    X(uint16_t, set_key_sig_event_list, (const EVENT32* list, uint32_t count), (list, count))      \
    X(uint16_t, set_time_sig_event_list, (const EVENT32* list, uint32_t count), (list, count))     \
    X(void, set_isr_song_transpose, (int8_t semitones), (semitones))                               \
    X(void, set_isr_settings, (const ISR_SETTINGS* settings), (settings))                          \
    X(uint16_t, init_playback,                                                                     \
      (const PLAYBACK_TRANSPORT* transport, const METRONOME_SETTINGS* metronome,                   \
       const SYNC_SETTINGS* sync),                                                                 \
      (transport, metronome, sync))                                                                \
    X(void, start_playback, (uint8_t record), (record))                                            \
    X(void, stop_playback, (), ())                                                                 \
    X(void, send_midi_msg, (uint8_t port, const EVENT32* event), (port, event))                    \
    X(void, set_looping, (uint32_t start, uint32_t end, uint8_t looping_off),                      \
      (start, end, looping_off))                                                                   \
    X(void, set_smpte_dlg_handle, (plat::WindowHandle wnd), (wnd))                                 \
    X(void, clear_mtc_message_pending, (), ())                                                     \
    X(void, setup_display_smpte_time_notification, (plat::WindowHandle wnd, uint16_t msg),         \
      (wnd, msg))                                                                                  \
    X(void, setup_cue_smpte_playback_pointers, (plat::WindowHandle wnd, uint16_t msg), (wnd, msg)) \
    X(void, smpte_cue_playback_pointers, (uint32_t clocks), (clocks))                              \
    X(void, set_smpte_track_pointers_set, (uint8_t flag), (flag))                                 \
    X(const char*, get_open_output_name, (uint16_t index), (index))

// X(char*, alloc_error_buffer, (uint16_t size), (size)) becomes char*
// vl16_alloc_error_buffer(uint16_t size); with VLSEQ_API in front. The parameter list brings its
// own parentheses, which stop the preprocessor from splitting it at its commas; a result type has
// no such cover and must not contain one. The bare argument names go unused in this header, but
// let another expansion of the table forward a call. The semicolon is part of the macro, so the
// rows need no separator.
#define VLSEQ_DECLARE(ret, name, params, args) VLSEQ_API ret vl16_##name params;
// With these prototypes in view, an engine definition whose parameters or result differ from its
// row does not compile. Callers get the ordinary conversions, which matters for the narrow types:
// where the track is a uint8_t, an int of 256 arrives as 0, and where an offset is an int8_t, 200
// arrives as -56. Check ranges before the call. Neighbours of the same type, such as transpose and
// velocity_offset in set_midi_thru_data, can be swapped without the compiler noticing.
VLSEQ_ENTRY_POINTS(VLSEQ_DECLARE)
#undef VLSEQ_DECLARE

// Function types of the entry points: vl16_fn_<name>.
#define VLSEQ_TYPEDEF(ret, name, params, args) using vl16_fn_##name = ret(*) params;
VLSEQ_ENTRY_POINTS(VLSEQ_TYPEDEF)
#undef VLSEQ_TYPEDEF

inline constexpr int VLSEQ_ENTRY_POINT_COUNT = 76;

// Test hooks, not part of the program's binding: they let tests and benchmarks
// drive the timer callback by hand on a clock they control.
using vl16test_clock_fn = uint32_t (*)();
using vl16test_clock_ns_fn = int64_t (*)();
// The reading is scaled to nanoseconds, so a clock returning 250 puts the engine at 250,000,000
// ns. It is called on whichever thread asks for the engine's time, so it has to bear calls from
// several threads if a timer runs. Passing nullptr brings back the real clock only when no
// nanosecond clock is installed either. The bounded waits of spin_while ignore it and measure real
// time.
VLSEQ_API void vl16test_set_clock(vl16test_clock_fn clock);          // ms; nullptr: the real clock
// Lets a test place ticks at fractions of a millisecond, for example 1,500,000 for 1.5 ms. Zero is
// a valid time, but a negative reading counts as no test clock: the engine then takes real time
// and does not try the millisecond clock.
VLSEQ_API void vl16test_set_clock_ns(vl16test_clock_ns_fn clock);    // ns, before a ms clock; nullptr: none
// Runs on the caller's thread and does not advance time, so a test first moves its clock and then
// ticks: calls at 10 ms and 11 ms stand for two instants 1 ms apart, while two calls at one
// reading stand for the same instant. Without a test clock the tick takes the platform timer's
// deadline, or the present time if that is 0.
VLSEQ_API void vl16test_tick();                                       // one run of the timer callback
// The instant the current (or last) pass started: the first tick's time, on its grid.
VLSEQ_API int64_t vl16test_song_start_ns();
