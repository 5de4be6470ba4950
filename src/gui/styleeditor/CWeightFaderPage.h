#pragma once
// What the weight pages share (a groove's or transition's riffs, a musician's grooves
// or transitions): one fader per listed item, the weight menu, the delete-by-state
// menu, the column lists and the fader notifications. Fader edits go straight into
// the records and rebuild the pool; the commands record undo and make the page anew.
#include "gui/controls/CFaderBank.h"
#include "core/styleeditor/weight_commands.h"
#include "gui/styleeditor/style_pages.h"

#include <memory>
#include <string>
#include <vector>

class CEngineMessageEvent;

// The controls a weight page's template gives its parts.
struct WEIGHT_PAGE_IDS {
    int add, del, weights, fader_area, columns_min, columns_max;
};

// The faders' ids (55996 + i) folded below the toolkit's 32767 limit on window ids.
inline constexpr int WEIGHT_FIRST_FADER_ID = 55996 - 32768;

// The items of the delete menus.
inline constexpr int WEIGHT_MENU_SELECT_DELETE = 100, WEIGHT_MENU_DELETE_MUTED = 101,
                     WEIGHT_MENU_DELETE_UNWEIGHTED = 102, WEIGHT_MENU_DELETE_ALL = 103;

// The look of the weight faders in the settings, and back.
FADER_LOOK fader_look_from_settings();
void store_fader_look(const FADER_LOOK& look);
// The column lists' items ("1 Column Min" ...).
std::vector<std::string> weight_column_items(const char* suffix);

class CWeightFaderPage : public CStylePage {
public:
    CWeightFaderPage(wxWindow* parent, CSongTreeView* tree, const DIALOG_TEMPLATE& form_template, STYLE_PAGE page,
                     const WEIGHT_PAGE_IDS& ids, WEIGHT_KIND kind);
    ~CWeightFaderPage() override;

    CFaderBank* fader_bank() const { return m_fader_bank.get(); }
    WEIGHT_KIND kind() const { return m_kind; }
    void layout_faders();

protected:
    // After the page found its records: the combos, the faders and the handlers.
    // False when a fader could not be made (the page then stays inert).
    bool setup_weight_page();
    bool ready() const { return m_ready; }

    virtual std::vector<FADER_ITEM> fader_items() const = 0;
    virtual std::vector<WEIGHT_TARGET> targets() = 0;
    virtual int rebuild_pool() = 0;
    // Solos the item alone among its kind (Alt+click).
    virtual void solo_alone(int index) = 0;
    // The item's node among the selected node's children.
    virtual int child_of(int index) const = 0;
    // The undo item of a weight command; false when it could not be recorded.
    virtual bool record_weight_undo(const std::string& name) = 0;
    virtual int delete_marked(const std::vector<std::uint8_t>& marks) = 0;
    virtual void on_add() = 0;
    // A click on the page's own space: the riff pages open their weight menu.
    virtual bool right_click_menu() const { return false; }
    // Column or other control changes of a page that stores them with a mark.
    virtual void on_columns_stored() {}

    void show_weight_menu(bool from_button, wxPoint at);
    void show_delete_menu();
    void compose_later();

private:
    void on_message(CEngineMessageEvent& event);
    void on_fader_notify(int code, CFaderCtrl* fader);
    void run_weight_command(int id);
    void on_columns_changed();
    std::string noun_plural() const;
    int select_delete_command() const;
    bool select_delete_usable() const;

    WEIGHT_PAGE_IDS m_ids;
    WEIGHT_KIND m_kind;
    bool m_ready = false;
    std::unique_ptr<CFaderBank> m_fader_bank;
};
