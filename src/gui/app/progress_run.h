#pragma once
// The progress window of one run of a file tool (a library split, a migration): made
// when the run starts, moved on each step, closed when the run ends. Cancel closes the
// window at once and the next step tells the run to stop.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class CProgressDlg;
class wxWindow;

class ProgressRun {
public:
    explicit ProgressRun(wxWindow* owner);
    ~ProgressRun();
    ProgressRun(const ProgressRun&) = delete;
    ProgressRun& operator=(const ProgressRun&) = delete;

    // Shows the window; false when it cannot be made (the run goes on without it).
    bool start(uint64_t range, const std::string& label);
    // Moves the bar (a null label keeps the text) and lets waiting events through;
    // false once the user pressed Cancel or the program was asked to quit. Steps that
    // come faster than the eye follows neither draw nor pump, unless the label changes.
    bool update(uint64_t position, const char* label = nullptr);
    void close();

    CProgressDlg* dialog() const { return m_dialog.get(); }

private:
    wxWindow* m_owner;
    std::unique_ptr<CProgressDlg> m_dialog;
    uint64_t m_divisor = 1;   // the bar counts in int: large ranges are scaled down
    std::chrono::steady_clock::time_point m_last_pump;
    std::string m_label;
};
