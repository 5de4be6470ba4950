// Engine data, buffers and the periodic timer.
#include "core/Sequencer32/engine_data.h"

#include "core/platform/platform_timer.h"

#include <cstdlib>
#include <new>

using namespace vlseq;

namespace {

// After each tick every message due up to its time has gone out: an output that writes
// at the messages' places (a file) may write that far.
void timer_proc(plat::TimerId, void*) {
    isr_tick();
    plat::midi_out_sent_until(tick_time_ns());
}

// The three contexts of every track, in one block the timer reads from.
bool alloc_contexts() {
    if (g.tracks[0].current) return true;
    auto* block = static_cast<TrackCtx*>(plat::locked_alloc(sizeof(TrackCtx) * 3 * TRACKS));
    if (!block) return false;
    for (int i = 0; i < TRACKS; ++i) {
        g.tracks[i].current = block + 3 * i;
        g.tracks[i].initial = block + 3 * i + 1;
        g.tracks[i].loop = block + 3 * i + 2;
    }
    return true;
}

void free_contexts() {
    plat::locked_free(g.tracks[0].current);
    for (Track& t : g.tracks) t.current = t.initial = t.loop = nullptr;
}

// The input thread marks itself busy before it looks at the buffer, so once the
// capacity is 0 and it is not busy, nothing writes into the old buffer any more.
void free_recording_buffer() {
    g.recording_capacity.store(0);
    spin_while([] { return g.recorder_busy.load() != 0; });
    g.recorded_count.store(0);
    std::free(g.recording.exchange(nullptr));
}

}  // namespace

VLSEQ_API uint16_t vl16_init_dll_data() {
    set_isr_state(ISR_STATE_STOPPED);
    g.song_transpose.store(0);
    store_isr_settings(ISR_SETTINGS{});

    // A second initialisation reuses the block.
    if (!alloc_contexts()) {
        g.data_ready = false;
        return 0;
    }
    plat::lock_memory(&g, sizeof g);   // where permitted; the timer reads it on every tick

    free_recording_buffer();
    vl16_free_error_buffer();
    g.test_flag.store(0);
    g.playback_error[0] = '\0';

    reset_thru_ring();
    g.thru_on = 1;
    g.thru_led_track = 0;
    g.thru_channel = 0;
    g.thru_port = 0;
    g.thru_transpose = 0;
    g.thru_velocity_offset = 0;
    g.thru_ignore_song_transpose = 0;
    for (int n = 0; n < 128; ++n) g.note_map[n] = uint8_t(n);

    g.outputs_ready.store(0);
    wait_for_timer_idle();
    drop_one_shots();
    std::memset(&g.ports, 0, sizeof g.ports);
    g.data_ready = true;
    return 1;
}

VLSEQ_API void vl16_free_dll_data() {
    g.outputs_ready.store(0);
    wait_for_timer_idle();
    free_contexts();
    free_all_track_events();
    free_all_lists();
    free_recording_buffer();
    g.data_ready = false;
}

VLSEQ_API void vl16_shut_down() {}

VLSEQ_API uint16_t vl16_test1() {
    g.test_flag.store(g.test_flag.load() ^ 1);
    return 0;
}

VLSEQ_API MIDI_PORT_BLOCK* vl16_get_midi_port_ptr() { return &g.ports; }

VLSEQ_API char* vl16_alloc_error_buffer(uint16_t size) {
    char* buffer = size ? static_cast<char*>(std::malloc(size)) : nullptr;
    if (!buffer) return nullptr;
    buffer[0] = '\0';
    g.error_buffer = buffer;
    g.error_buffer_size = size;
    return buffer;
}

VLSEQ_API char* vl16_get_error_buffer() { return g.error_buffer; }

VLSEQ_API void vl16_free_error_buffer() {
    std::free(g.error_buffer);
    g.error_buffer = nullptr;
    g.error_buffer_size = 0;
}

VLSEQ_API const char* vl16_get_isr_error_str() { return g.playback_error; }

VLSEQ_API RECORDING_BUFFER* vl16_alloc_recording_buffer(uint32_t count) {
    free_recording_buffer();
    if (!count || count > UINT32_MAX / sizeof(RECORDING_BUFFER)) return nullptr;
    auto* buffer = static_cast<RECORDING_BUFFER*>(std::calloc(count, sizeof(RECORDING_BUFFER)));
    if (!buffer) return nullptr;
    g.recording.store(buffer);
    g.recording_capacity.store(count);
    return buffer;
}

VLSEQ_API RECORDING_BUFFER* vl16_get_recording_buffer(uint32_t* count) {
    if (count) *count = g.recorded_count.load();
    return g.recording;
}

VLSEQ_API uint16_t vl16_start_timer() {
    if (g.timer_id && !vl16_stop_timer()) return 0;
    plat::TimerCaps caps{};
    if (!plat::timer_get_caps(&caps)) return 0;
    uint16_t& resolution = g.ports.timer_resolution;
    if (resolution < caps.period_min)
        resolution = uint16_t(caps.period_min);
    else if (resolution > caps.period_max)
        resolution = uint16_t(caps.period_max);
    if (!plat::timer_begin_period(resolution)) return 0;
    g.tick_period_ns = int64_t(g.ports.timer_interval) * 1'000'000;   // set before the thread reads it
    const plat::TimerId id = plat::timer_set_periodic(g.ports.timer_interval, timer_proc, nullptr);
    if (!id) {
        plat::timer_end_period(resolution);
        g.tick_period_ns = DEFAULT_TICK_PERIOD_NS;
        return 0;
    }
    g.timer_id = id;
    g.timer_resolution = resolution;
    return 1;
}

VLSEQ_API uint16_t vl16_stop_timer() {
    if (!plat::timer_kill(g.timer_id)) {
        plat::message_box(CAPTION, "Unable to stop timer", plat::BOX_WARNING);
        return 0;
    }
    g.timer_id = 0;
    g.tick_period_ns = DEFAULT_TICK_PERIOD_NS;
    plat::midi_out_sent_until(0);   // no timeline without the timer: such outputs follow the clock
    return plat::timer_end_period(g.timer_resolution) ? 1 : 0;
}
