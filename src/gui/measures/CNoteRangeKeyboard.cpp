/*
 * Turns mouse presses on a drawn piano keyboard into key marks and note messages. Presses, drags,
 * send_all_notes and the strum timer all play through send_note, which records what is sounding
 * and notifies the owner, the window two levels up. The control itself makes no sound;
 * play_keyboard_note turns such a message into MIDI for the song engine. Marks live in one byte
 * map, either the control's own or one supplied by the caller.
 */
#include "gui/measures/CNoteRangeKeyboard.h"

#include "gui/base/mouse_capture.h"
#include "core/base/settings_values.h"
#include "gui/controls/drawing_helpers.h"
#include "gui/controls/window_messages.h"
#include "core/model/event32.h"
#include "core/song/song_engine.h"

#include <wx/dc.h>

#include <algorithm>
#include <cstring>

// Undoes the packing done in send_note: the key from bit 16 up, the status in the low byte. Key 60
// on arrives as 0x3C0090 and, with channel 2, sends 0x92, 60 and the velocity. Any other status
// becomes a note off with velocity 0.
void play_keyboard_note(std::intptr_t lparam, std::uint8_t port, std::uint8_t channel, std::uint8_t velocity) {
    const bool on = (lparam & 0xF0) == 0x90;
    const auto key = static_cast<std::uint8_t>((lparam >> 16) & 0x7F);
    song_engine_send_msg(port, static_cast<std::uint8_t>((on ? 0x90 : 0x80) | (channel & 0x0F)), key,
                         on ? velocity : 0);
}

CNoteRangeKeyboard::CNoteRangeKeyboard() : m_marked(m_own_marks.data()) {
    m_strum_timer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { strum_step(); });
    Bind(wxEVT_LEFT_DOWN, &CNoteRangeKeyboard::on_left_down, this);
    // wxWidgets reports the second press of a quick pair as a double click, so without this
    // binding fast repeats would be lost.
    Bind(wxEVT_LEFT_DCLICK, &CNoteRangeKeyboard::on_left_down, this);
    Bind(wxEVT_LEFT_UP, &CNoteRangeKeyboard::on_left_up, this);
    Bind(wxEVT_MOTION, &CNoteRangeKeyboard::on_motion, this);
}

CNoteRangeKeyboard::~CNoteRangeKeyboard() {
    m_strum_timer.Stop();
    for (int key = 0; key < KEYBOARD_NOTES; ++key)
        if (m_sounding[key]) send_note(key, false);
}

bool CNoteRangeKeyboard::create_keys(wxWindow* strip, const wxRect& rect) {
    if (!create_control(strip, rect, 0)) return false;
    SetName("Keys");
    return true;
}

void CNoteRangeKeyboard::set_marks(const std::uint8_t* map) {
    if (map) std::memcpy(m_marked, map, KEYBOARD_NOTES);
}

void CNoteRangeKeyboard::clear_marks() { std::memset(m_marked, 0, KEYBOARD_NOTES); }

void CNoteRangeKeyboard::mark(int key) {
    if (key >= 0 && key < KEYBOARD_NOTES) m_marked[key] = 1;
}

void CNoteRangeKeyboard::unmark(int key) {
    if (key >= 0 && key < KEYBOARD_NOTES) m_marked[key] = 0;
}

void CNoteRangeKeyboard::toggle_mark(int key) {
    if (key >= 0 && key < KEYBOARD_NOTES) m_marked[key] = m_marked[key] ? 0 : 1;
}

// Marks are then read and written in the caller's map, which must outlive its use here; null goes
// back to the control's own. By contrast, set_marks copies.
void CNoteRangeKeyboard::set_mark_map(std::uint8_t* map) { m_marked = map ? map : m_own_marks.data(); }

void CNoteRangeKeyboard::notify(int code, std::intptr_t lparam) {
    wxWindow* strip = GetParent();
    wxWindow* owner = strip ? strip->GetParent() : nullptr;
    // While the owner goes, its handlers may be gone with it.
    if (!owner || owner->IsBeingDeleted() || strip->IsBeingDeleted()) return;
    const auto wparam = static_cast<plat::WParam>(code) << 16 | static_cast<plat::WParam>(strip->GetId() & 0xFFFF);
    post_window_message(owner, m_notify_message, wparam, lparam);
}

// A key outside the range sends nothing and only clears m_last_played, which lets play_only and
// end_press pass -1 when no note was played. A release clears it whichever key it was for.
void CNoteRangeKeyboard::send_note(int key, bool on) {
    if (key < 0 || key >= KEYBOARD_NOTES) {
        m_last_played = -1;
        return;
    }
    m_sounding[key] = on;
    m_last_played = on ? key : -1;
    notify(NRK_NOTE, static_cast<std::intptr_t>(key) << 16 | (on ? 0x90 : 0x80));
}

void CNoteRangeKeyboard::send_all_notes(bool on) {
    if (on) {
        std::vector<int> keys;
        for (int key = 0; key < KEYBOARD_NOTES; ++key)
            if (m_marked[key]) keys.push_back(key);
        const SETTINGS_VALUES& s = g_settings_values;
        strum(std::move(keys), s.chord_voicings_preview_strum_notes ? s.chord_voicings_preview_strum_delay : 0);
        return;
    }
    // A strum still waiting on its timer would sound more keys after the release. The loop goes by
    // what sounds, so a key unmarked since is released too.
    stop_strum();
    for (int key = 0; key < KEYBOARD_NOTES; ++key)
        if (m_sounding[key]) send_note(key, false);
}

void CNoteRangeKeyboard::strum(std::vector<int> keys, int delay_ms) {
    stop_strum();
    m_strum_keys = std::move(keys);
    m_strum_delay = delay_ms;
    strum_step();
}

// Plays the next key and, if more remain, arms a one-shot timer: three keys at a delay of 30 sound
// at about 0, 30 and 60 ms. With a delay of 0 the loop plays them all in one go.
void CNoteRangeKeyboard::strum_step() {
    while (m_strum_next < m_strum_keys.size()) {
        send_note(m_strum_keys[m_strum_next++], true);
        if (m_strum_delay > 0 && m_strum_next < m_strum_keys.size()) {
            m_strum_timer.StartOnce(m_strum_delay);
            return;
        }
    }
}

void CNoteRangeKeyboard::stop_strum() {
    m_strum_timer.Stop();
    m_strum_keys.clear();
    m_strum_next = 0;
}

void CNoteRangeKeyboard::extend_range(int key) {
    const KEY_RANGE range = extend_key_range(lowest_selected(), highest_selected(), key);
    if (select_key_range(m_marked, range.low, range.high)) Refresh();
    notify_range_changed();
}

void CNoteRangeKeyboard::notify_range_changed() { notify(NRK_RANGE_CHANGED, 0); }

int CNoteRangeKeyboard::last_visible_key() const {
    const wxSize size = GetClientSize();
    return key_at(size.x - 1, size.y - 5);
}

void CNoteRangeKeyboard::draw(wxDC& dc) {
    draw_cached_bitmap(dc, m_bed_id, 0, 0);
    const int last = last_visible_key();
    for (int key = m_first_key; key <= last; ++key) {
        if (!m_marked[key]) continue;
        const bool black = is_black_key(key);
        unsigned id = black ? m_black_mark_id : m_white_mark_id;
        const unsigned root_id = black ? m_black_root_mark_id : m_white_root_mark_id;
        if (key == m_root && root_id) id = root_id;
        const POINT at = key_bed_mark_position(m_geometry, m_first_key, key);
        draw_cached_bitmap_transparent(dc, id, at.x, at.y, KEY_MARK_TRANSPARENT);
    }
}

void CNoteRangeKeyboard::on_left_down(wxMouseEvent& event) {
    if (event.RightIsDown()) return;
    const int key = key_at(event.GetX(), event.GetY());
    if (key < 0) return;
    m_pressed = true;
    start_mouse_capture(this);
    press_in_mode(key);
    play_only(key);
}

void CNoteRangeKeyboard::press_in_mode(int key) {
    if (m_mode == NRK_MODE_TOGGLE) {
        // Ctrl picks a root only when both root bitmaps are set, because draw needs one for black
        // keys and one for white.
        const bool make_root = wxGetKeyState(WXK_CONTROL) && m_black_root_mark_id && m_white_root_mark_id;
        m_root = toggle_key_mark(m_marked, m_root, key, make_root);
        Refresh();
    } else if (m_mode == NRK_MODE_RANGE) {
        extend_range(key);
    }
}

// The order matters: releasing the old note last would reset m_last_played to -1, and end_press
// could no longer stop the new one.
void CNoteRangeKeyboard::play_only(int key) {
    send_note(m_last_played, false);
    send_note(key, true);
}

void CNoteRangeKeyboard::on_motion(wxMouseEvent& event) {
    // Dragging does nothing in toggle mode, so one press flips one key. In other modes, small
    // moves within a sounding key do not strike it again.
    if (!m_pressed || m_mode == NRK_MODE_TOGGLE) return;
    const int key = key_at(event.GetX(), event.GetY());
    if (key < 0) return;
    if (m_mode == NRK_MODE_RANGE) extend_range(key);
    if (!m_sounding[key]) play_only(key);
}

void CNoteRangeKeyboard::on_left_up(wxMouseEvent& event) {
    if (!m_pressed || event.RightIsDown()) return;
    // Toggle mode reports its change here, on release; range mode has already reported through
    // extend_range at each step.
    if (m_mode == NRK_MODE_TOGGLE) notify_range_changed();
    end_press();
}

void CNoteRangeKeyboard::end_press() {
    send_note(m_last_played, false);
    // Cleared before the capture ends, so that a call to on_capture_lost from there finds no press
    // left to end.
    m_pressed = false;
    end_mouse_capture(this);
}

void CNoteRangeKeyboard::on_capture_lost() {
    if (m_pressed) end_press();
}
