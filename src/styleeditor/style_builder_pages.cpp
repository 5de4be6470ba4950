// The Style Builder's pages by their codes, one line per page in code order.
#include "styleeditor/CWizardStylePage.h"
#include "styleeditor/CWizardStyle_LaunchMidiToStyleDialog.h"
#include "styleeditor/CWizardStyle_Main.h"
#include "styleeditor/CWizardStyle_SelectMeasures.h"
#include "styleeditor/CWizardStyle_SelectTracks.h"
#include "styleeditor/CWizardStyle_SetReferenceChord.h"

// Factories are looked up by page code, so this has to run before a page is asked for. Each line
// ties one code to a factory that makes a new page, so another page needs its own line;
// registering a code again replaces the earlier factory.
void register_style_builder_pages() {
    register_style_builder_page(SB_PAGE_MAIN, make_style_builder_page_of<CWizardStyle_Main>);
    register_style_builder_page(SB_PAGE_SELECT_TRACKS, make_style_builder_page_of<CWizardStyle_SelectTracks>);
    register_style_builder_page(SB_PAGE_SELECT_MEASURES, make_style_builder_page_of<CWizardStyle_SelectMeasures>);
    register_style_builder_page(SB_PAGE_REFERENCE_CHORD, make_style_builder_page_of<CWizardStyle_SetReferenceChord>);
    register_style_builder_page(SB_PAGE_LAUNCH_MIDI_TO_STYLE,
                                make_style_builder_page_of<CWizardStyle_LaunchMidiToStyleDialog>);
}
