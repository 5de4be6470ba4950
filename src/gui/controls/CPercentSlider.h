#pragma once
// A horizontal bar that shows and edits one integer of a range (most often a
// percentage): dragged at several speeds with the modifier keys, stepped with keys,
// typed into an in-place edit or set by a click. The value lives in the window's
// label; after every change the slider posts its notify message to its parent with
// wparam = the slider and lparam = the value.
#include "gui/controls/CCustomControl.h"

#include <cstdint>
#include <memory>
#include <string>

class CEngineMessageEvent;
class CInPlaceEdit;
class wxBitmap;

inline constexpr std::uint32_t WM_SLIDER_EDIT_DONE = 1446;
inline constexpr std::uint32_t WM_HARMONY_SLIDER_CHANGED = 1694;
inline constexpr std::uint32_t WM_WEIGHT_SLIDER_CHANGED = 1702;
inline constexpr std::uint32_t WM_CHORD_SLIDER_CHANGED = 3773;
inline constexpr int PERCENT_SLIDER_NO_VALUE = INT32_MIN;
inline constexpr int PERCENT_SLIDER_EDIT_ID = 101;

class CPercentSlider : public CCustomControl {
public:
    CPercentSlider();
    ~CPercentSlider() override;

    void init_percent(std::uint32_t message);
    void init_number(std::uint32_t message);
    void init_range(int min, int max, bool percent_sign, std::uint32_t message, bool focused_look);
    void set_range(int min, int max, bool repaint);
    void set_bitmaps(bool fit_width, bool fit_height, unsigned normal_id, unsigned focused_id, unsigned disabled_id,
                     bool apply);
    void fit_to_bitmap();
    int get_value();
    void set_value(int value, bool repaint);

    void draw(wxDC& dc) override;
    bool AcceptsFocus() const override { return true; }
    bool AcceptsFocusFromKeyboard() const override { return true; }

    bool is_editing() const { return m_editing; }
    CInPlaceEdit* edit() const { return m_edit.get(); }
    int min() const { return m_min; }
    int max() const { return m_max; }

    int m_drag_threshold;
    bool m_percent_sign = false;
    COLORREF m_fill_color;
    COLORREF m_focus_fill_color;
    COLORREF m_background_color;
    COLORREF m_text_color;
    COLORREF m_disabled_color;
    COLORREF m_disabled_text_color;
    int m_border = 1;
    int m_large_step = 10;
    std::uint32_t m_notify_message = 0;
    bool m_hover_sets_focus;
    int m_right_click_value = PERCENT_SLIDER_NO_VALUE;
    int m_control_right_click_value = PERCENT_SLIDER_NO_VALUE;

protected:
    void on_capture_lost() override;

private:
    void bind_events();
    void release_bitmaps();
    void update_drag_mode(int cursor_x);
    void step(int amount);
    void open_edit(int first_character);
    void on_edit_done(CEngineMessageEvent& event);
    void on_key_down(wxKeyEvent& event);
    void on_key_up(wxKeyEvent& event);
    void on_char(wxKeyEvent& event);
    void on_left_down(wxMouseEvent& event);
    void on_left_up(wxMouseEvent& event);
    void on_motion(wxMouseEvent& event);
    void on_right_down(wxMouseEvent& event);
    void on_focus(wxFocusEvent& event);
    void end_drag();
    wxRect bar_rect() const;

    unsigned m_normal_id = 0, m_focused_id = 0, m_disabled_id = 0;
    bool m_fit_width = false, m_fit_height = false;
    int m_drag_mode = 1;
    int m_min = 0, m_max = 100, m_count = 101;
    wxBitmap* m_normal = nullptr;
    wxBitmap* m_focused = nullptr;
    wxBitmap* m_disabled = nullptr;
    std::unique_ptr<CInPlaceEdit> m_edit;
    bool m_tracking = false;
    bool m_dragging = false;
    int m_press_x = 0, m_press_y = 0;
    int m_anchor_value = 0;
    bool m_editing = false;
    bool m_events_bound = false;
};
