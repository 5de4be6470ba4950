#pragma once
// A key bed over the 128 MIDI notes, drawn from a picture of one or more octaves, with
// small marks on the marked keys. By mode a press toggles a key (Control makes it the
// root), drags out a contiguous range or only plays keys. Every key it sounds or
// silences and every change of its marks is posted to the window two levels above it
// (the parent of its strip) as m_notify_message with wparam (code << 16) | the strip's
// id: NRK_NOTE with lparam (key << 16) | 0x90 or 0x80, NRK_RANGE_CHANGED with 0. The
// owner plays the notes (play_keyboard_note) and reads the marks.
#include "gui/controls/CCustomControl.h"
#include "core/model/keyboard_keys.h"

#include <wx/timer.h>

#include <array>
#include <cstdint>
#include <vector>

inline constexpr std::uint32_t WM_NOTE_RANGE_KEYBOARD = 3313;
inline constexpr std::uint32_t WM_NOTE_RANGE_KEYBOARD_2 = 3314;
inline constexpr int NRK_NOTE = 100;
inline constexpr int NRK_RANGE_CHANGED = 101;
inline constexpr int NRK_MODE_TOGGLE = 0;
inline constexpr int NRK_MODE_RANGE = 1;
inline constexpr int NRK_MODE_PLAY = 2;
inline constexpr COLORREF KEY_MARK_TRANSPARENT = RGB(0, 255, 0);

// Sounds or silences an NRK_NOTE's key on the port and channel through the engine's
// immediate send: a note-on with the velocity, a note-off with velocity 0.
void play_keyboard_note(std::intptr_t lparam, std::uint8_t port, std::uint8_t channel, std::uint8_t velocity);

class CNoteRangeKeyboard : public CCustomControl {
public:
    CNoteRangeKeyboard();
    ~CNoteRangeKeyboard() override;

    // The key bed as the child "Keys" of the strip, with control id 0.
    bool create_keys(wxWindow* strip, const wxRect& rect);

    int lowest_selected() const { return lowest_marked_key(m_marked); }
    int highest_selected() const { return highest_marked_key(m_marked); }
    void select_range(int low, int high) { select_key_range(m_marked, low, high); }
    void set_first_key(int key) { m_first_key = keyboard_first_key(key); }
    int get_first_key() const { return m_first_key; }

    // None of these repaints or notifies; keys outside 0..127 are ignored.
    void set_marks(const std::uint8_t* map);
    void clear_marks();
    void mark(int key);
    void unmark(int key);
    void toggle_mark(int key);
    // m_marked points there (the strip's map); null gives the key bed its own.
    void set_mark_map(std::uint8_t* map);
    const std::uint8_t* marks() const { return m_marked; }

    // A key outside 0..127 only forgets the last played key.
    void send_note(int key, bool on);
    // On: every marked key, strummed when the setting says so; off: every sounding key.
    void send_all_notes(bool on);
    // Sounds the keys in order, the next one delay_ms after the last on a timer (all at
    // once for 0); a new strum or silencing every key ends the one running.
    void strum(std::vector<int> keys, int delay_ms);
    void extend_range(int key);
    void notify_range_changed();

    bool is_sounding(int key) const { return key >= 0 && key < KEYBOARD_NOTES && m_sounding[key]; }
    bool is_strumming() const { return m_strum_next < m_strum_keys.size(); }
    int key_at(int x, int y) const { return key_bed_key_at(m_geometry, m_first_key, x, y); }
    // The rightmost key the picture shows, -1 when none.
    int last_visible_key() const;
    void draw(wxDC& dc) override;

    std::uint32_t m_notify_message = 0;
    int m_mode = NRK_MODE_PLAY;
    unsigned m_bed_id = 0;
    unsigned m_black_mark_id = 0, m_white_mark_id = 0, m_black_root_mark_id = 0, m_white_root_mark_id = 0;
    KEY_BED_GEOMETRY m_geometry;
    int m_root = -1;

protected:
    void on_capture_lost() override;

private:
    void on_left_down(wxMouseEvent& event);
    void on_left_up(wxMouseEvent& event);
    void on_motion(wxMouseEvent& event);
    void press_in_mode(int key);
    void play_only(int key);
    void end_press();
    void strum_step();
    void stop_strum();
    void notify(int code, std::intptr_t lparam);

    std::array<std::uint8_t, KEYBOARD_NOTES> m_own_marks{};
    std::uint8_t* m_marked;
    std::array<bool, KEYBOARD_NOTES> m_sounding{};
    bool m_pressed = false;
    int m_last_played = -1;
    int m_first_key = 0;
    wxTimer m_strum_timer;
    std::vector<int> m_strum_keys;
    std::size_t m_strum_next = 0;
    int m_strum_delay = 0;
};
