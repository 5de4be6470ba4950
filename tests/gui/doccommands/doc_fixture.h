#pragma once
// A new song document of 4/4 measures (480 clocks) at 120 beats per minute, the menu
// commands run on it as the menus run them, and the state its update handlers give.
#include "gui/app/CMainApp.h"
#include "gui/base/command_ids.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "controls2/controls2_fixture.h"   // Answering
#include "gui_test_support.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/doc_command_hooks.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>
#include <wx/testing.h>

#include <cstdlib>
#include <string>

struct MenuState {
    bool enabled = true;
    bool checked = false;
    wxString text;
};

class SongDocTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = wxDynamicCast(wxGetApp().doc_manager()->CreateDocument("", wxDOC_NEW), CVorbelDoc);
        ASSERT_NE(doc, nullptr);
        CSong& s = doc->song();
        s.m_time_sig_list.set_hold(false);
        s.m_time_sig_list.ensure_start_time_sig();
        s.m_tempo_list.ensure_default_tempo();
    }
    void TearDown() override {
        for (CVorbelDoc* d : opened_docs()) {
            d->Modify(false);
            wxGetApp().doc_manager()->CloseDocument(d, true);
        }
        g_settings_values = saved_settings;
        g_doc_command_hooks = saved_hooks;
        set_ask_save_path_hook({});
    }
    static std::vector<CVorbelDoc*> opened_docs() {
        std::vector<CVorbelDoc*> docs;
        wxGetApp().collect_open_documents(docs);
        return docs;
    }
    CSong& song() { return doc->song(); }

    MenuState state(int command) {
        wxUpdateUIEvent event(menu_id(command));
        event.SetEventObject(doc);
        doc->ProcessEvent(event);
        MenuState s;
        if (event.GetSetEnabled()) s.enabled = event.GetEnabled();
        if (event.GetSetChecked()) s.checked = event.GetChecked();
        if (event.GetSetText()) s.text = event.GetText();
        return s;
    }
    void run(int command) {
        wxCommandEvent event(wxEVT_MENU, menu_id(command));
        doc->ProcessEvent(event);
    }

    CVorbelDoc* doc = nullptr;
    SETTINGS_VALUES saved_settings = g_settings_values;
    DOC_COMMAND_HOOKS saved_hooks = g_doc_command_hooks;
};

// The dialog's picture when pictures are kept (a dialog under wxTEST_DIALOG is not shown
// by itself).
inline void keep_dialog_shot(wxWindow* dlg, const std::string& name) {
    if (!std::getenv("VORBEL_SCREENSHOT_DIR")) return;
    dlg->Show();
    gui_test::keep_window_shot(dlg, name);
}
