// The synthesizer core: a libfluidsynth synth fed from a queue of time-stamped
// messages, each applied at the 64-frame block nearest to its sample: for a device, the
// sample its stamp falls on one period later; for a file, the sample of the stamp itself.
#include "core/platform/midi_backend.h"
#include "core/platform/platform_synth.h"

#include "core/platform/fluid_api.h"
#include "core/platform/soundfont_check.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace plat {

namespace {

constexpr int BLOCK = SoftSynth::BLOCK_FRAMES;
constexpr size_t QUEUE_CAPACITY = 4096;  // a power of two
constexpr int64_t STALE_NOTE_NS = 100'000'000;

struct Message {
    int64_t stamp_ns;
    uint16_t len;
    uint8_t data[SoftSynth::MAX_MESSAGE];
};

// A note that waited for the SoundFont, a stalled device or a late renderer would sound
// late and all at once with the others: a note-on stamped well before the place it
// would play at is left out.
bool stale_note(const Message& msg, int64_t played_at_ns) {
    const bool note_on = (msg.data[0] & 0xF0) == 0x90 && msg.len == 3 && msg.data[2] != 0;
    return note_on && msg.stamp_ns < played_at_ns - STALE_NOTE_NS;
}

bool accepted(const uint8_t* data, size_t len) {
    if (data == nullptr || len == 0 || len > SoftSynth::MAX_MESSAGE || data[0] < 0x80) return false;
    if (data[0] == 0xF0) return len >= 2;
    return true;
}

}  // namespace

namespace detail {

void quiet_fluid_message(int, const char*, void*) {}

void quiet_synth_log() {
    if (!load_fluid(nullptr)) return;
    static std::once_flag once;
    std::call_once(once, [] {
        detail::fluid().fluid_set_log_function(FLUID_PANIC, &quiet_fluid_message, nullptr);
        detail::fluid().fluid_set_log_function(FLUID_ERR, &quiet_fluid_message, nullptr);
        detail::fluid().fluid_set_log_function(FLUID_WARN, &quiet_fluid_message, nullptr);
        detail::fluid().fluid_set_log_function(FLUID_INFO, &quiet_fluid_message, nullptr);
        detail::fluid().fluid_set_log_function(FLUID_DBG, &quiet_fluid_message, nullptr);
    });
}

}  // namespace detail

struct SoftSynth::Impl {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    double rate = 48000;
    std::atomic<bool> loaded{false};   // synth and settings are set and stay

    // One sender, one renderer: the sender owns tail, the renderer head.
    std::vector<Message> queue = std::vector<Message>(QUEUE_CAPACITY);
    std::atomic<size_t> head{0}, tail{0};

    // The span of send times the current period plays, and its first frame.
    bool have_window = false;
    int64_t window_start_ns = 0;
    int64_t window_end_ns = 0;
    int64_t period_first_frame = 0;

    int64_t due_frame(int64_t stamp_ns) const {
        const double offset = std::round(static_cast<double>(stamp_ns - window_start_ns) * rate / 1e9);
        return period_first_frame + std::max<int64_t>(0, static_cast<int64_t>(offset));
    }

    // A file's timeline: the time of its frame 0, the synthesizer's frame count then, and
    // the messages taken from the queue and not yet applied, in the order of their stamps.
    int64_t timeline_start_ns = 0;
    int64_t timeline_first_frame = 0;
    std::vector<Message> pending;

    int64_t timeline_ns(int64_t frame) const {
        return timeline_start_ns + std::llround(static_cast<double>(frame) * 1e9 / rate);
    }
    // Moves what was posted into pending; messages of one stamp keep the order they came in.
    void take_posted() {
        size_t h = head.load(std::memory_order_relaxed);
        const size_t t = tail.load(std::memory_order_acquire);
        for (; h != t && pending.size() < pending.capacity(); ++h) {
            const Message& msg = queue[h % QUEUE_CAPACITY];
            const auto later = std::upper_bound(pending.begin(), pending.end(), msg.stamp_ns,
                                                [](int64_t stamp, const Message& m) { return stamp < m.stamp_ns; });
            pending.insert(later, msg);
        }
        head.store(h, std::memory_order_release);
    }

    ~Impl() {
        if (synth) detail::fluid().delete_fluid_synth(synth);
        if (settings) detail::fluid().delete_fluid_settings(settings);
    }
};

SoftSynth::SoftSynth() : m(std::make_unique<Impl>()) {}
SoftSynth::~SoftSynth() = default;

std::unique_ptr<SoftSynth> SoftSynth::make(double sample_rate) {
    std::unique_ptr<SoftSynth> s(new SoftSynth);
    s->m->rate = sample_rate;
    return s;
}

std::unique_ptr<SoftSynth> SoftSynth::create(const std::string& soundfont, double sample_rate, std::string* error) {
    std::unique_ptr<SoftSynth> s = make(sample_rate);
    if (!s->load(soundfont, error)) return nullptr;
    return s;
}

std::string SoftSynth::soundfont_fault(const std::string& soundfont) {
    const std::string fault = detail::soundfont_structure_fault(soundfont);
    return fault.empty() ? fault : "damaged SoundFont " + soundfont + ": " + fault;
}

bool SoftSynth::load(const std::string& soundfont, std::string* error) {
    detail::quiet_synth_log();
    if (!detail::load_fluid(error)) return false;
    if (std::string fault = soundfont_fault(soundfont); !fault.empty()) {
        if (error) *error = fault;
        return false;
    }
    Impl& m = *this->m;
    m.settings = detail::fluid().new_fluid_settings();
    if (!m.settings) {
        if (error) *error = "out of memory";
        return false;
    }
    detail::fluid().fluid_settings_setnum(m.settings, "synth.sample-rate", m.rate);
    detail::fluid().fluid_settings_setnum(m.settings, "synth.gain", 0.4);
    detail::fluid().fluid_settings_setint(m.settings, "synth.cpu-cores", 1);
    // Every call comes from the rendering thread, so the synth needs no lock of its own.
    detail::fluid().fluid_settings_setint(m.settings, "synth.threadsafe-api", 0);
    m.synth = detail::fluid().new_fluid_synth(m.settings);
    if (!m.synth) {
        if (error) *error = "the synthesizer cannot be created";
        return false;
    }
    if (detail::fluid().fluid_synth_sfload(m.synth, soundfont.c_str(), 1) == FLUID_FAILED) {
        if (error) *error = "damaged SoundFont " + soundfont;
        return false;
    }
    m.loaded.store(true, std::memory_order_release);
    return true;
}

bool SoftSynth::loaded() const { return m->loaded.load(std::memory_order_acquire); }

double SoftSynth::sample_rate() const { return m->rate; }
void* SoftSynth::synth_handle() const { return m->synth; }
void* SoftSynth::settings_handle() const { return m->settings; }

bool SoftSynth::post(const uint8_t* data, size_t len, int64_t stamp_ns) {
    if (!accepted(data, len)) return false;
    const size_t tail = m->tail.load(std::memory_order_relaxed);
    if (tail - m->head.load(std::memory_order_acquire) == QUEUE_CAPACITY) return false;
    Message& msg = m->queue[tail % QUEUE_CAPACITY];
    msg.stamp_ns = stamp_ns;
    msg.len = static_cast<uint16_t>(len);
    std::memcpy(msg.data, data, len);
    m->tail.store(tail + 1, std::memory_order_release);
    return true;
}

void SoftSynth::reset() {
    m->head.store(m->tail.load(std::memory_order_acquire), std::memory_order_release);
    if (loaded()) detail::fluid().fluid_synth_system_reset(m->synth);
    m->have_window = false;
    m->pending.clear();
}

void SoftSynth::start_timeline(int64_t start_ns) {
    m->timeline_start_ns = start_ns;
    m->timeline_first_frame = m_rendered;
    // Room for a full queue and as much again waiting for its time: never grown while rendering.
    m->pending.reserve(2 * QUEUE_CAPACITY);
}

bool SoftSynth::take_block(int64_t until_ns) {
    Impl& i = *m;
    i.take_posted();
    const int64_t frame = m_rendered - i.timeline_first_frame;
    // The block takes what falls nearer to its start than to the next block's: it waits
    // until nothing more can come for that.
    const int64_t middle_ns = i.timeline_ns(frame + BLOCK / 2);
    if (until_ns <= middle_ns) return false;
    const int64_t start_ns = i.timeline_ns(frame);
    auto taken = i.pending.begin();
    for (; taken != i.pending.end() && taken->stamp_ns < middle_ns; ++taken)
        if (!stale_note(*taken, start_ns)) apply(taken->data, taken->len);
    i.pending.erase(i.pending.begin(), taken);
    return true;
}

void SoftSynth::begin_period(int frames, int64_t now_ns) {
    Impl& i = *m;
    const auto period_ns = static_cast<int64_t>(std::llround(frames * 1e9 / i.rate));
    const int64_t measured = now_ns - period_ns;
    const int64_t expected = i.window_end_ns;
    // The period's span follows the caller's clock through a slow filter, so that a
    // late or early call does not move the notes; a large jump restarts it.
    const int64_t step = measured - expected;
    if (!i.have_window || std::llabs(step) > std::max<int64_t>(2 * period_ns, 20'000'000))
        i.window_start_ns = measured;
    else
        i.window_start_ns = expected + step / 16;
    i.have_window = true;
    i.window_end_ns = i.window_start_ns + period_ns;
    i.period_first_frame = m_rendered;
}

int SoftSynth::next_chunk(int left) {
    const int phase = static_cast<int>(m_rendered % BLOCK);
    // A block starts: what falls nearer to its start than to the next one goes in now.
    if (phase == 0) apply_due(m_rendered + BLOCK / 2);
    return std::min(left, BLOCK - phase);
}

void SoftSynth::apply_due(int64_t before_frame) {
    Impl& i = *m;
    size_t head = i.head.load(std::memory_order_relaxed);
    const size_t tail = i.tail.load(std::memory_order_acquire);
    for (; head != tail; ++head) {
        const Message& msg = i.queue[head % QUEUE_CAPACITY];
        if (msg.stamp_ns >= i.window_end_ns || i.due_frame(msg.stamp_ns) >= before_frame) break;
        if (!stale_note(msg, i.window_start_ns)) apply(msg.data, msg.len);
    }
    i.head.store(head, std::memory_order_release);
}

void SoftSynth::apply(const uint8_t* d, size_t len) {
    fluid_synth_t* s = m->synth;
    const int ch = d[0] & 0x0F;
    const int a = len > 1 ? d[1] & 0x7F : 0;
    const int b = len > 2 ? d[2] & 0x7F : 0;
    switch (d[0] & 0xF0) {
        case 0x80: detail::fluid().fluid_synth_noteoff(s, ch, a); return;
        case 0x90:
            if (b == 0)
                detail::fluid().fluid_synth_noteoff(s, ch, a);
            else
                detail::fluid().fluid_synth_noteon(s, ch, a, b);
            return;
        case 0xA0: detail::fluid().fluid_synth_key_pressure(s, ch, a, b); return;
        case 0xB0:
            // All Notes Off cuts the sound like All Sounds Off: it is what Panic and
            // stopping send, and a release tail would keep sounding after them.
            if (a == 123 || a == 120)
                detail::fluid().fluid_synth_all_sounds_off(s, ch);
            else
                detail::fluid().fluid_synth_cc(s, ch, a, b);
            return;
        case 0xC0: detail::fluid().fluid_synth_program_change(s, ch, a); return;
        case 0xD0: detail::fluid().fluid_synth_channel_pressure(s, ch, a); return;
        case 0xE0: detail::fluid().fluid_synth_pitch_bend(s, ch, a | (b << 7)); return;
        default: break;
    }
    if (d[0] == 0xF0) {
        size_t body = len - 1;
        if (d[len - 1] == 0xF7) --body;
        detail::fluid().fluid_synth_sysex(s, reinterpret_cast<const char*>(d + 1), static_cast<int>(body), nullptr, nullptr,
                          nullptr, 0);
    } else if (d[0] == 0xFF) {
        detail::fluid().fluid_synth_system_reset(s);
    }
}

void SoftSynth::render(float* left, float* right, int frames, int64_t now_ns) {
    if (!loaded()) {
        // Still loading: silence, and what was sent waits for the SoundFont.
        std::fill(left, left + frames, 0.0f);
        std::fill(right, right + frames, 0.0f);
        return;
    }
    fluid_synth_t* s = m->synth;
    render_period(frames, now_ns, [&](int offset, int count) {
        float* l = left + offset;
        float* r = right + offset;
        std::fill(l, l + count, 0.0f);
        std::fill(r, r + count, 0.0f);
        // No separate effect buffers: reverb and chorus are mixed into the dry output.
        float* fx[4] = {l, r, l, r};
        float* out[2] = {l, r};
        detail::fluid().fluid_synth_process(s, count, 4, fx, 2, out);
    });
}

}  // namespace plat
