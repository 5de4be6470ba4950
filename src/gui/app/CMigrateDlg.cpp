/*
 * Offers to copy the previous version's files and carries out the copy. run_dialog searches first
 * and opens the window only when the search succeeds, so on_init can fill the check boxes from
 * what m_migration found. on_ok passes the ticked kinds to the same m_migration, which reports
 * back through hooks, and the result decides whether the dialog closes. The search has to come
 * before the window, because both handlers rely on its results.
 */
#include "gui/app/CMigrateDlg.h"

#include "gui/app/control_hooks.h"
#include "gui/app/progress_run.h"
#include "core/base/CFilePath.h"
#include "core/base/message_boxes.h"
#include "gui/controls/shared_dialogs.h"

#include <wx/checkbox.h>

#include <cstdlib>

namespace {

const DIALOG_TEMPLATE MIGRATE_TEMPLATE = {
    "Migrate From VORBEL Pro 5", 212, 102,
    {
        {ID_STATIC, DLG_STATIC,
         "VORBEL has found files from a previous version that can be copied into your current version. "
         "Select the types of files you want to copy.",
         {4, 4, 200, 28}},
        {MIGRATE_BAND_STYLES_ID, DLG_CHECK_BOX, "Copy band styles", {67, 38, 97, 10}},
        {MIGRATE_DRUM_STYLES_ID, DLG_CHECK_BOX, "Copy drum styles", {67, 50, 97, 10}},
        {MIGRATE_SONGS_ID, DLG_CHECK_BOX, "Copy songs", {67, 62, 97, 10}},
        {IDOK, DLG_DEFAULT_BUTTON, "Copy Files", {0, 82, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Do Not Copy Files", {68, 82, 65, 20}},
        help_button(MIGRATE_HELP_CONTEXT, {138, 82, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};
// Both on_init and on_ok walk this list; a kind left out would keep its template caption and be
// passed to the copy as unticked.
constexpr CMigration::Kind KINDS[] = {CMigration::BAND_STYLES, CMigration::DRUM_STYLES, CMigration::SONGS};

// Ends in a slash in every case: HOME=/home/ann gives /home/ann/, while an unset or empty HOME
// gives the root folder.
std::string home_folder() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) + "/" : "/";
}

}  // namespace

REGISTER_DIALOG_TEMPLATE(MIGRATE_TEMPLATE)

CMigrateDlg::CMigrateDlg(wxWindow* parent) : CTemplateDialog(parent, MIGRATE_TEMPLATE) {
}

// Songs are the default branch, so a kind added later would share the songs box until it gets its
// own case.
int CMigrateDlg::check_box_id(CMigration::Kind kind) {
    switch (kind) {
        case CMigration::BAND_STYLES: return MIGRATE_BAND_STYLES_ID;
        case CMigration::DRUM_STYLES: return MIGRATE_DRUM_STYLES_ID;
        default: return MIGRATE_SONGS_ID;
    }
}

bool CMigrateDlg::find_files() {
    // No record of the previous version is the rule on this system: from the menu the
    // user names its folder (one copied from another machine, say); at start-up the
    // offer stays silent.
    if (!m_migration.read_previous_version()) m_migration.set_old_folder({});
    // Only an empty folder together with m_report_nothing_found leads to the question. Cancelling
    // the folder choice counts as finding nothing, and run_dialog then returns IDCANCEL without a
    // window.
    if (m_migration.old_folder().empty() && m_report_nothing_found) {
        CFilePath folder(home_folder());
        if (!folder.browse_folder("Choose the folder of VORBEL Pro 5", question_owner())) return false;
        m_migration.set_old_folder(folder.get_path());
    }
    return m_migration.find_all(m_report_nothing_found);
}

int CMigrateDlg::run_dialog() {
    if (!find_files()) return IDCANCEL;
    return run();
}

void CMigrateDlg::on_init() {
    for (CMigration::Kind kind : KINDS) {
        auto* box = item<wxCheckBox>(check_box_id(kind));
        // A kind with no files is both unticked and disabled, so the user cannot tick it and on_ok
        // reads it as false.
        const bool offered = !m_migration.found(kind).empty();
        box->SetLabel(wxString::FromUTF8(m_migration.check_box_title(kind)));
        box->SetValue(offered);
        box->Enable(offered);
    }
}

void CMigrateDlg::on_ok() {
    // Indexed by the kind's own value, not by its position in KINDS; entries that no box sets stay
    // false.
    bool checked[CMigration::KIND_COUNT] = {};
    for (CMigration::Kind kind : KINDS) checked[kind] = item<wxCheckBox>(check_box_id(kind))->GetValue();
    // The hooks below hold this object by reference, so it must live until copy_files has
    // returned.
    ProgressRun progress(this);
    CMigration::Hooks hooks;
    hooks.ask_overwrite = &ask_overwrite_question;
    hooks.progress_start = [&](int range, const std::string& label) { return progress.start(range, label); };
    hooks.progress_update = [&](int position, const std::string& label) {
        return progress.update(static_cast<uint64_t>(position), label.c_str());
    };
    hooks.progress_close = [&] { progress.close(); };
    const CMigration::CopyResult result = m_migration.copy_files(checked, hooks);
    // The progress window goes before the result is handled, so it is not left over this dialog
    // when that closes or is raised again.
    progress.close();
    switch (result) {
        case CMigration::CopyResult::done: end_dialog(IDOK); break;
        case CMigration::CopyResult::copy_failed: end_dialog(IDCANCEL); break;
        default:   // the user can change the choice and copy again
            Raise();
            if (wxWindow* copy = find_item(IDOK)) copy->SetFocus();
            break;
    }
}

// The flag must be set before run_dialog, since the search already reads it.
void run_migration_dialog(bool report_nothing_found) {
    CMigrateDlg dialog(question_owner());
    dialog.m_report_nothing_found = report_nothing_found;
    dialog.run_dialog();
}
