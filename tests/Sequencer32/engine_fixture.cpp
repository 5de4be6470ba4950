/*
 * Runs the engine library under a clock that the test moves by hand. SetUp() loads the library if
 * needed, installs the fake clock and registers the windows that receive notifications. A test
 * then normally calls open_ports(), download(), init() and start() in that order, and moves time
 * with run_for() or run_until(). Each tick() runs the timer callback once and collects what
 * reached the loopback ports into m_heard, which the query methods filter by port. Posted messages
 * go to the shared log instead.
 */
#include "Sequencer32/engine_fixture.h"

#include "common/slowness.h"

#include <dlfcn.h>

namespace enginetest {

std::atomic<uint32_t> EngineTest::fake_now{1000};
PostLog EngineTest::posts;

namespace {

bool record_post(void* ctx, plat::WindowHandle wnd, uint32_t msg, plat::WParam wp, plat::LParam lp) {
    static_cast<PostLog*>(ctx)->add(Posted{wnd, msg, wp, lp});
    return true;
}

// Closes a list with an end event (0xFC) at the clock of its last event, or at 0 for an empty
// list. A list that already ends so is returned unchanged.
std::vector<EVENT32> terminated(std::vector<EVENT32> events) {
    if (events.empty() || events.back().status != 0xFC) events.push_back(eot(events.empty() ? 0 : events.back().clocks));
    return events;
}

// Gives each tempo event its time in milliseconds, at 120 clocks per quarter note with the tempo
// in dur. For example, 240 clocks at tempo 120 give 240 * 60000 / (120 * 120) = 1000 ms. Each
// stretch is rounded down before it is added. Every event but the last must have a dur above zero,
// since it is a divisor; the end event comes last, so its zero is not used.
std::vector<TEMPO_TIME> tempo_times_of(const std::vector<EVENT32>& tempo) {
    std::vector<TEMPO_TIME> out;
    uint64_t ms = 0;
    for (size_t i = 0; i < tempo.size(); ++i) {
        if (i > 0) ms += uint64_t(tempo[i].clocks - tempo[i - 1].clocks) * 60000 / (120u * tempo[i - 1].dur);
        TEMPO_TIME t{};
        t.kind = tempo[i].status == 0xFC ? 0xFC : 0x70;
        t.clocks = tempo[i].clocks;
        t.ms = uint32_t(ms);
        out.push_back(t);
    }
    return out;
}

uint8_t g_audible[256];

}  // namespace

void EngineTest::SetUpTestSuite() {
    if (!sequencer_dll_loaded()) {
        ASSERT_EQ(load_sequencer_dll(), 1);
    }
    plat::set_poster(record_post, &posts);
}

void EngineTest::SetUp() {
    // A test elsewhere in the program may have unloaded the library since SetUpTestSuite(), so
    // loading and the poster are repeated here.
    if (!sequencer_dll_loaded()) {
        ASSERT_EQ(load_sequencer_dll(), 1);
        plat::set_poster(record_post, &posts);
    }
    // Looked up for every test, because a reloaded library may sit at another address.
    m_tick = reinterpret_cast<void (*)()>(dlsym(sequencer_dll_handle(), "vl16test_tick"));
    auto set_clock = reinterpret_cast<void (*)(uint32_t (*)())>(dlsym(sequencer_dll_handle(), "vl16test_set_clock"));
    ASSERT_NE(m_tick, nullptr);
    ASSERT_NE(set_clock, nullptr);
    fake_now = 1000;
    // The fake clock is in place before the engine sets up its data, so it starts from 1000 in
    // every test.
    set_clock(&EngineTest::fake_clock);

    ASSERT_EQ(seq32_init_dll_data(), 1);
    const ISR_SETTINGS settings{1, 1, 1, 1, 1, 1, 2, 1};
    seq32_set_isr_settings(&settings);

    view = plat::register_window(&m_window_tokens[0]);
    dialog = plat::register_window(&m_window_tokens[1]);
    bar = plat::register_window(&m_window_tokens[2]);
    seq32_setup_stop_playback_notification(view, WM_SEQ_STOP_PLAYBACK);
    seq32_setup_stop_recording_notification(view, WM_SEQ_STOP_RECORDING);
    seq32_setup_tempo_change_notification(view, WM_SEQ_TEMPO_CHANGE);
    seq32_setup_key_sig_change_notification(view, WM_SEQ_KEY_SIG_CHANGE);
    seq32_setup_isr_state_change_notification(view, WM_SEQ_ISR_STATE_CHANGE);
    seq32_setup_fg_sync(0, 0, 30);
    seq32_setup_track_led_event_notification(0, 0);
    seq32_setup_track_led_countdown_notification(0, 0, 100);
    seq32_setup_cue_smpte_playback_pointers(view, WM_SEQ_CUE_SMPTE_PLAYBACK_POINTERS);
    seq32_setup_display_smpte_time_notification(bar, WM_SEQ_DISPLAY_SMPTE_TIME);
    seq32_set_smpte_dlg_handle(0);
    for (uint8_t& a : g_audible) a = 0;
    // Cleared last, so a test sees nothing that was posted during the set-up.
    posts.clear();
}

// Playback stops before the ports close, and the engine's data is freed after that. The windows go
// once the engine can no longer need them, and the fake clock is taken out at the end.
void EngineTest::TearDown() {
    seq32_stop_playback();
    seq32_close_midi_input_ports();
    seq32_close_midi_output_ports();
    seq32_shut_down();
    seq32_free_dll_data();
    plat::unregister_window(view);
    plat::unregister_window(dialog);
    plat::unregister_window(bar);
    auto set_clock = reinterpret_cast<void (*)(uint32_t (*)())>(dlsym(sequencer_dll_handle(), "vl16test_set_clock"));
    if (set_clock) set_clock(nullptr);
}

void EngineTest::open_ports(int outputs, bool with_input) {
    MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
    std::memset(block->input_names, 0, sizeof block->input_names);
    std::memset(block->output_names, 0, sizeof block->output_names);
    for (int i = 0; i < outputs; ++i) std::snprintf(block->output_names[i], 32, "Loopback %d", i + 1);
    std::snprintf(block->input_names[0], 32, "%s", with_input ? "Loopback 4" : "Allow No Input");
    ASSERT_EQ(seq32_open_midi_input_ports(), 1);
    ASSERT_EQ(seq32_open_midi_output_ports(), 1);
    ASSERT_EQ(block->open_output_count, outputs);
    outputs_open = outputs;
    // The taps and the read marks are reset together; an old mark against an emptied tap would
    // make collect() skip new messages.
    for (int p = 0; p < plat::LOOPBACK_PORTS; ++p) {
        plat::loopback_tap_clear(p);
        m_seen[p] = 0;
    }
    m_heard.clear();
}

// Loads the tracks and the three song-wide lists, each closed by terminated(). Empty lists become
// tempo 120, 4/4 and key signature 0. Track numbers are bytes, so at most 256 tracks fit.
// Audibility is only noted in g_audible here; init() hands it to the engine, so download() must
// come first.
void EngineTest::download(const std::vector<TrackSpec>& tracks, const std::vector<EVENT32>& tempo_list,
                          const std::vector<EVENT32>& time_sigs, const std::vector<EVENT32>& key_sigs) {
    seq32_init_track_vars();
    for (size_t i = 0; i < tracks.size(); ++i) {
        seq32_set_track_vars(uint8_t(i), &tracks[i].vars);
        const std::vector<EVENT32> events = terminated(tracks[i].events);
        ASSERT_EQ(seq32_alloc_track_ptr(uint8_t(i), events.data(), uint32_t(events.size())), 1);
        g_audible[i] = tracks[i].audible ? 1 : 0;
    }
    const std::vector<EVENT32> tempo = terminated(tempo_list.empty() ? std::vector<EVENT32>{ev(0, 0x70, 0, 0, 120)} : tempo_list);
    const std::vector<TEMPO_TIME> times = tempo_times_of(tempo);
    const std::vector<EVENT32> sigs = terminated(time_sigs.empty() ? std::vector<EVENT32>{ev(0, 0x71, 4, 4, 120)} : time_sigs);
    const std::vector<EVENT32> keys = terminated(key_sigs.empty() ? std::vector<EVENT32>{ev(0, 0x72, 0, 0)} : key_sigs);
    ASSERT_EQ(seq32_set_tempo_event_list(tempo.data(), uint32_t(tempo.size())), 1);
    ASSERT_EQ(seq32_set_tempo_time_list(times.data(), uint32_t(times.size())), 1);
    ASSERT_EQ(seq32_set_time_sig_event_list(sigs.data(), uint32_t(sigs.size())), 1);
    ASSERT_EQ(seq32_set_key_sig_event_list(keys.data(), uint32_t(keys.size())), 1);
}

uint16_t EngineTest::init(uint32_t start_clocks, uint32_t stop, uint8_t record) {
    transport.start_clocks = start_clocks;
    transport.stop_clocks = stop;
    transport.record = record;
    const uint16_t r = seq32_init_playback(&transport, &metronome, &sync);
    seq32_set_track_audibility(g_audible);
    return r;
}

// Reads each tap from where the last call stopped: with 5 messages seen and 8 in the tap, it takes
// indexes 5 to 7. Time and position are those of the collection, and messages found in one call
// are grouped by port, so their order across ports is not kept.
void EngineTest::collect() {
    for (int p = 0; p < plat::LOOPBACK_PORTS; ++p) {
        const std::vector<plat::TappedMessage> tap = plat::loopback_tap_read(p);
        for (size_t i = m_seen[p]; i < tap.size(); ++i)
            m_heard.push_back(Heard{p, tap[i].msg, fake_now.load(), seq32_get_current_play_clocks()});
        m_seen[p] = tap.size();
    }
}

void EngineTest::tick() {
    m_tick();
    collect();
}

// The clock moves before each tick, and a part step counts as a whole one: 10 ms in steps of 4
// makes 3 ticks and 12 ms. A step of 0 would never end.
void EngineTest::run_for(uint32_t duration_ms, uint32_t step_ms) {
    for (uint32_t t = 0; t < duration_ms; t += step_ms) {
        fake_now += step_ms;
        tick();
    }
}

bool EngineTest::run_until(const std::function<bool()>& pred, uint32_t timeout_ms, uint32_t step_ms) {
    for (uint32_t t = 0; t < timeout_ms; t += step_ms) {
        if (pred()) return true;
        fake_now += step_ms;
        tick();
    }
    // Tested once more, since the last tick may have made it true.
    return pred();
}

// The fake clock stands still here; only real time passes between ticks.
bool EngineTest::wait_real(const std::function<bool()>& pred, int timeout_ms) {
    return test::wait_until([&] {
        tick();
        return pred();
    }, timeout_ms);
}

std::vector<Heard> EngineTest::heard_on(int port) const {
    std::vector<Heard> out;
    for (const Heard& h : m_heard)
        if (h.port == port) out.push_back(h);
    return out;
}

std::vector<uint32_t> EngineTest::msgs_on(int port) const {
    std::vector<uint32_t> out;
    for (const Heard& h : heard_on(port)) out.push_back(h.msg);
    return out;
}

std::vector<Heard> EngineTest::notes_on(int port) const {
    std::vector<Heard> out;
    // The velocity sits above bit 15. A note-on with velocity 0 acts as a note-off and is left
    // out: 0x403C90 is kept, 0x003C90 is not.
    for (const Heard& h : heard_on(port))
        if ((h.msg & 0xF0) == 0x90 && (h.msg >> 16) != 0) out.push_back(h);
    return out;
}

}  // namespace enginetest
