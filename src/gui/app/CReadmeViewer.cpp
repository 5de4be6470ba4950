/*
 * Opens the Readme or a web address with the desktop's programs and supplies what happens when
 * that fails: the help viewer for the Readme, a message for an address.
 */
#include "gui/app/CReadmeViewer.h"

#include "core/base/message_boxes.h"
#include "gui/app/web_address.h"
#include "gui/base/CHelpSystem.h"
#include "gui/base/desktop_open.h"

#include <wx/filename.h>

namespace {

// Shows the file in the help viewer, or says why it cannot be shown.
void show_in_help(const std::string& readme) {
    if (g_help_system.show_file(readme)) return;
    // Tests the file again to tell a missing file from an unreadable one.
    warning_box("The Readme cannot be shown: " + readme +
                (wxFileName::FileExists(wxString::FromUTF8(readme)) ? " cannot be read." : " does not exist."));
}

}  // namespace

void open_web_address(const std::string& address, const std::string& what) {
    open_on_desktop(address, [address, what] {
        warning_box(what + " cannot be opened: no program on this desktop opens web pages.\n\nIts address is " +
                    address);
    });
}

void CReadmeViewer::view(const std::string& readme) {
    if (!wxFileName::FileExists(wxString::FromUTF8(readme))) {
        show_in_help(readme);   // says why
        return;
    }
    // The path is captured by value because the failure callback can run after view has returned.
    open_on_desktop(readme, [readme] { show_in_help(readme); });
}
