#pragma once
// The progress window of long operations: a borderless box with a label, a progress
// bar and Cancel, dragged by any point of its background. While it is open every
// other window is disabled. The operation drives it with `update`, which also lets
// the program handle what is waiting, and reads `m_cancelled` after each call; the
// object stays valid after a Cancel until the creator calls `close`.
//
//   CProgressDlg progress(frame);
//   if (progress.create(count, "Converting...", frame)) progress.Show();
//   for (int i = 0; i < count && !progress.m_cancelled; ++i) {
//       convert(i);
//       if (!progress.update(i + 1, nullptr)) break;   // the program is quitting
//   }
//   progress.close();
#include <wx/dialog.h>

#include <memory>

class CProgressBar;
class CShadedButton;
class wxStaticText;
class wxWindowDisabler;

inline constexpr int PROGRESS_LABEL_ID = 5984;
inline constexpr int PROGRESS_BAR_ID = 5983;

class CProgressDlg {
public:
    explicit CProgressDlg(wxWindow* parent);
    ~CProgressDlg();
    CProgressDlg(const CProgressDlg&) = delete;
    CProgressDlg& operator=(const CProgressDlg&) = delete;

    // Makes the window (hidden), its label and the bar's range; 0 when it cannot be made.
    int create(int range, const char* label, wxWindow* parent);
    void Show();
    // 0 when the program was asked to quit meanwhile (the request stays for the main
    // loop), else 1. A call from inside its own pumping only sets the bar.
    int update(int position, const char* label);
    void close();

    bool is_open() const { return m_dialog != nullptr; }
    wxDialog* window() const { return m_dialog; }
    CProgressBar* bar() const { return m_bar; }
    wxStaticText* label() const { return m_label; }

    bool m_cancelled = false;

private:
    void cancel();
    void destroy_window();

    wxWindow* m_parent;
    wxDialog* m_dialog = nullptr;
    wxStaticText* m_label = nullptr;
    CProgressBar* m_bar = nullptr;
    CShadedButton* m_cancel = nullptr;
    std::unique_ptr<wxWindowDisabler> m_disabler;
    wxPoint m_drag_offset;
    bool m_pumping = false;
};
