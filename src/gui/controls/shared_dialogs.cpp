/*
 * Gives windows their help handling and standard button shading, and runs the small modal prompts
 * for a number, a text or a clock count. Each prompt builds its dialog over question_owner(),
 * fills in the fields, calls run() and reads the result back only on IDOK. The text and clock
 * prompts share run_enter_text and differ in how they report a cancel.
 */
#include "gui/controls/shared_dialogs.h"

#include "gui/base/CHelpSystem.h"
#include "gui/base/window_placement.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/base/text_encoding.h"
#include "gui/controls/CEnterNumberDlg.h"
#include "gui/controls/CEnterTextDlg.h"
#include "gui/controls/CShadedButton.h"


#include <wx/event.h>
#include <wx/window.h>

#include <cstdlib>
#include <cstring>

wxWindow* question_owner() { return asking_window(nullptr); }

void show_dialog_help(int help_id, wxWindow* owner) {
    // Zero counts as a topic; negative ids show nothing.
    if (help_id >= 0) g_help_system.show_topic(help_id, owner);
}

// The topic is asked for at each help request, so it may change while the window is open.
void answer_help_key(wxWindow* window, std::function<int()> topic) {
    window->Bind(wxEVT_HELP, [window, topic = std::move(topic)](wxHelpEvent& event) {
        const int context = topic();
        // Tested before the sign, so this value ends the request here. Any other negative one
        // skips the event, leaving it to handlers further up.
        if (context == NO_TOPIC_SHOWN) return;
        if (context < 0) event.Skip();
        else show_dialog_help(context, window);
    });
}

void answer_help_key(wxWindow* window, int topic) {
    answer_help_key(window, [topic] { return topic; });
}

void bind_dialog_help(wxWindow* dialog, int topic) {
    answer_help_key(dialog, topic);
    // With a negative topic the button does nothing, while the help key passes the request on.
    dialog->Bind(wxEVT_BUTTON, [dialog, topic](wxCommandEvent&) { show_dialog_help(topic, dialog); }, wxID_HELP);
}

void shade_in_place(CShadedButton* button) {
    if (!button) return;
    const SETTINGS_VALUES& s = g_settings_values;
    // The casts keep only the low 8 bits, so these settings arrive unchanged only from 0 to 255.
    button->set_shade(SHADE_HORIZONTAL_BUMP, static_cast<std::uint8_t>(s.dlg_standard_buttons_granularity),
                      static_cast<std::uint8_t>(s.dlg_standard_buttons_highlight),
                      static_cast<std::uint8_t>(s.dlg_standard_buttons_coloring), s.dlg_standard_buttons_shade_color);
    button->set_flat_focus(true);
}

bool enter_number(int& value, const std::string& title, const std::string& prompt, int min, int max, int help_id) {
    CEnterNumberDlg dlg(question_owner());
    dlg.m_value = value;
    dlg.m_min = min;
    dlg.m_max = max;
    dlg.m_help_id = help_id;
    dlg.m_prompt = prompt;
    dlg.m_title = title;
    if (dlg.run() != IDOK) return false;
    // Written only after OK and passed through limited() with the range set above; a cancel leaves
    // the caller's value alone.
    value = dlg.limited(dlg.m_value);
    return true;
}

namespace {

bool run_enter_text(std::string& text, const std::string& title, const std::string& prompt, int help_id,
                    bool clock_mode) {
    CEnterTextDlg dlg(question_owner());
    dlg.m_title = title;
    dlg.m_prompt = prompt;
    dlg.m_help_id = help_id;
    dlg.m_text = text;
    dlg.m_clock_mode = clock_mode;
    if (dlg.run() != IDOK) return false;
    text = dlg.m_text;
    return true;
}

}  // namespace

// A cancel returns an empty string, just as accepting an empty text does; enter_text_buffer tells
// the two apart.
std::string enter_text(const std::string& initial, const std::string& title, const std::string& prompt,
                       int help_id) {
    std::string text = initial;
    return run_enter_text(text, title, prompt, help_id, false) ? text : std::string();
}

bool enter_text_buffer(char* buffer, std::size_t size, const std::string& title, const std::string& prompt,
                       int help_id) {
    if (!buffer || size == 0) return false;
    // strnlen stops at size, so a buffer without a terminator is not read past its end.
    std::string text(buffer, strnlen(buffer, size));
    if (!run_enter_text(text, title, prompt, help_id, false)) return false;
    // One byte stays free for the terminator: a buffer of 8 takes at most 7 bytes of text, and a
    // buffer of 1 just the terminator.
    const std::string kept = cut_utf8(text, size - 1);
    std::memcpy(buffer, kept.c_str(), kept.size() + 1);
    return true;
}

// Returns 0 on cancel, the same as for an entered 0 or a text that does not start with a number.
unsigned enter_clocks(unsigned initial, const std::string& title, const std::string& prompt, int help_id) {
    std::string text = std::to_string(initial);
    if (!run_enter_text(text, title, prompt, help_id, true)) return 0;
    return static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10));
}
