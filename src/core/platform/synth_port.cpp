// The built-in synthesizer as a MIDI output port: a SoftSynth rendered by one of
// libfluidsynth's audio drivers, or by its own thread into fluidsynth's file renderer
// for the "file" driver, each message at the place of the time it is due.
#include "core/platform/midi_backend.h"
#include "core/platform/platform_midi.h"
#include "core/platform/platform_synth.h"
#include "core/platform/platform_time.h"

#include <alsa/asoundlib.h>
#include "core/platform/fluid_api.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace plat {

namespace {

constexpr double SAMPLE_RATE = 48000;
// 128 frames in 3 periods: under 10 ms of output latency at 48 kHz.
constexpr int PERIOD_FRAMES = 128;
constexpr int PERIODS = 3;
// How often the file's renderer looks for what it may write.
constexpr auto FILE_WAKE = std::chrono::milliseconds(5);
// Without a sender's timeline the file follows the clock this far behind, so that a
// message stamped as it is sent is queued before the file reaches its place.
constexpr int64_t FILE_CLOCK_LAG_NS = 50'000'000;

std::mutex g_options_mutex;
SynthOptions g_options;
std::atomic<int64_t> g_file_start_ns{0};
std::string g_last_failure;   // guarded by g_options_mutex

bool file_exists(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

// The loads under way behind openings, and the last one's failure.
class LoadTracker {
public:
    static LoadTracker& get() {
        static LoadTracker* tracker = new LoadTracker;   // never destroyed: loads may end at exit
        return *tracker;
    }
    // Runs the body on a thread of its own, its load under way until the body calls end().
    template <class BODY>
    std::thread start(BODY&& body) {
        {
            std::lock_guard lock(m_mutex);
            ++m_running;
        }
        try {
            return std::thread(std::forward<BODY>(body));
        } catch (...) {
            end({});
            throw;
        }
    }
    void end(const std::string& failure) {
        {
            std::lock_guard lock(m_mutex);
            --m_running;
            if (!failure.empty()) m_failure = failure;
        }
        m_changed.notify_all();
    }
    bool running() {
        std::lock_guard lock(m_mutex);
        return m_running > 0;
    }
    void wait() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_running == 0; });
    }
    std::string take_failure() {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_failure, {});
    }
    void hold(bool on) {
        {
            std::lock_guard lock(m_mutex);
            m_held = on;
        }
        m_changed.notify_all();
    }
    void wait_unheld() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_held; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_running = 0;
    bool m_held = false;
    std::string m_failure;
};

// Loads the SoundFont unless the synthesizer has it: "" or why it failed.
std::string load_unless_loaded(SoftSynth& synth, const std::string& soundfont) {
    LoadTracker::get().wait_unheld();
    std::string error;
    if (!synth.loaded() && !synth.load(soundfont, &error)) return error.empty() ? "damaged SoundFont " + soundfont : error;
    return {};
}

// The "file" driver: fluidsynth's file renderer, fed by this thread once the SoundFont
// is loaded, so that the file starts with it. Frame i of the file is i frames after that
// start, and each message goes in at the frame of the time it is due: the file is
// written only as far as the sender's timeline is complete, so a sender held back by a
// busy machine never finds the file past its messages' places (it lags the clock then).
class FileAudio {
public:
    FileAudio(SoftSynth* synth, std::string soundfont, std::string file_name)
        : m_synth(synth), m_soundfont(std::move(soundfont)), m_file_name(std::move(file_name)) {
        m_thread = LoadTracker::get().start([this] { run(); });
    }
    ~FileAudio() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
        if (m_renderer) detail::fluid().delete_fluid_file_renderer(m_renderer);   // completes the file
    }

private:
    void run() {
        std::string failure = load_unless_loaded(*m_synth, m_soundfont);
        if (failure.empty()) {
            auto* settings = static_cast<fluid_settings_t*>(m_synth->settings_handle());
            detail::fluid().fluid_settings_setstr(settings, "audio.file.name", m_file_name.c_str());
            detail::fluid().fluid_settings_setstr(settings, "audio.file.type", "wav");
            detail::fluid().fluid_settings_setint(settings, "audio.period-size", SoftSynth::BLOCK_FRAMES);
            m_renderer = detail::fluid().new_fluid_file_renderer(static_cast<fluid_synth_t*>(m_synth->synth_handle()));
            if (!m_renderer) failure = "cannot write " + m_file_name;
        }
        // The file's first frame is now: a wait for the load ends here.
        if (m_renderer) {
            const int64_t start = monotonic_ns();
            m_synth->start_timeline(start);
            g_file_start_ns.store(start);
        }
        LoadTracker::get().end(failure);
        if (!m_renderer) return;
        const auto block = [this] { detail::fluid().fluid_file_renderer_process_block(m_renderer); };
        std::unique_lock lock(m_mutex);
        while (!m_wake.wait_for(lock, FILE_WAKE, [this] { return m_stop; })) {
            lock.unlock();
            const int64_t timeline = detail::timeline_sent_until();
            m_synth->render_until(timeline ? timeline : monotonic_ns() - FILE_CLOCK_LAG_NS, block);
            lock.lock();
        }
        // The port is closing: everything has been sent, and the file ends now.
        m_synth->render_until(monotonic_ns(), block);
    }

    SoftSynth* m_synth;
    std::string m_soundfont;
    std::string m_file_name;
    fluid_file_renderer_t* m_renderer = nullptr;   // set by the thread before it renders
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

// The SoundFont last loaded, kept when its port closes so that opening the port again
// (MIDI Devices) does not load it again, and loads whose port closed before they
// ended: they finish on their own thread, which the next opening or the exit joins.
class SynthStore {
public:
    static SynthStore& get() {
        static SynthStore* store = new SynthStore;   // never destroyed: see Ports
        return *store;
    }

    // A loaded synthesizer for this SoundFont and rate, or nullptr.
    std::unique_ptr<SoftSynth> take(const std::string& soundfont, double rate) {
        join_loads();
        std::lock_guard lock(m_mutex);
        if (!m_idle || m_idle_soundfont != soundfont || m_idle->sample_rate() != rate) return nullptr;
        return std::move(m_idle);
    }

    void keep(std::unique_ptr<SoftSynth> synth, const std::string& soundfont) {
        if (!synth || !synth->loaded()) return;
        synth->reset();
        std::lock_guard lock(m_mutex);
        m_idle = std::move(synth);
        m_idle_soundfont = soundfont;
    }

    void adopt(std::thread load, std::unique_ptr<SoftSynth> synth, const std::string& soundfont) {
        std::lock_guard lock(m_mutex);
        m_loads.push_back({std::move(load), std::move(synth), soundfont});
    }

    void join_loads() {
        std::vector<Load> loads;
        {
            std::lock_guard lock(m_mutex);
            loads.swap(m_loads);
        }
        for (Load& l : loads) {
            l.thread.join();
            keep(std::move(l.synth), l.soundfont);
        }
    }

private:
    struct Load {
        std::thread thread;
        std::unique_ptr<SoftSynth> synth;
        std::string soundfont;
    };
    std::mutex m_mutex;
    std::unique_ptr<SoftSynth> m_idle;
    std::string m_idle_soundfont;
    std::vector<Load> m_loads;
};

class SynthOut : public detail::MidiOutPort {
public:
    ~SynthOut() override {
        // The driver's thread is gone once it is deleted; only then the synth goes.
        if (m_driver) detail::fluid().delete_fluid_audio_driver(m_driver);
        m_file.reset();
        if (m_driver_settings) detail::fluid().delete_fluid_settings(m_driver_settings);
        if (m_load.joinable())
            SynthStore::get().adopt(std::move(m_load), std::move(m_synth), m_soundfont);
        else
            SynthStore::get().keep(std::move(m_synth), m_soundfont);
    }

    // Loads on a thread of its own: a large SoundFont takes seconds, which the window
    // cannot wait for. What is sent meanwhile waits in the queue.
    void load_in_background() {
        m_load = LoadTracker::get().start([synth = m_synth.get(), soundfont = m_soundfont] {
            LoadTracker::get().end(load_unless_loaded(*synth, soundfont));
        });
    }

    // A device plays each message one period after it was sent; a file takes it at the time
    // it is due.
    bool send(const uint8_t* data, size_t len, int64_t due_ns) override {
        return m_synth->post(data, len, m_file && due_ns ? due_ns : monotonic_ns());
    }

    static int render(void* self, int len, int, float*[], int nout, float* out[]) {
        auto* port = static_cast<SynthOut*>(self);
        SoftSynth* synth = port->m_live.load(std::memory_order_acquire);
        if (synth && nout >= 2) synth->render(out[0], out[1], len, monotonic_ns());
        return FLUID_OK;
    }

    fluid_settings_t* m_driver_settings = nullptr;
    fluid_audio_driver_t* m_driver = nullptr;
    std::unique_ptr<SoftSynth> m_synth;
    std::string m_soundfont;
    std::atomic<SoftSynth*> m_live{nullptr};   // what the driver renders
    std::unique_ptr<FileAudio> m_file;
    std::thread m_load;
};

void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

bool driver_built_in(fluid_settings_t* settings, const std::string& name) {
    struct Found {
        const std::string* name;
        bool found = false;
    } found{&name};
    detail::fluid().fluid_settings_foreach_option(settings, "audio.driver", &found, [](void* data, const char*, const char* option) {
        auto* f = static_cast<Found*>(data);
        if (*f->name == option) f->found = true;
    });
    return found.found;
}

// Opens the forced driver, or the first of the list that opens. The rate the driver
// runs at is left in the settings' "synth.sample-rate".
bool open_audio(SynthOut& port, const std::string& forced, std::string* reason) {
    fluid_settings_t* s = detail::fluid().new_fluid_settings();
    if (!s) {
        *reason = "out of memory";
        return false;
    }
    port.m_driver_settings = s;
    std::vector<std::string> names(std::begin(SYNTH_AUDIO_DRIVERS), std::end(SYNTH_AUDIO_DRIVERS));
    if (!forced.empty()) names = {forced};
    std::string tried;
    for (const std::string& name : names) {
        if (!driver_built_in(s, name)) {
            if (forced.empty()) continue;
            *reason = "audio driver \"" + name + "\" is not available";
            return false;
        }
        tried += (tried.empty() ? "" : ", ") + name;
        // A JACK client would start a server of its own when none runs.
        if (name == "jack" && !detail::jack_server_runs()) continue;
        detail::fluid().fluid_settings_setstr(s, "audio.driver", name.c_str());
        detail::fluid().fluid_settings_setnum(s, "synth.sample-rate", SAMPLE_RATE);
        detail::fluid().fluid_settings_setint(s, "audio.period-size", PERIOD_FRAMES);
        detail::fluid().fluid_settings_setint(s, "audio.periods", PERIODS);
        detail::fluid().fluid_settings_setstr(s, "audio.jack.id", "VORBEL Rozavediradi");
        detail::fluid().fluid_settings_setint(s, "audio.jack.autoconnect", 1);
        detail::fluid().fluid_settings_setstr(s, "audio.pulseaudio.media-role", "music");
        // alsa-lib prints why a device is missing; the reason goes into the error report.
        if (name == "alsa") snd_lib_error_set_handler(&quiet_alsa);
        port.m_driver = detail::fluid().new_fluid_audio_driver2(s, &SynthOut::render, &port);
        if (name == "alsa") snd_lib_error_set_handler(nullptr);
        if (port.m_driver) return true;
    }
    *reason = "no audio device (tried " + (tried.empty() ? std::string("none") : tried) + ")";
    return false;
}

}  // namespace

void synth_configure(const SynthOptions& options) {
    std::lock_guard lock(g_options_mutex);
    g_options = options;
}

SynthOptions synth_options() {
    std::lock_guard lock(g_options_mutex);
    return g_options;
}

bool synth_port_offered() { return detail::synth_listed(); }

std::vector<std::string> synth_default_soundfonts() {
    return {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
            "/usr/share/sounds/sf2/TimGM6mb.sf2"};
}

bool synth_loading() { return LoadTracker::get().running(); }
void synth_wait_loaded() { LoadTracker::get().wait(); }
std::string synth_take_load_failure() { return LoadTracker::get().take_failure(); }
void synth_hold_loads(bool hold) { LoadTracker::get().hold(hold); }
int64_t synth_file_start_ns() { return g_file_start_ns.load(); }

std::string synth_last_failure() {
    std::lock_guard lock(g_options_mutex);
    return g_last_failure;
}

std::string synth_find_soundfont(const SynthOptions& options) {
    if (!options.soundfont.empty() && file_exists(options.soundfont)) return options.soundfont;
    for (const std::string& path : options.fallbacks)
        if (file_exists(path)) return path;
    return {};
}

namespace detail {

bool synth_listed() {
    const char* env = std::getenv("VORBEL_SYNTH");
    return !(env && std::strcmp(env, "off") == 0);
}

namespace {

std::unique_ptr<MidiOutPort> open_synth(int* result, std::string* reason) {
    quiet_synth_log();
    const SynthOptions options = synth_options();
    *result = MIDI_NO_DEVICE;
    if (!detail::load_fluid(reason)) return nullptr;
    const std::string soundfont = synth_find_soundfont(options);
    if (!options.soundfont.empty() && soundfont != options.soundfont) {
        open_notes().missing_soundfont = options.soundfont;
        open_notes().used_soundfont = soundfont;
    }
    if (soundfont.empty()) {
        *reason = "no SoundFont found";
        return nullptr;
    }
    if (std::string fault = SoftSynth::soundfont_fault(soundfont); !fault.empty()) {
        *reason = fault;
        *result = MIDI_ERROR;
        return nullptr;
    }
    auto port = std::make_unique<SynthOut>();
    port->m_soundfont = soundfont;
    const bool to_file = options.audio_driver == "file";
    if (to_file && options.file_name.empty()) {
        *reason = "the audio driver \"file\" has no file to write to";
        *result = MIDI_ERROR;
        return nullptr;
    }
    double rate = SAMPLE_RATE;
    if (!to_file) {
        if (!open_audio(*port, options.audio_driver, reason)) return nullptr;
        detail::fluid().fluid_settings_getnum(port->m_driver_settings, "synth.sample-rate", &rate);
    }
    port->m_synth = SynthStore::get().take(soundfont, rate);
    // The file renderer renders whole 64-frame blocks: a synthesizer a device left
    // between two blocks is not taken for it.
    if (to_file && port->m_synth && port->m_synth->frames_rendered() % SoftSynth::BLOCK_FRAMES != 0) port->m_synth.reset();
    if (to_file) {
        if (!port->m_synth) port->m_synth = SoftSynth::make(rate);
        try {
            port->m_file = std::make_unique<FileAudio>(port->m_synth.get(), soundfont, options.file_name);
        } catch (const std::exception&) {
            *reason = "no thread to load the SoundFont";
            *result = MIDI_NO_MEMORY;
            return nullptr;
        }
    } else if (!port->m_synth) {
        port->m_synth = SoftSynth::make(rate);
        try {
            port->load_in_background();
        } catch (const std::exception&) {
            *reason = "no thread to load the SoundFont";
            *result = MIDI_NO_MEMORY;
            return nullptr;
        }
    }
    port->m_live.store(port->m_synth.get(), std::memory_order_release);
    *result = MIDI_OK;
    return port;
}

}  // namespace

std::unique_ptr<MidiOutPort> open_synth_output(int* result, std::string* reason) {
    std::unique_ptr<MidiOutPort> port = open_synth(result, reason);
    std::lock_guard lock(g_options_mutex);
    g_last_failure = port ? std::string() : *reason;
    return port;
}

void join_synth_loads() { SynthStore::get().join_loads(); }

}  // namespace detail

}  // namespace plat
