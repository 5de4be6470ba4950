#pragma once
// The first song of the main road: "Normal" from File New, in its tracks window, made
// active, with looping off. Shared by the loopback and the JACK main-road tests and
// the tests that compose it.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/base/settings_values.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "core/song/CSong.h"

#include <wx/choicdlg.h>

inline CVorbelDoc* open_normal_song() {
    CMainApp& app = wxGetApp();
    gui_test::Answering<wxSingleChoiceDialog> normal([](wxSingleChoiceDialog* d) {
        d->SetSelection(4);   // "Normal"
        return wxID_OK;
    });
    wxTEST_DIALOG(app.on_file_new(), normal);
    CVorbelDoc* doc = app.get_active_document();
    if (!doc) return nullptr;
    gui_test::settle_song_windows(doc);   // its chord sheet opened, the tracks window in front again
    doc->song().m_looping_disabled = 1;
    g_main_frame->Raise();
    return doc;
}

// Compose from the menu, without the replay that may follow it.
inline void compose_from_menu(CVorbelDoc* doc) {
    const int replay = g_settings_values.composer_replay_after_compose;
    g_settings_values.composer_replay_after_compose = 0;
    wxCommandEvent compose(wxEVT_MENU, menu_id(cmd::COMPOSE));
    doc->ProcessEvent(compose);
    g_settings_values.composer_replay_after_compose = replay;
}
