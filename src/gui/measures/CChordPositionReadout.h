#pragma once
// The chord cursor's position ("3.2 + 1 8th") in the measures window's strip above the
// measures, in the read-out colours of the settings.
#include <wx/window.h>

#include <string>

class CChordPositionReadout : public wxWindow {
public:
    explicit CChordPositionReadout(wxWindow* parent);
    void set_text(const std::string& text);
    const std::string& text() const { return m_text; }

private:
    void on_paint(wxPaintEvent&);
    std::string m_text;
};
