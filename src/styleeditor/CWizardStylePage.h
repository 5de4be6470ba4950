#pragma once
// A page of the Style Builder: a form in the wizard's frame, made afresh each time it
// is shown, that reads what it shows from the frame's shared data.
#include "controls/CTemplateForm.h"

#include <functional>
#include <string>

class CSong;
class CVorbelDoc;
class CWizardStyleChildFrame;
class CWizardStyleData;

// The centred header text of every page.
inline constexpr int STYLE_BUILDER_HEADER_ID = 6164;

class CWizardStylePage : public CTemplateForm {
public:
    CWizardStylePage(wxWindow* parent, CWizardStyleChildFrame* frame, const DIALOG_TEMPLATE& form, int code);

    // Builds the controls, sets the header font, then runs the page's own set-up.
    void initial_update();
    int code() const { return m_code; }
    CWizardStyleChildFrame* frame() const { return m_frame; }
    CWizardStyleData& data() const;
    CVorbelDoc* document() const;
    CSong* song() const;
    // Replaces the header text.
    void set_header(const std::string& text);
    // A document update hint; most pages ignore them.
    virtual void on_document_update(int /*hint*/) {}

protected:
    virtual void on_initial_update() {}
    // Tells the other views after a change the page made to the song
    // (HINT_SONG_CHANGED with this page as sender).
    void song_changed();

private:
    CWizardStyleChildFrame* m_frame;
    int m_code;
};

using STYLE_BUILDER_PAGE_FACTORY = std::function<CWizardStylePage*(wxWindow* parent, CWizardStyleChildFrame* frame)>;
// One registration per page code (style_builder_pages.cpp); the last one holds.
void register_style_builder_page(int code, STYLE_BUILDER_PAGE_FACTORY factory);
// The page of the code (the first page for codes outside 1-10); null when it could
// not be made.
CWizardStylePage* make_style_builder_page(int code, wxWindow* parent, CWizardStyleChildFrame* frame);
