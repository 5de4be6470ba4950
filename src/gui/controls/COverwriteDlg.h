#pragma once
// "Overwrite?": what to do about a file that already exists. One object serves a whole
// run of files, so that "Skip All" and "Overwrite All" hold for every later file.
//
//   COverwriteDlg overwrite(parent);
//   for (std::string path : targets)
//       switch (overwrite.ask(path)) {   // Rename may change the path
//           case OVERWRITE_SKIP: continue;
//           case IDCANCEL: return;
//           default: write(path);        // OVERWRITE_REPLACE or OVERWRITE_NOT_EXISTING
//       }
#include "gui/controls/CTemplateDialog.h"

#include <string>

inline constexpr int OVERWRITE_SKIP = 100;
inline constexpr int OVERWRITE_SKIP_ALL = 101;
inline constexpr int OVERWRITE_REPLACE = 102;
inline constexpr int OVERWRITE_REPLACE_ALL = 103;
inline constexpr int OVERWRITE_NOT_EXISTING = 104;
inline constexpr int OVERWRITE_RENAME = 105;

inline constexpr int OVERWRITE_PROMPT_ID = 5765;
inline constexpr int OVERWRITE_BUTTON_ID = 5763;
inline constexpr int OVERWRITE_ALL_BUTTON_ID = 5764;
inline constexpr int RENAME_BUTTON_ID = 5766;
inline constexpr int SKIP_BUTTON_ID = 5767;
inline constexpr int SKIP_ALL_BUTTON_ID = 5768;

class COverwriteDlg : public CTemplateDialog {
public:
    explicit COverwriteDlg(wxWindow* parent);

    std::string m_prompt;
    bool m_skip_all = false;
    bool m_overwrite_all = false;

    // 104 when the path names no readable file; else an earlier "all" answer; else the
    // question: 100 skip, 102 overwrite, IDCANCEL. Rename asks for a new path (stored
    // in `path`) and asks again. `message` replaces the standard question.
    int ask(std::string& path, const char* message = nullptr);

    // Shows the question once: the button's code (100-105) or IDCANCEL.
    int show_question();

protected:
    void on_init() override;
    void on_command(int id) override;

private:
    void show_prompt();
};
