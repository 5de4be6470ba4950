// The Edit Existing Band Style and Select Band Style Location pages of the Style Builder.
#include "core/base/CFilePath.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CReportListCtrl.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/dialog_template.h"
#include "core/document/document_hints.h"
#include "core/stylebuilder/band_style_placements.h"
#include "core/stylebuilder/style_builder_band_styles.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CWizardStyleBandStylePages.h"
#include "gui/styleeditor/CWizardStyleChildFrame.h"
#include "gui/styleeditor/style_pages.h"
#include "gui/base/CResourceManager.h"
#include "gui/base/shell_services.h"

#include <wx/stattext.h>

#include <algorithm>
#include <filesystem>

namespace {

// The texts are those for editing. When musicians are copied, on_initial_update replaces the
// header and the label above the list.
const DIALOG_TEMPLATE EDIT_EXISTING_TEMPLATE = {
    "",
    490,
    260,
    {
        {STYLE_BUILDER_HEADER_ID, DLG_STATIC, "Edit Existing Band Style", {0, 10, 490, 12}, wxALIGN_CENTRE_HORIZONTAL},
        {SB_LIST_LABEL_ID, DLG_STATIC, "Select the band style you want to edit:", {20, 36, 450, 18}},
        {SB_BAND_STYLE_LIST_ID, DLG_LIST_VIEW, "", {20, 58, 450, 166}, wxLC_REPORT},
        {SB_LOAD_BAND_STYLE_ID, DLG_BUTTON, "Load Band Style...", {20, 236, 90, 14}},
        {STYLE_BUILDER_BACK_ID, DLG_BUTTON, "<< Back", {330, 236, 70, 14}},
        {STYLE_BUILDER_NEXT_ID, DLG_DEFAULT_BUTTON, "Next >>", {410, 236, 70, 14}},
    },
    {},
    FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR,
};
REGISTER_DIALOG_TEMPLATE(EDIT_EXISTING_TEMPLATE);

// The last button reads "Create Band Style" because on_next normally creates it here;
// on_initial_update relabels it when the band style already exists.
const DIALOG_TEMPLATE LOCATION_TEMPLATE = {
    "",
    490,
    260,
    {
        {STYLE_BUILDER_HEADER_ID, DLG_STATIC, "Select Band Style Location", {0, 10, 490, 12}, wxALIGN_CENTRE_HORIZONTAL},
        {ID_STATIC, DLG_STATIC, "Place new band style at measure:", {60, 58, 150, 9}},
        {SB_PLACE_MEASURE_ID, DLG_CUSTOM, "", {220, 56, 60, 13}},
        {ID_STATIC, DLG_STATIC, "Compose and loop measures:", {60, 84, 150, 9}},
        {SB_LOOP_FROM_ID, DLG_CUSTOM, "", {220, 82, 60, 13}},
        {ID_STATIC, DLG_STATIC, "thru", {288, 84, 20, 9}},
        {SB_LOOP_TO_ID, DLG_CUSTOM, "", {314, 82, 60, 13}},
        {SB_GET_LOCATION_ID, DLG_BUTTON, "Get Location From Selected Measures", {60, 116, 170, 14}},
        {SB_ACTIVATE_MEASURES_ID, DLG_BUTTON, "Activate Measures View", {240, 116, 134, 14}},
        {STYLE_BUILDER_BACK_ID, DLG_BUTTON, "<< Back", {330, 236, 70, 14}},
        {STYLE_BUILDER_NEXT_ID, DLG_DEFAULT_BUTTON, "Create Band Style", {404, 236, 76, 14}},
    },
    {},
    FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR,
};
REGISTER_DIALOG_TEMPLATE(LOCATION_TEMPLATE);

constexpr unsigned BAND_STYLE_LIST_STYLES = 0x4121;   // grid lines, full-row select, flat bars, label tips
constexpr int SAMPLE_LAST_MEASURE = 7;                // measures 1 thru 8

const char* const NO_SELECTED_MEASURES =
    "There are no selected measures. Activate the Measures View, select the range of measures you want to compose, "
    "switch back to the Style Builder and try again";

void activate_measures_view(CVorbelDoc* doc) {
    CShellServices& shell = shell_services();
    if (doc) shell.open_song_view(doc, shell.view_template(SONG_VIEW_KIND::measures));
}

}  // namespace

// --- Edit Existing Band Style -----------------------------------------------------

CWizardStyle_EditExistingBandStyle::CWizardStyle_EditExistingBandStyle(wxWindow* parent, CWizardStyleChildFrame* frame)
    : CWizardStylePage(parent, frame, EDIT_EXISTING_TEMPLATE, SB_PAGE_EDIT_EXISTING) {}

CReportListCtrl* CWizardStyle_EditExistingBandStyle::list() const {
    return item<CReportListCtrl>(SB_BAND_STYLE_LIST_ID);
}

void CWizardStyle_EditExistingBandStyle::on_initial_update() {
    list()->add_extended_style(BAND_STYLE_LIST_STYLES);
    // Mode 0 edits a band style of this song. Any other mode copies from the band styles of all
    // open songs, and only then can more be loaded from a file.
    if (data().m_create_mode != 0) {
        set_header("Copy Musicians From Band Style");
        item<wxStaticText>(SB_LIST_LABEL_ID)->SetLabel(
            "Select the band style to copy musicians from or click the Load Band Style button to load more band "
            "styles:");
    } else {
        button(SB_LOAD_BAND_STYLE_ID)->Hide();
        button(SB_LOAD_BAND_STYLE_ID)->Disable();
    }
    fill();
    list()->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        update_next();
        e.Skip();
    });
    list()->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent& e) {
        update_next();
        e.Skip();
    });
    // Deferred so that the list has finished handling the double click before on_next switches
    // pages and hides the list.
    list()->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { CallAfter(&CWizardStyle_EditExistingBandStyle::on_next); });
    on_button(STYLE_BUILDER_NEXT_ID, [this] { on_next(); });
    on_button(SB_LOAD_BAND_STYLE_ID, [this] { load_band_style(); });
    on_button(STYLE_BUILDER_BACK_ID, [this] { frame()->go_back(); });
}

// Keeps m_rows parallel to the list: row i of the control is m_rows[i], because both are emptied
// together and appended to together. on_next and load_band_style index one by the other, so the
// control's rows must not be sorted or removed on their own.
void CWizardStyle_EditExistingBandStyle::fill() {
    CReportListCtrl* l = list();
    l->DeleteAllItems();
    l->DeleteAllColumns();
    m_rows.clear();
    const bool copying = data().m_create_mode != 0;
    const int width = l->GetClientSize().x;
    // The two shares add up to 100 percent. In a list 400 pixels wide the columns get 280 and 120
    // when copying, 340 and 60 when editing.
    l->AppendColumn("Band Style", wxLIST_FORMAT_LEFT, width * (copying ? 70 : 85) / 100);
    l->AppendColumn(copying ? "Song" : "Measures", wxLIST_FORMAT_LEFT, width * (copying ? 30 : 15) / 100);
    std::vector<CVorbelDoc*> docs;
    // Editing is limited to the builder's own song. document() can be null, which the loop below
    // skips, leaving the list empty.
    if (copying) shell_services().collect_open_documents(docs);
    else docs.push_back(document());
    for (CVorbelDoc* doc : docs) {
        if (!doc) continue;
        CSong& s = doc->song();
        ISR_SONG& store = *s.m_isr_song;
        for (uint16_t i = 0; i < store.band_style_count(); ++i) {
            const BAND_STYLE& b = store.band_styles[i];
            const std::string second =
                copying ? doc->GetUserReadableName().utf8_string() : band_style_measures_text(s, b.id);
            const long row = l->InsertItem(l->GetItemCount(), wxString::FromUTF8(b.name));
            l->SetItem(row, 1, wxString::FromUTF8(second));
            m_rows.push_back({doc, b.id});
        }
    }
    // Emptying the list dropped the selection without a handler being relied on, so Next is
    // brought in line here.
    update_next();
}

// One or more selected rows enable the button; the stricter test for exactly one is made in
// on_next, which a double click reaches too.
void CWizardStyle_EditExistingBandStyle::update_next() {
    button(STYLE_BUILDER_NEXT_ID)->Enable(list()->GetSelectedItemCount() > 0);
}

void CWizardStyle_EditExistingBandStyle::on_next() {
    if (list()->GetSelectedItemCount() != 1) return;
    const long selected = list()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (selected < 0 || selected >= static_cast<long>(m_rows.size())) return;
    // Taken by value, so that it does not depend on m_rows, which fill() clears.
    const ROW row = m_rows[static_cast<size_t>(selected)];
    // The row's song may have been closed since the list was filled: the list is
    // filled again from the songs still open, and nothing is copied.
    std::vector<CVorbelDoc*> open_docs;
    shell_services().collect_open_documents(open_docs);
    // Only the pointer is compared. The document must not be used before it is known to be open
    // still.
    if (std::find(open_docs.begin(), open_docs.end(), row.doc) == open_docs.end()) {
        fill();
        return;
    }
    if (data().m_create_mode == 0) edit(row);
    else copy(row);
}

// A band style that already has a measure in the song is sampled from there and goes straight to
// the Add Musicians page. One that has none needs a place first, so it goes to the location page
// with default measures.
void CWizardStyle_EditExistingBandStyle::edit(const ROW& row) {
    CSong* s = song();
    if (!s || !s->find_band_style(row.id)) return;
    CWizardStyleData& d = data();
    d.m_band_style_id = row.id;
    // The first measure is read from the same text the list shows in its Measures column; a result
    // of 0 or less counts as not placed.
    const int first = first_measure_of(band_style_measures_text(*s, row.id));
    if (first > 0) {
        sample_from_placement(*s, first, d);
        s->clear_selection(true, frame()->GetView(), true, false);
        set_sample_range(*s, d.m_loop_from_measure, d.m_loop_to_measure);
        song_changed();
        frame()->go_to_page(SB_PAGE_ADD_MUSICIANS);
        return;
    }
    // Measures in the data count from 0, so these defaults appear as place 1 and loop 1 thru 8.
    d.m_place_measure = 0;
    d.m_loop_from_measure = 0;
    d.m_loop_to_measure = SAMPLE_LAST_MEASURE;
    // Tells the location page that there is nothing to create: its on_next then only sets the
    // sample range and goes on.
    d.m_band_style_exists = 1;
    frame()->go_to_page(SB_PAGE_LOCATION);
}

// Brings the whole band style into this song under an id of its own and lets the following pages
// work on that copy, so the band style picked in the list stays as it is. The copy has no place in
// the song yet, hence the default measures.
void CWizardStyle_EditExistingBandStyle::copy(const ROW& row) {
    CSong* s = song();
    if (!s || !row.doc) return;
    CSong& source = row.doc->song();
    CWizardStyleChildFrame* f = frame();
    uint32_t copy_id = 0;
    // Back and Next again go on with the copy already made of the same band style.
    if (f->m_copied_from_song == &source && f->m_copied_from_id == row.id && s->find_band_style(f->m_copy_id)) {
        // Reached only while the copy is still in this song. If it has been deleted in the
        // meantime, the other branch makes a new one.
        copy_id = f->m_copy_id;
    } else {
        if (!source.find_band_style(row.id)) return;
        const int code = copy_band_style(*s, source, row.id, &copy_id);
        // A positive code is reported and a negative one is not, but either ends the step with the
        // page still showing.
        if (code > 0) report_error(code);
        if (code) return;
        // Remembered only after the copy succeeded, so a failed attempt is never taken for a
        // finished copy.
        f->m_copied_from_song = &source;
        f->m_copied_from_id = row.id;
        f->m_copy_id = copy_id;
    }
    const BAND_STYLE* copied = s->find_band_style(copy_id);
    if (!copied) return;
    CWizardStyleData& d = data();
    d.m_band_style_id = copy_id;
    d.m_place_measure = 0;
    d.m_loop_from_measure = 0;
    d.m_loop_to_measure = SAMPLE_LAST_MEASURE;
    // The copy is already in the song, so the location page must not create a second band style.
    d.m_band_style_exists = 1;
    take_band_style_properties(*copied, d);
    song_changed();
    frame()->go_to_page(SB_PAGE_FROM_SCRATCH);
}

void CWizardStyle_EditExistingBandStyle::load_band_style() {
    CSong* s = song();
    if (!s) return;
    // The settings give the starting folder the first time. After that the folder of the last
    // chosen file is used, for as long as this page lives, since a new page starts with m_folder
    // empty.
    if (m_folder.empty()) m_folder = g_settings_values.band_style_path;
    CFilePath chosen;
    if (!chosen.run_file_dialog(m_folder, "*.bsty", "bsty",
                                "Band Styles (*.bsty)|*.bsty|Drum Styles (*.dsty)|*.dsty|Band and Drum Styles "
                                "(*.bsty;*.dsty)|*.bsty;*.dsty||",
                                2, FILE_DIALOG_OPEN_FLAGS, false, {}))
        return;
    m_folder = std::filesystem::path(chosen.get_path()).parent_path().string();
    // Compared with the count after loading to tell whether a band style was added. With 4 before
    // and 5 after, the new one is at index 4; with equal counts no row is selected.
    const uint16_t before = s->m_isr_song->band_style_count();
    const int code = load_band_style_file_into_store(*s, chosen.get_path());
    if (code > 0) report_error(code);
    // Filled again even after an error, so the list shows what the store holds now. This also
    // loses the earlier selection.
    fill();
    // The loaded band style is this song's last, wherever the song's rows are in the list.
    const uint16_t count = s->m_isr_song->band_style_count();
    if (count > before) {
        const uint32_t loaded = s->m_isr_song->band_styles[count - 1].id;
        // Both song and id must match, because an id only identifies a band style within its own
        // song and another open song may use the same number.
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].doc == document() && m_rows[i].id == loaded) {
                list()->select_only(static_cast<long>(i));
                list()->EnsureVisible(static_cast<long>(i));
            }
    }
    update_next();
    song_changed();
}

// --- Select Band Style Location ---------------------------------------------------

CWizardStyle_SelectBandStyleLocation::CWizardStyle_SelectBandStyleLocation(wxWindow* parent,
                                                                           CWizardStyleChildFrame* frame)
    : CWizardStylePage(parent, frame, LOCATION_TEMPLATE, SB_PAGE_LOCATION) {
    // The factories have to be known before initial_update builds the controls, so they are set in
    // the constructor.
    for (int id : {SB_PLACE_MEASURE_ID, SB_LOOP_FROM_ID, SB_LOOP_TO_ID}) set_item_factory(id, CValueEdit::item_factory());
}

void CWizardStyle_SelectBandStyleLocation::on_initial_update() {
    CSong* s = song();
    // Measures whose start fits the song's clocks only.
    const int last = s ? last_style_builder_measure(*s) : 1;
    for (int id : {SB_PLACE_MEASURE_ID, SB_LOOP_FROM_ID, SB_LOOP_TO_ID}) {
        auto* edit = item<CValueEdit>(id);
        edit->set_value_type(VET_INT, true);
        // The range counts from 1, as the user sees it. Without a song it shrinks to measure 1
        // alone.
        edit->set_range(1, last);
    }
    fill_edits();
    if (data().m_band_style_exists) button(STYLE_BUILDER_NEXT_ID)->SetLabel("Next >>");
    if (frame()->m_started_at_location) button(STYLE_BUILDER_BACK_ID)->Hide();
    on_button(STYLE_BUILDER_NEXT_ID, [this] { on_next(); });
    on_button(SB_GET_LOCATION_ID, [this] { get_location(); });
    on_button(SB_ACTIVATE_MEASURES_ID, [this] { activate_measures_view(document()); });
    // The typed measures are shown again when the user comes back with Next.
    on_button(STYLE_BUILDER_BACK_ID, [this] {
        // The page is destroyed on the way back, and the edits with it, so their values have to be
        // in the shared data first.
        read_edits();
        frame()->go_back();
    });
}

// The data counts measures from 0 and the edits from 1: stored 0, 0 and 7 are shown as 1, 1 and 8.
// read_edits takes the 1 off again, so the two must change together.
void CWizardStyle_SelectBandStyleLocation::fill_edits() {
    const CWizardStyleData& d = data();
    item<CValueEdit>(SB_PLACE_MEASURE_ID)->set_value(d.m_place_measure + 1);
    item<CValueEdit>(SB_LOOP_FROM_ID)->set_value(d.m_loop_from_measure + 1);
    item<CValueEdit>(SB_LOOP_TO_ID)->set_value(d.m_loop_to_measure + 1);
}

void CWizardStyle_SelectBandStyleLocation::read_edits() {
    CWizardStyleData& d = data();
    d.m_place_measure = item<CValueEdit>(SB_PLACE_MEASURE_ID)->get_value() - 1;
    d.m_loop_from_measure = item<CValueEdit>(SB_LOOP_FROM_ID)->get_value() - 1;
    d.m_loop_to_measure = item<CValueEdit>(SB_LOOP_TO_ID)->get_value() - 1;
}

// Takes the place and the loop from the song's selection. With no selection the measures in the
// edits stay as typed and only a message is shown.
void CWizardStyle_SelectBandStyleLocation::get_location() {
    read_edits();
    CSong* s = song();
    if (!s) return;
    if (!s->has_selection()) {
        info_box(NO_SELECTED_MEASURES);
        return;
    }
    CWizardStyleData& d = data();
    d.m_loop_from_measure = s->m_time_sig_list.measure_at(s->get_select_from());
    // The selection's end is exclusive. With measures of 1000 clocks, a selection from 2000 to
    // 4000 gives measure_at(3999), which is 3, and the edits show 3 thru 4; without the - 1 the
    // untouched measure 5 would be included.
    d.m_loop_to_measure = s->m_time_sig_list.measure_at(s->get_select_to() - 1);
    // The band style is placed where the selected range begins, so all three edits change.
    d.m_place_measure = d.m_loop_from_measure;
    fill_edits();
}

void CWizardStyle_SelectBandStyleLocation::on_next() {
    CSong* s = song();
    if (!s) return;
    read_edits();
    CWizardStyleData& d = data();
    // A loop that ends before it starts becomes one measure long: 5 thru 3 is read as 4 and 2, and
    // the end is raised to 4, which is measure 5 alone.
    d.m_loop_to_measure = std::max(d.m_loop_to_measure, d.m_loop_from_measure);
    set_sample_range(*s, d.m_loop_from_measure, d.m_loop_to_measure);
    if (!d.m_band_style_exists) {
        const int code = create_band_style(*s, d);
        if (code > 0) report_error(code);
        // The page stays and m_band_style_exists stays 0, so pressing the button again makes
        // another attempt.
        if (code) return;
        // Back from the next page and Next again go on with this band style.
        d.m_band_style_exists = 1;
    }
    song_changed();
    frame()->go_to_page(SB_PAGE_ADD_MUSICIANS);
}

// The listed hints lead to a check that the band style of the shared data is still in the song.
// All others return before the song is looked at.
void CWizardStyle_SelectBandStyleLocation::on_document_update(int hint) {
    switch (hint) {
        case HINT_STYLE_CONTENT_CHANGED:
        case HINT_SONG_CHANGED:
        case HINT_BAND_STYLES_CHANGED:
        case HINT_MUSICIANS_ADDED:
        case HINT_MUSICIAN_NAME_CHANGED: break;
        default: return;
    }
    CSong* s = song();
    // The style editor is not opened, as it would find no band style with this id to select.
    if (s && !s->find_band_style(data().m_band_style_id)) frame()->close_without_asking(document(), false);
}
