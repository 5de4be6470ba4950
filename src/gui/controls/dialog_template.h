#pragma once
// A dialog declared as a table, as its resource template had it. See CTemplateDialog.h.
#include "core/base/win_types.h"
#include "gui/controls/dialog_helpers.h"

#include <cstdint>
#include <functional>
#include <vector>

// The control an item becomes.
enum DLG_CLASS : std::uint8_t {
    DLG_STATIC,           // text over the background, in the dialog's text colour
    DLG_EDIT,             // wxTextCtrl
    DLG_BUTTON,           // push button: a CShadedButton
    DLG_DEFAULT_BUTTON,   // the push button that Enter presses
    DLG_CHECK_BOX,        // wxCheckBox
    DLG_RADIO,            // wxRadioButton; wxRB_GROUP in the style starts a group
    DLG_GROUP_BOX,        // wxStaticBox
    DLG_COMBO,            // wxComboBox the user may type into
    DLG_DROP_LIST,        // wxChoice: a combo box the user only picks from
    DLG_LIST_BOX,         // wxListBox
    DLG_LIST_VIEW,        // CReportListCtrl
    DLG_BITMAP,           // a bitmap resource (DIALOG_ITEM::bitmap) at its own size
    DLG_LINE,             // an etched line
    DLG_CUSTOM,           // "VLCustomControlBaseClass": whatever the dialog's factory makes,
                          // else an inert blank rectangle
};

inline constexpr int ID_STATIC = -1;   // an item no code refers to

// Dialog units. A width or height of 0 takes the control's natural size.
struct DLG_RECT {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct DIALOG_ITEM {
    int id = ID_STATIC;            // also the window id; handlers dispatch on it
    DLG_CLASS kind = DLG_STATIC;
    const char* text = "";
    DLG_RECT rect{};
    long style = 0;                // wx style bits of the control (wxTE_MULTILINE, wxALIGN_RIGHT ...)
    unsigned bitmap = 0;           // DLG_BITMAP's resource id
    int help_context = 0;          // a Help button's topic, which F1 in its dialog shows too
};

inline constexpr int HELP_BUTTON_ID = 582;
// The topic of a Help button whose dialog is told it at run time (set_help_context).
inline constexpr int HELP_FROM_CALLER = -2;
// The dialog's Help button and the help context that it and F1 anywhere in the dialog show:
// one topic, in the dialog's table.
constexpr DIALOG_ITEM help_button(int context, DLG_RECT rect) {
    return {HELP_BUTTON_ID, DLG_BUTTON, "Help", rect, 0, 0, context};
}

class wxWindow;
class wxPoint;
class wxSize;
// The standard control of an item, a child of `parent` (the item's id is its window id;
// DLG_CUSTOM: a blank rectangle).
wxWindow* make_template_item(wxWindow* parent, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size);
using TemplateItemFactory =
    std::function<wxWindow*(wxWindow* parent, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size)>;

struct DIALOG_TEMPLATE {
    const char* title = "";
    int width = 0;                 // client size in dialog units; 0: the items stand in one
    int height = 0;                // column in table order, sized to fit
    std::vector<DIALOG_ITEM> items;
    std::vector<int> button_row;   // spread along the row and shaded by arrange_dialog_buttons
    unsigned background = DIALOG_BACKGROUND_BITMAP_ID;   // tiled; 0 for a plain dialog
    COLORREF text_colour = RGB(0, 0, 0);
    bool resizable = false;        // the user may resize the window (it lays itself out)
};

// Every template of the program, each registered once beside its declaration with
// REGISTER_DIALOG_TEMPLATE(expression), so that a check can build them all.
struct REGISTERED_TEMPLATE {
    const char* file;                          // the source file that declares it
    const char* name;                          // the expression that gives it
    std::function<DIALOG_TEMPLATE()> get;
};
const std::vector<REGISTERED_TEMPLATE>& registered_templates();
struct TemplateRegistration {
    TemplateRegistration(const char* file, const char* name, std::function<DIALOG_TEMPLATE()> get);
};
#define VORBEL_TEMPLATE_CAT2(a, b) a##b
#define VORBEL_TEMPLATE_CAT(a, b) VORBEL_TEMPLATE_CAT2(a, b)
#define REGISTER_DIALOG_TEMPLATE(...)                                                             \
    namespace {                                                                                   \
    [[maybe_unused]] const TemplateRegistration VORBEL_TEMPLATE_CAT(registered_template_, __LINE__){ \
        __FILE__, #__VA_ARGS__, [] { return DIALOG_TEMPLATE(__VA_ARGS__); }};                              \
    }
