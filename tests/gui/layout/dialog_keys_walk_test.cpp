// The keys of every dialog, typed on the display's keyboard: Space ticks the check box or
// radio button that has the focus and leaves the song alone. The keyboard starts in a file dialog's name box with the
// name selected, and in a dialog's first text field with its text selected, so that what
// is typed replaces it.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/CHelpSystem.h"
#include "gui/base/command_ids.h"
#include "gui/controls/CFileDialog_Ex.h"
#include "gui/controls/CTemplateDialog.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/document/CLoadStyleDlg.h"
#include "gui/document/CQuantizeDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "core/base/CFilePath.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "gui_test_support.h"
#include "help_dialogs.h"
#include "layout_check.h"
#include "one_song_test.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/html/htmlwin.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace layout_test;

namespace {

constexpr int SHOWN_MS = 3000;   // a window shows, takes the keyboard or closes within this
constexpr int TOGGLE_MS = 1000;  // GTK ticks a box at the key's release, or a moment after the press
constexpr int FAULTS_SHOWN = 5;  // a walk stops after this many faults: one fault tends to repeat everywhere

// A song to play, for a Space that goes astray.
class DialogKeys : public OneSongTest {};

int faults() {
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int n = 0;
    for (int i = 0; i < result->total_part_count(); ++i) n += result->GetTestPartResult(i).failed();
    return n;
}

// Shows the dialog and waits until the display's keyboard reaches it.
bool take_keyboard(wxTopLevelWindow* window) {
    window->Show();
    window->Raise();
    if (!gui_test::pump_until([&] { return window->IsShownOnScreen(); }, SHOWN_MS)) return false;
    // Without a window manager the keyboard follows the pointer.
    wxUIActionSimulator().MouseMove(window->GetScreenRect().GetPosition() + wxPoint(4, 4));
    return gui_test::pump_until([&] { return gui_test::has_keyboard(window); }, SHOWN_MS) || gui_test::activate(window);
}

void collect(wxWindow* w, std::vector<wxWindow*>& out, const std::function<bool(wxWindow*)>& wanted) {
    for (wxWindow* child : w->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled()) continue;
        if (wanted(child)) out.push_back(child);
        else collect(child, out, wanted);
    }
}

// The value Space changes: a box's tick, a radio button's choice.
bool ticked(wxWindow* w) {
    if (auto* box = dynamic_cast<wxCheckBox*>(w)) return box->GetValue();
    return static_cast<wxRadioButton*>(w)->GetValue();
}

// While the dialog of the class runs modal (opened by `open`), `drive` acts on it with
// the display's keys and returns what went wrong, or empty; the run always ends.
template <class DLG>
std::string while_modal(const std::function<void()>& open, const std::function<std::string(DLG*)>& drive) {
    return gui_test::in_modal_dialog(open, nullptr, [&](wxDialog* d) {
        auto* dlg = dynamic_cast<DLG*>(d);
        return dlg ? drive(dlg) : std::string("another dialog opened");
    });
}

// What is wrong with the text field where the keyboard starts, or empty.
std::string starts_selected(wxTextEntry* entry, wxWindow* field) {
    if (!focus_is_in(field)) {
        wxWindow* f = wxWindow::FindFocus();
        return "the keyboard is in " + (f ? wxString(f->GetClassInfo()->GetClassName()).utf8_string() : std::string("nothing"));
    }
    long from = 0, to = 0;
    entry->GetSelection(&from, &to);
    if (from != 0 || to != entry->GetLastPosition())
        return "selected " + std::to_string(from) + ".." + std::to_string(to) + " of \"" + entry->GetValue().utf8_string() + "\"";
    return {};
}

void menu_command(int command) {
    wxCommandEvent event(wxEVT_MENU, menu_id(command));
    g_main_frame->ProcessWindowEvent(event);
}

}  // namespace

TEST_F(DialogKeys, SpaceTicksEveryCheckBoxAndRadioButtonAndPlaysNothing) {
    if (std::getenv("GDK_DPI_SCALE")) GTEST_SKIP() << "keys do not change with the font";
    wxUIActionSimulator sim;
    int toggled = 0;
    for (const REGISTERED_TEMPLATE& r : registered_templates()) {
        if (faults() >= FAULTS_SHOWN) break;
        const DIALOG_TEMPLATE t = r.get();
        const std::string name = template_name(r, t);
        auto* dlg = new CTemplateDialog(wxTheApp->GetTopWindow(), t);
        ASSERT_TRUE(dlg->create());
        std::vector<wxWindow*> boxes;
        collect(dlg, boxes, [](wxWindow* w) { return dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxRadioButton*>(w); });
        if (!boxes.empty() && !take_keyboard(dlg)) ADD_FAILURE() << name << " takes no keyboard";
        else
            for (wxWindow* box : boxes) {
                if (faults() >= FAULTS_SHOWN) break;
                const std::string what = name + ", " + wxString(box->GetClassInfo()->GetClassName()).utf8_string() + " \"" +
                                         box->GetLabel().utf8_string() + "\"";
                const bool was = ticked(box);
                if (dynamic_cast<wxRadioButton*>(box) && was) continue;   // Space chooses; it never unchooses
                box->SetFocus();
                if (!gui_test::pump_until([&] { return focus_is_in(box); }, SHOWN_MS)) {
                    ADD_FAILURE() << what << " takes no focus";
                    continue;
                }
                sim.Char(' ');
                EXPECT_TRUE(gui_test::pump_until([&] { return ticked(box) != was; }, TOGGLE_MS)) << what;
                gui_test::pump_until_idle();
                EXPECT_FALSE(transport_moved()) << what;
                doc->song().stop_if_playing();
                ++toggled;
            }
        dlg->Destroy();
        gui_test::pump_until_idle();
    }
    std::printf("check boxes and radio buttons typed into: %d\n", toggled);
    EXPECT_GT(toggled, 50);
}

// The other controls of a dialog that GTK gives Space to get the key.
TEST_F(DialogKeys, SpaceReachesEveryOtherControlOfADialogThatTakesIt) {
    if (std::getenv("GDK_DPI_SCALE")) GTEST_SKIP() << "keys do not change with the font";
    struct ROW {
        const char* kind;
        std::function<wxWindow*(wxWindow*)> make;
    };
    const ROW rows[] = {
        {"drop list", [](wxWindow* p) { return new wxChoice(p, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, std::array<wxString, 2>{"a", "b"}.data()); }},
        {"slider", [](wxWindow* p) { return new wxSlider(p, wxID_ANY, 5, 0, 10); }},
        {"spin arrows", [](wxWindow* p) { return new wxSpinButton(p, wxID_ANY); }},
        {"tree", [](wxWindow* p) {
             auto* tree = new wxTreeCtrl(p, wxID_ANY, wxDefaultPosition, wxSize(120, 80));
             tree->SelectItem(tree->AppendItem(tree->AddRoot("root"), "row"));
             return tree;
         }},
    };
    for (const ROW& row : rows) {
        auto* dlg = new wxDialog(wxTheApp->GetTopWindow(), wxID_ANY, "Space");
        wxWindow* control = row.make(dlg);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(control, wxSizerFlags().Expand().Border());
        dlg->SetSizerAndFit(sizer);
        int spaces = 0;
        // The control's own key handling; the play key never gets here.
        control->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& e) {
            spaces += e.GetKeyCode() == WXK_SPACE;
            e.Skip();
        });
        ASSERT_TRUE(take_keyboard(dlg)) << row.kind;
        control->SetFocus();
        ASSERT_TRUE(gui_test::pump_until([&] { return focus_is_in(control); }, SHOWN_MS)) << row.kind;
        wxUIActionSimulator().Char(' ');
        EXPECT_TRUE(gui_test::pump_until([&] { return spaces > 0; }, TOGGLE_MS)) << row.kind;
        gui_test::pump_until_idle();
        EXPECT_FALSE(transport_moved()) << row.kind;
        doc->song().stop_if_playing();
        gui_test::key(WXK_ESCAPE);   // the drop list's popup closes
        gui_test::menus_closed();
        dlg->Destroy();
        gui_test::pump_until_idle();
    }
}

TEST(DialogKeysText, EveryFileDialogOpensWithTheNameBoxFocusedAndItsNameSelected) {
    if (std::getenv("GDK_DPI_SCALE")) GTEST_SKIP() << "keys do not change with the font";
    gui_test::RealDialogs real;
    wxWindow* top = wxTheApp->GetTopWindow();
    struct ROW {
        const char* kind;
        std::function<std::unique_ptr<CFileDialog_Ex>()> make;
    };
    const ROW rows[] = {
        {"Open", [&] { return std::make_unique<CFileDialog_Ex>(true, "cmp", "Song.cmp", FILE_DIALOG_OPEN_FLAGS, "Songs (*.cmp)|*.cmp||", top); }},
        {"Save As", [&] { return std::make_unique<CFileDialog_Ex>(false, "mid", "Song.mid", FILE_DIALOG_SAVE_FLAGS, "MIDI Files (*.mid)|*.mid||", top); }},
        {"Load Band Style", [&]() -> std::unique_ptr<CFileDialog_Ex> {
             return std::make_unique<CLoadStyleDlg>(true, "bsty", "Pop.bsty", "", "Band Styles (*.bsty)|*.bsty||", 0, top,
                                                    LOAD_STYLE_OPTIONS{}, false, FILE_DIALOG_OPEN_FLAGS);
         }},
    };
    for (const ROW& row : rows) {
        std::unique_ptr<CFileDialog_Ex> dlg = row.make();
        const std::string fault = while_modal<CFileDialog_Ex>([&] { dlg->DoModal(); }, [](CFileDialog_Ex* d) {
            if (std::string wrong = starts_selected(d->name_edit(), d->name_edit()); !wrong.empty()) return wrong;
            gui_test::type_keys("abc", 20);
            gui_test::pump_until([&] { return d->name_edit()->GetValue() == "abc"; }, SHOWN_MS);
            const std::string typed = d->name_edit()->GetValue().utf8_string();
            return typed == "abc" ? std::string() : "typing abc made \"" + typed + "\"";
        });
        EXPECT_EQ(fault, "") << row.kind;
        gui_test::pump_until_idle();
    }
}

// File > Save As on a new song: the name typed and Enter save the song under that name.
TEST(DialogKeysText, SaveAsTakesTheNameTypedAndEnter) {
    if (std::getenv("GDK_DPI_SCALE")) GTEST_SKIP() << "keys do not change with the font";
    gui_test::RealDialogs real;
    CVorbelDoc* doc = wxGetApp().new_empty_song();
    ASSERT_NE(doc, nullptr);
    gui_test::settle_song_windows(doc);
    const std::string fault = while_modal<CFileDialog_Ex>([] { menu_command(cmd::FILE_SAVE_AS); }, [](CFileDialog_Ex* d) {
        if (std::string wrong = starts_selected(d->name_edit(), d->name_edit()); !wrong.empty()) return wrong;
        gui_test::type_keys("My Tune\r", 20);
        gui_test::pump_until([&] { return !d->IsModal(); }, SHOWN_MS);
        return d->IsModal() ? "Enter took no name: \"" + d->name_edit()->GetValue().utf8_string() + "\"" : std::string();
    });
    EXPECT_EQ(fault, "");
    EXPECT_EQ(std::filesystem::path(doc->GetFilename().utf8_string()).filename(), "My Tune.cmp");
    doc->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
    gui_test::pump_until_idle();
}

// Song Information and Punch/Loop open with their first text selected: what is typed replaces it.
TEST(DialogKeysText, ADialogsFirstTextFieldOpensWithItsTextSelected) {
    if (std::getenv("GDK_DPI_SCALE")) GTEST_SKIP() << "keys do not change with the font";
    gui_test::RealDialogs real;
    CVorbelDoc* doc = wxGetApp().new_empty_song();
    ASSERT_NE(doc, nullptr);
    gui_test::settle_song_windows(doc);
    ASSERT_FALSE(doc->song().m_title.empty());
    std::string fault = while_modal<CTemplateDialog>([] { menu_command(cmd::SONG_INFORMATION); }, [](CTemplateDialog* d) {
        wxWindow* focus = wxWindow::FindFocus();
        auto* title = dynamic_cast<wxTextCtrl*>(focus);
        if (!title) return std::string("the keyboard is in no text field");
        if (std::string wrong = starts_selected(title, title); !wrong.empty()) return wrong;
        gui_test::type_keys("My Tune\r", 20);
        gui_test::pump_until([&] { return !d->IsModal(); }, SHOWN_MS);
        return std::string();
    });
    EXPECT_EQ(fault, "") << "Song Information";
    EXPECT_EQ(doc->song().m_title, "My Tune");

    fault = while_modal<CTemplateDialog>([] { menu_command(cmd::PUNCH_LOOP_RECORDING_SETTINGS); }, [](CTemplateDialog* d) {
        auto* time = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
        if (!time || !dynamic_cast<CValueEdit*>(time->GetParent())) return std::string("the keyboard is in no time field");
        if (std::string wrong = starts_selected(time, time); !wrong.empty()) return wrong;
        gui_test::type_keys("3", 20);
        gui_test::pump_until([&] { return time->GetValue() == "3"; }, SHOWN_MS);
        const std::string typed = time->GetValue().utf8_string();
        d->EndModal(wxID_CANCEL);
        return typed == "3" ? std::string() : "typing 3 made \"" + typed + "\"";
    });
    EXPECT_EQ(fault, "") << "Punch/Loop";
    doc->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
    gui_test::pump_until_idle();
}

namespace {

using gui_test::help_viewer;

// How a user asks a dialog for help: its Help button, or F1.
enum ASKED_BY { HELP_BUTTON, F1_KEY };

// What goes wrong when the dialog's Help button is clicked, or F1 typed in it, and Escape
// pressed in the viewer: the viewer opens over the dialog with the keyboard and closes on
// Escape, and the dialog stays modal, shown and answering its own keys.
std::string help_then_escape(wxDialog* dlg, ASKED_BY asked_by = HELP_BUTTON) {
    wxWindow* help = dlg->FindWindow(HELP_BUTTON_ID);
    if (!help) help = dlg->FindWindow(wxID_HELP);
    if (!help) return "no Help button";
    std::string fault;
    // The Escape is typed and the viewer's loop left to take it, as it takes a user's: the
    // viewer ends inside that loop. A viewer still open later is closed from outside.
    std::unique_ptr<gui_test::Later> unstick;
    gui_test::WhenUp in_viewer(help_viewer, [&](wxTopLevelWindow* viewer) {
        if (viewer->GetParent() != dlg) fault = "the viewer is not over the dialog";
        // Without a window manager the keyboard follows the pointer.
        wxUIActionSimulator().MouseMove(viewer->GetScreenRect().GetPosition() + wxPoint(8, 8));
        if (!gui_test::pump_until([&] { return gui_test::has_keyboard(viewer); }, SHOWN_MS) &&
            !gui_test::activate(viewer))
            fault = "the viewer takes no keyboard";
        gui_test::display_caught_up();
        wxUIActionSimulator().Char(WXK_ESCAPE);
        unstick = std::make_unique<gui_test::Later>(
            [&] {
                if (!g_help_system.is_open()) return;
                if (fault.empty()) fault = "Escape left the viewer open";
                g_help_system.close_all();
            },
            gui_test::scaled_ms(SHOWN_MS));
    });
    if (asked_by == HELP_BUTTON) {
        if (!gui_test::click_at(help, wxPoint(help->GetSize().x / 2, help->GetSize().y / 2))) return "the click reached no Help button";
    } else {
        gui_test::act_until([] { wxUIActionSimulator().Char(WXK_F1); }, [&] { return in_viewer.ran(); }, SHOWN_MS);
    }
    gui_test::pump_until([&] { return in_viewer.ran() && !g_help_system.is_open(); }, 2 * SHOWN_MS);
    in_viewer.Stop();
    if (!in_viewer.ran()) return "Help opened no viewer";
    gui_test::display_caught_up();
    if (!dlg->IsModal()) return "Escape in the viewer ended the dialog";
    if (!dlg->IsShownOnScreen()) return "Escape in the viewer hid the dialog";
    if (!fault.empty()) return fault;
    // The dialog answers: its own Escape ends it.
    wxUIActionSimulator().MouseMove(dlg->GetScreenRect().GetPosition() + wxPoint(4, 4));
    if (!gui_test::pump_until([&] { return gui_test::has_keyboard(dlg); }, SHOWN_MS) && !gui_test::activate(dlg))
        return "the dialog takes no keyboard after the viewer";
    wxUIActionSimulator().Char(WXK_ESCAPE);
    return gui_test::pump_until([&] { return !dlg->IsModal(); }, SHOWN_MS) ? std::string()
                                                                                               : "the dialog answers no key after the viewer";
}

}  // namespace

// Help in a dialog, by its Help button or F1, then Escape in the viewer: only the viewer
// closes, and every dialog opens again afterwards. One case per dialog and way, the dialog
// opened by its command.
class DialogHelp : public DialogKeys, public ::testing::WithParamInterface<std::tuple<HELP_DIALOG, ASKED_BY>> {};

TEST_P(DialogHelp, EscapeInTheHelpViewerClosesTheViewerOnly) {
    if (std::getenv("GDK_DPI_SCALE")) GTEST_SKIP() << "keys do not change with the font";
    gui_test::RealDialogs real;
    const auto [row, asked_by] = GetParam();
    const std::string fault = while_modal<wxDialog>([row = row] { menu_command(row.command); },
                                                    [asked_by = asked_by](wxDialog* d) { return help_then_escape(d, asked_by); });
    EXPECT_EQ(fault, "");
    g_help_system.close_all();
    gui_test::pump_until_idle();
    EXPECT_EQ(gui_test::newest_modal_dialog(), nullptr) << "a dialog was left modal";
}

INSTANTIATE_TEST_SUITE_P(Dialog, DialogHelp, ::testing::Combine(::testing::ValuesIn(HELP_DIALOGS), ::testing::Values(HELP_BUTTON, F1_KEY)),
                         [](const ::testing::TestParamInfo<std::tuple<HELP_DIALOG, ASKED_BY>>& info) {
                             return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == F1_KEY ? "_F1" : "_HelpButton");
                         });

// A quit ends every box with its close: a dialog closed while its help viewer is up takes the
// viewer along, and its run returns.
TEST_F(DialogKeys, ADialogClosedUnderItsHelpViewerEndsWithIt) {
    gui_test::RealDialogs real;
    const std::string fault = while_modal<wxDialog>([] { menu_command(cmd::QUANTIZE); }, [](wxDialog* dlg) {
        wxWindow* help = dlg->FindWindow(HELP_BUTTON_ID);
        if (!help) return std::string("no Help button");
        gui_test::WhenUp in_viewer(help_viewer, [dlg](wxTopLevelWindow*) { dlg->Close(); });
        if (!gui_test::click_at(help, wxPoint(help->GetSize().x / 2, help->GetSize().y / 2)))
            return std::string("the click reached no Help button");
        if (!in_viewer.ran()) return std::string("Help opened no viewer");
        gui_test::pump_until_idle();
        if (g_help_system.is_open()) return std::string("the viewer stayed open");
        return std::string(dlg->IsModal() ? "the dialog still runs" : "");
    });
    EXPECT_EQ(fault, "");
    g_help_system.close_all();
    gui_test::pump_until_idle();
}

// The same in a dialog opened by a dialog: Event Filter over Quantize.
TEST_F(DialogKeys, EscapeInTheHelpViewerOfADialogOverADialogClosesTheViewerOnly) {
    if (std::getenv("GDK_DPI_SCALE")) GTEST_SKIP() << "keys do not change with the font";
    gui_test::RealDialogs real;
    std::string inner_fault = "no Event Filter opened";
    const std::string fault = while_modal<wxDialog>([] { menu_command(cmd::QUANTIZE); }, [&](wxDialog* quantize) {
        auto* use = dynamic_cast<wxCheckBox*>(quantize->FindWindow(QU_USE_FILTER_ID));
        wxWindow* edit = quantize->FindWindow(QU_EDIT_FILTER_ID);
        if (!use || !edit) return std::string("no event filter controls");
        if (!use->GetValue()) gui_test::click_at(use, wxPoint(8, use->GetSize().y / 2));
        if (!gui_test::pump_until([&] { return edit->IsEnabled(); }, SHOWN_MS)) return std::string("the filter's button stays off");
        gui_test::WhenUp in_filter(
            [quantize]() -> wxTopLevelWindow* {
                for (wxWindow* w : wxTopLevelWindows)
                    if (auto* d = dynamic_cast<wxDialog*>(w); d && d != quantize && d->IsModal() && d->IsShownOnScreen()) return d;
                return nullptr;
            },
            [&](wxTopLevelWindow* window) {
                auto* filter = static_cast<wxDialog*>(window);
                wxUIActionSimulator().MouseMove(filter->GetScreenRect().GetPosition() + wxPoint(4, 4));
                if (!gui_test::pump_until([&] { return gui_test::has_keyboard(filter); }, SHOWN_MS) &&
                    !gui_test::activate(filter))
                    inner_fault = "Event Filter takes no keyboard";
                else
                    inner_fault = help_then_escape(filter);
                if (filter->IsModal()) filter->EndModal(wxID_CANCEL);
            });
        if (!gui_test::click_at(edit, wxPoint(edit->GetSize().x / 2, edit->GetSize().y / 2))) return std::string("the click reached no button");
        gui_test::pump_until([&] { return in_filter.ran(); }, SHOWN_MS);
        in_filter.Stop();
        gui_test::display_caught_up();
        return std::string(quantize->IsModal() && quantize->IsShownOnScreen() ? "" : "Quantize went with Event Filter");
    });
    EXPECT_EQ(inner_fault, "");
    EXPECT_EQ(fault, "");
    g_help_system.close_all();
    gui_test::pump_until_idle();
}
