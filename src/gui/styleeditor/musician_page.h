#pragma once
// The base of the musician pages: the musician is found again by its id whenever the
// page reads or writes it, so that a musician freed elsewhere while the page shows
// (a drum style loaded, an undo, a delete) is never written through a stale pointer.
#include "gui/styleeditor/style_pages.h"

#include <cstdint>

class CPercentSlider;
struct BAND_STYLE;
struct MUSICIAN_STYLE;

class CMusicianPage : public CStylePage {
public:
    using CStylePage::CStylePage;

    // The musician shown, or null once it no longer exists.
    MUSICIAN_STYLE* musician() const;
    BAND_STYLE* band_style() const;
    std::uint32_t musician_id() const { return m_musician_id; }

    // Hides every control: the page of a musician that is gone.
    void show_blank();

protected:
    // Takes the id of the page's musician; the pages call it first in their set-up.
    void remember_musician();

private:
    std::uint32_t m_musician_id = 0;
};

// Items of the pages' templates: a label of one line, a slider of the usual size, a
// picture at its own size.
inline DIALOG_ITEM page_label(const char* text, int x, int y, int width) {
    return {ID_STATIC, DLG_STATIC, text, {x, y, width, 8}};
}
inline DIALOG_ITEM page_slider(int id, int x, int y) { return {id, DLG_CUSTOM, "", {x, y, 32, 14}}; }
inline DIALOG_ITEM page_picture(unsigned bitmap, int x, int y) {
    return {ID_STATIC, DLG_BITMAP, "", {x, y, 0, 0}, 0, bitmap};
}

// A slider item of a page's template (its range and look are set by the page).
TemplateItemFactory page_slider_item();
// The slider's range, look and notify message; the value shown is set with no notice
// (so the filling of a page stores nothing), then the message is taken on.
void set_up_slider(CPercentSlider* slider, int min, int max, bool percent_sign, std::uint32_t message, int value);
// Shows a value without the slider's change notice.
void set_slider_quietly(CPercentSlider* slider, int value);
