#include "gui/controls/unasked_boxes.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace {

// Notes which modal dialogs are open. A hook asked after this one may answer a dialog
// without showing it, and then no Exit follows: a dialog counts as open only while it
// still exists (the boxes live on their caller's stack).
class OpenModals : public wxModalDialogHook {
public:
    OpenModals() { Register(); }
    bool any() {
        std::erase_if(m_open, [](const wxWeakRef<wxDialog>& d) { return !d; });
        return !m_open.empty();
    }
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
        m_open.emplace_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        const auto found = std::find_if(m_open.begin(), m_open.end(),
                                        [dialog](const wxWeakRef<wxDialog>& d) { return d.get() == dialog; });
        if (found != m_open.end()) m_open.erase(found);
        if (!any() && !waiting.empty() && wxTheApp) wxTheApp->CallAfter([this] { run_waiting(); });
    }

private:
    std::vector<wxWeakRef<wxDialog>> m_open;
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
