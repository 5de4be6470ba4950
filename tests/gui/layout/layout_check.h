#pragma once
// The layout check every window of the program passes at the font in use: each control
// that shows text is at least its best size, overlaps no sibling and lies inside its
// parent. A fault names the window, the control's id and its text.
#include <string>
#include <vector>

class wxWindow;
struct DIALOG_TEMPLATE;
struct REGISTERED_TEMPLATE;

namespace layout_test {

struct LAYOUT_FAULT {
    std::string window;
    int id;
    std::string text;
    std::string what;
};

// Controls whose text may be cut by design: (window name, control id).
struct ELIDED_CONTROL {
    const char* window;
    int id;
};

std::vector<LAYOUT_FAULT> check_layout(wxWindow* top, const std::string& window_name,
                                       const std::vector<ELIDED_CONTROL>& elided = {});
std::string describe(const std::vector<LAYOUT_FAULT>& faults);

// "file: expression \"title\"", the name a walker's row gives a template.
std::string template_name(const REGISTERED_TEMPLATE& r, const DIALOG_TEMPLATE& t);
// True while the keyboard focus is in the window or one of its children.
bool focus_is_in(const wxWindow* field);

}  // namespace layout_test
