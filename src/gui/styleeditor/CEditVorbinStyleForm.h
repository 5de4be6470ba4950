#pragma once
// The page of a groove or a transition: one weight fader per riff (weight, mute,
// solo), the riff weight commands, the add and delete menus and the fader columns.
#include "gui/styleeditor/CWeightFaderPage.h"

inline constexpr int VORBIN_FORM_ADD_ID = 5341;
inline constexpr int VORBIN_FORM_DELETE_ID = 5342;
inline constexpr int VORBIN_FORM_WEIGHTS_ID = 5343;
inline constexpr int VORBIN_FORM_FADER_AREA_ID = 5344;
inline constexpr int VORBIN_FORM_COLUMNS_MAX_ID = 5345;
inline constexpr int VORBIN_FORM_COLUMNS_MIN_ID = 5346;

// The items of the Add New Riffs menu.
inline constexpr int VORBIN_MENU_NEW_RIFF = 100, VORBIN_MENU_LOAD_RIFF = 101;

class CEditVorbinStyleForm : public CWeightFaderPage {
public:
    CEditVorbinStyleForm(wxWindow* parent, CSongTreeView* tree);

protected:
    void on_initial_update() override;
    std::vector<FADER_ITEM> fader_items() const override;
    std::vector<WEIGHT_TARGET> targets() override;
    int rebuild_pool() override;
    void solo_alone(int index) override;
    int child_of(int index) const override { return index; }
    bool record_weight_undo(const std::string& name) override;
    int delete_marked(const std::vector<std::uint8_t>& marks) override;
    void on_add() override;
    bool right_click_menu() const override { return true; }

private:
    bool m_is_transition = false;
};
