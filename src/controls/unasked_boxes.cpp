#include "controls/unasked_boxes.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace {

// Notes which modal dialogs are open. A test's hook that answers a dialog without
// showing it is asked first and leaves Enter unseen here; Exit of an unseen one is
// ignored.
class OpenModals : public wxModalDialogHook {
public:
    OpenModals() { Register(); }
    bool any() const { return !m_open.empty(); }
    std::deque<std::function<void()>> waiting;

    void run_waiting() {
        while (!waiting.empty() && !any()) {
            std::function<void()> show = std::move(waiting.front());
            waiting.pop_front();
            show();
        }
    }

protected:
    int Enter(wxDialog* dialog) override {
        m_open.push_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        const auto found = std::find(m_open.begin(), m_open.end(), dialog);
        if (found != m_open.end()) m_open.erase(found);
        if (!any() && !waiting.empty() && wxTheApp) wxTheApp->CallAfter([this] { run_waiting(); });
    }

private:
    std::vector<wxDialog*> m_open;
};

OpenModals& open_modals() {
    static OpenModals* modals = new OpenModals;   // lives as long as the hook list
    return *modals;
}

}  // namespace

void show_when_no_dialog_is_open(std::function<void()> show) {
    OpenModals& modals = open_modals();
    modals.waiting.push_back(std::move(show));
    modals.run_waiting();
}
