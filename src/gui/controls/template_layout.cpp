#include "gui/controls/template_layout.h"

#include "gui/controls/COwnerDrawButton.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/base/toolkit_calls.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textwrapper.h>
#include <wx/window.h>

#include <algorithm>

namespace {

constexpr const char* COMPACT_CLASS = "vorbel-compact";

// Win32-like densities: the text, a pixel or two of padding and the frame. Heights are
// left to the font, so a larger font still gets taller controls.
constexpr const char* COMPACT_CSS =
    ".vorbel-compact entry, .vorbel-compact spinbutton {"
    "  min-height: 0; padding-top: 0; padding-bottom: 0; }"
    ".vorbel-compact button {"
    "  min-height: 0; padding-top: 0; padding-bottom: 0; }"
    ".vorbel-compact combobox button {"
    "  min-height: 0; padding-top: 1px; padding-bottom: 1px; }"
    ".vorbel-compact checkbutton, .vorbel-compact radiobutton {"
    "  min-height: 0; padding-top: 0; padding-bottom: 0; }";

// The few GTK calls needed, found in the toolkit wx already loaded (its development
// headers are not part of the build).
struct GTK_STYLE_CALLS : TOOLKIT_CALLS {
    void* (*css_provider_new)() = nullptr;
    int (*css_provider_load_from_data)(void*, const char*, long, void**) = nullptr;
    void* (*screen_get_default)() = nullptr;
    void (*add_provider_for_screen)(void*, void*, unsigned) = nullptr;
    void* (*widget_get_style_context)(void*) = nullptr;
    void (*style_context_add_class)(void*, const char*) = nullptr;

    GTK_STYLE_CALLS() {
        find(css_provider_new, "gtk_css_provider_new");
        find(css_provider_load_from_data, "gtk_css_provider_load_from_data");
        find(screen_get_default, "gdk_screen_get_default");
        find(add_provider_for_screen, "gtk_style_context_add_provider_for_screen");
        find(widget_get_style_context, "gtk_widget_get_style_context");
        find(style_context_add_class, "gtk_style_context_add_class");
    }
};

const GTK_STYLE_CALLS& gtk() {
    static const GTK_STYLE_CALLS calls;
    return calls;
}

// The style sheet, installed on the screen once; false without GTK.
bool install_compact_css() {
    static const bool installed = [] {
        const GTK_STYLE_CALLS& g = gtk();
        if (!g.complete) return false;
        void* screen = g.screen_get_default();
        void* provider = g.css_provider_new();
        if (!screen || !provider) return false;
        if (!g.css_provider_load_from_data(provider, COMPACT_CSS, -1, nullptr)) return false;
        constexpr unsigned PRIORITY_APPLICATION = 600;   // over the theme, under the user's own sheet
        g.add_provider_for_screen(screen, provider, PRIORITY_APPLICATION);
        return true;
    }();
    return installed;
}

bool is_drop_down(const wxWindow* control) {
    return dynamic_cast<const wxChoice*>(control) || dynamic_cast<const wxComboBox*>(control);
}

// Controls of one line whose height the toolkit decides.
bool is_single_line(const wxWindow* control) {
    if (auto* edit = dynamic_cast<const wxTextCtrl*>(control)) return !edit->IsMultiLine();
    return dynamic_cast<const wxCheckBox*>(control) || dynamic_cast<const wxRadioButton*>(control) ||
           dynamic_cast<const wxStaticText*>(control) || is_drop_down(control);
}

// The height GTK wants, not the size the control was made at (which a drop list keeps
// as its request).
int natural_height(wxWindow* control) {
    if (auto* choice = dynamic_cast<wxChoice*>(control)) {
        // An empty list has no line to measure; a sample row gives the height rows will have.
        const bool empty = choice->IsEmpty();
        if (empty) {
            choice->Append("Xg");
            choice->SetSelection(0);   // the box measures the row it shows
        }
        const int height = choice->GetSizeFromTextSize(0).y;
        if (empty) choice->Clear();
        return height;
    }
    return control->GetBestSize().y;
}

void fit_height(wxWindow* control) {
    if (!is_single_line(control)) return;
    const wxRect place = control->GetRect();
    const int natural = natural_height(control);
    // A drop list's template height was its dropped list; GTK sizes that list itself.
    if (is_drop_down(control)) {
        if (natural != place.height) control->SetSize(place.x, place.y, place.width, natural);
        return;
    }
    if (natural > place.height)
        control->SetSize(place.x, place.y - (natural - place.height) / 2, place.width, natural);
}

class LineBreaker : public wxTextWrapper {
public:
    wxString text;

protected:
    void OnOutputLine(const wxString& line) override { text += line; }
    void OnNewLine() override { text += '\n'; }
};

bool is_check_or_radio(const wxWindow* control) {
    return dynamic_cast<const wxCheckBox*>(control) || dynamic_cast<const wxRadioButton*>(control);
}

// Two template lines or more: the text is broken at the width left beside the box.
void break_lines(wxWindow* control, const DIALOG_ITEM& item) {
    constexpr int LINE_HEIGHT = 8;   // dialog units
    if (!is_check_or_radio(control) || item.rect.height < 2 * LINE_HEIGHT) return;
    const wxString label = control->GetLabel();
    const int box = control->GetBestSize().x - control->GetTextExtent(label).x;
    LineBreaker breaker;
    breaker.Wrap(control, label, std::max(1, control->GetSize().x - box));
    if (breaker.text != label) control->SetLabel(breaker.text);
}

// The width the control's text needs, 0 when it decides no width of its own.
int needed_width(wxWindow* control) {
    if (auto* button = dynamic_cast<COwnerDrawButton*>(control)) return button->content_size().x;
    if (is_check_or_radio(control) || dynamic_cast<wxStaticText*>(control)) return control->GetBestSize().x;
    return 0;
}

bool overlaps_vertically(const wxRect& a, const wxRect& b) { return a.y < b.GetBottom() && b.y < a.GetBottom(); }

// The free room beside the control on its line: up to the next item on either side, the
// edges of a group box around it, the parent's edges.
std::pair<int, int> free_span(const wxRect& place, wxWindow* self, const std::vector<BUILT_ITEM>& items,
                              int parent_width) {
    constexpr int GAP = 2;
    int left = 0, right = parent_width;
    for (const BUILT_ITEM& other : items) {
        if (other.control == self || !other.control->IsShown()) continue;
        const wxRect r = other.control->GetRect();
        if (dynamic_cast<wxStaticBox*>(other.control)) {
            if (r.Contains(place.GetTopLeft())) {
                left = std::max(left, r.x + 2 * GAP);
                right = std::min(right, r.GetRight() - 2 * GAP);
            }
            continue;
        }
        if (!overlaps_vertically(place, r)) continue;
        if (r.x >= place.GetRight()) right = std::min(right, r.x - GAP);
        else if (r.GetRight() <= place.x) left = std::max(left, r.GetRight() + 1 + GAP);
    }
    return {left, right};
}

// Left-aligned controls grow to the right, right-aligned ones to the left; what the
// line has not got on that side is taken from the other.
void fit_width(wxWindow* control, const std::vector<BUILT_ITEM>& items, int parent_width) {
    const int needed = needed_width(control);
    const wxRect place = control->GetRect();
    const long style = control->GetWindowStyle();
    if (needed <= place.width || (style & wxALIGN_CENTRE_HORIZONTAL)) return;
    const auto [left, right] = free_span(place, control, items, parent_width);
    const int room_left = std::max(0, place.x - left);
    const int room_right = std::max(0, right - (place.x + place.width));
    int extra = needed - place.width;
    const bool leftwards = style & wxALIGN_RIGHT;
    const int first = std::min(extra, leftwards ? room_left : room_right);
    extra -= first;
    const int second = std::min(extra, leftwards ? room_right : room_left);
    const int grow_left = leftwards ? first : second;
    const int grow_right = leftwards ? second : first;
    if (grow_left + grow_right > 0)
        control->SetSize(place.x - grow_left, place.y, place.width + grow_left + grow_right, place.height);
}

}  // namespace

wxRect dialog_rect_to_pixels(const wxWindow* window, const DLG_RECT& rect) {
    const wxPoint top_left = window->ConvertDialogToPixels(wxPoint(rect.x, rect.y));
    const wxPoint bottom_right = window->ConvertDialogToPixels(wxPoint(rect.x + rect.width, rect.y + rect.height));
    return wxRect(top_left, wxSize(bottom_right.x - top_left.x, bottom_right.y - top_left.y));
}

void use_compact_controls(wxWindow* container) {
    if (!container || !install_compact_css()) return;
    if (void* widget = container->GetHandle()) gtk().style_context_add_class(gtk().widget_get_style_context(widget), COMPACT_CLASS);
}

void fit_template_items(wxWindow* parent, const std::vector<BUILT_ITEM>& items) {
    const int parent_width = parent->GetClientSize().x;
    for (const BUILT_ITEM& built : items) {
        if (built.item.rect.width != 0) fit_width(built.control, items, parent_width);
        break_lines(built.control, built.item);
        if (built.item.rect.height != 0 || is_drop_down(built.control)) fit_height(built.control);
    }
    // Every push button gets its face at its final size: without one it would draw as
    // bare text. Button rows are shaded again where they are spread.
    for (const BUILT_ITEM& built : items)
        if (built.item.kind == DLG_BUTTON || built.item.kind == DLG_DEFAULT_BUTTON)
            shade_in_place(dynamic_cast<CShadedButton*>(built.control));
}

void widen_template_item(wxWindow* parent, wxWindow* item, int extra) {
    if (!parent || !item || extra <= 0) return;
    const wxRect place = item->GetRect();
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel()) continue;
        const wxRect r = child->GetRect();
        if (child == item || (r.x == place.x && r.width == place.width))
            child->SetSize(r.x, r.y, r.width + extra, r.height);
        else if (r.x > place.x && r.GetRight() < place.GetRight())   // inside a group box of the column
            child->Move(r.x + extra / 2, r.y);
        else if (r.x >= place.GetRight())
            child->Move(r.x + extra, r.y);
    }
    const wxSize client = parent->GetClientSize();
    parent->SetClientSize(client.x + extra, client.y);
}
