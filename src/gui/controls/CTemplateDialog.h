#pragma once
// The base of the program's dialogs: a dialog built from a table.
//
// Declare the template (dialog_template.h) and derive:
//
//   const DIALOG_TEMPLATE ENTER_NUMBER_TEMPLATE = {
//       "Enter A Number", 184, 54,                         // title, client size in dialog units
//       {
//           {5502, DLG_STATIC, "Enter a number:", {4, 2}},
//           {5501, DLG_EDIT, "", {4, 14, 166, 12}},
//           {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 33, 65, 20}},
//           {IDCANCEL, DLG_BUTTON, "Cancel", {70, 33, 65, 20}},
//       },
//       {IDOK, IDCANCEL},                                  // the shaded button row
//   };
//
//   class CEnterNumberDlg : public CTemplateDialog {
//   public:
//       explicit CEnterNumberDlg(wxWindow* parent) : CTemplateDialog(parent, ENTER_NUMBER_TEMPLATE) {
//           exchange_int(5501, m_value, 0, 9999);          // shown at start, read and checked on OK
//       }
//       int m_value = 0;
//       std::string m_prompt;
//   protected:
//       void on_init() override { item<wxStaticText>(5502)->SetLabel(m_prompt); }
//   };
//
//   CEnterNumberDlg dlg(parent);
//   if (dlg.run() == IDOK) use(dlg.m_value);
//
// What the base does:
// - `run` builds the window once (`create`), shows the exchanged values, calls
//   `on_init`, spreads and shades the button row, and shows the dialog modally; it
//   returns the code given to `end_dialog` (IDOK, IDCANCEL or any other).
// - Every item keeps its template id as its window id (ids above 32767 through
//   menu_id, as the menus do); `item<T>(id)` finds it by its template id.
//   Buttons are CShadedButtons; `set_item_factory(id, ...)` before `create` makes an
//   item of another class (value edits, keyboards ...), and DLG_CUSTOM items are made
//   only that way.
// - Items are placed at their template rectangles in the dialog font's units and then
//   fitted to the toolkit (template_layout.h); the first field in table order has the
//   focus when the dialog opens, unless `on_init` gives it to another, and a text there
//   shows selected, so that typing at once replaces it.
// - OK (IDOK) runs `on_ok`: the exchanges are read in order and the first bad field
//   stops with the class library's message ("Please enter an integer.", ...) and takes
//   the focus; otherwise the dialog ends with IDOK. Cancel (IDCANCEL), Escape and the
//   close box run `on_cancel`. The Help button (help_button in the template) shows its
//   topic, and so does F1 anywhere in the dialog; a dialog told its topic at run time
//   sets it with `set_help_context`. Other buttons go to `on_command(id)`.
// - Enter presses the focused push button, else the DLG_DEFAULT_BUTTON item (a
//   disabled one does nothing), else OK. Alt and a button's "&" letter press it.
// - The background is the template's bitmap, tiled; texts, check boxes, radio buttons
//   and group boxes show it through in the template's text colour.
#include "gui/controls/dialog_template.h"

#include <wx/dialog.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class COwnerDrawButton;

class CTemplateDialog : public wxDialog {
public:
    using ItemFactory = TemplateItemFactory;

    CTemplateDialog(wxWindow* parent, const DIALOG_TEMPLATE& dialog_template);

    // Builds the window and its items; false when wxWidgets could not make the window.
    bool create();
    // create (once), then the modal loop; the end code.
    int run();
    // Ends the dialog (modal or not) with the code.
    void end_dialog(int code);

    template <class T>
    T* item(int id) const {
        return dynamic_cast<T*>(find_item(id));
    }
    wxWindow* find_item(int id) const;
    // The template id of an item's window id (they differ above 32767).
    int template_id(int window_id) const;
    const DIALOG_TEMPLATE& dialog_template() const { return m_template; }
    // The topic the Help button and F1 show (0 or below: none).
    int help_context() const { return m_help_context; }
    void set_help_context(int context) { m_help_context = context; }

    // Data exchange, in the order the calls are made.
    void exchange_text(int id, std::string& value, int max_chars = 0);
    void exchange_int(int id, int& value);
    void exchange_int(int id, int& value, int min, int max);
    void exchange_unsigned(int id, unsigned& value);
    void exchange_double(int id, double& value);
    void exchange_double(int id, double& value, double min, double max);
    void exchange_check(int id, int& value);        // 0, 1 (2: undetermined)
    void exchange_radio(int first_id, int& index);  // -1: none of the group
    void exchange_selection(int id, int& index);    // list and combo rows; -1: none

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

protected:
    void set_item_factory(int id, ItemFactory factory) { m_factories[id] = std::move(factory); }
    virtual void on_init() {}
    virtual void on_ok();
    virtual void on_cancel();
    virtual void on_command(int id) { (void)id; }
    // Where the built window goes before it shows: centred on its parent.
    virtual void place_window();

    // What Enter and Escape do.
    void press_default();
    void press_cancel();

private:
    struct EXCHANGE {
        int id;
        std::function<void(wxWindow*)> to_window;
        std::function<std::string(wxWindow*)> from_window;   // an error text stops the reading
    };

    void build_items();
    void lay_out_in_column();
    void focus_first_field();
    void init_each_showing();
    void on_paint(wxPaintEvent& event);
    void on_char_hook(wxKeyEvent& event);
    void on_button(wxCommandEvent& event);
    void on_close(wxCloseEvent& event);
    bool press_mnemonic(int key);
    void press(int id, void (CTemplateDialog::*fallback)());
    std::vector<wxWindow*> radio_group(int first_id) const;

    wxWindow* m_parent;
    const DIALOG_TEMPLATE m_template;
    std::map<int, ItemFactory> m_factories;
    std::vector<EXCHANGE> m_exchanges;
    int m_default_id = 0;
    int m_help_context = 0;
    bool m_created = false;
};

// The topic of the template's Help button (0 without one).
int template_help_context(const DIALOG_TEMPLATE& dialog_template);

// The builder's two steps, for windows that are not dialogs (pages inside a dialog):
// makes every item of the template as a child of `parent` at its place in the parent's
// dialog units, through `factories` where one is given; returns the id of the first
// DLG_DEFAULT_BUTTON item, 0 when there is none.
int build_template_items(wxWindow* parent, const DIALOG_TEMPLATE& dialog_template,
                         const std::map<int, CTemplateDialog::ItemFactory>& factories);
