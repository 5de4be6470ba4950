/*
 * Lets the user describe a new musician and hands the answers back as one MUSICIAN_TYPE_CHOICE.
 * The constructor ties the combos, check box and name field to member variables, on_init turns the
 * caller's names and initial types into list positions, and choice() reads the members afterwards.
 * The caller therefore sets the input members, m_style_store among them, before the dialog
 * initialises, and calls choice() once it has closed with OK.
 */
#include "gui/styleeditor/CSelectMusicianTypeDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/document/color_combo_item.h"
#include "core/midi/style_patches.h"

#include <wx/checkbox.h>

namespace {

using D = CSelectMusicianTypeDlg;

const DIALOG_TEMPLATE SELECT_MUSICIAN_TYPE_TEMPLATE = {
    "Select Musician Type", 220, 170,
    {
        {ID_STATIC, DLG_STATIC, "Style patch:", {7, 8}},
        {D::ID_STYLE_PATCH, DLG_CUSTOM, "", {80, 6, 133, 0}},
        {ID_STATIC, DLG_STATIC, "Composer type:", {7, 26}},
        {D::ID_COMPOSER_TYPE, DLG_CUSTOM, "", {80, 24, 133, 0}},
        {ID_STATIC, DLG_STATIC, "Musician type:", {7, 44}},
        {D::ID_MUSICIAN_TYPE, DLG_CUSTOM, "", {80, 42, 133, 0}},
        {ID_STATIC, DLG_STATIC, "Voicing table:", {7, 62}},
        {D::ID_VOICING_TABLE, DLG_CUSTOM, "", {80, 60, 133, 0}},
        {ID_STATIC, DLG_STATIC, "Musician name:", {7, 82}},
        {D::ID_NAME, DLG_EDIT, "", {80, 80, 133, 12}},
        {ID_STATIC, DLG_STATIC, "(leave the above blank to use the default name)", {7, 96, 206, 10}},
        {D::ID_AUTO_ASSIGN, DLG_CHECK_BOX, "Automatically assign new musician to a track", {7, 114, 206, 10}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 146, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 146, 65, 20}},
        help_button(SELECT_MUSICIAN_TYPE_HELP_ID, {140, 146, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

std::vector<std::string> texts(const auto& names) { return {names.begin(), names.end()}; }

}  // namespace

CSelectMusicianTypeDlg::CSelectMusicianTypeDlg(wxWindow* parent)
    : CTemplateDialog(parent, SELECT_MUSICIAN_TYPE_TEMPLATE) {
    // The template marks these four as DLG_CUSTOM, so each needs a factory that supplies its
    // control; on_init later looks them up as CColorComboBox.
    for (int id : {ID_STYLE_PATCH, ID_COMPOSER_TYPE, ID_MUSICIAN_TYPE, ID_VOICING_TABLE})
        set_item_factory(id, color_combo_item());
    exchange_selection(ID_MUSICIAN_TYPE, m_musician_type);
    exchange_selection(ID_VOICING_TABLE, m_voicing_table);
    exchange_selection(ID_STYLE_PATCH, m_style_patch);
    exchange_selection(ID_COMPOSER_TYPE, m_composer_type);
    exchange_check(ID_AUTO_ASSIGN, m_auto_assign);
    exchange_text(ID_NAME, m_musician_name, 64);
}

void CSelectMusicianTypeDlg::on_init() {
    const MUSICIAN_TYPE_REQUEST request{m_style_patch_name, m_voicing_table_name, m_initial_composer_type,
                                       m_initial_musician_type};
    const MUSICIAN_TYPE_CHOICE start = initial_musician_type_choice(request, m_style_store, g_style_patch_table);
    // The lists are filled with -1, no selection, because the selection comes from the members in
    // TransferDataToWindow below; a position set before its list is filled would have no entry to
    // select.
    item<CColorComboBox>(ID_STYLE_PATCH)->fill(style_patch_names(), -1);
    item<CColorComboBox>(ID_VOICING_TABLE)->fill(voicing_table_entries(m_style_store), -1);
    item<CColorComboBox>(ID_COMPOSER_TYPE)->fill(texts(COMPOSER_TYPE_NAMES), -1);
    item<CColorComboBox>(ID_MUSICIAN_TYPE)->fill(texts(MUSICIAN_TYPE_NAMES), -1);
    m_style_patch = start.style_patch;
    m_voicing_table = start.voicing_table;
    m_composer_type = start.composer_type;
    m_musician_type = start.musician_type;
    // The disable flag overrides the m_auto_assign that the caller passed in, so the greyed box
    // shows unchecked.
    if (m_disable_auto_assign) {
        m_auto_assign = 0;
        item<wxCheckBox>(ID_AUTO_ASSIGN)->Disable();
    }
    TransferDataToWindow();
}

MUSICIAN_TYPE_CHOICE CSelectMusicianTypeDlg::choice() const {
    MUSICIAN_TYPE_CHOICE c;
    c.style_patch = m_style_patch;
    // A combo without a selection leaves -1: the two types then fall back to their defaults, while
    // style_patch and voicing_table pass -1 on unchanged.
    c.composer_type = m_composer_type < 0 ? DEFAULT_COMPOSER_TYPE : m_composer_type;
    c.musician_type = m_musician_type < 0 ? DEFAULT_MUSICIAN_TYPE : m_musician_type;
    c.voicing_table = m_voicing_table;
    c.name = m_musician_name;
    c.auto_assign = m_auto_assign != 0 && !m_disable_auto_assign;
    return c;
}

REGISTER_DIALOG_TEMPLATE(SELECT_MUSICIAN_TYPE_TEMPLATE)
