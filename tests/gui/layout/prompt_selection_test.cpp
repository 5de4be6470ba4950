// A prompt or dialog that opens with a text in the field that has the keys shows it
// selected, whether it opens over the main window or over another dialog (whose field had
// the keys until then): what the user types at once replaces the text. Every prompt kind
// of the shared prompts, every template dialog whose first field is a text, and the file
// dialog's Options prompts as a user reaches them.
#include "core/base/message_boxes.h"
#include "gui/base/command_ids.h"
#include "gui/controls/CFileDialog_Ex.h"
#include "gui/controls/CTemplateDialog.h"
#include "gui/controls/dialog_helpers.h"
#include "gui/controls/shared_dialogs.h"
#include "gui_test_support.h"
#include "layout_check.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <functional>
#include <string>

using namespace layout_test;

namespace {

constexpr int SHOWN_MS = 3000;   // typed text shows within this

// The single-line text field that has the dialog's keys (whether wx knows it yet or not),
// else null.
wxTextEntry* field_with_keys(wxDialog* d) {
    wxWindow* field = field_with_the_keys(d);
    const auto* text = dynamic_cast<wxTextCtrl*>(field);
    return text && text->IsMultiLine() ? nullptr : dynamic_cast<wxTextEntry*>(field);
}

// Typed at once into the dialog: what went wrong, or empty when `typed` replaced the text
// of its field that has the keys.
std::string typing_replaces(wxDialog* d, const std::string& typed) {
    wxTextEntry* entry = field_with_keys(d);
    if (!entry) return "the keys are in no text field of \"" + d->GetTitle().utf8_string() + "\"";
    const std::string before = entry->GetValue().utf8_string();
    gui_test::type_keys(typed, 20);
    gui_test::pump_until([&] { return entry->GetValue() == typed; }, gui_test::scaled_ms(SHOWN_MS));
    const std::string after = entry->GetValue().utf8_string();
    return after == typed ? std::string() : "\"" + before + "\" typed into with " + typed + " became \"" + after + "\"";
}

// A dialog to open a prompt over, as the file dialog's Options prompts open over it.
const DIALOG_TEMPLATE OVER_TEMPLATE = {
    "Over", 120, 40, {{5001, DLG_EDIT, "below", {4, 4, 100, 12}}, {IDOK, DLG_DEFAULT_BUTTON, "OK", {4, 20, 50, 16}}}, {}};

// Runs `in_dialog` inside a modal dialog whose text field has the keys (or directly, when
// `over_dialog` is false) and returns what it returns.
std::string over(bool over_dialog, const std::function<std::string(const wxDialog*)>& in_dialog) {
    if (!over_dialog) return in_dialog(nullptr);
    std::string fault;
    CTemplateDialog below(wxTheApp->GetTopWindow(), OVER_TEMPLATE);
    const std::string opened = gui_test::in_modal_dialog([&] { below.run(); }, nullptr, [&](wxDialog* d) {
        fault = in_dialog(d);
        return std::string();
    });
    return opened.empty() ? fault : opened;
}

}  // namespace

TEST(Prompts, EveryPromptKindOpensWithItsTextSelected) {
    if (std::getenv("GDK_DPI_SCALE")) GTEST_SKIP() << "keys do not change with the font";
    gui_test::RealDialogs real;
    struct KIND {
        const char* name;
        std::function<void()> ask;
    };
    const KIND kinds[] = {
        {"number", [] { int v = 200; enter_number(v, "Auto Size", "Enter auto size border:", 0, 65535, NO_HELP); }},
        {"text", [] { enter_text("Songs", "Description", "Enter folder description:", NO_HELP); }},
        {"text buffer", [] {
             char buffer[40] = "Songs";
             enter_text_buffer(buffer, sizeof buffer, "Save Layout", "Enter layout name.", NO_HELP);
         }},
        {"clocks", [] { enter_clocks(480, "Length", "Enter length:", NO_HELP); }},
    };
    for (const bool over_dialog : {false, true})
        for (const KIND& kind : kinds) {
            const std::string fault = over(over_dialog, [&](const wxDialog* below) {
                return gui_test::in_modal_dialog(kind.ask, below, [](wxDialog* d) { return typing_replaces(d, "57"); });
            });
            EXPECT_EQ(fault, "") << kind.name << (over_dialog ? " over a dialog" : " over the main window");
        }
}

// Each template dialog whose keys start in a text field, with a text put there, opened
// over another dialog.
TEST(Prompts, EveryTemplateDialogStartingInATextFieldOpensWithItSelected) {
    if (std::getenv("GDK_DPI_SCALE")) GTEST_SKIP() << "keys do not change with the font";
    gui_test::RealDialogs real;
    int walked = 0;
    for (const REGISTERED_TEMPLATE& r : registered_templates()) {
        const DIALOG_TEMPLATE t = r.get();
        bool starts_in_text = false;
        for (const DIALOG_ITEM& item : t.items) {
            // A custom item is what its dialog makes of it (a list, a value edit ...): not this walk's.
            if (item.id == ID_STATIC || item.kind == DLG_STATIC || item.kind == DLG_GROUP_BOX || item.kind == DLG_BITMAP ||
                item.kind == DLG_LINE)
                continue;
            starts_in_text = (item.kind == DLG_EDIT && !(item.style & wxTE_MULTILINE)) || item.kind == DLG_COMBO;
            break;
        }
        if (!starts_in_text) continue;
        const std::string name = template_name(r, t);
        std::fprintf(stderr, "walking %s\n", name.c_str());
        const std::string fault = over(true, [&](const wxDialog* below) {
            CTemplateDialog dlg(wxTheApp->GetTopWindow(), t);
            if (!dlg.create()) return std::string("not made");
            for (wxWindow* child : dlg.GetChildren())
                if (auto* entry = dynamic_cast<wxTextEntry*>(child); entry && entry->IsEmpty()) entry->ChangeValue("old text");
            return gui_test::in_modal_dialog([&] { dlg.ShowModal(); }, below, [](wxDialog* d) { return typing_replaces(d, "57"); });
        });
        EXPECT_EQ(fault, "") << name;
        ++walked;
    }
    std::printf("template dialogs starting in a text field: %d\n", walked);
    EXPECT_GT(walked, 3);
}

// The file dialog's Options menu, clicked: Add Current Folder To Favorites asks for the
// folder's description, Auto Sizing for the border, each over the file dialog.
TEST(Prompts, TheFileDialogsOptionsPromptsReplaceTheirTextWithWhatIsTyped) {
    if (std::getenv("GDK_DPI_SCALE")) GTEST_SKIP() << "keys do not change with the font";
    gui_test::RealDialogs real;
    for (const int command : {CMD_ADD_TO_FAVORITES, CMD_AUTO_SIZING}) {
        CFileDialog_Ex dlg(true, "cmp", "Song.cmp", FILE_DIALOG_OPEN_FLAGS, "Songs (*.cmp)|*.cmp||", wxTheApp->GetTopWindow());
        std::string prompt_fault = "no prompt opened";
        const std::string fault = gui_test::in_modal_dialog([&] { dlg.DoModal(); }, nullptr, [&](wxDialog* file_dialog) {
            wxWindow* options = file_dialog->FindWindow(OPTIONS_BUTTON_ID);
            if (!options) return std::string("no Options button");
            prompt_fault = gui_test::in_modal_dialog(
                [&] {
                    // The menu is the dialog's: its events go there.
                    gui_test::use_popup(file_dialog, [&] { gui_test::click_at(options, wxPoint(8, options->GetSize().y / 2)); },
                                        menu_id(command));
                },
                file_dialog, [](wxDialog* d) { return typing_replaces(d, "57"); });
            return std::string();
        });
        EXPECT_EQ(fault, "") << command;
        EXPECT_EQ(prompt_fault, "") << (command == CMD_ADD_TO_FAVORITES ? "Add to Favorites" : "Auto Sizing");
        gui_test::pump_events(20);
    }
}
