/*
 * Start page of the wizard: it offers creating or editing a band style, and it also passes on
 * requests that were left in global variables before the page opened. A button or request sets the
 * page history, and where needed the shared data, before calling go_to_page. Requests are carried
 * out through CallAfter, so the page finishes its set-up before the frame replaces it.
 */
#include "gui/styleeditor/CWizardStyle_Main.h"

#include "core/base/message_boxes.h"
#include "gui/controls/dialog_template.h"
#include "gui/base/CResourceManager.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CWizardStyleChildFrame.h"
#include "gui/styleeditor/style_pages.h"

namespace {

const DIALOG_TEMPLATE MAIN_PAGE_TEMPLATE = {
    "",
    490,
    260,
    {
        {STYLE_BUILDER_HEADER_ID, DLG_STATIC, "VORBEL Pro Style Builder", {0, 10, 490, 12}, wxALIGN_CENTRE_HORIZONTAL},
        {SB_MAIN_CREATE_ID, DLG_CUSTOM, "", {120, 70, 32, 28}},
        {picture_caption_id(SB_MAIN_CREATE_ID), DLG_STATIC, "Create a New Band Style", {160, 80, 200, 10}},
        {SB_MAIN_EDIT_ID, DLG_CUSTOM, "", {120, 130, 32, 28}},
        {picture_caption_id(SB_MAIN_EDIT_ID), DLG_STATIC, "Edit an Existing Band Style", {160, 140, 200, 10}},
    },
    {},
    FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR,
};
REGISTER_DIALOG_TEMPLATE(MAIN_PAGE_TEMPLATE);

const char* const NOTHING_TO_EDIT =
    "This song does not have any band styles\nso there is nothing to edit. Do you want\nto create a new band style "
    "in this song?\n\nClick Yes if you want to create a new\nband style using musicians from other\nstyles or click No "
    "to return to where\nyou were without doing anything.";

}  // namespace

// The picture buttons are set up here because that has to happen before the form's controls are
// built.
CWizardStyle_Main::CWizardStyle_Main(wxWindow* parent, CWizardStyleChildFrame* frame)
    : CWizardStylePage(parent, frame, MAIN_PAGE_TEMPLATE, SB_PAGE_MAIN) {
    make_picture_button(SB_MAIN_CREATE_ID, 450, 451,
                        "Create a new band style from scratch by choosing the musicians that you want.");
    make_picture_button(SB_MAIN_EDIT_ID, 452, 453,
                        "Edit an exiting band style by adding and removing musicians from the band style.");
}

// Binds the two buttons, then looks for a waiting request in the order MIDI file, band style,
// create. If a MIDI file and band style 7 are both waiting, the MIDI route starts and the 7 stays
// set.
void CWizardStyle_Main::on_initial_update() {
    on_button(SB_MAIN_CREATE_ID, [this] { on_create(); });
    on_button(SB_MAIN_EDIT_ID, [this] { on_edit(); });
    // The frame fills its tab of the main window: there is nothing to size or place.
    frame()->m_positioned = 1;
    // Shown in place of a page that is missing, it leaves the requests alone.
    const std::vector<uint32_t>& history = frame()->m_page_history;
    if (!history.empty() && history.back() >= SB_PAGE_CREATE_BAND_STYLE && history.back() <= SB_PAGE_LAUNCH_MIDI_TO_STYLE)
        return;
    // The first request set wins; the others wait for a later Style Builder.
    if (g_style_builder_midi_file_pending) {
        // Cleared before the deferred call, so the request is taken up once. The band style id is
        // cleared in start_band_style instead, which still has to read it.
        g_style_builder_midi_file_pending = 0;
        CallAfter(&CWizardStyle_Main::start_midi);
    } else if (g_style_builder_band_style_id != 0) {
        CallAfter(&CWizardStyle_Main::start_band_style);
    } else if (g_style_builder_create_pending) {
        g_style_builder_create_pending = 0;
        CallAfter(&CWizardStyle_Main::start_create);
    }
}

void CWizardStyle_Main::on_create() {
    // The history is replaced, not extended, so Back from the next page leads here whatever was
    // visited before.
    frame()->m_page_history = {SB_PAGE_MAIN};
    frame()->go_to_page(SB_PAGE_CREATE_BAND_STYLE);
}

// With no band style to edit, the user is offered the create route instead; No leaves this page as
// it is.
void CWizardStyle_Main::on_edit() {
    CSong* s = song();
    if (!s) return;
    if (s->m_isr_song->band_style_count() > 0) {
        data().m_create_mode = 0;
        frame()->m_page_history = {SB_PAGE_MAIN};
        frame()->go_to_page(SB_PAGE_EDIT_EXISTING);
    } else if (yes_no_box(NOTHING_TO_EDIT, IDYES) == IDYES) {
        on_create();
    }
}

// Requests start with an empty history, so this page is not recorded as one to go back to.
void CWizardStyle_Main::start_midi() {
    frame()->m_page_history.clear();
    frame()->go_to_page(SB_PAGE_SELECT_MEASURES);
}

void CWizardStyle_Main::start_create() {
    frame()->m_started_at_create = 1;
    frame()->m_page_history.clear();
    frame()->go_to_page(SB_PAGE_CREATE_BAND_STYLE);
}

// Opens the wizard on an existing band style. One already used in the song goes straight to its
// musicians; one that is unused or not found goes to the location page first.
void CWizardStyle_Main::start_band_style() {
    CWizardStyleData& d = data();
    d.m_band_style_exists = 1;
    d.m_create_mode = 0;
    d.m_band_style_id = g_style_builder_band_style_id;
    // The request is used up here, even if there turns out to be no song.
    g_style_builder_band_style_id = 0;
    CSong* s = song();
    if (!s) return;
    int target = SB_PAGE_LOCATION;
    BAND_STYLE* band_style = s->find_band_style(d.m_band_style_id);
    if (band_style && s->is_band_style_used(band_style)) {
        // If the band style cannot be located, the wizard stays on this page.
        if (!s->locate_band_style(band_style, true, false, false)) return;
        // The requester set the punch range to the band style's measures.
        d.m_place_measure = s->m_time_sig_list.measure_at(s->m_punch_in);
        target = SB_PAGE_ADD_MUSICIANS;
    } else {
        frame()->m_started_at_location = 1;
    }
    frame()->m_page_history.clear();
    frame()->go_to_page(target);
}
