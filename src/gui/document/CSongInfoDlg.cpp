/*
 * Shows the song's descriptive texts and its open-with-song flag for editing, and writes them back
 * on OK. One table pairs each edit control with a string member of CSong, and both on_init and
 * on_ok walk it, so loading and storing cover the same fields. Cancel has no handler here, and the
 * song is written only in on_ok.
 */
#include "gui/document/CSongInfoDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

namespace {

constexpr int SONG_INFO_HELP_ID = 230;

const DIALOG_TEMPLATE SONG_INFO_TEMPLATE = {
    "Song Information", 280, 222,
    {
        {ID_STATIC, DLG_STATIC, "Title:", {8, 10}},
        {SONG_INFO_TITLE_ID, DLG_EDIT, "", {64, 8, 208, 12}},
        {ID_STATIC, DLG_STATIC, "Subtitle:", {8, 26}},
        {SONG_INFO_SUBTITLE_ID, DLG_EDIT, "", {64, 24, 208, 12}},
        {ID_STATIC, DLG_STATIC, "Instructions:", {8, 42}},
        {SONG_INFO_INSTRUCTIONS_ID, DLG_EDIT, "", {64, 40, 208, 12}},
        {ID_STATIC, DLG_STATIC, "Author:", {8, 58}},
        {SONG_INFO_AUTHOR_ID, DLG_EDIT, "", {64, 56, 208, 12}},
        {ID_STATIC, DLG_STATIC, "Copyright:", {8, 74}},
        {SONG_INFO_COPYRIGHT_ID, DLG_EDIT, "", {64, 72, 208, 12}},
        {ID_STATIC, DLG_STATIC, "Comments:", {8, 90}},
        {SONG_INFO_COMMENTS_ID, DLG_EDIT, "", {8, 100, 264, 64}, wxTE_MULTILINE},
        {SONG_INFO_SHOW_ON_OPEN_ID, DLG_CHECK_BOX, "Automatically open this dialog when this song is opened",
         {8, 172, 264, 10}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 196, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 196, 65, 20}},
        help_button(SONG_INFO_HELP_ID, {140, 196, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// The pointer to member lets one loop reach any of the song's strings as song.*f.text.
struct TEXT_FIELD {
    int id;
    std::string CSong::*text;
};
// A new text field needs an entry here as well as an edit item in the template, because item looks
// the control up by this id.
const TEXT_FIELD TEXTS[] = {
    {SONG_INFO_TITLE_ID, &CSong::m_title},        {SONG_INFO_SUBTITLE_ID, &CSong::m_subtitle},
    {SONG_INFO_INSTRUCTIONS_ID, &CSong::m_instructions}, {SONG_INFO_AUTHOR_ID, &CSong::m_author},
    {SONG_INFO_COPYRIGHT_ID, &CSong::m_copyright},   {SONG_INFO_COMMENTS_ID, &CSong::m_comments},
};

}  // namespace

CSongInfoDlg::CSongInfoDlg(wxWindow* parent, CVorbelDoc& doc) : CTemplateDialog(parent, SONG_INFO_TEMPLATE), m_doc(doc) {}

void CSongInfoDlg::on_init() {
    const CSong& song = m_doc.song();
    // ChangeValue, unlike SetValue, sends no text-changed event while the fields are being filled.
    for (const TEXT_FIELD& f : TEXTS) item<wxTextCtrl>(f.id)->ChangeValue(wxString::FromUTF8(song.*f.text));
    item<wxCheckBox>(SONG_INFO_SHOW_ON_OPEN_ID)->SetValue(song.m_show_info_on_open != 0);
}

void CSongInfoDlg::on_ok() {
    CSong& song = m_doc.song();
    bool changed = false;
    for (const TEXT_FIELD& f : TEXTS) {
        const std::string text = item<wxTextCtrl>(f.id)->GetValue().utf8_string();
        // The comparison must come before the assignment, or the two texts would match every time.
        // The |= keeps a difference found in an earlier field.
        changed |= text != song.*f.text;
        song.*f.text = text;
    }
    const auto show = static_cast<std::uint8_t>(item<wxCheckBox>(SONG_INFO_SHOW_ON_OPEN_ID)->GetValue() ? 1 : 0);
    changed |= show != song.m_show_info_on_open;
    song.m_show_info_on_open = show;
    // The flag is only ever raised here: an OK without changes leaves a song that was already
    // modified marked as modified.
    if (changed) m_doc.set_modified(true);
    end_dialog(IDOK);
}

void run_song_info_dialog(CVorbelDoc& doc) {
    CSongInfoDlg dlg(question_owner(), doc);
    dlg.run();
}

REGISTER_DIALOG_TEMPLATE(SONG_INFO_TEMPLATE)
