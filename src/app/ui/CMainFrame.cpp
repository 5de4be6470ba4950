/*
 * Builds the main window and routes its commands. Menus and tool bar carry ids made by menu_id,
 * while songs answer to the original command numbers, so two bridge handlers translate ids and
 * offer the events to the document manager before the frame's own handlers get them. Activating a
 * song window refreshes the title and, through g_shell_hooks, the transport bar. Pane 0 of the
 * status bar shows one of two stored texts, and a timer polls the lock keys for the other panes.
 * The placement is read from g_settings_values during construction and written back on closing.
 */
#include "app/ui/CMainFrame.h"

#include "app/help_contexts.h"
#include "app/main_window_text.h"
#include "base/message_boxes.h"
#include "base/program_folder.h"
#include "base/settings_values.h"
#include "app/ui/CHelpSystem.h"
#include "app/ui/CMainApp.h"
#include "app/ui/CResourceManager.h"
#include "app/ui/command_ids.h"
#include "app/ui/shell_hooks.h"
#include "document/ui/CVorbelDoc.h"
#include "model/utils.h"
#include "app/ui/song_queries.h"
#include "song/song_engine.h"

#include <wx/display.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <algorithm>

// Set at the start of the constructor and cleared by the destructor, so it is null before the
// frame exists and after it is gone.
CMainFrame* g_main_frame = nullptr;

namespace {

// Commands whose windows or dialogs come with later parts of the program.
constexpr int unavailable_commands[] = {
    menu_id(cmd::FILE_PRINT), menu_id(cmd::EDIT_CUT), menu_id(cmd::EDIT_COPY), menu_id(cmd::EDIT_PASTE), menu_id(cmd::EDIT_UNDO), menu_id(cmd::EDIT_REDO),
    menu_id(cmd::UNDO_HISTORY), menu_id(cmd::REDO_HISTORY), menu_id(cmd::PASTE_MIDI_INTO_NEW_SONG), menu_id(cmd::VIEW_TRANSPORT), menu_id(cmd::VIEW_MEASURES),
    menu_id(cmd::VIEW_EVENT_LIST), menu_id(cmd::VIEW_PIANO_ROLL), menu_id(cmd::VIEW_STYLE_EDITOR), menu_id(cmd::VIEW_CHORD_VOICINGS), menu_id(cmd::STYLE_BUILDER),
    menu_id(cmd::MIDI_TO_STYLE), menu_id(cmd::CONVERT_BAND_STYLE_LIBRARY), menu_id(cmd::CONVERT_DRUM_STYLE_LIBRARY), menu_id(cmd::MIGRATE_FILES),
    menu_id(cmd::PREFERENCES), menu_id(cmd::MIDI_DEVICES), menu_id(cmd::CONFIGURE_MIDI_DEVICES), menu_id(cmd::CONFIGURE_STYLE_PATCHES),
    menu_id(cmd::IMPORT_STYLE_PATCHES), menu_id(cmd::EXPORT_STYLE_PATCHES), menu_id(cmd::CHORD_PREVIEW_SETTINGS), menu_id(cmd::CONTEXT_HELP),
};

// The tip doubles as the tool's label and its short help. Separators have a null tip, which is not
// read because build_tool_bar tests the id first.
struct TOOL {
    int id;
    const char* tip;
};
// Tool bar 186, in order; 0 is a separator.
constexpr TOOL tool_bar_186[] = {
    {menu_id(cmd::FILE_NEW), "New"}, {menu_id(cmd::FILE_OPEN), "Open"}, {menu_id(cmd::FILE_SAVE), "Save"}, {0, nullptr},
    {menu_id(cmd::FILE_PRINT), "Print"}, {0, nullptr}, {menu_id(cmd::EDIT_CUT), "Cut"}, {menu_id(cmd::EDIT_COPY), "Copy"},
    {menu_id(cmd::EDIT_PASTE), "Paste"}, {0, nullptr}, {menu_id(cmd::EDIT_UNDO), "Undo"}, {menu_id(cmd::UNDO_HISTORY), "Undo History"},
    {menu_id(cmd::EDIT_REDO), "Redo"}, {menu_id(cmd::REDO_HISTORY), "Redo History"}, {0, nullptr}, {menu_id(cmd::VIEW_TRACKS), "Tracks"},
    {menu_id(cmd::VIEW_MEASURES), "Measures"}, {0, nullptr}, {menu_id(cmd::VIEW_EVENT_LIST), "Event List"},
    {menu_id(cmd::VIEW_PIANO_ROLL), "Piano Roll"}, {0, nullptr}, {menu_id(cmd::VIEW_STYLE_EDITOR), "Style Editor"},
    {menu_id(cmd::VIEW_CHORD_VOICINGS), "Chord Voicing Editor"}, {0, nullptr}, {menu_id(cmd::STYLE_BUILDER), "Style Builder"},
    {menu_id(cmd::MIDI_TO_STYLE), "MIDI To Style"}, {0, nullptr}, {menu_id(cmd::CONTEXT_HELP), "Help"},
};

}  // namespace

// Takes an original command number and converts it with menu_id, because the table holds menu ids.
// Passing a menu id here would convert it twice.
bool CMainFrame::is_unavailable_command(int command) {
    return std::find(std::begin(unavailable_commands), std::end(unavailable_commands), menu_id(command)) !=
           std::end(unavailable_commands);
}

// The migration timer sends its events to this frame under MIGRATION_TIMER_ID. The indicator timer
// has no owner, so it receives its own events and its handler is bound on the timer itself.
CMainFrame::CMainFrame(wxDocManager* manager) : m_migration_timer(this, MIGRATION_TIMER_ID) {
    g_main_frame = this;
    // The window comes into being here, so calls that need one must follow. The 1200 by 800 size
    // remains when restore_placement finds nothing usable.
    Create(manager, nullptr, wxID_ANY, APPLICATION_TITLE, wxDefaultPosition, wxSize(1200, 800));
    restore_placement();
    // A missing picture leaves the default icon. The bitmap goes back to the resource manager only
    // after its pixels are copied into the icon.
    if (wxBitmap* icon = g_resource_manager.get_bitmap(186)) {
        wxIcon i;
        i.CopyFromBitmap(*icon);
        SetIcon(i);
        g_resource_manager.release_bitmap(icon);
    }

    // Pane 0 takes the space left over and panes 1 to 3 are 40 pixels each: a bar 1000 pixels wide
    // leaves about 880 for the text, borders aside.
    m_status_bar = CreateStatusBar(4, wxSTB_DEFAULT_STYLE);
    const int widths[] = {-1, 40, 40, 40};
    m_status_bar->SetStatusWidths(4, widths);
    // Both bars must exist before the handlers below can run, because the toggles use m_tool_bar
    // and m_status_bar without a null test.
    build_menus();
    build_tool_bar();

    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::on_close, this);
    DragAcceptFiles(true);
    // Several files may be dropped at once; they are opened one after another in the order of the
    // event's list, with paths passed on as UTF-8.
    Bind(wxEVT_DROP_FILES, [](wxDropFilesEvent& e) {
        for (int i = 0; i < e.GetNumberOfFiles(); ++i) wxGetApp().open_document_file(e.GetFiles()[i].utf8_string());
    });
    Bind(wxEVT_TIMER, &CMainFrame::on_timer, this, MIGRATION_TIMER_ID);
    // Showing or hiding a bar does not lay out the frame again by itself, so a size event is sent
    // to let the song area take up or give back the space. The check mark is read from IsShown,
    // which leaves no separate flag to keep in step.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        m_tool_bar->Show(!m_tool_bar->IsShown());
        SendSizeEvent();
    }, menu_id(cmd::VIEW_TOOLBAR));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Check(m_tool_bar->IsShown()); }, menu_id(cmd::VIEW_TOOLBAR));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        m_status_bar->Show(!m_status_bar->IsShown());
        SendSizeEvent();
    }, menu_id(cmd::VIEW_STATUS_BAR));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Check(m_status_bar->IsShown()); }, menu_id(cmd::VIEW_STATUS_BAR));
    // This binds a whole range of ids. HELP_TOPICS and HELP_SEARCH have no binding of their own,
    // so they reach on_help_command only while their numbers lie between these two; a renumbering
    // must keep that. HELP_INDEX is bound separately below.
    Bind(wxEVT_MENU, &CMainFrame::on_help_command, this, menu_id(cmd::HELP_KEYBOARD_SHORTCUTS), menu_id(cmd::HELP_TUTORIALS));
    Bind(wxEVT_MENU, &CMainFrame::on_help_command, this, menu_id(cmd::HELP_INDEX));
    Bind(wxEVT_MENU, [](wxCommandEvent&) { shell_open(WEB_SITE_ADDRESS); }, menu_id(cmd::HELP_WEB_SITE));
    // The product version follows the question mark as the entire query string.
    Bind(wxEVT_MENU, [](wxCommandEvent&) { shell_open(std::string(UPDATE_CHECK_ADDRESS) + "?" + get_product_version()); },
         menu_id(cmd::HELP_CHECK_FOR_UPDATE));
    Bind(wxEVT_MENU, [](wxCommandEvent&) { shell_open(get_program_folder() + "Readme.txt"); }, menu_id(cmd::HELP_VIEW_README));
    const std::pair<int, int> tempo_keys[] = {{cmd::TEMPO_UP, 1}, {cmd::TEMPO_UP_10, 10}, {cmd::TEMPO_DOWN, -1},
                                              {cmd::TEMPO_DOWN_10, -10}};
    // The init-capture gives each handler its own copy of the step, since a structured binding
    // cannot be captured by plain name before C++20.
    for (const auto& [command, delta] : tempo_keys)
        Bind(wxEVT_MENU, [delta = delta](wxCommandEvent&) {
            // The hook may be unset, in which case the key does nothing.
            if (g_shell_hooks.change_tempo) g_shell_hooks.change_tempo(delta);
        }, menu_id(command));
    // Polling four times a second means an indicator follows its key within about a quarter of a
    // second.
    m_indicator_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { update_key_indicators(); });
    m_indicator_timer.Start(250);
    // Song windows and documents handle commands by their original numbers.
    Bind(wxEVT_MENU, &CMainFrame::on_bridge_command, this, menu_id(0x8000), menu_id(59999));
    // wx tries the handlers bound last first, so the two bridges see a command before the handlers
    // bound above. They must call Skip for whatever they leave alone, or the frame's own commands
    // in this range would stop working.
    Bind(wxEVT_UPDATE_UI, &CMainFrame::on_bridge_update, this, menu_id(0x8000), menu_id(59999));

    // The flag is cleared as soon as the timer is armed, not when the dialog runs, so the request
    // is made once. Code that needs the setting must read it before the frame is constructed.
    if (g_settings_values.migrate_pro_5_files) {
        m_migration_timer.StartOnce(2000);
        g_settings_values.migrate_pro_5_files = 0;
    }
    update_title();
}

// The timers stop first so that no tick reaches a half-destroyed frame. The global is cleared only
// if it still points here, which keeps a newer frame's pointer intact.
CMainFrame::~CMainFrame() {
    m_migration_timer.Stop();
    m_indicator_timer.Stop();
    if (g_main_frame == this) g_main_frame = nullptr;
}

// The text after a tab in a label is the item's shortcut, which wx turns into an accelerator.
// Handlers are mostly not bound here: a chosen item goes through on_bridge_command, and its
// enabled state through on_bridge_update.
void CMainFrame::build_menus() {
    auto* file = new wxMenu;
    file->Append(menu_id(cmd::FILE_NEW), "&New\tCtrl+N");
    file->Append(menu_id(cmd::FILE_OPEN), "&Open...\tCtrl+O");
    file->Append(menu_id(cmd::FILE_CLOSE), "&Close");
    file->Append(menu_id(cmd::CLOSE_ALL), "Close A&ll");
    file->Append(menu_id(cmd::CLOSE_WINDOW), "Close &Window\tCtrl+W");
    file->AppendSeparator();
    file->Append(menu_id(cmd::FILE_SAVE), "&Save\tCtrl+S");
    file->Append(menu_id(cmd::FILE_SAVE_AS), "Save &As...");
    file->Append(menu_id(cmd::FILE_SAVE_ALL), "Sa&ve All");
    file->Append(menu_id(cmd::FILE_SAVE_AS_TEMPLATE), "Save As &Template...");
    file->AppendSeparator();
    file->Append(menu_id(cmd::FILE_PRINT), "&Print...\tCtrl+P");
    file->AppendSeparator();
    file->Append(wxID_EXIT, "E&xit");
    m_file_menu = file;
    // The history attaches after Exit, so recent files come last in the menu. The first call
    // registers the menu for later additions; the second puts in the names the history already
    // holds.
    if (GetDocumentManager()) {
        GetDocumentManager()->FileHistoryUseMenu(file);
        GetDocumentManager()->FileHistoryAddFilesToMenu(file);
    }

    auto* edit = new wxMenu;
    edit->Append(menu_id(cmd::EDIT_UNDO), "&Undo\tCtrl+Z");
    edit->Append(menu_id(cmd::UNDO_HISTORY), "Undo Histor&y...\tCtrl+Shift+Z");
    edit->Append(menu_id(cmd::EDIT_REDO), "&Redo\tCtrl+Y");
    edit->Append(menu_id(cmd::REDO_HISTORY), "Redo H&istory...\tCtrl+Shift+Y");
    edit->AppendSeparator();
    edit->Append(menu_id(cmd::EDIT_CUT), "Cu&t\tCtrl+X");
    edit->Append(menu_id(cmd::EDIT_COPY), "&Copy\tCtrl+C");
    edit->Append(menu_id(cmd::EDIT_PASTE), "&Paste\tCtrl+V");
    edit->AppendSeparator();
    edit->Append(menu_id(cmd::PASTE_MIDI_INTO_NEW_SONG), "Paste MIDI File Into &New Song\tCtrl+Shift+V");
    edit->Append(menu_id(cmd::PASTE_MIDI_FILE), "Paste &MIDI File...\tCtrl+Alt+V");
    edit->AppendSeparator();
    edit->Append(menu_id(cmd::TRANSPOSE_SONG), "&Transpose Song...");
    edit->Append(menu_id(cmd::TRANSPOSE_CHORDS), "&Transpose Chords...");
    edit->AppendCheckItem(menu_id(cmd::RUNTIME_SONG_TRANSPOSE), "&Runtime Song Transpose...");
    edit->Append(menu_id(cmd::CHANGE_KEY_SIGNATURE), "Change &Key Signature...");
    edit->Append(menu_id(cmd::CHANGE_TIME_SIGNATURE), "Change &Time Signature...");
    edit->Append(menu_id(cmd::INSERT_TEMPO_CHANGES), "&Insert Tempo Changes...");
    edit->Append(menu_id(cmd::DELETE_TEMPO_CHANGES), "&Delete Tempo Changes...");
    edit->Append(menu_id(cmd::INSERT_MEASURES), "&Insert Measures...");
    edit->AppendSeparator();
    edit->Append(menu_id(cmd::VELOCITY_SCALE), "&Velocity Scale...");
    edit->Append(menu_id(cmd::VELOCITY_COMPRESSOR), "Velocity Compressor / E&xpander...");
    edit->Append(menu_id(cmd::ADJUST), "&Adjust...");
    edit->Append(menu_id(cmd::QUANTIZE), "&Quantize...");
    edit->Append(menu_id(cmd::HUMANIZE), "&Humanize...");
    edit->Append(menu_id(cmd::CONTROLLER_FILL), "Controller &Fill...");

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

    auto* transport = new wxMenu;
    transport->Append(menu_id(cmd::PLAY), "&Play\tSpace");
    transport->Append(menu_id(cmd::RECORD), "Recor&d\tF5");
    transport->Append(menu_id(cmd::STOP), "&Stop");
    transport->AppendSeparator();
    transport->Append(menu_id(cmd::REWIND), "Re&wind\tF3");
    transport->Append(menu_id(cmd::REWIND_AND_PLAY), "&Rewind and Play\tF6");
    transport->Append(menu_id(cmd::REWIND_TO_PREVIOUS_MEASURE), "Rewind to &Previous Measure\tCtrl+PgUp");
    transport->Append(menu_id(cmd::REWIND_TO_STYLE_CHANGE), "Rewind to St&yle Change\tCtrl+Shift+PgUp");
    transport->Append(menu_id(cmd::FAST_FORWARD), "&Fast Forward\tF4");
    transport->Append(menu_id(cmd::FAST_FORWARD_TO_NEXT_MEASURE), "Fast Forward to &Next Measure\tCtrl+PgDn");
    transport->Append(menu_id(cmd::FAST_FORWARD_TO_STYLE_CHANGE), "F&ast Forward to Style Change\tCtrl+Shift+PgDn");
    transport->AppendSeparator();
    transport->AppendCheckItem(menu_id(cmd::ENABLE_LOOPING), "Enable &Looping\tCtrl+L");
    transport->Append(menu_id(cmd::GO_TO), "&Go to...\tCtrl+G");
    // The doubled ampersand shows as one character; a single one would mark the next letter as a
    // mnemonic.
    transport->Append(menu_id(cmd::PUNCH_LOOP_RECORDING_SETTINGS), "&Punch, Loop && Recording Settings...\tCtrl+Alt+P");
    transport->Append(menu_id(cmd::CLOCK_SOURCE), "Clock Source...");
    transport->AppendSeparator();
    transport->Append(menu_id(cmd::COMPOSE), "&Compose\tF7");
    transport->Append(menu_id(cmd::COMPOSE_INSTRUMENTS), "Compose &Instruments\tShift+F7");
    transport->Append(menu_id(cmd::COMPOSE_DRUMS), "Compose &Drums\tAlt+F7");

    auto* view = new wxMenu;
    // The first two items take their check marks from the update handlers bound in the
    // constructor. VIEW_TRANSPORT is in the unavailable list, so it stays disabled unless the
    // document manager answers for it.
    view->AppendCheckItem(menu_id(cmd::VIEW_TOOLBAR), "&Toolbar");
    view->AppendCheckItem(menu_id(cmd::VIEW_STATUS_BAR), "&Status Bar");
    view->AppendCheckItem(menu_id(cmd::VIEW_TRANSPORT), "T&ransport");
    view->AppendSeparator();
    view->Append(menu_id(cmd::VIEW_TRACKS), "&Tracks\tCtrl+1");
    view->Append(menu_id(cmd::VIEW_MEASURES), "&Measures");
    view->Append(menu_id(cmd::VIEW_EVENT_LIST), "&Event List");
    view->Append(menu_id(cmd::VIEW_PIANO_ROLL), "&Piano Roll");
    view->Append(menu_id(cmd::VIEW_STYLE_EDITOR), "St&yle Editor");
    view->Append(menu_id(cmd::VIEW_CHORD_VOICINGS), "&Chord Voicing Editor");

    auto* styles = new wxMenu;
    auto* compose = new wxMenu;
    // Compose, instruments and drums also appear in the Transport menu under the same ids and
    // shortcuts, so one handler and one enabled state serve both places. Change a shortcut in
    // both.
    compose->Append(menu_id(cmd::COMPOSE), "&Compose\tF7");
    compose->Append(menu_id(cmd::COMPOSE_SELECTED_TRACKS), "Compose &Selected Tracks\tCtrl+F7");
    compose->Append(menu_id(cmd::COMPOSE_INSTRUMENTS), "Compose &Instruments Only\tShift+F7");
    compose->Append(menu_id(cmd::COMPOSE_DRUMS), "Compose &Drums Only\tAlt+F7");
    compose->Append(menu_id(cmd::COMPOSE_DRUM_FILLS), "Compose Drum &Fills Only\tAlt+Shift+F7");
    compose->Append(menu_id(cmd::COMPOSE_HARMONY), "Compose &Harmony Only\tCtrl+Shift+F7");
    compose->Append(menu_id(cmd::COMPOSE_PROGRESSION), "Compose &Progression Only\tCtrl+Alt+F7");
    styles->AppendSubMenu(compose, "&Compose");
    styles->AppendSeparator();
    styles->Append(menu_id(cmd::STYLE_BUILDER), "Style &Builder...");
    styles->Append(menu_id(cmd::MIDI_TO_STYLE), "&MIDI To Style...");
    styles->AppendSeparator();
    styles->Append(menu_id(cmd::CONVERT_BAND_STYLE_LIBRARY), "Convert &Band Style Library...");
    styles->Append(menu_id(cmd::CONVERT_DRUM_STYLE_LIBRARY), "Convert &Drum Style Library...");
    styles->Append(menu_id(cmd::MIGRATE_FILES), "Mi&grate Files From Pro 5...");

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
    settings->AppendCheckItem(menu_id(cmd::SCROLL_VIEWS), "Scroll &Views During Playback");
    settings->AppendCheckItem(menu_id(cmd::START_ON_MIDI_INPUT), "Start Playback on MIDI &Input");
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

    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(edit, "&Edit");
    bar->Append(view, "&View");
    bar->Append(select, "Se&lect");
    bar->Append(transport, "&Transport");
    bar->Append(styles, "St&yles");
    bar->Append(settings, "&Settings");
    bar->Append(help, "&Help");
    if (wxMenu* window = GetWindowMenu()) {   // AUI's own Window menu, moved in before Help
        window->AppendSeparator();
        window->Append(ID_TILE_SIDE_BY_SIDE, "&Tile Side by Side");
    }
    SetMenuBar(bar);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { tile_side_by_side(); }, ID_TILE_SIDE_BY_SIDE);

    // The tempo commands have no menu items, so their keys need this table: Ctrl with the numeric
    // keypad's plus or minus changes the tempo by 1, and with Shift added by 10, through the
    // handlers bound in the constructor.
    wxAcceleratorEntry keys[] = {
        {wxACCEL_CTRL, WXK_NUMPAD_ADD, menu_id(cmd::TEMPO_UP)},
        {wxACCEL_CTRL | wxACCEL_SHIFT, WXK_NUMPAD_ADD, menu_id(cmd::TEMPO_UP_10)},
        {wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT, menu_id(cmd::TEMPO_DOWN)},
        {wxACCEL_CTRL | wxACCEL_SHIFT, WXK_NUMPAD_SUBTRACT, menu_id(cmd::TEMPO_DOWN_10)},
        {wxACCEL_NORMAL, WXK_F1, menu_id(cmd::HELP_TOPICS)},   // help on no particular command: context 1
    };
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
}

// The tools share their ids with the menu items, so a button needs no handler or update code of
// its own.
void CMainFrame::build_tool_bar() {
    m_tool_bar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT);
    m_tool_bar->SetToolBitmapSize(wxSize(16, 15));
    for (const TOOL& t : tool_bar_186) {
        if (t.id == 0) {
            m_tool_bar->AddSeparator();
            continue;
        }
        wxBitmap bitmap;
        // Pictures are filed under the original command number, hence the conversion back from the
        // menu id. The wxBitmap copy shares reference-counted data, so it must be taken before the
        // resource manager's bitmap is released.
        if (wxBitmap* b = g_resource_manager.get_bitmap(static_cast<unsigned>(command_id(t.id)))) {
            bitmap = *b;
            g_resource_manager.release_bitmap(b);
        } else {
            bitmap = wxBitmap(16, 15);   // an absent picture stays a blank button
        }
        m_tool_bar->AddTool(t.id, t.tip, bitmap, t.tip);
    }
    // Realize has to follow the last AddTool, as wx lays out the added tools at this point.
    m_tool_bar->Realize();
}

// Passes the stored rectangle, the work area's origin, the screen size and the icon metrics to
// restore_main_window_placement and applies what comes back in p. When that returns false, the
// window keeps the size and position from Create.
void CMainFrame::restore_placement() {
    const SETTINGS_VALUES& s = g_settings_values;
    // The cast picks the constructor that takes a display index; a plain 0 could also be read as a
    // null window pointer.
    const wxRect work = wxDisplay(static_cast<unsigned>(0)).GetClientArea();
    const wxSize screen = wxGetDisplaySize();
    MAIN_WINDOW_PLACEMENT p;
    if (!restore_main_window_placement(s.main_window_placement_left, s.main_window_placement_top,
                                       s.main_window_placement_right, s.main_window_placement_bottom,
                                       s.main_window_placement_status, work.x, work.y, screen.x, screen.y,
                                       wxSystemSettings::GetMetric(wxSYS_ICON_X),
                                       wxSystemSettings::GetMetric(wxSYS_ICON_Y), p))
        return;
    // The size is set before maximising so that the window has a normal rectangle to go back to.
    // An empty rectangle is passed over, yet the window can still be maximised. A show state other
    // than 3 opens it as a normal window.
    if (p.width > 0 && p.height > 0) SetSize(p.x, p.y, p.width, p.height);
    if (p.show == 3) Maximize(true);   // the stored show state: maximised
}

void CMainFrame::store_placement() {
    // Both states are noted before the window is brought back to normal below, because the status
    // stored at the end describes how the user left it.
    const bool maximized = IsMaximized();
    const bool iconic = IsIconized();
    // The normal rectangle: while maximised wx keeps reporting the maximised one, so
    // the last normal rectangle is what we restore to.
    wxRect r = GetRect();
    if (maximized || iconic) {
        Maximize(false);
        Iconize(false);
        r = GetRect();
    }
    SETTINGS_VALUES& s = g_settings_values;
    // A negative corner is moved to 0 and the width and height are kept: x = -8 with width 1000 is
    // stored as left 0 and right 1000, not 992.
    s.main_window_placement_left = std::max(0, r.x);
    s.main_window_placement_top = std::max(0, r.y);
    s.main_window_placement_right = std::max(0, r.x) + r.width;
    s.main_window_placement_bottom = std::max(0, r.y) + r.height;
    // Maximised wins if both states are set: 3 is maximised, 2 iconised and 1 normal.
    // restore_placement tests for the 3.
    s.main_window_placement_status = maximized ? 3 : (iconic ? 2 : 1);
}

// The placement is stored first, while the window still exists to be measured, and so it is kept
// even if the user then cancels the closing.
void CMainFrame::on_close(wxCloseEvent& event) {
    store_placement();
    event.Skip();   // the document manager closes the songs (each may ask to save)
}

// Runs once, about two seconds after construction. Without a migration hook nothing is shown.
void CMainFrame::on_timer(wxTimerEvent&) {
    m_migration_timer.Stop();
    if (g_shell_hooks.run_migration_dialog) g_shell_hooks.run_migration_dialog(false);
}

// The range bound in the constructor can deliver other ids too; the default case skips them so
// that another handler may take them.
void CMainFrame::on_help_command(wxCommandEvent& event) {
    switch (event.GetId()) {
        case menu_id(cmd::HELP_TUTORIALS): g_help_system.show_topic(HELP_CONTEXT_TUTORIALS); break;
        case menu_id(cmd::HELP_TOPICS): g_help_system.show_topic(HELP_CONTEXT_TOPICS); break;
        case menu_id(cmd::HELP_KEYBOARD_SHORTCUTS): g_help_system.show_topic(HELP_CONTEXT_KEYBOARD_SHORTCUTS); break;
        case menu_id(cmd::HELP_SEARCH): g_help_system.search(); break;
        case menu_id(cmd::HELP_INDEX): g_help_system.show_index(); break;
        default: event.Skip(); break;
    }
}

// Offers a menu or tool bar command to the document manager under its original number. The copy
// carries the new id while the received event keeps its own, which the frame's handlers need if
// the command is passed on.
void CMainFrame::on_bridge_command(wxCommandEvent& event) {
    const int command = command_id(event.GetId());
    wxDocManager* manager = GetDocumentManager();
    // An id that command_id leaves unchanged is not a translated one, so there is nothing to
    // bridge and normal handling goes on.
    if (command == event.GetId() || !manager) {
        event.Skip();
        return;
    }
    wxCommandEvent original(event);
    original.SetId(command);
    // ProcessEventLocally does not pass the event on to parent windows or the application, so an
    // unhandled copy comes back here. Skip then lets the search continue with the received event.
    if (!manager->ProcessEventLocally(original)) event.Skip();
}

// Asks in this order: the document manager, then the unavailable list, then the frame's other
// update handlers. A listed command is therefore enabled as soon as a song window or document
// answers for it.
void CMainFrame::on_bridge_update(wxUpdateUIEvent& event) {
    const int command = command_id(event.GetId());
    wxDocManager* manager = GetDocumentManager();
    if (command != event.GetId() && manager) {
        wxUpdateUIEvent original(command);
        original.SetEventObject(event.GetEventObject());
        if (manager->ProcessEventLocally(original)) {
            // Only what the handler really set is copied. Copying an unset check or text would
            // overwrite the item's state with a default.
            if (original.GetSetEnabled()) event.Enable(original.GetEnabled());
            if (original.GetSetChecked()) event.Check(original.GetChecked());
            if (original.GetSetText()) event.SetText(original.GetText());
            return;
        }
    }
    // Returning without Skip ends the search here, so no later handler can enable the item again.
    if (is_unavailable_command(command)) {
        event.Enable(false);
        return;
    }
    event.Skip();
}

// The title is composed from the state at the moment of the call; nothing here watches the song.
// Code that changes the modified mark, the name or the current style has to call this again.
// Without an active song the texts stay empty and modified is false.
void CMainFrame::update_title() {
    CVorbelDoc* doc = wxGetApp().get_active_document();
    std::string song_title, style_name;
    bool modified = false;
    if (doc) {
        song_title = doc->GetTitle().utf8_string();
        modified = doc->IsModified();
        style_name = song_band_style_name_at_position(doc->get_song());
    }
    SetTitle(wxString::FromUTF8(compose_main_title(APPLICATION_TITLE, doc != nullptr, song_title, style_name, modified)));
}

// Compares the active document with the one remembered in the application, so moving between two
// windows of the same song does no work. A null document, when no song is active, skips the song
// hook but still refreshes the transport bar and the title.
void CMainFrame::on_child_frame_activate(bool activating) {
    if (!activating) return;
    CMainApp& app = wxGetApp();
    CVorbelDoc* doc = app.get_active_document();
    if (doc == app.m_last_active_doc) return;
    // The engine test below looks at the low byte alone: a state of 0x100 counts as stopped, 0x101
    // does not.
    app.m_last_active_doc = doc;
    // While a song plays its windows keep the engine's messages; they move only when stopped.
    if (doc && (song_engine_isr_state() & 0xFF) == 0 && g_shell_hooks.song_window_activated)
        g_shell_hooks.song_window_activated(doc);
    if (g_shell_hooks.update_transport_bar) g_shell_hooks.update_transport_bar();
    update_title();
}

// For these three keys wxGetKeyState reports whether the lock is on, not whether the key is held
// down. The order of the table fixes the panes: CAP in 1, NUM in 2, SCRL in 3.
void CMainFrame::update_key_indicators() {
    if (!m_status_bar) return;
    const std::pair<wxKeyCode, const char*> keys[] = {{WXK_CAPITAL, "CAP"}, {WXK_NUMLOCK, "NUM"}, {WXK_SCROLL, "SCRL"}};
    int pane = 1;
    for (const auto& [code, text] : keys) {
        const wxString shown = wxGetKeyState(code) ? text : "";
        // Writing only on a change spares the status bar a redraw on every tick.
        if (m_status_bar->GetStatusText(pane) != shown) m_status_bar->SetStatusText(shown, pane);
        ++pane;
    }
}

// A non-empty override hides the pane text without discarding it: with pane text "A" and override
// "B" the bar shows "B", and clearing the override brings "A" back. An empty override counts as
// none.
void CMainFrame::show_pane_text() {
    if (!m_status_bar) return;
    m_status_bar->SetStatusText(wxString::FromUTF8(m_status_override.empty() ? m_pane_text : m_status_override), 0);
}

// Reads the status bar itself rather than the stored strings, so text that something else wrote to
// pane 0 is returned as well. Empty without a status bar.
std::string CMainFrame::shown_pane_text() const {
    return m_status_bar ? m_status_bar->GetStatusText(0).utf8_string() : std::string();
}

// The text is stored even while an override covers it, and appears once the override is cleared.
void CMainFrame::set_pane_text(const std::string& text) {
    m_pane_text = text;
    show_pane_text();
}

void CMainFrame::clear_pane_text() {
    m_pane_text.clear();
    show_pane_text();
}

// Passing an empty string has the same effect as clear_status_override.
void CMainFrame::set_status_override(const std::string& text) {
    m_status_override = text;
    show_pane_text();
}

void CMainFrame::clear_status_override() {
    m_status_override.clear();
    show_pane_text();
}

bool CMainFrame::tile_side_by_side() {
    wxAuiNotebook* nb = GetNotebook();
    const int sel = nb->GetSelection();
    wxAuiTabCtrl* ctrl = nullptr;
    int idx = -1;
    // The tests depend on their order: GetPage needs a valid selection, and ctrl is set only once
    // FindTab succeeds. A page alone in its tab control has nothing to stand beside, so after two
    // pages have been split a second call returns false.
    if (sel == wxNOT_FOUND || !nb->FindTab(nb->GetPage(sel), &ctrl, &idx) || ctrl->GetPageCount() < 2) return false;
    nb->Split(sel, wxRIGHT);
    return true;
}
