// The report as a table: a row per part of each band style, then a row per groove file
// of the groove libraries, each summed over the progressions and seeds.
#include "content_report.h"

#include "core/base/printf_text.h"
#include "groove_samples.h"
#include "core/model/chord_types.h"
#include "core/platform/platform_synth.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <sstream>

namespace fs = std::filesystem;

namespace content_report {

namespace {

constexpr unsigned SEEDS[] = {1, 2};

std::string percent(int part, int whole) { return whole ? printf_text("%d", part * 100 / whole) : "-"; }
std::string per_8_bars(int count, int bars) { return bars ? printf_text("%.1f", count * 8.0 / bars) : "-"; }

const char* const HEADER =
    "  %-30s %6s %5s %4s %4s %5s %5s %9s %4s %10s %6s %4s %5s %5s %9s %13s %7s %6s\n";

std::string note_name(int note);

void print_header(std::ostream& out) {
    out << printf_text(HEADER, "part", "notes", "play%", "CT%", "pCT%", "held", "bass", "rubs", "oct", "range", "silent", "cut",
                         "bars/", "grv/8", "keeper/8", "velocity", "order", "dBFS");
    out << printf_text(HEADER, "", "", "", "", "", "NCT", "@chg", "held/pass", "bass", "(out)", "bars", "@chg", "riff", "",
                         "(in 4-bar)", "lo-hi sd", "f0/f1", "");
}

void print_row(std::ostream& out, const std::string& name, const FIGURES& f) {
    const double mean = f.notes ? f.velocity_sum / f.notes : 0;
    const double sd = f.notes ? std::sqrt(std::max(0.0, f.velocity_squares / f.notes - mean * mean)) : 0;
    const bool harmonic = f.bars > 0;
    const bool pitched = f.strong || f.passing || f.bars;
    std::string range = "-";
    if (pitched && f.low_note <= f.high_note) {
        range = note_name(f.low_note) + "-" + note_name(f.high_note);
        if (f.out_of_range) range += printf_text("(%d)", f.out_of_range);
    }
    out << printf_text(
        HEADER, name.substr(0, 30).c_str(), std::to_string(f.notes).c_str(),
        f.song_clocks > 0 ? printf_text("%.0f", 100 * f.sounding_clocks / f.song_clocks).c_str() : "-",
        percent(f.strong_chord_tones, f.strong).c_str(),
        percent(f.passing_chord_tones, f.passing).c_str(), pitched ? std::to_string(f.held_strangers).c_str() : "-",
        percent(f.changes_on_bass, f.changes).c_str(), printf_text("%d/%d", f.clashes, f.passing_clashes).c_str(),
        pitched ? std::to_string(f.parallel_octaves).c_str() : "-", range.c_str(),
        harmonic ? std::to_string(f.silent_bars).c_str() : "-",
        harmonic ? std::to_string(f.cut_at_changes).c_str() : "-",
        f.pieces ? printf_text("%.1f", double(f.song_bars) / f.pieces).c_str() : "-",
        per_8_bars(f.groove_changes, f.pieces ? f.song_bars : 0).c_str(),
        f.timekeeper_changes || f.phrase_breaks
            ? (per_8_bars(f.timekeeper_changes, f.song_bars) + " (" + per_8_bars(f.phrase_breaks, f.song_bars) + ")").c_str()
            : "-",
        printf_text("%d-%d %.0f", f.velocity_min, f.velocity_max, sd).c_str(),
        printf_text("%d/%d", f.order_faults[0], f.order_faults[1]).c_str(),
        f.loudness_songs ? printf_text("%.0f", decibels(f.loudness_power / f.loudness_songs)).c_str() : "-");
}

std::string note_name(int note) {
    static const char* const names[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    return names[note % 12] + std::to_string(note / 12 - 1);
}

// The rubs of a band style by progression and pair of parts, with their commonest notes.
void print_clashes(std::ostream& out, const std::map<std::string, std::vector<CLASH>>& by_progression) {
    for (const auto& [progression, clashes] : by_progression) {
        std::map<std::string, std::map<std::string, int>> pairs;
        std::map<std::string, int> passing;
        for (const CLASH& c : clashes) {
            ++pairs[c.a + "~" + c.b][note_name(c.note_a) + "/" + note_name(c.note_b)];
            passing[c.a + "~" + c.b] += c.passing;
        }
        for (const auto& [pair, notes] : pairs) {
            int total = 0;
            std::vector<std::pair<int, std::string>> ranked;
            for (const auto& [n, count] : notes) total += count, ranked.emplace_back(-count, n);
            std::sort(ranked.begin(), ranked.end());
            out << "    rubs " << progression << ": " << pair << " " << total << ", " << passing[pair] << " passing (";
            for (std::size_t i = 0; i < ranked.size() && i < 3; ++i) out << (i ? ", " : "") << ranked[i].second << " x" << -ranked[i].first;
            out << ")\n";
        }
    }
}

void print_band_styles(const REPORT_OPTIONS& options, std::ostream& out) {
    out << "Band styles, each over";
    for (const PROGRESSION& p : progressions()) out << " " << p.name << " (" << p.measures << " bars)";
    out << ", seeds 1 and 2\n";
    if (options.render) {
        const std::string font = plat::synth_find_soundfont(plat::SynthOptions{});
        out << "Loudness: each track alone through the built-in synthesizer, seed 1, SoundFont "
            << (font.empty() ? "(none found)" : font) << "\n";
    }
    for (const fs::path& file : [&] {
             std::vector<fs::path> files;
             for (const auto& e : fs::directory_iterator(fs::path(options.content_dir) / "Band Styles"))
                 if (e.path().extension() == ".bsty") files.push_back(e.path());
             std::sort(files.begin(), files.end());
             return files;
         }()) {
        std::map<std::string, FIGURES> parts;
        std::vector<std::string> order;
        std::map<std::string, std::vector<CLASH>> clashes;
        for (const PROGRESSION& p : progressions())
            for (unsigned seed : SEEDS) {
                COMPOSED_SONG song = compose_band_style(file.string(), p, seed);
                const SONG_FIGURES figures = measure_song(song, options.render && seed == SEEDS[0]);
                for (const PART& part : song.parts)
                    if (std::find(order.begin(), order.end(), part.name) == order.end()) order.push_back(part.name);
                for (const auto& [name, f] : figures.parts) parts[name].add(f);
                clashes[p.name].insert(clashes[p.name].end(), figures.clashes.begin(), figures.clashes.end());
            }
        out << "\n" << file.stem().string() << "\n";
        print_header(out);
        for (const std::string& name : order) print_row(out, name, parts[name]);
        print_clashes(out, clashes);
        out.flush();
    }
}

// A row summed over every progression and seed for a band style file in which one
// musician plays (its part is the one named by `musician`).
FIGURES sample_figures(const fs::path& band, const std::string& musician) {
    FIGURES sum;
    for (const PROGRESSION& p : progressions())
        for (unsigned seed : SEEDS) {
            COMPOSED_SONG song = compose_band_style(band.string(), p, seed);
            const SONG_FIGURES figures = measure_song(song, false);
            for (const auto& [name, f] : figures.parts)
                if (figures.musicians.at(name) == musician) sum.add(f);
        }
    return sum;
}

void print_groove_libraries(const REPORT_OPTIONS& options, std::ostream& out) {
    const fs::path content = options.content_dir;
    const std::map<std::string, GROOVE_OWNER> owners = groove_owners(content);
    const fs::path dir = fs::temp_directory_path() / ("content-report-" + std::to_string(getpid()));
    fs::create_directories(dir);
    out << "\nGroove libraries: each groove file alone, played by the musician it was written for, over every "
           "progression with seeds 1 and 2\n";
    std::string folder;
    for (const fs::path& file : groove_files(content)) {
        const std::string title = file.stem().string();
        if (file.parent_path().filename().string() != folder) {
            folder = file.parent_path().filename().string();
            out << "\n" << folder << "\n";
            print_header(out);
        }
        const auto owner = owners.find(title);
        const fs::path band = dir / "sample.bsty";
        if (owner == owners.end() || !write_groove_sample(owner->second, file, band)) {
            out << "  " << title << ": no musician to play it\n";
            continue;
        }
        print_row(out, title, sample_figures(band, owner->second.musician));
        out.flush();
    }

    // The library musicians as Load Musician gives them, every groove drawn by weight.
    out << "\nMusician libraries: each musician with all its grooves\n";
    folder.clear();
    for (const fs::path& file : library_musicians(content)) {
        if (file.parent_path().filename().string() != folder) {
            folder = file.parent_path().filename().string();
            out << "\n" << folder << "\n";
            print_header(out);
        }
        const fs::path band = dir / "sample.bsty";
        const GROOVE_OWNER owner{file, true, file.stem().string()};
        if (!write_musician_sample(owner, band)) {
            out << "  " << file.stem().string() << ": does not load\n";
            continue;
        }
        print_row(out, file.stem().string(), sample_figures(band, owner.musician));
        out.flush();
    }
    fs::remove_all(dir);
}

}  // namespace

void print_report(const REPORT_OPTIONS& options, std::ostream& out) {
    if (options.band_styles) print_band_styles(options, out);
    if (options.grooves) print_groove_libraries(options, out);
}

}  // namespace content_report
