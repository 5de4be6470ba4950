#include "core/measures/CMidiChordEntry.h"

#include "core/base/settings_values.h"
#include "core/model/chord_types.h"
#include "core/model/event32.h"

#include <algorithm>

void CMidiChordEntry::feed(int note, bool on) {
    EVENT32 ev{};
    ev.status = on ? 0x90 : 0x80;
    ev.data1 = static_cast<std::uint8_t>(note & 0x7F);
    ev.data2 = 100;
    m_recognizer.feed_event(ev);
}

void CMidiChordEntry::kill_timer() {
    if (!m_timer_pending) return;
    m_timer_pending = false;
    m_host.stop_timer();
}

void CMidiChordEntry::note_on(int note) {
    if (!m_host.edit_open()) return;
    note = std::clamp(note, 0, 127);
    m_held.add_note(note);
    if (m_held.count() == 1) {
        m_timer_pending = true;
        m_host.start_timer(std::max(1, g_settings_values.measures_view_chord_entry_chord_list_trigger_threshold_ms));
        const auto mark = static_cast<std::uint8_t>(note);
        m_black_mark = is_black_key(note) ? mark : 0;
        m_white_mark = is_black_key(note) ? 0 : mark;
        return;
    }
    // A second key within the threshold: the first one was a chord note too.
    if (m_timer_pending) {
        kill_timer();
        if (const int marked = m_white_mark ? m_white_mark : m_black_mark) feed(marked, true);
    }
    m_black_mark = m_white_mark = 0;
    feed(note, true);
}

void CMidiChordEntry::note_off(int note, bool shift, bool ctrl) {
    // A key that went down before the edit opened is not held; its release must leave the
    // tap of the key now held running.
    if (!m_held.remove_note(note)) return;
    kill_timer();
    if (m_black_mark || m_white_mark) {
        // Released before the threshold with no other key: a navigation tap.
        const bool backward = m_white_mark != 0;
        m_black_mark = m_white_mark = 0;
        if (shift)
            m_host.step(backward, false);
        else if (ctrl)
            m_host.step(backward, true);
        else if (backward)
            m_host.select_previous_suggestion();
        else
            m_host.select_next_suggestion();
        return;
    }
    feed(note, false);
}

void CMidiChordEntry::timer_fired() {
    m_timer_pending = false;
    m_host.stop_timer();
    const int marked = m_black_mark ? m_black_mark : m_white_mark;
    m_black_mark = m_white_mark = 0;
    if (marked) feed(marked, true);
}

void CMidiChordEntry::pitch_wheel(int value) {
    const int last = m_last_wheel;
    // The wheel's position is followed even while no edit is open, so that a push made
    // while the edit reopens still needs the wheel back at the centre.
    m_last_wheel = value;
    if (!m_host.edit_open()) return;
    const auto& v = g_settings_values;
    if (value > PITCH_WHEEL_CENTRE) {
        if (value >= v.measures_view_midi_chord_entry_pitch_bend_max)
            m_host.step(false, true);
        else if (last <= PITCH_WHEEL_CENTRE)
            m_host.step(false, false);
    } else if (value < PITCH_WHEEL_CENTRE) {
        if (value <= v.measures_view_midi_chord_entry_pitch_bend_min)
            m_host.step(true, true);
        else if (last >= PITCH_WHEEL_CENTRE)
            m_host.step(true, false);
    }
}

// The releases of these keys will not reach the view: the recognizer lets them go now,
// or they would join every chord played after the view is active again.
void CMidiChordEntry::deactivate() {
    kill_timer();
    m_black_mark = m_white_mark = 0;
    for (int i = 0; i < m_held.count(); ++i) feed(m_held.note_at(i), false);
    m_held.clear();
    m_last_wheel = PITCH_WHEEL_CENTRE;
}

std::vector<std::string> CMidiChordEntry::suggestion_names(const CChordRecognizer& recognizer,
                                                           const EVENT32* key_sig) {
    std::vector<std::string> names;
    for (const CHORD_SPEC* spec : recognizer.m_candidates) {
        if (!spec) continue;
        EVENT32 chord{};
        chord.status = EV_CHORD;
        chord.data1 = spec->root;
        chord.data2 = spec->type;
        set_chord_bass(chord, spec->bass);
        names.push_back(format_chord_name(&chord, key_sig));
    }
    return names;
}
