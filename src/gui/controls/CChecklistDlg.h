#pragma once
// "Checklist": tick any number of items of a list (the grooves to delete, ...). The
// caller sets the title, the message and the help id, fills m_items and m_checks
// (one mark per item, 0 or 1), runs it and reads m_checks after IDOK; Cancel leaves
// them as they were.
#include "gui/controls/CTemplateDialog.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int CHECKLIST_LIST_ID = 5057;
inline constexpr int CHECKLIST_CHECK_ALL_ID = 5058;
inline constexpr int CHECKLIST_MESSAGE_ID = 5059;
inline constexpr int CHECKLIST_UNCHECK_ALL_ID = 5060;

class CChecklistDlg : public CTemplateDialog {
public:
    explicit CChecklistDlg(wxWindow* parent);

    std::vector<std::string> m_items;
    std::string m_title;
    std::string m_message;
    std::vector<std::uint8_t> m_checks;
    int m_help_id = -1;
    float m_extent_factor = 1.5f;

protected:
    void on_init() override;
    void on_ok() override;
    void on_command(int id) override;

private:
    void check_all(bool on);
};
