/*
 * Builds a dialog from a table of items and runs it. create makes the window and its items, binds
 * the handlers, fills the controls, and then calls on_init and shades the button row; run shows
 * the result modally. Registered exchanges carry values from the caller's variables to the
 * controls on opening and back on OK, where the first error keeps the dialog open. Enter, Escape,
 * Alt with a letter or digit and the close box go through the dialog's buttons where these exist,
 * so a disabled button also blocks its key.
 */
#include "gui/controls/CTemplateDialog.h"

#include "gui/base/CResourceManager.h"
#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CReportListCtrl.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/dialog_exchange.h"
#include "gui/controls/dialog_keys.h"
#include "gui/controls/multiple_choice_list.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/controls/template_layout.h"
#include "gui/base/window_placement.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr int COLUMN_BORDER = 7;

bool is_push_button(DLG_CLASS kind) { return kind == DLG_BUTTON || kind == DLG_DEFAULT_BUTTON; }

// An item no control object binds: a blank rectangle that draws nothing.
class CBlankItem : public wxWindow {
public:
    CBlankItem(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Create(parent, id, pos, size, wxBORDER_NONE);
        // A paint handler has to create a wxPaintDC even when it draws nothing; otherwise the area
        // can stay marked for repainting and the event may come again and again.
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) { wxPaintDC dc(this); });
    }
};

}  // namespace

CTemplateDialog::CTemplateDialog(wxWindow* parent, const DIALOG_TEMPLATE& dialog_template)
    : m_parent(parent), m_template(dialog_template), m_help_context(template_help_context(dialog_template)) {}

// Takes the topic from the first item with the Help button's id. Zero means there is none, and the
// users of the value here test it with > 0.
int template_help_context(const DIALOG_TEMPLATE& dialog_template) {
    for (const DIALOG_ITEM& item : dialog_template.items)
        if (item.id == HELP_BUTTON_ID) return item.help_context;
    return 0;
}

bool CTemplateDialog::create() {
    // A second call does nothing, so a caller may create the dialog early, work on its controls
    // and still use run, which calls this again.
    if (m_created) return true;
    SetBackgroundStyle(wxBG_STYLE_PAINT);   // the dialog tiles its own background
    if (!Create(m_parent, wxID_ANY, wxString::FromUTF8(m_template.title), wxDefaultPosition, wxDefaultSize,
                wxDEFAULT_DIALOG_STYLE | (m_template.resizable ? wxRESIZE_BORDER : 0)))
        return false;
    m_created = true;
    // A template width of 0 means a table without geometry: the client size is left alone here,
    // and lay_out_in_column sets it once the items exist.
    if (m_template.width > 0) SetClientSize(dialog_rect_to_pixels(this, {0, 0, m_template.width, m_template.height}).GetSize());
    build_items();
    if (m_template.width <= 0) lay_out_in_column();
    Bind(wxEVT_PAINT, &CTemplateDialog::on_paint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        Refresh();
        e.Skip();
    });
    Bind(wxEVT_CHAR_HOOK, &CTemplateDialog::on_char_hook, this);
    Bind(wxEVT_BUTTON, &CTemplateDialog::on_button, this);
    Bind(wxEVT_CLOSE_WINDOW, &CTemplateDialog::on_close, this);
    // F1 does what the Help button does (nothing while it is greyed); without one it rises
    // to the topic of the command that opened the dialog.
    answer_help_key(this, [this] {
        const wxWindow* help = find_item(HELP_BUTTON_ID);
        if (!help) return NO_HELP;
        // A Help button without a topic is treated like a greyed one here, whereas pressing that
        // button passes NO_HELP.
        return help->IsEnabled() && m_help_context > 0 ? m_help_context : NO_TOPIC_SHOWN;
    });
    // The event is not skipped, so this takes the place of wxDialog's own handler and the data
    // goes in once per showing.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { init_each_showing(); });
    // on_init finds the controls already filled. The transfer runs again when the dialog is shown,
    // so on_init must change the variable of an exchanged item; text set only in the control would
    // be overwritten.
    TransferDataToWindow();
    focus_first_field();   // on_init may choose another
    on_init();
    std::vector<CShadedButton*> row;
    for (int id : m_template.button_row) row.push_back(item<CShadedButton>(id));
    // The faces are made for the buttons' current sizes, so the shading comes after on_init, which
    // may still change them.
    arrange_dialog_buttons(this, row);
    place_window();
    return true;
}

void CTemplateDialog::place_window() { place_over_owner(this, m_parent); }

// Each showing: the data goes in (what wxWidgets does by itself), then the text of the
// field that has the keys is selected, so that what the user types replaces it.
void CTemplateDialog::init_each_showing() {
    TransferDataToWindow();
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxWindow* field = field_with_the_keys(this);
    auto* entry = dynamic_cast<wxTextEntry*>(field);
    const auto* text = dynamic_cast<wxTextCtrl*>(field);
    // wxTextEntry covers the text part of a combo box as well as a text control. Multi-line text
    // is left unselected, since the next key typed would replace all of it.
    if (entry && !(text && text->IsMultiLine())) entry->SelectAll();
}

int CTemplateDialog::run() {
    // A window that cannot be made looks like a cancel to the caller.
    if (!create()) return IDCANCEL;
    return ShowModal();
}

void CTemplateDialog::end_dialog(int code) {
    // The code is stored for a modeless dialog too, where Hide leaves the object alive and the
    // caller can still read the code.
    SetReturnCode(code);
    if (IsModal()) EndModal(code);
    else Hide();
}

// --- building -------------------------------------------------------------------

void CTemplateDialog::build_items() { m_default_id = build_template_items(this, m_template, m_factories); }

// Makes the windows in table order, which also becomes the tab order, and returns the template id
// of the first default button, or 0 when there is none.
int build_template_items(wxWindow* parent, const DIALOG_TEMPLATE& dialog_template,
                         const std::map<int, CTemplateDialog::ItemFactory>& factories) {
    int default_id = 0;
    std::vector<BUILT_ITEM> built;
    use_compact_controls(parent);
    for (const DIALOG_ITEM& entry : dialog_template.items) {
        // The copy carries the mapped window id, while factories are looked up and the default
        // button is reported by the template's own id.
        DIALOG_ITEM item = entry;
        item.id = menu_id(entry.id);   // wx takes window ids below 32767
        const wxRect place = dialog_rect_to_pixels(parent, item.rect);
        const wxPoint pos = place.GetPosition();
        wxSize size = place.GetSize();
        // A zero width or height in the table leaves that dimension to the control's own default
        // size.
        if (item.rect.width == 0) size.x = wxDefaultCoord;
        if (item.rect.height == 0) size.y = wxDefaultCoord;
        const auto factory = factories.find(entry.id);
        wxWindow* window = factory != factories.end() ? factory->second(parent, item, pos, size)
                                                      : make_template_item(parent, item, pos, size);
        // A factory may return null to leave its item out; the item is then neither coloured nor
        // fitted.
        if (!window) continue;
        built.push_back({item, window});
        transparent_ctl_color(window, dialog_template.text_colour);
        if (item.kind == DLG_DEFAULT_BUTTON && default_id == 0) default_id = entry.id;
    }
    fit_template_items(parent, built);
    return default_id;
}

// Makes the standard control for an item's kind. A kind the switch does not know gives null, which
// build_template_items skips.
wxWindow* make_template_item(wxWindow* parent, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) {
    const wxString text = wxString::FromUTF8(item.text ? item.text : "");
    switch (item.kind) {
    case DLG_STATIC: {
        const bool fixed = size.x != wxDefaultCoord;
        // A label with a given width must keep it when its text changes later, and
        // wxST_NO_AUTORESIZE stops it from shrinking or growing with the text.
        auto* label = new wxStaticText(parent, item.id, text, pos, size, item.style | (fixed ? wxST_NO_AUTORESIZE : 0));
        // A sized text of two lines or more breaks at words, as the template's did; one
        // line stays one line (the layout widens it into free room when it needs more).
        constexpr int LINE_HEIGHT = 8;
        // The height test is in template units: 16 or more wraps, 15 does not. Wrap takes pixels,
        // hence size.x and not the item's own width.
        if (fixed && item.rect.height >= 2 * LINE_HEIGHT) label->Wrap(size.x);
        return label;
    }
    case DLG_EDIT:
        return new wxTextCtrl(parent, item.id, text, pos, size, item.style);
    case DLG_BUTTON:
    case DLG_DEFAULT_BUTTON:
        return new CShadedButton(parent, item.id, text, pos, size,
                                 item.kind == DLG_DEFAULT_BUTTON ? COwnerDrawButton::DEFAULT_PUSH : COwnerDrawButton::PUSH);
    case DLG_CHECK_BOX:
        return new wxCheckBox(parent, item.id, text, pos, size, item.style);
    case DLG_RADIO:
        return new wxRadioButton(parent, item.id, text, pos, size, item.style);
    case DLG_GROUP_BOX:
        return new wxStaticBox(parent, item.id, text, pos, size, item.style);
    case DLG_COMBO:
        return new wxComboBox(parent, item.id, text, pos, size, 0, nullptr, item.style);
    case DLG_DROP_LIST:
        return new wxChoice(parent, item.id, pos, size, 0, nullptr, item.style);
    case DLG_LIST_BOX: {
        auto* list = new wxListBox(parent, item.id, pos, size, 0, nullptr, item.style);
        if (item.style & wxLB_MULTIPLE) make_multiple_choice(list);
        return list;
    }
    case DLG_LIST_VIEW:
        return new CReportListCtrl(parent, item.id, pos, size, item.style);
    case DLG_BITMAP: {
        wxBitmap* bitmap = g_resource_manager.get_bitmap(item.bitmap);
        // When the bitmap cannot be had, the control is still made with an empty picture, so
        // lookups by its id keep working.
        auto* picture = new wxStaticBitmap(parent, item.id, bitmap ? *bitmap : wxBitmap(), pos, size, item.style);
        g_resource_manager.release_bitmap(bitmap);   // the control keeps its own reference
        return picture;
    }
    case DLG_LINE:
        return new wxStaticLine(parent, item.id, pos, size, item.style);
    case DLG_CUSTOM:
        return new CBlankItem(parent, item.id, pos, size);
    }
    return nullptr;
}

namespace {

// The window itself, or the first of its children, that takes the focus from the keyboard.
wxWindow* focusable_in(wxWindow* window) {
    // A hidden or disabled window rules out its children too, because they cannot take keys
    // either.
    if (!window || !window->IsShown() || !window->IsEnabled()) return nullptr;
    // The window itself is tried before its children, which are searched depth first; this reaches
    // the inner field of a control made of several windows.
    if (window->AcceptsFocusFromKeyboard()) return window;
    for (wxWindow* child : window->GetChildren())
        if (wxWindow* found = focusable_in(child)) return found;
    return nullptr;
}

}  // namespace

// The first field in table order (the tab order) has the focus when the dialog opens.
void CTemplateDialog::focus_first_field() {
    for (const DIALOG_ITEM& entry : m_template.items) {
        if (entry.id == ID_STATIC) continue;
        if (wxWindow* field = focusable_in(find_item(entry.id))) {
            field->SetFocus();
            return;
        }
    }
}

// Templates without geometry: one column in table order, the button row at the bottom.
void CTemplateDialog::lay_out_in_column() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (const DIALOG_ITEM& item : m_template.items) {
        wxWindow* window = find_item(item.id);
        // find_item returns the first window with an id, so table entries sharing an id lead to
        // the same window. A window may belong to only one sizer, and the second test keeps it
        // from being added twice.
        if (!window || window->GetContainingSizer()) continue;
        const bool in_row = std::find(m_template.button_row.begin(), m_template.button_row.end(), item.id) !=
                            m_template.button_row.end();
        if (in_row) buttons->Add(window, wxSizerFlags().Border(wxRIGHT, COLUMN_BORDER));
        else column->Add(window, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, COLUMN_BORDER));
    }
    column->Add(buttons, wxSizerFlags().Border(wxALL, COLUMN_BORDER));
    // Lays the windows out once and fits the dialog around them. Removing the sizer afterwards
    // deletes it but not the windows, so later resizing does not move them.
    SetSizerAndFit(column);
    SetSizer(nullptr);   // from here the windows keep their places
}

void CTemplateDialog::on_paint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // With the paint background style nothing is erased beforehand, so each branch has to cover
    // the whole client area.
    if (m_template.background != 0) {
        tile_bitmap_background(dc, this, m_template.background);
    } else {
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
    }
}

// Applies the same id mapping as build_template_items, so callers can use the ids of the template.
wxWindow* CTemplateDialog::find_item(int id) const { return FindWindow(menu_id(id)); }

// Maps a window id back to the template's id by a search of the table. The id of a control that is
// not in the table comes back unchanged.
int CTemplateDialog::template_id(int window_id) const {
    for (const DIALOG_ITEM& entry : m_template.items)
        if (menu_id(entry.id) == window_id) return entry.id;
    return window_id;
}

// --- keys and buttons -----------------------------------------------------------

void CTemplateDialog::press(int id, void (CTemplateDialog::*fallback)()) {
    // With such a button in the dialog the key acts as its click, or does nothing while it is
    // disabled; the fallback runs only when there is no button.
    if (auto* button = item<COwnerDrawButton>(id)) {
        if (button->IsEnabled()) button->click();   // a disabled button takes no key
        return;
    }
    (this->*fallback)();
}

// A template without a default button falls back to the OK button, and without that one on_ok runs
// directly.
void CTemplateDialog::press_default() { press(m_default_id != 0 ? m_default_id : IDOK, &CTemplateDialog::on_ok); }

void CTemplateDialog::press_cancel() { press(IDCANCEL, &CTemplateDialog::on_cancel); }

bool CTemplateDialog::press_mnemonic(int key) {
    const wxString wanted = wxString(wxUniChar(key)).Lower();
    for (const DIALOG_ITEM& entry : m_template.items) {
        if (!is_push_button(entry.kind)) continue;
        auto* button = item<COwnerDrawButton>(entry.id);
        // A disabled button is passed over, so a later one with the same letter can still answer.
        if (!button || !button->IsEnabled()) continue;
        const wxString label = button->GetLabel();
        // In the label "Save &As" the ampersand is at 5 and the mnemonic at 6, so Alt+A matches in
        // either case. An ampersand at the very end has no letter after it and matches nothing.
        const int amp = label.Find('&');
        if (amp != wxNOT_FOUND && amp + 1 < static_cast<int>(label.length()) &&
            wxString(label[amp + 1]).Lower() == wanted) {
            button->click();
            return true;
        }
    }
    return false;
}

void CTemplateDialog::on_char_hook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    wxWindow* focus = FindFocus();
    if (handle_dialog_enter(event, focus, [this] { press_default(); })) return;
    if (key == WXK_ESCAPE && !event.HasAnyModifiers()) {
        press_cancel();
        return;
    }
    // The bound of 128 comes before std::isalnum, whose argument must fit an unsigned char;
    // wxWidgets codes for special keys are larger. The exact comparison leaves Ctrl+Alt
    // combinations alone.
    if (event.GetModifiers() == wxMOD_ALT && key < 128 && std::isalnum(key) && press_mnemonic(key)) return;
    // A char hook that is not skipped stops the key, so without this the controls would receive no
    // typing.
    event.Skip();
}

void CTemplateDialog::on_button(wxCommandEvent& event) {
    // Events carry window ids, so the id is mapped back first; on_command then receives the
    // template's id.
    const int id = template_id(event.GetId());
    if (id == IDOK) on_ok();
    else if (id == IDCANCEL) on_cancel();
    else if (id == HELP_BUTTON_ID) show_dialog_help(m_help_context > 0 ? m_help_context : NO_HELP, this);
    else on_command(id);
}

void CTemplateDialog::on_close(wxCloseEvent& event) {
    // A close that cannot be refused goes on to the default handling. Any other acts as Cancel, so
    // a disabled Cancel button keeps the dialog open.
    if (!event.CanVeto()) {
        event.Skip();
        return;
    }
    press_cancel();
}

void CTemplateDialog::on_ok() {
    // After a failed transfer the dialog stays open with the focus on the field in question.
    if (TransferDataFromWindow()) end_dialog(IDOK);
}

void CTemplateDialog::on_cancel() { end_dialog(IDCANCEL); }

// --- data exchange --------------------------------------------------------------

bool CTemplateDialog::TransferDataToWindow() {
    // An exchange whose item has no window is skipped, here and on the way back, and its variable
    // keeps its value.
    for (const EXCHANGE& e : m_exchanges)
        if (wxWindow* window = find_item(e.id)) e.to_window(window);
    return wxDialog::TransferDataToWindow();
}

bool CTemplateDialog::TransferDataFromWindow() {
    // Exchanges run in the order they were registered and stop at the first error; those before it
    // have already written their variables by then.
    for (const EXCHANGE& e : m_exchanges) {
        wxWindow* window = find_item(e.id);
        if (!window) continue;
        const std::string error = e.from_window(window);
        // An empty string is the sign of success; other text is the message shown to the user.
        if (error.empty()) continue;
        warning_box(error);
        window->SetFocus();
        if (auto* entry = dynamic_cast<wxTextEntry*>(window)) entry->SelectAll();
        return false;
    }
    return wxDialog::TransferDataFromWindow();
}

// The variable is captured by reference, here and in the other exchange methods, so it must live
// as long as the dialog can transfer data.
void CTemplateDialog::exchange_text(int id, std::string& value, int max_chars) {
    m_exchanges.push_back({id, [&value](wxWindow* w) { set_window_text(w, value); },
                           [&value, max_chars](wxWindow* w) { return read_text(get_window_text(w), value, max_chars); }});
}

void CTemplateDialog::exchange_int(int id, int& value) {
    m_exchanges.push_back({id, [&value](wxWindow* w) { set_window_text(w, std::to_string(value)); },
                           [&value](wxWindow* w) { return read_int(get_window_text(w), value); }});
}

// The limits apply only when the text is read back. A variable that starts outside them is shown
// as it is, and OK then checks it.
void CTemplateDialog::exchange_int(int id, int& value, int min, int max) {
    m_exchanges.push_back({id, [&value](wxWindow* w) { set_window_text(w, std::to_string(value)); },
                           [&value, min, max](wxWindow* w) { return read_int(get_window_text(w), value, min, max); }});
}

void CTemplateDialog::exchange_unsigned(int id, unsigned& value) {
    m_exchanges.push_back({id, [&value](wxWindow* w) { set_window_text(w, std::to_string(value)); },
                           [&value](wxWindow* w) { return read_unsigned(get_window_text(w), value); }});
}

void CTemplateDialog::exchange_double(int id, double& value) {
    m_exchanges.push_back({id, [&value](wxWindow* w) { set_window_text(w, format_number(value)); },
                           [&value](wxWindow* w) { return read_double(get_window_text(w), value); }});
}

void CTemplateDialog::exchange_double(int id, double& value, double min, double max) {
    m_exchanges.push_back(
        {id, [&value](wxWindow* w) { set_window_text(w, format_number(value)); },
         [&value, min, max](wxWindow* w) { return read_double(get_window_text(w), value, min, max); }});
}

void CTemplateDialog::exchange_check(int id, int& value) {
    // The state of a check box needs no validation, so reading it returns the empty string that
    // stands for success.
    m_exchanges.push_back({id, [&value](wxWindow* w) { set_check_state(w, value); },
                           [&value](wxWindow* w) {
                               value = get_check_state(w);
                               return std::string();
                           }});
}

// Collects the buttons from first_id up to the next entry that is not a radio button or that
// starts a group. With radio entries 10, 11, 12 and 13, where 10 and 13 have wxRB_GROUP, first_id
// 10 gives 10, 11 and 12. The buttons of a group must therefore stand together in the table.
std::vector<wxWindow*> CTemplateDialog::radio_group(int first_id) const {
    std::vector<wxWindow*> group;
    bool inside = false;
    for (const DIALOG_ITEM& entry : m_template.items) {
        if (!inside && entry.id != first_id) continue;
        const bool starts_group = entry.kind == DLG_RADIO && (entry.style & wxRB_GROUP);
        if (inside && (entry.kind != DLG_RADIO || starts_group)) break;
        inside = true;
        // An entry without a window leaves no gap, so the indices of the buttons after it move
        // down by one.
        if (wxWindow* w = find_item(entry.id)) group.push_back(w);
    }
    return group;
}

void CTemplateDialog::exchange_radio(int first_id, int& index) {
    // The group is looked up at each transfer, since its windows need not exist at registration.
    // The exchange hangs on the first button: if that one has no window, the whole group is
    // skipped.
    m_exchanges.push_back({first_id,
                           [this, first_id, &index](wxWindow*) { set_radio_index(radio_group(first_id), index); },
                           [this, first_id, &index](wxWindow*) {
                               index = get_radio_index(radio_group(first_id));
                               return std::string();
                           }});
}

// Ties index to the selected row of a control. Reading it back reports no error, so this exchange
// does not hold up OK.
void CTemplateDialog::exchange_selection(int id, int& index) {
    m_exchanges.push_back({id, [&index](wxWindow* w) { set_selection(w, index); },
                           [&index](wxWindow* w) {
                               index = get_selection(w);
                               return std::string();
                           }});
}
