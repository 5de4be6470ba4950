#pragma once
// Developer checks of style stores: riff note events whose compiled type the compiler's
// type table does not know, and system-drum notes with an impossible value. Reports are
// plain text, one per style store; the batch checks load style files listed in text
// files into a temporary song, one list at a time, and write a report beside each list.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ISR_SONG;

// Where the debug trace goes; nothing until the developer menu installs a sink.
struct StyleDiagnosticsHooks {
    std::function<void(const std::string&)> trace;
};
StyleDiagnosticsHooks set_style_diagnostics_hooks(StyleDiagnosticsHooks hooks);

class CStyleDiagnostics {
public:
    virtual ~CStyleDiagnostics() = default;

    // Returns unknown-type findings plus invalid system-drum findings. An empty log path
    // sends the report to the trace.
    int CheckForUnknownCompiledType(const ISR_SONG& store, const std::vector<uint32_t>& filter,
                                    const std::string& log_path);
    // The report itself, and the two counts (either may be null).
    static std::vector<std::string> report_lines(const ISR_SONG& store, const std::vector<uint32_t>& filter,
                                                 int* unknown_count, int* invalid_count);

    void CheckBandStylesForUnknownCompiledTypes(const std::string& batch_path, const std::vector<uint32_t>& filter);
    void CheckGrooveFilesForUnknownCompiledTypes(const std::string& batch_path, const std::vector<uint32_t>& filter);
    void CheckMusicianFilesForUnknownCompiledTypes(const std::string& batch_path, const std::vector<uint32_t>& filter);

    static bool is_filtered(uint32_t compiled_type, const std::vector<uint32_t>& filter);
    // False (after a warning box) when the file could not be written.
    static bool write_log(const std::string& path, const std::vector<std::string>& lines);
    static void trace_lines(const std::vector<std::string>& lines);

    // Placeholders of the developer menu; they do nothing.
    void extract_musicians(int, int) {}
    void extract_grooves(int, int, int) {}

private:
    enum class BatchKind { band_styles, grooves, musicians };
    void run_batch(BatchKind kind, const std::string& batch_path, const std::vector<uint32_t>& filter);
};
