#pragma once
// The Style Builder's window: one page at a time, a history of the pages reached for
// "<< Back", and the data the pages share.
#include "core/stylebuilder/CWizardStyleData.h"
#include "gui/base/CSongWindowView.h"

#include <wx/font.h>

#include <cstdint>
#include <vector>

class CVorbelDoc;
class CWizardStylePage;
class wxCloseEvent;

class CWizardStyleChildFrame : public CSongChildFrame {
public:
    CWizardStyleChildFrame();
    ~CWizardStyleChildFrame() override;

    // Replaces the page shown by a new page of the code; false when none could be made
    // (the old page is gone either way).
    bool show_page(int code);
    // Appends the code to the history, then shows its page.
    void go_to_page(int code);
    // "<< Back": the page before the last in the history, when there is one.
    void go_back();
    // Closes without "Close the Style Builder?"; with select_in_tree the style editor
    // opens and selects the band style of m_data.
    void close_without_asking(CVorbelDoc* doc, bool select_in_tree);
    CWizardStylePage* page() const { return m_page; }
    CVorbelDoc* document() const;
    // Shows the first page, the frame's only view just made (the history stays empty).
    void show_first_page();

    std::vector<uint32_t> m_page_history;   // the last entry is the page shown
    wxFont m_header_font;
    int m_positioned = 0;
    int m_ask_before_closing = 1;
    CWizardStyleData m_data;
    int m_started_at_create = 0;     // "<< Back" hidden on the Create New Band Style page
    int m_started_at_location = 0;   // "<< Back" hidden on the Select Band Style Location page
    // The copy the Edit Existing Band Style page made and what it copied: Back and Next
    // again go on with that copy instead of appending another.
    const void* m_copied_from_song = nullptr;
    uint32_t m_copied_from_id = 0;
    uint32_t m_copy_id = 0;

private:
    void on_close(wxCloseEvent& event);

    CWizardStylePage* m_page = nullptr;
};

// The song's Style Builder window, null when it has none open.
CWizardStyleChildFrame* find_style_builder(CVorbelDoc* doc);
// Before a window starts the Style Builder on a song whose Style Builder is open: asks
// "The Style Builder is already in use..."; Yes closes it without asking and gives true
// (the caller starts again once it has gone); No, or none open, gives false.
bool close_style_builder_in_use(CVorbelDoc* doc);
// The song's Style Builder command: brings its Style Builder forward or opens one.
void run_style_builder(CVorbelDoc* doc);
