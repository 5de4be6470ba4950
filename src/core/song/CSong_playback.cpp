// The song's side of playback: registering the tracks view for the engine's messages,
// handing the whole song to the engine, starting it, live track changes while it
// plays, and taking the engine's recording into the record track.
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/midi/midi_port_setup.h"
#include "core/model/channel_context.h"
#include "core/platform/platform_synth.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "core/song/song_undo_hook.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace {

// Drives playback of the song through the engine. Starting first routes the engine's notifications
// to the tracks view, then stops a running sequencer, checks the outputs and downloads the song
// before the engine is set going. The download hands over track settings or chased controller
// state, then the event lists, metronome and transport values. During playback single track
// settings are passed on by track index. Taking a recording turns the engine's buffer into events
// and puts them into the record track that the download chose.
constexpr int UNDO_SONG_ALL_TRACKS = 6;
// Durations are 16 bits wide, so this is their upper limit as well as the length of a recorded
// note whose end has not arrived yet.
constexpr uint16_t MAX_DURATION = 65535;

// Gives 0 when the song has no document or the hook is not set, and play then returns without
// starting.
plat::WindowHandle tracks_view_window(const CSong& song) {
    if (!song.m_document || !g_song_document_hooks.tracks_view_window) return 0;
    return g_song_document_hooks.tracks_view_window(song.m_document);
}

// A port beyond the open outputs falls back to the last one: port 5 with 3 outputs becomes 2. A
// negative port, or no open output, gives 0.
uint8_t limit_port(int32_t port, int open_outputs) {
    if (port < 0 || open_outputs <= 0) return 0;
    return static_cast<uint8_t>(std::min(port, open_outputs - 1));
}

// The chased context of a track at a clock: 16 records for a track that keeps its
// events' channels, else the first record taking the controllers of every channel.
// A single-channel track fills what its events left unset from its own settings.
void build_track_context(const CSongTrack& track, uint32_t clock, TRACK_CONTEXT& context) {
    const int channel = track.has_single_channel() ? CONTEXT_ANY_CHANNEL : CONTEXT_ALL_CHANNELS;
    init_channel_contexts(context.channel, CONTEXT_ALL_CHANNELS);
    chase_channel_contexts(context.channel, track.m_event_list.events(), clock, channel);
    if (!track.has_single_channel()) return;
    CHANNEL_CONTEXT& c = context.channel[0];
    // A value at or above CONTEXT_NOT_SET means the events up to the clock did not set it. The
    // track's own setting can be unset as well, so the senders test the values again.
    if (c.volume >= CONTEXT_NOT_SET) c.volume = track.m_level;
    if (c.pan >= CONTEXT_NOT_SET) c.pan = track.m_pan;
    if (c.reverb >= CONTEXT_NOT_SET) c.reverb = track.m_reverb;
    if (c.chorus >= CONTEXT_NOT_SET) c.chorus = track.m_chorus;
    if (c.bend_range >= CONTEXT_NOT_SET) c.bend_range = track.m_bender_range;
}

// Controllers 101 and 100 at 0 select the pitch bend range parameter and controller 6 then sets it
// in semitones, so the selection has to go out before the value.
void send_bend_range_rpn(uint8_t port, uint8_t channel, uint8_t range) {
    const auto control = static_cast<uint8_t>(0xB0 | channel);
    song_engine_send_msg(port, control, 101, 0);
    song_engine_send_msg(port, control, 100, 0);
    song_engine_send_msg(port, control, 6, range);
}

// Modulation, breath, sustain, expression and pitch bend away from their rest values.
void send_performance_controllers(uint8_t port, uint8_t channel, const CHANNEL_CONTEXT& c) {
    const auto control = static_cast<uint8_t>(0xB0 | channel);
    if (c.modulation > 0) song_engine_send_msg(port, control, 1, c.modulation);
    if (c.breath < 127) song_engine_send_msg(port, control, 2, c.breath);
    if (c.sustain > 0) song_engine_send_msg(port, control, 64, c.sustain);
    if (c.expression < 127) song_engine_send_msg(port, control, 11, c.expression);
    // The 14-bit bend goes out as two 7-bit bytes, low part first, with 8192 as the centre. A bend
    // of 9000 gives 9000 % 128 = 40 and 9000 / 128 = 70.
    const uint16_t bend = c.pitch_bend;
    if (bend != 8192)
        song_engine_send_msg(port, static_cast<uint8_t>(0xE0 | channel), static_cast<uint8_t>(bend % 128),
                             static_cast<uint8_t>((bend / 128) & 0x7F));
}

// The mix of a track that keeps its events' channels, channel by channel.
void send_multi_channel_context(CSongTrack& track, const TRACK_CONTEXT& context) {
    const bool always_send_range = g_settings_values.sequencer_send_track_bender_range_before_playback != 0;
    for (uint8_t k = 0; k < 16; ++k) {
        const CHANNEL_CONTEXT& c = context.channel[k];
        const uint8_t saved_channel = track.m_channel;
        // The mix methods take no channel argument, so the track's channel is switched for these
        // calls and put back straight after.
        track.m_channel = k;
        // The volume is scaled by the track level as a whole percentage: level 100 gives 100 * 100
        // / 127 = 78, and volume 90 then becomes 90 * 78 / 100 = 70.
        if (c.volume < CONTEXT_NOT_SET) track.send_level(c.volume * (c.track_level * 100 / 127) / 100);
        if (c.pan < CONTEXT_NOT_SET) track.send_pan(c.pan);
        if (c.reverb < CONTEXT_NOT_SET) track.send_reverb(c.reverb);
        if (c.chorus < CONTEXT_NOT_SET) track.send_chorus(c.chorus);
        track.m_channel = saved_channel;
        send_performance_controllers(track.m_port, k, c);
        if (c.bend_range < CONTEXT_NOT_SET && (c.bend_range != track.m_bender_range || always_send_range))
            send_bend_range_rpn(track.m_port, k, c.bend_range);
    }
}

// Bank, patch and mix of a single-channel track from its chased context.
void send_single_channel_context(CSong& song, CSongTrack& track, const TRACK_CONTEXT& context) {
    const CHANNEL_CONTEXT& c = context.channel[0];
    const bool always_send_range = g_settings_values.sequencer_send_track_bender_range_before_playback != 0;
    // The bank has to precede the patch, because a MIDI program change picks from the bank
    // selected before it.
    track.send_bank();
    track.send_patch();
    if (c.volume < CONTEXT_NOT_SET) {
        // A known volume is left to the engine, which sends the level by track index. The download
        // has already given the engine this track's context at that point.
        const int index = song.m_tracks.index_of(&track);
        if (index >= 0) song_engine_send_playback_track_level(static_cast<uint16_t>(index), 1);
    } else {
        track.send_level(-1);
    }
    track.send_pan(c.pan < CONTEXT_NOT_SET ? c.pan : -1);
    track.send_reverb(c.reverb < CONTEXT_NOT_SET ? c.reverb : -1);
    track.send_chorus(c.chorus < CONTEXT_NOT_SET ? c.chorus : -1);
    send_performance_controllers(track.m_port, track.m_channel, c);
    if (c.bend_range < CONTEXT_NOT_SET) {
        // Ranges missing from the events were filled in from the track, so they equal the track's
        // own and go out only when the setting asks for it.
        if (c.bend_range != track.m_bender_range || always_send_range)
            send_bend_range_rpn(track.m_port, track.m_channel, c.bend_range);
    } else if (always_send_range && track.m_bender_range < CONTEXT_NOT_SET) {
        send_bend_range_rpn(track.m_port, track.m_channel, track.m_bender_range);
    }
}

// The thread sleeps here and does not spin; zero or a negative delay returns at once.
void busy_wait_ms(int32_t ms) {
    if (ms <= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool is_note_on(const RECORDING_BUFFER& r) { return (r.status & 0xF0) == 0x90 && r.data2 > 0; }
// MIDI treats a note-on with velocity 0 as a note-off, which is why is_note_on asks for a velocity
// above 0.
bool is_note_off(const RECORDING_BUFFER& r) {
    return (r.status & 0xF0) == 0x80 || ((r.status & 0xF0) == 0x90 && r.data2 == 0);
}

// Notes of the recorded list that still sound at q end there.
void cut_notes_at(CEventList& recorded, uint32_t q) {
    // With q at 1000, a note at 900 lasting 300 is cut to 100. A note that starts at or after q
    // gets the minimum duration. The end is summed in 64 bits so that a late note cannot wrap
    // around and look finished.
    for (uint32_t i = 0; i < recorded.count(); ++i) {
        EVENT32& ev = recorded[i];
        if (ev.status == EV_END_OF_TRACK || !is_note_on_status(ev.status)) continue;
        if (uint64_t(ev.clocks) + ev.dur <= q) continue;
        const uint32_t length = q > ev.clocks ? q - ev.clocks : 0;
        ev.dur = static_cast<uint16_t>(std::clamp<uint32_t>(length, g_min_event_duration, MAX_DURATION));
    }
}

}  // namespace

// ---- starting ---------------------------------------------------------------------

void CSong::play(bool record) {
    const int state = get_play_state();
    // A busy song ignores the request before anything is stopped or registered. start_playback
    // tests the flag again because it can also be called without play.
    if (m_busy) return;
    if (state != 0) stop_if_playing();
    const plat::WindowHandle view = tracks_view_window(*this);
    if (!view) return;

    song_engine_setup_notification(SONG_NOTIFY_FG_SYNC, view, WM_SEQ_FG_SYNC,
                                   static_cast<uint32_t>(std::max(0, g_settings_values.sequencer_foreground_sync_interval_ms)));
    song_engine_setup_notification(SONG_NOTIFY_STOP_PLAYBACK, view, WM_SEQ_STOP_PLAYBACK);
    song_engine_setup_notification(SONG_NOTIFY_STOP_RECORDING, view, WM_SEQ_STOP_RECORDING);
    song_engine_setup_notification(SONG_NOTIFY_TEMPO_CHANGE, view, WM_SEQ_TEMPO_CHANGE);
    song_engine_setup_notification(SONG_NOTIFY_KEY_SIG_CHANGE, view, WM_SEQ_KEY_SIG_CHANGE);
    song_engine_setup_notification(SONG_NOTIFY_ISR_STATE_CHANGE, view, WM_SEQ_ISR_STATE_CHANGE);
    song_engine_setup_notification(SONG_NOTIFY_CUE_SMPTE_PLAYBACK_POINTERS, view, WM_SEQ_CUE_SMPTE_PLAYBACK_POINTERS);
    // With the LEDs off, window 0 is registered explicitly, since a registration from an earlier
    // start could otherwise stay in force.
    if (g_settings_values.disable_track_leds)
        song_engine_setup_notification(SONG_NOTIFY_TRACK_LED_EVENT, 0, 0);
    else
        song_engine_setup_notification(SONG_NOTIFY_TRACK_LED_EVENT, view, WM_SEQ_TRACK_LED_EVENT);
    // The SMPTE time goes to the transport bar and not to the tracks view; without the hook the
    // window is 0.
    const plat::WindowHandle bar =
        g_song_playback_hooks.transport_bar_window ? g_song_playback_hooks.transport_bar_window() : 0;
    song_engine_setup_notification(SONG_NOTIFY_DISPLAY_SMPTE_TIME, bar, WM_SEQ_DISPLAY_SMPTE_TIME);
    song_engine_setup_notification(SONG_NOTIFY_TRACK_LED_COUNTDOWN, 0, 0, 0);

    // Meters are reset and redrawn before the start, so they do not show levels left from the last
    // run.
    for (int i = 0; i < m_tracks.get_size(); ++i) m_tracks.get_at(i)->m_meter_level = 0;
    if (g_song_playback_hooks.redraw_meters) g_song_playback_hooks.redraw_meters(*this);

    // The download passes these times to the engine and gives up when there are none, so they are
    // built before either start below.
    m_tempo_list.build_tempo_times();
    if (record)
        start_recording(this);
    else
        start_playback(this, false);
}

void start_recording(CSong* song) {
    if (song) start_playback(song, true);
}

void start_playback(CSong* song, bool record) {
    if (!song) return;
    const uint8_t state = song_engine_isr_state();
    if (song->m_busy) return;

    const bool internal_clock = song->m_sync_settings.clock_source == 0;
    // Waiting for MIDI input applies only to plain playback on the internal clock. The hook then
    // receives the song, and this call ends without a download.
    if (!record && internal_clock && g_song_playback_hooks.start_on_midi_input &&
        g_song_playback_hooks.wait_for_midi_input && g_song_playback_hooks.start_on_midi_input()) {
        g_song_playback_hooks.wait_for_midi_input(*song);
        return;
    }
    if (state != 0) song->stop_sequencer();
    song_engine_set_smpte_dialog_handle(0);

    // Checked before the download, which sends messages to the outputs and limits port numbers by
    // their count.
    if (song_engine_open_output_count() <= 0) {
        warning_box(
            "There are no MIDI output ports open. Select MIDI Devices from the Settings menu to select your MIDI "
            "input and output devices.");
        return;
    }
    // The built-in synthesizer may still be loading its SoundFont: the song starts once
    // it is loaded, so that no note of its start is lost.
    if (plat::synth_loading()) {
        if (g_song_playback_hooks.show_playback_note) g_song_playback_hooks.show_playback_note(SYNTH_LOADING_NOTE);
        plat::synth_wait_loaded();
    }
    // Nothing is started on a failed download, so the engine does not run on partly set lists.
    if (!song->download_to_sequencer(record)) return;

    const auto record_flag = static_cast<uint8_t>(record ? 1 : 0);
    switch (song->m_sync_settings.clock_source) {
        case 1: {
            // The start is wrapped in a function so that the SMPTE dialog decides when it runs;
            // without the dialog hook it runs at once. The waiting flag is raised just before the
            // engine starts and dropped once the dialog returns.
            auto start = [song, record_flag] {
                song->m_waiting_for_smpte = 1;
                song_engine_start_playback(record_flag);
            };
            if (g_song_playback_hooks.run_smpte_dialog)
                g_song_playback_hooks.run_smpte_dialog(*song, song->m_sync_settings.smpte_format, start);
            else
                start();
            song->m_waiting_for_smpte = 0;
            break;
        }
        case 0:
            song->send_loop_to_engine();
            // The delay lies between the settings sent by the download and the start of the
            // engine, giving the instruments time to take them in.
            busy_wait_ms(g_settings_values.sequencer_delay_before_playback);
            song_engine_start_playback(record_flag);
            break;
        default: break;
    }
    // Shown last, so a start that was given up earlier leaves the note untaken for a later one.
    if (const std::string note = take_first_play_note(); !note.empty() && g_song_playback_hooks.show_playback_note)
        g_song_playback_hooks.show_playback_note(note);
}

// ---- the download -----------------------------------------------------------------

bool CSong::download_to_sequencer(bool record) {
    if (!song_engine_present()) return false;
    const uint32_t p = m_current_clocks;
    const int open_outputs = song_engine_open_output_count();
    song_engine_init_track_vars();
    // Remembers which port and channel pairs have had their settings, so the first track with
    // start settings decides patch and mix when several share a channel. The table has 32 ports,
    // hence the test for port 31 below.
    bool sent[32][16] = {};
    int counted = 0;
    const bool with_context = g_settings_values.sequencer_send_controller_context != 0;

    const int track_count = std::min(m_tracks.get_size(), SONG_TRACK_COUNT);
    for (int i = 0; i < track_count; ++i) {
        CSongTrack& track = *m_tracks.get_at(i);
        if (track.is_blank()) continue;
        // The engine's number is the position in the track list, so skipped blank tracks leave
        // gaps. Live changes rely on the same numbering.
        const auto index = static_cast<uint8_t>(i);
        track.send_track_vars(index);
        if (!song_engine_alloc_track_ptr(index, track.m_event_list.events(), track.m_event_list.count())) {
            warning_box("seq32_alloc_track_ptr() failed.");
            return false;
        }
        const bool single = track.has_single_channel();
        const bool fresh_port_channel = single && track.m_port <= 31 && !sent[track.m_port][track.m_channel];
        // Without controller context only the base settings of single-channel tracks are sent, and
        // nothing is chased. Tracks that keep their events' channels send nothing here.
        if (!with_context) {
            if (fresh_port_channel) {
                track.send_settings();
                // A track without start settings leaves the pair open, so a later track on the
                // same channel can still send its own.
                sent[track.m_port][track.m_channel] = track.has_start_settings();
                ++counted;
            }
            continue;
        }

        // Built here and copied by the engine before each call returns.
        TRACK_CONTEXT current{}, initial{};
        // The current context is the state at the song position, the initial one the state at
        // clock 0.
        build_track_context(track, p, current);
        build_track_context(track, 0, initial);
        song_engine_set_track_context(SONG_CONTEXT_CURRENT, index, current);
        song_engine_set_track_context(SONG_CONTEXT_INITIAL, index, initial);

        // The contexts above go to the engine for every non-blank track, but MIDI messages are
        // sent only for kinds in this range.
        if (track.m_kind < TRACK_KIND_MIDI || track.m_kind > TRACK_KIND_STYLE) continue;
        if (!single) {
            send_multi_channel_context(track, current);
            ++counted;
        } else if (fresh_port_channel) {
            send_single_channel_context(*this, track, current);
            sent[track.m_port][track.m_channel] = track.has_start_settings();
            ++counted;
        }
    }
    // A song for which no track sent anything is not played, and no message is shown. Recording
    // may still begin, since it can start from an empty song.
    if (counted == 0 && !record) return false;

    const EVENT32* tempo_events = m_tempo_list.events();
    const TEMPO_TIME* tempo_times = m_tempo_list.tempo_times();
    if (!tempo_events || !tempo_times) {
        warning_box("Unable to get tempo pointer");
        return false;
    }
    if (!song_engine_set_list(SONG_LIST_TEMPO, tempo_events, m_tempo_list.count())) {
        warning_box("Unable to set the tempo event list.");
        return false;
    }
    // The tempo times have a count of their own, separate from that of the tempo event list.
    if (!song_engine_set_list(SONG_LIST_TEMPO_TIME, tempo_times, m_tempo_list.tempo_count())) {
        warning_box("Unable to set the tempo times event list.");
        return false;
    }
    // The start signature is ensured before events and count are read, so the pointer and the
    // count both include it. The time signatures below follow the same order.
    m_key_sig_list.ensure_start_key_sig();
    if (!song_engine_set_list(SONG_LIST_KEY_SIG, m_key_sig_list.events(), m_key_sig_list.count())) {
        warning_box("Unable to set the key sig event list.");
        return false;
    }
    m_time_sig_list.ensure_start_time_sig();
    if (!song_engine_set_list(SONG_LIST_TIME_SIG, m_time_sig_list.events(), m_time_sig_list.count())) {
        warning_box("Unable to set the time sig event list.");
        return false;
    }

    const SETTINGS_VALUES& s = g_settings_values;
    METRONOME_SETTINGS metronome{};
    metronome.click_while_playing = static_cast<uint8_t>(s.metronome_during_playback);
    metronome.click_while_recording = static_cast<uint8_t>(s.metronome_during_recording);
    // Recording and playback have separate lead-ins.
    metronome.lead_in_beats = record ? m_recording_lead_in : m_playback_lead_in;
    metronome.accent_first_beat = static_cast<uint8_t>(s.metronome_accent_first_beat);
    metronome.midi_click_on = static_cast<uint8_t>(s.metronome_use_midi);
    metronome.midi_click_port = limit_port(s.metronome_port, open_outputs);
    metronome.midi_click_channel = static_cast<uint8_t>(s.metronome_channel);
    metronome.click_note = static_cast<uint8_t>(s.metronome_note);
    metronome.click_velocity = static_cast<uint8_t>(s.metronome_velocity);
    metronome.accent_note = static_cast<uint8_t>(s.metronome_accent_note);
    metronome.accent_velocity = static_cast<uint8_t>(s.metronome_accent_velocity);
    metronome.midi_click_length_ms = static_cast<uint32_t>(s.metronome_midi_note_duration_ms);
    metronome.pc_speaker_click_on = static_cast<uint8_t>(s.metronome_use_pc_speaker);
    metronome.accent_frequency_hz = static_cast<int16_t>(s.metronome_pc_speaker_frequency_accent);
    metronome.normal_frequency_hz = static_cast<int16_t>(s.metronome_pc_speaker_frequency);
    metronome.pc_speaker_click_length_ms = static_cast<int16_t>(s.metronome_pc_speaker_duration);

    PLAYBACK_TRANSPORT transport{};
    transport.start_clocks = p;
    // Pre-roll moves the start back by whole measures from the punch-in, but not below measure 0:
    // punch-in in measure 5 with 2 measures starts at measure 3. With auto punch the recording
    // starts at the song position.
    if (record && s.recording_preroll_msr_cnt > 0 && !s.recording_use_auto_punch_mode) {
        const int measure = std::max(0, m_time_sig_list.measure_at(m_punch_in) - s.recording_preroll_msr_cnt);
        transport.start_clocks = m_time_sig_list.measure_to_clocks(measure);
    }
    // Each blank measure adds 480 clocks, so an end at 4800 with 2 measures stops at 5760. The sum
    // is made in 64 bits and capped, because a 32-bit sum could wrap to an early stop.
    const uint64_t stop = uint64_t(get_end_clocks(true)) +
                          uint64_t(std::max(0, s.sequencer_stop_after_this_many_blank_4_4_measures)) * 480u;
    transport.stop_clocks = static_cast<uint32_t>(std::min<uint64_t>(stop, 0xFFFFFFFFu));
    transport.record = record ? 1 : 0;
    // Fixed at the start, so that take_recording still finds this track if the user selects
    // another one meanwhile.
    m_record_track = std::clamp(get_current_track_index(), 0, SONG_TRACK_COUNT - 1);
    transport.record_track = static_cast<uint8_t>(m_record_track);
    // In blend mode the new notes are merged with the old ones, so the record track is heard
    // during recording even if its own setting is off.
    transport.play_record_track =
        (s.recording_play_record_track || (record && s.recording_use_blend_mode)) ? 1 : 0;
    transport.send_midi_clock = static_cast<uint8_t>(s.enable_midi_clock);
    transport.midi_clock_port = limit_port(s.midi_clock_port, open_outputs);

    const SYNC_SETTINGS sync = m_sync_settings;
    const bool ok = song_engine_init_playback(transport, metronome, sync);
    send_track_audibility();
    if (!ok) {
        warning_box(song_engine_isr_error_str());
        return false;
    }
    return true;
}

// ---- live track changes -----------------------------------------------------------

namespace {

// Does nothing unless this very song is playing, so edits to another open song do not reach the
// engine.
void send_live_track_setting(CSong& song, const CSongTrack* track, int which, int value) {
    if (!song.is_this_song_playing()) return;
    const int index = song.m_tracks.index_of(track);
    // A track that is not in the list, or lies beyond the number of tracks the download hands
    // over, has no counterpart in the engine.
    if (index < 0 || index >= SONG_TRACK_COUNT) return;
    song_engine_set_playback_track(which, static_cast<uint8_t>(index), value);
}

}  // namespace

// Like the setters below, it widens its value to int on the way, so negative shifts, offsets and
// transpositions keep their sign.
void CSong::send_track_time_shift(const CSongTrack* track, int16_t value) {
    send_live_track_setting(*this, track, SONG_TRACK_TIME_SHIFT, value);
}
void CSong::send_track_velocity_offset(const CSongTrack* track, int8_t value) {
    send_live_track_setting(*this, track, SONG_TRACK_VELOCITY_OFFSET, value);
}
void CSong::send_track_transpose(const CSongTrack* track, int8_t value) {
    send_live_track_setting(*this, track, SONG_TRACK_TRANSPOSE, value);
}
void CSong::send_track_channel(const CSongTrack* track, uint8_t value) {
    send_live_track_setting(*this, track, SONG_TRACK_CHANNEL, value);
}
void CSong::send_track_port(const CSongTrack* track, uint8_t value) {
    send_live_track_setting(*this, track, SONG_TRACK_PORT, value);
}
void CSong::send_track_level(const CSongTrack* track, uint8_t value) {
    send_live_track_setting(*this, track, SONG_TRACK_LEVEL, value);
}
void CSong::send_track_pan(const CSongTrack* track, uint8_t value) {
    send_live_track_setting(*this, track, SONG_TRACK_PAN, value);
}
void CSong::send_track_reverb(const CSongTrack* track, uint8_t value) {
    send_live_track_setting(*this, track, SONG_TRACK_REVERB, value);
}
void CSong::send_track_chorus(const CSongTrack* track, uint8_t value) {
    send_live_track_setting(*this, track, SONG_TRACK_CHORUS, value);
}
void CSong::send_track_bender_range(const CSongTrack* track, uint8_t value) {
    send_live_track_setting(*this, track, SONG_TRACK_BENDER_RANGE, value);
}

// ---- the recording ----------------------------------------------------------------

bool CSong::take_recording() {
    CWaitCursor wait;
    uint32_t count = 0;
    const RECORDING_BUFFER* buffer = song_engine_recording_buffer(count);
    if (!buffer || count == 0) return false;
    // Added before the target is touched, so that undo can bring back the track as it was.
    if (m_undo_manager && g_song_add_undo_item)
        g_song_add_undo_item(m_undo_manager, this, UNDO_SONG_ALL_TRACKS, "Recording");

    // In arrival order; only channel messages belong in a track.
    CEventList recorded(true, EVENT_ALLOC_ARRAY);
    for (uint32_t i = 0; i < count; ++i) {
        const RECORDING_BUFFER& r = buffer[i];
        // Values below 0x80 are not status bytes, and those from 0xF0 up are system messages.
        if (r.status < 0x80 || r.status >= 0xF0) continue;
        if (is_note_on(r)) {
            // The end is not known yet, so the note gets the longest duration and is remembered
            // until its note-off closes it. A note that is never closed keeps 65535 unless
            // cut_notes_at shortens it.
            recorded.append_event(r.clocks, r.status, r.data1, r.data2, MAX_DURATION);
            recorded.remember_last_event();
        } else if (is_note_off(r)) {
            EVENT32 off{};
            off.clocks = r.clocks;
            off.status = r.status;
            off.data1 = r.data1;
            recorded.close_pending_note(off);
        } else {
            recorded.append_event(r.clocks, r.status, r.data1, r.data2, r.duration);
        }
    }

    // The index dates from the download, so it is limited to the list as it is now.
    CSongTrack* target = m_tracks.get_at(std::clamp<int>(m_record_track, 0, m_tracks.get_size() - 1));
    const uint32_t q = m_current_clocks;
    const EVENT32* first = recorded.count() ? recorded.events() : nullptr;
    const bool has_events = first && first->status != EV_END_OF_TRACK;
    const SETTINGS_VALUES& s = g_settings_values;
    uint32_t from = 0, to = 0;
    bool place = true;
    if (s.recording_use_auto_punch_mode) {
        // Auto punch takes its range from the recording itself. Without any event there is no
        // range, and the target's events stay as they are.
        place = has_events;
        if (place) {
            from = first->clocks;
            // Has to run before the loop that looks for the latest end, or a note still held at
            // the stop would stretch the range by its 65535 clocks.
            cut_notes_at(recorded, q);
            for (uint32_t i = 0; i < recorded.count(); ++i) {
                const EVENT32& ev = recorded[i];
                if (ev.status == EV_END_OF_TRACK) break;
                // Notes count up to their end, other events only by their own clock. A note at 900
                // lasting 100 therefore extends the range to 1000.
                const uint64_t end = is_note_on_status(ev.status) ? uint64_t(ev.clocks) + ev.dur : ev.clocks;
                to = static_cast<uint32_t>(std::max<uint64_t>(to, std::min<uint64_t>(end, 0xFFFFFFFFu)));
            }
        }
    } else {
        from = m_punch_in;
        to = m_punch_out;
        // A stop before the punch-out leaves held notes without an end, so they are cut at the
        // stop position.
        if (q < m_punch_out) cut_notes_at(recorded, q);
    }

    if (place) {
        if (s.recording_use_blend_mode) {
            // The tests keep from - 1 and to + 1 from wrapping at the two ends of the clock range.
            // What is left lies inside the range and is merged with the events already there.
            if (from > 0) recorded.remove_range(0, from - 1, true);
            if (to < 0xFFFFFFFFu) recorded.remove_range(to + 1, 0xFFFFFFFFu, true);
            if (recorded.count()) target->m_event_list.merge(recorded.events(), false);
        } else {
            // An empty recording is pasted as a lone end-of-track marker, so the paste over the
            // punch range still takes place.
            EVENT32 nothing{};
            nothing.status = EV_END_OF_TRACK;
            target->m_event_list.paste(recorded.count() ? recorded.events() : &nothing, from, to, from, 1, true);
        }
    }

    CSongTrack* current = get_current_track();
    if (current && current->is_style_track())
        set_style_track_mode(TRACK_MODE_KEEP, true, false, false, true, false, false);
    // Kind and name are filled in only where they are missing, so recording into a track that is
    // already set up keeps both.
    target->set_kind_if_unset(TRACK_KIND_MIDI);
    if (target->m_name.empty()) target->m_name = s.recording_default_track_name;
    return true;
}
