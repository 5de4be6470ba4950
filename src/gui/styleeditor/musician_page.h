#pragma once
// The base of the musician pages: what they share besides their musician (found again
// by its id at each use, as every page finds its record).
#include "gui/styleeditor/style_pages.h"

#include <cstdint>

class CPercentSlider;

class CMusicianPage : public CStylePage {
public:
    using CStylePage::CStylePage;

    // Hides every control: the page of a musician that is gone.
    void show_blank();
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
