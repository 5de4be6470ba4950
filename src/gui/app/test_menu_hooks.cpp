/*
 * Gives the test menu its access to the application through lambdas stored in g_test_menu_hooks.
 * They look up the application and frame when called, so installing them needs no main window yet.
 */
#include "gui/app/test_menu_hooks.h"

#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/shell_startup.h"
#include "gui/app/view_window_commands.h"
#include "core/base/CAppSettings.h"
#include "core/base/data_folders.h"
#include "core/base/settings_values.h"
#include "gui/base/command_ids.h"
#include "gui/measures/measures_test_menu.h"

#include <wx/event.h>

void install_test_menu_hooks() {
    g_test_menu_hooks.save_settings = [] { return wxGetApp().save_settings(true); };
    g_test_menu_hooks.reload_settings = [] {
        wxGetApp().settings().load(g_config_folder + CAppSettings::FILE_NAME);
        send_isr_settings();
    };
    g_test_menu_hooks.show_tracks_and_tile = [](int percent) {
        CMainFrame* frame = wxGetApp().main_frame();
        if (!frame) return;
        const int saved_flag = g_tile_without_asking;
        const int saved_percent = g_settings_values.tracks_view_auto_tile_vertical_pct;
        g_tile_without_asking = 1;
        g_settings_values.tracks_view_auto_tile_vertical_pct = percent;
        // The events are handled before ProcessWindowEvent returns, so both commands run while the
        // temporary flag and percentage are in force.
        for (int command : {cmd::VIEW_TRACKS, cmd::TILE_TRACKS_AND_MEASURES}) {
            wxCommandEvent event(wxEVT_MENU, menu_id(command));
            event.SetEventObject(frame);
            frame->ProcessWindowEvent(event);
        }
        // Tiling clears the flag itself, but only when it runs; restoring it here covers a tile
        // that never started.
        g_tile_without_asking = saved_flag;
        g_settings_values.tracks_view_auto_tile_vertical_pct = saved_percent;
    };
}
