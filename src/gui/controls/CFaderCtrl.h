#pragma once
// One weight fader of a fader bank: a value bar (0..127), the item's name, an "M"
// (mute) and an "S" (solo) box. Every user action reaches the bank's notify window
// as a posted message with a code (FBN_*) and the fader.
#include "core/base/fader_layout.h"
#include "gui/controls/CCustomControl.h"

#include <string>

class CFaderBank;

// The look a bank shares with all its faders (colours are COLORREF values).
struct FADER_LOOK {
    COLORREF m_BorderColor = RGB(0, 0, 0);
    COLORREF m_ValueTextColor = RGB(0, 0, 0);
    COLORREF m_ValueBkColor = RGB(255, 255, 255);
    COLORREF m_ValueCompleteColor = RGB(255, 255, 0);
    int value_width = 45;
    int value_min_width = 25;
    COLORREF m_NameTextColor = RGB(0, 0, 0);
    COLORREF m_NameTextDimmedColor = RGB(144, 144, 144);
    COLORREF m_NameBkColor = RGB(255, 255, 255);
    COLORREF m_MuteTextColor = RGB(0, 0, 0);
    COLORREF m_MuteBkColor = RGB(255, 255, 0);
    COLORREF m_MuteTextColorOff = RGB(0, 0, 0);
    COLORREF m_MuteBkColorOff = RGB(255, 255, 255);
    int mute_width = 14;
    COLORREF m_SoloTextColor = RGB(0, 0, 0);
    COLORREF m_SoloBkColor = RGB(255, 255, 0);
    COLORREF m_SoloTextColorOff = RGB(0, 0, 0);
    COLORREF m_SoloBkColorOff = RGB(255, 255, 255);
    int solo_width = 14;
};

enum FaderBankNotify { FBN_VALUE = 0, FBN_SOLO = 1, FBN_MUTE = 2, FBN_NAME_DBLCLK = 3, FBN_ALT_CLICK = 4, FBN_COLORS = 5 };

class CFaderCtrl : public CCustomControl {
public:
    CFaderCtrl();

    void draw(wxDC& dc) override;
    bool AcceptsFocus() const override { return true; }
    bool AcceptsFocusFromKeyboard() const override { return true; }

    FADER_PARTS parts() const;
    bool is_resizing() const { return m_resizing; }

    std::string m_name;
    int m_value = 0;
    bool m_mute = false;
    bool m_solo = false;
    FADER_LOOK m_look;
    CFaderBank* m_bank = nullptr;
    int m_max = 127;
    int m_min = 0;

protected:
    void on_capture_lost() override { m_resizing = false; }

private:
    void notify(int code);
    void set_value(int value);
    void toggle_mute();
    void toggle_solo();
    void open_slider();
    void open_colour_editor();
    void on_left_down(wxMouseEvent& event);
    void on_left_dclick(wxMouseEvent& event);
    void on_left_up(wxMouseEvent& event);
    void on_motion(wxMouseEvent& event);
    void on_right(wxMouseEvent& event);
    void on_key(wxKeyEvent& event);
    void on_focus(wxFocusEvent& event);
    void update_cursor(int x);

    bool m_resizing = false;
};
