// The Style Builder's pages by their codes, one line per page in code order.
#include "styleeditor/CWizardStylePage.h"
#include "styleeditor/CWizardStyle_Main.h"

void register_style_builder_pages() {
    register_style_builder_page(SB_PAGE_MAIN, make_style_builder_page_of<CWizardStyle_Main>);
}
