// Lateness of the platform's 1 ms periodic timer, and the cost of sending a short
// message on a loopback port.
#include "core/platform/platform_midi.h"
#include "core/platform/platform_timer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// Measures timer lateness and the cost of short sends. For lateness, the timer callback fills a
// log while the benchmark thread sleeps; once the timer is killed, the logs of the runs are joined
// and reduced to percentiles and counts. The callback is the log's one writer, and count tells how
// many entries of ns are filled. The send benchmarks each use their own loopback port id, alone,
// with an input open, or from two threads.
struct LatenessLog {
    std::vector<int64_t> ns;   // reserved up front: the callback must not allocate
    std::atomic<size_t> count{0};
};

void record_lateness(plat::TimerId, void* user) {
    auto* log = static_cast<LatenessLog*>(user);
    const size_t i = log->count.load(std::memory_order_relaxed);
    // Ticks beyond the prepared size are dropped, since growing the vector would allocate in the
    // callback.
    if (i < log->ns.size()) {
        log->ns[i] = plat::timer_tick_lateness_ns();
        // The entry is written before the count is published with release order, so a reader that
        // loads the new count also sees the entry.
        log->count.store(i + 1, std::memory_order_release);
    }
}

double percentile_us(std::vector<int64_t>& v, double p) {
    if (v.empty()) return 0;
    // With 5000 samples, p = 0.5 picks index 2500. The cap keeps p = 1 on the last element.
    // nth_element then reorders v, so callers must not rely on its order afterwards.
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return static_cast<double>(v[k]) / 1000.0;
}

// One iteration runs the timer for state.range(0) ms.
void BM_TimerLateness1ms(benchmark::State& state) {
    const auto run_ms = state.range(0);
    std::vector<int64_t> all;
    uint64_t missed = 0;
    for (auto _ : state) {
        LatenessLog log;
        // A run of 5000 ms at one tick per ms gets 5100 slots, which leaves room for a sleep that
        // overruns a little.
        log.ns.resize(static_cast<size_t>(run_ms) + 100);
        const plat::TimerId id = plat::timer_set_periodic(1, &record_lateness, &log);
        if (id == 0) {
            state.SkipWithError("timer did not start");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(run_ms));
        // The missed ticks are read while the id still belongs to a running timer.
        missed += plat::timer_missed_ticks(id);
        plat::timer_kill(id);
        // Only the filled entries are copied; the zeros left by resize would pull the percentiles
        // down.
        all.insert(all.end(), log.ns.begin(), log.ns.begin() + static_cast<std::ptrdiff_t>(log.count.load()));
    }
    const double max_us = all.empty() ? 0 : static_cast<double>(*std::max_element(all.begin(), all.end())) / 1000.0;
    const auto over_1ms = std::count_if(all.begin(), all.end(), [](int64_t v) { return v > 1'000'000; });
    state.counters["ticks"] = static_cast<double>(all.size());
    state.counters["p50_us"] = percentile_us(all, 0.50);
    state.counters["p99_us"] = percentile_us(all, 0.99);
    state.counters["p999_us"] = percentile_us(all, 0.999);
    state.counters["max_us"] = max_us;
    state.counters["late_over_1ms"] = static_cast<double>(over_1ms);
    state.counters["missed"] = static_cast<double>(missed);
}
// Real time is used because the thread sleeps through the run and uses hardly any CPU time.
BENCHMARK(BM_TimerLateness1ms)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

plat::MidiHandle open_loopback_output(benchmark::State& state, int id) {
    plat::MidiHandle h = 0;
    // The backend is tested first, so with another backend no port is opened and the handle stays
    // 0.
    if (plat::midi_backend_name() != "loopback" || plat::midi_out_open(&h, id) != plat::MIDI_OK)
        state.SkipWithError("needs VORBEL_MIDI_BACKEND=loopback");
    return h;
}

void BM_LoopbackShortSend(benchmark::State& state) {
    const plat::MidiHandle h = open_loopback_output(state, 0);
    if (h == 0) return;
    uint32_t n = 0;
    // Status is in the low byte, then note and velocity: n = 5 sends 0x640590. The mask keeps the
    // note within 0 to 127.
    for (auto _ : state) benchmark::DoNotOptimize(plat::midi_out_short(h, 0x90 | ((n++ & 0x7F) << 8) | (100u << 16)));
    plat::midi_out_close(h);
}
BENCHMARK(BM_LoopbackShortSend);

// The same with an input listening, so each message is also queued for delivery.
void noop_in(plat::MidiHandle, uint32_t, uint32_t, void*) {}

void BM_LoopbackShortSendHeard(benchmark::State& state) {
    const plat::MidiHandle h = open_loopback_output(state, 1);
    if (h == 0) return;
    plat::MidiHandle in = 0;
    plat::midi_in_open(&in, 1, &noop_in, nullptr);
    plat::midi_in_start(in);
    uint32_t n = 0;
    // Here the changing value is in the third byte, for controller 7: n = 5 sends 0x0507B0.
    for (auto _ : state) benchmark::DoNotOptimize(plat::midi_out_short(h, 0xB0 | ((n++ & 0x7F) << 16) | (7u << 8)));
    plat::midi_in_close(in);
    plat::midi_out_close(h);
}
BENCHMARK(BM_LoopbackShortSendHeard);

// Two threads on one port, as the timer and the user-interface thread do.
void BM_LoopbackShortSendTwoThreads(benchmark::State& state) {
    // Static, so both threads see one handle. The threads wait for each other at the start and end
    // of the loop, so thread 0 opens the port before any send and closes it after the last.
    static plat::MidiHandle shared = 0;
    if (state.thread_index() == 0) shared = open_loopback_output(state, 2);
    for (auto _ : state) benchmark::DoNotOptimize(plat::midi_out_short(shared, 0x403C90));
    if (state.thread_index() == 0) plat::midi_out_close(shared);
}
BENCHMARK(BM_LoopbackShortSendTwoThreads)->Threads(2)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a backend already set in the environment.
    setenv("VORBEL_MIDI_BACKEND", "loopback", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
