#pragma once
// Help > View Readme: "Readme.txt" of the program folder in the desktop's viewer, or,
// where no desktop opener exists or it cannot open the file, in the help viewer.
#include <wx/timer.h>

#include <atomic>
#include <memory>
#include <string>

class CReadmeViewer : public wxTimer {
public:
    // Opens the file; when the desktop's opener fails later, the help viewer shows it then.
    void view(const std::string& readme);

protected:
    void Notify() override;

private:
    // Shows the file in the help viewer, or says why it cannot be shown.
    void show_in_help() const;

    std::string m_readme;
    std::shared_ptr<std::atomic<bool>> m_opener_failed;   // set by the opener's waiting thread
    int m_ticks = 0;
};
