/*
 * Turns a song's position, selection, punch, loop, tempo and key into short texts for display, and
 * limits a typed tempo. The read-outs answer a null song with dashes first, then let the song's
 * own lists convert clocks, tempos and keys. The tempo and key read-outs can also show values
 * passed in by the caller instead of those at the song position.
 */
#include "core/app/transport_readouts.h"

#include "core/model/chord_types.h"
#include "core/song/CSong.h"
#include "core/styles/progression_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* DASHES = "---";
constexpr int BACKGROUND_MIN_RIGHT = 761;


std::string text_of(CSong& song, uint32_t clock) { return right_aligned(song.m_time_sig_list.clocks_to_text(clock), 10); }

}  // namespace

std::string right_aligned(const std::string& text, int width) {
    // The comparison comes first because the subtraction is unsigned and would wrap for a longer
    // text. Such a text is returned whole, not cut.
    return text.size() >= std::size_t(width) ? text : std::string(std::size_t(width) - text.size(), ' ') + text;
}

std::string readout_position(CSong* song) {
    if (!song) return right_aligned(DASHES, 10);
    return song->m_time_sig_list.clocks_to_text(song->get_current_clocks());
}

std::string readout_time(CSong* song, bool show_clocks, std::uint32_t smpte_time) {
    if (!song) return right_aligned(DASHES, 10);
    const uint32_t p = song->get_current_clocks();
    if (show_clocks) return std::to_string(p);
    const bool playing = song->is_this_song_playing();
    // The time code counts only during playback; a stopped song falls through to its elapsed time
    // even when it follows SMPTE.
    if (playing && song->m_sync_settings.clock_source == 1) return smpte_time_text(smpte_time);
    if (!playing) song->m_tempo_list.build_tempo_times();
    return elapsed_time_text(song->m_tempo_list.clocks_to_song_ms(p));
}

std::string readout_clock_source(const CSong* song) {
    if (!song) return right_aligned(DASHES, 5);
    return song->m_sync_settings.clock_source == 1 ? "SMPTE" : "Int";
}

void readout_selection(CSong* song, bool show_end, std::string& from, std::string& to) {
    if (!song || !song->has_selection()) {
        from = to = right_aligned(DASHES, 10);
        return;
    }
    from = text_of(*song, song->m_select_from);
    // Without show_end the last clock inside the selection is shown: an m_select_to of 1920 is
    // converted as 1919.
    to = text_of(*song, show_end ? song->m_select_to : song->m_select_to - 1);
}

void readout_punch(CSong* song, std::string& in, std::string& out) {
    if (!song) {
        in = out = right_aligned(DASHES, 10);
        return;
    }
    in = text_of(*song, song->m_punch_in);
    // The punch end is stored as the last clock inside the range, so 1919 is shown as the position
    // of clock 1920. The loop end below works alike.
    out = text_of(*song, song->m_punch_out + 1);
}

void readout_loop(CSong* song, std::string& from, std::string& to) {
    if (!song) {
        from = to = right_aligned(DASHES, 10);
    } else if (song->m_looping_disabled) {
        from = right_aligned("Looping", 10);
        to = right_aligned("Disabled", 10);
    } else {
        from = text_of(*song, song->m_loop_from);
        to = text_of(*song, song->m_loop_to + 1);
    }
}

std::string readout_tempo(CSong* song, int tempo) {
    if (!song) return right_aligned(DASHES, 3);
    if (tempo == 0) tempo = song->m_tempo_list.tempo_at(song->get_current_clocks());
    return right_aligned(std::to_string(tempo), 3);
}

std::string readout_key(CSong* song, int tonic, int mode, int flat) {
    if (!song) return right_aligned(DASHES, 13);
    // Passed values are used only when none is negative. Tonic 14 wraps to 2, and only the lowest
    // bit of flat counts.
    if (tonic >= 0 && mode >= 0 && flat >= 0) return key_signature_text(tonic % 12, mode % 7, (flat & 1) != 0);
    const EVENT32* key = song->m_key_sig_list.key_sig_at(song->get_current_clocks());
    if (!key) return "C Major";
    return key_signature_text(key->data1 % 12, key->data2 % 7, (key->flags & KEY_SIG_FLATS) != 0);
}

std::string elapsed_time_text(std::uint32_t ms) {
    char text[32];
    // For 3725042 ms the seconds are 3725; dropping the hour leaves 125, so the text is
    // "2:05.042".
    std::snprintf(text, sizeof text, "%u:%02u.%03u", (ms / 1000 % 3600) / 60, ms / 1000 % 60, ms % 1000);
    return text;
}

std::string smpte_time_text(std::uint32_t t) {
    char text[32];
    std::snprintf(text, sizeof text, "%01u:%02u:%02u:%02u", t >> 24, (t >> 16) & 0xFF, (t >> 8) & 0xFF, t & 0xFF);
    return text;
}

std::string key_signature_text(int tonic, int mode, bool flat) {
    // The second modulo brings negative values into range: -1 becomes 11.
    const int t = ((tonic % 12) + 12) % 12;
    const int m = ((mode % 7) + 7) % 7;
    return std::string(flat ? flat_root_names[t] : sharp_root_names[t]) + " " + progression_mode_name(m);
}

int typed_tempo(const std::string& text) {
    // strtol stops at the first character that is no digit, so "120.5" gives 120. Clamping while
    // the value is still a long keeps a huge number from wrapping when it is narrowed.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, 20, 300));
}

int right_end_x(int width, int left_border, int right_border, int right_end_width) {
    const int right = width - left_border;
    if (right < BACKGROUND_MIN_RIGHT) return -1;
    // With width 800 and left border 10, right is 790; a picture 100 wide with right border 10
    // would start at 680 and is moved to 761.
    return std::max(BACKGROUND_MIN_RIGHT, right - right_end_width - right_border);
}
