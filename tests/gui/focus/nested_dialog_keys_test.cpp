// A dialog opened over a dialog takes the keys at once: Split Range over MIDI To Style,
// opened with real clicks (Advanced >>, a range, Split), takes the digits typed into its
// count, Tab moves on in it, and Enter confirms what was typed; so does every other dialog
// a dialog's button opens, and a message box over a dialog answers Enter with its default
// and gives the keys back.
#include "focus_support.h"

#include "core/base/settings_values.h"
#include "core/midi/device_files.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "gui/base/window_placement.h"
#include "gui/controls/CReportListCtrl.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/COwnerDrawButton.h"
#include "gui/document/CMidiToStyleDlg.h"
#include "gui/document/CMidiToStyleRangeDlgs.h"
#include "gui/document/CQuantizeDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/midi/CConfigureDevicesDlg.h"
#include "gui/midi/CConfigureStylePatchesDlg.h"
#include "gui/midi/CMetronomeSettingsDlg.h"
#include "gui/midi/CMidiDevicesDlg.h"

#include <wx/anybutton.h>
#include <wx/filefn.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <wx/uiaction.h>

#include <dlfcn.h>

#include <functional>

namespace {

template <class DIALOG>
DIALOG* shown_dialog() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<DIALOG*>(w); dialog && dialog->IsShown()) return dialog;
    return nullptr;
}

// The widget that has the focus inside the top-level window, as GTK knows it.
void* gtk_focus(wxWindow* top) {
    static auto get_focus = reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
    return get_focus && top->GetHandle() ? get_focus(top->GetHandle()) : nullptr;
}

wxPoint middle(wxWindow* w) { return wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2); }

class NestedDialogKeys : public ::testing::Test {
protected:
    void SetUp() override {
        doc = wxGetApp().new_empty_song();
        ASSERT_NE(doc, nullptr);
        gui_test::settle_song_windows(doc);
        CSongTrack& t = *doc->song().m_tracks.get_at(0);
        t.m_kind = TRACK_KIND_MIDI;
        t.m_name = "Piano";
        for (std::uint32_t c = 0; c < 8 * 480; c += 120) t.m_event_list.append_event(c, EV_NOTE_ON, 48, 100, 60);
        t.m_event_list.fix_end_of_track();
        doc->song().set_selection(0, 8 * 480 - 1, false, nullptr);
        g_settings_values.dont_show_midi_to_style_reference_chord = 1;
        g_settings_values.midi_to_style_dlg_always_start_advanced = 0;
        CMidiToStyleDlg::s_split_choices = SPLIT_RANGE_CHOICES{};
    }
    void TearDown() override {
        g_settings_values = saved_settings;
        CMidiToStyleDlg::s_split_choices = SPLIT_RANGE_CHOICES{};
        if (!doc) return;
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
        gui_test::pump_until_idle();
    }

    // The dialog the command opens, chosen from the main window's menu: `in_outer` runs in
    // its event loop once it is shown and has the keyboard, then it is cancelled.
    void in_dialog(int command, const std::function<void(CTemplateDialog&)>& in_outer) {
        const auto modal = [] {
            CTemplateDialog* outer = shown_dialog<CTemplateDialog>();
            return outer && outer->IsModal() ? outer : nullptr;
        };
        gui_test::WhenReady in_loop([&] { return modal() != nullptr; }, [&] {
            CTemplateDialog* outer = modal();
            ASSERT_TRUE(gui_test::pump_until([&] { return gui_test::has_keyboard(outer); }, 5000));
            gui_test::display_caught_up();
            in_outer(*outer);
            if (outer->IsModal()) outer->EndModal(wxID_CANCEL);
        });
        gui_test::Later stop([&] {   // should the keys do nothing
            for (int round = 0; round < 2; ++round)
                for (wxWindow* w : wxTopLevelWindows)
                    if (auto* dialog = dynamic_cast<wxDialog*>(w); dialog && dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
        }, gui_test::scaled_ms(25000));
        ASSERT_TRUE(gui_test::menu_bar_item(menu_id(command)).enabled);
        wxCommandEvent choose(wxEVT_MENU, menu_id(command));
        g_main_frame->ProcessWindowEvent(choose);
    }
    // MIDI To Style chosen from the menu, Advanced >> and the first range clicked; `in_m2s`
    // runs while it is up, then it is cancelled.
    void in_midi_to_style(const std::function<void(CMidiToStyleDlg&)>& in_m2s) {
        in_dialog(cmd::MIDI_TO_STYLE, [&](CTemplateDialog& outer) {
            auto* m2s = dynamic_cast<CMidiToStyleDlg*>(&outer);
            ASSERT_NE(m2s, nullptr);
            // Clicked where it was put over its owner, framed, as a user sees it come up.
            ASSERT_TRUE(gui_test::pump_until([&] { return window_placed(m2s); }, 5000)) << "MIDI To Style was not placed";
            focus_test::click(m2s->find_item(M2S_ADVANCED_ID), middle(m2s->find_item(M2S_ADVANCED_ID)));
            auto* ranges = m2s->item<CReportListCtrl>(M2S_RANGES_ID);
            EXPECT_TRUE(gui_test::pump_until([&] { return ranges->IsShownOnScreen() && ranges->GetItemCount() > 0; }));
            wxRect row;
            ranges->GetItemRect(0, row);
            focus_test::click(ranges, wxPoint(row.x + 20, row.y + row.height / 2));
            in_m2s(*m2s);
        });
    }
    // A click on the dialog's button, which opens another dialog: `in_nested` runs in that
    // one's event loop, once it is shown and has the keys, however long it takes to open.
    template <class NESTED>
    void over(CTemplateDialog& parent, int button_id, const std::function<void(NESTED&)>& in_nested) {
        wxWindow* button = parent.find_item(button_id);
        ASSERT_TRUE(gui_test::pump_until([&] { return button->IsEnabled(); }));
        const std::string fault = gui_test::in_modal_dialog(
            [&] { focus_test::click(button, middle(button)); }, &parent, [&](wxDialog* dialog) -> std::string {
                auto* nested = dynamic_cast<NESTED*>(dialog);
                if (!nested) return "another dialog opened";
                in_nested(*nested);
                return "";
            });
        EXPECT_EQ(fault, "") << "the dialog did not open over the other one";
    }

    CVorbelDoc* doc = nullptr;
    SETTINGS_VALUES saved_settings = g_settings_values;
};

}  // namespace

// Split Range: "7" typed goes into its count at once, Tab moves on in it, and Enter
// confirms what was typed.
TEST_F(NestedDialogKeys, SplitRangeOverMidiToStyleTakesDigitsTabAndEnterAtOnce) {
    gui_test::RealDialogs real;
    int measures_shown = 0;
    bool tabbed = false, closed = false;
    in_midi_to_style([&](CMidiToStyleDlg& m2s) {
        over<CSplitRangeDlg>(m2s, M2S_SPLIT_RANGE_ID, [&](CSplitRangeDlg& split) {
            gui_test::display_caught_up();
            gui_test::type_keys("7", 10);
            auto* count = split.item<CValueEdit>(SR_MEASURES_ID);
            gui_test::pump_until([&] { return count->get_value() == 7; }, 1000);
            measures_shown = count->get_value();
            wxWindow* before = wxWindow::FindFocus();
            focus_test::key(WXK_TAB);
            tabbed = gui_test::pump_until([&] { return wxWindow::FindFocus() != before; }, 1000);
            focus_test::key(WXK_RETURN);
            closed = gui_test::pump_until([&] { return !shown_dialog<CSplitRangeDlg>(); }, 2000);
        });
    });
    EXPECT_EQ(measures_shown, 7) << "the digit typed did not reach the count";
    EXPECT_TRUE(tabbed) << "Tab did not move the focus";
    EXPECT_TRUE(closed) << "Enter did not close Split Range";
    EXPECT_EQ(CMidiToStyleDlg::s_split_choices.measures, 7) << "Enter did not confirm what was typed";
}

// Add Range and Edit Range over MIDI To Style: the focus is in their first time field,
// where End and Home move the caret and Tab moves on; Escape closes the dialog and gives
// the keys back to MIDI To Style.
TEST_F(NestedDialogKeys, RangeDialogsOverMidiToStyleTakeTheKeysAndGiveThemBack) {
    gui_test::RealDialogs real;
    for (int button : {M2S_ADD_RANGE_ID, M2S_EDIT_RANGE_ID}) {
        SCOPED_TRACE(button == M2S_ADD_RANGE_ID ? "Add Range" : "Edit Range");
        bool caret_moved = false, tabbed = false, closed = false, back = false;
        in_midi_to_style([&](CMidiToStyleDlg& m2s) {
            over<CAddRangeDlg>(m2s, button, [&](CAddRangeDlg& range) {
                gui_test::display_caught_up();
                auto* from = range.item<CValueEdit>(AR_FROM_ID)->text_ctrl();
                focus_test::key(WXK_END);
                focus_test::key(WXK_HOME);
                caret_moved = gui_test::pump_until([&] { return wxWindow::FindFocus() == from && from->GetInsertionPoint() == 0; }, 1000);
                focus_test::key(WXK_END);
                caret_moved = caret_moved && gui_test::pump_until([&] { return from->GetInsertionPoint() == from->GetLastPosition(); }, 1000);
                focus_test::key(WXK_TAB);
                tabbed = gui_test::pump_until([&] { return wxWindow::FindFocus() != from; }, 1000);
                focus_test::key(WXK_ESCAPE);
                closed = gui_test::pump_until([&] { return !shown_dialog<CAddRangeDlg>(); }, 2000);
            });
            back = gui_test::pump_until([&] {
                wxWindow* focus = wxWindow::FindFocus();
                return m2s.IsActive() && focus && wxGetTopLevelParent(focus) == &m2s;
            }, 2000);
        });
        EXPECT_TRUE(caret_moved) << "End and Home did not reach the first field";
        EXPECT_TRUE(tabbed) << "Tab did not move the focus";
        EXPECT_TRUE(closed) << "Escape did not close the dialog";
        EXPECT_TRUE(back) << "MIDI To Style did not take the keys back";
    }
}

namespace {

// A dialog a dialog's button opens, and what a user types into it.
struct NESTED_CASE {
    const char* name;
    int command;   // opens the outer dialog from the menu
    int button;    // the outer dialog's button that opens the inner one
    // Types what the inner dialog's first control takes (Enter follows).
    void (*type)();
    // Called with the outer dialog before the click; the check it returns runs once Enter
    // closed the inner one: empty when the outer dialog took what was typed.
    std::function<std::string()> (*arm)(CTemplateDialog& outer);
};

const NESTED_CASE NESTED_CASES[] = {
    {"Event Filter over Quantize", cmd::QUANTIZE, QU_EDIT_FILTER_ID, [] { focus_test::key(WXK_SPACE); },
     [](CTemplateDialog& outer) -> std::function<std::string()> {
         auto& quantize = dynamic_cast<CQuantizeDlg&>(outer);
         const int before = quantize.m_options.filter.kinds;
         return [&quantize, before] {
             return (quantize.m_options.filter.kinds ^ before) == EF_NOTES ? "" : "Notes was not toggled by Space";
         };
     }},
    {"Select General MIDI Drum Note over Metronome Settings", cmd::METRONOME_SETTINGS, METRONOME_CHOOSE_NOTE_ID,
     [] { focus_test::key(WXK_DOWN); },
     [](CTemplateDialog& outer) -> std::function<std::string()> {
         auto* note = outer.item<CValueEdit>(METRONOME_NOTE_ID);
         const int before = note->get_value();
         return [note, before] {
             return note->get_value() == before + 1 ? "" : "the note is " + std::to_string(note->get_value()) + ", not the next one";
         };
     }},
    {"Enter Style Patch Name over Configure Style Patches", cmd::CONFIGURE_STYLE_PATCHES, STYLE_PATCHES_ADD_ID,
     [] { gui_test::type_keys("Mine", 10); },
     [](CTemplateDialog& outer) -> std::function<std::string()> {
         auto* list = outer.item<wxListBox>(STYLE_PATCHES_LIST_ID);
         return [list] { return list->FindString("Mine") != wxNOT_FOUND ? "" : "no style patch \"Mine\" was added"; };
     }},
    {"Save As over Configure MIDI Devices (Export)", cmd::CONFIGURE_MIDI_DEVICES, CONFIGURE_DEVICES_EXPORT_ID,
     [] { gui_test::type_keys("nested", 10); },
     [](CTemplateDialog&) -> std::function<std::string()> {
         const std::string path = g_devices_folder + "nested.dev";
         return [path] { return wxFileExists(wxString::FromUTF8(path)) ? "" : path + " was not written"; };
     }},
    {"Enter Device Name over Configure MIDI Devices (Copy)", cmd::CONFIGURE_MIDI_DEVICES, CONFIGURE_DEVICES_COPY_ID,
     [] { gui_test::type_keys("Nested Copy", 10); },
     [](CTemplateDialog& outer) -> std::function<std::string()> {
         auto* list = outer.item<wxListBox>(CONFIGURE_DEVICES_DEVICE_LIST_ID);
         return [list] { return list->FindString("Nested Copy") != wxNOT_FOUND ? "" : "no device \"Nested Copy\" was added"; };
     }},
    // Choosing a row changes no order: the keys landing and Enter closing are the test.
    {"Order Output Ports over MIDI Devices", cmd::MIDI_DEVICES, MIDI_DEVICES_ORDER_BUTTON_ID,
     [] { focus_test::key(WXK_DOWN); },
     [](CTemplateDialog&) -> std::function<std::string()> { return [] { return std::string(); }; }},
};

}  // namespace

// Each dialog a dialog's button opens has the keys in its first control (its text
// selected where it is a text field): what is typed lands there, Tab moves on inside it
// and Shift+Tab comes back, and Enter confirms what was typed.
TEST_F(NestedDialogKeys, EveryDialogOverADialogTakesTheKeysAndEnterConfirms) {
    gui_test::RealDialogs real;
    for (const NESTED_CASE& c : NESTED_CASES) {
        SCOPED_TRACE(c.name);
        std::string first_control, tab, confirmed = "the inner dialog did not open";
        bool closed = false;
        in_dialog(c.command, [&](CTemplateDialog& outer) {
            const std::function<std::string()> took = c.arm(outer);
            over<wxDialog>(outer, c.button, [&](wxDialog& inner) {
                gui_test::display_caught_up();
                wxWindow* focus = wxWindow::FindFocus();
                if (!focus || wxGetTopLevelParent(focus) != &inner) first_control = "the keyboard is not in the dialog";
                else if (auto* text = dynamic_cast<wxTextEntry*>(focus)) {
                    long from = 0, to = 0;
                    text->GetSelection(&from, &to);
                    if (from != 0 || to != text->GetLastPosition()) first_control = "its text is not selected";
                } else if (dynamic_cast<wxAnyButton*>(focus) || dynamic_cast<COwnerDrawButton*>(focus)) {
                    first_control = "the push button \"" + focus->GetLabel().utf8_string() + "\" has the keys";
                }
                c.type();
                gui_test::display_caught_up();
                // GTK's own focus: wx knows none in some controls (a drop list's button).
                void* const first = gtk_focus(&inner);
                focus_test::key(WXK_TAB);
                if (!gui_test::pump_until([&] { return gtk_focus(&inner) != first; }, 1000)) tab = "Tab did not move on";
                else if (!gui_test::has_keyboard(&inner)) tab = "Tab left the dialog";
                focus_test::key(WXK_TAB, wxMOD_SHIFT);
                if (tab.empty() && !gui_test::pump_until([&] { return gtk_focus(&inner) == first && wxWindow::FindFocus() == focus; }, 1000))
                    tab = "Shift+Tab did not come back";
                focus_test::key(WXK_RETURN);
                closed = gui_test::pump_until([&] { return !inner.IsShown(); }, 2000);
            });
            if (closed) confirmed = took();
        });
        EXPECT_EQ(first_control, "");
        EXPECT_EQ(tab, "");
        EXPECT_TRUE(closed) << "Enter did not close the inner dialog";
        EXPECT_EQ(confirmed, "");
    }
}

namespace {

// Lets the message boxes run for real and keeps what each asked.
class BoxWatch : public wxModalDialogHook {
public:
    BoxWatch() { Register(); }
    ~BoxWatch() override { Unregister(); }
    wxMessageDialog* up = nullptr;
    std::vector<std::string> asked;

    // True once the box shown has the keyboard.
    bool box_active() const {
        static auto is_active = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_window_is_active"));
        return up && up->GetHandle() && is_active && is_active(up->GetHandle());
    }

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            up = box;
            asked.push_back(box->GetMessage().utf8_string());
        }
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        if (dialog == up) up = nullptr;
    }
};

}  // namespace

// A message box over a dialog (MIDI Devices' question when no input is chosen) has the
// keys: Enter answers its default, No, and the keys go back to the dialog, where Escape
// cancels it.
TEST_F(NestedDialogKeys, MessageBoxOverADialogAnswersEnterWithItsDefaultAndGivesTheKeysBack) {
    gui_test::RealDialogs real;
    BoxWatch boxes;
    bool box_had_keys = false, box_closed = false, back = false, cancelled = false;
    in_dialog(cmd::MIDI_DEVICES, [&](CTemplateDialog& devices) {
        // Every chosen input clicked off, as a user does in the list.
        auto* inputs = devices.item<wxListBox>(MIDI_DEVICES_INPUT_LIST_ID);
        for (int row = 0; row < static_cast<int>(inputs->GetCount()); ++row) {
            if (!inputs->IsSelected(row)) continue;
            for (int y = 1; y < inputs->GetClientSize().y; y += 2)
                if (inputs->HitTest(wxPoint(20, y)) == row) {
                    focus_test::click(inputs, wxPoint(20, y));
                    break;
                }
        }
        ASSERT_TRUE(gui_test::pump_until([&] {
            wxArrayInt chosen;
            return inputs->GetSelections(chosen) == 0;
        }));
        gui_test::WhenReady answer([&] { return boxes.up != nullptr; }, [&] {
            box_had_keys = gui_test::pump_until([&] { return boxes.box_active(); }, 5000);
            gui_test::display_caught_up();
            focus_test::key(WXK_RETURN);
        });
        focus_test::key(WXK_RETURN);   // OK, the default button
        box_closed = gui_test::pump_until([&] { return !boxes.asked.empty() && !boxes.up; }, 10000);
        back = gui_test::pump_until([&] {
            wxWindow* focus = wxWindow::FindFocus();
            return devices.IsModal() && gui_test::has_keyboard(&devices) && focus && wxGetTopLevelParent(focus) == &devices;
        }, 2000);
        focus_test::key(WXK_ESCAPE);
        cancelled = gui_test::pump_until([&] { return !devices.IsModal(); }, 2000);
    });
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0], "You have selected no MIDI input devices. Is this correct?");
    EXPECT_TRUE(box_had_keys) << "the box did not take the keyboard";
    EXPECT_TRUE(box_closed) << "Enter did not close the box";
    EXPECT_TRUE(back) << "Enter did not answer No (MIDI Devices ended), or the keys did not go back to it";
    EXPECT_TRUE(cancelled) << "Escape did not reach MIDI Devices";
}
