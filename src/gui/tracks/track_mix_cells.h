#pragma once
// The mix value cells of the tracks view. Level, Pan, Reverb, Chorus and Velocity are
// bars with a popup fader: a press held 100 ms, or moved 2 pixels, opens the fader; a
// double click, Enter or a typed digit the in-place edit; the step keys step the value.
// Level, Pan, Reverb and Chorus go to the whole port/channel group and turn a blank track
// into a MIDI track; the velocity offset, time shift and transpose stay with the track.
// None of them records an undo item: mix values are edited live. A fader that closes on
// the value it opened with changed nothing.
#include "gui/controls/CPopupValueTarget.h"
#include "gui/controls/CValueSliderCtrl.h"
#include "core/song/track_group_edits.h"
#include "gui/tracks/CTrackCell.h"

class CTrackSliderCell : public CTrackCell, public CPopupValueTarget {
public:
    void on_lbutton_down(unsigned flags, int x, int y) override;
    void on_lbutton_dblclk(unsigned flags, int x, int y) override;
    void on_rbutton_down(unsigned, int, int) override {}
    int on_mouse_move(unsigned flags, int x, int y) override;
    void on_hold_timer() override;
    void draw(wxDC& dc, const wxRect& content_rect) override;
    void show_popup_slider();

protected:
    struct LOOK {
        COLORREF text, complete, incomplete;
    };
    bool has_edit() const override { return true; }
    virtual bool value_set() const { return true; }
    virtual std::string value_text() const = 0;
    // The filled part of a bar `width` pixels wide.
    virtual int fill_width(int width) const = 0;
    virtual LOOK look() const = 0;
    virtual SLIDER_POPUP_PARAMS popup_params() const = 0;
    // The track's value that the fader edits, as stored.
    virtual int stored_value() const = 0;
    // "LEVEL: Track 3: Piano".
    std::string popup_caption(const char* what) const;
    // Whether the fader left the track's value as it found it so far.
    bool popup_changed_nothing() const { return m_track && stored_value() == m_value_at_popup; }
    // The song is marked changed once the fader moved the value away.
    void mark_if_changed() const;

private:
    int m_value_at_popup = 0;
};

// Level, Pan, Reverb and Chorus.
class CTrackMixCell : public CTrackSliderCell {
public:
    explicit CTrackMixCell(MixField field) : m_field(field) {}
    void step_value(int delta) override;
    void on_popup_value_changed(int value) override;
    void on_popup_value_done(int value) override;
    // Gives the value to the group, the engine and the output (with send), and repaints.
    void apply_to_port_channel(bool send);

protected:
    std::string edit_text() const override;
    void take_typed(const std::string& text) override;
    bool value_set() const override;
    std::string value_text() const override;
    int fill_width(int width) const override;
    LOOK look() const override;
    SLIDER_POPUP_PARAMS popup_params() const override;
    int stored_value() const override { return value(); }

private:
    std::uint8_t value() const;
    MixField m_field;
};

class CTrackVelocityCell : public CTrackSliderCell {
public:
    void step_value(int delta) override;
    void on_popup_value_changed(int value) override;
    void on_popup_value_done(int value) override;
    void apply_change();

protected:
    std::string edit_text() const override;
    void take_typed(const std::string& text) override;
    std::string value_text() const override;
    int fill_width(int width) const override;
    LOOK look() const override;
    SLIDER_POPUP_PARAMS popup_params() const override;
    int stored_value() const override;
};

// Time Shift and Transpose: a signed number, edited by double click, Enter or typing.
class CTrackOffsetCell : public CTrackCell {
public:
    enum class Kind { time_shift, transpose };
    explicit CTrackOffsetCell(Kind kind) : m_kind(kind) {}
    void on_lbutton_dblclk(unsigned, int, int) override { begin_edit(0); }
    void step_value(int delta) override;
    void draw(wxDC& dc, const wxRect& content_rect) override;
    void apply_change();

protected:
    bool has_edit() const override { return true; }
    std::string edit_text() const override;
    void take_typed(const std::string& text) override;

private:
    int value() const;
    Kind m_kind;
};
