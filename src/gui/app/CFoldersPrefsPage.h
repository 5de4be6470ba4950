#pragma once
// Preferences page "Folders": the ten folders in which the file dialogs of each kind
// start. Choose and the reset write the settings at once; typed folders on Close.
#include "gui/app/CSAPrefsSubDlg.h"

class CFoldersPrefsPage : public CSAPrefsSubDlg {
public:
    static constexpr int RESET_ID = 5807;
    CFoldersPrefsPage();

protected:
    void put() override;
    void get() override;
    void on_command(int id) override;

private:
    void choose(int row);
    void reset_to_defaults();
};
