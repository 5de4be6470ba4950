#pragma once
// Preferences page "Transport": the four pictures of the transport bar, bare file
// names in the bitmaps data folder. Choose writes its setting at once.
#include "gui/app/CSAPrefsSubDlg.h"

class CTransportPrefsPage : public CSAPrefsSubDlg {
public:
    CTransportPrefsPage();

protected:
    void put() override;
    void get() override;
    void on_command(int id) override;

private:
    void choose(int row);
};
