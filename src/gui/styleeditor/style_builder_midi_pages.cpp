/*
 * Wraps a MIDI page's own items in the shared form: header first, Back and Next last.
 */
#include "gui/styleeditor/style_builder_midi_pages.h"

#include "gui/styleeditor/CWizardStylePage.h"
#include "gui/styleeditor/style_pages.h"
#include "gui/base/CResourceManager.h"

// The items are taken by value, so they can be extended here and moved into the template.
DIALOG_TEMPLATE midi_page_form(const char* header, std::vector<DIALOG_ITEM> items, const char* next) {
    items.insert(items.begin(), {STYLE_BUILDER_HEADER_ID, DLG_STATIC, header, {0, 10, 490, 12}, wxALIGN_CENTRE_HORIZONTAL});
    items.push_back({STYLE_BUILDER_BACK_ID, DLG_BUTTON, "<< Back", {326, 236, 70, 16}});
    items.push_back({STYLE_BUILDER_NEXT_ID, DLG_DEFAULT_BUTTON, next, {402, 236, 70, 16}});
    return {"", 490, 260, std::move(items), {}, FORM_BACKGROUND_BITMAP_ID, STYLE_PAGE_TEXT_COLOUR};
}
