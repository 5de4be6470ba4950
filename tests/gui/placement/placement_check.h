#pragma once
// The placement walk: each window that an action opens (a dialog, file dialog, message
// box or help viewer), found once it shows and has stopped moving, must lie centred over
// the window that asked for it (moved as little as keeps it on the screen) and wholly on
// the screen's work area. A dialog with a Help button has it clicked once (by its title),
// and the viewer is held to the same over the dialog. Each window is closed as its Cancel
// or close box would.
#include <functional>
#include <set>
#include <string>
#include <vector>

class wxTopLevelWindow;

namespace placement_test {

struct WALK {
    int windows = 0;                          // windows checked
    std::vector<std::string> faults;          // one line each: what, and how it lay
    std::vector<std::string> opened_nothing;  // actions after which no window came
    std::set<std::string> helped;             // titles of dialogs whose Help was clicked
    // The counts on standard output, and the faults as a test failure.
    void report(const std::string& name) const;
};

// Does `open` (a user's action) and checks every window that comes up while it runs, or
// within a moment after for a window that does not hold the action, against `owner`.
void open_and_check(WALK& walk, const std::string& what, const std::function<void()>& open, wxTopLevelWindow* owner);

}  // namespace placement_test
