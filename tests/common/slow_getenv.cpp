// Preloaded into the program by tools/start-tally.sh (SLOW_GETENV). A thread other than
// the main one reads the environment slowly, as one preempted there on a busy machine
// does; a change of the environment meanwhile (setenv, unsetenv, putenv), which in half
// of all environments moves its table and frees the old one under the reader, ends the
// program at once, saying so, instead of crashing it one time in many.
#include <dlfcn.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<int> g_reading{0};   // threads other than the main one inside getenv

char* find(char** table, const char* name) {
    const size_t length = std::strlen(name);
    for (char** entry = table; *entry != nullptr; ++entry)
        if (std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '=') return *entry + length + 1;
    return nullptr;
}

void refuse_change(const char* what, const char* name) {
    if (g_reading.load() == 0) return;
    std::fprintf(stderr, "the environment changed (%s %s) while another thread read it\n", what, name ? name : "");
    std::abort();
}

template <class FN>
FN next(const char* symbol) {
    return reinterpret_cast<FN>(dlsym(RTLD_NEXT, symbol));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) char* getenv(const char* name) {
    if (environ == nullptr || name == nullptr || *name == '\0') return nullptr;
    if (syscall(SYS_gettid) == getpid()) return find(environ, name);
    g_reading.fetch_add(1);
    char** table = environ;
    const timespec moment{0, 20'000'000};
    nanosleep(&moment, nullptr);
    char* value = find(table, name);
    g_reading.fetch_sub(1);
    return value;
}

extern "C" __attribute__((visibility("default"))) int setenv(const char* name, const char* value, int overwrite) {
    // Setting what is set already, without overwriting it, changes nothing.
    if (overwrite || name == nullptr || environ == nullptr || find(environ, name) == nullptr)
        refuse_change("setenv", name);
    return next<int (*)(const char*, const char*, int)>("setenv")(name, value, overwrite);
}

extern "C" __attribute__((visibility("default"))) int unsetenv(const char* name) {
    if (name == nullptr || environ == nullptr || find(environ, name) != nullptr) refuse_change("unsetenv", name);
    return next<int (*)(const char*)>("unsetenv")(name);
}

extern "C" __attribute__((visibility("default"))) int putenv(char* entry) {
    refuse_change("putenv", entry);
    return next<int (*)(char*)>("putenv")(entry);
}
