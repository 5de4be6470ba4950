// The Style Builder's pages by their codes, one line per page in code order.
#include "gui/styleeditor/CWizardStyleBandStylePages.h"
#include "gui/styleeditor/CWizardStylePage.h"
#include "gui/styleeditor/CWizardStyle_AddMusiciansToBandStyle.h"
#include "gui/styleeditor/CWizardStyle_LaunchMidiToStyleDialog.h"
#include "gui/styleeditor/CWizardStyle_Main.h"
#include "gui/styleeditor/CWizardStyle_SelectMeasures.h"
#include "gui/styleeditor/CWizardStyle_SelectTracks.h"
#include "gui/styleeditor/CWizardStyle_SetReferenceChord.h"

// Ties each page code to the function that makes that page's class. Pages name one another by code
// alone, as in go_to_page(SB_PAGE_SELECT_TRACKS), so a new page needs its line here before
// anything can lead to it.
void register_style_builder_pages() {
    register_style_builder_page(SB_PAGE_MAIN, make_style_builder_page_of<CWizardStyle_Main>);
    register_style_builder_page(SB_PAGE_CREATE_BAND_STYLE, make_style_builder_page_of<CWizardStyle_CreateBandStyle>);
    register_style_builder_page(SB_PAGE_FROM_SCRATCH, make_style_builder_page_of<CWizardStyle_CreateBandStyleFromScratch>);
    register_style_builder_page(SB_PAGE_FROM_MIDI_FILE, make_style_builder_page_of<CWizardStyle_CreateBandStyleFromMidiFile>);
    register_style_builder_page(SB_PAGE_LOCATION, make_style_builder_page_of<CWizardStyle_SelectBandStyleLocation>);
    register_style_builder_page(SB_PAGE_ADD_MUSICIANS, make_style_builder_page_of<CWizardStyle_AddMusiciansToBandStyle>);
    register_style_builder_page(SB_PAGE_EDIT_EXISTING, make_style_builder_page_of<CWizardStyle_EditExistingBandStyle>);
    // The order of these lines is not the order the user sees: the MIDI path runs from the
    // measures to the tracks, then to the reference chord and the launch page.
    register_style_builder_page(SB_PAGE_SELECT_TRACKS, make_style_builder_page_of<CWizardStyle_SelectTracks>);
    register_style_builder_page(SB_PAGE_SELECT_MEASURES, make_style_builder_page_of<CWizardStyle_SelectMeasures>);
    register_style_builder_page(SB_PAGE_REFERENCE_CHORD, make_style_builder_page_of<CWizardStyle_SetReferenceChord>);
    // The last step of the MIDI path, reached by Next on the reference chord page.
    register_style_builder_page(SB_PAGE_LAUNCH_MIDI_TO_STYLE,
                                make_style_builder_page_of<CWizardStyle_LaunchMidiToStyleDialog>);
}
