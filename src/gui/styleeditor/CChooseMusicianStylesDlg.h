#pragma once
// "Choose Musician Styles": several musicians of one band style, picked with Ctrl-clicks
// in a list; after OK `m_chosen` holds them in band style order.
#include "gui/controls/CTemplateDialog.h"
#include "core/styles/style_records.h"

#include <vector>

class CChooseMusicianStylesDlg : public CTemplateDialog {
public:
    static constexpr int ID_LIST = 5108;

    explicit CChooseMusicianStylesDlg(wxWindow* parent);

    BAND_STYLE* m_band_style = nullptr;                  // input
    std::vector<MUSICIAN_STYLE*>* m_chosen = nullptr;    // the caller's; receives the picks

protected:
    void on_init() override;
    void on_ok() override;
};
