// The sheet's typed chords, its keyboard letters and the audible chord preview.
#include "gui/measures/band_style_commands.h"
#include "gui/measures/measures_command_ids.h"
#include "gui/base/engine_messages.h"
#include "core/base/ini_text.h"
#include "core/base/settings_values.h"
#include "gui/controls/CResourceException.h"
#include "gui/controls/CSuggestionEdit.h"
#include "core/document/CUndoManager.h"
#include "core/document/measure_chords.h"
#include "core/model/chord_types.h"
#include "core/platform/platform_rand.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "core/song/song_document_hooks.h"
#include "core/song/song_engine.h"
#include "core/styles/voicing_tables.h"
#include "gui/measures/CMeasuresCanvas.h"

#include <wx/textctrl.h>

#include <algorithm>

namespace {

// The notes of the sounding preview, each with its port (one preview for the program).
std::vector<CHORD_PREVIEW_NOTE> g_chord_preview_events;

// A temporary track carries the values, so the sound goes out through the same bank, patch and
// level senders a song track uses. The bank goes before the patch because a MIDI program change
// picks from the bank selected before it. The level is held to 0 to 127, the range of a MIDI data
// byte, so a setting of 200 goes out as 127.
void send_sound(const CHORD_PREVIEW_SOUND& sound, int level) {
    CSongTrack track;
    track.m_port = sound.port;
    track.m_channel = sound.channel;
    track.m_bank = sound.bank;
    track.m_patch = sound.patch;
    track.m_level = static_cast<std::uint8_t>(std::clamp(level, 0, 127));
    track.send_bank();
    track.send_patch();
    track.send_level(-1);
}

bool chord_letter(int c) { return (c >= 'a' && c <= 'g') || (c >= 'A' && c <= 'G'); }

// The capital chord letters that are commands when chord entry with Shift is off.
bool command_letter(int c) { return c == 'A' || c == 'B' || c == 'D'; }

}  // namespace

// The edit is released in the destructor body, while the canvas's other members and its window
// base still exist.
CMeasuresCanvas::~CMeasuresCanvas() { m_chord_edit.reset(); }

// Chord letters come first and open the edit; what is left over is looked up as a command. With
// chord entry by Shift switched off, Shift+A assigns a band style while Shift+C still opens the
// edit, because C is no command letter. The test uses the shift flag, so a capital made by Caps
// Lock alone still starts a chord.
void CMeasuresCanvas::type_character(int c, bool shift, bool ctrl, bool alt) {
    if (!m_song || mouse_busy()) return;
    if (chord_letter(c) &&
        (!shift || !command_letter(c) || g_settings_values.measures_view_allow_chord_entry_with_shift_key)) {
        if (m_song->has_selection()) m_song->clear_selection(true, m_sender, false, false);
        // The cursor has to be in view before the edit opens, because open_chord_edit places the
        // edit by m_cursor_rect.
        update_client_rect();
        m_nav.ensure_cursor_visible();
        after_move();
        open_chord_edit(c);
        return;
    }
    int command = 0;
    // M and N count only as capitals, while L, P, R and S work in both cases. R acts on the song
    // at once and returns; the others leave a command number for on_command, with 0 meaning the
    // key has none.
    switch (c) {
    case 'A': command = cmd::ASSIGN_BAND_STYLE; break;
    case 'B': command = cmd::LOAD_BAND_STYLE; break;
    case 'D': command = cmd::LOAD_DRUM_STYLE; break;
    case 'M': command = cmd::LOAD_MUSICIAN_STYLE; break;
    case 'N': command = cmd::NEW_BAND_STYLE; break;
    case 'L':
    case 'l':
        if (!ctrl && !alt) command = mcmd::EDIT_COMMENTS;
        break;
    case 'P':
    case 'p': command = mcmd::EDIT_PART_NAME; break;
    case 'R':
    case 'r': m_song->record(); return;
    case 'S':
    case 's': command = mcmd::SNAP; break;
    default: break;
    }
    if (command && on_command) on_command(command);
}

// Handles printable keys only. Codes below 32, keys without a character and Ctrl or Alt
// combinations are skipped, so other handlers can still take them.
void CMeasuresCanvas::on_char(wxKeyEvent& event) {
    // An edit may have ended while its done message still waits in the queue. Settling it first
    // stores its chord before this key moves or opens anything.
    settle_ended_chord_edit();
    const int c = event.GetUnicodeKey() != WXK_NONE ? static_cast<int>(event.GetUnicodeKey()) : 0;
    if (c < 32 || event.ControlDown() || event.AltDown()) {
        event.Skip();
        return;
    }
    // Space stored the chord and opened the edit at the next measure: the key is its first.
    if (m_chord_edit && m_chord_edit->is_open()) {
        m_chord_edit->type_character(c);
        return;
    }
    type_character(c, event.ShiftDown(), event.ControlDown(), event.AltDown());
}

// Passing 0 opens the edit without typing into it. A chord standing exactly at the cursor supplies
// the starting text; otherwise the edit starts with its default text.
void CMeasuresCanvas::open_chord_edit(int first_character) {
    if (!m_song) return;
    // This drops an earlier edit without storing its text, so a caller that wants the text kept
    // must settle the edit first.
    close_chord_edit();
    const auto& v = g_settings_values;
    auto edit = std::make_unique<CSuggestionEdit>();
    if (EVENT32* chord = chord_exactly_at(*m_song, m_nav.cursor())) edit->m_text = chord_name_at_position(*m_song, *chord);
    edit->m_notify_message = WM_CHORD_EDIT_DONE;
    // Space ends a complete chord name (or an empty edit), so "C Am F G7" is typed as written.
    edit->m_space_ends = [](const std::string& text) {
        EVENT32 chord{};
        return ini_text::trimmed(text).empty() || parse_chord_name(text.c_str(), &chord);
    };
    edit->m_font_face = v.measure_chord_font_facename;
    edit->m_font_size = v.measure_chord_font_size_times_10;
    edit->m_background = v.measures_view_chord_entry_background_color;
    edit->m_foreground = v.measures_view_chord_entry_text_color;
    CSuggestionList& list = edit->m_list;
    list.m_font_face = v.measures_view_chord_entry_chord_list_font_facename;
    list.m_font_size_times_10 = v.measures_view_chord_entry_chord_list_font_size_times_10;
    list.m_background_color = v.measures_view_chord_entry_chord_list_background_color;
    list.m_text_color = v.measures_view_chord_entry_chord_list_text_color;
    list.m_highlight_color = v.measures_view_chord_entry_chord_list_selected_background_color;
    list.m_highlight_text_color = v.measures_view_chord_entry_chord_list_selected_text_color;
    list.m_border_width = std::clamp(v.measures_view_chord_entry_chord_list_border_width, 0, 20);
    list.m_border_color = v.measures_view_chord_entry_chord_list_border_color;

    // Over the chord cursor, at least the edit width wide, kept inside the client area.
    RECT r = m_cursor_rect;
    // An empty cursor rectangle would give an edit of almost no height, so one text line is used
    // instead.
    if (r.bottom <= r.top) r.bottom = r.top + GetCharHeight();
    const int width = std::max<int>(r.right - r.left, v.measure_chord_cursor_edit_width) + 4;
    wxRect rect(r.left - 2, r.top - 2, width, (r.bottom - r.top) + 4);
    // GetRight is the last column inside the rectangle, hence the + 1. With x 380, width 60 and a
    // client width of 400 the right edge is 440, the overflow 40, and the edit moves to x 340.
    const int overflow = rect.GetRight() + 1 - GetClientSize().x;
    if (overflow > 0) rect.x -= overflow;
    // The chord recognizer gets the key signature before the edit can receive played chords. If
    // creation fails, close_chord_edit in the handler ends that state again.
    midi_chord_edit_changed(true);
    try {
        // The local pointer owns the edit until create succeeds, so m_chord_edit never holds an
        // edit whose creation threw.
        edit->create(this, rect, CHORD_EDIT_ID);
        m_chord_edit = std::move(edit);
        m_chord_edit->show_suggestions(m_song->m_recent_chords);
    } catch (const CResourceException&) {
        close_chord_edit();
        return;
    }
    if (first_character) m_chord_edit->type_character(first_character);
}

// Discards the edit with whatever text it holds, and clears the recognized chords that were
// offered for it.
void CMeasuresCanvas::close_chord_edit() {
    m_chord_edit.reset();
    midi_chord_edit_changed(false);
}

void CMeasuresCanvas::on_message(CEngineMessageEvent& event) {
    if (event.message() != WM_CHORD_EDIT_DONE) {
        event.Skip();
        return;
    }
    // The edit's own end, not the message's: a key typed meanwhile may have settled the
    // edit this message tells of, and a newer one may have ended since.
    settle_ended_chord_edit();
}

// Stores the text at the cursor first and only then lets the ending key move the cursor; the other
// way round the chord would land at the new position.
void CMeasuresCanvas::on_chord_edit_done(bool cancelled, int key) {
    // A message of an edit that a newer one replaced is not this edit's end.
    if (!m_chord_edit || m_chord_edit->is_open() || !m_song) return;
    if (!IsBeingDeleted() && keys_return_to_owner(this, key)) SetFocus();
    if (cancelled) {
        close_chord_edit();
        return;
    }
    // A copy is needed because close_chord_edit destroys the edit that owns the text.
    const std::string text = m_chord_edit->m_text;
    const ChordEditResult result =
        finish_chord_edit(*m_song, undo_manager ? undo_manager() : nullptr, m_nav.cursor(), text);
    close_chord_edit();
    const bool parsed = result == ChordEditResult::stored || result == ChordEditResult::unchanged;
    // The arrow keys move on only when the text was a valid chord, so a mistyped name leaves the
    // cursor where it was typed.
    if (parsed && (key == 38 || key == 40)) {
        update_client_rect();
        m_nav.key(key == 38 ? CMeasuresNavigator::KEY_UP : CMeasuresNavigator::KEY_DOWN, false, false);
    } else if (parsed && (key == 37 || key == 39)) {   // Ctrl+Left or Ctrl+Right
        update_client_rect();
        m_nav.key(key == 37 ? CMeasuresNavigator::KEY_LEFT : CMeasuresNavigator::KEY_RIGHT, true, false);
    }
    // Space goes on after a valid chord or an empty edit. After "Am" the next position opens,
    // while after an unreadable name the cursor stays and no edit opens.
    const bool next_chord = key == 32 && (result != ChordEditResult::invalid || ini_text::trimmed(text).empty());
    if (next_chord) {   // Space: on to the next chord position, where the typing goes on
        update_client_rect();
        m_nav.key(CMeasuresNavigator::KEY_RIGHT, true, false);
    }
    after_move();
    if (on_modified) on_modified();
    // Reopening comes last, so the new edit is placed by the cursor rectangle of the new position.
    if (next_chord && !IsBeingDeleted()) open_chord_edit(0);
}

void CMeasuresCanvas::settle_ended_chord_edit() {
    if (m_chord_edit && !m_chord_edit->is_open()) settle_chord_edit();
}

// Ends an open edit before reporting it, because on_chord_edit_done ignores one that is still
// open. A done message that arrives afterwards finds no edit or an open newer one, so the same
// text is not stored twice.
void CMeasuresCanvas::settle_chord_edit() {
    if (!m_chord_edit) return;
    if (m_chord_edit->is_open()) m_chord_edit->end_edit();
    on_chord_edit_done(m_chord_edit->cancelled(), m_chord_edit->end_key());
}

void CMeasuresCanvas::delete_chord_at_cursor_with_undo() {
    if (!m_song) return;
    delete_chord_with_undo(*m_song, undo_manager ? undo_manager() : nullptr, m_nav.cursor());
    tell_song_views(*m_song, nullptr, HINT_CHORDS_CHANGED);
    if (on_modified) on_modified();
    redraw();
}

// Returns true only if notes were sent. The mouse handlers rely on this to decide whether a press
// is a preview that the button's release must silence.
bool CMeasuresCanvas::preview_chord(bool chord_only) {
    if (!m_song) return false;
    EVENT32* chord = chord_exactly_at(*m_song, m_nav.cursor());
    if (!chord) return false;
    CHORD_PREVIEW_SOUND chord_sound, bass_sound;
    chord_preview_sounds(*m_song, chord_sound, bass_sound);
    const auto& p = g_chord_preview_values;
    const std::vector<int> notes =
        chord_preview_notes(g_default_voicing_table, *chord, p.chord_high_note, p.bass_low_note,
                            m_song->m_song_transpose, !chord_only, plat::rand());
    // Leaving here keeps an earlier preview sounding, since it is stopped only once there are new
    // notes to replace it.
    if (notes.empty()) return false;
    send_sound(chord_sound, g_settings_values.measures_view_preview_chords_chord_level);
    if (!chord_only) send_sound(bass_sound, g_settings_values.measures_view_preview_chords_bass_level);
    // The old notes are released before the list is refilled, so it holds exactly the notes that
    // still need a note-off.
    stop_chord_preview();
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // When the bass is included it is the first note; with chord_only the first note belongs
        // to the chord.
        const bool bass = !chord_only && i == 0;
        const CHORD_PREVIEW_SOUND& s = bass ? bass_sound : chord_sound;
        const auto velocity = static_cast<std::uint8_t>(std::clamp(bass ? p.bass_velocity : p.chord_velocity, 0, 127));
        const CHORD_PREVIEW_NOTE note{s.port, s.channel, static_cast<std::uint8_t>(notes[i]), velocity};
        // The high four bits say note-on and the low four carry the channel, so channel 2 gives
        // 0x92.
        song_engine_send_msg(note.port, static_cast<std::uint8_t>(0x90 | note.channel), note.note, note.velocity);
        g_chord_preview_events.push_back(note);
    }
    return true;
}

// Each note-off goes to the port and channel recorded when the note started, so it reaches the
// right place even if the song's sounds have changed since.
void CMeasuresCanvas::stop_chord_preview() {
    for (const CHORD_PREVIEW_NOTE& n : g_chord_preview_events)
        song_engine_send_msg(n.port, static_cast<std::uint8_t>(0x80 | n.channel), n.note, n.velocity);
    g_chord_preview_events.clear();
}

bool CMeasuresCanvas::chord_preview_sounding() { return !g_chord_preview_events.empty(); }

// Changes the list item found for the cursor and inserts none there, so the new count applies
// wherever that item does.
void CMeasuresCanvas::set_measures_per_line(int count) {
    if (!m_song) return;
    CMeasureItemEventList& list = m_song->m_measures_per_line_list;
    list.ensure_start_item();
    EVENT32* item = list.item_at(m_nav.cursor());
    if (!item) return;
    // The undo item is added before the change, so that it can keep the old count.
    if (CUndoManager* undo = undo_manager ? undo_manager() : nullptr)
        undo->add_song_item(UNDO_MEASURES_PER_LINE, "Change Measures Per Line", m_song);
    // The undo item may have copied the list; look the item up again.
    if ((item = list.item_at(m_nav.cursor())) == nullptr) return;
    // The count is stored in one byte and must not be zero: 0 becomes 1 and 300 becomes 255.
    item->data2 = static_cast<std::uint8_t>(std::clamp(count, 1, 255));
    // The remembered line starts were worked out with the old count, so they go before the sheet
    // is laid out and scrolled again.
    m_nav.forget_line_starts();
    update_client_rect();
    m_nav.ensure_cursor_visible();
    after_move();
    if (on_modified) on_modified();
}
