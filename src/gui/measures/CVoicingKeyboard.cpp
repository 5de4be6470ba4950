/*
 * Draws a keyboard strip and turns mouse presses on it into chord auditions, transposition,
 * scrolling or an option toggle; the child key bed sends the chord notes. Either way of making the
 * window copies the configuration first and builds the key bed last, and the bed works on the
 * strip's own note map through a pointer. A press captures the mouse and may start an audition,
 * which the release or a lost capture ends. The play area and the root chord each have their own
 * running flag and bass note, so one can be stopped without losing track of the other.
 */
#include "gui/measures/CVoicingKeyboard.h"

#include "gui/base/mouse_capture.h"
#include "gui/base/CResourceManager.h"
#include "core/base/settings_values.h"
#include "gui/controls/drawing_helpers.h"

#include <wx/dc.h>

#include <algorithm>
#include <vector>

namespace {

constexpr unsigned KEY_BED_BITMAP = 173;
constexpr unsigned KEY_MARK_BITMAP = 176;
constexpr unsigned ROOT_MARK_BITMAP = 177;

// Only the horizontal position counts for the strip's buttons.
bool in_columns(const KEYBOARD_AREA& area, int x) { return area.enabled && x >= area.rect.left && x <= area.rect.right; }

// Both edges belong to the rectangle, unlike the keys rectangle, whose right and bottom are
// exclusive.
bool in_rect(const RECT& r, int x, int y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

// Half-open on both axes: 3 cells of 8 pixels from x = 10 take 10 to 33, and 34 is already
// outside.
bool in_label(const KEYBOARD_LABEL& label, int x, int y) {
    return x >= label.x && x < label.x + label.width * label.cell_width && y >= label.y &&
           y < label.y + label.cell_height;
}

}   // namespace

void use_standard_key_bed(VOICING_KEYBOARD_CONFIG& config, bool root_marks) {
    config.key_bed_id = KEY_BED_BITMAP;
    config.black_mark_id = config.white_mark_id = KEY_MARK_BITMAP;
    config.black_root_mark_id = config.white_root_mark_id = root_marks ? ROOT_MARK_BITMAP : 0;
    config.geometry = standard_key_bed();
}

// The handlers sit on the object, so they are bound once here and serve whether the window comes
// later from attach or from create.
CVoicingKeyboard::CVoicingKeyboard() { bind_events(); }

// A strip can go away while a button is still held; the bass notes are not left to a release that
// would no longer arrive.
CVoicingKeyboard::~CVoicingKeyboard() {
    stop_preview_bass_note(m_bass);
    stop_preview_bass_note(m_root_bass);
}

void CVoicingKeyboard::bind_events() {
    Bind(wxEVT_LEFT_DOWN, &CVoicingKeyboard::on_left_down, this);
    // The second press of a quick pair arrives as a double click instead of a button-down, so
    // without these bindings every other fast click on the spinner would be lost.
    Bind(wxEVT_LEFT_DCLICK, &CVoicingKeyboard::on_left_down, this);
    Bind(wxEVT_RIGHT_DOWN, &CVoicingKeyboard::on_right_down, this);
    Bind(wxEVT_RIGHT_DCLICK, &CVoicingKeyboard::on_right_down, this);
    Bind(wxEVT_LEFT_UP, &CVoicingKeyboard::on_button_up, this);
    Bind(wxEVT_RIGHT_UP, &CVoicingKeyboard::on_button_up, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skip lets the default size handling run too. Growing the window can raise another size
        // event, but by then the strip covers the picture and nothing more is resized.
        event.Skip();
        fit_to_background();
    });
}

// Copies what the strip itself uses; the bed's bitmaps, geometry, mode, first key and root are
// read from the configuration in create_keys.
void CVoicingKeyboard::take_config(const VOICING_KEYBOARD_CONFIG& config) {
    m_background_id = config.background_id;
    m_keys_rect = config.keys_rect;
    m_note_map = config.note_map;
    m_option = config.option;
    m_option_off_id = config.option_off_id;
    m_option_on_id = config.option_on_id;
    m_play = config.play;
    m_audition_low = config.audition_low;
    m_audition_high = config.audition_high;
    m_octave_shift = config.octave_shift;
    m_range_label = config.range_label;
    m_root_label = config.root_label;
    m_root_value = config.root_value;
    m_spinner = config.spinner;
}

CVoicingKeyboard* CVoicingKeyboard::attach(int item_id, wxWindow* parent, const VOICING_KEYBOARD_CONFIG& config) {
    if (m_attached) return this;
    // Must precede the making of the window: a size event during it calls fit_to_background, which
    // needs the background id.
    take_config(config);
    if (!subclass_dialog_item(item_id, parent)) return nullptr;
    m_attached = true;
    // The result is not passed on, so an attached strip may have no key bed, whereas create
    // reports false for the same all-zero rectangle.
    create_keys(config);
    return this;
}

bool CVoicingKeyboard::create(int id, wxWindow* parent, const VOICING_KEYBOARD_CONFIG& config, const wxRect& rect) {
    if (GetHandle()) return false;
    take_config(config);
    if (!create_control(parent, rect, id)) return false;
    return create_keys(config);
}

bool CVoicingKeyboard::create_keys(const VOICING_KEYBOARD_CONFIG& config) {
    const RECT& r = config.keys_rect;
    if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) return false;
    m_keys.m_bed_id = config.key_bed_id;
    m_keys.m_black_mark_id = config.black_mark_id;
    m_keys.m_white_mark_id = config.white_mark_id;
    m_keys.m_black_root_mark_id = config.black_root_mark_id;
    m_keys.m_white_root_mark_id = config.white_root_mark_id;
    m_keys.m_geometry = config.geometry;
    m_keys.m_mode = config.mode;
    m_keys.set_first_key(config.first_key);
    // Note 0 cannot be marked as a root: 0 and below become -1, while 60 stays 60.
    m_keys.m_root = config.root < 1 ? -1 : config.root;
    // The bed gets a pointer, not a copy, so marks changed there are what play_chord and the
    // labels read. m_note_map is declared before m_keys and therefore outlives it on destruction;
    // keep that order.
    m_keys.set_mark_map(m_note_map.data());
    m_keys.m_notify_message = config.notify_message;
    return m_keys.create_keys(this, wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
}

void CVoicingKeyboard::fit_to_background() {
    int width = 0, height = 0;
    measure_cached_bitmap(m_background_id, width, height);
    // A width of 0 means there is no picture to fit to, and the size is left alone.
    if (width <= 0 || !GetHandle()) return;
    const wxSize size = GetSize();
    // Each side only grows: a 300 x 80 strip with a 320 x 60 picture becomes 320 x 80.
    if (size.x < width || size.y < height) resize_keeping_corner(std::max(size.x, width), std::max(size.y, height));
}

void CVoicingKeyboard::draw(wxDC& dc) {
    draw_cached_bitmap(dc, m_background_id, 0, 0);
    if (m_option.enabled) {
        // With no callback, or a null byte from it, the option is drawn in its off state.
        const std::uint8_t* value = m_option_value ? m_option_value() : nullptr;
        const bool on = value && *value;
        draw_cached_bitmap(dc, on ? m_option_on_id : m_option_off_id, m_option.rect.left, m_option.rect.top);
    }
    if (m_range_label.enabled) draw_range_label(&dc);
    if (m_root_label.enabled) draw_root_label(&dc);
    if (m_number > 0) draw_label(&dc, m_number_label, number_label_text(m_number, m_number_label.width));
}

void CVoicingKeyboard::draw_range_label(wxDC* dc) {
    draw_label(dc, m_range_label, range_label_text(m_note_map.data(), m_range_label.width));
}

void CVoicingKeyboard::draw_root_label(wxDC* dc) {
    draw_label(dc, m_root_label, root_label_text(root(), m_root_label.width));
}

// Given no dc, it invalidates the text's cells and forces the paint event, so the drawing comes
// back through draw with a real dc and the background is repainted under the new text.
void CVoicingKeyboard::draw_label(wxDC* dc, const KEYBOARD_LABEL& label, const std::string& text) {
    if (!dc) {   // GTK paints only in the paint event: repaint the cells now
        if (!GetHandle()) return;
        RefreshRect(wxRect(label.x, label.y, static_cast<int>(text.size()) * label.cell_width, label.cell_height),
                    false);
        Update();
        return;
    }
    wxBitmap* font = g_resource_manager.get_bitmap(label.font_id);
    if (!font) return;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The font bitmap is one row of cells, so the glyph number times the cell width is the
        // source x. With 8-pixel cells, glyph 3 is copied from x = 24, and the third character of
        // a label at x = 10 lands at 26.
        blit_bitmap_part(*dc, font, label.x + static_cast<int>(i) * label.cell_width, label.y,
                         label_font_glyph(text[i]) * label.cell_width, 0, label.cell_width, label.cell_height);
    }
    g_resource_manager.release_bitmap(font);
}

void CVoicingKeyboard::on_left_down(wxMouseEvent& event) {
    // A press made while the other button is held is ignored, so it cannot start a second audition
    // over the first.
    if (event.RightIsDown()) return;
    start_mouse_capture(this);
    const int x = event.GetX(), y = event.GetY();
    if (in_columns(m_option, x)) {
        // Writes straight into the owner's record; whatever nonzero value was there becomes 0.
        if (std::uint8_t* value = m_option_value ? m_option_value() : nullptr) *value = *value ? 0 : 1;
        Refresh(false);
        return;
    }
    if (in_columns(m_play, x)) {
        play_chord();
        return;
    }
    if (m_root_label.enabled) {
        // The label plays the chord at its present root; the spinner changes the root by a
        // semitone first.
        if (in_label(m_root_label, x, y)) play_root_chord(true);
        if (in_rect(m_spinner, x, y)) {
            spin_root(y, 1);
            return;
        }
    }
    if (in_columns(m_octave_shift, x)) {
        const RECT& r = m_octave_shift.rect;
        // For an area from 100 to 140 the middle is 120: x up to 120 adds an octave to the first
        // key, a larger x takes one off.
        const bool left_half = x <= r.left + (r.right - r.left) / 2;
        m_keys.set_first_key(m_keys.get_first_key() + (left_half ? 12 : -12));
        m_keys.Refresh(false);
    }
}

void CVoicingKeyboard::on_right_down(wxMouseEvent& event) {
    if (event.LeftIsDown()) return;
    start_mouse_capture(this);
    // The right button moves the root by a whole octave where the left moves it by a semitone.
    if (m_root_label.enabled && in_rect(m_spinner, event.GetX(), event.GetY())) spin_root(event.GetY(), 12);
}

void CVoicingKeyboard::on_button_up(wxMouseEvent& event) {
    const bool left = event.GetEventType() == wxEVT_LEFT_UP;
    if (left ? event.RightIsDown() : event.LeftIsDown()) return;
    end_mouse_capture(this);
    if (left) stop_chord();
    // Either button can start the root chord through the spinner, so this test does not depend on
    // which one was released.
    if (m_root_chord_running) play_root_chord(false);
}

// Once the capture is taken away the release may go to another window, so both auditions end here.
void CVoicingKeyboard::on_capture_lost() {
    stop_chord();
    if (m_root_chord_running) play_root_chord(false);
}

void CVoicingKeyboard::play_chord() {
    const SETTINGS_VALUES& s = g_settings_values;
    m_play_running = true;
    const int lowest = m_keys.lowest_selected();
    // One shift for the whole chord keeps its intervals: with a shift of 12, keys 40, 44 and 47
    // sound as 52, 56 and 59. The bass note is folded into its own range instead.
    const int shift = audition_octave_shift(lowest, m_keys.highest_selected(), m_audition_low, m_audition_high);
    if (s.chord_voicings_preview_play_bass_note) {
        // m_bass keeps track of one note, so the earlier one is stopped before its record is used
        // again.
        stop_preview_bass_note(m_bass);
        start_preview_bass_note(
            fold_bass_note(m_bass_note, s.chord_voicings_preview_bass_note_min, s.chord_voicings_preview_bass_note_max),
            m_bass);
    }
    std::vector<int> notes;
    for (int key = 0; key < KEYBOARD_NOTES; ++key)
        if (m_note_map[key]) notes.push_back(key + shift);
    m_keys.strum(std::move(notes), s.chord_voicings_preview_strum_notes ? s.chord_voicings_preview_strum_delay : 0);
}

void CVoicingKeyboard::stop_chord() {
    // The flag makes a repeated call harmless, as when a release and a lost capture both arrive.
    if (!m_play_running) return;
    m_play_running = false;
    m_keys.send_all_notes(false);
    stop_preview_bass_note(m_bass);
}

// Changes the owner's root byte, shows it, then plays the result. The sum is formed as an int and
// clamped before it is narrowed, so it stops at the ends instead of wrapping: 120 + 12 gives 127,
// and 5 - 12 gives 0.
void CVoicingKeyboard::spin_root(int y, int amount) {
    std::uint8_t* value = root_byte();
    if (!value) return;
    const bool upper = y <= m_spinner.top + (m_spinner.bottom - m_spinner.top) / 2;
    *value = static_cast<std::uint8_t>(std::clamp(*value + (upper ? amount : -amount), 0, KEYBOARD_NOTES - 1));
    draw_root_label(nullptr);
    play_root_chord(true);
}

// Starts and stops the root chord. The old bass note is stopped on both paths, because each
// spinner step starts the chord anew.
void CVoicingKeyboard::play_root_chord(bool on) {
    m_root_chord_running = on;
    stop_preview_bass_note(m_root_bass);
    if (!on) {
        m_keys.send_all_notes(false);
        return;
    }
    const SETTINGS_VALUES& s = g_settings_values;
    // The bass note is worked out from the lowest marked key, which an empty map does not have.
    const bool any_marked = std::any_of(m_note_map.begin(), m_note_map.end(), [](std::uint8_t m) { return m != 0; });
    if (s.chord_voicings_preview_play_bass_note && any_marked) {
        start_preview_bass_note(root_chord_bass_note(m_bass_note, root(), m_keys.lowest_selected(),
                                                     s.chord_voicings_preview_bass_note_min,
                                                     s.chord_voicings_preview_bass_note_max),
                                m_root_bass);
    }
    // The strum delay here is the lower limit setting, not the delay the play area uses.
    m_keys.strum(root_chord_notes(m_note_map.data(), root()),
                 s.chord_voicings_preview_strum_notes ? s.chord_voicings_preview_strum_delay_lower_limit : 0);
}
