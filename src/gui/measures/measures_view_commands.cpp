/*
 * Connects the measures view's menu, key and update events to edits of its song. Each command goes
 * through bind, which runs it only while the view has both a song and a canvas, so the handlers
 * dereference both without asking again. Cut, Delete and Paste pass through edit_measures for the
 * band style clean-up, redraw and title; the settings of Copy, Cut, Delete and Paste stay in
 * globals that all views share. Song ranges come from the time selection, or from the measure of
 * the song position or chord cursor. The menu built at the end only carries ids and labels; the
 * update handlers set its checks, enabling and changing texts.
 */
#include "gui/measures/measures_view_commands.h"

#include "gui/base/shell_services.h"
#include "gui/base/command_ids.h"
#include "core/base/settings_values.h"
#include "core/document/CUndoManager.h"
#include "core/document/band_style_loads.h"
#include "core/document/dialog_start_values.h"
#include "gui/document/CChordEnharmonicsDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/doc_command_hooks.h"
#include "core/document/measure_chords.h"
#include "core/measures/measure_text_items.h"
#include "core/fileio/CCopyBuffer.h"
#include "core/fileio/song_data_edit.h"
#include "core/song/CSong.h"
#include "core/song/song_document_hooks.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresToolBar.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/measures/measures_command_ids.h"

#include <wx/menu.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// The dialog choices of Copy, Cut and Delete (by SONG_DATA_* mode) and of Paste, kept
// for the run.
SONG_COPY_SETTINGS g_measure_copy_settings[3];
SONG_PASTE_SETTINGS g_measure_paste_settings;
// Replaced only when the enharmonics dialog returns true, so a cancelled dialog leaves the earlier
// choice as the next start value.
int g_enharmonics_choice = 2;

// The chord cursor's place in clocks. It needs a canvas, which bind has checked before a command
// runs.
std::uint32_t cursor(CMeasuresView& v) { return v.canvas()->navigator().cursor(); }

// Called before loop ends are set, so that the new loop is also in force. The test is needed
// because the call is a toggle: without it, looping that is already on would be switched over.
void looping_on(CSong& song) {
    if (song.m_looping_disabled) song.toggle_looping(false);
}

void modified(CMeasuresView& v) {
    if (CVorbelDoc* d = v.doc()) d->set_modified(true);
}

void redraw(CMeasuresView& v) { v.canvas()->redraw(); }

// The time selection, else the whole measure of the song position (not of the chord cursor).
CLOCK_RANGE selection_or_position_measure(CSong& song) {
    // The song position plays no part while a selection exists.
    if (song.has_selection()) return selection_or_position(song);
    CTimeSigEventList& ts = song.m_time_sig_list;
    const int measure = ts.measure_at(song.get_current_clocks());
    // The end is the last clock inside the measure, one before the next measure starts: a measure
    // from 1920 with the next one at 3840 gives 1920 to 3839.
    return {ts.measure_to_clocks(measure), ts.measure_to_clocks(measure + 1) - 1};
}

// Returns the kept record itself, not a copy, so what the edit changes in it is still there at the
// next call. The mode is the array index and has to be 0, 1 or 2.
SONG_COPY_SETTINGS& copy_settings(CSong& song, int mode) {
    SONG_COPY_SETTINGS& s = g_measure_copy_settings[mode];
    if (!s.is_set) {
        // Runs at the first use of each mode only. The memset clears every option, is_set
        // included, so the defaults and the flag have to come after it.
        std::memset(&s, 0, sizeof s);
        s.copy_all_track_properties = 1;
        s.include_band_styles = s.include_chords = s.include_comments = s.include_key_sigs = 1;
        s.include_controller_context = s.include_part_names = s.include_progression_styles = 1;
        s.include_tempo = s.include_time_sigs = s.include_track_events = s.include_drum_fills = 1;
        s.early_grab_clocks = 1;
        // Copy starts with both adjustments off, Cut and Delete with both on.
        s.adjust_punch = s.adjust_loop = mode == SONG_DATA_COPY ? 0 : 1;
        s.is_set = 1;
    }
    // From here on the values are taken anew at each call, because track selection, current track
    // and time range may have changed since the last one. With no track selected the scope is all
    // tracks.
    s.track_scope = song.m_tracks.has_selected() ? SCOPE_SELECTED : SCOPE_ALL;
    s.track_index = song.get_current_track_index();
    const CLOCK_RANGE range = selection_or_position_measure(song);
    s.from = std::int32_t(range.from);
    s.thru = std::int32_t(range.thru);
    return s;
}

// Cut, Delete and Paste can leave band styles that no change names; the setting decides
// whether they go too (inside the edit's undo item, which holds the band styles).
template <class Edit>
void edit_measures(CMeasuresView& v, Edit edit) {
    CSong& song = *v.song();
    // Has to be built before the edit and finished after it. When finish returns true, the views
    // are told that the band styles changed, as the edit itself did not announce those.
    CBandStyleOrphanCleanup cleanup(song);
    edit(song);
    if (cleanup.finish()) tell_song_views(song, &v, HINT_BAND_STYLES_CHANGED);
    redraw(v);
    shell_services().update_title();
}

// Copy, Cut and Delete share this path and differ in the record that copy_settings picks by mode.
void copy_cut_delete(CMeasuresView& v, int mode) {
    CSong& song = *v.song();
    SONG_COPY_SETTINGS& s = copy_settings(song, mode);
    // Copy leaves before edit_measures: it needs no band style clean-up, redraw or new title.
    if (mode == SONG_DATA_COPY) {
        copy_song_data(song, &s, SONG_DATA_COPY, nullptr, 0);
        return;
    }
    // Capturing by reference is fine here, as edit_measures runs the lambda before it returns and
    // the settings record is a global.
    edit_measures(v, [&](CSong& edited) {
        if (mode == SONG_DATA_CUT) cut_song_data(edited, &s, nullptr);
        else delete_song_data(edited, &s);
    });
}

void paste(CMeasuresView& v) {
    // The menu item is disabled in this case too, but a command can also arrive without the menu,
    // and then it must do nothing.
    if (!global_copy_buffer().has_song_data()) return;
    SONG_PASTE_SETTINGS& s = g_measure_paste_settings;
    if (!s.is_set) {
        // First paste of the run: everything is cleared, then one repetition and the paste options
        // are switched on. is_set comes last because the memset wipes it.
        std::memset(&s, 0, sizeof s);
        s.repetitions = 1;
        s.destination = PASTE_MIRROR;
        s.paste_mode = PASTE_SLIDE;
        s.paste_track_properties = s.paste_track_events = s.paste_controller_context = 1;
        s.paste_band_styles = s.paste_band_styles_linked = s.paste_chords = s.paste_comments = 1;
        s.paste_key_sigs = s.paste_measure_line_breaks = s.paste_measures_per_line = s.paste_part_names = 1;
        s.paste_tempo = s.paste_time_sigs = s.paste_progression_styles = s.paste_drum_fills = 1;
        s.is_set = 1;
    }
    // Set at each paste, outside the first-time block, so a track number left in the kept settings
    // never carries over to the next paste.
    s.starting_track = -1;
    edit_measures(v, [&](CSong& edited) { paste_song_data(edited, &s, &global_copy_buffer(), 0, nullptr); });
}

// Without a selection the canvas deletes the one chord at the cursor and looks after undo itself;
// the rest of this function handles a selected range.
void delete_chords(CMeasuresView& v) {
    CSong& song = *v.song();
    if (!song.has_selection()) {
        v.canvas()->delete_chord_at_cursor_with_undo();
        return;
    }
    // The undo item is added before the list changes, so that it can hold the chords about to go.
    // A view without a document deletes without undo.
    if (CVorbelDoc* d = v.doc())
        if (CUndoManager* undo = d->get_undo_manager()) undo->add_song_item(UNDO_CHORDS, "Delete Chord", &song);
    // The selection's end is the first clock after it, while remove_range gets the last clock to
    // clear: a selection from 0 to 1920 removes 0 to 1919, and a chord exactly on 1920 stays.
    song.m_chord_list.remove_range(song.get_select_from(), song.get_select_to() - 1, true);
    if (g_settings_values.measures_view_set_progression_to_keep_on_chord_edits) song.set_progression_to_keep(false, true);
    tell_song_views(song, nullptr, HINT_CHORDS_CHANGED);
    modified(v);
}

// The chord list can hold events of other kinds, so a count above zero is not enough. The scan
// stops at the first chord; a song without one is scanned to the end at each menu update.
bool has_chords(CSong& song) {
    for (std::uint32_t i = 0; i < song.m_chord_list.count(); ++i)
        if (song.m_chord_list[i].status == EV_CHORD) return true;
    return false;
}

void change_measures_per_line(CMeasuresView& v) {
    CSong& song = *v.song();
    // Done before the lookup, so that a song with an empty list still has an item to read the
    // present count from.
    song.m_measures_per_line_list.ensure_start_item();
    const EVENT32* item = song.m_measures_per_line_list.item_at(cursor(v));
    if (!item) return;
    int count = item->data2;
    // The count goes in as the start value and comes back changed. A missing hook or a cancelled
    // dialog returns before the song's value is set.
    if (!g_doc_command_hooks.enter_number ||
        !g_doc_command_hooks.enter_number("Change Measures Per Line", "Enter measures per line:", 1,
                                          g_settings_values.measures_view_max_measures_per_line, 326, count))
        return;
    v.canvas()->set_measures_per_line(count);
}

void chord_enharmonics(CMeasuresView& v) {
    CSong& song = *v.song();
    // Playback stops before the range is taken, since without a selection the range follows the
    // song position.
    song.stop_if_playing();
    const CLOCK_RANGE range = selection_or_position_measure(song);
    // The dialog works on a copy, which is kept only when it returns true.
    int choice = g_enharmonics_choice;
    if (run_chord_enharmonics_dialog(song, range, choice)) g_enharmonics_choice = choice;
    redraw(v);
}

// The part name or comments of the cursor's measure through the text dialog.
void edit_measure_text(CMeasuresView& v, MeasureTextKind kind) {
    CSong& song = *v.song();
    CTimeSigEventList& ts = song.m_time_sig_list;
    // This goes by the chord cursor, unlike the copy commands, which go by the song position.
    const int measure = ts.measure_at(cursor(v));
    // The length is the distance to the next measure's start, so it follows the time signature in
    // force there.
    const std::uint32_t start = ts.measure_to_clocks(measure), length = ts.measure_to_clocks(measure + 1) - start;
    const bool part = kind == MeasureTextKind::part_name;
    std::string text = measure_text(song, kind, start, length);
    // Measures count from 0 inside the song and from 1 for the user: index 4 is titled "Measure
    // 5".
    const std::string title = std::string(part ? "Part Name" : "Comments") + " [Measure " + std::to_string(measure + 1) + "]";
    if (!g_doc_command_hooks.enter_text ||
        !g_doc_command_hooks.enter_text(title, part ? "Enter part name:" : "Enter comments:", 200, part ? 508 : 509,
                                        text))
        return;
    CVorbelDoc* d = v.doc();
    // Without a document the text is set with no undo manager. The other views are told only when
    // the call returns true.
    if (set_measure_text(song, d ? d->get_undo_manager() : nullptr, kind, start, length, text))
        tell_song_views(song, &v, HINT_SONG_CHANGED);
    modified(v);
    redraw(v);
}

// Pairs a menu command with the number it stores in the song's m_hash_mark_type.
struct HASH_ITEM {
    int command;
    std::uint32_t type;
};
// The numbers end up in the song, so renumbering a row would change which item is checked for a
// song that already holds the old number.
constexpr HASH_ITEM HASH_ITEMS[] = {{mcmd::HASH_8TH, 0},     {mcmd::HASH_16TH, 1}, {mcmd::HASH_TRIPLET, 2},
                                    {mcmd::SLASH_8TH, 3},    {mcmd::HASH_QUARTER, 4}, {mcmd::HASH_NONE, 5}};

// Binds a command of the view, enabled while the view has a song and `enabled` agrees.
void bind(CMeasuresView& view, int command, std::function<void(CMeasuresView&)> run,
          std::function<void(CMeasuresView&, wxUpdateUIEvent&)> update = {}) {
    // The lambdas outlive this call, so they hold the view's address and their own copies of run
    // and update. The address stays good because the handlers belong to the view itself.
    CMeasuresView* v = &view;
    v->Bind(wxEVT_MENU, [v, run](wxCommandEvent&) {
        // Asked at each event, not at binding time, as the song or canvas may be absent then or
        // later.
        if (v->song() && v->canvas()) run(*v);
    }, command);
    v->Bind(wxEVT_UPDATE_UI, [v, update](wxUpdateUIEvent& e) {
        // The general rule comes first and update second, so update can narrow it, for example to
        // songs with a selection. Without a song or canvas update is skipped, as it would
        // dereference them.
        e.Enable(v->song() && v->canvas());
        if (update && v->song() && v->canvas()) update(*v, e);
    }, command);
}

// Used by the three "to Selection" commands; bind calls it only while there is a song.
void enable_with_selection(CMeasuresView& v, wxUpdateUIEvent& e) { e.Enable(v.song()->has_selection()); }

}  // namespace

void bind_measures_view_commands(CMeasuresView& view) {
    bind(view, mcmd::PREVIEW_CHORDS_ON_CLICK, [](CMeasuresView&) {
        g_settings_values.measures_view_preview_chords_active = !g_settings_values.measures_view_preview_chords_active;
    }, [](CMeasuresView&, wxUpdateUIEvent& e) { e.Check(g_settings_values.measures_view_preview_chords_active != 0); });
    bind(view, mcmd::EDIT_CHORD, [](CMeasuresView& v) { v.canvas()->enter_key(); });
    bind(view, mcmd::PUNCH_IN_BEFORE_MEASURE, [](CMeasuresView& v) { v.canvas()->punch_in_before_measure(); });
    bind(view, mcmd::PUNCH_OUT_AFTER_MEASURE, [](CMeasuresView& v) { v.canvas()->punch_out_after_measure(); });
    bind(view, mcmd::SET_PUNCH_IN, [](CMeasuresView& v) { v.song()->set_punch_in(cursor(v), false); });
    bind(view, mcmd::SET_PUNCH_OUT, [](CMeasuresView& v) {
        const std::uint32_t c = cursor(v);
        // Punch out is the last clock inside the range, so a cursor at 1920 gives 1919. At 0 the
        // subtraction would wrap round to 4294967295, hence the test.
        v.song()->set_punch_out(c ? c - 1 : 0, false);
    });
    // Looping is switched on first, then both ends are copied as they stand: punch and loop ends
    // are both the last clock inside, so no clock is subtracted.
    bind(view, mcmd::SET_LOOP_TO_PUNCH, [](CMeasuresView& v) {
        CSong& s = *v.song();
        looping_on(s);
        s.set_loop_from(s.m_punch_in, false, false, false);
        s.set_loop_to(s.m_punch_out, true, true, false);
    });
    // Takes over the loop's ends whether looping is on or off, and leaves that switch alone.
    bind(view, mcmd::SET_PUNCH_TO_LOOP, [](CMeasuresView& v) {
        CSong& s = *v.song();
        s.set_punch_range(s.m_loop_from, s.m_loop_to, false);
    });
    bind(view, mcmd::SET_LOOP_FROM, [](CMeasuresView& v) {
        looping_on(*v.song());
        v.song()->set_loop_from(cursor(v), true, true, false);
        redraw(v);
    });
    bind(view, mcmd::SET_LOOP_TO, [](CMeasuresView& v) {
        looping_on(*v.song());
        // Same rule as for punch out: one clock before the cursor, and 0 stays 0.
        const std::uint32_t c = cursor(v);
        v.song()->set_loop_to(c ? c - 1 : 0, true, true, false);
    });
    bind(view, mcmd::SET_LOOP_TO_SELECTION, [](CMeasuresView& v) {
        CSong& s = *v.song();
        // Checked here as well as in the update handler, because get_select_from and get_select_to
        // mean nothing without a selection.
        if (!s.has_selection()) return;
        looping_on(s);
        s.set_loop_range(s.get_select_from(), s.get_select_to() - 1, true, false);
    }, &enable_with_selection);
    bind(view, mcmd::SET_PUNCH_TO_SELECTION, [](CMeasuresView& v) {
        CSong& s = *v.song();
        if (s.has_selection()) s.set_punch_range(s.get_select_from(), s.get_select_to() - 1, false);
    }, &enable_with_selection);
    bind(view, mcmd::SET_PUNCH_AND_LOOP_TO_SELECTION, [](CMeasuresView& v) {
        CSong& s = *v.song();
        if (!s.has_selection()) return;
        looping_on(s);
        s.set_punch_range(s.get_select_from(), s.get_select_to() - 1, true);
        s.set_loop_range(s.get_select_from(), s.get_select_to() - 1, true, false);
        // Clearing comes last, since both ranges above are read from the selection.
        if (g_settings_values.measures_view_clear_selection_after_set_loop_and_punch_to_selection)
            s.clear_selection(true, nullptr, true, false);
    }, &enable_with_selection);
    bind(view, mcmd::LOOP_FOLLOWS_PUNCH, [](CMeasuresView& v) {
        g_settings_values.loop_follows_punch = !g_settings_values.loop_follows_punch;
        modified(v);
    }, [](CMeasuresView&, wxUpdateUIEvent& e) {
        e.Check(g_settings_values.loop_follows_punch != 0);
        // SetText replaces the whole label, so the shortcut is repeated in both texts. A preroll
        // of 2 reads "Loop Follows Punch (2 msr preroll)"; 0 gives the plain text.
        const int preroll = g_settings_values.loop_follows_punch_preroll_msr_cnt;
        e.SetText(preroll >= 1 ? wxString::Format("Loop Follows Punch (%i msr preroll)\tAlt+Shift+L", preroll)
                               : wxString("Loop Follows Punch\tAlt+Shift+L"));
    });
    bind(view, mcmd::CHANGE_MEASURES_PER_LINE, &change_measures_per_line);
    bind(view, cmd::EDIT_COPY, [](CMeasuresView& v) { copy_cut_delete(v, SONG_DATA_COPY); });
    bind(view, cmd::EDIT_CUT, [](CMeasuresView& v) { copy_cut_delete(v, SONG_DATA_CUT); });
    bind(view, cmd::EDIT_DELETE, [](CMeasuresView& v) { copy_cut_delete(v, SONG_DATA_DELETE); });
    // The label comes from the copy buffer at each update, so it follows what was last copied.
    bind(view, cmd::EDIT_PASTE, &paste, [](CMeasuresView&, wxUpdateUIEvent& e) {
        const CCopyBuffer& buffer = global_copy_buffer();
        e.Enable(buffer.has_song_data());
        e.SetText(wxString::FromUTF8(buffer.get_paste_menu_text(1)));
    });
    // Forwards to EDIT_DELETE, so the deletion itself is written in one place.
    bind(view, mcmd::DELETE_MEASURES_KEY, [](CMeasuresView& v) { v.run_command(cmd::EDIT_DELETE); },
         [](CMeasuresView& v, wxUpdateUIEvent& e) {
             e.Enable(has_chords(*v.song()));
         });
    bind(view, mcmd::DELETE_CHORDS, &delete_chords, [](CMeasuresView& v, wxUpdateUIEvent& e) {
        e.Enable(has_chords(*v.song()));
        // Follows the two branches of delete_chords, so the label says which of them will run.
        e.SetText(v.song()->has_selection() ? "Delete Selected Chords" : "Delete Current Chord...");
    });
    for (const HASH_ITEM& item : HASH_ITEMS) {
        // Copied for the lambdas, so each handler keeps the number of its own row. As all of them
        // compare the same song field, at most one item is checked.
        const std::uint32_t type = item.type;
        bind(view, item.command, [type](CMeasuresView& v) {
            v.song()->m_hash_mark_type = type;
            redraw(v);
            modified(v);
        }, [type](CMeasuresView& v, wxUpdateUIEvent& e) { e.Check(v.song()->m_hash_mark_type == type); });
    }
    bind(view, mcmd::DRUM_FILL_POPUP, [](CMeasuresView& v) { v.canvas()->drum_fill_menu(); });
    // Opened by key there is no mouse position, so an empty point is passed along with true.
    bind(view, mcmd::CONTEXT_MENU_KEY, [](CMeasuresView& v) { v.canvas()->context_menu(true, wxPoint()); });
    bind(view, mcmd::CHORD_ENHARMONICS, &chord_enharmonics);
    bind(view, mcmd::SNAP, [](CMeasuresView& v) { if (v.toolbar()) v.toolbar()->choose_snap(); },
         [](CMeasuresView& v, wxUpdateUIEvent& e) {
             // The snap menu opens under the tool bar's Snap button.
             e.Enable(v.toolbar() != nullptr);
             // The check shows the song's own snap switch, not whether the menu is open.
             e.Check(v.song()->m_measures_snap_active != 0);
         });
    // The tool bar's existence is the state: toolbar() is null while it is hidden.
    bind(view, mcmd::VIEW_TOOL_BAR, [](CMeasuresView& v) { v.toggle_toolbar(); },
         [](CMeasuresView& v, wxUpdateUIEvent& e) { e.Check(v.toolbar() != nullptr); });
    bind(view, mcmd::EDIT_PART_NAME, [](CMeasuresView& v) { edit_measure_text(v, MeasureTextKind::part_name); });
    bind(view, mcmd::EDIT_COMMENTS, [](CMeasuresView& v) { edit_measure_text(v, MeasureTextKind::comments); });
}

// Each call makes a new menu that the caller has to own, as the menu bar and a context menu cannot
// share one wxMenu. Items whose update handler calls Check must be added with AppendCheckItem, and
// the text after a tab is the shortcut.
wxMenu* make_measures_menu() {
    auto* menu = new wxMenu;
    // Plain keys (Enter, Del, H, S) stay keys of the sheet: as menu keys they would take
    // them from every edit field of the program.
    menu->Append(menu_id(mcmd::EDIT_CHORD), "Edit Chord...");
    menu->Append(menu_id(mcmd::CHORD_ENHARMONICS), "Chord Enharmonics...");
    menu->Append(menu_id(cmd::CREATE_CHORDS_FROM_TRACK_DATA), "Create Chords From Track Data...");
    // Only a first label: the update handler replaces it according to the selection.
    menu->Append(menu_id(mcmd::DELETE_CHORDS), "Delete Chord(s)");
    menu->Append(menu_id(mcmd::DELETE_MEASURES_KEY), "Delete Measures...");
    menu->AppendCheckItem(menu_id(mcmd::PREVIEW_CHORDS_ON_CLICK), "Left Click Previews Chords");
    menu->AppendCheckItem(menu_id(mcmd::SNAP), "Snap...");
    menu->AppendCheckItem(menu_id(mcmd::VIEW_TOOL_BAR), "View Tool Bar");
    menu->AppendSeparator();
    menu->Append(menu_id(mcmd::SET_PUNCH_IN), "Set Punch In\tAlt+F9");
    menu->Append(menu_id(mcmd::SET_PUNCH_OUT), "Set Punch Out\tAlt+F10");
    menu->Append(menu_id(mcmd::SET_PUNCH_TO_SELECTION), "Set Punch to Selection\tCtrl+F9");
    menu->Append(menu_id(mcmd::SET_PUNCH_TO_LOOP), "Set Punch to Loop\tCtrl+F10");
    menu->Append(menu_id(mcmd::SET_LOOP_FROM), "Set Loop From\tF11");
    menu->Append(menu_id(mcmd::SET_LOOP_TO), "Set Loop To\tF12");
    menu->Append(menu_id(mcmd::SET_LOOP_TO_SELECTION), "Set Loop to Selection\tCtrl+F11");
    menu->Append(menu_id(mcmd::SET_LOOP_TO_PUNCH), "Set Loop to Punch\tCtrl+F12");
    menu->Append(menu_id(mcmd::SET_PUNCH_AND_LOOP_TO_SELECTION), "Set Punch and Loop to Selection\tAlt+F12");
    // The shortcut here has to match the one in the update handler's texts, which replace this
    // label.
    menu->AppendCheckItem(menu_id(mcmd::LOOP_FOLLOWS_PUNCH), "Loop Follows Punch\tAlt+Shift+L");
    menu->AppendSeparator();
    menu->Append(menu_id(mcmd::CHANGE_MEASURES_PER_LINE), "Change Measures Per Line...");
    menu->AppendCheckItem(menu_id(mcmd::HASH_8TH), "8th Note Hash Marks");
    menu->AppendCheckItem(menu_id(mcmd::HASH_16TH), "16th Note Hash Marks");
    menu->AppendCheckItem(menu_id(mcmd::HASH_TRIPLET), "Triplet Hash Marks");
    menu->AppendCheckItem(menu_id(mcmd::SLASH_8TH), "8th Note Slash Marks");
    menu->AppendCheckItem(menu_id(mcmd::HASH_QUARTER), "Quarter Note Hash Marks");
    menu->AppendCheckItem(menu_id(mcmd::HASH_NONE), "Don't Use Hash Marks");
    return menu;
}
