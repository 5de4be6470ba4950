/*
 * Runs the chord sheet window: it builds the tool bar and canvas, passes document hints on to the
 * canvas and prints the sheet. The canvas talks back through callbacks set in create_content,
 * which reach the document, the chord entry window and the position read-out. Its commands go
 * through run_command to the handlers of the view or the document. The document and song are
 * looked up afresh through doc() and song(), and both can be null. Printing uses a settings object
 * kept between prints and a printer object that lives for one print.
 */
#include "gui/measures/CMeasuresView.h"

#include "core/app/help_contexts.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/base/shell_services.h"
#include "gui/base/command_ids.h"
#include "gui/base/stand_in_views.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CChooseDlg.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CHintObject.h"
#include "gui/document/CVorbelDoc.h"
#include "core/measures/CPrintSettings.h"
#include "core/song/CSong.h"
#include "gui/measures/CChordEntryDlg.h"
#include "gui/measures/CChordPositionReadout.h"
#include "gui/measures/CMeasuresToolBar.h"
#include "gui/measures/band_style_commands.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresPrinter.h"
#include "gui/measures/CMeasuresPrintout.h"
#include "gui/measures/CPrintMeasuresSettingsDlg.h"
#include "gui/measures/print_to_file.h"
#include "gui/measures/measure_drawing.h"
#include "gui/measures/measures_view_commands.h"
#include "gui/measures/measures_test_menu.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/print.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(CMeasuresView, CSongWindowView);

namespace {

// The measures window that holds Ctrl+P for Print, if any.
CMeasuresView* g_print_key_owner = nullptr;

// Only the present owner can give the key up. If window B is activated before window A hears of
// its deactivation, A's release finds B as owner and returns, so B keeps Ctrl+P.
void hold_print_key(CMeasuresView* view, bool hold) {
    if (hold == (g_print_key_owner == view) || (!hold && g_print_key_owner != view)) return;
    g_print_key_owner = hold ? view : nullptr;
    if (wxAuiMDIParentFrame* frame = shell_services().main_frame())
        shell_services().give_ctrl_p_to_print(frame->GetMenuBar(), hold);
}

}  // namespace

// The dialog data is copied back whether or not the job printed; the result tells on_print whether
// to keep it.
std::function<bool(CMeasuresView&, wxPrintout&, wxPrintDialogData&)> CMeasuresView::s_run_printout =
    [](CMeasuresView& view, wxPrintout& printout, wxPrintDialogData& data) {
        wxPrinter printer(&data);
        const bool printed = printer.Print(view.GetFrame(), &printout, true);
        data = printer.GetPrintDialogData();
        return printed;
    };

// The key is released first because g_print_key_owner would otherwise point at a destroyed view.
// The canvas is detached because its callbacks capture this view.
CMeasuresView::~CMeasuresView() {
    hold_print_key(this, false);
    if (CChordEntryDlg* entry = chord_entry_window()) entry->close_window();
    if (m_canvas) m_canvas->detach();
    if (CSong* s = song()) s->m_measures_view_open = 0;
}

wxWindow* CMeasuresView::keyboard_window() const { return m_canvas; }

std::string CMeasuresView::frame_title() const { return song_frame_title(*this, VIEW_TITLE_KIND::measures); }

CVorbelDoc* CMeasuresView::doc() const { return dynamic_cast<CVorbelDoc*>(GetDocument()); }

CSong* CMeasuresView::song() const {
    CVorbelDoc* d = doc();
    return d ? d->get_song() : nullptr;
}

// The frame's placement is kept in the settings; the MDI applies what it allows.
bool CMeasuresView::OnCreate(wxDocument* document, long flags) {
    if (!CSongWindowView::OnCreate(document, flags)) return false;
    const auto& v = g_settings_values;
    if (CVorbelDoc* d = doc())
        d->restore_view_placement(this, v.measures_view_window_placement, v.measures_view_is_minimized != 0,
                                  v.measures_view_is_maximized != 0);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { on_print(); }, cmd::FILE_PRINT);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(song() != nullptr); }, cmd::FILE_PRINT);
    return true;
}

void CMeasuresView::OnActivateView(bool activate, wxView* activated, wxView* deactivated) {
    CSongWindowView::OnActivateView(activate, activated, deactivated);
    // Runs on activation and deactivation alike, so the print key and MIDI chord input follow the
    // active window. m_canvas is null until create_content has run.
    hold_print_key(this, activate);
    if (m_canvas) m_canvas->set_midi_chord_input(activate);
}

// Settings are gathered in layers: the file's values, the print range, the song's measures per
// line and hash mark type, then the user's choices in the dialog. The printer holds a plain
// pointer to the settings, so changes made after it is set up reach it too.
void CMeasuresView::on_print() {
    CSong* s = song();
    if (!s) return;
    if (!m_print_settings) m_print_settings = std::make_unique<CPrintSettings>();
    m_printer = std::make_unique<CMeasuresPrinter>();
    m_printer->m_view = this;
    m_printer->m_settings = m_print_settings.get();
    CPrintSettings& settings = *m_print_settings;
    const std::string path = CPrintSettings::default_path();
    settings.load(path);
    // The end clock lies outside the range, so the last clock inside is passed: a song ending at
    // 7680 gives 7679. An end of 0 stays 0, since subtracting from the unsigned value would wrap
    // to 4294967295.
    if (s->has_selection()) {
        m_printer->set_first_measure(s->get_select_from());
        m_printer->set_last_measure(s->get_select_to() - 1);
    } else {
        const std::uint32_t end = s->get_end_clocks(false);
        m_printer->set_first_measure(0);
        m_printer->set_last_measure(end > 0 ? end - 1 : 0);
    }
    CMeasureItemEventList& per_line = s->m_measures_per_line_list;
    per_line.ensure_start_item();
    if (const EVENT32* item = per_line.item_at(0)) settings.measures_per_line = item->data2;
    settings.hash_mark_type = static_cast<std::int32_t>(s->m_hash_mark_type);
    settings.clamp_values();

    CPrintMeasuresSettingsDlg dlg(GetFrame());
    dlg.m_settings = &settings;
    if (dlg.run() != IDOK) {
        m_printer.reset();
        return;
    }
    // Saved before the switches below are cleared, because those clearings suit this print range
    // alone and must not become the stored choice. A cancelled dialog saves nothing.
    settings.save(path);

    // Rows nothing in the range would fill are left out of the sheet.
    CTimeSigEventList& ts = s->m_time_sig_list;
    // The value in to is the start of the measure after the last one: for measures 4 to 7 it is
    // the start of measure 8, so a style or comment exactly there does not count.
    const std::uint32_t from = ts.measure_to_clocks(settings.first_measure);
    const std::uint32_t to = ts.measure_to_clocks(settings.last_measure + 1);
    const EVENT32* style = s->m_band_style_list.find_next(from, EV_BAND_STYLE);
    if (!style || style->status != EV_BAND_STYLE || style->clocks >= to) settings.print_band_style_changes = 0;
    s->m_comments_list.items().ensure_start_item();
    const EVENT32* comment = s->m_comments_list.items().find_first_at_or_after(from);
    if (!comment || comment->status == EV_END_OF_TRACK || comment->clocks >= to) settings.print_comments = 0;

    CMeasuresPrintout printout(*m_printer, doc() ? wxString::FromUTF8(doc()->song_name()) : wxString());
    wxPrintDialogData data(kept_print_data());
    prepare_print_dialog_data(data, doc());
    // The printout was given *m_printer, so the printer is dropped only once the job has returned.
    // The print data is kept only after success.
    if (s_run_printout && s_run_printout(*this, printout, data)) keep_print_data(data.GetPrintData());
    m_printer.reset();
}

bool CMeasuresView::OnClose(bool delete_window) {
    // The placement is read before the base class closes the view. With no document or frame, the
    // stored values stay as they were.
    if (CVorbelDoc* d = doc(); d && GetFrame()) {
        bool iconic = false, maximized = false;
        d->get_view_placement(this, g_settings_values.measures_view_window_placement, iconic, maximized);
        g_settings_values.measures_view_is_minimized = iconic ? 1 : 0;
        g_settings_values.measures_view_is_maximized = maximized ? 1 : 0;
    }
    return CSongWindowView::OnClose(delete_window);
}

// Inserting at 0 puts the bar above a canvas already in the sizer. During create_content there is
// no canvas yet, so the position text is filled in here only when the bar is toggled on later. On
// failure m_toolbar goes back to null and the window carries on without a bar.
void CMeasuresView::create_toolbar(wxWindow* frame, wxSizer& sizer) {
    m_toolbar = new CMeasuresToolBar;
    if (m_toolbar->create(frame, this)) {
        m_readout = m_toolbar->readout();
        sizer.Insert(0, m_toolbar, wxSizerFlags().Expand());
        if (m_canvas) m_readout->set_text(m_canvas->position_text());
    } else {
        warning_box("Unable to create measures tool bar");
        m_toolbar->Destroy();
        m_toolbar = nullptr;
    }
}

void CMeasuresView::toggle_toolbar() {
    wxWindow* frame = GetFrame();
    if (!frame || !frame->GetSizer()) return;
    if (m_toolbar) {
        // The read-out belongs to the tool bar, and the position callback writes to it whenever
        // the pointer is set, so it is cleared before the bar is destroyed.
        m_readout = nullptr;
        m_toolbar->Destroy();  // leaves the frame's sizer as it goes
        m_toolbar = nullptr;
    } else {
        create_toolbar(frame, *frame->GetSizer());
    }
    frame->Layout();
}

void CMeasuresView::create_content(wxWindow* frame) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (g_settings_values.measures_view_show_toolbar) create_toolbar(frame, *sizer);
    m_canvas = new CMeasuresCanvas(frame, song(), static_cast<wxView*>(this));
    sizer->Add(m_canvas, wxSizerFlags(1).Expand());
    frame->SetSizer(sizer);
    answer_help_key(frame, HELP_CONTEXT_MEASURES);
    m_canvas->on_position_text = [this](const std::string& text) {
        if (m_readout) m_readout->set_text(text);
        refresh_chord_entry_window();
    };
    m_canvas->on_modified = [this] {
        if (CVorbelDoc* d = doc()) d->set_modified(true);
        refresh_chord_entry_window();   // a chord typed or deleted on the sheet
    };
    m_canvas->undo_manager = [this]() -> CUndoManager* {
        CVorbelDoc* d = doc();
        return d ? d->get_undo_manager() : nullptr;
    };
    m_canvas->on_command = [this](int command) { run_command(command); };
    m_canvas->test_menu = [this](bool ctrl_down) {
        if (!test_menu_wanted(ctrl_down)) return false;
        run_test_menu(*this);
        return true;
    };
    // Gives 0 for a reference, 1 for an independent copy and -1 when the dialog is cancelled.
    m_canvas->choose_band_style_copy = [this](int last) {
        CChooseDlg dlg(m_canvas);
        dlg.m_title = "Copy Band Style";
        dlg.m_prompt = "What type of copy would you like?";
        dlg.m_selection = last;
        const std::vector<std::string> items = {"Make a new reference to the band style.",
                                                "Make a new independent copy of the band style."};
        return dlg.run(items) == IDOK ? dlg.m_selection : -1;
    };
    // Goes straight to the document under the menu id, without the search that run_command makes.
    m_canvas->on_insert_measures = [this] {
        wxCommandEvent insert(wxEVT_MENU, menu_id(cmd::INSERT_MEASURES));
        if (CVorbelDoc* d = doc()) d->ProcessEvent(insert);
    };
    bind_measures_view_commands(*this);
    bind_band_style_commands(*this);
    m_canvas->initial_update();
    m_canvas->SetFocus();
}

// The view's own commands first, then the document's.
void CMeasuresView::run_command(int command) {
    // The view's and the document's handlers are bound by command or by menu id.
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(m_canvas);
    CVorbelDoc* d = doc();
    // Up to four tries are made: the view, then the document, each with the command number and
    // then its menu id. The first one handled ends the search, so a command is not run twice; one
    // that nobody takes is dropped silently.
    for (wxEvtHandler* handler : {static_cast<wxEvtHandler*>(this), static_cast<wxEvtHandler*>(d)}) {
        if (!handler) continue;
        for (const int id : {command, menu_id(command)}) {
            event.SetId(id);
            if (handler->ProcessEvent(event)) return;
        }
    }
}

// Changes to song content go to on_song_changed, while changes to marks, selection, loop, punch or
// preferences only redraw. An update without a hint object counts as a song change, but an object
// numbered HINT_NONE is ignored.
void CMeasuresView::OnUpdate(wxView*, wxObject* hint_object) {
    if (!m_canvas || !song()) return;
    const DOCUMENT_HINT* payload = CHintObject::payload_of(hint_object);
    switch (CHintObject::number_of(hint_object)) {
    case HINT_NONE:
        if (!hint_object) m_canvas->on_song_changed();
        break;
    case HINT_RANGE_EDITED:
    case HINT_TRACK_EVENTS_CHANGED:
    case HINT_TRACKS_DELETED:
    case HINT_TRACKS_CHANGED:
    case HINT_SONG_CHANGED:
    case HINT_CHORDS_CHANGED:
    case HINT_BAND_STYLE_EVENTS_CHANGED:
    case HINT_BAND_STYLES_CHANGED:
    case HINT_PROGRESSION_STYLES_CHANGED:
    case HINT_DRUM_FILLS_CHANGED:
    case HINT_TEMPO_CHANGED:
    case HINT_KEY_SIGS_CHANGED:
    case HINT_TIME_SIGS_CHANGED: m_canvas->on_song_changed(); break;
    case HINT_STYLE_MARKS_CHANGED:
    case HINT_TIME_SELECTION_CHANGED:
    case HINT_LOOP_CHANGED:
    case HINT_PUNCH_CHANGED:
    case HINT_PREFERENCES_CHANGED: m_canvas->redraw(); break;
    case HINT_CURRENT_CLOCKS:
        m_canvas->on_current_clocks(payload ? payload->clocks : song()->get_current_clocks());
        break;
    case HINT_PLAYBACK_STOPPED: m_canvas->on_playback_stopped(); break;
    case HINT_ENGINE_STATE_CHANGED: m_canvas->Refresh(); break;   // the playing measure's colour tells recording
    default: break;
    }
}
