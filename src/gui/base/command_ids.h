/*
 * Gives each menu and tool bar command a fixed number and converts between it and the smaller id
 * wxWidgets can carry. A command goes through menu_id on its way into a menu or tool bar, and the
 * id of the resulting event goes through command_id before it is compared with the constants in
 * cmd. Those hold the full numbers, so an unconverted event id matches none of them.
 */
#pragma once
// Menu and tool bar command ids of the program (the original numbers, so that help
// contexts and every window agree on them).
// wxWidgets takes menu, tool and window ids only below 32767, so a menu item or tool
// carries the command's number less COMMAND_ID_OFFSET; menu_id and command_id convert.
inline constexpr int COMMAND_ID_OFFSET = 30000;
// Only numbers above 32767 are shifted, so wxID_ANY or an id already converted comes back
// unchanged. FILE_SAVE_ALL, 32804, becomes 2804, and FILE_NEW, 57600, becomes 27600.
constexpr int menu_id(int command) { return command > 0x7fff ? command - COMMAND_ID_OFFSET : command; }
// The command of a menu id; ids of wxWidgets' own range (4999-5999) and others stay as they are.
constexpr int command_id(int id) {
    // The lower bound is 2768, the id of command 32768, the first that menu_id shifts. Thus 2804
    // gives 32804 and 27600 gives 57600, while 100, 5000 and an unconverted 32804 stay as they
    // are. This limits new commands: one from 34999 to 35999 would land on wxWidgets' own ids and
    // not be turned back, nor would one from 62767 up, and a command numbered 3000 would come back
    // as 33000.
    return (id >= 0x8000 - COMMAND_ID_OFFSET && id < 4999) || (id > 5999 && id < 0x7fff) ? id + COMMAND_ID_OFFSET
                                                                                           : id;
}

namespace cmd {
// The constants from 57600 to 59393 become ids above wxWidgets' own range, 27600 to 29393, and
// those from 32782 to 33131 become ids below it, 2782 to 3131. Values must stay distinct: two
// equal ones could not be told apart in an event, nor compile as labels of one switch.
inline constexpr int FILE_NEW = 57600;
inline constexpr int FILE_OPEN = 57601;
inline constexpr int FILE_CLOSE = 57602;
inline constexpr int FILE_SAVE = 57603;
inline constexpr int FILE_SAVE_AS = 57604;
inline constexpr int FILE_PRINT = 57607;
inline constexpr int FILE_SAVE_ALL = 32804;
inline constexpr int FILE_SAVE_AS_TEMPLATE = 32805;
inline constexpr int CLOSE_ALL = 32800;
inline constexpr int CLOSE_WINDOW = 33078;
inline constexpr int EDIT_CUT = 57635;
inline constexpr int EDIT_COPY = 57634;
inline constexpr int EDIT_PASTE = 57637;
inline constexpr int EDIT_UNDO = 57643;
inline constexpr int EDIT_REDO = 57644;
inline constexpr int UNDO_HISTORY = 32797;
inline constexpr int REDO_HISTORY = 32793;
inline constexpr int PASTE_MIDI_INTO_NEW_SONG = 32791;
inline constexpr int VIEW_TOOLBAR = 59392;
inline constexpr int VIEW_STATUS_BAR = 59393;
inline constexpr int VIEW_TRANSPORT = 33077;
inline constexpr int VIEW_TRACKS = 33076;
inline constexpr int VIEW_MEASURES = 33073;
inline constexpr int VIEW_EVENT_LIST = 33071;
inline constexpr int VIEW_PIANO_ROLL = 33074;
inline constexpr int VIEW_STYLE_EDITOR = 33075;
inline constexpr int EDIT_TRACK_TYPE = 32985;
inline constexpr int INSERT_TRACK = 32987;
inline constexpr int WIPE_TRACKS = 33035;
inline constexpr int CLONE_TRACK = 32981;
inline constexpr int CLONE_AND_WIPE_TRACK = 32982;
inline constexpr int DELETE_TRACKS = 32984;
inline constexpr int SPLIT_BY_CHANNEL = 33031;
inline constexpr int SPLIT_BY_NOTE = 33032;
// Tracks view: group mute and solo, combine, patches, compose modes, meters, layouts,
// range edits, and the musician of the current track.
inline constexpr int MUTE_CURRENT_TRACK = 32989;
// The mute commands run from 32989 to 32993 and the solo commands from 33026 to 33030 in the same
// order, so a solo command is its mute counterpart plus 37: 32993 + 37 = 33030 for the selected
// tracks. The two that undo them lie outside both runs, at 33033 and 33034.
inline constexpr int MUTE_SELECTED_TRACKS = 32993;
inline constexpr int MUTE_INSTRUMENT_TRACKS = 32992;
inline constexpr int MUTE_DRUM_TRACKS = 32991;
inline constexpr int MUTE_ALL_TRACKS = 32990;
inline constexpr int UNMUTE_ALL_TRACKS = 33033;
inline constexpr int SOLO_CURRENT_TRACK = 33026;
inline constexpr int SOLO_SELECTED_TRACKS = 33030;
inline constexpr int SOLO_INSTRUMENT_TRACKS = 33029;
inline constexpr int SOLO_DRUM_TRACKS = 33028;
inline constexpr int SOLO_ALL_TRACKS = 33027;
inline constexpr int UNSOLO_ALL_TRACKS = 33034;
inline constexpr int COMBINE_TRACKS = 32983;
inline constexpr int RESET_PATCHES = 32995;
inline constexpr int RESET_CURRENT_PATCH = 32994;
// The offset is the same for the whole run, so it stays unbroken as menu ids 2996 to 3025, and
// converting its two ends is enough to bind it as an inclusive range.
inline constexpr int SET_ALL_TRACKS_TO_COMPOSE = 32996;   // the first of 30 compose-mode commands
inline constexpr int SET_SELECTED_TRACKS_TO_KEEP_ALL = 33025;   // the last
// This and the next three lie inside the run, at distances 6, 8, 10 and 11 from its first command,
// so a handler for the whole range receives them too.
inline constexpr int SET_CURRENT_TRACK_TO_COMPOSE = 33002;
inline constexpr int SET_CURRENT_TRACK_TO_ERASE = 33004;
inline constexpr int SET_CURRENT_TRACK_TO_KEEP = 33006;
inline constexpr int SET_CURRENT_TRACK_TO_KEEP_ALL = 33007;
inline constexpr int ENABLE_TRACK_METERS = 32986;
inline constexpr int TRACK_LAYOUTS = 32988;
inline constexpr int EDIT_DELETE = 32785;
inline constexpr int EDIT_TRACK_MUSICIAN = 32967;
inline constexpr int EDIT_CURRENT_BAND_STYLE = 32965;
inline constexpr int CLOSE_EXTRA = 33079;
inline constexpr int CLOSE_OTHER_SONGS = 33080;
inline constexpr int VIEW_CHORD_VOICINGS = 33069;
inline constexpr int STYLE_BUILDER = 32978;
inline constexpr int MIDI_TO_STYLE = 32971;
inline constexpr int CREATE_CHORDS_FROM_TRACK_DATA = 32835;
inline constexpr int CONTEXT_HELP = 57669;
inline constexpr int CONVERT_BAND_STYLE_LIBRARY = 32959;
inline constexpr int CONVERT_DRUM_STYLE_LIBRARY = 32960;
inline constexpr int MIGRATE_FILES = 33131;
inline constexpr int PREFERENCES = 32938;
inline constexpr int MIDI_DEVICES = 32936;
inline constexpr int CONFIGURE_MIDI_DEVICES = 32933;
inline constexpr int CONFIGURE_STYLE_PATCHES = 32934;
inline constexpr int IMPORT_STYLE_PATCHES = 32940;
inline constexpr int EXPORT_STYLE_PATCHES = 32939;
inline constexpr int CHORD_PREVIEW_SETTINGS = 32932;
inline constexpr int SCROLL_VIEWS = 33068;
inline constexpr int START_ON_MIDI_INPUT = 33059;
inline constexpr int PANIC = 32937;
inline constexpr int TEMPO_UP = 33057;
inline constexpr int TEMPO_UP_10 = 33058;
inline constexpr int TEMPO_DOWN = 33050;
inline constexpr int TEMPO_DOWN_10 = 33051;
inline constexpr int HELP_TUTORIALS = 32829;
inline constexpr int HELP_TOPICS = 32828;
inline constexpr int HELP_SEARCH = 32827;
inline constexpr int HELP_INDEX = 57666;
inline constexpr int HELP_KEYBOARD_SHORTCUTS = 32825;
inline constexpr int HELP_CHECK_FOR_UPDATE = 32823;
inline constexpr int HELP_WEB_SITE = 32824;
inline constexpr int HELP_VIEW_README = 32830;
inline constexpr int APP_ABOUT = 57664;
inline constexpr int APP_EXIT = 57665;
// Transport, compose, select and song edit commands of a song document.
inline constexpr int PLAY = 33060;
inline constexpr int RECORD = 33062;
inline constexpr int STOP = 33067;
inline constexpr int REWIND = 33064;
inline constexpr int REWIND_AND_PLAY = 33063;
inline constexpr int REWIND_TO_PREVIOUS_MEASURE = 33065;
inline constexpr int REWIND_TO_STYLE_CHANGE = 33066;
inline constexpr int FAST_FORWARD = 33053;
inline constexpr int FAST_FORWARD_TO_NEXT_MEASURE = 33054;
inline constexpr int FAST_FORWARD_TO_STYLE_CHANGE = 33055;
inline constexpr int ENABLE_LOOPING = 33052;
inline constexpr int GO_TO = 33056;
inline constexpr int PUNCH_LOOP_RECORDING_SETTINGS = 33061;
inline constexpr int METRONOME_SETTINGS = 32935;
inline constexpr int CLOCK_SOURCE = 33041;
inline constexpr int SONG_INFORMATION = 32806;
inline constexpr int RUNTIME_SONG_TRANSPOSE = 32794;
inline constexpr int COMPOSE = 33042;
inline constexpr int COMPOSE_ALL_TRACKS_TEST = 33043;
inline constexpr int COMPOSE_DRUMS = 33044;
inline constexpr int COMPOSE_INSTRUMENTS = 33045;
inline constexpr int COMPOSE_DRUM_FILLS = 33046;
inline constexpr int COMPOSE_HARMONY = 33047;
inline constexpr int COMPOSE_PROGRESSION = 33048;
inline constexpr int COMPOSE_SELECTED_TRACKS = 33049;
// The select and unselect commands fill 32921 to 32931 without a gap but are not listed by number,
// so a range over them must start at SELECT_ALL_MEASURES and end at UNSELECT_ALL_TRACKS.
inline constexpr int SELECT_ALL = 32923;
inline constexpr int SELECT_NONE = 32928;
inline constexpr int SELECT_ALL_TRACKS = 32922;
inline constexpr int SELECT_INSTRUMENT_TRACKS = 32925;
inline constexpr int SELECT_DRUM_TRACKS = 32924;
inline constexpr int SELECT_MIDI_TRACKS = 32927;
inline constexpr int UNSELECT_ALL_TRACKS = 32931;
inline constexpr int SELECT_ALL_MEASURES = 32921;
inline constexpr int SELECT_PUNCH_AREA = 32929;
inline constexpr int SELECT_LOOP_AREA = 32926;
inline constexpr int UNSELECT_ALL_MEASURES = 32930;
inline constexpr int PASTE_MIDI_FILE = 32790;
inline constexpr int TRANSPOSE_SONG = 32796;
inline constexpr int TRANSPOSE_CHORDS = 32795;
inline constexpr int CHANGE_KEY_SIGNATURE = 32783;
inline constexpr int CHANGE_TIME_SIGNATURE = 32832;
inline constexpr int INSERT_TEMPO_CHANGES = 32789;
inline constexpr int DELETE_TEMPO_CHANGES = 32786;
inline constexpr int INSERT_MEASURES = 32788;
inline constexpr int VELOCITY_SCALE = 32799;
inline constexpr int VELOCITY_COMPRESSOR = 32798;
inline constexpr int ADJUST = 32782;
inline constexpr int QUANTIZE = 32792;
inline constexpr int HUMANIZE = 32787;
inline constexpr int CONTROLLER_FILL = 32784;
inline constexpr int WINDOW_NEW = 57648;
// Style, drum fill, progression composer and export commands of a song document.
inline constexpr int EXPORT_MIDI_FILE = 32801;
inline constexpr int EXPORT_MIDI_FILE_TO_CLIPBOARD = 32802;
inline constexpr int REMOVE_UNUSED_BAND_STYLES = 32964;
inline constexpr int REFRESH_CHORD_VOICINGS = 32973;
inline constexpr int NO_DRUM_FILL = 32953;
// The drum fill commands fill 32948 to 32955, yet their numbers do not follow the length of the
// fill: the half note is 32952, the quarter note 32954 and the whole note 32955. A length needs a
// case for each command, not arithmetic on the number.
inline constexpr int FULL_MEASURE_DRUM_FILL = 32950;
inline constexpr int HALF_MEASURE_DRUM_FILL = 32951;
inline constexpr int WHOLE_NOTE_DRUM_FILL = 32955;
inline constexpr int HALF_NOTE_DRUM_FILL = 32952;
inline constexpr int QUARTER_NOTE_DRUM_FILL = 32954;
inline constexpr int CUSTOM_LENGTH_DRUM_FILL = 32949;
inline constexpr int DISABLE_DRUM_FILL_COMPOSER = 32948;
inline constexpr int ENABLE_PROGRESSION_COMPOSER = 32958;
inline constexpr int SET_PROGRESSION_TO_KEEP = 32977;
inline constexpr int SET_PROGRESSION_TO_COMPOSE = 32976;
// The commands for all progressions are the single ones less 2: 32977 and 32975 keep, 32976 and
// 32974 compose.
inline constexpr int SET_ALL_PROGRESSIONS_TO_KEEP = 32975;
inline constexpr int SET_ALL_PROGRESSIONS_TO_COMPOSE = 32974;
inline constexpr int EDIT_PROGRESSION_STYLE = 32966;
inline constexpr int DELETE_PROGRESSION_STYLE = 32963;
inline constexpr int ADD_PROGRESSION_STYLE = 32956;
// Window arrangement of a song.
inline constexpr int TILE_TRACKS_AND_MEASURES = 33081;
}  // namespace cmd
