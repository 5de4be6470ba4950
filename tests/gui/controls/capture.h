#pragma once
// What the controls' tests see on the screen: the pixels of a shown window's client
// area, taken from the X server as the user would see them.
#include <wx/image.h>

#include <string>

class wxWindow;

namespace controls_test {

// Processes events until the window has been drawn, then copies its client area.
wxImage capture_client(wxWindow* window);
// Saves the picture as "<name>.png" in $VORBEL_SCREENSHOT_DIR when that is set.
void keep_screenshot(const wxImage& image, const std::string& name);

}  // namespace controls_test
