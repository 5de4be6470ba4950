/*
 * Gives the musician pages their sliders and their blank state, keeping a slider's notify message
 * off while code changes its value.
 */
#include "gui/styleeditor/musician_page.h"

#include "gui/controls/CPercentSlider.h"

namespace {

constexpr unsigned SLIDER_TEXTURE_NORMAL = 142, SLIDER_TEXTURE_FOCUSED = 144, SLIDER_TEXTURE_DISABLED = 143;

}  // namespace

void CMusicianPage::show_blank() {
    // The controls are hidden, not destroyed, so pointers to them stay valid.
    for (wxWindow* child : GetChildren()) child->Hide();
    Refresh();
}

TemplateItemFactory page_slider_item() {
    return [](wxWindow* parent, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) -> wxWindow* {
        auto* slider = new CPercentSlider;
        slider->create_control(parent, wxRect(pos, size), item.id);
        return slider;
    };
}

void set_up_slider(CPercentSlider* slider, int min, int max, bool percent_sign, std::uint32_t message, int value) {
    if (!slider) return;
    slider->init_range(min, max, percent_sign, 0, true);
    slider->set_bitmaps(false, true, SLIDER_TEXTURE_NORMAL, SLIDER_TEXTURE_FOCUSED, SLIDER_TEXTURE_DISABLED, true);
    slider->set_value(value, true);
    // Set last, after the value, so that the first notice comes from a later change.
    slider->m_notify_message = message;
}

void set_slider_quietly(CPercentSlider* slider, int value) {
    if (!slider) return;
    // The message is saved and put back, so the slider goes on reporting later changes by the
    // user.
    const std::uint32_t message = slider->m_notify_message;
    slider->m_notify_message = 0;
    slider->set_value(value, true);
    slider->m_notify_message = message;
}
