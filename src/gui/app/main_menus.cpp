/*
 * Builds the main menu bar and the keypad shortcuts for the tempo, and moves Ctrl+P between two
 * commands. Every builder returns a new menu that the caller owns until it is appended to another
 * menu or to the bar, which then deletes it. In a label, "&" marks the letter that picks the item
 * and the text after a tab is its shortcut, which wxWidgets reads from there. Several commands
 * stand in two menus under the same id, so a changed shortcut has to be changed in both places.
 */
#include "gui/app/main_menus.h"

#include "gui/base/command_ids.h"
#include "gui/measures/measures_view_commands.h"
#include "gui/measures/band_style_commands.h"

#include <wx/accel.h>
#include <wx/menu.h>

#include <iterator>

// Only the items made with AppendCheckItem can carry a tick. The two commands on all composers are
// plain items, and wxWidgets asserts when Check is called on such an item.
wxMenu* make_progression_menu() {
    auto* menu = new wxMenu;
    menu->AppendCheckItem(menu_id(cmd::ENABLE_PROGRESSION_COMPOSER), "Enable Progression Composer");
    menu->AppendSeparator();
    menu->AppendCheckItem(menu_id(cmd::SET_PROGRESSION_TO_KEEP), "Set Current Progression Composer to Keep Mode");
    menu->AppendCheckItem(menu_id(cmd::SET_PROGRESSION_TO_COMPOSE), "Set Current Progression Composer to Compose Mode");
    menu->Append(menu_id(cmd::SET_ALL_PROGRESSIONS_TO_KEEP), "Set All Progression Composers to Keep Mode");
    menu->Append(menu_id(cmd::SET_ALL_PROGRESSIONS_TO_COMPOSE), "Set All Progression Composers to Compose Mode");
    menu->AppendSeparator();
    menu->Append(menu_id(cmd::EDIT_PROGRESSION_STYLE), "Edit Current Progression Composer Style...");
    menu->Append(menu_id(cmd::DELETE_PROGRESSION_STYLE), "Delete Current Progression Composer Style...");
    menu->Append(menu_id(cmd::ADD_PROGRESSION_STYLE), "Add New Progression Composer Style...");
    return menu;
}

// These are check items, not radio items: wx flips the one clicked and leaves the others alone, so
// showing a single length as current means setting the tick of each.
wxMenu* make_drum_fill_menu() {
    auto* menu = new wxMenu;
    menu->AppendCheckItem(menu_id(cmd::NO_DRUM_FILL), "No Drum Fill");
    menu->AppendCheckItem(menu_id(cmd::FULL_MEASURE_DRUM_FILL), "Full Measure Drum Fill");
    menu->AppendCheckItem(menu_id(cmd::HALF_MEASURE_DRUM_FILL), "Half Measure Drum Fill");
    menu->AppendCheckItem(menu_id(cmd::WHOLE_NOTE_DRUM_FILL), "Whole Note Drum Fill");
    menu->AppendCheckItem(menu_id(cmd::HALF_NOTE_DRUM_FILL), "Half Note Drum Fill");
    menu->AppendCheckItem(menu_id(cmd::QUARTER_NOTE_DRUM_FILL), "Quarter Note Drum Fill");
    menu->AppendCheckItem(menu_id(cmd::CUSTOM_LENGTH_DRUM_FILL), "Custom Length Drum Fill...");
    menu->AppendSeparator();
    menu->AppendCheckItem(menu_id(cmd::DISABLE_DRUM_FILL_COMPOSER), "Disable Drum Fill Composer");
    return menu;
}

namespace {

// The tracks view's commands on groups of tracks: combine, mute and solo, patches,
// compose modes, meters and layouts.
void append_track_group_items(wxMenu* tracks) {
    // Appends to a menu that already has items, so the letters used here share one set with those
    // of make_tracks_menu.
    tracks->Append(menu_id(cmd::COMBINE_TRACKS), "Combine Se&lected Tracks");
    tracks->AppendSeparator();
    // The fields are plain ints filled by position. An id put in the wrong place still compiles
    // and gives an item that runs another command, so both lists must keep this order.
    struct Group { const char* verb; int current, selected, instruments, drums, all, clear; const char* clear_text; };
    const Group groups[] = {
        {"Mute", cmd::MUTE_CURRENT_TRACK, cmd::MUTE_SELECTED_TRACKS, cmd::MUTE_INSTRUMENT_TRACKS, cmd::MUTE_DRUM_TRACKS,
         cmd::MUTE_ALL_TRACKS, cmd::UNMUTE_ALL_TRACKS, "&Un-mute All Tracks"},
        {"Solo", cmd::SOLO_CURRENT_TRACK, cmd::SOLO_SELECTED_TRACKS, cmd::SOLO_INSTRUMENT_TRACKS, cmd::SOLO_DRUM_TRACKS,
         cmd::SOLO_ALL_TRACKS, cmd::UNSOLO_ALL_TRACKS, "&Un-solo All Tracks"},
    };
    // Each pass makes one submenu. For "Mute" it begins with "Mute &Current Track", ends with the
    // clearing command after a separator, and hangs in the menu as "&Mute".
    for (const Group& g : groups) {
        const wxString verb = g.verb;
        auto* menu = new wxMenu;
        // Of the items in this submenu only the current track's can show a tick; the others act on
        // groups.
        menu->AppendCheckItem(menu_id(g.current), verb + " &Current Track");
        menu->Append(menu_id(g.selected), verb + " &Selected Tracks");
        menu->Append(menu_id(g.instruments), verb + " &Instrument Tracks");
        menu->Append(menu_id(g.drums), verb + " &Drum Tracks");
        menu->Append(menu_id(g.all), verb + " &All Tracks");
        menu->AppendSeparator();
        menu->Append(menu_id(g.clear), g.clear_text);
        tracks->AppendSubMenu(menu, "&" + verb);
    }
    tracks->AppendSeparator();
    tracks->Append(menu_id(cmd::RESET_PATCHES), "&Reset Patches...\tCtrl+R");
    tracks->Append(menu_id(cmd::RESET_CURRENT_PATCH), "Reset Patch for C&urrent Track...\tCtrl+T");
    tracks->AppendSeparator();
    // Six ids per group of tracks: Compose, Erase, Keep, each for the band style in force
    // and then for every band style. A scope's letter is its first for the band style in
    // force, its second for every band style; the letters of the menu's own commands
    // (Clone, Event List, Edit Track Musician) leave none for the submenus themselves.
    const char* scopes[] = {"&All Tracks", "&Current Track", "&Drum Tracks", "&Instrument Tracks", "&Selected Tracks"};
    const char* every[] = {"A&ll Tracks", "C&urrent Track", "D&rum Tracks", "I&nstrument Tracks", "S&elected Tracks"};
    const char* modes[] = {"Compose", "Erase", "Keep"};
    // The numbers index the modes array and also enter the id, so the submenus appear as Keep,
    // Erase, Compose while the ids count the other way. To change the order on screen, change this
    // list and not the array.
    for (int mode : {2, 1, 0}) {
        auto* menu = new wxMenu;
        // Shown as Current, Selected, Instrument, Drum, All. The same numbers pick the texts and
        // the ids, so the two text arrays must stay in the order of the ids.
        for (int scope : {1, 4, 3, 2, 0}) {
            // Scope 3 with mode 1 gives 3 * 6 + 1 * 2 = 20: the base id plus 20 erases the
            // instrument tracks for the band style in force, plus 21 for every band style. The
            // highest offset is 4 * 6 + 2 * 2 + 1 = 29, so the 30 ids from the base on must stay
            // consecutive and in this order. The arithmetic runs on the command numbers, before
            // menu_id.
            const int id = cmd::SET_ALL_TRACKS_TO_COMPOSE + scope * 6 + mode * 2;
            if (scope == 1) menu->AppendCheckItem(menu_id(id), scopes[scope]);
            else menu->Append(menu_id(id), scopes[scope]);
            // The wxString is needed for the join: two C strings cannot be added with a plus sign.
            menu->Append(menu_id(id + 1), wxString(every[scope]) + " (all band styles)");
        }
        tracks->AppendSubMenu(menu, wxString("Set to ") + modes[mode] + " Mode");
    }
    tracks->AppendSeparator();
    tracks->AppendCheckItem(menu_id(cmd::ENABLE_TRACK_METERS), "Enable Track Meters");
    tracks->Append(menu_id(cmd::TRACK_LAYOUTS), "Layouts...");
}

}  // namespace

// Compose, its instrument and drum variants and Edit Current Band Style are also built into other
// menus of the bar, with the same ids and shortcuts.
wxMenu* make_styles_menu() {
    auto* styles = new wxMenu;
    auto* compose = new wxMenu;
    compose->Append(menu_id(cmd::COMPOSE), "&Compose\tF7");
    compose->Append(menu_id(cmd::COMPOSE_SELECTED_TRACKS), "Compose &Selected Tracks\tCtrl+F7");
    compose->Append(menu_id(cmd::COMPOSE_INSTRUMENTS), "Compose &Instruments Only\tShift+F7");
    compose->Append(menu_id(cmd::COMPOSE_DRUMS), "Compose &Drums Only\tAlt+F7");
    compose->Append(menu_id(cmd::COMPOSE_DRUM_FILLS), "Compose Drum &Fills Only\tAlt+Shift+F7");
    compose->Append(menu_id(cmd::COMPOSE_HARMONY), "Compose &Harmony Only\tCtrl+Shift+F7");
    compose->Append(menu_id(cmd::COMPOSE_PROGRESSION), "Compose &Progression Only\tCtrl+Alt+F7");
    styles->AppendSubMenu(compose, "&Compose");
    styles->AppendSeparator();
    styles->Append(menu_id(cmd::STYLE_BUILDER), "&Style Builder...");
    styles->Append(menu_id(cmd::MIDI_TO_STYLE), "&MIDI To Style...");
    styles->Append(menu_id(cmd::CREATE_CHORDS_FROM_TRACK_DATA), "Create C&hords From Track Data...");
    styles->AppendSeparator();
    styles->Append(menu_id(cmd::CONVERT_BAND_STYLE_LIBRARY), "Convert Band Style &Library...");
    styles->Append(menu_id(cmd::CONVERT_DRUM_STYLE_LIBRARY), "Convert Dr&um Style Library...");
    styles->Append(menu_id(cmd::MIGRATE_FILES), "Mi&grate Files From Pro 5...");
    styles->AppendSeparator();
    styles->Append(menu_id(cmd::EDIT_CURRENT_BAND_STYLE), "&Edit Current Band Style...\tCtrl+Alt+B");
    styles->Append(menu_id(cmd::REMOVE_UNUSED_BAND_STYLES), "&Remove Unused Band Styles...");
    styles->Append(menu_id(cmd::REFRESH_CHORD_VOICINGS), "Refresh Chord &Voicings...");
    // Each call makes a fresh menu, which this one owns once it is appended. A wxMenu can have
    // only one parent, so a second place for these commands needs a second call.
    styles->AppendSubMenu(make_progression_menu(), "&Progression Composer");
    styles->AppendSubMenu(make_drum_fill_menu(), "Drum &Fills");
    styles->AppendSeparator();
    // The added items share this menu's letters, of which C, S, M, H, L, U, G, E, R, V, P and F
    // are taken above.
    append_band_style_items(styles);
    return styles;
}

// Shortcuts follow a pattern: Ctrl+Alt for the track commands, Ctrl+Shift for measures and areas.
// Thus Ctrl+Alt+U unselects the tracks and Ctrl+Shift+U the measures. The letter U belongs to the
// tracks' item, so the measures' one uses E.
wxMenu* make_select_menu() {
    auto* select = new wxMenu;
    select->Append(menu_id(cmd::SELECT_ALL), "Select &All\tCtrl+A");
    select->Append(menu_id(cmd::SELECT_NONE), "Select &None\tCtrl+D");
    select->AppendSeparator();
    select->Append(menu_id(cmd::SELECT_ALL_TRACKS), "Select All &Tracks\tCtrl+Alt+T");
    select->Append(menu_id(cmd::SELECT_INSTRUMENT_TRACKS), "Select &Instrument Tracks\tCtrl+Alt+I");
    select->Append(menu_id(cmd::SELECT_DRUM_TRACKS), "Select &Drum Tracks\tCtrl+Alt+D");
    select->Append(menu_id(cmd::SELECT_MIDI_TRACKS), "Select &MIDI Tracks\tCtrl+Alt+M");
    select->Append(menu_id(cmd::UNSELECT_ALL_TRACKS), "&Unselect All Tracks\tCtrl+Alt+U");
    select->AppendSeparator();
    select->Append(menu_id(cmd::SELECT_ALL_MEASURES), "&Select All Measures\tCtrl+Shift+M");
    select->Append(menu_id(cmd::SELECT_PUNCH_AREA), "Select &Punch Area\tCtrl+Shift+P");
    select->Append(menu_id(cmd::SELECT_LOOP_AREA), "Select &Loop Area\tCtrl+Shift+L");
    select->Append(menu_id(cmd::UNSELECT_ALL_MEASURES), "Uns&elect All Measures\tCtrl+Shift+U");
    return select;
}

wxMenu* make_tracks_menu() {
    auto* tracks = new wxMenu;
    // The tracks grid takes Insert and Delete itself: as menu keys they would take them
    // from every edit field of the program.
    tracks->Append(menu_id(cmd::INSERT_TRACK), "&Insert Track");
    tracks->Append(menu_id(cmd::DELETE_TRACKS), "&Delete Track(s)");
    tracks->Append(menu_id(cmd::EDIT_TRACK_TYPE), "Edit Track Type...");
    tracks->AppendSeparator();
    // Event List and Piano Roll also stand in the View menu under the same ids. The Piano Roll
    // label is rewritten in both menus by give_ctrl_p_to_print, so its text here must match the
    // one there.
    tracks->Append(menu_id(cmd::VIEW_EVENT_LIST), "&Event List\tCtrl+E");   // the current track's windows
    tracks->Append(menu_id(cmd::VIEW_PIANO_ROLL), "&Piano Roll\tCtrl+P");
    tracks->Append(menu_id(cmd::EDIT_CURRENT_BAND_STYLE), "Edit Current &Band Style...\tCtrl+Alt+B");   // E: Event List
    tracks->Append(menu_id(cmd::EDIT_TRACK_MUSICIAN), "Edit Trac&k Musician...\tCtrl+Alt+E");
    tracks->AppendSeparator();
    tracks->Append(menu_id(cmd::CLONE_TRACK), "&Clone");
    tracks->Append(menu_id(cmd::WIPE_TRACKS), "&Wipe");
    tracks->Append(menu_id(cmd::CLONE_AND_WIPE_TRACK), "Clone &and Wipe");
    tracks->AppendSeparator();
    tracks->Append(menu_id(cmd::SPLIT_BY_CHANNEL), "Split Current &Track by Channel");
    tracks->Append(menu_id(cmd::SPLIT_BY_NOTE), "Split Current Track by Note &Number");
    // No separator comes first: the first item added, Combine Selected Tracks, continues the group
    // of the two Split commands.
    append_track_group_items(tracks);
    return tracks;
}

// Hands the File menu back through file_menu as well as placing it in the bar. The bar owns it, so
// the caller may change its items but must not delete it, and the pointer is valid only as long as
// the menu lives.
wxMenuBar* make_main_menu_bar(wxMenu*& file_menu) {
    auto* file = new wxMenu;
    file->Append(menu_id(cmd::FILE_NEW), "&New\tCtrl+N");
    file->Append(menu_id(cmd::FILE_OPEN), "&Open...\tCtrl+O");
    file->Append(menu_id(cmd::FILE_CLOSE), "&Close");
    file->Append(menu_id(cmd::CLOSE_ALL), "Clos&e All");
    file->Append(menu_id(cmd::CLOSE_WINDOW), "Close &Window\tCtrl+W");
    file->AppendSeparator();
    file->Append(menu_id(cmd::FILE_SAVE), "&Save\tCtrl+S");
    file->Append(menu_id(cmd::FILE_SAVE_AS), "Save &As...\tCtrl+Shift+S");
    file->Append(menu_id(cmd::FILE_SAVE_ALL), "Save A&ll...\tCtrl+Alt+S");
    file->Append(menu_id(cmd::FILE_SAVE_AS_TEMPLATE), "Sa&ve As Template...");
    file->AppendSeparator();
    file->Append(menu_id(cmd::SONG_INFORMATION), "Song &Information...");
    file->Append(menu_id(cmd::EXPORT_MIDI_FILE), "Export &MIDI File...");
    file->Append(menu_id(cmd::EXPORT_MIDI_FILE_TO_CLIPBOARD), "Export MIDI File &to Clipboard...");
    file->AppendSeparator();
    // The label starts without a shortcut, which matches the state that give_ctrl_p_to_print sets
    // for print = false; Ctrl+P begins with the Piano Roll.
    file->Append(menu_id(cmd::FILE_PRINT), "&Print...");   // Ctrl+P only in a measures window
    file->AppendSeparator();
    // A stock id of wxWidgets, so it is passed as it is and not through menu_id like the program's
    // own commands.
    file->Append(wxID_EXIT, "E&xit");

    auto* edit = new wxMenu;
    edit->Append(menu_id(cmd::EDIT_UNDO), "&Undo\tCtrl+Z");
    edit->Append(menu_id(cmd::UNDO_HISTORY), "Undo Histor&y...\tCtrl+Shift+Z");
    edit->Append(menu_id(cmd::EDIT_REDO), "&Redo\tCtrl+Y");
    edit->Append(menu_id(cmd::REDO_HISTORY), "Redo H&istory...\tCtrl+Shift+Y");
    edit->AppendSeparator();
    edit->Append(menu_id(cmd::EDIT_CUT), "Cu&t\tCtrl+X");
    edit->Append(menu_id(cmd::EDIT_COPY), "&Copy\tCtrl+C");
    edit->Append(menu_id(cmd::EDIT_PASTE), "&Paste\tCtrl+V");
    edit->Append(menu_id(cmd::EDIT_DELETE), "De&lete...");
    edit->AppendSeparator();
    edit->Append(menu_id(cmd::PASTE_MIDI_INTO_NEW_SONG), "Paste MIDI File Into &New Song...\tCtrl+Shift+V");
    edit->Append(menu_id(cmd::PASTE_MIDI_FILE), "Paste &MIDI File...\tCtrl+Alt+V");
    edit->AppendSeparator();
    edit->Append(menu_id(cmd::TRANSPOSE_SONG), "Transpose &Song...");
    edit->Append(menu_id(cmd::TRANSPOSE_CHORDS), "Transpose C&hords...");
    edit->AppendCheckItem(menu_id(cmd::RUNTIME_SONG_TRANSPOSE), "Runtim&e Song Transpose...");
    edit->Append(menu_id(cmd::CHANGE_KEY_SIGNATURE), "Change &Key Signature...");
    edit->Append(menu_id(cmd::CHANGE_TIME_SIGNATURE), "Change Time Si&gnature...");
    edit->Append(menu_id(cmd::INSERT_TEMPO_CHANGES), "Insert Temp&o Changes...");
    edit->Append(menu_id(cmd::DELETE_TEMPO_CHANGES), "&Delete Tempo Changes...");
    edit->Append(menu_id(cmd::INSERT_MEASURES), "Insert Me&asures...");
    edit->AppendSeparator();
    edit->Append(menu_id(cmd::VELOCITY_SCALE), "&Velocity Scale...");
    edit->Append(menu_id(cmd::VELOCITY_COMPRESSOR), "Velocity Compressor / E&xpander...");
    edit->Append(menu_id(cmd::ADJUST), "Ad&just...");
    edit->Append(menu_id(cmd::QUANTIZE), "&Quantize...");
    edit->Append(menu_id(cmd::HUMANIZE), "Humani&ze...");
    edit->Append(menu_id(cmd::CONTROLLER_FILL), "Controller &Fill...");

    wxMenu* select = make_select_menu();

    auto* transport = new wxMenu;
    transport->Append(menu_id(cmd::PLAY), "&Play\tSpace");
    // One letter an item: D is Compose Drums', P Play's.
    transport->Append(menu_id(cmd::RECORD), "Rec&ord\tF5");
    transport->Append(menu_id(cmd::STOP), "&Stop");
    transport->AppendSeparator();
    transport->Append(menu_id(cmd::REWIND), "Re&wind\tF3");
    transport->Append(menu_id(cmd::REWIND_AND_PLAY), "&Rewind and Play\tF6");
    transport->Append(menu_id(cmd::REWIND_TO_PREVIOUS_MEASURE), "Rewind to Previous &Measure\tCtrl+PgUp");
    transport->Append(menu_id(cmd::REWIND_TO_STYLE_CHANGE), "Rewind to St&yle Change\tCtrl+Shift+PgUp");
    transport->Append(menu_id(cmd::FAST_FORWARD), "&Fast Forward\tF4");
    transport->Append(menu_id(cmd::FAST_FORWARD_TO_NEXT_MEASURE), "Fast Forward to &Next Measure\tCtrl+PgDn");
    transport->Append(menu_id(cmd::FAST_FORWARD_TO_STYLE_CHANGE), "F&ast Forward to Style Change\tCtrl+Shift+PgDn");
    transport->AppendSeparator();
    transport->AppendCheckItem(menu_id(cmd::ENABLE_LOOPING), "Enable &Looping\tCtrl+L");
    transport->Append(menu_id(cmd::GO_TO), "&Go to...\tCtrl+G");
    // The doubled "&&" draws one ampersand; a single one would mark the character after it as the
    // item's letter.
    transport->Append(menu_id(cmd::PUNCH_LOOP_RECORDING_SETTINGS), "P&unch, Loop && Recording Settings...\tCtrl+Alt+P");
    transport->Append(menu_id(cmd::CLOCK_SOURCE), "Clock Source...");
    transport->AppendSeparator();
    // The same commands and keys as in the Compose submenu of the Styles menu; both sets of labels
    // must name the same shortcuts.
    transport->Append(menu_id(cmd::COMPOSE), "&Compose\tF7");
    transport->Append(menu_id(cmd::COMPOSE_INSTRUMENTS), "Compose &Instruments\tShift+F7");
    transport->Append(menu_id(cmd::COMPOSE_DRUMS), "Compose &Drums\tAlt+F7");

    auto* view = new wxMenu;
    // The three bars are check items, so each can show whether its bar is visible; the entries
    // below them are plain commands that open views.
    view->AppendCheckItem(menu_id(cmd::VIEW_TOOLBAR), "T&oolbar");   // T: Tracks
    view->AppendCheckItem(menu_id(cmd::VIEW_STATUS_BAR), "&Status Bar");
    view->AppendCheckItem(menu_id(cmd::VIEW_TRANSPORT), "T&ransport");
    view->AppendSeparator();
    // The numbered shortcuts run from Ctrl+1 to Ctrl+4 over Tracks, Measures, Style Editor and
    // Chord Voicing Editor; the two windows between them use Ctrl+E and Ctrl+P as in the Tracks
    // menu.
    view->Append(menu_id(cmd::VIEW_TRACKS), "&Tracks\tCtrl+1");
    view->Append(menu_id(cmd::VIEW_MEASURES), "&Measures\tCtrl+2");
    view->Append(menu_id(cmd::VIEW_EVENT_LIST), "&Event List\tCtrl+E");
    view->Append(menu_id(cmd::VIEW_PIANO_ROLL), "&Piano Roll\tCtrl+P");
    view->Append(menu_id(cmd::VIEW_STYLE_EDITOR), "St&yle Editor\tCtrl+3");
    view->Append(menu_id(cmd::VIEW_CHORD_VOICINGS), "&Chord Voicing Editor\tCtrl+4");

    wxMenu* tracks = make_tracks_menu();

    auto* styles = make_styles_menu();

    auto* settings = new wxMenu;
    settings->Append(menu_id(cmd::PREFERENCES), "&Preferences...\tAlt+Shift+P");
    settings->AppendSeparator();
    settings->Append(menu_id(cmd::MIDI_DEVICES), "MIDI &Devices...");
    settings->Append(menu_id(cmd::CONFIGURE_MIDI_DEVICES), "&Configure MIDI Devices...");
    settings->Append(menu_id(cmd::CONFIGURE_STYLE_PATCHES), "Configure &Style Patches...");
    settings->Append(menu_id(cmd::IMPORT_STYLE_PATCHES), "&Import Style Patches...");
    settings->Append(menu_id(cmd::EXPORT_STYLE_PATCHES), "&Export Style Patches...");
    settings->Append(menu_id(cmd::CHORD_PREVIEW_SETTINGS), "C&hord Preview Settings...\tAlt+Shift+C");
    settings->Append(menu_id(cmd::METRONOME_SETTINGS), "Metronome Settings...\tAlt+Shift+M");
    settings->AppendSeparator();
    // These two are switches and can carry a tick, unlike the dialogs above and Panic below, which
    // are plain commands.
    settings->AppendCheckItem(menu_id(cmd::SCROLL_VIEWS), "Scroll &Views During Playback");
    settings->AppendCheckItem(menu_id(cmd::START_ON_MIDI_INPUT), "S&tart Playback on MIDI Input");   // I: Import
    settings->AppendSeparator();
    settings->Append(menu_id(cmd::PANIC), "P&anic");

    auto* help = new wxMenu;
    help->Append(menu_id(cmd::HELP_TUTORIALS), "&Tutorials");
    help->Append(menu_id(cmd::HELP_TOPICS), "&Help Topics");
    help->Append(menu_id(cmd::HELP_SEARCH), "&Search For Help...");
    help->Append(menu_id(cmd::HELP_INDEX), "Help &Index");
    help->Append(menu_id(cmd::HELP_KEYBOARD_SHORTCUTS), "&Keyboard Shortcuts");
    help->AppendSeparator();
    help->Append(menu_id(cmd::HELP_VIEW_README), "View &Readme");
    help->Append(menu_id(cmd::HELP_CHECK_FOR_UPDATE), "&Check For Program Update");
    help->Append(menu_id(cmd::HELP_WEB_SITE), "&Go To Halvern Web Site");
    help->AppendSeparator();
    help->Append(menu_id(cmd::APP_ABOUT), "&About VORBEL Rozavediradi...");

    // The order on the bar comes from these calls, not from the order in which the menus were
    // made. The ten titles use ten different letters: as T is Transport and S Settings, Tracks
    // takes K, Select L and Styles Y. A new menu needs a letter that is still free.
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(edit, "&Edit");
    bar->Append(view, "&View");
    bar->Append(select, "Se&lect");
    bar->Append(tracks, "Trac&ks");
    bar->Append(transport, "&Transport");
    bar->Append(make_measures_menu(), "&Measures");
    bar->Append(styles, "St&yles");
    bar->Append(settings, "&Settings");
    bar->Append(help, "&Help");
    file_menu = file;
    return bar;
}

// Binds keys straight to commands, without a menu label. Only the keypad's plus and minus are
// listed: Ctrl runs the single tempo step and Ctrl+Shift the step of 10. The table takes effect
// once it is set on a window.
wxAcceleratorTable make_main_accelerators() {
    wxAcceleratorEntry keys[] = {
        {wxACCEL_CTRL, WXK_NUMPAD_ADD, menu_id(cmd::TEMPO_UP)},
        {wxACCEL_CTRL | wxACCEL_SHIFT, WXK_NUMPAD_ADD, menu_id(cmd::TEMPO_UP_10)},
        {wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT, menu_id(cmd::TEMPO_DOWN)},
        {wxACCEL_CTRL | wxACCEL_SHIFT, WXK_NUMPAD_SUBTRACT, menu_id(cmd::TEMPO_DOWN_10)},
    };
    // The count follows the array, so a new entry needs no other change. The table keeps its own
    // copy of the entries, which lets the array be local.
    return wxAcceleratorTable(static_cast<int>(std::size(keys)), keys);
}

// One key can serve only one command at a time, so the two labels change together: with print =
// true Print gains Ctrl+P and Piano Roll loses it, with false the reverse. Changing the label
// changes the shortcut too, as wx reads it anew. Calling it again with the same value gives the
// same labels, and a null bar is ignored.
void give_ctrl_p_to_print(wxMenuBar* bar, bool print) {
    if (!bar) return;
    // The search goes on after a match because Piano Roll stands in both View and Tracks; stopping
    // at the first would leave Ctrl+P on the other. It looks only at the direct items of each
    // menu, so neither command would be found if it moved into a submenu.
    for (size_t m = 0; m < bar->GetMenuCount(); ++m)
        for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems()) {
            // Items are found by id, not by text, since the text is what changes. The labels
            // written here replace the whole text, so a new wording in the builders has to be
            // repeated here.
            if (item->GetId() == menu_id(cmd::FILE_PRINT))
                item->SetItemLabel(print ? "&Print...\tCtrl+P" : "&Print...");
            else if (item->GetId() == menu_id(cmd::VIEW_PIANO_ROLL))
                item->SetItemLabel(print ? "&Piano Roll" : "&Piano Roll\tCtrl+P");
        }
}
