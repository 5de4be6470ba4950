#include "gui/app/CReadmeViewer.h"

#include "core/base/message_boxes.h"
#include "core/model/utils.h"
#include "gui/base/CHelpSystem.h"

#include <wx/filename.h>

namespace {

constexpr int WATCH_MS = 100;
// An opener that has found no program gives up within seconds; one that runs the viewer
// in the foreground is still running after this and has succeeded.
constexpr int WATCH_TICKS = 100;

}  // namespace

void CReadmeViewer::view(const std::string& readme) {
    Stop();
    m_readme = readme;
    if (!wxFileName::FileExists(wxString::FromUTF8(readme))) {
        show_in_help();   // says why
        return;
    }
    auto failed = std::make_shared<std::atomic<bool>>(false);
    if (!shell_open(readme, {}, [failed] { failed->store(true); })) {
        show_in_help();
        return;
    }
    m_opener_failed = failed;
    m_ticks = 0;
    Start(WATCH_MS);
}

void CReadmeViewer::Notify() {
    if (m_opener_failed && m_opener_failed->load()) {
        Stop();
        show_in_help();
    } else if (++m_ticks >= WATCH_TICKS) {
        Stop();
    }
}

void CReadmeViewer::show_in_help() const {
    if (g_help_system.show_file(m_readme)) return;
    warning_box("The Readme cannot be shown: " + m_readme +
                (wxFileName::FileExists(wxString::FromUTF8(m_readme)) ? " cannot be read." : " does not exist."));
}
