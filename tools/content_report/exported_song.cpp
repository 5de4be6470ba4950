// The composed song as a player gets it: the program's Standard MIDI File export, read
// back for the order of its note messages and rendered track by track through the
// built-in synthesizer.
#include "content_report.h"

#include "common/smf_listing.h"
#include "core/fileio/midi_export_settings.h"
#include "core/fileio/midi_song_export.h"
#include "core/platform/platform_synth.h"

#include <algorithm>
#include <memory>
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

// Notes and polyphonic pressure belong to the chunk that plays them; every other
// channel message sets up its channel for all the chunks that play on it.
bool is_note_message(const smf::SmfEvent& e) { return (e.bytes[0] & 0xF0) <= 0xA0; }

// One chunk played alone as it sounds in the song: its notes, with its channels set up
// by whichever chunk does it (a drum fill track plays on the kit its drummer chose), the
// mean square of each window, and the windows in which one of its notes sounds.
SoloRender::TRACK solo_render(plat::SoftSynth& synth, const smf::Smf& file, const TempoMap& tempo, int chunk) {
    struct TIMED {
        double at;
        std::vector<uint8_t> bytes;
    };
    std::set<int> channels;
    for (const smf::SmfEvent& e : file.events)
        if (e.track == chunk && e.bytes[0] < 0xF0 && is_note_on(e)) channels.insert(e.bytes[0] & 0x0F);
    std::vector<TIMED> messages;
    std::vector<std::pair<double, double>> sounding;
    std::map<int, double> started;   // channel and key -> note-on time
    for (const smf::SmfEvent& e : merged(file)) {
        if (e.bytes[0] >= 0xF0 || !channels.count(e.bytes[0] & 0x0F)) continue;
        if (e.track != chunk && is_note_message(e)) continue;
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
    SoloRender::TRACK out;
    if (sounding.empty()) return out;
    const double rate = synth.sample_rate(), length = messages.back().at + 1.0;
    const int period = 512, windows = int(length / SoloRender::WINDOW_S) + 1;
    out.windows.assign(size_t(windows), 0.0);
    std::vector<float> left(period), right(period);
    synth.reset();
    const double base = double(synth.frames_rendered()) / rate;
    const auto ns = [&](double s) { return int64_t((base + s) * 1e9); };
    const double frames_per_window = SoloRender::WINDOW_S * rate;
    size_t next = 0;
    for (int64_t k = 0; double(k) * period / rate < length; ++k) {
        const double start = double(k) * period / rate, end = double(k + 1) * period / rate;
        // What was sent during the period before this one plays in this one.
        for (; next < messages.size() && messages[next].at < start; ++next)
            synth.post(messages[next].bytes.data(), messages[next].bytes.size(), ns(messages[next].at));
        synth.render(left.data(), right.data(), period, ns(end));
        for (int i = 0; i < period; ++i) {
            const auto w = size_t((start + i / rate) / SoloRender::WINDOW_S);
            if (w < out.windows.size())
                out.windows[w] += (double(left[i]) * left[i] + double(right[i]) * right[i]) / 2 / frames_per_window;
        }
    }
    out.sounding.assign(out.windows.size(), false);
    for (const auto& [from, to] : sounding)
        for (auto w = size_t(from / SoloRender::WINDOW_S); w <= size_t(to / SoloRender::WINDOW_S) && w < out.sounding.size(); ++w)
            out.sounding[w] = true;
    return out;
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

SoloRender::SoloRender(const std::string& bytes, const SOUNDFONT& soundfont, double sample_rate) {
    // Loading FluidR3 takes seconds: one synthesizer a SoundFont and rate, for every song.
    static std::map<std::pair<std::string, double>, std::unique_ptr<plat::SoftSynth>> loaded;
    auto& synth = loaded[{soundfont.path, sample_rate}];
    std::string error;
    if (!synth) synth = plat::SoftSynth::create(soundfont.path, sample_rate, &error);
    if (!synth) return;
    const smf::Smf file = smf::list_smf(bytes);
    const auto tempo = std::make_shared<TempoMap>(file);
    const int division = file.division > 0 ? file.division : 120;
    m_seconds = [tempo, division](uint32_t clock) { return tempo->seconds(uint32_t(uint64_t(clock) * division / 120)); };
    std::map<int, std::string> names;
    std::set<int> with_notes;
    for (const smf::SmfEvent& e : file.events) {
        if (e.bytes.size() >= 2 && e.bytes[0] == 0xFF && e.bytes[1] == 0x03 && !names.count(e.track))
            names[e.track] = std::string(e.bytes.begin() + 2, e.bytes.end());
        if (e.bytes[0] < 0xF0 && is_note_on(e)) with_notes.insert(e.track);
    }
    for (int chunk : with_notes) m_tracks[names[chunk]] = solo_render(*synth, file, *tempo, chunk);
}

std::vector<std::string> SoloRender::tracks() const {
    std::vector<std::string> out;
    for (const auto& [name, track] : m_tracks) out.push_back(name);
    return out;
}

double SoloRender::sounding_power(const std::string& name) const {
    const auto t = m_tracks.find(name);
    if (t == m_tracks.end()) return 0;
    double sum = 0;
    int count = 0;
    for (std::size_t w = 0; w < t->second.windows.size(); ++w)
        if (t->second.sounding[w]) sum += t->second.windows[w], ++count;
    return count ? sum / count : 0;
}

double SoloRender::span_power(const std::string& name, uint32_t from, uint32_t to) const {
    const auto t = m_tracks.find(name);
    if (t == m_tracks.end() || to <= from) return 0;
    const auto first = std::size_t(m_seconds(from) / WINDOW_S + 0.5), last = std::size_t(m_seconds(to) / WINDOW_S + 0.5);
    double sum = 0;
    for (std::size_t w = first; w < last; ++w) sum += w < t->second.windows.size() ? t->second.windows[w] : 0;
    return last > first ? sum / double(last - first) : 0;
}

}  // namespace content_report
