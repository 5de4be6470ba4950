/*
 * Shows and edits what a track plays through and how it sounds, cell by cell. A menu choice, typed
 * text or a step writes the new value straight into the track; the cell's apply method then passes
 * it to the engine, refreshes this grid, hints the other views and marks the document modified.
 * Bank and patch also spread to the port/channel group. Mute and solo go through
 * toggle_track_switch instead, which flips the flag, applies the rules of the held keys and then
 * sends the audibility.
 */
#include "gui/tracks/track_routing_cells.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CPopupMenu.h"
#include "gui/controls/window_messages.h"
#include "gui/document/CVorbelDoc.h"
#include "core/midi/port_channel_map.h"
#include "core/midi/sequencer_binding.h"
#include "core/song/CSong.h"
#include "core/song/track_cell_values.h"
#include "core/song/track_group_edits.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"
#include "gui/tracks/choose_patch.h"

#include <wx/dc.h>
#include <wx/utils.h>

namespace {

// CTrackSoundCell::draw compares the finished text with this string to recognise an unset value,
// so track_patch_text has to return exactly this text for a track with neither patch nor fixed
// note.
constexpr const char* NOT_SET_TEXT = "---";

// Tells the song's other views; the sending view already shows the change.
void hint_other_views(CTracksGrid& grid, int hint, const std::vector<CSongTrack*>& tracks) {
    CVorbelDoc* doc = grid.doc();
    if (!doc) return;
    DOCUMENT_HINT h;
    h.hint = hint;
    h.has_object = true;
    h.items.assign(tracks.begin(), tracks.end());
    doc->send_hint(h, grid.view());
}

// A menu below the cell at its left edge; the chosen id or -1.
int menu_below(CTracksGrid& grid, CPopupMenu& menu, const wxRect& cell) {
    const wxPoint at = grid.ClientToScreen(cell.GetBottomLeft());
    return menu.track(at.x, at.y, true, POPUP_LEFT_EDGE, &grid);
}

}  // namespace

// ---- port --------------------------------------------------------------------------

std::string port_cell_text(int port, const std::vector<std::string>& outputs) {
    // Must come first: with no outputs the remainder below would divide by zero. Ports are stored
    // from 0 and shown from 1, and a port beyond the list wraps round, so port 5 with four outputs
    // shows 6 and the name at index 1.
    if (outputs.empty()) return "No Ports";
    return std::to_string(port + 1) + ":" + outputs[std::size_t(port) % outputs.size()];
}

void CTrackPortCell::draw(wxDC& dc, const wxRect& content_rect) {
    if (blank_track()) return;
    begin_draw();
    draw_text(dc, content_rect, port_cell_text(m_track->m_port, grid().output_names()), false);
    end_draw();
}

void CTrackPortCell::on_rbutton_down(unsigned, int, int) {
    if (!m_track) return;
    const std::vector<std::string> names = open_output_names();
    if (names.empty()) {
        warning_box("There are no MIDI output ports open. Select MIDI Devices from the Settings menu to select your "
                    "MIDI input and output devices.");
        return;
    }
    CPopupMenu menu;
    menu.create();
    // Ids start at 100, so the third output has id 102 and gives port 2, while the -1 of a
    // dismissed menu falls below the range and is dropped.
    for (std::size_t i = 0; i < names.size(); ++i) menu.append(std::to_string(i + 1) + ": " + names[i], int(100 + i));
    if (m_track->is_in_use() && m_track->m_port < names.size()) menu.check(100 + m_track->m_port, true);
    const int chosen = menu_below(grid(), menu, m_cell_rect);
    if (chosen < 100) return;
    m_track->m_port = std::uint8_t(chosen - 100);
    apply_change();
}

std::string CTrackPortCell::edit_text() const { return std::to_string(m_track->m_port + 1); }

void CTrackPortCell::take_typed(const std::string& text) {
    m_track->m_port = typed_port(text);
    apply_change();
}

void CTrackPortCell::step_value(int delta) {
    if (!m_track) return;
    m_track->m_port = stepped_port(m_track->m_port, delta);
    apply_change();
}

// Expects the new port in the track already and passes it on. Setting the kind makes a track that
// had none a MIDI track, so giving a blank row a port is enough.
void CTrackPortCell::apply_change() {
    CSong& s = song();
    s.send_track_port(m_track, m_track->m_port);
    m_track->send_midi_thru_settings(std::uint8_t(m_row), s.m_song_transpose);
    m_track->set_kind_if_unset(TRACK_KIND_MIDI);
    grid().refresh();
    hint_other_views(grid(), HINT_TRACK_PATCH_CHANGED, {m_track});
    if (CVorbelDoc* doc = grid().doc()) doc->set_modified(true);
}

// ---- channel -----------------------------------------------------------------------

void CTrackChannelCell::draw(wxDC& dc, const wxRect& content_rect) {
    if (blank_track()) return;
    begin_draw();
    const bool none = m_track->m_channel >= TRACK_NO_CHANNEL;
    draw_text(dc, content_rect, channel_text(m_track->m_channel), none);
    end_draw();
}

void CTrackChannelCell::on_rbutton_down(unsigned, int, int) {
    if (!m_track) return;
    // Ids 1 to 16 are the shown channel numbers, one above the stored value, so Channel 10 stores
    // 9. 17 is the next free id, and a dismissed menu's -1 falls outside 1 to 17.
    constexpr int NO_CHANNEL_ID = 17;
    CPopupMenu menu;
    menu.create();
    menu.append("No Channel", NO_CHANNEL_ID);
    for (int c = 1; c <= 16; ++c) menu.append("Channel " + std::to_string(c), c);
    menu.check(m_track->m_channel >= TRACK_NO_CHANNEL ? NO_CHANNEL_ID : m_track->m_channel + 1, true);
    const int chosen = menu_below(grid(), menu, m_cell_rect);
    if (chosen < 1 || chosen > NO_CHANNEL_ID) return;
    m_track->m_channel = std::uint8_t(chosen == NO_CHANNEL_ID ? TRACK_NO_CHANNEL : chosen - 1);
    apply_change();
}

std::string CTrackChannelCell::edit_text() const { return std::to_string(m_track->m_channel + 1); }

void CTrackChannelCell::take_typed(const std::string& text) {
    m_track->m_channel = typed_channel(text);
    apply_change();
}

void CTrackChannelCell::step_value(int delta) {
    if (!m_track) return;
    m_track->m_channel = stepped_channel(m_track->m_channel, delta);
    apply_change();
}

void CTrackChannelCell::apply_change() {
    CSong& s = song();
    m_track->send_midi_thru_settings(std::uint8_t(m_row), s.m_song_transpose);
    s.send_track_channel(m_track, m_track->m_channel);
    m_track->set_kind_if_unset(TRACK_KIND_MIDI);
    grid().refresh();
    hint_other_views(grid(), HINT_TRACK_CHANNEL_CHANGED, {m_track});
    if (CVorbelDoc* doc = grid().doc()) doc->set_modified(true);
}

// ---- bank and patch ----------------------------------------------------------------

std::string track_patch_text(const CSongTrack& track) {
    // Values from TRACK_NOT_SET up mean unset, for the note as for the patch. Neither set gives
    // the unset text, a note alone reads like Note 38 - (no patch), and a patch alone is just its
    // name.
    const bool fixed = track.m_fixed_note < TRACK_NOT_SET;
    const std::string note = std::to_string(track.m_fixed_note);
    if (track.m_patch >= TRACK_NOT_SET) return fixed ? "Note " + note + " - (no patch)" : NOT_SET_TEXT;
    const std::string name = format_device_patch_name(track.m_port, track.m_channel, track.m_patch, track.m_bank);
    if (!fixed) return name;
    // The note falls back to its number when there is no name table or its entry is empty or
    // starts with a space. With note 38 and a patch Kit, an entry Snare gives Snare - Kit,
    // otherwise Note 38 - Kit. The length is capped at PATCH_NAME_SIZE, so a name without a
    // terminator is not read past its field.
    if (auto names = get_drum_note_names(track.m_port, track.m_channel, track.m_bank, track.m_patch)) {
        const char* note_name = names[track.m_fixed_note];
        if (*note_name && *note_name != ' ')
            return std::string(note_name, strnlen(note_name, PATCH_NAME_SIZE)) + " - " + name;
    }
    return "Note " + note + " - " + name;
}

std::string CTrackSoundCell::patch_text() const { return track_patch_text(*m_track); }

void CTrackSoundCell::draw(wxDC& dc, const wxRect& content_rect) {
    if (blank_track()) return;
    begin_draw();
    const std::string text = m_kind == Kind::bank ? bank_text(m_track->m_bank) : patch_text();
    draw_text(dc, content_rect, text, text == NOT_SET_TEXT);
    end_draw();
}

void CTrackSoundCell::on_lbutton_dblclk(unsigned, int, int) {
    if (!m_track) return;
    run_choose_patch(&grid(), song(), *m_track);
    // After Cancel the dialog has put the old sound back, and the group gets it again.
    apply_patch_to_port_channel(true);
}

int CTrackSoundCell::on_enter_key() {
    // The method gets no key flags, so Ctrl is read from the keyboard's present state. Ctrl+Enter
    // opens the in-place edit, plain Enter the same dialog as a double click.
    if (wxGetKeyState(WXK_CONTROL)) begin_edit(0);
    else on_lbutton_dblclk(0, 0, 0);
    return 1;
}

std::string CTrackSoundCell::edit_text() const {
    return std::to_string(m_kind == Kind::bank ? m_track->m_bank : m_track->m_patch);
}

void CTrackSoundCell::take_typed(const std::string& text) {
    if (m_kind == Kind::bank) m_track->m_bank = typed_bank(text);
    else m_track->m_patch = typed_patch(text);
    apply_patch_to_port_channel(true);
}

void CTrackSoundCell::step_value(int delta) {
    if (!m_track) return;
    // The patch cell steps what its text leads with: on a drum track with a fixed note that is the
    // note, and the patch stays as it is. Elsewhere the patch moves. Whichever value changed, the
    // group update below runs.
    if (m_kind == Kind::bank) m_track->m_bank = stepped_bank(m_track->m_bank, delta);
    else if (m_track->is_drum_track() && m_track->m_fixed_note < TRACK_NOT_SET)
        m_track->m_fixed_note = stepped_fixed_note(m_track->m_fixed_note, delta);
    else m_track->m_patch = stepped_patch(m_track->m_patch, delta);
    apply_patch_to_port_channel(true);
}

// Called once the track holds its new sound. The leading :: below reaches the free function of the
// same name, which this method would otherwise hide; the tracks it returns are the ones the hints
// name. The patch cell also sends the edited track's variables at the end, which the bank cell
// does not.
void CTrackSoundCell::apply_patch_to_port_channel(bool send) {
    const std::vector<CSongTrack*> group = ::apply_patch_to_port_channel(song(), *m_track, m_row, send);
    CVorbelDoc* doc = grid().doc();
    if (m_kind == Kind::bank) {
        grid().refresh();
        hint_other_views(grid(), HINT_TRACK_BANK_CHANGED, group);
        if (doc) doc->set_modified(true);
        return;
    }
    if (doc) doc->set_modified(true);
    grid().refresh();
    hint_other_views(grid(), HINT_TRACK_PATCH_APPLIED, group);
    m_track->send_track_vars(std::uint8_t(m_row));
}

// ---- mute and solo -----------------------------------------------------------------

void toggle_track_switch(CTracksGrid& grid, CSongTrack& track, bool solo, const CLICK_MODIFIERS& keys) {
    if (!track.is_in_use()) return;
    CSong& s = *grid.song();
    uint8_t& flag = solo ? track.m_solo : track.m_mute;
    // The flag flips before the modifier rules run, so they work from the track's new state. The
    // engine hears of it after them, once the flags of other tracks have settled too.
    flag = flag ? 0 : 1;
    grid.with_click_modifiers(keys, [&] {
        if (solo) s.m_tracks.apply_solo_click_modifiers(&track);
        else s.m_tracks.apply_mute_click_modifiers(&track);
    });
    s.send_track_audibility();
    if (CVorbelDoc* doc = grid.doc()) doc->send_hint(solo ? int(HINT_TRACK_SOLO_CHANGED) : int(HINT_TRACK_MUTE_CHANGED));
}

void CTrackSwitchCell::draw(wxDC& dc, const wxRect& content_rect) {
    if (blank_track()) return;
    const SETTINGS_VALUES& v = g_settings_values;
    const bool solo = m_kind == Kind::solo;
    const bool on = solo ? m_track->m_solo : m_track->m_mute;
    const COLORREF back = solo ? (on ? v.tracks_view_solo_on_background_color : v.tracks_view_solo_off_background_color)
                               : (on ? v.tracks_view_mute_on_background_color : v.tracks_view_mute_off_background_color);
    const COLORREF text = solo ? (on ? v.tracks_view_solo_on_text_color : v.tracks_view_solo_off_text_color)
                               : (on ? v.tracks_view_mute_on_text_color : v.tracks_view_mute_off_text_color);
    begin_draw();
    // draw_background does nothing for these cells, so this bar gives them their colour. It has to
    // come before the letter, which it would otherwise cover.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour_of(back)));
    dc.DrawRectangle(bar_rect(content_rect, solo ? v.tracks_view_solo_border : v.tracks_view_mute_border));
    draw_text(dc, content_rect, solo ? "S" : "M", true, text);
    end_draw();
}

void CTrackSwitchCell::on_lbutton_down(unsigned, int, int) {
    if (m_track) toggle_track_switch(grid(), *m_track, m_kind == Kind::solo, grid().click_modifiers());
}

int CTrackSwitchCell::on_enter_key() {
    if (m_track) toggle_track_switch(grid(), *m_track, m_kind == Kind::solo, grid().key_modifiers());
    return 1;
}

void CTrackSwitchCell::on_rbutton_down(unsigned flags, int, int) {
    if (!m_track || !m_track->is_in_use() || !(flags & MK_CONTROL)) return;
    CSong& s = song();
    CTrackList& tracks = s.m_tracks;
    // The clicked track decides the direction for the whole list: if it is soloed, solo is cleared
    // everywhere, otherwise it is set everywhere. Mute works likewise.
    if (m_kind == Kind::solo) {
        if (m_track->m_solo) tracks.unsolo_all();
        else tracks.solo_all();
    } else {
        if (m_track->m_mute) tracks.unmute_all();
        else tracks.mute_all();
    }
    s.send_track_audibility();
    if (CVorbelDoc* doc = grid().doc())
        doc->send_hint(m_kind == Kind::solo ? int(HINT_TRACK_SOLO_CHANGED) : int(HINT_TRACK_MUTE_CHANGED));
}
