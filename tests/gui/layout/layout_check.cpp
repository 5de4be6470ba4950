/*
 * Walks the window tree below a given top window and collects faults of text fit and placement.
 * For standard controls, walk compares the actual size with the size the text needs, then the
 * position with the parent's room and with siblings met earlier. Controls that paint their own
 * text go to checks for their kind, which report each misfit through a callback, so walk alone
 * appends to the fault list and supplies window name and control id. Sizes are read as they stand,
 * so a window must be laid out before it is checked.
 */
#include "layout_check.h"

#include "gui/app/CPrefsCaption.h"
#include "gui/controls/CBitmapCaption.h"
#include "gui/controls/CMultiColumnListBox.h"
#include "gui/controls/COwnerDrawButton.h"
#include "gui/controls/dialog_template.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/odcombo.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <filesystem>
#include <functional>
#include <sstream>

namespace layout_test {

namespace {

// The values are bits: BOTH is WIDTH | HEIGHT, which lets walk test each side with a plain &.
enum CHECK { NONE = 0, WIDTH = 1, HEIGHT = 2, BOTH = 3 };

// Which of the best size's sides a control must have: edits choose no width of their
// own, so only their height counts.
CHECK sides_checked(wxWindow* w) {
    // A group box is as tall as what it surrounds, so only the width its label needs is compared.
    if (dynamic_cast<wxStaticBox*>(w)) return WIDTH;
    if (dynamic_cast<wxStaticText*>(w) || dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxRadioButton*>(w) ||
        dynamic_cast<wxButton*>(w) || dynamic_cast<COwnerDrawButton*>(w) || dynamic_cast<wxChoice*>(w))
        return BOTH;
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w); edit && !edit->IsMultiLine()) return HEIGHT;
    // NONE skips the size, bounds and overlap tests in walk; the drawn-text check and the descent
    // into children still happen.
    return NONE;
}

// Gives the text that identifies a control in a fault: the selected row of a choice (empty with no
// selection), the content of an edit, otherwise the label.
std::string text_of(wxWindow* w) {
    if (auto* choice = dynamic_cast<wxChoice*>(w)) return choice->GetStringSelection().utf8_string();
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) return edit->GetValue().utf8_string();
    return w->GetLabel().utf8_string();
}

// The best size, except where that holds more than the text needs: an owner-draw
// button's best size has the usual push-button minimum, and a drop list needs room for
// its longest row, not GTK's width for an empty one.
wxSize needed_size(wxWindow* w) {
    if (auto* button = dynamic_cast<COwnerDrawButton*>(w)) return button->content_size();
    if (auto* choice = dynamic_cast<wxChoice*>(w)) {
        int widest = 0;
        for (unsigned i = 0; i < choice->GetCount(); ++i)
            widest = std::max(widest, choice->GetTextExtent(choice->GetString(i)).x);
        // Adds the control's own borders and arrow to the widest row, so the result compares
        // directly with GetSize().
        return choice->GetSizeFromTextSize(widest);
    }
    // A label is measured by its text: GTK's measure of a label whose text changed after
    // it was laid out follows its old allocation.
    if (auto* label = dynamic_cast<wxStaticText*>(w)) {
        // GetLabelText() drops mnemonic markers, so "&Name" is measured as "Name", the way it is
        // shown. The multi-line extent takes the widest line and the sum of the line heights.
        wxClientDC dc(label);
        dc.SetFont(label->GetFont());
        return dc.GetMultiLineTextExtent(label->GetLabelText());
    }
    return w->GetBestSize();
}

std::string rect_text(const wxRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// The window part matches anywhere in the name while the id must be equal: an entry {"check", 7}
// covers control 7 of both "check" and "layout: check".
bool is_elided(const std::string& window, int id, const std::vector<ELIDED_CONTROL>& elided) {
    for (const ELIDED_CONTROL& e : elided)
        if (window.find(e.window) != std::string::npos && e.id == id) return true;
    return false;
}

// Children of a scrolled window may lie beyond its visible part, so the larger of virtual and
// client size counts on each axis: virtual 300x900 with client 320x200 gives 320x900.
wxSize room_of(wxWindow* parent) {
    if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(parent)) {
        const wxSize virt = scrolled->GetVirtualSize();
        const wxSize client = scrolled->GetClientSize();
        return wxSize(std::max(virt.x, client.x), std::max(virt.y, client.y));
    }
    return parent->GetClientSize();
}

// Room a list or header cell keeps on each side of its text (the generic list control's
// and the header renderer's margins).
constexpr int LIST_CELL_MARGIN = 4;
constexpr int HEADER_MARGIN = 5;

using TEXT_FAULT = std::function<void(const wxString& text, const std::string& what)>;

// The font is a parameter of its own because the captions draw in text_font(), not in the window's
// font.
int text_width(wxWindow* w, const wxFont& font, const wxString& text) {
    wxClientDC dc(w);
    dc.SetFont(font);
    return dc.GetTextExtent(text).x;
}

std::string room_text(int needed, int room) {
    return "needs " + std::to_string(needed) + ", has " + std::to_string(room);
}

// Checks the children of one item and descends only into expanded ones, since collapsed branches
// show no text. The cookie is local to each call, so the recursion does not disturb the caller's
// iteration.
void check_tree_items(wxTreeCtrl* tree, const wxTreeItemId& parent, int room, const TEXT_FAULT& fault) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
         item = tree->GetNextChild(parent, cookie)) {
        wxRect r;
        // GetRight() is the last pixel inside the rectangle, hence >= here and + 1 in the message:
        // text at x 4, 100 wide, ends at pixel 103 and needs a room of 104. An item that yields no
        // rectangle is passed over.
        if (tree->GetBoundingRect(item, r, true) && r.GetRight() >= room)
            fault(tree->GetItemText(item), "tree item text " + room_text(r.GetRight() + 1, room));
        if (tree->IsExpanded(item)) check_tree_items(tree, item, room, fault);
    }
}

void check_list_items(wxListCtrl* list, const TEXT_FAULT& fault) {
    const int room = list->GetClientSize().x;
    if (list->InReportView()) {
        for (int c = 0; c < list->GetColumnCount(); ++c) {
            wxListItem column;
            // GetColumn fills in only what the mask asks for; without this the caption would not
            // be fetched.
            column.SetMask(wxLIST_MASK_TEXT);
            list->GetColumn(c, column);
            const int width = list->GetColumnWidth(c);
            const int caption = text_width(list, list->GetFont(), column.GetText());
            // The margin counts on both sides: a caption of 60 pixels needs a column of 70.
            // Without a header the caption is never drawn, so it cannot be cut.
            if (!column.GetText().empty() && !list->HasFlag(wxLC_NO_HEADER) && caption + 2 * HEADER_MARGIN > width)
                fault(column.GetText(), "column caption " + room_text(caption + 2 * HEADER_MARGIN, width));
            for (long row = 0; row < list->GetItemCount(); ++row) {
                const wxString cell = list->GetItemText(row, c);
                const int needed = text_width(list, list->GetFont(), cell) + 2 * LIST_CELL_MARGIN;
                if (!cell.empty() && needed > width) fault(cell, "cell of column " + std::to_string(c) + " " + room_text(needed, width));
            }
        }
        return;
    }
    // Flowed items: one the list shows only in part is cut at the edge.
    for (long i = 0; i < list->GetItemCount(); ++i) {
        wxRect r;
        if (!list->GetItemRect(i, r, wxLIST_RECT_LABEL)) continue;
        const wxString text = list->GetItemText(i);
        // A label narrower than its text is reported first, and the edge test applies only
        // otherwise, so an item yields at most one fault. With a room of 200, an item from 150 to
        // 209 is cut, while one starting at 200 is wholly out of view and passes.
        if (r.width < text_width(list, list->GetFont(), text))
            fault(text, "item label " + room_text(text_width(list, list->GetFont(), text), r.width));
        else if (r.x < room && r.GetRight() >= room)
            fault(text, "item cut at the list's edge " + room_text(r.GetRight() + 1, room));
    }
}

// Controls that draw their own text: each text, measured with the font the control
// draws it in, against the room it is drawn in.
void check_drawn_texts(wxWindow* w, const TEXT_FAULT& fault) {
    const wxSize client = w->GetClientSize();
    if (auto* tree = dynamic_cast<wxTreeCtrl*>(w)) {
        if (tree->GetRootItem().IsOk()) {
            // A hidden root draws no text of its own, so only its descendants are measured.
            if (!tree->HasFlag(wxTR_HIDE_ROOT)) {
                wxRect r;
                if (tree->GetBoundingRect(tree->GetRootItem(), r, true) && r.GetRight() >= client.x)
                    fault(tree->GetItemText(tree->GetRootItem()), "tree item text " + room_text(r.GetRight() + 1, client.x));
            }
            check_tree_items(tree, tree->GetRootItem(), client.x, fault);
        }
    } else if (auto* list = dynamic_cast<wxListCtrl*>(w)) {
        check_list_items(list, fault);
    } else if (auto* columns = dynamic_cast<CMultiColumnListBox*>(w)) {
        for (int i = 0; i < columns->count(); ++i) {
            const wxString text = wxString::FromUTF8(columns->text(i));
            const int needed = text_width(w, w->GetFont(), text) + 2;
            if (needed > columns->column_width()) fault(text, "column item " + room_text(needed, columns->column_width()));
        }
    } else if (auto* caption = dynamic_cast<CBitmapCaption*>(w)) {
        const wxString text = caption->GetLabel();
        // The text starts at an offset from the left edge, so that offset counts towards the
        // needed width.
        const int needed = caption->m_text_left + text_width(w, caption->text_font(), text);
        if (!text.empty() && needed > client.x) fault(text, "caption text " + room_text(needed, client.x));
    } else if (auto* prefs = dynamic_cast<CPrefsCaption*>(w)) {
        const wxString text = prefs->GetLabel();
        const int needed = CPrefsCaption::TEXT_LEFT + text_width(w, prefs->text_font(), text);
        if (!text.empty() && needed > client.x) fault(text, "caption text " + room_text(needed, client.x));
    } else if (auto* combo = dynamic_cast<wxOwnerDrawnComboBox*>(w)) {
        // The dropped list is as wide as the control.
        int widest = 0;
        wxString widest_text;
        for (unsigned i = 0; i < combo->GetCount(); ++i)
            if (const int x = text_width(w, combo->GetFont(), combo->GetString(i)); x > widest) {
                // Only the widest row is kept, so a list with several rows too long gives one
                // fault, naming the worst.
                widest = x;
                widest_text = combo->GetString(i);
            }
        const int room = combo->GetSize().x - 2 * LIST_CELL_MARGIN;
        if (widest > room) fault(widest_text, "dropped list item " + room_text(widest, room));
        // The closed control shows its item beside the drop button.
        const wxString shown = combo->GetValue();
        // The closed control is measured against its text rectangle, which leaves out the drop
        // button; the dropped list above has the full width less margins, 112 of 120 pixels.
        const int shown_width = text_width(w, combo->GetFont(), shown) + 2 * LIST_CELL_MARGIN;
        if (!shown.empty() && shown_width > combo->GetTextRect().width)
            fault(shown, "shown item " + room_text(shown_width, combo->GetTextRect().width));
    }
}

void walk(wxWindow* parent, const std::string& name, const std::vector<ELIDED_CONTROL>& elided,
          std::vector<LAYOUT_FAULT>& faults) {
    // Siblings already tested for overlap. Comparing each control only with earlier ones reports a
    // colliding pair once, on the later control.
    std::vector<wxWindow*> checked;
    const wxSize room = room_of(parent);
    for (wxWindow* child : parent->GetChildren()) {
        // Dialogs and frames owned by this window are among its children too, but they are not
        // laid out inside it. Skipping a hidden child skips its whole subtree.
        if (!child->IsShown() || child->IsTopLevel()) continue;
        const CHECK sides = sides_checked(child);
        if (sides != NONE) {
            const std::string text = text_of(child);
            auto fault = [&](const std::string& what) {
                faults.push_back({name, child->GetId(), text,
                                  wxString(child->GetClassInfo()->GetClassName()).utf8_string() + " " + what});
            };
            const wxSize size = child->GetSize();
            const wxSize best = needed_size(child);
            const bool elide = is_elided(name, child->GetId(), elided);
            // An elided control is excused from the width test only; its height, bounds and
            // overlaps still count.
            if ((sides & WIDTH) && size.x < best.x && !elide)
                fault("width " + std::to_string(size.x) + " < best " + std::to_string(best.x));
            if ((sides & HEIGHT) && size.y < best.y)
                fault("height " + std::to_string(size.y) + " < best " + std::to_string(best.y));
            const wxRect r = child->GetRect();
            // A control 100 wide at x 0 has its right edge at 99 and so just fits a room of 100.
            if (r.x < 0 || r.y < 0 || r.GetRight() >= room.x || r.GetBottom() >= room.y)
                fault("outside its parent (" + rect_text(r) + " in " + std::to_string(room.x) + "x" +
                      std::to_string(room.y) + ")");
            // A group box holds its siblings; only its own label could collide.
            if (!dynamic_cast<wxStaticBox*>(child)) {
                for (wxWindow* other : checked)
                    if (r.Intersects(other->GetRect()))
                        fault("at " + rect_text(r) + " overlaps " + std::to_string(other->GetId()) + " \"" +
                              text_of(other) + "\" at " + rect_text(other->GetRect()));
                checked.push_back(child);
            }
        }
        // This runs for controls of any kind, including those sides_checked gives NONE; for an
        // elided control it is left out altogether.
        if (!is_elided(name, child->GetId(), elided))
            check_drawn_texts(child, [&](const wxString& text, const std::string& what) {
                faults.push_back({name, child->GetId(), text.utf8_string(),
                                  wxString(child->GetClassInfo()->GetClassName()).utf8_string() + " " + what});
            });
        // Descends even into children that were not checked themselves, such as panels. The window
        // name stays the same, so elided entries reach controls at any depth.
        walk(child, name, elided, faults);
    }
}

}  // namespace

// The top window itself is not measured, only what lies below it. An empty result means that no
// fault was found.
std::vector<LAYOUT_FAULT> check_layout(wxWindow* top, const std::string& window_name,
                                       const std::vector<ELIDED_CONTROL>& elided) {
    std::vector<LAYOUT_FAULT> faults;
    walk(top, window_name, elided, faults);
    return faults;
}

// One indented line per fault, such as: main | id 7 "OK" | wxButton width 40 < best 52. No faults
// give an empty string.
std::string describe(const std::vector<LAYOUT_FAULT>& faults) {
    std::ostringstream out;
    for (const LAYOUT_FAULT& f : faults)
        out << "  " << f.window << " | id " << f.id << " \"" << f.text << "\" | " << f.what << "\n";
    return out.str();
}

// File "gui/options.cpp" and name "make()" give "options: make()"; a title is appended in quotes
// unless it is null or empty.
std::string template_name(const REGISTERED_TEMPLATE& r, const DIALOG_TEMPLATE& t) {
    std::string name = std::filesystem::path(r.file).stem().string() + ": " + r.name;
    if (t.title && *t.title) name += std::string(" \"") + t.title + "\"";
    return name;
}

// Climbs from the focused window through its parents, so focus held by an inner part of a
// composite control counts at any depth. With no focused window the loop never starts and the
// answer is false.
bool focus_is_in(const wxWindow* field) {
    for (const wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
        if (w == field) return true;
    return false;
}

}  // namespace layout_test
