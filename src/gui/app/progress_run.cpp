#include "gui/app/progress_run.h"

#include "gui/controls/CProgressDlg.h"

#include <climits>

namespace {
// Often enough for a smooth bar and a Cancel felt at once; rarely enough that the
// drawing and pumping cost little beside a step of the run.
constexpr std::chrono::milliseconds PUMP_INTERVAL(30);
}  // namespace

ProgressRun::ProgressRun(wxWindow* owner) : m_owner(owner) {}

ProgressRun::~ProgressRun() { close(); }

bool ProgressRun::start(uint64_t range, const std::string& label) {
    close();
    m_divisor = range / INT_MAX + 1;
    auto dialog = std::make_unique<CProgressDlg>(m_owner);
    if (!dialog->create(static_cast<int>(range / m_divisor), label.c_str(), m_owner)) return false;
    dialog->Show();
    m_dialog = std::move(dialog);
    m_label = label;
    m_last_pump = {};
    return true;
}

bool ProgressRun::update(uint64_t position, const char* label) {
    if (!m_dialog) return true;
    const bool new_label = label && m_label != label;
    const auto now = std::chrono::steady_clock::now();
    if (!new_label && now - m_last_pump < PUMP_INTERVAL) return true;
    m_last_pump = now;
    if (new_label) m_label = label;
    const bool running = m_dialog->update(static_cast<int>(position / m_divisor), label) != 0;
    if (running && !m_dialog->m_cancelled) return true;
    close();
    return false;
}

void ProgressRun::close() {
    if (!m_dialog) return;
    m_dialog->close();
    m_dialog.reset();
}
