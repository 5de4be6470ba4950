/*
 * Runs the control panel of the chord voicings window, where the user picks a voicing table, chord
 * type and preview options and adds, copies, renames, deletes, imports or exports tables. The
 * constructor builds the controls and binds events; refill loads them from the song. Selection
 * changes end in selection_changed, which asks the view to show the bank for the current table,
 * chord type and root. Rows of the table list run parallel to the song's voicing_tables, so a
 * handler that changes one must change the other in the same order. The base class defined here
 * gives the voicing forms their way to the document and song.
 */
#include "gui/measures/chord_voicing_forms.h"

#include "gui/base/shell_hooks.h"
#include "core/app/shell_state.h"
#include "core/base/CFilePath.h"
#include "core/base/app_services.h"
#include "core/base/data_folders.h"
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CChooseDlg.h"
#include "gui/controls/clipboard_helpers.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/document/CVorbelDoc.h"
#include "core/measures/voicing_table_edits.h"
#include "core/fileio/style_files.h"
#include "core/midi/style_patches.h"
#include "core/song/CSong.h"
#include "core/styles/style_item_defaults.h"
#include "core/styles/voicing_tables.h"
#include "gui/measures/CChordVoicingsView.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/wupdlock.h>

#include <cstring>
#include <strings.h>

namespace {

constexpr unsigned TABLES_FORM_BACKGROUND = 112;
constexpr int NAME_HELP_ID = 104;
constexpr const char* VOICING_TABLE_FILTER = "Voicing Tables (*.vt)|*.vt||";
constexpr const char* DEFAULT_PREVIEW_PATCH = "Acoustic Grand Piano";
constexpr int CHORD_TYPE_LIST_GAP = 15;

const DIALOG_TEMPLATE TABLES_FORM_TEMPLATE = {
    "",
    158,
    366,
    {
        {ID_STATIC, DLG_STATIC, "Voicing table:", {7, 6, 144, 9}},
        {ID_VOICING_TABLE_LIST, DLG_DROP_LIST, "", {7, 16, 144, 0}},
        {ID_NEW_VOICING_TABLE, DLG_BUTTON, "New Voicing Table", {7, 34, 144, 14}},
        {ID_COPY_VOICING_TABLE, DLG_BUTTON, "Copy Voicing Table", {7, 50, 144, 14}},
        {ID_RENAME_VOICING_TABLE, DLG_BUTTON, "Rename Voicing Table", {7, 66, 144, 14}},
        {ID_DELETE_VOICING_TABLE, DLG_BUTTON, "Delete Voicing Table", {7, 82, 144, 14}},
        {ID_IMPORT_VOICING_TABLE, DLG_BUTTON, "Import Voicing Table", {7, 98, 144, 14}},
        {ID_EXPORT_VOICING_TABLE, DLG_BUTTON, "Export Voicing Table", {7, 114, 144, 14}},
        {ID_STATIC, DLG_STATIC, "Chord preview root:", {7, 134, 144, 9}},
        {ID_PREVIEW_ROOT, DLG_DROP_LIST, "", {7, 144, 144, 0}},
        {ID_STATIC, DLG_STATIC, "Chord preview style patch:", {7, 162, 144, 9}},
        {ID_PREVIEW_STYLE_PATCH, DLG_DROP_LIST, "", {7, 172, 144, 0}},
        {ID_PREVIEW_BASS_NOTE, DLG_CHECK_BOX, "Play bass note when previewing", {7, 190, 144, 10}},
        {ID_PREVIEW_STRUM, DLG_CHECK_BOX, "Strum notes instead of plucking", {7, 202, 144, 10}},
        {ID_NEW_VOICING, DLG_BUTTON, "New Voicing", {7, 218, 70, 14}},
        {ID_DELETE_VOICING, DLG_BUTTON, "Delete Voicing", {81, 218, 70, 14}},
        {ID_STATIC, DLG_STATIC, "Chord type:", {7, 238, 144, 9}},
        {ID_CHORD_TYPE_LIST, DLG_LIST_BOX, "", {7, 248, 144, 110}},
    },
    {},
    TABLES_FORM_BACKGROUND,
    VOICING_FORM_TEXT_COLOUR,
};

// Names are fixed char arrays that may be full to the last byte with no terminator, so the length
// is bounded by N: a four-byte field holding ABCD gives "ABCD" without reading a fifth byte.
template <std::size_t N>
std::string name_of(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

}  // namespace

// --- the forms' common base -------------------------------------------------------

CVoicingFormBase::CVoicingFormBase(wxWindow* parent, CChordVoicingsView* view, const DIALOG_TEMPLATE& form_template)
    : CTemplateForm(parent, form_template), m_view(view) {}

CVorbelDoc* CVoicingFormBase::doc() const { return m_view ? m_view->doc() : nullptr; }

// Null when the form has no view or the view has no document, so callers test the result before
// they use it.
ISR_SONG* CVoicingFormBase::store() const {
    CVorbelDoc* d = doc();
    return d ? d->song().m_isr_song : nullptr;
}

void CVoicingFormBase::set_modified() const {
    if (CVorbelDoc* d = doc()) d->set_modified(true);
}

// --- the tables form ----------------------------------------------------------------

CChordVoicingTablesForm::CChordVoicingTablesForm(wxWindow* parent, CChordVoicingsView* view)
    : CVoicingFormBase(parent, view, TABLES_FORM_TEMPLATE) {
    build();
    Bind(wxEVT_BUTTON, &CChordVoicingTablesForm::on_button, this);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
        if (event.GetId() == ID_VOICING_TABLE_LIST) {
            table_selection_changed();
        } else if (event.GetId() == ID_PREVIEW_ROOT) {
            // With no selection the root becomes 0; rows 0 to 11 pass through the remainder
            // unchanged.
            const int sel = event.GetSelection();
            m_root = sel < 0 ? 0 : sel % 12;
            // The root is stored in the song before the redraw because CChordVoicingsForm::show
            // reads its bass root from this byte. Redrawing first would show the old bass root.
            if (ISR_SONG* s = store()) {
                s->legacy_settings.byte1 = static_cast<std::uint8_t>(m_root);
                set_modified();
            }
            selection_changed();
        } else if (event.GetId() == ID_PREVIEW_STYLE_PATCH) {
            const std::string text = event.GetString().utf8_string();
            ISR_SONG* s = store();
            // The patch is stored by name and not by row, since the list of style patches can
            // differ the next time; refill looks the name up again.
            if (s && event.GetSelection() >= 0 && !text.empty()) {
                set_style_text(s->legacy_settings.name1, text.c_str());
                set_modified();
            }
        }
    });
    Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { selection_changed(); });
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        // Both check boxes write to the global settings and not to the song, so the document isn't
        // marked as modified.
        const int on = event.IsChecked() ? 1 : 0;
        if (event.GetId() == ID_PREVIEW_BASS_NOTE) g_settings_values.chord_voicings_preview_play_bass_note = on;
        if (event.GetId() == ID_PREVIEW_STRUM) g_settings_values.chord_voicings_preview_strum_notes = on;
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skipping the event lets the scrolled window do its own size handling as well.
        event.Skip();
        fit_chord_type_list();
    });
    Bind(wxEVT_RIGHT_DOWN, &CChordVoicingTablesForm::on_right_down, this);
}

wxChoice* CChordVoicingTablesForm::table_list() const { return item<wxChoice>(ID_VOICING_TABLE_LIST); }

// The first time the chord type list takes the focus the form stays where it is, so that its top
// is not scrolled away to bring the list into view. Later focus changes follow the base class.
bool CChordVoicingTablesForm::ShouldScrollToChildOnFocus(wxWindow* child) {
    if (child && child == chord_type_list() && !m_list_focused_once) {
        m_list_focused_once = true;
        return false;
    }
    return CVoicingFormBase::ShouldScrollToChildOnFocus(child);
}

wxListBox* CChordVoicingTablesForm::chord_type_list() const { return item<wxListBox>(ID_CHORD_TYPE_LIST); }

int CChordVoicingTablesForm::selected_table() const { return table_list()->GetSelection(); }
int CChordVoicingTablesForm::selected_chord_type() const { return chord_type_list()->GetSelection(); }

// Reloads every control from the song and ends on the first table. m_root must be set before the
// closing table_selection_changed call, which passes it on to the view. Without a song the
// controls are left as they are.
void CChordVoicingTablesForm::refill() {
    ISR_SONG* s = store();
    if (!s) return;
    // The remainder brings any stored byte into 0 to 11; 14, for example, becomes 2.
    m_root = s->legacy_settings.byte1 % 12;
    wxChoice* tables = table_list();
    tables->Clear();
    for (const VOICING_TABLE& t : s->voicing_tables) tables->Append(wxString::FromUTF8(name_of(t.name)));
    wxListBox* types = chord_type_list();
    types->Clear();
    for (const std::string& name : chord_type_list_names()) types->Append(wxString::FromUTF8(name));
    auto* roots = item<wxChoice>(ID_PREVIEW_ROOT);
    roots->Clear();
    for (const char* root : chord_root_names()) roots->Append(root);
    roots->SetSelection(m_root);
    auto* patches = item<wxChoice>(ID_PREVIEW_STYLE_PATCH);
    patches->Clear();
    for (const std::string& name : style_patch_names()) patches->Append(wxString::FromUTF8(name));
    // The patch is looked for in steps: the name stored in the song, then the default name, then
    // the first row, and no selection if the list is empty.
    int sel = patches->FindString(wxString::FromUTF8(name_of(s->legacy_settings.name1)));
    if (sel == wxNOT_FOUND) {
        set_style_text(s->legacy_settings.name1, DEFAULT_PREVIEW_PATCH);
        sel = patches->FindString(wxString::FromUTF8(DEFAULT_PREVIEW_PATCH));
    }
    if (sel == wxNOT_FOUND && patches->GetCount() > 0) sel = 0;
    patches->SetSelection(sel);
    // Writes the row's own text back, so the song and the list agree after a fallback. It also
    // settles the spelling, because FindString ignores case by default.
    if (sel != wxNOT_FOUND && !patches->GetString(sel).empty())
        set_style_text(s->legacy_settings.name1, patches->GetString(sel).utf8_string().c_str());
    item<wxCheckBox>(ID_PREVIEW_BASS_NOTE)->SetValue(g_settings_values.chord_voicings_preview_play_bass_note != 0);
    item<wxCheckBox>(ID_PREVIEW_STRUM)->SetValue(g_settings_values.chord_voicings_preview_strum_notes != 0);
    fit_chord_type_list();
    // SetSelection raises no choice event, so the change has to be passed on by the call below.
    // The chord type list was just cleared and has no selection, so that call also picks its first
    // row.
    if (tables->GetCount() > 0) tables->SetSelection(0);
    table_selection_changed();
}

// Reloads after the song has changed under the form while keeping the user's place. refill jumps
// to the first rows, so both selections are read before it and put back after it.
void CChordVoicingTablesForm::update_from_song() {
    const int table = selected_table();
    const int type = selected_chord_type();
    refill();
    wxChoice* tables = table_list();
    const int count = static_cast<int>(tables->GetCount());
    // A remembered row that no longer exists falls back to the first: with row 3 remembered and
    // three tables left, rows 0 to 2 remain and row 0 is chosen.
    tables->SetSelection(count == 0 ? wxNOT_FOUND : (table >= 0 && table < count ? table : 0));
    wxListBox* types = chord_type_list();
    types->SetSelection(type >= 0 && type < static_cast<int>(types->GetCount()) ? type : 0);
    selection_changed();
}

// The list reaches down to the form's bottom edge, but never shorter than a few rows (a
// list a few pixels high has no room for its scroll bar); the form scrolls to the rest.
void CChordVoicingTablesForm::fit_chord_type_list() {
    wxListBox* types = chord_type_list();
    if (!types) return;
    const wxRect r = types->GetRect();
    // The list's position moves as the form scrolls, so it is converted to a distance from the top
    // of the form's content. Otherwise the computed height would depend on how far the form is
    // scrolled.
    const int top = CalcUnscrolledPosition(r.GetPosition()).y;
    // With a character height of 16 the minimum is 5 * 16 + 30 = 110. For a list starting at 400,
    // a client height of 600 gives 600 - 15 - 400 = 185, which is used; a client height of 450
    // gives 35, so 110 is used.
    const int least = 5 * types->GetCharHeight() + 2 * CHORD_TYPE_LIST_GAP;
    types->SetSize(r.x, r.y, r.width, std::max(least, GetClientSize().y - CHORD_TYPE_LIST_GAP - top));
}

// True only when a song exists and both rows lie within its data. A list without a selection
// reports -1 and fails here. A true result therefore also tells callers that store() is not null.
bool CChordVoicingTablesForm::valid_selection() const {
    const ISR_SONG* s = store();
    const int table = selected_table();
    const int type = selected_chord_type();
    return s && table >= 0 && type >= 0 && table < s->voicing_table_count() && type < NUMBER_OF_CHORD_TYPES_DEFINED;
}

// The pointer leads into the song's own tables, so fetch it again after tables have been added or
// removed instead of keeping it.
VOICING_BANK* CChordVoicingTablesForm::selected_bank() const {
    if (!valid_selection()) return nullptr;
    return get_voicing_bank(*store(), selected_table(), selected_chord_type());
}

void CChordVoicingTablesForm::table_selection_changed() {
    wxListBox* types = chord_type_list();
    // Switching tables keeps the chord type that is selected; the first one is chosen only when
    // there is none.
    if (types->GetSelection() == wxNOT_FOUND && types->GetCount() > 0) types->SetSelection(0);
    selection_changed();
}

// Each path that changes what is shown comes through here. An incomplete selection is ignored
// without a message, and the warning is kept for a view that fails to show a valid bank.
void CChordVoicingTablesForm::selection_changed() {
    if (!valid_selection() || !m_view) return;
    if (!m_view->show_bank(selected_table(), selected_chord_type(), m_root))
        warning_box("Unable to create voicing controls.");
}

void CChordVoicingTablesForm::on_button(wxCommandEvent& event) {
    switch (event.GetId()) {
    case ID_NEW_VOICING: on_new_voicing(); break;
    case ID_DELETE_VOICING: on_delete_voicing(); break;
    case ID_NEW_VOICING_TABLE: on_new_table(); break;
    case ID_COPY_VOICING_TABLE: on_copy_table(); break;
    case ID_RENAME_VOICING_TABLE: on_rename_table(); break;
    case ID_DELETE_VOICING_TABLE: on_delete_table(); break;
    case ID_IMPORT_VOICING_TABLE: on_import_table(); break;
    case ID_EXPORT_VOICING_TABLE: on_export_table(); break;
    default: event.Skip(); break;
    }
}

void CChordVoicingTablesForm::on_new_voicing() {
    app_stop_playback();
    VOICING_BANK* bank = selected_bank();
    if (!bank) return;
    if (const int err = add_voicing(bank)) show_error_code(err);
    // The keyboards are created one per voicing, so the bank is shown again to get a strip for the
    // new one.
    selection_changed();
    set_modified();
}

void CChordVoicingTablesForm::on_delete_voicing() {
    app_stop_playback();
    VOICING_BANK* bank = selected_bank();
    if (!bank) return;
    std::vector<std::string> items;
    // Labels count from 1, as the numbers on the keyboards do, while the selection counts from 0:
    // choosing "Voicing 3" returns 2, the index that delete_voicing takes.
    for (int i = 0; i < bank->voicing_count(); ++i) items.push_back("Voicing " + std::to_string(i + 1));
    CChooseDlg dlg(question_owner());
    dlg.m_title = "Delete Voicing";
    dlg.m_prompt = "Select voicing to delete.";
    if (dlg.run(items) != IDOK || dlg.m_selection < 0 || dlg.m_selection >= bank->voicing_count()) return;
    if (const int err = delete_voicing(bank, dlg.m_selection)) show_error_code(err);
    selection_changed();
    set_modified();
}

// Asks until the name passes the check or the user cancels. The name argument supplies the first
// suggestion and receives the accepted text; after a false result it may hold a refused entry, so
// callers drop it. A song must exist, since store() is dereferenced without a test.
bool CChordVoicingTablesForm::ask_table_name(std::string& name, const char* title, const char* prompt) const {
    for (;;) {
        // The buffer has the size of a table's name field, so the name checked is one that the
        // field can hold.
        char buffer[sizeof(VOICING_TABLE::name)];
        set_style_text(buffer, name.c_str());
        if (!enter_text_buffer(buffer, sizeof buffer, title, prompt, NAME_HELP_ID)) return false;
        // Copied before the check so that a refused name is offered again for correction when the
        // prompt reopens.
        name = buffer;
        const TABLE_NAME_CHECK check = check_voicing_table_name(*store(), name);
        if (check == TABLE_NAME_CHECK::ok) return true;
        info_box(table_name_refusal(check));
    }
}

// Closing step for handlers that add, rename, delete or import a table. It doesn't touch this
// form's own list, so they update their row before calling it.
void CChordVoicingTablesForm::tables_changed() {
    set_modified();
    if (CVorbelDoc* d = doc()) d->send_hint(HINT_BAND_STYLES_CHANGED, m_view);
}

// Relies on the new table being the last in the song. Appending its row then gives matching
// indexes: after three tables, the fourth is row 3 and voicing_tables[3]. The name is read back
// from the song, so the list shows it as stored.
void CChordVoicingTablesForm::added_table_shown() {
    wxChoice* tables = table_list();
    tables->SetSelection(tables->Append(wxString::FromUTF8(name_of(store()->voicing_tables.back().name))));
    table_selection_changed();
    tables_changed();
}

void CChordVoicingTablesForm::on_new_table() {
    app_stop_playback();
    ISR_SONG* s = store();
    if (!s) return;
    std::string name = "New Voicing Table";
    if (!ask_table_name(name, "Add Voicing Table", "Enter the name for the new voicing table.")) return;
    if (const int err = add_voicing_table(*s, name.c_str())) {
        show_error_code(err);
        return;
    }
    added_table_shown();
}

void CChordVoicingTablesForm::on_copy_table() {
    app_stop_playback();
    ISR_SONG* s = store();
    // valid_selection has to come first: it fails without a song, which keeps the count from being
    // asked of a null pointer.
    if (!valid_selection() || s->voicing_table_count() < 1) return;
    const int source = selected_table();
    std::string name = name_of(s->voicing_tables[static_cast<std::size_t>(source)].name);
    if (!ask_table_name(name, "Copy Voicing Table", "Enter the new name for the voicing table.")) return;
    if (const int err = copy_voicing_table(*s, source, name.c_str())) {
        show_error_code(err);
        return;
    }
    added_table_shown();
}

void CChordVoicingTablesForm::on_rename_table() {
    app_stop_playback();
    ISR_SONG* s = store();
    if (!valid_selection() || s->voicing_table_count() < 1) return;
    const int index = selected_table();
    // This reference is used again after the prompt and the rename, so nothing in between may
    // resize voicing_tables.
    VOICING_TABLE& table = s->voicing_tables[static_cast<std::size_t>(index)];
    const std::string old_name = name_of(table.name);
    std::string name = old_name;
    // While the prompt is open the table's own name is not "in use".
    set_style_text(table.name, RENAME_PLACEHOLDER);
    const bool accepted = ask_table_name(name, "Rename Voicing Table", "Enter the new name for the voicing table.");
    // The old name returns before the answer is looked at, so cancelling leaves the table as it
    // was, and rename_voicing_table starts from the real name and not the placeholder.
    set_style_text(table.name, old_name.c_str());
    if (!accepted) return;
    if (const int err = rename_voicing_table(*s, index, name)) {
        show_error_code(err);
        return;
    }
    wxChoice* tables = table_list();
    tables->SetString(static_cast<unsigned>(index), wxString::FromUTF8(name_of(table.name)));
    tables->SetSelection(index);
    tables_changed();
}

void CChordVoicingTablesForm::on_delete_table() {
    app_stop_playback();
    ISR_SONG* s = store();
    if (!valid_selection() || s->voicing_table_count() < 1) return;
    if (s->voicing_table_count() == 1) {
        info_box("The last voicing table cannot be deleted.");
        return;
    }
    const int index = selected_table();
    const std::string name = name_of(s->voicing_tables[static_cast<std::size_t>(index)].name);
    if (yes_no_box("Delete '" + name + "'?", IDYES) != IDYES) return;
    if (const int err = delete_voicing_table_moving_musicians(*s, index)) {
        show_error_code(err);
        return;
    }
    wxChoice* tables = table_list();
    tables->Delete(static_cast<unsigned>(index));
    const int count = static_cast<int>(tables->GetCount());
    // The next table moves up into the deleted row and is selected. If the last row went, the new
    // last one is taken: deleting row 2 of three leaves a count of 2 and selects row 1.
    tables->SetSelection(index < count ? index : count - 1);
    table_selection_changed();
    tables_changed();
}

void CChordVoicingTablesForm::on_import_table() {
    app_stop_playback();
    CVorbelDoc* d = doc();
    ISR_SONG* s = store();
    if (!d || !s) return;
    CFilePath path;
    if (!path.run_file_dialog(g_voicing_table_folder, "*.vt", "vt", VOICING_TABLE_FILTER, 0, FILE_DIALOG_OPEN_FLAGS,
                              false, {}))
        return;
    wxWindowUpdateLocker lock(this);
    CWaitCursor wait;
    if (const int err = load_voicing_table_file(d->song(), path.get_path())) {
        show_error_code(err);
        return;
    }
    // The loaded table has been added to the song by now, so one is taken off to get the number of
    // rows the list still has.
    const int count_before = s->voicing_table_count() - 1;
    const int select = take_imported_voicing_table(*s, [](const std::string& name) {
        return yes_no_box("A voicing table with the name '" + name + "' already exists. Overwrite?", IDYES) == IDYES;
    });
    wxChoice* tables = table_list();
    // With three tables before the import, count_before is 3. A result of 3 means the new table
    // stayed at the end and needs a new row; a result of 1 means table 1 was overwritten and its
    // row is relabelled. A negative result leaves the list alone.
    if (select >= count_before) {
        tables->SetSelection(tables->Append(wxString::FromUTF8(name_of(s->voicing_tables.back().name))));
    } else if (select >= 0) {
        tables->SetString(static_cast<unsigned>(select),
                          wxString::FromUTF8(name_of(s->voicing_tables[static_cast<std::size_t>(select)].name)));
        tables->SetSelection(select);
    }
    // Needed even if the selected row is the same as before, because an overwritten table has
    // other voicings to show.
    table_selection_changed();
    // Reached only after a successful load, so a failed import doesn't change the folder offered
    // next time.
    g_voicing_table_folder = path.get_folder();
    tables_changed();
}

void CChordVoicingTablesForm::on_export_table() {
    app_stop_playback();
    CVorbelDoc* d = doc();
    if (!d || !valid_selection()) return;
    VOICING_TABLE& table = store()->voicing_tables[static_cast<std::size_t>(selected_table())];
    const std::string name = name_of(table.name);
    CFilePath path;
    // A table without a name suggests "*.vt".
    if (!path.ask_save_path(g_voicing_table_folder, (name.empty() ? std::string("*") : name) + ".vt", "vt",
                            VOICING_TABLE_FILTER, 0, FILE_DIALOG_SAVE_FLAGS))
        return;
    wxWindowUpdateLocker lock(this);
    CWaitCursor wait;
    // The file name is compared without regard to case, and the hook is called only if one has
    // been set.
    if (strcasecmp(path.get_file_name().c_str(), "Default.vt") == 0 && g_shell_hooks.load_default_voicing_table)
        g_shell_hooks.load_default_voicing_table();
    // The file carries the chosen title as the table's name; the table keeps its own.
    set_style_text(table.name, exported_table_name(path.title()).c_str());
    const int err = save_voicing_table_file(d->song(), path.get_path(), &table);
    // The name is put back before the error is examined, so a failed save leaves the table's own
    // name in place too.
    set_style_text(table.name, name.c_str());
    if (err) {
        show_error_code(err);
        return;
    }
    g_voicing_table_folder = path.get_folder();
}

void CChordVoicingTablesForm::dump_table() {
    ISR_SONG* s = store();
    const int index = selected_table();
    if (!s || index < 0 || index >= s->voicing_table_count()) return;
    bool invalid = false;
    // The dump sets invalid while it builds the text. The text reaches the clipboard either way,
    // and the warning follows afterwards.
    copy_text_to_clipboard(voicing_table_dump(s->voicing_tables[static_cast<std::size_t>(index)], invalid));
    app_default_beep();
    if (invalid) info_box("*** Warning *** there were empty or invalid voicings encountered.");
}

// Ctrl+Alt with a right click copies the table dump, provided that test code is allowed. The event
// is skipped first, so normal right-click handling still takes place.
void CChordVoicingTablesForm::on_right_down(wxMouseEvent& event) {
    event.Skip();
    if (g_allow_test_code && event.ControlDown() && event.AltDown()) dump_table();
}

REGISTER_DIALOG_TEMPLATE(TABLES_FORM_TEMPLATE)
