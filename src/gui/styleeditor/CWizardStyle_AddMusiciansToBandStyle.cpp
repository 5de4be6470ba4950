/*
 * Edits the musicians of one band style directly in the song, with no copy held on the page. The
 * song is reached through the band style id in the frame's shared data, and rows of the band list
 * stand for musicians by position, so the list is refilled or trimmed after each edit. The
 * right-hand list shows the files of m_current_folder, and a file's path is rebuilt from that
 * folder and the row text. Edits report gone, done or another result: gone closes the wizard, done
 * tells the other views. Composing and finishing both place the band style in the song first.
 */
#include "gui/styleeditor/CWizardStyle_AddMusiciansToBandStyle.h"

#include "core/base/CFilePath.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CNeverShowAgainDlg.h"
#include "gui/controls/CReportListCtrl.h"
#include "gui/controls/shared_dialogs.h"
#include "core/stylebuilder/CWizardStyleData.h"
#include "core/document/document_hints.h"
#include "core/stylebuilder/style_builder_musicians.h"
#include "core/styleeditor/style_editor_rules.h"
#include "gui/document/CLoadStyleDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "core/fileio/style_files.h"
#include "core/midi/style_patches.h"
#include "gui/midi/CChooseStylePatchDlg.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CWizardStyleChildFrame.h"
#include "gui/styleeditor/style_pages.h"
#include "gui/base/CResourceManager.h"
#include "gui/styleeditor/style_tree_pictures.h"
#include "gui/base/shell_services.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/measures/band_style_commands.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/imaglist.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <filesystem>
#include <memory>

using namespace add_musicians_ids;

namespace {

// on_folder_chosen recognises these entries by their place in the chooser, not by their text, so
// their order there matters more than their wording.
const char* const MORE_MUSICIANS_ITEM = ">>> Click here to select more musicians";
const char* const SEPARATOR_ITEM = "- - - - - - - - - ";
const char* const LOAD_DRUM_STYLE_ITEM = "Load Drum Style File...";
const char* const OTHER_FOLDER_ITEM = "Select Other Folder...";
const char* const ADD_CAPTION = "<< Add New Musician";
const char* const REPLACE_CAPTION = "<< Replace Selected Musician";
const char* const DRUM_STYLE_FILTER =
    "Band Styles (*.bsty)|*.bsty|Drum Styles (*.dsty)|*.dsty|Band and Drum Styles (*.bsty;*.dsty)|*.bsty;*.dsty||";

// Both lists allow a single selected row, so first_selected finds the only one. The doubled
// ampersand in the check box caption shows as one.
const DIALOG_TEMPLATE ADD_MUSICIANS_TEMPLATE = {
    "", 490, 274,
    {
        {STYLE_BUILDER_HEADER_ID, DLG_STATIC, "Add Musicians To Band Style", {0, 6, 490, 20},
         wxALIGN_CENTRE_HORIZONTAL},
        {ID_STATIC, DLG_STATIC, "Musicians in band (double click to change style patch)", {8, 34, 280, 10}},
        {BAND_LIST, DLG_LIST_VIEW, "", {8, 46, 280, 160}, wxLC_REPORT | wxLC_SINGLE_SEL},
        {FOLDER_LABEL, DLG_STATIC, "Available musicians:", {296, 34, 186, 10}},
        {FOLDER_CHOOSER, DLG_DROP_LIST, "", {296, 46, 186, 14}},
        {AVAILABLE_LIST, DLG_LIST_VIEW, "", {296, 64, 186, 142}, wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_HEADER},
        {REMOVE, DLG_BUTTON, "Remove", {8, 212, 70, 16}},
        {COMPOSE_SAMPLE, DLG_BUTTON, "Compose a Sample", {84, 212, 90, 16}},
        {STOP, DLG_BUTTON, "Stop", {180, 212, 50, 16}},
        {ADD_MUSICIAN, DLG_BUTTON, "Add Musician", {296, 212, 186, 16}},
        {AUTO_COMPOSE, DLG_CHECK_BOX, "Automatically compose when adding && replacing musicians", {8, 236, 280, 12}},
        {FINISHED, DLG_BUTTON, "Finished", {412, 250, 70, 18}},
        {CHOOSE_MORE, DLG_BUTTON, "Choose More Musicians...", {296, 250, 100, 18}},
    },
    {},
    FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR,
};

// Reads a fixed-size character field that may be full to its last byte with no terminating zero:
// strnlen stops at size, so nothing beyond the field is read.
std::string text_of(const char* field, std::size_t size) { return {field, strnlen(field, size)}; }

// Kept for the run: the folder chosen last is where the next folder dialog starts.
CFilePath& musician_folder_browser() {
    // The settings folder is read on the first call only; later calls return the same object with
    // whatever folder it holds by then.
    static std::unique_ptr<CFilePath> path;
    if (!path) path = std::make_unique<CFilePath>(musician_folder_path(g_settings_values.musician_style_path));
    return *path;
}

// Gives -1 both for a null list and for no selection, so a caller that has tested for a row below
// 0 may use the list without a null test.
long first_selected(const CReportListCtrl* list) {
    return list ? list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) : -1;
}

}  // namespace

CWizardStyle_AddMusiciansToBandStyle::CWizardStyle_AddMusiciansToBandStyle(wxWindow* parent,
                                                                           CWizardStyleChildFrame* frame)
    : CWizardStylePage(parent, frame, ADD_MUSICIANS_TEMPLATE, SB_PAGE_ADD_MUSICIANS) {}

CReportListCtrl* CWizardStyle_AddMusiciansToBandStyle::band_list() const { return item<CReportListCtrl>(BAND_LIST); }

CReportListCtrl* CWizardStyle_AddMusiciansToBandStyle::available_list() const {
    return item<CReportListCtrl>(AVAILABLE_LIST);
}

wxChoice* CWizardStyle_AddMusiciansToBandStyle::folder_chooser() const { return item<wxChoice>(FOLDER_CHOOSER); }

// Fills the lists before the handlers are bound, so that the filling does not run them, and leaves
// early when the band style has gone.
void CWizardStyle_AddMusiciansToBandStyle::on_initial_update() {
    // m_root_folder keeps this value for the life of the page, while m_current_folder follows the
    // user's choice.
    m_current_folder = m_root_folder = musician_folder_path(g_settings_values.musician_style_path);
    CReportListCtrl* band = band_list();
    CReportListCtrl* available = available_list();
    wxChoice* chooser = folder_chooser();
    if (!band || !available || !chooser) return;
    // The same handler is reached through the chooser's last entry.
    if (wxWindow* more = find_item(CHOOSE_MORE)) more->Hide();

    // AssignImageList hands the images to the list control, which deletes them.
    band->AssignImageList(make_style_tree_images(), wxIMAGE_LIST_SMALL);
    if (CSong* s = song())
        if (const BAND_STYLE* b = s->find_band_style(data().m_band_style_id))
            set_header(add_musicians_header(text_of(b->name, sizeof b->name)));
    // These four columns must stay in step with the four texts that fill_band_list gives each row.
    for (const char* column : {"Style Patch", "Name", "Composer", "Loaded From"}) band->AppendColumn(column);
    available->AppendColumn("");
    for (CReportListCtrl* list : {band, available}) list->add_extended_style(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);

    // The prompt is entry 0, the folders follow from 1 and three fixed entries end the list. With
    // 5 folders there are 9 entries: folders 1 to 5, separator 6, drum style 7, other folder 8.
    chooser->Append(MORE_MUSICIANS_ITEM);
    for (const std::string& name : musician_folder_names(m_root_folder)) chooser->Append(wxString::FromUTF8(name));
    for (const char* text : {SEPARATOR_ITEM, LOAD_DRUM_STYLE_ITEM, OTHER_FOLDER_ITEM}) chooser->Append(text);
    chooser->SetSelection(0);

    if (auto* box = item<wxCheckBox>(AUTO_COMPOSE))
        box->SetValue(g_settings_values.style_builder_auto_compose_when_adding_musicians != 0);
    if (close_if_gone()) return;
    fill_band_list();
    fill_available_list();

    band->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { update_buttons(); });
    band->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { update_buttons(); });
    band->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { on_band_double_click(); });
    // Remembers the musician selected in each folder, under the folder's path, so that
    // select_remembered_musician can find it again when the folder is shown next.
    available->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) {
        update_buttons();
        std::vector<long> rows;
        available_list()->get_selected_rows(rows);
        if (rows.size() == 1)
            g_musician_folder_selection[m_current_folder] = available_list()->GetItemText(rows[0]).utf8_string();
    });
    available->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { update_buttons(); });
    available->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { on_add_musician(); });
    chooser->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { on_folder_chosen(); });
    Bind(wxEVT_CHECKBOX, [](wxCommandEvent& event) {
        g_settings_values.style_builder_auto_compose_when_adding_musicians = event.IsChecked() ? 1 : 0;
    }, AUTO_COMPOSE);
    on_button(FINISHED, [this] { on_finished(); });
    on_button(ADD_MUSICIAN, [this] { on_add_musician(); });
    on_button(COMPOSE_SAMPLE, [this] { on_compose_sample(); });
    on_button(REMOVE, [this] { on_remove(); });
    on_button(STOP, [] { shell_services().stop_playback(); });
    on_button(CHOOSE_MORE, [this] { on_choose_more(); });

    // The first subfolder becomes the current folder, as if the user had chosen it.
    chooser->SetSelection(1);
    // SetSelection sends no event, so the handler is called directly. Without subfolders there are
    // 4 entries and entry 1 is the separator (4 - 3), so the root folder's own files stay listed.
    on_folder_chosen();
    update_buttons();
}

// Runs before the band style is used, because the callers dereference what find_band_style returns
// without a null test. A missing song counts as gone too.
bool CWizardStyle_AddMusiciansToBandStyle::close_if_gone() {
    CSong* s = song();
    if (s && s->find_band_style(data().m_band_style_id)) return false;
    if (frame()) frame()->close_without_asking(document(), false);
    return true;
}

// Row i is musician i of the band style; removing, replacing and changing a patch all pass the row
// number as the musician's index. Refilling drops the selection, so callers that need it must
// select the row again.
void CWizardStyle_AddMusiciansToBandStyle::fill_band_list() {
    CReportListCtrl* list = band_list();
    if (!list) return;
    list->DeleteAllItems();
    if (close_if_gone()) return;
    const BAND_STYLE* band = song()->find_band_style(data().m_band_style_id);
    for (std::size_t i = 0; i < band->musicians.count(); ++i) {
        const MUSICIAN_STYLE& m = band->musicians[i];
        const std::string patch = text_of(m.style_patch, sizeof m.style_patch);
        const std::string name = text_of(m.name, sizeof m.name);
        const std::string loaded_from = text_of(m.text, sizeof m.text);
        const long row = list->insert_row(static_cast<long>(i), 4, patch,
                                          {name.c_str(), composer_type_name(m.composer_type), loaded_from.c_str()});
        list->set_row_image(row, musician_image_index(patch));
    }
    list->auto_size_columns();
    // An empty band has nothing to compose.
    if (wxWindow* compose = find_item(COMPOSE_SAMPLE)) compose->Enable(band->musicians.count() > 0);
}

// Rows hold the file name without folder or extension, and on_add_musician puts both back. The
// list must therefore be refilled whenever m_current_folder changes.
void CWizardStyle_AddMusiciansToBandStyle::fill_available_list() {
    CReportListCtrl* list = available_list();
    if (!list) return;
    list->DeleteAllItems();
    for (const std::string& path : musician_files_in(m_current_folder))
        list->append_row(std::filesystem::path(path).stem().string());
    if (auto* label = item<wxStaticText>(FOLDER_LABEL))
        label->SetLabel(wxString::FromUTF8(musician_folder_label(m_current_folder)));
    list->auto_size_columns();
    // Widens the single column to the list when the names are narrower: with a client width of 200
    // and a fitted width of 120 the column becomes 198. Longer names keep their fitted width.
    const int room = list->GetClientSize().x - 2;
    if (list->GetColumnWidth(0) < room) list->SetColumnWidth(0, room);
}

// A selected band row turns adding into replacing, so the caption changes with it. The button
// itself depends only on the list of available musicians.
void CWizardStyle_AddMusiciansToBandStyle::update_buttons() {
    const bool band_row = first_selected(band_list()) >= 0;
    if (wxWindow* remove = find_item(REMOVE)) remove->Enable(band_row);
    if (wxWindow* add = find_item(ADD_MUSICIAN)) {
        add->Enable(first_selected(available_list()) >= 0);
        add->SetLabel(band_row ? REPLACE_CAPTION : ADD_CAPTION);
    }
}

// Leaves the selection alone when nothing is remembered for the folder or the remembered file is
// no longer listed.
void CWizardStyle_AddMusiciansToBandStyle::select_remembered_musician() {
    const auto found = g_musician_folder_selection.find(m_current_folder);
    CReportListCtrl* list = available_list();
    if (found == g_musician_folder_selection.end() || !list) return;
    for (long row = 0; row < list->GetItemCount(); ++row)
        if (list->GetItemText(row).utf8_string() == found->second) {
            list->select_only(row);
            list->EnsureVisible(row);
            return;
        }
}

// Treats the chooser as a menu: it acts on the entry, then returns to the prompt at entry 0. The
// folder in use is shown by the label above the list instead.
void CWizardStyle_AddMusiciansToBandStyle::on_folder_chosen() {
    wxChoice* chooser = folder_chooser();
    if (!chooser) return;
    // With no band row selected, the next musician is added and does not replace one.
    if (CReportListCtrl* band = band_list()) band->clear_selection();
    const int chosen = chooser->GetSelection();
    const int count = static_cast<int>(chooser->GetCount());
    if (chosen == wxNOT_FOUND) {
        wxBell();
    } else if (chosen == 0 || chosen == count - 3) {
        // the prompt and the separator do nothing
    } else if (chosen == count - 1) {
        // After a cancelled dialog the folder is unchanged, and its remembered musician is
        // selected again.
        on_choose_more();
        select_remembered_musician();
    } else if (chosen == count - 2) {
        on_load_drum_style();
    } else {
        // Entries are names of subfolders of the root, so they are joined to m_root_folder even
        // after another folder was chosen. The names are joined with no separator added, so the
        // root path has to end in one.
        m_current_folder = musician_folder_path(m_root_folder + chooser->GetString(chosen).utf8_string());
        fill_available_list();
        fill_band_list();
        select_remembered_musician();
    }
    chooser->SetSelection(0);
    if (CReportListCtrl* available = available_list()) available->SetFocus();
    update_buttons();
}

// Cancelling the folder dialog leaves the page as it was.
void CWizardStyle_AddMusiciansToBandStyle::on_choose_more() {
    CFilePath& browser = musician_folder_browser();
    if (!browser.browse_folder("Select Musician Folder", this)) return;
    m_current_folder = musician_folder_path(browser.get_folder());
    // The row is read before fill_band_list drops the selection. When called from the chooser the
    // selection was cleared earlier, so this is -1 and nothing is selected again.
    const long band_row = first_selected(band_list());
    fill_available_list();
    fill_band_list();
    if (band_row >= 0 && band_row < band_list()->GetItemCount()) {
        band_list()->select_only(band_row);
        band_list()->EnsureVisible(band_row);
    }
}

// Loads a drum style into the band style being edited. The loader comes from the Measures View, so
// without that view the command stops with a warning.
void CWizardStyle_AddMusiciansToBandStyle::on_load_drum_style() {
    CVorbelDoc* doc = document();
    auto* measures = doc ? dynamic_cast<CMeasuresView*>(doc->find_view(SONG_VIEW_KIND::measures)) : nullptr;
    if (!measures) {
        warning_box("The Measures View must be open for this item to work.");
        return;
    }
    if (close_if_gone()) return;
    const uint32_t id = data().m_band_style_id;
    // The folder used last comes first; the one from the settings serves until there is one.
    const std::string& folder =
        g_last_drum_style_folder.empty() ? g_settings_values.drum_style_path : g_last_drum_style_folder;
    const std::string path =
        choose_drum_style_file(folder, DRUM_STYLE_FILTER, 2, this, loader_for(*measures), song()->find_band_style(id));
    if (path.empty() || close_if_gone()) return;
    // Auditioning may have moved the store: the band style is looked up again.
    if (!loader_for(*measures).load_drum(path, song()->find_band_style(id))) warning_box("Error loading drum style");
    fill_band_list();
}

// Adds the selected available musician, or puts it in the place of the selected band row once the
// user or the setting has agreed. It serves both the button and a double click in the available
// list.
void CWizardStyle_AddMusiciansToBandStyle::on_add_musician() {
    CReportListCtrl* band = band_list();
    CReportListCtrl* available = available_list();
    if (!band || !available) return;
    // -1 means add without replacing; otherwise this is the row, and so the index, of the musician
    // to replace.
    int replace = -1;
    const long band_row = first_selected(band);
    if (band_row >= 0) {
        if (g_settings_values.dont_show_style_wizard_replace_selected_musicians) {
            replace = static_cast<int>(band_row);
        } else {
            CNeverShowAgainDlg box(this);
            box.set_check_box_text("Never show this message again (always replace)");
            box.set_ok_text("Replace Musician");
            box.set_cancel_text("Add But Don't Replace");
            const int answer = box.show("Replace Selected Musician?",
                                        "Since you have a musician selected in the list on the left\nthat musician will "
                                        "be replaced with the one you are adding.\n\nDo you want to replace the "
                                        "existing musician?",
                                        true);
            // The tick is stored whichever button closed the box, and once set, later calls
            // replace without asking.
            g_settings_values.dont_show_style_wizard_replace_selected_musicians = box.m_check_state ? 1 : 0;
            if (answer == IDOK) replace = static_cast<int>(band_row);
        }
    }
    const long row = first_selected(available);
    if (row < 0) return;
    // Folder, row text and extension are simply joined: "Jazz/" and "Walking" give
    // "Jazz/Walking.msty".
    const std::string path = m_current_folder + available->GetItemText(row).utf8_string() + ".msty";
    const BAND_EDIT_RESULT result = add_band_musician(*song(), data().m_band_style_id, path, replace);
    if (result == BAND_EDIT_RESULT::gone) {
        close_if_gone();
        return;
    }
    if (result == BAND_EDIT_RESULT::done) song_changed();
    // Refilled for a refused edit as well, so the rows match the song whatever happened; the steps
    // after it are for a successful edit only.
    fill_band_list();
    if (result != BAND_EDIT_RESULT::done) return;
    // Selects the last row. A selected row also means that the next add is treated as a
    // replacement of that musician.
    if (g_settings_values.style_builder_auto_select_latest_musician && band->GetItemCount() > 0)
        band->select_only(band->GetItemCount() - 1);
    update_buttons();
    if (g_settings_values.style_builder_auto_compose_when_adding_musicians) on_compose_sample();
}

// A null list gives row -1, so the list is valid past the first test.
void CWizardStyle_AddMusiciansToBandStyle::on_remove() {
    CReportListCtrl* band = band_list();
    const long row = first_selected(band);
    if (row < 0) return;
    const BAND_EDIT_RESULT result = remove_band_musician(*song(), data().m_band_style_id, static_cast<uint32_t>(row));
    if (result == BAND_EDIT_RESULT::gone) {
        close_if_gone();
        return;
    }
    if (result != BAND_EDIT_RESULT::done) {
        fill_band_list();
        return;
    }
    // Takes out just the one row. Later rows move up by one, which keeps row numbers equal to
    // musician indexes: without row 1 of 4, rows 2 and 3 become 1 and 2.
    band->DeleteItem(row);
    if (band->GetItemCount() == 0)
        if (wxWindow* compose = find_item(COMPOSE_SAMPLE)) compose->Disable();
    song_changed();
    update_buttons();
}

// Lets the user pick another style patch for the musician. The edit is given the id and the row,
// not the pointers read before the dialog, so the band style is found afresh.
void CWizardStyle_AddMusiciansToBandStyle::on_band_double_click() {
    CReportListCtrl* band = band_list();
    const long row = first_selected(band);
    if (row < 0 || close_if_gone()) return;
    const uint32_t id = data().m_band_style_id;
    const BAND_STYLE* b = song()->find_band_style(id);
    // The row comes from the list and the musicians from the song, so the index is checked before
    // use.
    if (static_cast<std::size_t>(row) >= b->musicians.count()) return;
    const MUSICIAN_STYLE& m = b->musicians[static_cast<std::size_t>(row)];
    const STYLE_PATCH* chosen = choose_style_patch(this, text_of(m.style_patch, sizeof m.style_patch));
    if (!chosen) return;
    const BAND_EDIT_RESULT result =
        set_band_musician_style_patch(*song(), id, static_cast<uint32_t>(row), text_of(chosen->name, sizeof chosen->name));
    if (result == BAND_EDIT_RESULT::gone) {
        close_if_gone();
        return;
    }
    fill_band_list();
    if (result == BAND_EDIT_RESULT::done) song_changed();
    // The refill dropped the selection; the row is selected again if the list still reaches that
    // far.
    if (row < band->GetItemCount()) band->select_only(row);
    update_buttons();
}

// Leaves the questions to callbacks, which place_wizard_band_style can put to the user while it
// looks for a measure. Only a result of done counts as placed and is announced to the other views.
bool CWizardStyle_AddMusiciansToBandStyle::place_band_style_in_song() {
    CSong* s = song();
    if (!s) return false;
    PLACEMENT_QUESTIONS questions;
    questions.replace_other = [](int measure) {
        return yes_no_box("Another band style already exists at measure " + std::to_string(measure) +
                          ". Do you want the Style Builder to replace that style with the new one?") == IDYES;
    };
    // The measure is passed by reference, so the number entered, from 1 to 9999, goes back to the
    // caller.
    questions.other_measure = [](int& measure) {
        return enter_number(measure, "Enter Measure Number", "Enter a new measure number or cancel to go back", 1, 9999,
                            NO_HELP);
    };
    const BAND_EDIT_RESULT result = place_wizard_band_style(*s, data(), m_placed_once, questions);
    if (result == BAND_EDIT_RESULT::gone) {
        close_if_gone();
        return false;
    }
    if (result != BAND_EDIT_RESULT::done) return false;
    song_changed();
    return true;
}

// Composing needs the band style to be in the song, so it is placed first, and a cancelled
// placement composes nothing.
void CWizardStyle_AddMusiciansToBandStyle::on_compose_sample() {
    if (place_band_style_in_song()) {
        // song_changed has told other views by now, so the band style is checked again before its
        // musicians are counted.
        if (close_if_gone()) return;
        const BAND_STYLE* b = song()->find_band_style(data().m_band_style_id);
        // Composed after this handler, as the menu command would be.
        if (b->musicians.count() > 0)
            CallAfter([this] {
                // The document is fetched when the deferred call runs, not when it was queued, and
                // may be null by then.
                if (CVorbelDoc* doc = document()) doc->on_compose();
            });
    }
    // The focus returns to the available musicians even when nothing was placed, so the user can
    // go on choosing.
    if (!available_list()) return;
    available_list()->SetFocus();
    update_buttons();
}

// If the user cancels the placement, the page stays open with the band as it is.
void CWizardStyle_AddMusiciansToBandStyle::on_finished() {
    if (place_band_style_in_song() && frame()) frame()->close_without_asking(document(), true);
}

// Any of these hints may mean that the band's musicians changed or that the band style was
// removed. The refill drops the selected row, so the buttons and the add caption are brought up to
// date after it.
void CWizardStyle_AddMusiciansToBandStyle::on_document_update(int hint) {
    switch (hint) {
    case HINT_STYLE_CONTENT_CHANGED:
    case HINT_SONG_CHANGED:
    case HINT_BAND_STYLES_CHANGED:
    case HINT_MUSICIANS_ADDED:
    case HINT_MUSICIAN_NAME_CHANGED:
        if (!close_if_gone()) fill_band_list();
        update_buttons();
        break;
    default:
        break;
    }
}

REGISTER_DIALOG_TEMPLATE(ADD_MUSICIANS_TEMPLATE)
