/*
 * Reads a window's pixels back from the screen through a 24-bit bitmap and, on request, writes an
 * image out as a PNG.
 */
#include "capture.h"

#include "gui_test_support.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/window.h>

#include <cstdlib>

namespace controls_test {

wxImage capture_client(wxWindow* window) {
    gui_test::redrawn(window);
    const wxSize size = window->GetClientSize();
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    wxBitmap shot(size, 24);
    wxMemoryDC memory(shot);
    wxScreenDC screen;
    memory.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y);
    // The bitmap has to be out of the memory DC before its pixels are converted.
    memory.SelectObject(wxNullBitmap);
    return shot.ConvertToImage();
}

void keep_screenshot(const wxImage& image, const std::string& name) {
    const char* dir = std::getenv("VORBEL_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    // wxWidgets owns an added handler; the lookup keeps later saves from registering another.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    image.SaveFile(wxString::FromUTF8(std::string(dir) + "/" + name + ".png"), wxBITMAP_TYPE_PNG);
}

}  // namespace controls_test
