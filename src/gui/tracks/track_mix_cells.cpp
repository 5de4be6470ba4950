/*
 * Shows and edits the numeric mix settings of a track: values drawn as filled bars with a popup
 * fader, and signed offsets drawn as plain text. A press on a bar starts a timer, and either its
 * expiry or enough vertical movement opens the fader. While the fader moves, each value is stored
 * in the track and sent out at once; the wider update waits until it is done. Typed and stepped
 * values go straight to that final update.
 */
#include "gui/tracks/track_mix_cells.h"

#include "core/base/settings_values.h"
#include "gui/controls/CValueSliderDlg.h"
#include "gui/controls/window_messages.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "core/song/track_cell_values.h"
#include "gui/tracks/CTracksGrid.h"

#include <wx/dc.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

namespace {
constexpr const char* NOT_SET_TEXT = "---";
}

// ---- the bar and its fader -------------------------------------------------------

void CTrackSliderCell::on_lbutton_down(unsigned, int, int) {
    // The fader does not open at once, which leaves time for a double click to start the text edit
    // instead.
    grid().start_hold_timer(g_settings_values.tracks_view_popup_fader_delay_ms, this);
}

void CTrackSliderCell::on_lbutton_dblclk(unsigned, int, int) {
    // The presses of the double click may have started the hold timer, which must not open the
    // fader over the edit.
    grid().kill_callback_timer();
    begin_edit(0);
}

void CTrackSliderCell::on_hold_timer() {
    // The button may have been released before the delay ran out; such a short click opens
    // nothing.
    if (wxGetMouseState().LeftIsDown()) show_popup_slider();
}

int CTrackSliderCell::on_mouse_move(unsigned flags, int, int y) {
    if (!(flags & MK_LBUTTON)) return 1;
    // Only vertical distance from the press counts, in either direction. The timer is stopped
    // before the fader opens so that it cannot ask for a second one.
    if (std::abs(y - grid().press_y()) >= g_settings_values.tracks_view_popup_fader_null_zone) {
        grid().kill_callback_timer();
        show_popup_slider();
    }
    return 0;
}

void CTrackSliderCell::show_popup_slider() {
    if (!m_track) return;
    // The fader takes the mouse for the rest of the press.
    grid().end_press();
    SLIDER_POPUP_PARAMS params = popup_params();
    params.notify_target = this;
    // Taken before the fader runs, because its callbacks overwrite the track's value while it
    // moves.
    m_value_at_popup = stored_value();
    // Without a parent window: a popup owned by a window of the main frame's AUI pages
    // gets no pointer input under GTK.
    CValueSliderDlg slider(nullptr);
    slider.run(params);
}

void CTrackSliderCell::mark_if_changed() const {
    // Runs for each fader step, so the document is marked once at most and not while the value is
    // unchanged.
    CVorbelDoc* doc = grid().doc();
    if (doc && !doc->IsModified() && !popup_changed_nothing()) doc->set_modified(true);
}

std::string CTrackSliderCell::popup_caption(const char* what) const {
    // Track numbers are shown from 1, while the grid's rows count from 0.
    return std::string(what) + ": Track " + std::to_string(grid().current_row() + 1) + ": " + m_track->m_name;
}

void CTrackSliderCell::draw(wxDC& dc, const wxRect& content_rect) {
    if (blank_track()) return;
    begin_draw();
    const wxRect bar = bar_rect(content_rect, g_settings_values.tracks_view_slider_border);
    const LOOK colours = look();
    if (value_set()) {
        // The second rectangle takes exactly the width the first leaves, so rounding in fill_width
        // cannot open a gap between them.
        const int filled = fill_width(bar.width);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(colour_of(colours.complete)));
        dc.DrawRectangle(bar.x, bar.y, filled, bar.height);
        dc.SetBrush(wxBrush(colour_of(colours.incomplete)));
        dc.DrawRectangle(bar.x + filled, bar.y, bar.width - filled, bar.height);
        draw_text(dc, bar, value_text(), true, colours.text);
    } else {
        draw_text(dc, bar, NOT_SET_TEXT, true, g_settings_values.tracks_view_inactive_text_color);
    }
    end_draw();
}

// ---- level, pan, reverb and chorus -----------------------------------------------

std::uint8_t CTrackMixCell::value() const { return mix_field(*m_track, m_field); }

// Values from TRACK_NOT_SET upwards mean that the track sets nothing; they are drawn as "---" and
// get no bar.
bool CTrackMixCell::value_set() const { return value() < TRACK_NOT_SET; }

std::string CTrackMixCell::value_text() const {
    return m_field == MixField::pan ? pan_text(value()) : mix_value_text(value());
}

// Multiplies before dividing, as value / 127 would be 0 for nearly all values. In a bar 100 wide,
// 64 fills 50 and 127 fills it all. Called only for a set value, so the result stays within the
// width.
int CTrackMixCell::fill_width(int width) const { return value() * width / 127; }

CTrackSliderCell::LOOK CTrackMixCell::look() const {
    const SETTINGS_VALUES& v = g_settings_values;
    switch (m_field) {
        case MixField::level:
            return {v.tracks_view_level_slider_text_color, v.tracks_view_level_slider_complete_color,
                    v.tracks_view_level_slider_incomplete_color};
        case MixField::pan:
            return {v.tracks_view_pan_slider_text_color, v.tracks_view_pan_slider_complete_color,
                    v.tracks_view_pan_slider_incomplete_color};
        case MixField::reverb:
            return {v.tracks_view_reverb_slider_text_color, v.tracks_view_reverb_slider_complete_color,
                    v.tracks_view_reverb_slider_incomplete_color};
        // Chorus leaves the switch and gets the colours returned at the end.
        case MixField::chorus: break;
    }
    return {v.tracks_view_chorus_slider_text_color, v.tracks_view_chorus_slider_complete_color,
            v.tracks_view_chorus_slider_incomplete_color};
}

SLIDER_POPUP_PARAMS CTrackMixCell::popup_params() const {
    static constexpr const char* names[] = {"LEVEL", "PAN", "REVERB", "CHORUS"};
    SLIDER_POPUP_PARAMS p;
    // An unset value lies outside the fader's range, so the fader starts at 0; the track keeps its
    // unset state until the fader reports a value.
    p.initial_value = value_set() ? value() : 0;
    // Indexed by the field's numeric value, so the names must stay in the order of MixField.
    p.caption = popup_caption(names[int(m_field)]);
    p.orientation = m_field == MixField::pan ? 0 : 1;
    p.pan_display = m_field == MixField::pan ? 1 : 0;
    return p;
}

std::string CTrackMixCell::edit_text() const { return std::to_string(value()); }

void CTrackMixCell::take_typed(const std::string& text) {
    mix_field(*m_track, m_field) = m_field == MixField::pan ? typed_pan(text) : typed_mix_value(text);
    // Nothing has sent a typed value yet, so this asks for sending; a finished fader passes false
    // because each of its steps was already sent.
    apply_to_port_channel(true);
}

void CTrackMixCell::step_value(int delta) {
    if (!m_track) return;
    mix_field(*m_track, m_field) = stepped_mix_value(value(), delta);
    apply_to_port_channel(true);
}

// Handles one fader step: the value is sent and this cell redrawn, while changed() is left to
// on_popup_value_done.
void CTrackMixCell::on_popup_value_changed(int value) {
    mix_field(*m_track, m_field) = std::uint8_t(std::clamp(value, 0, 127));
    send_mix_value(song(), *m_track, m_field);
    mark_if_changed();
    redraw();
}

void CTrackMixCell::on_popup_value_done(int) {
    // A fader closed on its starting value leaves out the final update altogether.
    if (!popup_changed_nothing()) apply_to_port_channel(false);
}

void CTrackMixCell::apply_to_port_channel(bool send) {
    apply_mix_to_port_channel(song(), *m_track, m_field, send);
    changed();
}

// ---- velocity offset -------------------------------------------------------------

namespace {
constexpr int VELOCITY_SLIDER_OFFSET = 60;   // the fader shows -60..+67
}

std::string CTrackVelocityCell::value_text() const { return signed_text(m_track->m_velocity_offset); }

// Shifts -128..127 to 0..255 before scaling. In a bar 100 wide, -128 fills nothing, 0 fills 50 and
// 127 fills it all.
int CTrackVelocityCell::fill_width(int width) const { return (m_track->m_velocity_offset + 128) * width / 255; }

CTrackSliderCell::LOOK CTrackVelocityCell::look() const {
    const SETTINGS_VALUES& v = g_settings_values;
    return {v.tracks_view_velocity_slider_text_color, v.tracks_view_velocity_slider_complete_color,
            v.tracks_view_velocity_slider_incomplete_color};
}

SLIDER_POPUP_PARAMS CTrackVelocityCell::popup_params() const {
    SLIDER_POPUP_PARAMS p;
    // The fader works with the offset plus 60, and display_offset takes the 60 off again for the
    // shown number: an offset of 10 opens it at 70 and reads 10.
    p.initial_value = m_track->m_velocity_offset + VELOCITY_SLIDER_OFFSET;
    p.display_offset = -VELOCITY_SLIDER_OFFSET;
    p.caption = popup_caption("VELOCITY");
    return p;
}

std::string CTrackVelocityCell::edit_text() const { return std::to_string(m_track->m_velocity_offset); }

void CTrackVelocityCell::take_typed(const std::string& text) {
    m_track->m_velocity_offset = typed_velocity_offset(text);
    apply_change();
}

void CTrackVelocityCell::step_value(int delta) {
    if (!m_track) return;
    m_track->m_velocity_offset = stepped_velocity_offset(m_track->m_velocity_offset, delta);
    apply_change();
}

void CTrackVelocityCell::on_popup_value_changed(int value) {
    // Undoes the shift made in popup_params, so a fader value of 70 is stored as 10. The clamp
    // keeps the result within the signed byte.
    m_track->m_velocity_offset = std::int8_t(std::clamp(value - VELOCITY_SLIDER_OFFSET, -128, 127));
    m_track->send_midi_thru_settings(std::uint8_t(m_row), song().m_song_transpose);
    song().send_track_velocity_offset(m_track, m_track->m_velocity_offset);
    mark_if_changed();
    redraw();
}

void CTrackVelocityCell::on_popup_value_done(int) {
    if (!popup_changed_nothing()) apply_change();
}

int CTrackVelocityCell::stored_value() const { return m_track->m_velocity_offset; }

// Sends the offset to the song and renews the MIDI thru settings, which must follow the track's
// new value. The value has to be stored in the track before this is called.
void CTrackVelocityCell::apply_change() {
    song().send_track_velocity_offset(m_track, m_track->m_velocity_offset);
    m_track->send_midi_thru_settings(std::uint8_t(m_row), song().m_song_transpose);
    changed();
}

// ---- time shift and transpose ----------------------------------------------------

int CTrackOffsetCell::value() const {
    return m_kind == Kind::time_shift ? m_track->m_time_shift : m_track->m_transpose;
}

void CTrackOffsetCell::draw(wxDC& dc, const wxRect& content_rect) {
    if (blank_track()) return;
    begin_draw();
    draw_text(dc, content_rect, signed_text(value()), false);
    end_draw();
}

std::string CTrackOffsetCell::edit_text() const { return std::to_string(value()); }

void CTrackOffsetCell::take_typed(const std::string& text) {
    if (m_kind == Kind::time_shift) m_track->m_time_shift = typed_time_shift(text);
    else m_track->m_transpose = typed_transpose(text);
    apply_change();
}

void CTrackOffsetCell::step_value(int delta) {
    // Stepping can reach a row without a track, where there is nothing to change.
    if (!m_track) return;
    if (m_kind == Kind::time_shift) m_track->m_time_shift = stepped_time_shift(m_track->m_time_shift, delta);
    else m_track->m_transpose = stepped_transpose(m_track->m_transpose, delta);
    apply_change();
}

void CTrackOffsetCell::apply_change() {
    if (m_kind == Kind::time_shift) {
        song().send_track_time_shift(m_track, m_track->m_time_shift);
    } else {
        song().send_track_transpose(m_track, m_track->m_transpose);
        // Only a new transpose renews the MIDI thru settings; a time shift goes to the song alone.
        m_track->send_midi_thru_settings(std::uint8_t(m_row), song().m_song_transpose);
    }
    changed();
}
