#pragma once
// Screenshots of shown windows as the X server has them, kept as
// "$VORBEL_SCREENSHOT_DIR/<name>.png" when that variable is set.
#include <string>

class wxWindow;

namespace controls2_test {

// Draws the window, takes the display's picture with ImageMagick's `import` and keeps
// the window's part of it. False when no picture was kept.
bool keep_window_shot(wxWindow* window, const std::string& name);

}  // namespace controls2_test
