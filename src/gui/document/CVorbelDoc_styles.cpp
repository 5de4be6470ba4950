// The document's style-side commands: removing unused band styles, reloading the
// chord voicing tables, the drum fill of the current measure, the drum fill and
// progression composer switches, the progression composer styles, and the MIDI file
// exports to a file and to the clipboard.
#include "core/base/data_folders.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/base/command_ids.h"
#include "gui/base/shell_services.h"
#include "core/document/CUndoManager.h"
#include "core/document/song_document_files.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/doc_command_hooks.h"
#include "core/fileio/midi_export_settings.h"
#include "core/fileio/midi_song_export.h"
#include "core/fileio/song_data_edit.h"
#include "core/fileio/style_files.h"
#include "core/song/CSong.h"
#include "core/styles/progression_settings.h"

#include <cstring>
#include <filesystem>

namespace {

// Runs the style commands at the song's current position and keeps their menu items in step with
// it. run_style_command and update_style_command receive the ids that the edit commands do not
// take, and return false for ids they do not know either. The undoable edits share an order that
// must be kept: ask the user, record the undo item, change the song, then send the hint that
// redraws the views. An edit that records through record_undo stops when the item is refused. The
// drum fill table serves both running and check marks, so the two cannot disagree about kinds and
// lengths.
struct DRUM_FILL_COMMAND {
    int command;
    // Must stay the text of the action, since it is passed to record_undo as it stands.
    const char* name;   // also the undo name
    uint8_t kind;       // 0: no drum fill
    // In clocks. 0 stands for a kind that needs no length, and for the custom fill, whose length
    // comes from the dialog.
    uint32_t length;
};
// The fixed lengths count 120 clocks to the quarter note, which makes 480 for a whole note. A new
// row is picked up by the run, update and check mark code, but its id must not repeat, as the
// first match wins.
constexpr DRUM_FILL_COMMAND DRUM_FILLS[] = {
    {cmd::NO_DRUM_FILL, "No Drum Fill", 0, 0},
    {cmd::FULL_MEASURE_DRUM_FILL, "Full Measure Drum Fill", DRUM_FILL_FULL_MEASURE, 0},
    {cmd::HALF_MEASURE_DRUM_FILL, "Half Measure Drum Fill", DRUM_FILL_HALF_MEASURE, 0},
    {cmd::WHOLE_NOTE_DRUM_FILL, "Whole Note Drum Fill", DRUM_FILL_CLOCKS, 480},
    {cmd::HALF_NOTE_DRUM_FILL, "Half Note Drum Fill", DRUM_FILL_CLOCKS, 240},
    {cmd::QUARTER_NOTE_DRUM_FILL, "Quarter Note Drum Fill", DRUM_FILL_CLOCKS, 120},
    {cmd::CUSTOM_LENGTH_DRUM_FILL, "Custom Length Drum Fill", DRUM_FILL_CLOCKS, 0},
};

// Also serves as the test for a drum fill command: null means the id is not in the table. The
// pointer is into the constant table and stays valid.
const DRUM_FILL_COMMAND* drum_fill_command(int command) {
    for (const DRUM_FILL_COMMAND& d : DRUM_FILLS)
        if (d.command == command) return &d;
    return nullptr;
}

// The length of a drum fill item of kind DRUM_FILL_CLOCKS.
uint32_t fill_clocks(CSong& song, const EVENT32& item) { return song.get_drum_fill_length(&item, nullptr, false); }

// The drum fill command whose check mark the item of the current measure earns.
int checked_drum_fill(CSong& song) {
    const EVENT32* item = song.get_drum_fill_at(song.get_current_clocks());
    if (!item) return cmd::NO_DRUM_FILL;
    // Fixed lengths are tried before the general kinds: a clock fill of 240 checks Half Note,
    // while one of 300 matches no row and ends as Custom below. The test for a nonzero length
    // passes over the custom row and the measure kinds, and keeps fill_clocks from being called
    // for them.
    for (const DRUM_FILL_COMMAND& d : DRUM_FILLS)
        if (d.kind == item->data1 && d.length != 0 && d.length == fill_clocks(song, *item)) return d.command;
    switch (item->data1) {
        case DRUM_FILL_FULL_MEASURE: return cmd::FULL_MEASURE_DRUM_FILL;
        case DRUM_FILL_HALF_MEASURE: return cmd::HALF_MEASURE_DRUM_FILL;
        case DRUM_FILL_CLOCKS: return cmd::CUSTOM_LENGTH_DRUM_FILL;
        default: return 0;
    }
}

// False means the undo manager refused the item, and the callers then give up. A document without
// an undo manager gives true, so the edit goes ahead with nothing recorded.
bool record_undo(CVorbelDoc& doc, int type, const char* name) {
    CUndoManager* undo = doc.get_undo_manager();
    return !undo || undo->add_song_item(type, name, doc.get_song()) != 0;
}

void set_drum_fill(CVorbelDoc& doc, const DRUM_FILL_COMMAND& d, uint32_t length) {
    CSong& song = doc.song();
    // Recorded before the list is touched, so that undo brings back the fills as they were.
    if (!record_undo(doc, UNDO_DRUM_FILLS, d.name)) return;
    if (d.kind == 0)
        song.remove_drum_fill(song.get_current_clocks());
    else
        song.set_drum_fill(song.get_current_clocks(), d.kind, length);
    // Done after the fill is set, so the new fill is snapped too, and the snapping falls under the
    // same undo item.
    if (g_settings_values.event_lists_auto_clean_drum_fills) song.m_drum_fill_list.snap_to_measures(song.m_time_sig_list);
    doc.send_hint(HINT_DRUM_FILLS_CHANGED);
}

void on_custom_drum_fill(CVorbelDoc& doc, const DRUM_FILL_COMMAND& d) {
    // The dialog is the source of the length, so without it the command does nothing.
    if (!g_doc_command_hooks.enter_clocks) return;
    unsigned length = g_doc_command_hooks.enter_clocks(DRUM_FILL_DEFAULT_LENGTH, "Custom Length Drum Fill",
                                                       "Enter drum fill length or click to choose:", 320);
    if (length == 0) return;   // Cancel
    // The length from the dialog is used in place of the 0 in the table row.
    set_drum_fill(doc, d, length);
}

// The song's switches are saved with it: a change must not close without the save question.
void toggle_switch(CVorbelDoc& doc, uint32_t& value, int hint) {
    // Another nonzero value counts as on and becomes 0, so after a toggle the switch holds exactly
    // 0 or 1.
    value = value ? 0 : 1;
    doc.set_modified(true);
    doc.send_hint(hint);
}

// Null when no style is in force. The result points into the song's list, so do not hold it across
// record_undo.
EVENT32* current_progression(CSong& song) { return song.get_current_progression_style(); }

void set_progression_to_compose(CVorbelDoc& doc) {
    CSong& song = doc.song();
    // The style is looked for first, so no undo item is recorded when there is nothing to change.
    if (!current_progression(song) || !record_undo(doc, UNDO_PROGRESSION_STYLES, "Set Progression Composer to Compose"))
        return;
    // Looked up again: recording may copy the lists.
    if (EVENT32* item = current_progression(song)) item->flags &= static_cast<uint8_t>(~0x01);
    doc.send_hint(HINT_PROGRESSION_STYLES_CHANGED);
}

// Bit 0x01 of an item's flags means keep; a clear bit means compose. The other flag bits are left
// as they are.
void set_all_progression_modes(CVorbelDoc& doc, bool keep) {
    CMeasureItemEventList& items = doc.song().m_progression_style_list.items();
    // Comes before the count and the undo item, so the start item is among those counted and
    // recorded.
    items.ensure_start_item();
    if (items.count() == 0) return;
    if (!record_undo(doc, UNDO_PROGRESSION_STYLES,
                     keep ? "Set All Progression Composers to Keep" : "Set All Progression Composers to Compose"))
        return;
    // The list is closed by an EV_END_OF_TRACK item, which is not a style and must not have its
    // flags changed.
    for (uint32_t i = 0; i < items.count() && items[i].status != EV_END_OF_TRACK; ++i) {
        if (keep)
            items[i].flags |= 0x01;
        else
            items[i].flags &= static_cast<uint8_t>(~0x01);
    }
    doc.send_hint(HINT_PROGRESSION_STYLES_CHANGED);
}

void edit_progression_style(CVorbelDoc& doc) {
    EVENT32* item = current_progression(doc.song());
    // The hook gets the clock where the style starts, not the song position, which may lie well
    // after it.
    if (item && g_doc_command_hooks.edit_progression_style) g_doc_command_hooks.edit_progression_style(&doc, item->clocks);
}

void delete_progression_style(CVorbelDoc& doc) {
    CSong& song = doc.song();
    EVENT32* item = current_progression(song);
    if (!item) return;
    // Names the start of the style, since the song position may be measures later and the user
    // should see which one goes.
    const std::string question =
        "Delete the current progression composer style at " + song.m_time_sig_list.clocks_to_text(item->clocks) + "?";
    if (yes_no_box(question, IDYES) != IDYES) return;
    if (!record_undo(doc, UNDO_PROGRESSION_STYLES, "Delete Progression Composer Style")) return;
    // Deletes by song position and not through item, which may be stale once the undo item is
    // recorded. The hint and the modified mark depend on something having been deleted.
    if (song.delete_progression_style_at(song.get_current_clocks())) {
        doc.send_hint(HINT_PROGRESSION_STYLES_CHANGED);
        doc.set_modified(true);
    }
}

// Takes a position and an optional preset from the dialog, then either overwrites the style that
// starts at that clock or inserts a new one, and finally opens the editor on it. Cancelling that
// editor does not take the added style back here.
void add_progression_style(CVorbelDoc& doc) {
    CSong& song = doc.song();
    std::string position, preset;
    if (!g_doc_command_hooks.add_progression_style || !g_doc_command_hooks.add_progression_style(&doc, position, preset))
        return;
    // A copy, so loading a preset into it leaves the defaults for new styles unchanged.
    PROGRESSION_SETTINGS settings = g_new_progression;
    std::error_code ec;
    // An empty or missing preset is no error: the default settings are used. The error_code form
    // makes a failed file query give false instead of throwing.
    if (!preset.empty() && std::filesystem::is_regular_file(preset, ec)) {
        if (const int code = load_progression_preset_file(song, preset, settings)) {
            report_error(code);
            return;
        }
    }
    uint32_t clock = song.m_time_sig_list.text_to_clocks(position);
    // Moves the clock back to its measure's start. In 4/4 from the start of the song, at 120
    // clocks to the quarter note, 600 becomes 480.
    if (g_settings_values.progression_force_measure_boundary) clock = song.m_time_sig_list.measure_start_at(clock);
    CProgressionEventList& styles = song.m_progression_style_list;
    styles.items().ensure_start_item();
    if (!record_undo(doc, UNDO_PROGRESSION_STYLES, "Add Progression Composer Style")) return;
    // Searched for after the undo item is recorded, because recording may copy the lists and leave
    // an earlier pointer stale.
    EVENT32* item = styles.items().find_first_at_or_after(clock);
    const int index = item ? item_index(*item) : -1;
    // The item found may be a later style or the end marker, so the clock must match exactly. The
    // index is also checked against the settings entries, as get_at below uses it to find the
    // block to overwrite.
    if (item && item->status != EV_END_OF_TRACK && item->clocks == clock && index < styles.get_size()) {
        // A style already starts there: it takes the new settings and composes again.
        std::memcpy(styles.get_at(index)->data(), &settings, sizeof settings);
        // A style set to keep would otherwise stay in that mode with its new settings.
        item->flags &= static_cast<uint8_t>(~0x01);
    } else {
        styles.insert_style(clock, &settings, false);
    }
    doc.send_hint(HINT_PROGRESSION_STYLES_CHANGED);
    // Must come before the editor is opened: edit_progression_style finds its style by the song
    // position.
    song.set_current_clocks(clock);
    edit_progression_style(doc);
}

// The band style of the change in force at the song position, when the store holds it.
BAND_STYLE* current_band_style(CSong& song) {
    const EVENT32* change = song.m_band_style_list.find_current(song.get_current_clocks(), EV_BAND_STYLE);
    return change && change->status != EV_END_OF_TRACK ? song.find_band_style(event_id(*change)) : nullptr;
}

// Null when there is no current track, or when the band style at the song position yields no
// musician for it.
MUSICIAN_STYLE* current_track_musician(CSong& song) {
    CSongTrack* track = song.get_current_track();
    return track ? track->find_musician_in_band_style(song, song.get_current_clocks()) : nullptr;
}

void remove_unused_band_styles(CVorbelDoc& doc) {
    if (yes_no_box("This will remove all unused band styles from your song.\n\nContinue?", IDYES) != IDYES) return;
    CSong& song = doc.song();
    // Takes the whole style store, and must run before the removal so that the removed styles can
    // be restored.
    if (CUndoManager* undo = doc.get_undo_manager())
        undo->add_all_band_styles_item("Remove Unused Band Styles", song.m_isr_song);
    song.remove_unused_band_styles();
    doc.send_hint(HINT_BAND_STYLES_CHANGED);
}

void refresh_chord_voicings(CVorbelDoc& doc) {
    if (yes_no_box("Refresh all chord voicing tables from disk?", IDNO) != IDYES) return;
    // An error is reported but does not end the command: the hints still go out, so the views show
    // the tables as they now stand.
    if (const int code = doc.song().refresh_voicing_tables()) report_error(code);
    doc.set_modified(true);
    doc.send_hint(HINT_VOICING_TABLES_CHANGED);
    doc.send_hint(HINT_BAND_STYLES_CHANGED);
}

}  // namespace

// Tells whether the dialog a command depends on is available. Commands that need none, and ids
// unknown here, give true, so the answer does not show that a command exists.
bool CVorbelDoc::has_style_dialog(int command) {
    const DOC_COMMAND_HOOKS& h = g_doc_command_hooks;
    switch (command) {
        case cmd::EXPORT_MIDI_FILE:
        case cmd::EXPORT_MIDI_FILE_TO_CLIPBOARD: return has_midi_export_settings_dialog();
        case cmd::CUSTOM_LENGTH_DRUM_FILL: return static_cast<bool>(h.enter_clocks);
        case cmd::ADD_PROGRESSION_STYLE: return static_cast<bool>(h.add_progression_style);
        case cmd::EDIT_PROGRESSION_STYLE: return static_cast<bool>(h.edit_progression_style);
        case cmd::CREATE_CHORDS_FROM_TRACK_DATA: return static_cast<bool>(h.create_chords);
        case cmd::MIDI_TO_STYLE: return static_cast<bool>(h.midi_to_style);
        default: return true;
    }
}

bool CVorbelDoc::run_style_command(int command) {
    CSong& song = *m_song;
    // Drum fills are recognised by the table, so they need no cases in the switch below.
    if (const DRUM_FILL_COMMAND* d = drum_fill_command(command)) {
        if (command == cmd::CUSTOM_LENGTH_DRUM_FILL)
            on_custom_drum_fill(*this, *d);
        else
            set_drum_fill(*this, *d, d->length);
        return true;
    }
    switch (command) {
        case cmd::EXPORT_MIDI_FILE: on_export_midi_file(); return true;
        case cmd::EXPORT_MIDI_FILE_TO_CLIPBOARD: on_export_midi_file_to_clipboard(); return true;
        case cmd::REMOVE_UNUSED_BAND_STYLES: remove_unused_band_styles(*this); return true;
        case cmd::EDIT_CURRENT_BAND_STYLE:
            // With no band style in force nothing opens, yet the command still counts as handled.
            if (const BAND_STYLE* band = current_band_style(song)) shell_services().open_style_editor(this, band->id, false);
            return true;
        case cmd::EDIT_TRACK_MUSICIAN:
            if (const MUSICIAN_STYLE* musician = current_track_musician(song))
                shell_services().open_style_editor(this, musician->id, false);
            return true;
        case cmd::REFRESH_CHORD_VOICINGS: refresh_chord_voicings(*this); return true;
        // The command is worded as Disable but flips an enabled switch, so update_style_command
        // checks the item when the value is 0.
        case cmd::DISABLE_DRUM_FILL_COMPOSER: toggle_switch(*this, song.m_drum_fills_enabled, HINT_STYLE_MARKS_CHANGED); return true;
        case cmd::ENABLE_PROGRESSION_COMPOSER:
            toggle_switch(*this, song.m_progression_composer_enabled, HINT_PROGRESSION_STYLES_CHANGED);
            return true;
        case cmd::SET_PROGRESSION_TO_KEEP: song.set_progression_to_keep(true, true); return true;
        case cmd::SET_PROGRESSION_TO_COMPOSE: set_progression_to_compose(*this); return true;
        case cmd::SET_ALL_PROGRESSIONS_TO_KEEP: set_all_progression_modes(*this, true); return true;
        case cmd::SET_ALL_PROGRESSIONS_TO_COMPOSE: set_all_progression_modes(*this, false); return true;
        case cmd::EDIT_PROGRESSION_STYLE: edit_progression_style(*this); return true;
        case cmd::DELETE_PROGRESSION_STYLE: delete_progression_style(*this); return true;
        case cmd::ADD_PROGRESSION_STYLE: add_progression_style(*this); return true;
        case cmd::CREATE_CHORDS_FROM_TRACK_DATA: on_create_chords_from_track_data(); return true;
        case cmd::MIDI_TO_STYLE: run_midi_to_style(true); return true;
        default: return false;
    }
}

bool CVorbelDoc::update_style_command(int command, wxUpdateUIEvent& event) {
    CSong& song = *m_song;
    if (drum_fill_command(command)) {
        // Worked out anew for each of the fill items, so exactly the one whose id comes back is
        // checked.
        const int checked = checked_drum_fill(song);
        event.Check(checked == command);
        // The text is set on each update, in both branches, so an old length does not stay in the
        // menu after the fill changes or the position moves.
        if (command == cmd::CUSTOM_LENGTH_DRUM_FILL) {
            const EVENT32* item = song.get_drum_fill_at(song.get_current_clocks());
            if (checked == command && item)
                event.SetText(wxString::Format("Custom Length Drum Fill (%i clocks)...",
                                               static_cast<int>(fill_clocks(song, *item))));
            else
                event.SetText("Custom Length Drum Fill...");
        }
        return true;
    }
    switch (command) {
        case cmd::REMOVE_UNUSED_BAND_STYLES: event.Enable(song.m_isr_song && song.m_isr_song->band_style_count() > 0); return true;
        case cmd::EDIT_CURRENT_BAND_STYLE: event.Enable(current_band_style(song) != nullptr); return true;
        case cmd::EDIT_TRACK_MUSICIAN: event.Enable(current_track_musician(song) != nullptr); return true;
        case cmd::DISABLE_DRUM_FILL_COMPOSER: event.Check(song.m_drum_fills_enabled == 0); return true;
        case cmd::ENABLE_PROGRESSION_COMPOSER: event.Check(song.m_progression_composer_enabled != 0); return true;
        case cmd::SET_PROGRESSION_TO_KEEP:
        // The two items are a pair: with a style in force exactly one is checked, and without one
        // both are disabled and unchecked.
        case cmd::SET_PROGRESSION_TO_COMPOSE: {
            const EVENT32* item = current_progression(song);
            event.Enable(item != nullptr);
            const bool keep = item && (item->flags & 0x01);
            event.Check(item && (command == cmd::SET_PROGRESSION_TO_KEEP ? keep : !keep));
            return true;
        }
        case cmd::EDIT_PROGRESSION_STYLE:
        case cmd::DELETE_PROGRESSION_STYLE: event.Enable(current_progression(song) != nullptr); return true;
        case cmd::SET_ALL_PROGRESSIONS_TO_KEEP:
        case cmd::SET_ALL_PROGRESSIONS_TO_COMPOSE:
            // The count includes the closing end item, so a list holding just that counts 1 and
            // has no style to change.
            event.Enable(song.m_progression_style_list.items().count() > 1);
            return true;
        default: return false;
    }
}

// False covers a cancelled settings or path dialog as well as a failed export.
bool CVorbelDoc::on_export_midi_file() {
    if (!run_midi_export_settings()) return false;
    SAVE_PATH_REQUEST request;
    request.folder = g_midi_folder;
    // Puts the document's title before the new extension, so a song file named Tune with its own
    // extension is offered as Tune.mid.
    request.suggested_name = path_file_title(std::string(GetFilename().utf8_str())) + ".mid";
    request.default_extension = "mid";
    request.filter = "MIDI Files (*.mid)|*.mid||";
    std::string path;
    if (!ask_save_path(request, path)) return false;
    CWaitCursor wait;
    if (!export_midi_file(*m_song, path, g_midi_export_settings)) return false;
    // Reached after a successful export, so a cancelled or failed one does not change the folder
    // offered next time.
    g_midi_folder = path_folder(path);
    return true;
}

// Through memory: no temporary file is made, so none can be left behind.
void CVorbelDoc::on_export_midi_file_to_clipboard() {
    if (!run_midi_export_settings()) return;
    // Cleared first, so that text left by an earlier failure is not shown as the reason for this
    // one.
    g_error_text[0] = '\0';
    if (export_song_to_clipboard(*m_song, g_midi_export_settings) != ERR_NO_ERROR && g_error_text[0])
        warning_box(g_error_text);
}
