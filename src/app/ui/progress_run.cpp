/*
 * Shows a progress dialog for a 64-bit range by scaling range and positions down to the int the
 * dialog takes.
 */
#include "app/ui/progress_run.h"

#include "controls/CProgressDlg.h"

#include <climits>

ProgressRun::ProgressRun(wxWindow* owner) : m_owner(owner) {}

ProgressRun::~ProgressRun() { close(); }

bool ProgressRun::start(uint64_t range, const std::string& label) {
    close();
    // Keeps the scaled range within int: 5,000,000,000 / INT_MAX + 1 = 3, and 5,000,000,000 / 3 =
    // 1,666,666,666 fits.
    m_divisor = range / INT_MAX + 1;
    auto dialog = std::make_unique<CProgressDlg>(m_owner);
    if (!dialog->create(static_cast<int>(range / m_divisor), label.c_str(), m_owner)) return false;
    dialog->Show();
    m_dialog = std::move(dialog);
    return true;
}

bool ProgressRun::update(uint64_t position, const char* label) {
    if (!m_dialog) return true;
    const bool running = m_dialog->update(static_cast<int>(position / m_divisor), label) != 0;
    if (running && !m_dialog->m_cancelled) return true;
    // With the dialog gone, later updates return true, so the caller must stop at the first false.
    close();
    return false;
}

void ProgressRun::close() {
    if (!m_dialog) return;
    m_dialog->close();
    m_dialog.reset();
}
