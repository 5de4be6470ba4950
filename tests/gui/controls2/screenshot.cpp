/*
 * Keeps a picture of one window by grabbing the whole display into a temporary PNG and cropping
 * that to the window's screen rectangle. An unset directory, a null window or a failed grab, load
 * or save gives false.
 */
#include "screenshot.h"

#include "gui_test_support.h"

#include <wx/image.h>
#include <wx/toplevel.h>

#include <cstdlib>
#include <filesystem>

namespace controls2_test {

bool keep_window_shot(wxWindow* window, const std::string& name) {
    const char* dir = std::getenv("VORBEL_SCREENSHOT_DIR");
    if (!dir || !*dir || !window) return false;
    // The grab sees only what the server already displays, so the repaint has to get there first.
    window->Refresh();
    window->Update();
    gui_test::pump_events(300);
    const std::string whole = std::filesystem::temp_directory_path() / ("vorbel-root-" + name + ".png");
    const std::string command = "import -window root '" + whole + "'";
    if (std::system(command.c_str()) != 0) return false;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage root(wxString::FromUTF8(whole), wxBITMAP_TYPE_PNG);
    std::filesystem::remove(whole);
    if (!root.IsOk()) return false;
    // A window may reach past the display's edge, and GetSubImage needs a rectangle inside the
    // image.
    const wxRect area = window->GetScreenRect().Intersect(wxRect(root.GetSize()));
    return root.GetSubImage(area).SaveFile(wxString::FromUTF8(std::string(dir) + "/" + name + ".png"),
                                           wxBITMAP_TYPE_PNG);
}

}  // namespace controls2_test
