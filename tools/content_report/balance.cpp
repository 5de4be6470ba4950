// Which SoundFonts the balance is judged on, and the balance a band style is held to.
#include "content_report.h"

#include "core/base/printf_text.h"
#include "core/styles/style_records.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace content_report {

std::vector<SOUNDFONT> judged_soundfonts() {
    const char* fluid = std::getenv("VORBEL_FLUIDR3_SF2");
    // An empty variable counts as unset, so both fall back to the installed path.
    const std::string candidates[][2] = {
        {"TimGM6mb", "/usr/share/sounds/sf2/TimGM6mb.sf2"},
        {"FluidR3_GM", fluid && *fluid ? fluid : "/usr/share/sounds/sf2/FluidR3_GM.sf2"},
    };
    std::vector<SOUNDFONT> out;
    for (const auto& [name, path] : candidates) {
        // The error_code overload returns false instead of throwing, so a font that can't be found
        // is left out and the list may come back empty.
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) out.push_back({name, path});
    }
    return out;
}

std::optional<double> FIGURES::decibels_on(const std::string& soundfont) const {
    const auto sum = loudness.find(soundfont);
    // A part without rendered songs gives no value, which also keeps the division below from
    // dividing by zero.
    if (sum == loudness.end() || !sum->second.songs) return std::nullopt;
    // Averages power before converting, so loud songs weigh more: powers 0.01 and 0.0001 give
    // about -23 dB, where averaging -20 and -40 dB would give -30.
    return decibels(sum->second.power / sum->second.songs);
}

std::optional<double> FIGURES::song_decibels_on(const std::string& soundfont) const {
    const auto sum = loudness.find(soundfont);
    if (sum == loudness.end() || !sum->second.songs) return std::nullopt;
    return decibels(sum->second.song_power / sum->second.songs);
}

// Silence gets a finite floor, since log10(0) is minus infinity and would spoil the sums in
// balance_faults.
double decibels(double power) { return power > 0 ? 10 * std::log10(power) : -120.0; }

std::vector<std::string> balance_faults(const std::vector<PART_LEVEL>& parts) {
    std::vector<std::string> out;
    // The first bass part is the reference; without one, the comparisons with the bass are
    // skipped.
    const auto bass =
        std::find_if(parts.begin(), parts.end(), [](const PART_LEVEL& p) { return p.composer_type == COMPOSER_BASS; });
    const auto apart = [](double gap, const std::string& a, const std::string& b) {
        return printf_text("%s %.1f dB %s the %s", a.c_str(), std::fabs(gap), gap < 0 ? "under" : "over", b.c_str());
    };
    for (const PART_LEVEL& p : parts) {
        if (bass != parts.end() && &p != &*bass) {
            const double gap = p.db - bass->db;
            const bool comping = p.composer_type == COMPOSER_RHYTHM || p.composer_type == COMPOSER_HARMONY;
            // Comping is held on both sides of the bass, drums only below it: a gap of +5 dB
            // faults a rhythm part but not the drums.
            if ((comping && std::fabs(gap) > COMPING_DB) || (p.composer_type == COMPOSER_DRUMS && gap < -DRUMS_UNDER_BASS_DB))
                out.push_back(apart(gap, p.name, bass->name));
        }
        if (p.fills.measured() && p.fills.quietest < 0)
            out.push_back(printf_text("%s: a fill %.1f dB under the groove it closes", p.name.c_str(), -p.fills.quietest));
        // Tested apart from the quietest fill, so fills at -1 and +7 dB give two lines.
        if (p.fills.measured() && p.fills.loudest > FILL_LIFT_DB)
            out.push_back(printf_text("%s: a fill %.1f dB over the groove it closes", p.name.c_str(), p.fills.loudest));
        // A lone part has no others to average, and the divisor below would be zero.
        if (parts.size() < 2) continue;
        double others = 0;
        for (const PART_LEVEL& o : parts)
            if (&o != &p) others += o.db;
        // A mean of decibels, not of power: -10 against -24 and -26 is 15 dB over.
        const double over = p.db - others / double(parts.size() - 1);
        if (over > OVER_BAND_DB) out.push_back(apart(over, p.name, "rest of the band"));
    }
    return out;
}

}  // namespace content_report
