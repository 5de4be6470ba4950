#pragma once
// "Migrate From VORBEL Pro 5": offers the previous version's own band styles, drum
// styles and songs, with a count on each kind's check box, and copies the checked
// kinds with a progress window and the Overwrite? question. The dialog never shows
// when there is nothing to offer.
#include "gui/controls/CTemplateDialog.h"
#include "core/legacy/CMigration.h"

inline constexpr int MIGRATE_BAND_STYLES_ID = 6210;
inline constexpr int MIGRATE_DRUM_STYLES_ID = 5775;
inline constexpr int MIGRATE_SONGS_ID = 5776;
inline constexpr int MIGRATE_HELP_CONTEXT = 589;

class CMigrateDlg : public CTemplateDialog {
public:
    explicit CMigrateDlg(wxWindow* parent);

    // Finds the files, then runs the dialog: IDCANCEL at once when there is nothing to
    // offer (with the information box while m_report_nothing_found is set).
    int run_dialog();

    // While set, finding nothing is said, and a missing record of the previous version
    // makes the dialog ask for its folder.
    bool m_report_nothing_found = true;
    CMigration m_migration;

    static int check_box_id(CMigration::Kind kind);

protected:
    void on_init() override;
    void on_ok() override;

private:
    bool find_files();
};

// The Migrate Files From Pro 5 command and the one-time offer after start-up.
void run_migration_dialog(bool report_nothing_found);
