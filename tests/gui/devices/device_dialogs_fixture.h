/*
 * Runs the program's real dialogs against global device tables and scripts what the user would do.
 * A test queues replies in answers and calls run_dialog, which turns its body into an expectation
 * on a modal hook, adds one for each nested dialog and sends the menu event. Message boxes raised
 * on the way go through answer, which logs the text and hands back the next reply. The folder,
 * tables and hooks are process-wide, so SetUp replaces them and TearDown puts them back or clears
 * them; a derived fixture must call DeviceDialogs::SetUp before it adds devices.
 */
#pragma once
// What the device dialog tests share: a devices folder with a small catalogue, empty
// tables, the message boxes answered from a queue and recorded, and helpers that
// drive lists and buttons.
#include "gui/app/CMainFrame.h"
#include "core/base/app_services.h"
#include "core/base/message_boxes.h"
#include "common/test_support.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CTemplateDialog.h"
#include "gui_test_support.h"
#include "core/midi/device_files.h"
#include "core/midi/port_channel_map.h"
#include "core/midi/style_patches.h"

#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace devices_test {

using gui_test::Answering;
using Names = std::vector<std::string>;

// Tests rely on these entries: bank 16384 with program 8 selects Room of Kit B, whose notes 36 and
// 38 are Kick and Snare, and Organ A is program 1.
inline const char* const CATALOGUE =
    "[Devices]\n"
    "Synth A,0,0\n"
    "Kit B,0,1\n"
    "Synth C,4,0\n"
    "\n"
    "[Synth A]\n"
    "0,0,0,0,Piano A\n"
    "0,1,0,0,Organ A\n"
    "\n"
    "[Kit B]\n"
    "{Room,16384,8}\n"
    "36,0,Kick\n"
    "38,0,Snare\n"
    "\n"
    "[Synth C]\n"
    "16384,0,0,0,Piano C\n";

inline Names rows(const wxListBox* list) {
    Names out;
    for (unsigned i = 0; i < list->GetCount(); ++i) out.push_back(list->GetString(i).utf8_string());
    return out;
}

inline std::vector<int> selected(const wxListBox* list) {
    wxArrayInt r;
    list->GetSelections(r);
    return {r.begin(), r.end()};
}

// The size check must come first, because the unsigned subtraction would wrap when end is the
// longer string.
inline bool ends_with(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

inline void press(CTemplateDialog* dlg, int id) { dlg->item<CShadedButton>(id)->click(); }

// Sends a list's selection change as a user's click does.
inline void choose_row(wxListBox* list, int row) {
    // SetSelection raises no event, so without the command below the dialog's handler would not
    // run.
    list->SetSelection(row);
    gui_test::send_command(list, wxEVT_LISTBOX, row);
}

inline wxTextCtrl* field(CTemplateDialog* dlg, int id) { return dlg->item<wxTextCtrl>(id); }
inline std::string label(CTemplateDialog* dlg, int id) { return dlg->find_item(id)->GetLabel().utf8_string(); }

// Counts the beeps while it lives.
class Beeps {
public:
    // The handler captures this, so it must not outlive the object; count is declared before
    // m_previous and is therefore zero before the handler is installed.
    Beeps() : m_previous(set_app_service_handlers({{}, [this] { ++count; }})) {}
    ~Beeps() { set_app_service_handlers(m_previous); }
    int count = 0;

private:
    AppServiceHandlers m_previous;
};

template <class EDITOR>
Answering<EDITOR> editor_answer(std::function<void(EDITOR*)> body, int end) {
    // Both values are captured by copy, since the answer runs after this function has returned.
    return Answering<EDITOR>([body, end](EDITOR* dlg) {
        dlg->Show();
        body(dlg);
        press(dlg, end);
        return dlg->GetReturnCode();
    });
}


class DeviceDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = g_devices_folder;
        set_devices_folder(dir.path().string());
        test::write_file(dir / "master.ini", CATALOGUE);
        reset_tables();
        m_hooks = set_ui_hooks({[this](BoxKind, const std::string& text) { return answer(text); },
                                [this](const std::string& text, int) { return answer(text); }, {}, {}});
    }
    void TearDown() override {
        // The hooks capture this fixture, so they have to go before it is destroyed.
        set_ui_hooks(m_hooks);
        reset_tables();
        set_devices_folder(m_folder);
    }
    static void reset_tables() {
        free_device_tables();
        clear_port_channel_map();
        g_style_patch_table.release();
    }
    int answer(const std::string& text) {
        boxes.push_back(text);
        // With the queue empty each further box gets IDOK: after answers = {IDYES}, a second box
        // returns IDOK.
        if (answers.empty()) return IDOK;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    // Adds catalogue devices without the dialog.
    void have(const Names& names) {
        for (const std::string& name : names) {
            // A fresh handle starts each search at the top of the file, so names need not follow
            // the catalogue's order.
            std::FILE* f = std::fopen(g_master_file_path.c_str(), "r");
            ASSERT_TRUE(add_device_from_master(f, name));
            std::fclose(f);
        }
        validate_port_channel_map();
    }
    // Runs the menu command; `body` works in its dialog, then `end` closes it. The
    // dialogs it opens meanwhile are answered by `more`, in order.
    template <class DLG>
    void run_dialog(int command, const std::function<void(DLG*)>& body, int end,
                    std::initializer_list<const wxModalExpectation*> more = {}) {
        const Answering<DLG> main([&](DLG* dlg) {
            body(dlg);
            press(dlg, end);
            return dlg->GetReturnCode();
        });
        wxTestingModalHook hook(__FILE__, __LINE__, __func__);
        // Expectations are met in the order they are added, and the main dialog opens before those
        // it opens itself.
        hook.AddExpectation(main);
        for (const wxModalExpectation* e : more) hook.AddExpectation(*e);
        run_menu(command);
        // The hook's destructor does not report dialogs that never opened, so this call is needed.
        hook.CheckUnmetExpectations();
    }
    static void run_menu(int command) {
        wxCommandEvent event(wxEVT_MENU, menu_id(command));
        g_main_frame->ProcessWindowEvent(event);
    }

    test::TempDir dir;
    std::deque<int> answers;
    Names boxes;

private:
    std::string m_folder;
    UiHooks m_hooks;
};

}  // namespace devices_test
