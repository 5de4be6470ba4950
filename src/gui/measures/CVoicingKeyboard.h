#pragma once
// A keyboard strip: a background picture holding the key bed "Keys" and, as its owner
// configures them, clickable areas around it: an option toggle (a byte of the owner's
// record), a play area that auditions the marked chord moved by octaves into the
// audition range (with a preview bass note), an octave-shift area that scrolls the key
// bed, a label naming the marked range, a root-note label whose spinner transposes and
// auditions the chord, and a number label. Auditions last from a press to its release;
// the strummed notes go out on a timer, so the window keeps working meanwhile.
#include "gui/measures/CNoteRangeKeyboard.h"
#include "core/song/preview_bass_note.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// A label drawn from a bitmap font: `width` cells of cell_width × cell_height from x, y.
struct KEYBOARD_LABEL {
    bool enabled = false;
    unsigned font_id = 0;
    int width = 0;
    int cell_width = 0;
    int cell_height = 0;
    int x = 0;
    int y = 0;
};

struct KEYBOARD_AREA {
    bool enabled = false;
    RECT rect{};   // inclusive
};

struct VOICING_KEYBOARD_CONFIG {
    unsigned background_id = 0;
    RECT keys_rect{};   // strip client coordinates, right and bottom exclusive; all 0: no key bed
    std::array<std::uint8_t, KEYBOARD_NOTES> note_map{};
    int root = 0;   // below 1: no root
    unsigned key_bed_id = 0;
    unsigned black_mark_id = 0, white_mark_id = 0, black_root_mark_id = 0, white_root_mark_id = 0;
    KEY_BED_GEOMETRY geometry;
    int mode = NRK_MODE_PLAY;
    KEYBOARD_AREA option;
    unsigned option_off_id = 0, option_on_id = 0;
    KEYBOARD_AREA play;
    KEYBOARD_AREA octave_shift;
    int first_key = 0;
    int audition_low = 0, audition_high = 127;
    KEYBOARD_LABEL range_label;
    KEYBOARD_LABEL root_label;
    std::function<std::uint8_t*()> root_value;   // the owner's root byte (0..127), found again at each use; null for none
    RECT spinner{};                              // inclusive
    std::uint32_t notify_message = 0;
};

// The shipped key bed picture, its marks (root marks only when asked) and geometry.
void use_standard_key_bed(VOICING_KEYBOARD_CONFIG& config, bool root_marks);

class CVoicingKeyboard : public CCustomControl {
public:
    CVoicingKeyboard();
    ~CVoicingKeyboard() override;

    // Takes the place of the dialog's item; does nothing when already attached; null
    // when the parent has no such item.
    CVoicingKeyboard* attach(int item_id, wxWindow* parent, const VOICING_KEYBOARD_CONFIG& config);
    // A visible child at the rectangle; false when the window exists or is not made.
    bool create(int id, wxWindow* parent, const VOICING_KEYBOARD_CONFIG& config, const wxRect& rect);
    // False for an all-zero keys rectangle or a key bed that is not made.
    bool create_keys(const VOICING_KEYBOARD_CONFIG& config);
    // Grows the window to the background picture, keeping its top-left corner.
    void fit_to_background();

    void draw(wxDC& dc) override;
    // Null: at once, on the window.
    void draw_range_label(wxDC* dc);
    void draw_root_label(wxDC* dc);

    CNoteRangeKeyboard& keys() { return m_keys; }
    // The range the play area moves the chord into.
    void set_audition_range(int low, int high) {
        m_audition_low = low;
        m_audition_high = high;
    }
    bool is_attached() const { return m_attached; }
    bool is_playing() const { return m_play_running; }

    // The owner's byte (0 or 1), found again at each use; null for none.
    std::function<std::uint8_t*()> m_option_value;
    std::uint8_t m_bass_note = 0;              // the bass reference note
    int m_number = 0;                          // shown when above 0
    KEYBOARD_LABEL m_number_label;

protected:
    void on_capture_lost() override;

private:
    void take_config(const VOICING_KEYBOARD_CONFIG& config);
    void bind_events();
    void on_left_down(wxMouseEvent& event);
    void on_right_down(wxMouseEvent& event);
    void on_button_up(wxMouseEvent& event);
    void play_chord();
    void stop_chord();
    void spin_root(int y, int amount);
    void play_root_chord(bool on);
    std::uint8_t* root_byte() const { return m_root_value ? m_root_value() : nullptr; }
    int root() const {
        const std::uint8_t* value = root_byte();
        return value ? *value : 0;
    }
    void draw_label(wxDC* dc, const KEYBOARD_LABEL& label, const std::string& text);

    bool m_attached = false;
    unsigned m_background_id = 0;
    RECT m_keys_rect{};
    std::array<std::uint8_t, KEYBOARD_NOTES> m_note_map{};   // the marks' only storage
    CNoteRangeKeyboard m_keys;
    bool m_play_running = false;
    bool m_root_chord_running = false;
    KEYBOARD_AREA m_option;
    unsigned m_option_off_id = 0, m_option_on_id = 0;
    KEYBOARD_AREA m_play;
    int m_audition_low = 0, m_audition_high = 127;
    KEYBOARD_AREA m_octave_shift;
    KEYBOARD_LABEL m_range_label;
    KEYBOARD_LABEL m_root_label;
    std::function<std::uint8_t*()> m_root_value;
    RECT m_spinner{};
    PREVIEW_BASS_NOTE m_bass;        // the play area's
    PREVIEW_BASS_NOTE m_root_bass;   // the root chord's
};
