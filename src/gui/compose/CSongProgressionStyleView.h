#pragma once
// The song's progression style window: the progression style form bound to the item
// of the song's progression style list that starts at a clock, with the item's time
// range, its Keep switch and a delete button. Opened by Edit Current Progression
// Composer Style; it follows its item by clock and closes when the item is gone.
#include "gui/base/CSongWindowView.h"
#include "gui/compose/CProgressionStyleEditorForm.h"

#include <cstdint>

class CSongProgressionStyleView;

class CSongProgressionStyleEditorForm : public CProgressionStyleEditorForm {
public:
    CSongProgressionStyleEditorForm(wxWindow* parent, CSongProgressionStyleView* view, std::uint32_t clock);

    void bind_settings() override;
    void after_change() override;
    void init_controls() override;
    void load_controls() override;
    // The first update: bind, set up, load; changes are stored from then on.
    void initial_update();

    void on_keep();
    void on_delete();
    std::uint32_t item_clock() const { return m_item_clock; }

protected:
    CVorbelDoc* document() const override;
    void record_undo(const char* name) override;

private:
    CSongProgressionStyleView* m_view;
    std::uint32_t m_item_clock;
};

class CSongProgressionStyleView : public CSongWindowView {
public:
    std::string frame_title() const override;
    void OnUpdate(wxView* sender, wxObject* hint) override;

    CVorbelDoc* doc() const;
    CSongProgressionStyleEditorForm* form() const { return m_form; }
    std::uint32_t item_clock() const { return m_item_clock; }

protected:
    void create_content(wxWindow* frame) override;

private:
    CSongProgressionStyleEditorForm* m_form = nullptr;
    std::uint32_t m_item_clock = 0;
    bool m_closing = false;

    wxDECLARE_DYNAMIC_CLASS(CSongProgressionStyleView);
};

// Fills the document's Edit Current Progression Composer Style hook: the window of the
// item at the clock is brought forward, or one is opened through the template.
void install_progression_style_window(wxDocTemplate* view_template);
