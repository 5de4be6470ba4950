// RealtimeKit over the system D-Bus: desktops that run it grant real-time scheduling
// to a thread without the user holding an rtprio limit. libsystemd's sd-bus is loaded
// at run time, so the program neither links it nor needs it.
#include "core/platform/realtime_kit.h"

#include <dlfcn.h>
#include <sys/resource.h>

#include <cstdint>

namespace plat::detail {
namespace {

struct sd_bus;
struct sd_bus_message;
// The library fills this in through a pointer, so the order and types of the fields must match its
// own declaration.
struct sd_bus_error {
    const char* name;
    const char* message;
    int need_free;
};

using open_system_fn = int (*)(sd_bus**);
using call_method_fn = int (*)(sd_bus*, const char*, const char*, const char*, const char*, sd_bus_error*,
                               sd_bus_message**, const char*, ...);
using get_property_fn = int (*)(sd_bus*, const char*, const char*, const char*, const char*, sd_bus_error*, char,
                                void*);
using set_timeout_fn = int (*)(sd_bus*, uint64_t);
using message_unref_fn = sd_bus_message* (*)(sd_bus_message*);
using bus_unref_fn = sd_bus* (*)(sd_bus*);
using error_free_fn = void (*)(sd_bus_error*);

constexpr const char* SERVICE = "org.freedesktop.RealtimeKit1";
constexpr const char* PATH = "/org/freedesktop/RealtimeKit1";
constexpr uint64_t CALL_TIMEOUT_US = 1'000'000;   // a missing service must not hold up the timer for long

// Owns the library handle. The function pointers are valid only while the handle is open, so
// whatever they created must be released before this object goes.
struct SdBus {
    void* lib = nullptr;
    open_system_fn open_system = nullptr;
    call_method_fn call_method = nullptr;
    get_property_fn get_property = nullptr;
    set_timeout_fn set_timeout = nullptr;   // optional: older libsystemd lacks it
    message_unref_fn message_unref = nullptr;
    bus_unref_fn bus_unref = nullptr;
    error_free_fn error_free = nullptr;

    bool load() {
        lib = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return false;
        open_system = reinterpret_cast<open_system_fn>(dlsym(lib, "sd_bus_open_system"));
        call_method = reinterpret_cast<call_method_fn>(dlsym(lib, "sd_bus_call_method"));
        get_property = reinterpret_cast<get_property_fn>(dlsym(lib, "sd_bus_get_property_trivial"));
        set_timeout = reinterpret_cast<set_timeout_fn>(dlsym(lib, "sd_bus_set_method_call_timeout"));
        message_unref = reinterpret_cast<message_unref_fn>(dlsym(lib, "sd_bus_message_unref"));
        bus_unref = reinterpret_cast<bus_unref_fn>(dlsym(lib, "sd_bus_flush_close_unref"));
        error_free = reinterpret_cast<error_free_fn>(dlsym(lib, "sd_bus_error_free"));
        // set_timeout is left out of this test, so its absence does not fail the load. After a
        // false return the handle may still be open, and the destructor closes it.
        return open_system && call_method && get_property && message_unref && bus_unref && error_free;
    }
    ~SdBus() {
        if (lib) dlclose(lib);
    }
};

// A connection to the system bus with RealtimeKit's two calls.
class Kit {
public:
    Kit() {
        // The order matters: open_system may be called only once load() has succeeded. Any failure
        // leaves m_conn null, which property() and call() turn into false.
        if (m_bus.load() && m_bus.open_system(&m_conn) >= 0 && m_conn && m_bus.set_timeout)
            m_bus.set_timeout(m_conn, CALL_TIMEOUT_US);
    }
    ~Kit() {
        // This body runs before the members are destroyed, so the connection is closed while the
        // library's code is still mapped.
        if (m_conn) m_bus.bus_unref(m_conn);
    }
    // A copy would release the same connection and library handle a second time.
    Kit(const Kit&) = delete;
    Kit& operator=(const Kit&) = delete;

    bool property(const char* name, int32_t* value) {
        if (!m_conn) return false;
        sd_bus_error error{nullptr, nullptr, 0};
        // The 'i' is D-Bus's signed 32-bit integer, so the library stores exactly four bytes
        // through value.
        const bool ok = m_bus.get_property(m_conn, SERVICE, PATH, SERVICE, name, &error, 'i', value) >= 0;
        m_bus.error_free(&error);
        return ok;
    }
    // The last two arguments go through a C variadic call, where types alone tells the library how
    // to read them: "t" takes the 64-bit tid, and Arg must match the second letter, uint32_t for
    // "u" or int32_t for "i".
    template <class Arg>
    bool call(const char* method, const char* types, uint64_t tid, Arg arg) {
        if (!m_conn) return false;
        sd_bus_error error{nullptr, nullptr, 0};
        sd_bus_message* reply = nullptr;
        const bool ok = m_bus.call_method(m_conn, SERVICE, PATH, SERVICE, method, &error, &reply, types, tid, arg) >= 0;
        if (reply) m_bus.message_unref(reply);
        m_bus.error_free(&error);
        return ok;
    }

private:
    SdBus m_bus;
    sd_bus* m_conn = nullptr;
};

}  // namespace

int rtkit_make_realtime(uint64_t tid, int priority) {
    Kit kit;
    int32_t max = 0;
    if (!kit.property("MaxRealtimePriority", &max) || max < 1) return 0;
    // RealtimeKit refuses a process that could run real-time without a CPU-time limit.
    rlimit rt{};
    if (getrlimit(RLIMIT_RTTIME, &rt) != 0) return 0;
    // A hard limit already at or below the cap is kept. Lowering it affects the whole process,
    // lasts even if the request below is refused, and cannot be undone without privilege.
    if (rt.rlim_max == RLIM_INFINITY || rt.rlim_max > RTKIT_RTTIME_US) {
        rt.rlim_cur = rt.rlim_max = RTKIT_RTTIME_US;
        if (setrlimit(RLIMIT_RTTIME, &rt) != 0) return 0;
    }
    // Asking for 50 where the service allows 20 requests and returns 20; asking for 10 stays 10.
    const uint32_t granted = static_cast<uint32_t>(priority < max ? priority : max);
    return kit.call<uint32_t>("MakeThreadRealtime", "tu", tid, granted) ? static_cast<int>(granted) : 0;
}

int rtkit_make_high_priority(uint64_t tid, int nice) {
    Kit kit;
    int32_t min = 0;
    if (!kit.property("MinNiceLevel", &min)) return 0;
    // Lower nice values are stronger, so the larger one is the permitted one: -15 against a
    // minimum of -11 gives -11, while -5 stays -5.
    const int32_t granted = nice > min ? nice : min;
    return kit.call<int32_t>("MakeThreadHighPriority", "ti", tid, granted) ? granted : 0;
}

}  // namespace plat::detail
