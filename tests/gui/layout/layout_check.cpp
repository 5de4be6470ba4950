#include "layout_check.h"

#include "controls/COwnerDrawButton.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <sstream>

namespace layout_test {

namespace {

enum CHECK { NONE = 0, WIDTH = 1, HEIGHT = 2, BOTH = 3 };

// Which of the best size's sides a control must have: edits choose no width of their
// own, so only their height counts.
CHECK sides_checked(wxWindow* w) {
    if (dynamic_cast<wxStaticBox*>(w)) return WIDTH;
    if (dynamic_cast<wxStaticText*>(w) || dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxRadioButton*>(w) ||
        dynamic_cast<wxButton*>(w) || dynamic_cast<COwnerDrawButton*>(w) || dynamic_cast<wxChoice*>(w))
        return BOTH;
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w); edit && !edit->IsMultiLine()) return HEIGHT;
    return NONE;
}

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
        return choice->GetSizeFromTextSize(widest);
    }
    return w->GetBestSize();
}

std::string rect_text(const wxRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

bool is_elided(const std::string& window, int id, const std::vector<ELIDED_CONTROL>& elided) {
    for (const ELIDED_CONTROL& e : elided)
        if (window.find(e.window) != std::string::npos && e.id == id) return true;
    return false;
}

wxSize room_of(wxWindow* parent) {
    if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(parent)) {
        const wxSize virt = scrolled->GetVirtualSize();
        const wxSize client = scrolled->GetClientSize();
        return wxSize(std::max(virt.x, client.x), std::max(virt.y, client.y));
    }
    return parent->GetClientSize();
}

void walk(wxWindow* parent, const std::string& name, const std::vector<ELIDED_CONTROL>& elided,
          std::vector<LAYOUT_FAULT>& faults) {
    std::vector<wxWindow*> checked;
    const wxSize room = room_of(parent);
    for (wxWindow* child : parent->GetChildren()) {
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
            if ((sides & WIDTH) && size.x < best.x && !elide)
                fault("width " + std::to_string(size.x) + " < best " + std::to_string(best.x));
            if ((sides & HEIGHT) && size.y < best.y)
                fault("height " + std::to_string(size.y) + " < best " + std::to_string(best.y));
            const wxRect r = child->GetRect();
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
        walk(child, name, elided, faults);
    }
}

}  // namespace

std::vector<LAYOUT_FAULT> check_layout(wxWindow* top, const std::string& window_name,
                                       const std::vector<ELIDED_CONTROL>& elided) {
    std::vector<LAYOUT_FAULT> faults;
    walk(top, window_name, elided, faults);
    return faults;
}

std::string describe(const std::vector<LAYOUT_FAULT>& faults) {
    std::ostringstream out;
    for (const LAYOUT_FAULT& f : faults)
        out << "  " << f.window << " | id " << f.id << " \"" << f.text << "\" | " << f.what << "\n";
    return out.str();
}

}  // namespace layout_test
