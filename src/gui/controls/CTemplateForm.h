#pragma once
// A form: a scrolled panel whose controls come from a dialog template, placed at the
// template's rectangles in dialog units, over a tiled background bitmap, with texts in
// the template's colour. The panel of a window that shows a record rather than a
// modal dialog; the owner binds the controls' events on it.
#include "gui/controls/dialog_template.h"

#include <wx/scrolwin.h>

#include <functional>
#include <map>

class CTemplateForm : public wxScrolledWindow {
public:
    using ItemFactory = TemplateItemFactory;

    CTemplateForm(wxWindow* parent, const DIALOG_TEMPLATE& form_template, wxWindowID id = wxID_ANY);

    // Builds the items (once); factories set before make items of other classes.
    void build();
    void set_item_factory(int id, ItemFactory factory) { m_factories[id] = std::move(factory); }

    template <class T>
    T* item(int id) const {
        return dynamic_cast<T*>(find_item(id));
    }
    // The item of the id, null when there is none; a form that moved items out of itself
    // finds them there too.
    virtual wxWindow* find_item(int id) const;
    // The template's size in pixels.
    wxSize template_size() const;
    // Scrolls with the form's hidden controls kept out of GTK's way.
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

    unsigned m_background;

protected:
    const DIALOG_TEMPLATE& form_template() const { return m_template; }

private:
    void on_paint(wxPaintEvent& event);

    const DIALOG_TEMPLATE& m_template;
    std::map<int, ItemFactory> m_factories;
    bool m_built = false;
};
