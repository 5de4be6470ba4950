/*
 * Decides what happens to a file that already exists, asking the user only when no earlier answer
 * covers it. ask checks the file, then the remembered "all" answers, and only then puts up the
 * question; a rename changes the path and starts the checks over. The dialog's buttons end it with
 * a code from the answer table, and ask reduces the codes to what a caller must act on. The two
 * "all" flags last as long as the object.
 */
#include "gui/controls/COverwriteDlg.h"

#include "core/base/CFilePath.h"
#include "core/base/message_boxes.h"
#include "core/base/text_encoding.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/shared_dialogs.h"

#include <wx/stattext.h>

#include <vector>

namespace {

constexpr COLORREF MAGENTA = RGB(255, 0, 255);
// Counts bytes including the closing zero, so a path has room for 259.
constexpr std::size_t RENAME_BUFFER_SIZE = 260;

const DIALOG_TEMPLATE OVERWRITE_TEMPLATE = {
    "Overwrite?", 392, 57,
    {
        {OVERWRITE_PROMPT_ID, DLG_STATIC, "Prompt", {2, 2, 388, 36}},
        {OVERWRITE_BUTTON_ID, DLG_BUTTON, "&Overwrite", {3, 42, 60, 14}},
        {OVERWRITE_ALL_BUTTON_ID, DLG_BUTTON, "Overwrite &All", {68, 42, 60, 14}},
        {SKIP_BUTTON_ID, DLG_BUTTON, "&Skip", {133, 42, 60, 14}},
        {SKIP_ALL_BUTTON_ID, DLG_BUTTON, "S&kip All", {198, 42, 60, 14}},
        {RENAME_BUTTON_ID, DLG_BUTTON, "&Rename", {263, 42, 60, 14}},
        {IDCANCEL, DLG_BUTTON, "&Cancel", {328, 42, 60, 14}},
    },
    {},   // the buttons keep their places
};

struct ANSWER_BUTTON {
    int id;
    int code;
};
constexpr ANSWER_BUTTON ANSWER_BUTTONS[] = {
    {OVERWRITE_BUTTON_ID, OVERWRITE_REPLACE}, {OVERWRITE_ALL_BUTTON_ID, OVERWRITE_REPLACE_ALL},
    {SKIP_BUTTON_ID, OVERWRITE_SKIP},         {SKIP_ALL_BUTTON_ID, OVERWRITE_SKIP_ALL},
    {RENAME_BUTTON_ID, OVERWRITE_RENAME},
};

}  // namespace

COverwriteDlg::COverwriteDlg(wxWindow* parent) : CTemplateDialog(parent, OVERWRITE_TEMPLATE) {}

void COverwriteDlg::show_prompt() {
    auto* prompt = item<wxStaticText>(OVERWRITE_PROMPT_ID);
    prompt->SetLabel(wxString::FromUTF8(m_prompt));
    // Wrap puts line breaks into the label itself, so the plain text has to be set just before it.
    prompt->Wrap(prompt->GetSize().x);
}

void COverwriteDlg::on_init() {
    show_prompt();
    for (const ANSWER_BUTTON& b : ANSWER_BUTTONS) shade_in_place(item<CShadedButton>(b.id));
    auto* cancel = item<CShadedButton>(IDCANCEL);
    shade_in_place(cancel);
    cancel->set_bitmaps(100, MAGENTA, 101, MAGENTA);
}

void COverwriteDlg::on_command(int id) {
    // An id outside the table, Cancel included, ends nothing here.
    for (const ANSWER_BUTTON& b : ANSWER_BUTTONS)
        if (b.id == id) end_dialog(b.code);
}

int COverwriteDlg::show_question() {
    // The prompt changes from file to file: the text is set before every showing.
    if (create()) show_prompt();
    return run();
}

int COverwriteDlg::ask(std::string& path, const char* message) {
    for (;;) {
        // This test precedes the "all" answers, so a new file is reported as not existing even
        // after "Skip All".
        if (!file_exists(path)) return OVERWRITE_NOT_EXISTING;
        if (m_skip_all) return OVERWRITE_SKIP;
        if (m_overwrite_all) return OVERWRITE_REPLACE;
        // Built in each round, so after a rename the standard question names the new file; a
        // caller's message stays the same.
        m_prompt = message ? message : "This file already exists, overwrite?\n\n" + CFilePath(path).get_file_name();
        switch (show_question()) {
            case OVERWRITE_SKIP: return OVERWRITE_SKIP;
            // The flag covers the later files, and this one returns the single-file code, so
            // callers never see an "all" code.
            case OVERWRITE_SKIP_ALL: m_skip_all = true; return OVERWRITE_SKIP;
            case OVERWRITE_REPLACE: return OVERWRITE_REPLACE;
            case OVERWRITE_REPLACE_ALL: m_overwrite_all = true; return OVERWRITE_REPLACE;
            case OVERWRITE_RENAME: {
                // A cancelled rename asks about the same file again.
                std::vector<char> buffer(RENAME_BUFFER_SIZE, '\0');
                // copy writes no closing zero; the zero-filled buffer supplies it, as at most 259
                // of its 260 bytes are overwritten.
                cut_utf8(path, RENAME_BUFFER_SIZE - 1).copy(buffer.data(), RENAME_BUFFER_SIZE - 1);
                if (enter_text_buffer(buffer.data(), buffer.size(), "Rename...", "Enter new filename:", NO_HELP))
                    path = buffer.data();
                // Leaves only the switch: the loop tests the new path too, which may exist as
                // well.
                break;
            }
            default: return IDCANCEL;
        }
    }
}

REGISTER_DIALOG_TEMPLATE(OVERWRITE_TEMPLATE)
