// The report as a table: a row per part of each band style, then a row per groove file
// of the groove libraries, each summed over the progressions and seeds.
#include "content_report.h"

#include "core/base/printf_text.h"
#include "groove_samples.h"
#include "core/model/chord_types.h"
#include "core/styles/style_records.h"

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

// The first seed is the only one whose songs are rendered for loudness. The headings spell out
// "seeds 1 and 2" and "seed 1" as plain text, so a change here must be made there too.
constexpr unsigned SEEDS[] = {1, 2};

// Integer division cuts the fraction off, so 2 of 3 gives 66. A zero whole gives "-", which keeps
// "nothing to measure" apart from a real 0.
std::string percent(int part, int whole) { return whole ? printf_text("%d", part * 100 / whole) : "-"; }
// Scales a count to eight bars: 3 changes in 16 bars give 1.5. With no bars the cell is "-".
std::string per_8_bars(int count, int bars) { return bars ? printf_text("%.1f", count * 8.0 / bars) : "-"; }

// Both heading lines and every row go through this one format, so a new column needs an argument
// in all three calls, in the same place. Every field is a string, so numbers are turned into text
// first. The widths are minimums: a longer cell pushes the rest of its line to the right.
const char* const HEADER =
    "  %-30s %6s %5s %4s %4s %5s %5s %9s %4s %8s %10s %6s %4s %5s %5s %4s %9s %13s %7s";
// Appended once for each SoundFont after the HEADER columns, on the heading lines and on the rows
// alike.
const char* const LOUDNESS_COLUMNS = " %12s %12s %13s";

// Declared ahead because print_row uses it before its definition below.
std::string note_name(int note);

// The loudness columns, three a SoundFont: the part's dBFS while it plays and over the
// whole song, each but the bass's with its distance to the bass, and the drum fills'
// lift over the groove they close, the quietest and the loudest.
void print_header(std::ostream& out, const std::vector<SOUNDFONT>& fonts) {
    out << printf_text(HEADER, "part", "notes", "play%", "CT%", "pCT%", "held", "bass", "rubs", "oct", "comp", "range", "silent",
                       "cut", "bars/", "grv/8", "fig", "keeper/8", "velocity", "order");
    // The name is cut to 12 characters to fit its column.
    for (const SOUNDFONT& font : fonts)
        out << printf_text(LOUDNESS_COLUMNS, font.name.substr(0, 12).c_str(), "over song", "fill lift");
    out << "\n"
        << printf_text(HEADER, "", "", "", "", "", "NCT", "@chg", "held/pass", "bass", "dbl/und%", "(out)", "bars", "@chg", "riff",
                       "", "max", "(in 4-bar)", "lo-hi sd", "f0/f1");
    for (std::size_t i = 0; i < fonts.size(); ++i) out << printf_text(LOUDNESS_COLUMNS, "dBFS (bass)", "dBFS (bass)", "min..max dB");
    out << "\n";
}

// A part's dBFS and, but for the bass's, its distance to the bass.
std::string level_cell(std::optional<double> db, std::optional<double> bass_db) {
    // A part at -20 dB with the bass at -18.5 gives "-20 (-1.5)"; a plus sign means louder than
    // the bass. If the part has no level the cell is "-", and if the bass has none the distance is
    // left out.
    std::string cell = db ? printf_text("%.0f", *db) : "-";
    if (db && bass_db) cell += printf_text(" (%+.1f)", *db - *bass_db);
    return cell;
}

// Prints one summed FIGURES as a row, with "-" where a figure has nothing to rest on. The fonts
// must be the ones given to print_header, or the cells and headings do not line up. A null bass
// leaves out the distances.
void print_row(std::ostream& out, const std::string& name, const FIGURES& f, const std::vector<SOUNDFONT>& fonts = {},
               const FIGURES* bass = nullptr) {
    const double mean = f.notes ? f.velocity_sum / f.notes : 0;
    // The deviation comes from the running sums, so songs can be added up without keeping their
    // notes. Velocities 60 and 100 give a mean of 80 and squares of 13600, so 13600 / 2 - 6400 =
    // 400 and a deviation of 20. The floor at zero catches a rounding error just below it, whose
    // square root would not be a number.
    const double sd = f.notes ? std::sqrt(std::max(0.0, f.velocity_squares / f.notes - mean * mean)) : 0;
    // Bars are counted for bass and comping parts alone, so this also decides whether the silent
    // and cut columns apply.
    const bool harmonic = f.bars > 0;
    // Strong and passing notes are not counted for drums, so drum rows get "-" in the pitch
    // columns. Bars are tested as well so that a bass or comping part without such notes still
    // counts as pitched.
    const bool pitched = f.strong || f.passing || f.bars;
    std::string range = "-";
    if (pitched && f.low_note <= f.high_note) {
        range = note_name(f.low_note) + "-" + note_name(f.high_note);
        if (f.out_of_range) range += printf_text("(%d)", f.out_of_range);
    }
    // The c_str() pointers refer to temporary strings that live until the end of this whole
    // statement. Moving one into a pointer variable beforehand would leave it dangling.
    out << printf_text(
        HEADER, name.substr(0, 30).c_str(), std::to_string(f.notes).c_str(),
        f.song_clocks > 0 ? printf_text("%.0f", 100 * f.sounding_clocks / f.song_clocks).c_str() : "-",
        percent(f.strong_chord_tones, f.strong).c_str(),
        percent(f.passing_chord_tones, f.passing).c_str(), pitched ? std::to_string(f.held_strangers).c_str() : "-",
        percent(f.changes_on_bass, f.changes).c_str(), printf_text("%d/%d", f.clashes, f.passing_clashes).c_str(),
        pitched ? std::to_string(f.parallel_octaves).c_str() : "-",
        f.with_comping ? (percent(f.doubling_comping, f.with_comping) + "/" + percent(f.under_comping, f.with_comping)).c_str() : "-",
        range.c_str(),
        harmonic ? std::to_string(f.silent_bars).c_str() : "-",
        harmonic ? std::to_string(f.cut_at_changes).c_str() : "-",
        f.pieces ? printf_text("%.1f", double(f.song_bars) / f.pieces).c_str() : "-",
        per_8_bars(f.groove_changes, f.pieces ? f.song_bars : 0).c_str(),
        f.figure_returns ? std::to_string(f.figure_returns).c_str() : "-",
        f.timekeeper_changes || f.phrase_breaks
            ? (per_8_bars(f.timekeeper_changes, f.song_bars) + " (" + per_8_bars(f.phrase_breaks, f.song_bars) + ")").c_str()
            : "-",
        printf_text("%d-%d %.0f", f.velocity_min, f.velocity_max, sd).c_str(),
        printf_text("%d/%d", f.order_faults[0], f.order_faults[1]).c_str());
    for (const SOUNDFONT& font : fonts) {
        // The bass is recognised by its address, so the caller must pass the same object for both
        // and not a copy; its own row then shows no distance to itself.
        const bool other = bass && bass != &f;
        const auto sum = f.loudness.find(font.name);
        // A part without a rendered track has no entry for this SoundFont, and empty lifts stand
        // in for it.
        const FILL_LIFTS lifts = sum == f.loudness.end() ? FILL_LIFTS{} : sum->second.fills;
        out << printf_text(
            LOUDNESS_COLUMNS,
            level_cell(f.decibels_on(font.name), other ? bass->decibels_on(font.name) : std::nullopt).c_str(),
            level_cell(f.song_decibels_on(font.name), other ? bass->song_decibels_on(font.name) : std::nullopt).c_str(),
            lifts.measured() ? printf_text("%+.1f..%+.1f", lifts.quietest, lifts.loudest).c_str() : "-");
    }
    out << "\n";
}

// Middle C, note 60, becomes "C4" (60 / 12 - 1 = 4) and note 0 becomes "C-1". The note must not be
// negative, since the remainder indexes the table.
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
            // The first note belongs to the first part named, so E4/F4 and F4/E4 are counted
            // apart.
            ++pairs[c.a + "~" + c.b][note_name(c.note_a) + "/" + note_name(c.note_b)];
            passing[c.a + "~" + c.b] += c.passing;
        }
        for (const auto& [pair, notes] : pairs) {
            int total = 0;
            std::vector<std::pair<int, std::string>> ranked;
            // Counts are stored negated so that an ascending sort puts the commonest first, with
            // ties in order of note name. The total covers all the note pairs, though at most
            // three are printed.
            for (const auto& [n, count] : notes) total += count, ranked.emplace_back(-count, n);
            std::sort(ranked.begin(), ranked.end());
            out << "    rubs " << progression << ": " << pair << " " << total << ", " << passing[pair] << " passing (";
            for (std::size_t i = 0; i < ranked.size() && i < 3; ++i) out << (i ? ", " : "") << ranked[i].second << " x" << -ranked[i].first;
            out << ")\n";
        }
    }
}

// Whether the parts meet the balance goals on each SoundFont, a line each.
void print_balance(std::ostream& out, const std::vector<SOUNDFONT>& fonts, const std::vector<std::string>& order,
                   const std::map<std::string, FIGURES>& parts, const std::map<std::string, int>& types) {
    for (const SOUNDFONT& font : fonts) {
        std::vector<PART_LEVEL> levels;
        // Parts without a level on this SoundFont are left out of the judgement. The test also
        // guards the loudness lookup below, which throws when there is no entry.
        for (const std::string& name : order)
            if (const std::optional<double> db = parts.at(name).decibels_on(font.name))
                levels.push_back({name, types.at(name), *db, parts.at(name).loudness.at(font.name).fills});
        std::string verdict;
        for (const std::string& fault : balance_faults(levels)) verdict += (verdict.empty() ? "" : "; ") + fault;
        out << "    balance on " << font.name << ": " << (verdict.empty() ? "within the goals" : verdict) << "\n";
    }
}

void print_band_styles(const REPORT_OPTIONS& options, std::ostream& out) {
    out << "Band styles, each over";
    for (const PROGRESSION& p : progressions()) out << " " << p.name << " (" << p.measures << " bars)";
    out << ", seeds 1 and 2\n";
    // An empty list, whether rendering is off or no SoundFont is found, drops the loudness columns
    // and balance lines from everything below.
    const std::vector<SOUNDFONT> fonts = options.render ? judged_soundfonts() : std::vector<SOUNDFONT>{};
    if (options.render) {
        out << "Loudness: each track alone through the built-in synthesizer, seed 1, with";
        for (const SOUNDFONT& font : fonts) out << (&font == &fonts.front() ? " " : " and ") << font.name << " (" << font.path << ")";
        if (fonts.empty()) out << " no General MIDI SoundFont: neither TimGM6mb nor FluidR3 (VORBEL_FLUIDR3_SF2) is found";
        out << printf_text("\nBalance goals: comping within %.0f dB of the bass, drums at most %.0f dB under it, each fill as "
                           "loud as the bar of groove it closes and at most %.0f dB over it, no part %.0f dB over the rest "
                           "of the band\n",
                           COMPING_DB, DRUMS_UNDER_BASS_DB, FILL_LIFT_DB, OVER_BAND_DB);
    }
    // Takes only the files directly in the folder and sorts them, because directory order is
    // unspecified. A missing folder throws here.
    for (const fs::path& file : [&] {
             std::vector<fs::path> files;
             for (const auto& e : fs::directory_iterator(fs::path(options.content_dir) / "Band Styles"))
                 if (e.path().extension() == ".bsty") files.push_back(e.path());
             std::sort(files.begin(), files.end());
             return files;
         }()) {
        std::map<std::string, FIGURES> parts;
        std::map<std::string, int> types;
        // The maps sort by name; this list keeps the parts in the order they first appear in the
        // songs, and the rows follow it.
        std::vector<std::string> order;
        std::map<std::string, std::vector<CLASH>> clashes;
        for (const PROGRESSION& p : progressions())
            for (unsigned seed : SEEDS) {
                COMPOSED_SONG song = compose_band_style(file.string(), p, seed);
                // Only the first seed is rendered. The loudness sums carry their own song count,
                // so the songs of the other seed do not enter it.
                const SONG_FIGURES figures = measure_song(song, seed == SEEDS[0] ? fonts : std::vector<SOUNDFONT>{});
                for (const PART& part : song.parts) {
                    if (std::find(order.begin(), order.end(), part.name) == order.end()) order.push_back(part.name);
                    types[part.name] = part.composer_type;
                }
                for (const auto& [name, f] : figures.parts) parts[name].add(f);
                clashes[p.name].insert(clashes[p.name].end(), figures.clashes.begin(), figures.clashes.end());
            }
        // The first bass part is the reference for every distance; a second one would show its
        // distance to the first.
        const auto bass = std::find_if(order.begin(), order.end(), [&](const std::string& n) { return types[n] == COMPOSER_BASS; });
        out << "\n" << file.stem().string() << "\n";
        print_header(out, fonts);
        for (const std::string& name : order) print_row(out, name, parts[name], fonts, bass == order.end() ? nullptr : &parts[*bass]);
        print_clashes(out, clashes);
        print_balance(out, fonts, order, parts, types);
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
            const SONG_FIGURES figures = measure_song(song);
            // The silent musicians' parts are skipped, or their bars and clocks would thin out the
            // shares and rates of the one who plays. If no part has this musician, the sum stays
            // empty.
            for (const auto& [name, f] : figures.parts)
                if (figures.musicians.at(name) == musician) sum.add(f);
        }
    return sum;
}

void print_groove_libraries(const REPORT_OPTIONS& options, std::ostream& out) {
    const fs::path content = options.content_dir;
    const std::map<std::string, GROOVE_OWNER> owners = groove_owners(content);
    // The process id keeps two runs at the same time from overwriting each other's sample file.
    const fs::path dir = fs::temp_directory_path() / ("content-report-" + std::to_string(getpid()));
    fs::create_directories(dir);
    out << "\nGroove libraries: each groove file alone, played by the musician it was written for, over every "
           "progression with seeds 1 and 2\n";
    std::string folder;
    for (const fs::path& file : groove_files(content)) {
        const std::string title = file.stem().string();
        // A new heading is printed when the parent folder's name differs from that of the file
        // before, which relies on the list being sorted.
        if (file.parent_path().filename().string() != folder) {
            folder = file.parent_path().filename().string();
            out << "\n" << folder << "\n";
            print_header(out, {});
        }
        // Taking the stem removes only the last extension, so "X.swing 6-8.vsty" is looked up as
        // "X.swing 6-8", the key groove_owners made for that twin.
        const auto owner = owners.find(title);
        const fs::path band = dir / "sample.bsty";
        // The line below covers both a groove without an owner and a sample that could not be
        // loaded or saved.
        if (owner == owners.end() || !write_groove_sample(owner->second, file, band)) {
            out << "  " << title << ": no musician to play it\n";
            continue;
        }
        print_row(out, title, sample_figures(band, owner->second.musician));
        out.flush();
    }

    // The library musicians as Load Musician gives them, every groove drawn by weight.
    out << "\nMusician libraries: each musician with all its grooves\n";
    // Without this, the first musician folder would get no heading if it had the same name as the
    // last groove folder.
    folder.clear();
    for (const fs::path& file : library_musicians(content)) {
        if (file.parent_path().filename().string() != folder) {
            folder = file.parent_path().filename().string();
            out << "\n" << folder << "\n";
            print_header(out, {});
        }
        const fs::path band = dir / "sample.bsty";
        // The musician is taken from the file name, and sample_figures matches it against the name
        // in the composed song, so the row fills only when the two agree.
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

// Each section is switched on by its own option; render affects the band styles alone.
void print_report(const REPORT_OPTIONS& options, std::ostream& out) {
    if (options.band_styles) print_band_styles(options, out);
    if (options.grooves) print_groove_libraries(options, out);
}

}  // namespace content_report
