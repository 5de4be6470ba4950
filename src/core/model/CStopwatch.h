#pragma once
// High-resolution stopwatch that stamps the lines of the compose log with the time
// since the last line and since the start.
#include <ostream>
#include <string>

class CStopwatch {
public:
    CStopwatch();
    virtual ~CStopwatch() = default;

    // The name and flag serve no output; they name the measured section at the call site.
    void start(const std::string& name, int flag = 0);
    void lap(const std::string& name);
    // Writes "[%f.last %f.start] %s" without a line end; works even when disabled.
    void write_line(std::ostream& file, const std::string& text);

    int disabled = 0;
    double frequency = 1.0;
    double start_time = 0.0;
    double last_time = 0.0;

private:
    double now() const;
};
