/*
 * Turns a modifier-key sum into a compose mode, works out which clocks to compose and which to
 * write back, and hands both ranges to the song's compose call. The run function stops playback,
 * builds the plan, composes, and then notes in the plan what came of it, so that the status text
 * can be worded from the plan afterwards. Ranges in a plan include both ends, while a selection's
 * end is exclusive, which is why one clock is taken off and put back along the way.
 */
#include "core/document/compose_command.h"

#include "core/base/app_services.h"
#include "core/base/settings_values.h"
#include "core/compose/compose_driver.h"
#include "core/song/CSong.h"

#include <algorithm>
#include <vector>

// The mask drops other bits before the lookup: Ctrl and Alt together are 1 + 2 = 3, which picks
// mode 7. The setting changes the meaning of Ctrl alone, not of Ctrl combined with another key.
int compose_mode_for_keys(int keys, bool ctrl_composes_current_track) {
    switch (keys & 7) {
        case COMPOSE_KEY_CTRL: return ctrl_composes_current_track ? 2 : 1;
        case COMPOSE_KEY_ALT: return 4;
        case COMPOSE_KEY_CTRL | COMPOSE_KEY_ALT: return 7;
        case COMPOSE_KEY_SHIFT: return 3;
        case COMPOSE_KEY_CTRL | COMPOSE_KEY_SHIFT: return 6;
        case COMPOSE_KEY_ALT | COMPOSE_KEY_SHIFT: return 5;
        default: return 0;   // none, or all three
    }
}

const char* compose_mode_name(int mode) {
    static const char* const names[] = {"Compose",           "Compose Selected Tracks", "Compose Current Track",
                                        "Compose Instruments", "Compose Drums",          "Compose Drum Fills",
                                        "Compose Harmony",   "Compose Progression"};
    return mode >= 0 && mode < 8 ? names[mode] : "";
}

COMPOSE_PLAN plan_compose(CSong& song, int mode, bool allow_selection_instead_of_punch) {
    COMPOSE_PLAN plan;
    const std::uint32_t in = song.m_punch_in;
    const std::uint32_t out = song.m_punch_out;
    const bool selection = song.has_selection();
    const std::uint32_t from = selection ? song.get_select_from() : 0;
    const std::uint32_t thru = selection ? song.get_select_to() - 1 : 0;
    // With a punch range of 0 to 7679 and a selection from 1920 to 3840, thru is 3839, so 0 to
    // 7679 is composed and 1920 to 3839 is written back.
    if (selection && from >= in && thru <= out) {
        // Compose the whole punch range so the music flows, but replace only the selection.
        plan = {in, out, from, thru, {}};
        // Assigning the whole plan resets its flags to their defaults, so this must come after it.
        plan.selection = true;
    } else if (selection && allow_selection_instead_of_punch) {
        plan = {from, thru, from, thru, {}};
        plan.selection = true;
    } else {
        // A selection reaching even partly outside the punch range ends up here, and is ignored,
        // unless the setting lets it replace that range.
        plan = {in, out, in, out, {}};
    }
    plan.name = std::string(compose_mode_name(mode)) + " " + song.m_time_sig_list.clocks_to_text(plan.punch_from) +
                " to " + song.m_time_sig_list.clocks_to_text(plan.punch_thru + 1);
    return plan;
}

namespace {

// The song's chords, to see whether a run changed them.
std::vector<EVENT32> chords_of(CSong& song) {
    std::vector<EVENT32> out;
    for (uint32_t i = 0; i < song.m_chord_list.count(); ++i)
        if (song.m_chord_list[i].status == EV_CHORD) out.push_back(song.m_chord_list[i]);
    return out;
}

// Lists of different lengths compare unequal. Fields other than position, the two data values and
// the bass do not count as a chord change.
bool same_chords(const std::vector<EVENT32>& a, const std::vector<EVENT32>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const EVENT32& x, const EVENT32& y) {
        return x.clocks == y.clocks && x.data1 == y.data1 && x.data2 == y.data2 && chord_bass(x) == chord_bass(y);
    });
}

}  // namespace

COMPOSE_PLAN run_compose_command(CSong& song, int mode) {
    app_stop_playback();
    COMPOSE_PLAN plan =
        plan_compose(song, mode, g_settings_values.composer_allow_composing_selection_instead_of_punch != 0);
    // The driver's own refusal, which it reports in a box of its own.
    plan.refused = !song.m_isr_song || song.m_isr_song->band_style_count() == 0 || !song.m_isr_song->lpband_styles();
    plan.progression_off = mode == COMPOSE_PROGRESSION && !song.m_progression_composer_enabled;
    // Taken before composing, because the song's chord list may be rewritten in place by the run.
    const std::vector<EVENT32> chords_before = chords_of(song);
    song.compose(mode, plan.from, plan.thru, plan.punch_from, plan.punch_thru, plan.name.c_str());
    plan.chords_written = !plan.refused && !same_chords(chords_before, chords_of(song));
    if (g_settings_values.composer_replay_after_compose) {
        song.rewind_and_play();
        plan.replays = true;
        plan.plays_from = song.m_current_clocks;
    }
    return plan;
}

std::string compose_status_text(CSong& song, const COMPOSE_PLAN& plan) {
    if (plan.refused) return {};
    const int first = song.m_time_sig_list.measure_at(plan.punch_from) + 1;
    // The inclusive end keeps a selection that stops on a bar line from counting the next measure.
    const int last = song.m_time_sig_list.measure_at(plan.punch_thru) + 1;
    std::string text = first == last ? "Composed measure " + std::to_string(first)
                                     : "Composed measures " + std::to_string(first) + " to " + std::to_string(last);
    text += plan.selection ? " (the selected measures)" : " (the punch range; select measures to compose others)";
    if (plan.chords_written)
        text += "; the progression composer wrote new chords (Edit > Undo takes them back; Styles > Progression "
                "Composer turns it off)";
    if (plan.progression_off)
        text += "; no chords written: the progression composer is off (Styles > Progression Composer > Enable "
                "Progression Composer)";
    if (plan.replays)
        text += "; playing from measure " + std::to_string(song.m_time_sig_list.measure_at(plan.plays_from) + 1) +
                " (Space stops)";
    return text;
}
