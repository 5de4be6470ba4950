/*
 * Answers two questions for the style editor's tool bar: what its buttons and drop-down menus
 * contain, and which of them are available for the current selection. A button's id leads through
 * style_tool_menu to its entries, and an entry's command goes to style_tool_menu_state, which
 * gives its enabled state and sometimes a text that fits the selection. The answers are worked out
 * anew from the selected path, the tree facts and the song at each call; nothing is kept here
 * between calls. The path's pointers may be null, so the rules test them before use.
 */
#include "core/styleeditor/style_toolbar_rules.h"

#include "core/song/CSong.h"

namespace {

using namespace stcmd;

// A new button needs more than a row here: style_tool_button_enabled reports an id without a case
// as enabled, and style_tool_menu gives it no menu.
constexpr STYLE_TOOL_BUTTON_INFO BUTTONS[] = {
    {STB_NEW, 355, 0, true, false, "Create new style components."},
    {STB_LOAD, 397, 0, true, false, "Load style components from disk."},
    {STB_SAVE, 415, 602, true, false, "Save style components to disk."},
    {STB_DELETE, 373, 612, true, true, "Delete style components."},
    {STB_EXPAND, 379, 603, true, false, "Expand and collapse items in the style tree."},
    {STB_PARENT, 391, 394, false, true, "Go to the parent of the current item."},
    {STB_CUT, 370, 607, false, false, "Copy the selected item to the clipboard then deletes it."},
    {STB_COPY, 367, 608, false, false, "Copy the selected item to the clipboard so that you can paste it elsewhere."},
    {STB_PASTE, 400, 609, true, true, "Paste an item from the clipboard."},
    {STB_ASSIGN, 358, 604, true, false, "Change 'band style to measure' and 'musician to track' assignments."},
    {STB_STYLE_BUILDER, 376, 605, false, true, "Edit the current band style in Style Builder."},
    {STB_PUNCH_LOOP, 406, 606, false, false, "Set punch and loop to the nearest occurrence of the current band style."},
    {STB_COMPOSE, 364, 0, false, false, "Compose using the current punch settings."},
    {STB_COMPILE, 361, 610, true, true, "Compile the current riff (riffs must be compiled before composing)."},
    {STB_GO_TO_MEASURE, 385, 611, true, false, "Go to the measure using the current band style."},
    {STB_GO_TO_TRACK, 388, 600, false, true, "Go to the track assigned to the current musician."},
    {STB_REWIND, 412, 0, false, false, "Rewind"},
    {STB_STOP, 418, 0, false, false, "Stop"},
    {STB_PLAY, 403, 0, false, false, "Play"},
    {STB_REWIND_AND_PLAY, 409, 0, false, false, "Rewind and Play"},
    {STB_FAST_FORWARD, 382, 0, false, false, "Fast Forward"},
};

// The row with a null text divides two groups, here and in the other menus, so a reader of these
// tables must test the text before using it.
constexpr STYLE_TOOL_MENU_ITEM ASSIGN_MENU[] = {{ASSIGN_BAND_STYLE, "Assign Current Band Style to Measure..."},
                                                {ASSIGN_ALL_MUSICIANS, "Assign All Musicians to Tracks"},
                                                {ASSIGN_MUSICIAN, "Assign Current Musician to a Track"},
                                                {0, nullptr},
                                                {CLEAR_MUSICIAN_TRACK, "Clear Track Assignment for Current Musician"},
                                                {CLEAR_ALL_TRACKS, "Clear Track Assignments for All Musicians"}};
// The entries need ever more of the selection: a band style file can be loaded at any time,
// grooves need a musician, a riff needs a groove or transition, and the MIDI import needs a riff
// to write into.
constexpr STYLE_TOOL_MENU_ITEM LOAD_MENU[] = {{LOAD_BAND_STYLE, "Load Band Style..."},
                                              {LOAD_IN_STYLE_BUILDER, "Load Musicians in Style Builder..."},
                                              {LOAD_MUSICIAN, "Load Musician Style File..."},
                                              {0, nullptr},
                                              {LOAD_GROOVES, "Load Grooves..."},
                                              {LOAD_TRANSITIONS, "Load Transitions..."},
                                              {LOAD_RIFF, "Load Riff..."},
                                              {IMPORT_MIDI_INTO_RIFF, "Import MIDI File Into Riff..."}};
constexpr STYLE_TOOL_MENU_ITEM SAVE_MENU[] = {{SAVE_BAND_STYLE, "Save Current Band Style..."},
                                              {SAVE_DRUM_STYLE, "Save Drum Style..."},
                                              {0, nullptr},
                                              {SAVE_MUSICIAN, "Save Current Musician..."},
                                              {SAVE_MULTIPLE_MUSICIANS, "Save Multiple Musicians..."},
                                              {0, nullptr},
                                              {SAVE_GROOVE, "Save Current Groove..."},
                                              {SAVE_TRANSITION, "Save Current Transition..."},
                                              {0, nullptr},
                                              {SAVE_RIFF, "Save Current Riff..."},
                                              {EXPORT_RIFF, "Export Current Riff to MIDI File..."},
                                              {EXPORT_RIFF_CLIPBOARD, "Export Current Riff to Clipboard..."}};
constexpr STYLE_TOOL_MENU_ITEM CREATE_MENU[] = {{NEW_WITH_STYLE_BUILDER, "Create New Band Style with Style Builder"},
                                                {NEW_BAND_STYLE, "New Empty Band Style"},
                                                {0, nullptr},
                                                {NEW_BASS_MUSICIAN, "New Bass Musician"},
                                                {NEW_RHYTHM_MUSICIAN, "New Rhythm Musician"},
                                                {NEW_DRUM_MUSICIAN, "New Drum Musician"},
                                                {NEW_DRUM_FILL_MUSICIAN, "New Drum Fill Musician"},
                                                {NEW_MELODY_MUSICIAN, "New Melody Musician"},
                                                {NEW_HARMONY_MUSICIAN, "New Harmony Musician"},
                                                {0, nullptr},
                                                {NEW_GROOVE, "New Empty Groove"},
                                                {NEW_TRANSITION, "New Empty Transition"},
                                                {0, nullptr},
                                                {NEW_RIFF, "New Empty Riff"}};
// The texts "Delete Current" and "Delete Riffs..." are general; style_tool_menu_state returns one
// that names the kind of item, such as "Delete Current Riff".
constexpr STYLE_TOOL_MENU_ITEM DELETE_MENU[] = {{DELETE_CURRENT, "Delete Current"},
                                                {0, nullptr},
                                                {DELETE_GROOVES, "Delete Grooves..."},
                                                {DELETE_TRANSITIONS, "Delete Transitions..."},
                                                {DELETE_RIFFS, "Delete Riffs..."},
                                                {0, nullptr},
                                                {REMOVE_UNUSED, "Remove Unused Band Styles"}};
constexpr STYLE_TOOL_MENU_ITEM PASTE_MENU[] = {{PASTE, "Paste"},
                                               {PASTE_AND_ASSIGN, "Paste Band and Assign to Measure"},
                                               {0, nullptr},
                                               {PASTE_MIDI_INTO_RIFF, "Paste MIDI File Into Riff"}};
constexpr STYLE_TOOL_MENU_ITEM COMPILE_MENU[] = {{COMPILE_RIFF, "Compile Riff..."},
                                                 {QUICK_COMPILE_RIFF, "Quick Compile Riff"}};
// In menu texts a doubled ampersand commonly stands for one visible "&", because a single one
// marks the shortcut letter.
constexpr STYLE_TOOL_MENU_ITEM EXPAND_MENU[] = {{EXPAND_ALL, "Expand All Band Styles"},
                                                {COLLAPSE_ALL, "Collapse All Band Styles"},
                                                {0, nullptr},
                                                {COLLAPSE_MUSICIANS, "Collapse Musicians"},
                                                {0, nullptr},
                                                {COLLAPSE_GROOVES_AND_TRANSITIONS, "Collapse Grooves && Transitions"},
                                                {COLLAPSE_GROOVES, "Collapse Grooves"},
                                                {COLLAPSE_TRANSITIONS, "Collapse Transitions"}};

bool band_style_used(CSong& song, const STYLE_ITEM_PATH& path) {
    // The null test comes first, so callers can ask without a band style and get false.
    return path.lpband_style && song.is_band_style_used(path.lpband_style);
}

// The selected item itself is the musician (nothing below it in the path).
const MUSICIAN_STYLE* selected_musician(const STYLE_ITEM_PATH& path) {
    // With a groove or riff selected the level is higher than 3, and the result is null even if
    // the path still names the musician.
    return path.level == 3 ? path.lpmusician : nullptr;
}

bool is_style_track(const CSongTrack* track) { return track && track->is_style_track(); }

STYLE_TOOL_MENU_STATE on(bool enabled) { return {enabled, {}}; }

std::string delete_current_text(const STYLE_ITEM_PATH& path) {
    // Level 2 is a band style, 3 a musician, 4 a groove or transition and 5 a riff. Below level 2
    // the default text goes with a command that is disabled anyway.
    switch (path.level) {
        case 5: return "Delete Current Riff";
        case 4: return path.is_transition ? "Delete Current Transition" : "Delete Current Groove";
        case 3: return "Delete Current Musician";
        case 2: return "Delete Current Band Style";
        default: return "Delete";
    }
}

}  // namespace

std::span<const STYLE_TOOL_BUTTON_INFO> style_tool_buttons() { return BUTTONS; }

// Each array turns into a span with its own length, so a menu can grow without a count to update.
// An empty span means no drop-down entries, as for the transport buttons.
std::span<const STYLE_TOOL_MENU_ITEM> style_tool_menu(int button_id) {
    switch (button_id) {
        case STB_ASSIGN: return ASSIGN_MENU;
        case STB_LOAD: return LOAD_MENU;
        case STB_SAVE: return SAVE_MENU;
        case STB_NEW: return CREATE_MENU;
        case STB_DELETE: return DELETE_MENU;
        case STB_PASTE: return PASTE_MENU;
        case STB_COMPILE: return COMPILE_MENU;
        case STB_EXPAND: return EXPAND_MENU;
        default: return {};
    }
}

// Drum fill musicians are found by the song's drum fill track and other musicians by their
// track_id, where 0 means none. The result can be null, so callers must test it.
CSongTrack* musician_track(CSong& song, const MUSICIAN_STYLE& musician) {
    if (musician.composer_type == COMPOSER_DRUM_FILL) return song.m_tracks.find_drum_fill_track(false);
    return musician.track_id ? song.find_track_by_id(musician.track_id) : nullptr;
}

bool musician_on_style_track(CSong& song, const STYLE_ITEM_PATH& path) {
    // The order matters: the musician pointer is tested before it is dereferenced at the end, and
    // a musician of an unused band style counts as without a track even when its track_id is set.
    return path.lpmusician && band_style_used(song, path) && is_style_track(musician_track(song, *path.lpmusician));
}

bool style_tool_button_enabled(int button_id, CSong& song, const STYLE_ITEM_PATH& path,
                               const STYLE_TREE_FACTS& facts) {
    switch (button_id) {
        case STB_COPY: return !facts.label_editing && facts.can_copy;
        case STB_CUT: return !facts.label_editing && facts.can_cut;
        case STB_EXPAND: return facts.item_count > 1;
        case STB_ASSIGN:
        case STB_STYLE_BUILDER:
        case STB_SAVE:
        case STB_PARENT: return path.lpband_style != nullptr;
        case STB_PUNCH_LOOP:
        case STB_GO_TO_MEASURE: return band_style_used(song, path);
        case STB_GO_TO_TRACK: return musician_on_style_track(song, path);
        case STB_COMPILE: return path.lpriff != nullptr;
        // These don't depend on the selection or the tree facts. The paste button therefore
        // ignores can_paste, while the Paste entry in its menu checks it.
        default: return true;   // new, load, delete, paste, compose and the transport
    }
}

STYLE_TOOL_MENU_STATE style_tool_menu_state(int command, CSong& song, const STYLE_ITEM_PATH& path,
                                            const STYLE_TREE_FACTS& facts) {
    const bool band = path.lpband_style != nullptr;
    const MUSICIAN_STYLE* m = path.lpmusician;
    // Without a musician the type is -1, which passes tests such as type != COMPOSER_HARMONY. The
    // rules below that use the type therefore ask for m first.
    const int type = m ? m->composer_type : -1;
    switch (command) {
        case ASSIGN_BAND_STYLE:
        case ASSIGN_ALL_MUSICIANS:
        case CLEAR_ALL_TRACKS:
        case LOAD_IN_STYLE_BUILDER:
        case LOAD_MUSICIAN:
        case SAVE_BAND_STYLE:
        case SAVE_DRUM_STYLE:
        case NEW_HARMONY_MUSICIAN:
        case NEW_BASS_MUSICIAN:
        case NEW_RHYTHM_MUSICIAN:
        case NEW_DRUM_MUSICIAN:
        case NEW_DRUM_FILL_MUSICIAN:
        case NEW_MELODY_MUSICIAN:
        case COLLAPSE_MUSICIANS:
        case COLLAPSE_GROOVES:
        case COLLAPSE_TRANSITIONS:
        case COLLAPSE_GROOVES_AND_TRANSITIONS: return on(band);
        case ASSIGN_MUSICIAN:
            // Offered only to a musician still without a style track; a track_id that leads to
            // another kind of track doesn't block it. The comparison with COMPOSER_HARMONY relies
            // on the order of the composer types and holds for that type and those with lower
            // values.
            return on(m && band_style_used(song, path) && type <= COMPOSER_HARMONY &&
                    !is_style_track(m->track_id ? song.find_track_by_id(m->track_id) : nullptr));
        // Looks at the id alone, so an assignment can be cleared even when the band style is not
        // used in the song or the track is not a style track.
        case CLEAR_MUSICIAN_TRACK: return on(m && m->track_id != 0);
        case LOAD_BAND_STYLE:
        case NEW_BAND_STYLE:
        case NEW_WITH_STYLE_BUILDER:
        case REMOVE_UNUSED: return on(true);
        // Grooves are open to drum fill musicians, transitions below are not; harmony musicians
        // get neither.
        case LOAD_GROOVES:
        case NEW_GROOVE: return on(m && type != COMPOSER_HARMONY);
        case LOAD_TRANSITIONS:
        case NEW_TRANSITION: return on(m && type != COMPOSER_HARMONY && type != COMPOSER_DRUM_FILL);
        // Both grooves and transitions are reached through lpvorbin_style, so either can take a
        // riff.
        case LOAD_RIFF:
        case NEW_RIFF: return on(path.lpvorbin_style != nullptr);
        case SAVE_MUSICIAN:
        case SAVE_MULTIPLE_MUSICIANS: return on(m != nullptr);
        case SAVE_GROOVE: return on(path.lpvorbin_style && !path.is_transition);
        case SAVE_TRANSITION: return on(path.lpvorbin_style && path.is_transition);
        case SAVE_RIFF:
        case EXPORT_RIFF:
        case EXPORT_RIFF_CLIPBOARD:
        case IMPORT_MIDI_INTO_RIFF:
        case COMPILE_RIFF:
        case QUICK_COMPILE_RIFF: return on(path.lpriff != nullptr);
        // selected_musician gives null unless the musician itself is selected, so the first half
        // guards the count, and with a groove selected inside the musician the command is off.
        case DELETE_GROOVES: return on(selected_musician(path) && selected_musician(path)->groove_count() > 0);
        case DELETE_TRANSITIONS:
            return on(selected_musician(path) && selected_musician(path)->transition_count() > 0);
        case DELETE_RIFFS: {
            // Level 4 means the groove or transition itself is selected; with one of its riffs
            // selected the entry is off. The text follows is_transition even when the entry is
            // disabled.
            const bool vorbin = path.level == 4 && path.lpvorbin_style;
            return {vorbin && path.lpvorbin_style->riff_count() > 0,
                    path.is_transition ? "Delete Transition Riffs..." : "Delete Groove Riffs..."};
        }
        case DELETE_CURRENT: return {path.level >= 2, delete_current_text(path)};
        case PASTE: return on(!facts.label_editing && facts.can_paste);
        case PASTE_AND_ASSIGN: return on(!m && !facts.label_editing && facts.can_paste);
        // Asks for a riff and a MIDI file on the clipboard, and unlike the two entries above it
        // doesn't look at label_editing.
        case PASTE_MIDI_INTO_RIFF: return on(path.lpriff && facts.clipboard_has_midi_file);
        case EXPAND_ALL:
        case COLLAPSE_ALL: return on(facts.item_count > 1);
        // A menu command added to a table without a case here stays disabled.
        default: return on(false);
    }
}
