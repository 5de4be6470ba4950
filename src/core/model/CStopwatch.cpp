/*
 * Turns the platform's performance counter into seconds and stamps log text with the time since
 * the last lap or line and since the start.
 */
#include "core/model/CStopwatch.h"

#include "core/platform/platform_time.h"

#include <cstdio>
#include <vector>

CStopwatch::CStopwatch() {
    const auto f = plat::perf_frequency();
    // A frequency of zero or less is replaced by 1.0, so now() never divides by zero.
    frequency = f > 0 ? static_cast<double>(f) : 1.0;
    start_time = last_time = now();
}

double CStopwatch::now() const { return static_cast<double>(plat::perf_counter()) / frequency; }

void CStopwatch::start(const std::string&, int) {
    if (disabled) return;
    start_time = last_time = now();
}

void CStopwatch::lap(const std::string&) {
    if (disabled) return;
    last_time = now();
}

void CStopwatch::write_line(std::ostream& file, const std::string& text) {
    const double t = now();
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "[%f.last %f.start] ", t - last_time, t - start_time);
    file << stamp << text;
    last_time = t;
}
