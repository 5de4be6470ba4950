/*
 * Carries out the measures window's band, drum and musician style commands and binds them to their
 * menu ids. A command takes the song from the view, asks for a file, measure or style where it
 * needs one, and leaves the change itself to the song and document functions. The file dialogs for
 * band and drum styles can also load while they are open, through the callbacks of loader_for, so
 * the song may have changed by the time they return. The handlers check their own preconditions,
 * since they can be called without passing through the menu.
 */
#include "gui/measures/band_style_commands.h"

#include "gui/base/shell_services.h"
#include "gui/base/command_ids.h"
#include "core/base/CFilePath.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/shared_dialogs.h"
#include "core/document/band_style_loads.h"
#include "gui/document/CLoadStyleDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "core/fileio/style_files.h"
#include "core/song/CSong.h"
#include "core/song/style_tool_hooks.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"

#include <wx/menu.h>
#include <wx/window.h>

#include <string>
#include <vector>

namespace {

// Offered again as the file name in the next musician style dialog; empty until the first pick.
std::string g_last_musician_style_name;   // file name of the last pick, for this run

constexpr int NEW_BAND_STYLE_HELP_ID = 337;

// The folder from an earlier pick wins; the settings folder serves only while none is remembered.
std::string folder_or(const std::string& remembered, const std::string& setting) {
    return remembered.empty() ? setting : remembered;
}

void redraw(CMeasuresView& view) {
    if (view.canvas()) view.canvas()->on_song_changed();
}

void update_main_title() {
    shell_services().update_title();
}

// Loads the band style file as the view's command does, and says on the status bar what
// the load did besides placing it.
int load_band_style(CMeasuresView& view, const std::string& path, uint32_t target, const LOAD_STYLE_OPTIONS& options) {
    // Playback ends before the song's styles are changed under it.
    shell_services().stop_playback();
    std::vector<std::string> notes;
    const int loaded = load_band_style_into_song(*view.song(), path, target, options, &view, &notes);
    // With no notes the status pane keeps the text it has.
    if (!notes.empty()) shell_services().show_pane_text(band_style_load_status(notes));
    return loaded;
}

wxWindow* owner(CMeasuresView& view) { return view.GetFrame() ? view.GetFrame() : question_owner(); }

// The band style change in force at the song position and its band style, or null.
BAND_STYLE* band_style_in_force(CSong& song) {
    // Two steps can fail: there may be no change in force at the position, or its id may match no
    // band style. Both give null.
    const EVENT32* change = song.m_band_style_list.find_current(song.get_current_clocks(), EV_BAND_STYLE);
    return change ? song.find_band_style(event_id(*change)) : nullptr;
}

// Used to enable the menu item and again as the guard in the command; the tests run from the
// outside in, so a missing song or store just gives false.
bool has_band_styles(CMeasuresView& view) {
    CSong* song = view.song();
    return song && song->m_isr_song && song->m_isr_song->band_styles.count() > 0;
}

}  // namespace

// The callbacks keep a pointer to the view, so the loader must not outlive it. They ask the view
// for its song at each call, and redraw only when something was loaded.
STYLE_LOADER loader_for(CMeasuresView& view) {
    STYLE_LOADER loader;
    CMeasuresView* v = &view;
    loader.load_band = [v](const std::string& path, uint32_t position, const LOAD_STYLE_OPTIONS& options) {
        const int loaded = load_band_style(*v, path, position, options);
        if (loaded) redraw(*v);
        return loaded;
    };
    loader.load_drum = [v](const std::string& path, BAND_STYLE* band_style) {
        shell_services().stop_playback();
        const int loaded = load_drum_style_into_band_style(*v->song(), path, band_style, false, v);
        if (loaded) redraw(*v);
        return loaded;
    };
    loader.compose = [] { shell_services().compose_active_song(); };
    loader.stop = [] { shell_services().stop_playback(); };
    return loader;
}

void on_load_band_style(CMeasuresView& view) {
    CSong* song = view.song();
    if (!song) return;
    // Set up before the dialog opens, so that loads made while auditioning fall within its span;
    // finish is called after the final load.
    CBandStyleOrphanCleanup cleanup(*song);
    LOAD_STYLE_OPTIONS options;
    options.mode = g_settings_values.style_load_default_load_band_style_mode;
    options.enable_melody = g_settings_values.style_load_enable_melody;
    // This option comes from the song, while the others start from the user's settings.
    options.one_bass_track = static_cast<int32_t>(song->m_one_bass_track);
    options.tempo_from_style = g_settings_values.style_load_use_tempo_from_style;
    CTimeSigEventList& ts = song->m_time_sig_list;
    // Moves back to the start of the measure: a position halfway through a measure gives the clock
    // of its first beat.
    uint32_t target = ts.measure_start_at(song->get_current_clocks());
    // A selection overrides both defaults: the mode becomes splice, and the target is the measure
    // where the selection starts, not the one at the current position.
    if (song->has_selection()) {
        options.mode = LOAD_MODE_SPLICE;
        target = ts.measure_start_at(song->get_select_from());
    }
    const std::string path =
        choose_band_style_file(folder_or(g_last_band_style_folder, g_settings_values.band_style_path),
                               STYLE_FILE_FILTER, 2, owner(view), options, song, target, loader_for(view));
    load_band_style(view, path, target, options);
    // Finished before the redraw, so the canvas shows the styles as the cleanup leaves them.
    cleanup.finish();
    redraw(view);
    update_main_title();
}

void on_load_drum_style(CMeasuresView& view) {
    CSong* song = view.song();
    if (!song) return;
    // Looked up before the dialog, so the user is warned before choosing a file that would have
    // nowhere to go.
    BAND_STYLE* band_style = band_style_in_force(*song);
    if (!band_style) {
        warning_box("No band style was found to load the drum style into. First add a new band style then load a "
                    "drum style into the new band style.");
        return;
    }
    const std::string path =
        choose_drum_style_file(folder_or(g_last_drum_style_folder, g_settings_values.drum_style_path),
                               STYLE_FILE_FILTER, 2, owner(view), loader_for(view), band_style);
    if (path.empty()) return;
    // Auditioning may have changed the store: find the band style again.
    band_style = band_style_in_force(*song);
    // The final load does not pass through the loader's callback, so it stops playback and redraws
    // by itself.
    shell_services().stop_playback();
    if (load_drum_style_into_band_style(*song, path, band_style, false, &view)) redraw(view);
}

void on_load_musician_style(CMeasuresView& view) {
    CSong* song = view.song();
    if (!song) return;
    CFilePath file;
    if (!file.run_file_dialog(folder_or(g_last_musician_style_folder, g_settings_values.musician_style_path), "*.msty",
                              "msty", "Musician Styles (*.msty)|*.msty||", 0, FILE_DIALOG_OPEN_FLAGS, false,
                              g_last_musician_style_name))
        return;
    // Stored as soon as a file is picked, even if loading it then fails; Cancel keeps the earlier
    // name.
    g_last_musician_style_name = file.get_file_name();
    if (load_musician_style_into_song(*song, file.get_path(), &view)) redraw(view);
}

void on_new_band_style(CMeasuresView& view) {
    CSong* song = view.song();
    if (!song) return;
    // The index counts from 0 but the user sees numbers from 1, so index 4 is offered as measure
    // 5. The number goes on to the add call in that same form.
    int measure = song->m_time_sig_list.measure_at(song->get_current_clocks()) + 1;
    if (!enter_number(measure, "New Band Style", "Enter measure number", 1, last_placeable_measure(*song),
                      NEW_BAND_STYLE_HELP_ID))
        return;
    // The editor opens only when a style was really added and the view has a document to run the
    // command.
    if (add_new_band_style_at_measure(*song, measure))
        if (CVorbelDoc* doc = view.doc()) doc->run_command(cmd::EDIT_CURRENT_BAND_STYLE);
}

void on_assign_band_style(CMeasuresView& view) {
    CSong* song = view.song();
    if (!song || !has_band_styles(view)) return;
    shell_services().stop_playback();
    std::vector<std::string> names;
    // The names keep the order of the store, because the chosen position is used directly as an
    // index into it. Sorting this list would assign the wrong style.
    for (const BAND_STYLE& b : song->m_isr_song->band_styles) names.emplace_back(b.name);
    int selection = 0;
    // Without an installed chooser the command ends here, just as on Cancel.
    if (!g_style_tool_hooks.choose ||
        !g_style_tool_hooks.choose("Assign Band Style", "Select band style:", names, selection))
        return;
    // Checked while still signed: with 3 names only 0 to 2 pass, and a negative value never
    // reaches the unsigned cast.
    if (selection < 0 || selection >= static_cast<int>(names.size())) return;
    song->assign_band_style_to_measure(&song->m_isr_song->band_styles[static_cast<uint32_t>(selection)]);
}

void on_delete_current_band_style(CMeasuresView& view) {
    CSong* song = view.song();
    // The same test that enables the menu item, repeated for calls from the tool bar and the keys.
    if (!song || !has_current_measure_band_style(*song)) return;
    delete_current_band_style(*song, &view);
    redraw(view);
    update_main_title();
}

void bind_band_style_commands(CMeasuresView& view) {
    CMeasuresView* v = &view;
    struct COMMAND {
        int command;
        void (*run)(CMeasuresView&);
        // Null means the command needs nothing beyond a song.
        bool (*enabled)(CMeasuresView&);
    };
    const COMMAND commands[] = {
        {cmd::LOAD_BAND_STYLE, &on_load_band_style, nullptr},
        {cmd::LOAD_DRUM_STYLE, &on_load_drum_style, nullptr},
        {cmd::LOAD_MUSICIAN_STYLE, &on_load_musician_style, nullptr},
        {cmd::NEW_BAND_STYLE, &on_new_band_style, nullptr},
        {cmd::ASSIGN_BAND_STYLE, &on_assign_band_style, &has_band_styles},
        {cmd::DELETE_CURRENT_BAND_STYLE, &on_delete_current_band_style,
         [](CMeasuresView& w) { return w.song() && has_current_measure_band_style(*w.song()); }},
    };
    for (const COMMAND& c : commands) {
        const int id = menu_id(c.command);
        // The function pointer is captured by value, because the command table is local and gone
        // by the time an event arrives.
        v->Bind(wxEVT_MENU, [v, run = c.run](wxCommandEvent&) { run(*v); }, id);
        v->Bind(wxEVT_UPDATE_UI, [v, enabled = c.enabled](wxUpdateUIEvent& e) {
            // The song is tested first, so the command's own test runs only when there is one.
            e.Enable(v->song() && (!enabled || enabled(*v)));
        }, id);
    }
}

// The ids go through menu_id just as in bind_band_style_commands; an item added here also needs a
// row in the table there to do anything.
void append_band_style_items(wxMenu* menu) {
    // The keys are the chord sheet's own (Shift and a letter): as menu keys they would
    // take capital letters from every text field.
    menu->Append(menu_id(cmd::LOAD_BAND_STYLE), "Load &Band Style...");
    menu->Append(menu_id(cmd::LOAD_DRUM_STYLE), "Load &Drum Style...");
    menu->Append(menu_id(cmd::LOAD_MUSICIAN_STYLE), "Load Mus&ician Style...");
    menu->Append(menu_id(cmd::NEW_BAND_STYLE), "&New Band Style...");
    menu->Append(menu_id(cmd::ASSIGN_BAND_STYLE), "&Assign Existing Band Style to Measure...");
    // The underlined letter is t because D already belongs to Load Drum Style. A new item should
    // avoid B, D, I, N, A and T.
    menu->Append(menu_id(cmd::DELETE_CURRENT_BAND_STYLE), "Delete Curren&t Band Style");
}
