#include "gui/app/CReadmeViewer.h"

#include "core/base/message_boxes.h"
#include "core/model/utils.h"
#include "gui/app/web_address.h"
#include "gui/base/CHelpSystem.h"

#include <wx/app.h>
#include <wx/filename.h>

#include <utility>

namespace {

constexpr int WATCH_MS = 100;
// An opener that has found no program gives up within seconds; one that runs the viewer
// in the foreground is still running after this and has succeeded.
constexpr int WATCH_TICKS = 100;

// Watches one address's opener and says so when it fails; it deletes itself when done.
class AddressWatch : public wxTimer {
public:
    AddressWatch(std::string address, std::string what, std::shared_ptr<std::atomic<bool>> failed)
        : m_address(std::move(address)), m_what(std::move(what)), m_failed(std::move(failed)) {
        Start(WATCH_MS);
    }
    static void tell(const std::string& address, const std::string& what) {
        warning_box(what + " cannot be opened: no program on this desktop opens web pages.\n\nIts address is " +
                    address);
    }

protected:
    void Notify() override {
        const bool failed = m_failed->load();
        if (!failed && ++m_ticks < WATCH_TICKS) return;
        Stop();
        const std::string address = m_address, what = m_what;
        wxTheApp->CallAfter([this] { delete this; });
        if (failed) tell(address, what);
    }

private:
    std::string m_address, m_what;
    std::shared_ptr<std::atomic<bool>> m_failed;
    int m_ticks = 0;
};

}  // namespace

void open_web_address(const std::string& address, const std::string& what) {
    auto failed = std::make_shared<std::atomic<bool>>(false);
    if (!shell_open(address, {}, [failed] { failed->store(true); })) return AddressWatch::tell(address, what);
    new AddressWatch(address, what, failed);
}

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
