#pragma once
// The page of a groove or a transition: one weight fader per riff (weight, mute,
// solo), the riff weight commands, the add and delete menus and the fader columns.
// Fader edits go straight into the riffs and rebuild the riff pool.
#include "controls/CFaderBank.h"
#include "styleeditor/style_pages.h"

#include <memory>

class CEngineMessageEvent;
struct MUSICIAN_STYLE;
struct VORBIN_STYLE;

inline constexpr int VORBIN_FORM_ADD_ID = 5341;
inline constexpr int VORBIN_FORM_DELETE_ID = 5342;
inline constexpr int VORBIN_FORM_WEIGHTS_ID = 5343;
inline constexpr int VORBIN_FORM_FADER_AREA_ID = 5344;
inline constexpr int VORBIN_FORM_COLUMNS_MAX_ID = 5345;
inline constexpr int VORBIN_FORM_COLUMNS_MIN_ID = 5346;
// The faders' ids (55996 + i) folded below the toolkit's 32767 limit on window ids.
inline constexpr int VORBIN_FORM_FIRST_FADER_ID = 55996 - 32768;

// The items of the Delete Riffs and Add New Riffs menus.
inline constexpr int VORBIN_MENU_SELECT_DELETE = 100, VORBIN_MENU_DELETE_MUTED = 101,
                     VORBIN_MENU_DELETE_UNWEIGHTED = 102, VORBIN_MENU_DELETE_ALL = 103;
inline constexpr int VORBIN_MENU_NEW_RIFF = 100, VORBIN_MENU_LOAD_RIFF = 101;

// The look of the weight faders in the settings, and back.
FADER_LOOK fader_look_from_settings();
void store_fader_look(const FADER_LOOK& look);

class CEditVorbinStyleForm : public CStylePage {
public:
    CEditVorbinStyleForm(wxWindow* parent, CSongTreeView* tree);
    ~CEditVorbinStyleForm() override;

    CFaderBank* fader_bank() const { return m_fader_bank.get(); }
    VORBIN_STYLE* vorbin_style() const { return m_vorbin_style; }
    void layout_faders();

protected:
    void on_initial_update() override;

private:
    void on_message(CEngineMessageEvent& event);
    void on_fader_notify(int code, CFaderCtrl* fader);
    void show_riff_weight_menu(bool from_button, wxPoint at);
    void run_weight_command(int id);
    void on_delete_riffs();
    void on_add_new_riffs();
    void on_columns_changed();

    VORBIN_STYLE* m_vorbin_style = nullptr;
    MUSICIAN_STYLE* m_musician_style = nullptr;
    bool m_is_transition = false;
    std::unique_ptr<CFaderBank> m_fader_bank;
};
