// Loopback MIDI: output port N is heard on input port N. For tests and for
// machines without a MIDI system. What goes out is also kept in a per-port tap.
#include "core/platform/midi_backend.h"
#include "core/platform/platform_midi.h"
#include "core/platform/platform_time.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace plat {
namespace detail {
namespace {

// The tap keeps the latest messages of each port; allocated at the first message so
// that sends never allocate afterwards (short messages reuse the slots).
constexpr size_t TAP_CAPACITY = 16384;
// Messages on their way to an open input; further ones are dropped like a full driver buffer.
constexpr size_t QUEUE_CAPACITY = 32768;

// A ring whose valid entries are given by head and count alone, so clearing it keeps the slots and
// their buffers for reuse.
struct Tap {
    std::mutex lock;
    std::vector<TappedMessage> ring;
    size_t head = 0;    // oldest entry
    size_t count = 0;
};

// A short message copied by value, so the sender's buffer may go before the delivery thread runs.
struct Pending {
    uint32_t stamp_ms;
    uint8_t port;
    uint8_t len;
    uint8_t bytes[3];
};

struct Listener {
    MidiInSink sink = nullptr;
    void* ctx = nullptr;
};

// Joins outputs to inputs. sent() runs on the sender's thread: it records the message in the
// port's tap and, if an input listens there, puts it in the one queue the ports share. A single
// delivery thread, alive while an input is open, takes it out and calls the sink. attach and
// detach hold m_control_mutex throughout and take the queue and listener locks inside it, one
// after the other.
class LoopbackBus {
public:
    static LoopbackBus& get() {
        static LoopbackBus* bus = new LoopbackBus;   // never destroyed: see Ports
        return *bus;
    }

    void sent(int port, const uint8_t* data, size_t len, bool is_long, int64_t due_ns) {
        // One clock reading serves the tap entry and the sink's stamp, so their milliseconds
        // agree.
        const int64_t now_ns = monotonic_ns();
        const auto now = static_cast<uint32_t>(now_ns / 1'000'000);
        record(port, data, len, is_long, now_ns, due_ns);
        // Long messages end in the tap. The flag spares senders the queue lock when nobody
        // listens; it can be out of date for a moment, so deliver() checks the sink again.
        if (is_long || !m_listening[port].load(std::memory_order_acquire)) return;
        Pending p{now, static_cast<uint8_t>(port), static_cast<uint8_t>(len), {0, 0, 0}};
        for (size_t i = 0; i < len; ++i) p.bytes[i] = data[i];
        {
            std::lock_guard lock(m_queue_mutex);
            // The queue has no slots until the first attach sizes it. When it is full the new
            // message is dropped and the waiting ones stay.
            if (m_queue.empty() || m_queue_count == QUEUE_CAPACITY) return;
            m_queue[(m_queue_head + m_queue_count) % QUEUE_CAPACITY] = p;
            ++m_queue_count;
        }
        m_queue_cv.notify_one();
    }

    void tap_clear(int port) {
        Tap& t = m_taps[port];
        std::lock_guard lock(t.lock);
        t.head = 0;
        t.count = 0;
    }

    std::vector<TappedMessage> tap_read(int port) {
        Tap& t = m_taps[port];
        std::lock_guard lock(t.lock);
        std::vector<TappedMessage> out;
        out.reserve(t.count);
        // Oldest first: with head 16383 and count 2 this reads slots 16383 and 0.
        for (size_t i = 0; i < t.count; ++i) out.push_back(t.ring[(t.head + i) % TAP_CAPACITY]);
        return out;
    }

    void attach(int port, MidiInSink sink, void* ctx) {
        std::lock_guard control(m_control_mutex);
        // The first input starts the thread. m_stop must be false before that, because the last
        // detach left it true and deliver() would return at once; resetting head and count
        // discards what earlier inputs left undelivered.
        if (m_listener_count++ == 0) {
            {
                std::lock_guard lock(m_queue_mutex);
                if (m_queue.empty()) m_queue.resize(QUEUE_CAPACITY);
                m_queue_head = 0;
                m_queue_count = 0;
                m_stop = false;
            }
            try {
                m_thread = std::thread([this] { deliver(); });
            } catch (...) {
                // The destructor of a LoopbackIn whose constructor throws does not run, so no
                // detach would take this count back, and the next attach would start no thread.
                --m_listener_count;
                throw;
            }
        }
        {
            std::lock_guard lock(m_listeners_mutex);
            m_listeners[port] = Listener{sink, ctx};
        }
        // Set last, so that a sender seeing true finds the listener already in place.
        m_listening[port].store(true, std::memory_order_release);
    }

    // Reverses attach: senders are turned away first, then the slot is emptied, and messages still
    // queued for the port meet a null sink. A sink must not close an input itself, as its own
    // thread holds the lock this waits for.
    void detach(int port) {
        std::lock_guard control(m_control_mutex);
        m_listening[port].store(false, std::memory_order_release);
        {
            std::lock_guard lock(m_listeners_mutex);   // waits for a callback in progress
            m_listeners[port] = Listener{};
        }
        if (--m_listener_count == 0) {
            {
                std::lock_guard lock(m_queue_mutex);
                // Changed under the queue mutex, or the thread could miss it between testing its
                // condition and going to sleep. The join comes after the unlock because deliver()
                // needs that mutex to wake.
                m_stop = true;
            }
            m_queue_cv.notify_one();
            m_thread.join();
        }
    }

private:
    void record(int port, const uint8_t* data, size_t len, bool is_long, int64_t now_ns, int64_t due_ns) {
        Tap& t = m_taps[port];
        std::lock_guard lock(t.lock);
        if (t.ring.empty()) t.ring.resize(TAP_CAPACITY);
        // Found before head moves. In a full ring this is the oldest slot: head 5 and count 16384
        // give 16389 % 16384 = 5, and head then becomes 6.
        TappedMessage& m = t.ring[(t.head + t.count) % TAP_CAPACITY];
        if (t.count == TAP_CAPACITY)
            t.head = (t.head + 1) % TAP_CAPACITY;   // full: the oldest goes
        else
            ++t.count;
        m.time_ns = now_ns;
        m.due_ns = due_ns;
        m.time_ms = static_cast<uint32_t>(now_ns / 1'000'000);
        if (is_long) {
            m.msg = 0;
            m.data.assign(data, data + len);
        } else {
            m.msg = 0;
            // The status goes into the lowest byte: 90 3C 64 becomes 0x643C90. data is then
            // cleared, since the slot may still hold an older long message.
            for (size_t i = 0; i < len; ++i) m.msg |= static_cast<uint32_t>(data[i]) << (8 * i);
            m.data.clear();
        }
    }

    void deliver() {
        for (;;) {
            Pending p;
            {
                std::unique_lock lock(m_queue_mutex);
                m_queue_cv.wait(lock, [this] { return m_stop || m_queue_count > 0; });
                // Stopping comes before messages still queued; they are not played out.
                if (m_stop) return;
                p = m_queue[m_queue_head];
                m_queue_head = (m_queue_head + 1) % QUEUE_CAPACITY;
                --m_queue_count;
            }
            // The queue lock is already released, so a slow sink does not hold up senders.
            std::lock_guard lock(m_listeners_mutex);
            const Listener& l = m_listeners[p.port];
            if (l.sink) l.sink(l.ctx, p.bytes, p.len, p.stamp_ms);
        }
    }

    Tap m_taps[LOOPBACK_PORTS];

    std::mutex m_control_mutex;   // attach and detach
    int m_listener_count = 0;     // guarded by m_control_mutex
    std::thread m_thread;         // guarded by m_control_mutex

    std::mutex m_listeners_mutex;   // held while a sink runs
    Listener m_listeners[LOOPBACK_PORTS];
    // Tells senders, without a lock, whether the port has a listener.
    std::atomic<bool> m_listening[LOOPBACK_PORTS] = {};

    std::mutex m_queue_mutex;
    std::condition_variable m_queue_cv;
    std::vector<Pending> m_queue;   // ring of QUEUE_CAPACITY
    size_t m_queue_head = 0;
    size_t m_queue_count = 0;
    bool m_stop = false;
};

class LoopbackOut : public MidiOutPort {
public:
    explicit LoopbackOut(int port) : m_port(port) {}
    bool send(const uint8_t* data, size_t len, int64_t due_ns) override {
        // A sysex start makes even a message of three bytes or fewer long. len must be at least 1,
        // as data[0] is read.
        const bool is_long = len > 3 || data[0] == 0xF0;
        LoopbackBus::get().sent(m_port, data, len, is_long, due_ns);
        return true;
    }

private:
    int m_port;
};

class LoopbackIn : public MidiInPort {
public:
    LoopbackIn(int port, MidiInSink sink, void* ctx) : m_port(port) { LoopbackBus::get().attach(port, sink, ctx); }
    ~LoopbackIn() override { LoopbackBus::get().detach(m_port); }

private:
    int m_port;
};

std::string port_name(int port) { return "Loopback " + std::to_string(port + 1); }

// Compares whole names, so "Loopback 1" is port 0 and cannot match a longer number; -1 for an
// unknown name.
int port_of(const std::string& device) {
    for (int i = 0; i < LOOPBACK_PORTS; ++i)
        if (device == port_name(i)) return i;
    return -1;
}

class LoopbackBackend : public MidiBackend {
public:
    std::string name() const override { return "loopback"; }
    std::vector<std::string> outputs() override { return names(); }
    std::vector<std::string> inputs() override { return names(); }

    std::unique_ptr<MidiOutPort> open_output(const std::string& device, int* result) override {
        const int port = port_of(device);
        *result = port < 0 ? MIDI_BAD_DEVICE_ID : MIDI_OK;
        return port < 0 ? nullptr : std::make_unique<LoopbackOut>(port);
    }

    std::unique_ptr<MidiInPort> open_input(const std::string& device, MidiInSink sink, void* ctx,
                                           int* result) override {
        const int port = port_of(device);
        *result = port < 0 ? MIDI_BAD_DEVICE_ID : MIDI_OK;
        if (port < 0) return nullptr;
        try {
            return std::make_unique<LoopbackIn>(port, sink, ctx);
        } catch (const std::exception&) {   // no delivery thread
            *result = MIDI_NO_MEMORY;
            return nullptr;
        }
    }

    bool loops_back(const std::string& input, const std::string& output) const override {
        // Two unknown names both give -1, so the first test keeps them from counting as a loop.
        return port_of(input) >= 0 && port_of(input) == port_of(output);
    }

private:
    static std::vector<std::string> names() {
        std::vector<std::string> v;
        for (int i = 0; i < LOOPBACK_PORTS; ++i) v.push_back(port_name(i));
        return v;
    }
};

// The bus indexes its arrays unchecked, so the public functions below test the port here first.
bool valid_port(int port) { return port >= 0 && port < LOOPBACK_PORTS; }

}  // namespace

std::unique_ptr<MidiBackend> make_loopback_backend() { return std::make_unique<LoopbackBackend>(); }

}  // namespace detail

void loopback_tap_clear(int port) {
    if (detail::valid_port(port)) detail::LoopbackBus::get().tap_clear(port);
}

std::vector<TappedMessage> loopback_tap_read(int port) {
    if (!detail::valid_port(port)) return {};
    return detail::LoopbackBus::get().tap_read(port);
}

// Takes the path of a sent message, tap included, with due time 0. The status byte decides the
// length: 0x0005C0 goes out as the two bytes C0 05.
void loopback_inject(int port, uint32_t msg) {
    if (!detail::valid_port(port)) return;
    const uint8_t bytes[3] = {static_cast<uint8_t>(msg), static_cast<uint8_t>(msg >> 8),
                              static_cast<uint8_t>(msg >> 16)};
    const size_t len = detail::short_message_length(bytes[0]);
    if (len == 0) return;
    detail::LoopbackBus::get().sent(port, bytes, len, false, 0);
}

// Reaches the tap only, because sent() queues no long messages for inputs.
void loopback_inject_long(int port, const uint8_t* data, size_t len) {
    if (!detail::valid_port(port) || data == nullptr || len == 0) return;
    detail::LoopbackBus::get().sent(port, data, len, true, 0);
}

}  // namespace plat
