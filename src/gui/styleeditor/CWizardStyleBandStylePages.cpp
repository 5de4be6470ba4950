/*
 * Gives the Style Builder its pages for starting a new band style: the choice of a starting point,
 * the choice between the song's tracks and a MIDI file, and the style's name, time signature and
 * feel. Each page is laid out from a dialog template, connects its buttons in on_initial_update()
 * and leaves moving between pages to the frame. The answers travel in the shared CWizardStyleData,
 * whose create mode and band style id tell the properties page whether there is a copy to rename.
 * The MIDI file choice leaves this Style Builder: it closes the window and raises a global request
 * for the song it then opens.
 */
#include "gui/styleeditor/CWizardStyleBandStylePages.h"

#include "core/base/CFilePath.h"
#include "core/base/data_folders.h"
#include "core/base/message_boxes.h"
#include "gui/controls/dialog_template.h"
#include "core/stylebuilder/style_builder_band_styles.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CWizardStyleChildFrame.h"
#include "gui/styleeditor/style_pages.h"
#include "gui/base/CResourceManager.h"
#include "gui/base/shell_services.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <vector>

namespace {

// --- Create New Band Style --------------------------------------------------------

const DIALOG_TEMPLATE CREATE_BAND_STYLE_TEMPLATE = {
    "",
    490,
    260,
    {
        {STYLE_BUILDER_HEADER_ID, DLG_STATIC, "Create New Band Style", {0, 10, 490, 12}, wxALIGN_CENTRE_HORIZONTAL},
        {SB_EMPTY_BAND_STYLE_ID, DLG_CUSTOM, "", {100, 50, 32, 28}},
        {picture_caption_id(SB_EMPTY_BAND_STYLE_ID), DLG_STATIC, "Start with empty band style", {140, 60, 260, 10}},
        {SB_COPY_MUSICIANS_ID, DLG_CUSTOM, "", {100, 100, 32, 28}},
        {picture_caption_id(SB_COPY_MUSICIANS_ID), DLG_STATIC, "Start with musicians from another band style", {140, 110, 260, 10}},
        {SB_FROM_MIDI_ID, DLG_CUSTOM, "", {100, 150, 32, 28}},
        {picture_caption_id(SB_FROM_MIDI_ID), DLG_STATIC, "Start with MIDI file", {140, 160, 260, 10}},
        {STYLE_BUILDER_BACK_ID, DLG_BUTTON, "<< Back", {330, 236, 70, 14}},
    },
    {},
    FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR,
};
// The DLG_CUSTOM entries are only places: the page's constructor puts the picture buttons there
// with make_picture_button(), by the same ids. The caption is a separate text under
// picture_caption_id(), so a new choice needs both entries, the button and a handler.
REGISTER_DIALOG_TEMPLATE(CREATE_BAND_STYLE_TEMPLATE);

// --- Select MIDI Source -----------------------------------------------------------

const DIALOG_TEMPLATE FROM_MIDI_FILE_TEMPLATE = {
    "",
    490,
    260,
    {
        {STYLE_BUILDER_HEADER_ID, DLG_STATIC, "Select MIDI Source", {0, 10, 490, 12}, wxALIGN_CENTRE_HORIZONTAL},
        {ID_STATIC, DLG_STATIC,
         "You can create a band style from the tracks and measures in the current song or you can create a band "
         "style from the tracks and measures in a Standard MIDI File.",
         {40, 40, 410, 20}},
        {SB_USE_SONG_TRACKS_ID, DLG_CUSTOM, "", {100, 80, 32, 28}},
        {picture_caption_id(SB_USE_SONG_TRACKS_ID), DLG_STATIC, "Use existing tracks and measures", {140, 90, 260, 10}},
        {SB_USE_MIDI_FILE_ID, DLG_CUSTOM, "", {100, 130, 32, 28}},
        {picture_caption_id(SB_USE_MIDI_FILE_ID), DLG_STATIC, "Use MIDI File", {140, 140, 260, 10}},
        {ID_STATIC, DLG_STATIC,
         "If you choose to start with a Standard MIDI File, the file that you choose will be opened in a new song.",
         {40, 180, 410, 20}},
        {STYLE_BUILDER_BACK_ID, DLG_BUTTON, "<< Back", {330, 236, 70, 14}},
    },
    {},
    FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR,
};
// There is no Next button, because either picture button moves on by itself.
REGISTER_DIALOG_TEMPLATE(FROM_MIDI_FILE_TEMPLATE);

// --- New Band Style Properties ----------------------------------------------------

const DIALOG_TEMPLATE FROM_SCRATCH_TEMPLATE = {
    "",
    490,
    260,
    {
        {STYLE_BUILDER_HEADER_ID, DLG_STATIC, "New Band Style Properties", {0, 10, 490, 12}, wxALIGN_CENTRE_HORIZONTAL},
        {ID_STATIC, DLG_STATIC, "Band style name:", {60, 58, 90, 9}},
        {SB_NAME_ID, DLG_EDIT, "", {160, 56, 240, 13}},
        {ID_STATIC, DLG_STATIC, "Time signature:", {60, 84, 90, 9}},
        {SB_NUMERATOR_ID, DLG_DROP_LIST, "", {160, 82, 40, 100}},
        {ID_STATIC, DLG_STATIC, "/", {206, 84, 8, 9}},
        {SB_DENOMINATOR_ID, DLG_DROP_LIST, "", {218, 82, 40, 100}},
        {SB_ROCK_FEEL_ID, DLG_CHECK_BOX, "Use rock / blues feel in scales over major chords where possible",
         {60, 116, 340, 10}},
        {SB_LIGHT_FEEL_ID, DLG_CHECK_BOX, "Use lighter / happier feel in scales over minor chords where possible",
         {60, 134, 340, 10}},
        {STYLE_BUILDER_BACK_ID, DLG_BUTTON, "<< Back", {330, 236, 70, 14}},
        {STYLE_BUILDER_NEXT_ID, DLG_DEFAULT_BUTTON, "Next >>", {410, 236, 70, 14}},
    },
    {},
    FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR,
};
// Both time signature lists are empty here; on_initial_update() fills them before it selects a
// row. This page needs a Next button, since its fields have to be read before moving on.
REGISTER_DIALOG_TEMPLATE(FROM_SCRATCH_TEMPLATE);

// The order has to match the rows denominator_item() returns: 2 is row 0 and 8 is row 2. Reading
// back goes by the text, not by the row.
constexpr const char* DENOMINATOR_ITEMS[] = {"2", "4", "8", "16", "32"};

}  // namespace

// --- Create New Band Style --------------------------------------------------------

CWizardStyle_CreateBandStyle::CWizardStyle_CreateBandStyle(wxWindow* parent, CWizardStyleChildFrame* frame)
    : CWizardStylePage(parent, frame, CREATE_BAND_STYLE_TEMPLATE, SB_PAGE_CREATE_BAND_STYLE) {
    make_picture_button(SB_EMPTY_BAND_STYLE_ID, 454, 455, "When creating the band style, start with no musicians.");
    make_picture_button(SB_COPY_MUSICIANS_ID, 458, 459,
                        "When creating the band style, start with musicians from another band style.");
    make_picture_button(SB_FROM_MIDI_ID, 456, 457,
                        "Create a new band style from a Standard MIDI File or from the tracks and measures in the "
                        "current song.");
}

// Back is only hidden when the Style Builder started on this page; its handler is connected all
// the same.
void CWizardStyle_CreateBandStyle::on_initial_update() {
    if (frame()->m_started_at_create) button(STYLE_BUILDER_BACK_ID)->Hide();
    const std::pair<int, int> choices[] = {{SB_EMPTY_BAND_STYLE_ID, SB_PAGE_FROM_SCRATCH},
                                           {SB_COPY_MUSICIANS_ID, SB_PAGE_EDIT_EXISTING},
                                           {SB_FROM_MIDI_ID, SB_PAGE_FROM_MIDI_FILE}};
    for (const auto& [id, next] : choices)
        on_button(id, [this, next] {
            CWizardStyleData& d = data();
            // The empty style gets mode 2 and the other two choices, the MIDI one included, get 1.
            // on_next() of the properties page renames a copy only in mode 1.
            d.m_create_mode = next == SB_PAGE_FROM_SCRATCH ? 2 : 1;
            // A copy made before Back led here is not the empty band style asked for now.
            if (next == SB_PAGE_FROM_SCRATCH) {
                // Say a copy with id 7 was made, then Back and the empty style were chosen. The id
                // goes back to 0, so nothing later takes style 7 for the one being created. The
                // copy itself is not removed from the song here.
                d.m_band_style_exists = 0;
                d.m_band_style_id = 0;
            }
            frame()->go_to_page(next);
        });
    on_button(STYLE_BUILDER_BACK_ID, [this] { frame()->go_back(); });
}

// --- Select MIDI Source -----------------------------------------------------------

CWizardStyle_CreateBandStyleFromMidiFile::CWizardStyle_CreateBandStyleFromMidiFile(wxWindow* parent,
                                                                                   CWizardStyleChildFrame* frame)
    : CWizardStylePage(parent, frame, FROM_MIDI_FILE_TEMPLATE, SB_PAGE_FROM_MIDI_FILE) {
    make_picture_button(SB_USE_SONG_TRACKS_ID, 460, 461,
                        "Create a band style using the tracks and measures from the current song.");
    make_picture_button(SB_USE_MIDI_FILE_ID, 462, 463,
                        "Create a band style using the tracks and measures from a Standard MIDI File.");
}

void CWizardStyle_CreateBandStyleFromMidiFile::on_initial_update() {
    on_button(SB_USE_SONG_TRACKS_ID, [this] { use_song_tracks(); });
    on_button(SB_USE_MIDI_FILE_ID, [this] { use_midi_file(); });
    on_button(STYLE_BUILDER_BACK_ID, [this] { frame()->go_back(); });
}

void CWizardStyle_CreateBandStyleFromMidiFile::use_song_tracks() {
    // Without a song the page simply stays. Otherwise the measures and track flags are put into
    // the shared data before the page changes, so that the measures page finds them there.
    CSong* s = song();
    if (!s) return;
    data().set_measures_from_selection(*s);
    data().collect_track_flags(*s, true, true);
    frame()->go_to_page(SB_PAGE_SELECT_MEASURES);
}

namespace {

// The open song read from the file at the path, or null.
CVorbelDoc* open_song_of_file(const std::string& path) {
    // Documents without a file name are passed over. SameAs() normalizes both names before it
    // compares them, so two spellings of one path still match, which a plain comparison of the
    // strings would miss.
    std::vector<CVorbelDoc*> docs;
    shell_services().collect_open_documents(docs);
    const wxFileName file(wxString::FromUTF8(path));
    for (CVorbelDoc* d : docs)
        if (!d->GetFilename().empty() && wxFileName(d->GetFilename()).SameAs(file)) return d;
    return nullptr;
}

}  // namespace

// Until a file is chosen and found not to be open yet, nothing changes: cancelling the dialog or
// picking an open song leaves this page as it was. After that the steps have a fixed order: raise
// the request, close this Style Builder, then open the file from the application's queue.
void CWizardStyle_CreateBandStyleFromMidiFile::use_midi_file() {
    // Hide read-only, overwrite prompt, path must exist, explorer, long names, sizing.
    constexpr uint32_t MIDI_FILE_DIALOG_FLAGS = 0xA80806;
    CFilePath chosen;
    if (!chosen.run_file_dialog(g_song_folder, "*.mid", "mid", "Standard MIDI Files (*.mid)|*.mid|", 0,
                                MIDI_FILE_DIALOG_FLAGS, false, {}))
        return;
    // A local copy of the path, which the queued call captures by value, because the page and its
    // dialog object are gone when it runs.
    const std::string path = chosen.get_path();
    // Opening it again only brings its song forward: no new song's tracks window would
    // take the request, and the next song opened would.
    if (open_song_of_file(path)) {
        info_box("\"" + wxFileName(wxString::FromUTF8(path)).GetFullName().utf8_string() +
                 "\" is already open as a song.\n\nTo make a band style from it, start the Style Builder "
                 "in that song's window, or choose another file here.");
        return;
    }
    // Fetched while the page is still in place, as the call that closes the window needs it.
    CVorbelDoc* doc = document();
    // The new song's tracks window starts its own Style Builder on this request.
    g_style_builder_midi_file_pending = 1;
    frame()->close_without_asking(doc, false);
    // Queued on the application: this page goes with the Style Builder's window.
    wxTheApp->CallAfter([path] {
        // A file that did not open leaves no request for whatever song opens next.
        if (!shell_services().open_song_file(path)) g_style_builder_midi_file_pending = 0;
    });
}

// --- New Band Style Properties ----------------------------------------------------

CWizardStyle_CreateBandStyleFromScratch::CWizardStyle_CreateBandStyleFromScratch(wxWindow* parent,
                                                                                 CWizardStyleChildFrame* frame)
    : CWizardStylePage(parent, frame, FROM_SCRATCH_TEMPLATE, SB_PAGE_FROM_SCRATCH) {}

// Fills the controls from the shared data, so the page shows the same answers when the user
// returns to it. Both lists have to get their items before SetSelection(), which needs an existing
// row.
void CWizardStyle_CreateBandStyleFromScratch::on_initial_update() {
    const CWizardStyleData& d = data();
    // ChangeValue() sets the text without sending a text event, unlike SetValue().
    item<wxTextCtrl>(SB_NAME_ID)->ChangeValue(wxString::FromUTF8(d.m_band_style_name));
    auto* numerator = item<wxChoice>(SB_NUMERATOR_ID);
    // The rows start at 0 and the numbers at 1, so a numerator of 4 sits in row 3.
    // numerator_item() has to follow this order and the limit of 19.
    for (int n = 1; n <= 19; ++n) numerator->Append(std::to_string(n));
    numerator->SetSelection(numerator_item(d.m_time_sig_numerator));
    auto* denominator = item<wxChoice>(SB_DENOMINATOR_ID);
    for (const char* text : DENOMINATOR_ITEMS) denominator->Append(text);
    denominator->SetSelection(denominator_item(d.m_time_sig_denominator));
    item<wxCheckBox>(SB_ROCK_FEEL_ID)->SetValue(d.m_rock_feel != 0);
    item<wxCheckBox>(SB_LIGHT_FEEL_ID)->SetValue(d.m_light_feel != 0);
    on_button(STYLE_BUILDER_NEXT_ID, [this] { on_next(); });
    // What the user typed is shown again when the page comes back.
    on_button(STYLE_BUILDER_BACK_ID, [this] {
        read_fields();
        frame()->go_back();
    });
}

// Run by both Next and Back, so neither way out loses what was entered. The name is stored as
// typed, even when empty; the default is put in only by on_next(), so going Back does not fill in
// a name the user never gave.
void CWizardStyle_CreateBandStyleFromScratch::read_fields() {
    CWizardStyleData& d = data();
    d.m_band_style_name = item<wxTextCtrl>(SB_NAME_ID)->GetValue().utf8_string();
    d.m_rock_feel = item<wxCheckBox>(SB_ROCK_FEEL_ID)->GetValue() ? 1 : 0;
    d.m_light_feel = item<wxCheckBox>(SB_LIGHT_FEEL_ID)->GetValue() ? 1 : 0;
    // The lists are read by their text, so the choice "8" gives 8 and not its row number. This
    // keeps reading independent of the order of the rows.
    d.m_time_sig_numerator = time_sig_number(item<wxChoice>(SB_NUMERATOR_ID)->GetStringSelection().utf8_string());
    d.m_time_sig_denominator = time_sig_number(item<wxChoice>(SB_DENOMINATOR_ID)->GetStringSelection().utf8_string());
}

// Reads the form first, since both the default name and the rename work on the shared data and not
// on the controls.
void CWizardStyle_CreateBandStyleFromScratch::on_next() {
    read_fields();
    CWizardStyleData& d = data();
    d.m_band_style_name = band_style_name_or_default(d.m_band_style_name);
    // The copy made on the band style page, found by its id: the song's last band style
    // may be another one the user added meanwhile.
    if (d.m_create_mode == 1 && d.m_band_style_id != 0) {
        CSong* s = song();
        // rename_band_style() takes the name and the other answers from d, so they have to be
        // stored by now. A result of 0 goes on to the next page. Any other result keeps the user
        // here, and only one above 0 is also reported.
        const int code = s ? rename_band_style(*s, d) : 0;
        if (code > 0) report_error(code);
        if (code) return;
        // Reached only when the rename gave no error code, so a failed rename does not announce a
        // change.
        song_changed();
    }
    // In mode 2, or with no copy made yet, this is the only step after the fields are stored: the
    // song is not touched here and the answers wait in the shared data.
    frame()->go_to_page(SB_PAGE_LOCATION);
}
