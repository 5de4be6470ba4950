// The composed song as a player gets it: the program's Standard MIDI File export, read
// back for the order of its note messages and rendered track by track through the
// built-in synthesizer.
#include "content_report.h"

#include "common/smf_listing.h"
#include "core/fileio/midi_export_settings.h"
#include "core/fileio/midi_song_export.h"
#include "core/platform/platform_synth.h"

#include <algorithm>
#include <set>
#include <utility>

namespace content_report {

namespace {

bool is_note_on(const smf::SmfEvent& e) { return (e.bytes[0] & 0xF0) == 0x90 && e.bytes[2] != 0; }
bool is_note_off(const smf::SmfEvent& e) {
    return (e.bytes[0] & 0xF0) == 0x80 || ((e.bytes[0] & 0xF0) == 0x90 && e.bytes[2] == 0);
}

// The file's events in the order a player meets them: by tick, chunks in file order.
std::vector<smf::SmfEvent> merged(const smf::Smf& file) {
    std::vector<smf::SmfEvent> events = file.events;
    std::stable_sort(events.begin(), events.end(),
                     [](const smf::SmfEvent& a, const smf::SmfEvent& b) { return a.tick < b.tick; });
    return events;
}

// Seconds of a tick over the file's tempo changes (120 beats a minute until the first).
class TempoMap {
public:
    explicit TempoMap(const smf::Smf& file) : m_division(file.division > 0 ? file.division : 120) {
        for (const smf::SmfEvent& e : merged(file))
            if (e.bytes.size() == 5 && e.bytes[0] == 0xFF && e.bytes[1] == 0x51)
                m_changes.emplace_back(e.tick, (e.bytes[2] << 16) | (e.bytes[3] << 8) | e.bytes[4]);
    }
    double seconds(uint32_t tick) const {
        double at = 0;
        uint32_t from = 0, tempo = 500000;
        for (const auto& [t, us] : m_changes) {
            if (t >= tick) break;
            at += double(t - from) * tempo / m_division / 1e6;
            from = t;
            tempo = us;
        }
        return at + double(tick - from) * tempo / m_division / 1e6;
    }

private:
    int m_division;
    std::vector<std::pair<uint32_t, uint32_t>> m_changes;
};

constexpr double WINDOW_S = 0.05;

// Mean square of one chunk played alone (with the channel events of no other chunk),
// over the windows in which one of its notes sounds.
double solo_power(plat::SoftSynth& synth, const smf::Smf& file, const TempoMap& tempo, int chunk) {
    struct TIMED {
        double at;
        std::vector<uint8_t> bytes;
    };
    std::vector<TIMED> messages;
    std::vector<std::pair<double, double>> sounding;
    std::map<int, double> started;   // channel and key -> note-on time
    for (const smf::SmfEvent& e : merged(file)) {
        if (e.track != chunk || e.bytes[0] >= 0xF0) continue;
        const double at = tempo.seconds(e.tick);
        messages.push_back({at, e.bytes});
        const int key = (e.bytes[0] & 0x0F) << 7 | (e.bytes.size() > 1 ? e.bytes[1] : 0);
        if (is_note_on(e)) {
            started.emplace(key, at);
        } else if (is_note_off(e)) {
            if (const auto s = started.find(key); s != started.end()) {
                sounding.emplace_back(s->second, at);
                started.erase(s);
            }
        }
    }
    if (sounding.empty()) return 0;
    const double rate = synth.sample_rate(), length = messages.back().at + 1.0;
    const int period = 512, windows = int(length / WINDOW_S) + 1;
    std::vector<double> energy(size_t(windows), 0.0);
    std::vector<float> left(period), right(period);
    synth.reset();
    const double base = double(synth.frames_rendered()) / rate;
    const auto ns = [&](double s) { return int64_t((base + s) * 1e9); };
    size_t next = 0;
    for (int64_t k = 0; double(k) * period / rate < length; ++k) {
        const double start = double(k) * period / rate, end = double(k + 1) * period / rate;
        // What was sent during the period before this one plays in this one.
        for (; next < messages.size() && messages[next].at < start; ++next)
            synth.post(messages[next].bytes.data(), messages[next].bytes.size(), ns(messages[next].at));
        synth.render(left.data(), right.data(), period, ns(end));
        for (int i = 0; i < period; ++i) {
            const auto w = size_t((start + i / rate) / WINDOW_S);
            if (w < energy.size()) energy[w] += (double(left[i]) * left[i] + double(right[i]) * right[i]) / 2;
        }
    }
    std::vector<bool> active(energy.size(), false);
    for (const auto& [from, to] : sounding)
        for (auto w = size_t(from / WINDOW_S); w <= size_t(to / WINDOW_S) && w < active.size(); ++w) active[w] = true;
    double sum = 0;
    int count = 0;
    const double frames_per_window = WINDOW_S * rate;
    for (size_t w = 0; w < energy.size(); ++w)
        if (active[w]) sum += energy[w] / frames_per_window, ++count;
    return count ? sum / count : 0;
}

}  // namespace

std::string export_song(CSong& song, int format) {
    MIDI_EXPORT_SETTINGS settings{};
    init_song_export_settings(settings);
    settings.format = static_cast<uint8_t>(format);
    std::string bytes;
    export_midi_bytes(song, settings, bytes);
    return bytes;
}

std::vector<ORDER_FAULT> order_faults(const std::string& bytes) {
    std::vector<ORDER_FAULT> out;
    const smf::Smf file = smf::list_smf(bytes);
    const int division = file.division > 0 ? file.division : 120;
    const std::vector<smf::SmfEvent> events = merged(file);
    std::map<int, int> struck;   // channel and key -> chunk of the note-on at this tick
    for (std::size_t i = 0; i < events.size(); ++i) {
        const smf::SmfEvent& e = events[i];
        if (i && events[i - 1].tick != e.tick) struck.clear();
        if (e.bytes[0] >= 0xF0) continue;
        const int key = (e.bytes[0] & 0x0F) << 7 | e.bytes[1];
        if (is_note_on(e)) {
            struck[key] = e.track;
        } else if (is_note_off(e)) {
            const auto on = struck.find(key);
            if (on == struck.end()) continue;
            out.push_back({on->second, uint8_t(e.bytes[0] & 0x0F), e.bytes[1], uint32_t(uint64_t(e.tick) * 120 / division)});
            struck.erase(on);
        }
    }
    return out;
}

LOUDNESS render_loudness(const std::string& bytes, double sample_rate) {
    LOUDNESS out;
    out.soundfont = plat::synth_find_soundfont(plat::SynthOptions{});
    if (out.soundfont.empty()) return out;
    std::string error;
    const auto synth = plat::SoftSynth::create(out.soundfont, sample_rate, &error);
    if (!synth) {
        out.soundfont.clear();
        return out;
    }
    const smf::Smf file = smf::list_smf(bytes);
    const TempoMap tempo(file);
    std::map<int, std::string> names;
    std::set<int> with_notes;
    for (const smf::SmfEvent& e : file.events) {
        if (e.bytes.size() >= 2 && e.bytes[0] == 0xFF && e.bytes[1] == 0x03 && !names.count(e.track))
            names[e.track] = std::string(e.bytes.begin() + 2, e.bytes.end());
        if (e.bytes[0] < 0xF0 && is_note_on(e)) with_notes.insert(e.track);
    }
    for (int chunk : with_notes) out.power[names[chunk]] = solo_power(*synth, file, tempo, chunk);
    return out;
}

}  // namespace content_report
