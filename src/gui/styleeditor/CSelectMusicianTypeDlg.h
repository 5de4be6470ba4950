#pragma once
// "Select Musician Type": everything a new musician needs before it joins a band style
// (style patch, composer and musician type, voicing table, name, whether it goes onto
// a track at once). The caller fills the inputs and reads the results after OK.
#include "gui/controls/CTemplateDialog.h"
#include "core/styleeditor/style_item_commands.h"

#include <string>

inline constexpr int SELECT_MUSICIAN_TYPE_HELP_ID = 464;

class CSelectMusicianTypeDlg : public CTemplateDialog {
public:
    static constexpr int ID_COMPOSER_TYPE = 6067, ID_AUTO_ASSIGN = 6068, ID_NAME = 6069, ID_STYLE_PATCH = 6070,
                         ID_MUSICIAN_TYPE = 6071, ID_VOICING_TABLE = 6072;

    explicit CSelectMusicianTypeDlg(wxWindow* parent);

    // Results (list positions of the combos; the composer type's is its code).
    int m_musician_type = -1;
    int m_voicing_table = -1;
    int m_style_patch = -1;
    int m_composer_type = -1;
    int m_auto_assign = 0;   // in and out
    std::string m_musician_name;
    // Inputs.
    const ISR_SONG* m_style_store = nullptr;
    int m_disable_auto_assign = 0;
    std::string m_style_patch_name;
    std::string m_voicing_table_name;
    int m_initial_composer_type = -1;
    int m_initial_musician_type = -1;

    // The results as the new-musician rules take them.
    MUSICIAN_TYPE_CHOICE choice() const;

protected:
    void on_init() override;
};
