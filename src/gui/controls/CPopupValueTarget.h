#pragma once
// What the popup value slider tells the object that opened it (a grid cell): every
// change of the value while it is open, and once, when it closes, the final value.
// Values are 0..127 without the display offset.
class CPopupValueTarget {
public:
    virtual ~CPopupValueTarget() = default;
    virtual void on_popup_value_changed(int value) = 0;
    virtual void on_popup_value_done(int value) = 0;
};
