/*
 * Shows a popup menu of developer tools over the measures view's song and runs the chosen one:
 * checks, listings, batch jobs on style files and bulk edits. run_test_menu builds the menu and
 * passes the chosen number to run_test_menu_item, which tests the state again and calls one
 * helper. Helpers with undo ask any questions first, then add the undo item, then change the song,
 * mark the document modified and send a hint, so a cancelled question or a refused undo item
 * leaves the song as it was.
 */
#include "gui/measures/measures_test_menu.h"

#include "core/app/shell_state.h"
#include "core/base/CFilePath.h"
#include "core/base/app_services.h"
#include "core/base/data_folders.h"
#include "core/base/program_folder.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CPopupMenu.h"
#include "gui/controls/drawing_helpers.h"
#include "gui/controls/shared_dialogs.h"
#include "core/measures/CMeasureCellArray.h"
#include "core/document/CStyleDiagnostics.h"
#include "core/document/CUndoManager.h"
#include "core/document/developer_tools.h"
#include "core/document/song_text_dumps.h"
#include "gui/document/CVorbelDoc.h"
#include "core/fileio/style_files.h"
#include "core/midi/sequencer_binding.h"
#include "core/model/CStopwatch.h"
#include "core/model/event_list_diagnostics.h"
#include "core/song/CSong.h"
#include "core/styles/style_item_defaults.h"
#include "core/styles/style_records.h"
#include "gui/base/shell_services.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <wx/colordlg.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Each hook is tested before it is called here, so one left unset makes its step do nothing.
TEST_MENU_HOOKS g_test_menu_hooks;

namespace {

namespace fs = std::filesystem;

// Kept for the life of the program, as a developer repeats a tool with the last answers.
struct REMEMBERED {
    // The size first offered by size_main_frame; later it holds the size last worked out or typed.
    int width = 800;
    int height = 600;
    int bender_range = 2;
    // Counted from 0, while the question shows it plus 1, so the first offer is channel 1.
    int channel = 0;
    // Made on the first run of test_memory_manager and then kept, so its lines pile up from run to
    // run unless Ctrl clears them.
    std::unique_ptr<CMeasureLineArray> lines;
};
// The static is built at the first call, not at program start, and all the tools share it.
REMEMBERED& remembered() {
    static REMEMBERED r;
    return r;
}

void trace_lines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) dev::trace(line);
}

// Closes the path with a slash so a file name can be appended: "styles" becomes "styles/". An
// empty path stays empty, since a lone slash would point to the root folder.
std::string band_style_folder() {
    std::string folder = g_settings_values.band_style_path;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The diagnostics' trace goes to standard error while a command of the menu runs.
class DiagnosticsTrace {
public:
    // The hooks that were set before come back as the return value and are set again by the
    // destructor, so the trace ends with the scope, also on an early return.
    DiagnosticsTrace() : m_saved(set_style_diagnostics_hooks({[](const std::string& t) { dev::trace(t); }})) {}
    ~DiagnosticsTrace() { set_style_diagnostics_hooks(m_saved); }

private:
    StyleDiagnosticsHooks m_saved;
};

// A maximised frame passes through here twice: at once from size_main_frame, and again through
// CallAfter when it is back to normal.
void size_frame(wxFrame* frame, const wxRect& wanted) {
    frame->SetSize(wanted);
    frame->Refresh();
    if (g_test_menu_hooks.show_tracks_and_tile) g_test_menu_hooks.show_tracks_and_tile(50);
}

// The size asked for while the main window is being restored from maximised.
struct SizeWhenRestored {
    // Null while nothing is awaited, otherwise the frame on_size is bound to.
    wxFrame* frame = nullptr;
    wxRect wanted;
    void wait(wxFrame* main_frame, const wxRect& size) {
        // A second request before the first is served replaces it. Without this Unbind, on_size
        // would stay bound twice to the same frame.
        if (frame) frame->Unbind(wxEVT_SIZE, &SizeWhenRestored::on_size, this);
        frame = main_frame;
        wanted = size;
        frame->Bind(wxEVT_SIZE, &SizeWhenRestored::on_size, this);
    }
    void on_size(wxSizeEvent& event) {
        // This handler only watches, so the frame's own handling of the size must go on.
        event.Skip();
        // Size events that come while the frame is still maximised are passed over, and the
        // binding waits for the next one.
        if (frame->IsMaximized()) return;
        // Unbound before the new size is set, as SetSize brings size events of its own and would
        // lead back here.
        frame->Unbind(wxEVT_SIZE, &SizeWhenRestored::on_size, this);
        // Runs once the current event is dealt with. Frame and size are captured by value, because
        // the member is reset on the next line and a new wait may overwrite the size.
        frame->CallAfter([f = frame, w = wanted] { size_frame(f, w); });
        frame = nullptr;
    }
};
// At file scope because the wait outlasts size_main_frame, and the bound frame points to this
// object.
SizeWhenRestored g_size_when_restored;

void size_main_frame() {
    wxFrame* frame = shell_services().main_frame();
    if (!frame) return;
    REMEMBERED& r = remembered();
    // The remembered value is edited in place, so a width accepted here is offered next time even
    // if the height is then cancelled.
    if (!enter_number(r.width, "Enter Width", "Enter new main window width", dev::FRAME_SIZE_MIN, dev::FRAME_SIZE_MAX,
                      NO_HELP))
        return;
    if (!enter_number(r.height, "Enter Height", "Enter new main window height", dev::FRAME_SIZE_MIN,
                      dev::FRAME_SIZE_MAX, NO_HELP))
        return;
    // The display the frame is on sets the usable area; a frame on no display is given display 0.
    const int index = wxDisplay::GetFromWindow(frame);
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    // centred_frame gets only the area's width and height, so its position counts from the area's
    // corner, and area.x and area.y are added below. On a display starting at x = 1920, a placed.x
    // of 100 becomes 2020.
    const dev::FRAME_RECT placed = dev::centred_frame(r.width, r.height, area.width, area.height);
    // The size as placed is remembered, not as typed, so the next question offers what the frame
    // was really given.
    r.width = placed.width;
    r.height = placed.height;
    // The position is only a wish where the window manager places windows itself.
    const wxRect wanted(area.x + placed.x, area.y + placed.y, placed.width, placed.height);
    if (frame->IsMaximized()) {
        frame->Maximize(false);
        // A window manager restores the window later, and a size set before is measured
        // with the maximised window's borders: set again once the frame is back to normal.
        g_size_when_restored.wait(frame, wanted);
    }
    size_frame(frame, wanted);
}

void test_memory_manager() {
    CStopwatch watch;
    watch.start("Starting test_memory_manager");
    REMEMBERED& r = remembered();
    // The step from the settings, at least 1, serves only to make the array; grow_by is set again
    // below before a line is added.
    if (!r.lines) r.lines = std::make_unique<CMeasureLineArray>(std::max(1, g_settings_values.measure_lines_grow_by));
    // Both keys are read while the tool runs, not when the menu opened. Ctrl starts from an empty
    // array; Shift makes it grow by 1 instead of 1000, to time the same additions with small
    // steps.
    if (wxGetKeyState(WXK_CONTROL)) r.lines->clear();
    r.lines->grow_by = wxGetKeyState(WXK_SHIFT) ? 1 : 1000;
    // Numbering goes on from the lines already there: with 500 present, the next run gives m_index
    // 501 to 1000.
    const int before = r.lines->count;
    for (int i = 0; i < 500; ++i)
        if (CMeasureLine* line = r.lines->add_line()) line->m_index = before + i + 1;
    watch.lap("added items");
    watch.lap("dumped vars");
    dev::trace("test_memory_manager: " + std::to_string(r.lines->count) + " lines");
}

void validate_track_ids(CSong& song) {
    std::vector<std::string> problems;
    // Success only beeps; the problems gathered are used just for the warning below.
    if (song.m_tracks.validate_ids(&problems)) {
        app_default_beep();
        return;
    }
    std::string text = "m_lpsong->m_tracks.validate_ids() failed\n";
    // At most 20 problems are spelled out, to keep the box readable, and the rest are counted: 23
    // problems end with "... and 3 more".
    for (std::size_t i = 0; i < problems.size() && i < 20; ++i) text += "\n" + problems[i];
    if (problems.size() > 20) text += "\n... and " + std::to_string(problems.size() - 20) + " more";
    warning_box(text);
}

void dump_track_ids(CSong& song) {
    int count = 4;
    if (!enter_number(count, "Tracks to dump", "Enter number of tracks to dump", 1, song.m_tracks.get_size(), NO_HELP))
        return;
    trace_lines(dev::track_id_listing(song, count));
}

void check_duplicate_track_ids(CSong& song) {
    info_box(dev::first_duplicate_track_id(song.m_tracks) ? dev::DUPLICATE_TRACK_IDS_TEXT
                                                          : dev::NO_DUPLICATE_TRACK_IDS_TEXT);
}

void check_highest_track_id(CSong& song) {
    dev::trace("=== TEST_CHECK_INVALID_HIGHEST_TRACK_ID    BEGIN");
    int count = 0;
    // The call also sets count, which decides on the warning and goes into the closing trace, so
    // the listing must come first.
    trace_lines(dev::invalid_highest_track_ids(song, count));
    if (count > 0) warning_box("Invalid track id(s) were found.");
    dev::trace("\n\n" + std::to_string(count) + " invalid track ids were found\n\n");
    dev::trace("=== TEST_CHECK_INVALID_HIGHEST_TRACK_ID    END");
    app_default_beep();
}

void check_song_compiled_types(CSong& song) {
    // Must live until the check is done, as the trace goes to dev::trace only while this object
    // exists.
    DiagnosticsTrace trace;
    CStyleDiagnostics diagnostics;
    // The last argument puts the log in the band style folder, beside the files that batch_check
    // reads from.
    const int found = diagnostics.CheckForUnknownCompiledType(*song.m_isr_song, {},
                                                              band_style_folder() + "Unknown Compiled Type.log");
    info_box(found < 1 ? "No riffs with unknown compiled types were found"
                       : std::to_string(found) + " errors were found");
}

// Expects one of the three BATCH numbers. Musicians are the final else, so a further batch number
// needs its own test before it.
void batch_check(int number) {
    DiagnosticsTrace trace;
    CStyleDiagnostics diagnostics;
    const std::string batch = band_style_folder() + "batch list.txt";
    if (number == dev::BATCH_BAND_STYLES) diagnostics.CheckBandStylesForUnknownCompiledTypes(batch, {});
    else if (number == dev::BATCH_GROOVES) diagnostics.CheckGrooveFilesForUnknownCompiledTypes(batch, {});
    else diagnostics.CheckMusicianFilesForUnknownCompiledTypes(batch, {});
}

const char* const TEXT_FILTER = "Text Files (*.txt)|*.txt||";

void export_current_track(CSong& song) {
    CSongTrack* track = song.get_current_track();
    CFilePath path;
    // The order of the tests matters: without a current track the dialog is not opened at all.
    if (!track || !path.ask_save_path(g_exports_folder, "*.txt", "txt", TEXT_FILTER, 0)) return;
    track->m_event_list.export_events(path.get_path());
}

void import_current_track(CVorbelDoc& doc, CSong& song) {
    CSongTrack* track = song.get_current_track();
    CFilePath path;
    if (!track || !path.run_file_dialog(g_exports_folder, "*.txt", "txt", TEXT_FILTER, 0, FILE_DIALOG_OPEN_FLAGS, false,
                                        ""))
        return;
    // A failed import returns here, so the document is not marked modified and no hint is sent.
    if (!track->m_event_list.import_events(path.get_path())) return;
    doc.set_modified(true);
    doc.send_hint(HINT_TRACK_EVENTS_CHANGED);
}

void change_track_colors(CVorbelDoc& doc) {
    // An open tracks view is reused, otherwise one is opened from the tracks template. The cast
    // gives null both for no view and for a view of another type, and then no colour is asked for.
    wxView* found = doc.find_tracks_view();
    if (!found) found = shell_services().open_song_view(&doc, shell_services().view_template(SONG_VIEW_KIND::tracks));
    auto* view = dynamic_cast<CTracksView*>(found);
    if (!view) return;
    view->Activate(true);
    SETTINGS_VALUES& v = g_settings_values;
    // Pointers into the settings, so each choice is written straight back. Their order is the
    // order in which the dialogs appear.
    COLORREF* const colours[] = {
        &v.tracks_view_background_color,          &v.tracks_view_text_color,
        &v.tracks_view_grid_color,                &v.tracks_view_mute_off_background_color,
        &v.tracks_view_mute_off_text_color,       &v.tracks_view_solo_off_background_color,
        &v.tracks_view_solo_off_text_color,       &v.tracks_view_mute_on_background_color,
        &v.tracks_view_mute_on_text_color,        &v.tracks_view_solo_on_background_color,
        &v.tracks_view_solo_on_text_color,
    };
    for (COLORREF* colour : colours) {
        wxColourData data;
        data.SetChooseFull(true);
        data.SetColour(colour_of(*colour));
        wxColourDialog dialog(question_owner(), &data);
        // Cancel leaves just this colour as it is; the remaining ones are still asked for, and
        // earlier choices stay.
        if (dialog.ShowModal() != wxID_OK) continue;
        const wxColour chosen = dialog.GetColourData().GetColour();
        *colour = RGB(chosen.Red(), chosen.Green(), chosen.Blue());
    }
    // Asked for on a copy, so the setting changes only when the question is accepted.
    int width = v.tracks_view_grid_width;
    if (enter_number(width, "Grid Width", "Enter new tracks view grid width", 1, 8, NO_HELP))
        v.tracks_view_grid_width = width;
    if (CTracksGrid* grid = view->grid()) {
        // The grid takes in its look before the repaint, or it would be painted with the look it
        // read earlier.
        grid->read_look();
        grid->Refresh(true);
    }
}

// Returns false on cancel and leaves text untouched. The question serves as both texts of the
// dialog.
bool ask_text(std::string& text, const char* question) {
    char buffer[256] = {};
    // Copies at most 255 bytes into the zeroed buffer, so a closing zero remains even when a
    // longer text is cut.
    std::strncpy(buffer, text.c_str(), sizeof buffer - 1);
    if (!enter_text_buffer(buffer, sizeof buffer, question, question, NO_HELP)) return false;
    text = buffer;
    return true;
}

// Cancel at any of the three questions inserts nothing.
void insert_bender_range(CVorbelDoc& doc, CSong& song) {
    CSongTrack* track = song.get_current_track();
    if (!track) return;
    REMEMBERED& r = remembered();
    std::string range = std::to_string(r.bender_range);
    if (!ask_text(range, "Enter bender range")) return;
    // Stored as soon as it is accepted, so a cancel at a later question still keeps the range as
    // the next offer.
    r.bender_range = dev::bender_range_from_text(range);
    // Shown counting from 1 but stored from 0: a stored 9 is offered as "10".
    std::string channel = std::to_string(r.channel + 1);
    if (!ask_text(channel, "Enter MIDI Channel")) return;
    r.channel = dev::channel_from_text(channel);
    // The current position is offered as text, and the answer is turned back into clocks by the
    // same time signature list.
    std::string at = song.m_time_sig_list.clocks_to_text(song.get_current_clocks());
    if (!ask_text(at, "Insert Events At")) return;
    const uint32_t clock = song.m_time_sig_list.text_to_clocks(at);
    CUndoManager* undo = doc.get_undo_manager();
    // The undo item is added while the song is still unchanged; if that fails, no event goes in.
    if (!undo || !undo->add_song_item(UNDO_TRACKS, "Insert Bender Range", &song)) return;
    dev::insert_bender_range(track->m_event_list, clock, r.channel, r.bender_range);
    doc.set_modified(true);
    doc.send_hint(HINT_TRACK_EVENTS_CHANGED);
}

void add_random_notes(CVorbelDoc& doc, CSong& song) {
    CSongTrack* track = song.get_current_track();
    if (!track) return;
    int count = 100;
    // 0 is accepted too, and still adds an undo item and marks the document modified.
    if (!enter_number(count, "Create Random Notes", "Enter number of random notes to create:", 0,
                      dev::MAX_RANDOM_NOTES, NO_HELP))
        return;
    CUndoManager* undo = doc.get_undo_manager();
    if (!undo || !undo->add_song_item(UNDO_TRACKS, "Create Random Notes", &song)) return;
    track->m_event_list.fill_random(static_cast<uint32_t>(count), 0);
    track->set_kind_if_unset(TRACK_KIND_MIDI);
    doc.set_modified(true);
    doc.send_hint(HINT_TRACKS_CHANGED);
}

void convert_live_fills(CVorbelDoc& doc, CSong& song) {
    CUndoManager* undo = doc.get_undo_manager();
    // The edit is made in the band styles, so the undo item is the one for all band styles rather
    // than the song item the track tools use.
    if (!undo || !undo->add_all_band_styles_item("Convert VORBEL Live Fills", song.m_isr_song)) return;
    song.convert_fill_band_styles();
    doc.set_modified(true);
    doc.send_hint(HINT_BAND_STYLES_CHANGED);
}

void change_riff_drum_notes(CVorbelDoc& doc, CSong& song) {
    int note = 38;
    // 0 to 127 is the whole range of MIDI note numbers.
    if (!enter_number(note, "Change All Riff Drum Notes", "Enter drum note to change all riff notes to", 0, 127,
                      NO_HELP))
        return;
    CUndoManager* undo = doc.get_undo_manager();
    if (!undo || !undo->add_all_band_styles_item("Change All Riff Drum Notes", song.m_isr_song)) return;
    dev::change_riff_drum_notes(*song.m_isr_song, note);
    doc.set_modified(true);
    doc.send_hint(HINT_BAND_STYLES_CHANGED);
}

void open_multiple_band_styles(CVorbelDoc& doc, CSong& song) {
    wxFileDialog dialog(question_owner(), wxFileDialogNameStr, wxString::FromUTF8(g_settings_values.band_style_path),
                        wxEmptyString, "*.*", wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    wxArrayString paths;
    dialog.GetPaths(paths);
    // Files are loaded one at a time, and the first one that fails is reported and ends the run.
    // Styles loaded before it stay in the song.
    for (const wxString& p : paths) {
        const std::string path = p.utf8_string();
        if (const int rc = load_band_style_file(song, path)) {
            report_error(rc);
            return;
        }
        ISR_SONG& store = *song.m_isr_song;
        // With no styles in the store, count() - 1 would point before the first.
        if (store.band_styles.count() == 0) continue;
        // The last style is taken for the one just loaded, which counts on the loader adding at
        // the end.
        BAND_STYLE& added = store.band_styles[store.band_styles.count() - 1];
        CSong::clear_musician_track_assignments(&added);
        // The file name without folder and last extension becomes the style's name, so "/a/Slow
        // Blues.x" gives "Slow Blues". At most 256 bytes are passed on.
        set_style_text(added.name, fs::path(path).stem().string().substr(0, 256).c_str());
        // Clears the entire field, not just its first byte, so nothing of the description from the
        // file is left.
        std::memset(added.description, 0, sizeof added.description);
        doc.set_modified(true);
    }
    doc.send_hint(HINT_BAND_STYLES_CHANGED);
}

void copy_script() {
    CFilePath script;
    if (!script.run_file_dialog(get_program_folder(), "*.txt", "txt", "Text Files (*.txt)|*.txt|", 0,
                                FILE_DIALOG_OPEN_FLAGS, false, ""))
        return;
    const std::string path = script.get_path();
    if (yes_no_box("Source: " + path + "\n\nProceed?") != IDYES) return;
    // Declared outside the block below, which ends the wait cursor before the report box opens.
    dev::COPY_SCRIPT_RESULT result;
    {
        CWaitCursor wait;
        std::ifstream in(path);
        if (!in) {
            warning_box("Unable to open script file");
            return;
        }
        result = dev::run_copy_script(in);
    }
    // The report is the same either way; the problems only decide which kind of box shows it.
    if (result.problems.empty()) info_box(dev::copy_script_report(result));
    else warning_box(dev::copy_script_report(result));
}

void extract(int number) {
    if (yes_no_box("Yes - Choose automation input file.\n\nNo - Choose input / output files and folders.") != IDYES) {
        app_default_beep();
        return;
    }
    CStyleDiagnostics diagnostics;
    // The number comes from a case shared by the two extract commands, so not musicians means
    // grooves.
    if (number == dev::EXTRACT_MUSICIANS) diagnostics.extract_musicians(0, 0);
    else diagnostics.extract_grooves(0, 0, 0);
}

void reload_midi_input_filter() {
    // Without the sequencer library there is nothing to hand the note map to, and the command does
    // nothing.
    if (sequencer_dll_loaded()) seq32_set_midi_input_note_translation_filter(g_input_note_map);
}

// Taken anew at each call from the song, the main frame and the reload hook, so greying an item
// and running it are judged by the same facts.
dev::MENU_STATE current_state(CSong& song) {
    return dev::menu_state(song, shell_services().main_frame() != nullptr,
                           static_cast<bool>(g_test_menu_hooks.reload_settings));
}

}  // namespace

// Both are needed: the Ctrl key held down and a non-zero g_allow_test_code.
bool test_menu_wanted(bool ctrl_down) { return ctrl_down && g_allow_test_code != 0; }

void run_test_menu(CMeasuresView& view) {
    CSong* song = view.song();
    if (!song || !view.canvas()) return;
    const dev::MENU_STATE state = current_state(*song);
    CPopupMenu menu;
    menu.create();
    for (const dev::MENU_ITEM& item : dev::menu_items()) {
        // Separators have no command, so they are dealt with before a menu id is worked out.
        if (item.number == dev::SEPARATOR) {
            menu.append_separator();
            continue;
        }
        // Menu ids and tool numbers are different numbers: menu_item_id goes one way here, and
        // number_of_menu_item_id goes back after the choice.
        const int id = dev::menu_item_id(item.number);
        menu.append(item.text, id);
        // The only tool that switches a setting on and off, and so the only one with a check mark.
        if (item.number == dev::USE_TRACKS_AS_COMPOSE_SOURCE) menu.check(id, dev::item_checked(item.number, state));
        menu.enable(id, dev::item_enabled(item.number, state));
    }
    const int chosen = menu.track_at_cursor(false, 0, view.canvas());
    // 0 or less means the menu was closed without a choice.
    if (chosen <= 0) return;
    run_test_menu_item(view, dev::number_of_menu_item_id(chosen));
}

void run_test_menu_item(CMeasuresView& view, int number) {
    CVorbelDoc* doc = view.doc();
    CSong* song = view.song();
    // The state is tested again, as this function can be called directly and can't rely on the
    // menu having greyed the item.
    if (!doc || !song || !dev::item_enabled(number, current_state(*song))) return;
    switch (number) {
    case dev::SIZE_MAIN_FRAME: size_main_frame(); break;
    case dev::CLEAN_EVENT_LISTS: song->realign_event_lists(); break;
    case dev::TEST_MEMORY_MANAGER: test_memory_manager(); break;
    case dev::DUMP_CRT_MEMORY: dev::trace("===> _CrtCheckMemory():"); break;
    case dev::LIST_TIME_SIGS: info_box(dev::time_sig_listing(*song)); break;
    case dev::VALIDATE_TRACK_IDS: validate_track_ids(*song); break;
    case dev::TEST_MEASURE_REPAINT:
        // Refresh only marks the canvas for painting, here without erasing its background; Update
        // then paints it before the command returns.
        view.canvas()->Refresh(false);
        view.canvas()->Update();
        break;
    case dev::DUMP_TRACK_DATA: trace_lines(dev::track_data_listing(*song)); break;
    case dev::DUMP_TRACK_IDS: dump_track_ids(*song); break;
    case dev::DUMP_STYLE_IDS: dump_style_ids(*song, nullptr, true, true, true, true); break;
    case dev::CHECK_BAND_STYLE_GUIDS:
        info_box(dev::band_style_duplicates_text(dev::band_style_duplicates(*song->m_isr_song)));
        break;
    case dev::CHECK_DUPLICATE_TRACK_IDS: check_duplicate_track_ids(*song); break;
    case dev::CHECK_HIGHEST_TRACK_ID: check_highest_track_id(*song); break;
    case dev::CHECK_SONG_COMPILED_TYPES: check_song_compiled_types(*song); break;
    case dev::BATCH_BAND_STYLES:
    case dev::BATCH_GROOVES:
    case dev::BATCH_MUSICIANS: batch_check(number); break;
    case dev::DUMP_SONG_EVENT_LISTS: dump_event_lists(*song); break;
    case dev::DUMP_CURRENT_TRACK:
        if (CSongTrack* track = song->get_current_track()) dump_to_clipboard(track->m_event_list);
        break;
    case dev::EXPORT_CURRENT_TRACK: export_current_track(*song); break;
    case dev::IMPORT_CURRENT_TRACK: import_current_track(*doc, *song); break;
    case dev::SORT_ALL_TRACKS:
        // Each track's events are sorted on their own, and one hint after the loop serves them
        // all.
        for (int i = 0; i < song->m_tracks.get_size(); ++i) song->m_tracks.get_at(i)->m_event_list.sort_by_clocks();
        doc->send_hint(HINT_TRACKS_CHANGED);
        break;
    case dev::CHANGE_TRACK_COLORS: change_track_colors(*doc); break;
    case dev::INSERT_BENDER_RANGE: insert_bender_range(*doc, *song); break;
    case dev::ADD_RANDOM_NOTES: add_random_notes(*doc, *song); break;
    case dev::RELOAD_MIDI_INPUT_FILTER: reload_midi_input_filter(); break;
    case dev::CLEAN_ORPHANED_STYLE_TRACKS:
        // The deletion happens while the trace text is being built, so taking out this trace would
        // also take out the cleaning.
        dev::trace(std::to_string(song->clean_orphaned_style_tracks()) + " orphan tracks deleted\n");
        break;
    case dev::CONVERT_LIVE_FILLS: convert_live_fills(*doc, *song); break;
    case dev::CONVERT_BAND_STYLE_FILES: song->convert_band_styles_to_drum_styles(); break;
    case dev::EXTRACT_MUSICIANS:
    case dev::EXTRACT_GROOVES: extract(number); break;
    case dev::COPY_SCRIPT: copy_script(); break;
    case dev::OPEN_MULTIPLE_BAND_STYLES: open_multiple_band_styles(*doc, *song); break;
    case dev::SAVE_ALL_BAND_STYLES: song->save_all_band_styles(nullptr); break;
    case dev::SAVE_ALL_DRUM_STYLES: song->save_all_drum_styles(nullptr); break;
    case dev::SAVE_ALL_MUSICIANS: song->save_all_musicians(nullptr); break;
    // Grooves and transitions are saved by the same function; the flag is false for grooves and
    // true for transitions.
    case dev::SAVE_ALL_GROOVES: song->save_all_vorbin_styles(false, nullptr); break;
    case dev::SAVE_ALL_TRANSITIONS: song->save_all_vorbin_styles(true, nullptr); break;
    case dev::CHANGE_RIFF_DRUM_NOTES: change_riff_drum_notes(*doc, *song); break;
    case dev::SAVE_SETTINGS_NOW:
        if (g_test_menu_hooks.save_settings) g_test_menu_hooks.save_settings();
        break;
    case dev::RELOAD_SETTINGS:
        if (g_test_menu_hooks.reload_settings) g_test_menu_hooks.reload_settings();
        break;
    case dev::USE_TRACKS_AS_COMPOSE_SOURCE:
        // Any non-zero value counts as on and becomes 0. The check mark needs no update here,
        // because run_test_menu builds the menu anew each time.
        g_settings_values.composer_use_tracks_as_compose_source =
            g_settings_values.composer_use_tracks_as_compose_source ? 0 : 1;
        break;
    case dev::DRUM_FILLS_NOT_COMPOSE: info_box(dev::drum_fills_not_composing_text(*song)); break;
    // A number without a case does nothing.
    default: break;
    }
}
