// The windows that are not built from templates, and what the template walk cannot see:
// the welcome box's wrapped text, the Preferences MIDI page's drop list, the faces of
// the push buttons, the tracks window's captions and cells at their default widths, and
// the field that has the focus when a dialog opens.
#include "core/app/preferences.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CMidiPrefsPage.h"
#include "gui/controls/CNeverShowAgainDlg.h"
#include "gui/app/CPreferencesDlg.h"
#include "gui/app/CSAPrefsSubDlg.h"
#include "gui/app/preferences_command.h"
#include "core/base/data_folders.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/drawing_helpers.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "core/grid/track_layout_choice.h"
#include "gui/document/CLoadGroovesDlg.h"
#include "gui/document/CLoadStyleDlg.h"
#include "gui/document/CMidiExportSettingsDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "layout_check.h"
#include "core/midi/midi_devices.h"
#include "core/midi/port_channel_map.h"
#include "gui/midi/CConfigureDevicesDlg.h"
#include "gui/midi/CMidiDevicesDlg.h"
#include "core/song/CSong.h"
#include "gui/base/command_ids.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/grid/CGridHeader.h"
#include "gui/tracks/CChoosePatchDlg.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choicdlg.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstring>
#include <functional>

using namespace layout_test;

namespace {

bool default_font() { return !std::getenv("GDK_DPI_SCALE"); }

// A screenshot for the record, at the default font only.
void shoot(wxWindow* window, const std::string& what) {
    if (default_font()) gui_test::keep_window_shot(window, "issue-51-" + what);
}

// Runs `open` with `act` done on the modal dialog of class DLG while it is up.
template <class DLG>
void with_modal(const std::function<void()>& open, const std::function<void(DLG&)>& act) {
    gui_test::Answering<DLG> answer([&](DLG* d) {
        d->Move(20, 20);
        d->Show();
        gui_test::pump_until([&] { return d->IsShownOnScreen(); }, 3000);
        gui_test::display_caught_up();
        act(*d);
        return int(wxID_CANCEL);
    });
    wxTestingModalHook hook(__FILE__, __LINE__, __func__);
    hook.AddExpectation(answer);
    open();
    hook.CheckUnmetExpectations();
}

// Opens the Preferences command on a page and runs `act` on it.
void with_preferences_page(int page, const std::function<void(CPreferencesDlg&, CSAPrefsSubDlg&)>& act) {
    g_last_preferences_page = page;
    with_modal<CPreferencesDlg>(run_preferences_command, [&](CPreferencesDlg& d) {
        CSAPrefsSubDlg* shown = d.page(d.m_current_page);
        ASSERT_NE(shown, nullptr);
        act(d, *shown);
    });
}

class SongWindow : public ::testing::Test {
protected:
    void TearDown() override {
        if (!doc) return;
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
        gui_test::pump_until_idle();
    }
    // A new song in its windows, then the MIDI export settings dialog over them with
    // `act` done on it while it is up.
    void with_midi_export_dialog(const std::function<void(CMidiExportSettingsDlg&)>& act) {
        doc = wxGetApp().new_empty_song();
        ASSERT_NE(doc, nullptr);
        gui_test::settle_song_windows(doc);   // the chord sheet opens before the dialog, not under it
        MIDI_EXPORT_SETTINGS settings;
        with_modal<CMidiExportSettingsDlg>(
            [&] { CMidiExportSettingsDlg(wxTheApp->GetTopWindow(), settings, &doc->song()).run(); }, act);
    }
    CVorbelDoc* doc = nullptr;
};

}  // namespace

TEST(LayoutWindows, MidiPageDropListTakesItsOwnHeightAndShowsTheChosenPort) {
    gui_test::LoopbackOutputs outputs;
    const SETTINGS_VALUES saved = g_settings_values;
    g_settings_values.midi_clock_port = 0;
    with_preferences_page(PREFS_MIDI, [&](CPreferencesDlg& d, CSAPrefsSubDlg& page) {
        auto* ports = page.item<wxChoice>(CMidiPrefsPage::CLOCK_PORT_ID);
        ASSERT_NE(ports, nullptr);
        ASSERT_GT(ports->GetCount(), 0u);
        EXPECT_EQ(ports->GetSelection(), 0);
        EXPECT_FALSE(ports->GetStringSelection().empty());
        // One line high, not the template's dropped-list height of 60 units.
        EXPECT_EQ(ports->GetSize().y, ports->GetSizeFromTextSize(0).y);
        EXPECT_LT(ports->GetSize().y, page.ConvertDialogToPixels(wxSize(0, 20)).y);
        const auto faults = check_layout(&d, "Preferences > MIDI");
        EXPECT_TRUE(faults.empty()) << describe(faults);
        shoot(&d, "preferences-midi");
    });
    g_settings_values = saved;
}

TEST(LayoutWindows, MeasuresViewPageBreaksItsLongCheckBoxAtItsWidth) {
    with_preferences_page(PREFS_MEASURES_VIEW, [&](CPreferencesDlg& d, CSAPrefsSubDlg& page) {
        wxWindow* box = page.find_item(5814);
        ASSERT_NE(box, nullptr);
        EXPECT_NE(box->GetLabel().Find('\n'), wxNOT_FOUND);
        EXPECT_GE(box->GetSize().x, box->GetBestSize().x);
        EXPECT_GE(box->GetSize().y, box->GetBestSize().y);
        const auto faults = check_layout(&d, "Preferences > Measures View");
        EXPECT_TRUE(faults.empty()) << describe(faults);
        shoot(&d, "preferences-measures-view");
    });
}

TEST_F(SongWindow, WelcomeBoxWrapsItsTextAndGrowsInHeight) {
    const SETTINGS_VALUES saved = g_settings_values;
    g_settings_values.dont_show_welcome_message = 0;
    g_tracks_welcome_shown = false;
    with_modal<CNeverShowAgainDlg>(
        [&] {
            doc = wxGetApp().new_empty_song();
            gui_test::pump_until_idle();   // the welcome comes after the window is up
        },
        [&](CNeverShowAgainDlg& d) {
            const int message_width = d.ConvertDialogToPixels(wxSize(194, 0)).x;
            EXPECT_LE(d.m_message_static->GetSize().x, message_width);
            EXPECT_GT(d.m_message_static->GetSize().y, 4 * d.GetCharHeight());   // several lines
            EXPECT_LT(d.GetSize().x, message_width + 20 * d.GetCharWidth());
            const auto faults = check_layout(&d, "Welcome");
            EXPECT_TRUE(faults.empty()) << describe(faults);
            shoot(&d, "welcome");
        });
    g_settings_values = saved;
}

TEST(LayoutWindows, EveryPushButtonOfATemplateHasItsFace) {
    with_modal<CConfigureDevicesDlg>([] { CConfigureDevicesDlg(wxTheApp->GetTopWindow()).run(); },
                                     [](CConfigureDevicesDlg& d) {
                                         int buttons = 0;
                                         for (wxWindow* child : d.GetChildren())
                                             if (auto* b = dynamic_cast<CShadedButton*>(child)) {
                                                 ++buttons;
                                                 EXPECT_TRUE(b->normal_image().has_block()) << b->GetLabel();
                                                 EXPECT_EQ(b->normal_image().width(), b->GetSize().x) << b->GetLabel();
                                             }
                                         EXPECT_GE(buttons, 10);
                                         const auto faults = check_layout(&d, "Configure MIDI Devices");
                                         EXPECT_TRUE(faults.empty()) << describe(faults);
                                         shoot(&d, "configure-devices");
                                     });
}

TEST_F(SongWindow, MidiExportOpensWithItsFirstFieldFocused) {
    with_midi_export_dialog([](CMidiExportSettingsDlg& d) {
        wxWindow* focus = wxWindow::FindFocus();
        EXPECT_EQ(focus, d.find_item(MES_TRACKS_ID))
            << (focus ? wxString(focus->GetClassInfo()->GetClassName()).utf8_string() + " " +
                            std::to_string(focus->GetId()) + " in " + std::to_string(focus->GetParent()->GetId())
                      : std::string("none"));
        const auto faults = check_layout(&d, "MIDI File Export Settings");
        EXPECT_TRUE(faults.empty()) << describe(faults);
    });
}

// The note-value arrow beside "Note duration:" is one button with one arrow, not a
// second spin: from the arrow down to its frame the face shades evenly, with no edge
// of another face across it.
TEST_F(SongWindow, MidiExportNoteDurationShowsOneSpinAndOneArrowButton) {
    with_midi_export_dialog([](CMidiExportSettingsDlg& d) {
        wxWindow* edit = d.find_item(MES_DURATION_ID);
        ASSERT_NE(edit, nullptr);
        wxWindow* arrow = edit->GetParent()->FindWindow(DURATION_ARROW_ID);
        ASSERT_NE(arrow, nullptr);
        const wxImage picture = gui_test::window_picture(arrow, "duration-arrow");
        ASSERT_TRUE(picture.IsOk());
        auto row_light = [&](int y) {
            int sum = 0;
            for (int x = 2; x < picture.GetWidth() - 2; ++x)
                sum += picture.GetRed(x, y) + picture.GetGreen(x, y) + picture.GetBlue(x, y);
            return sum / (3 * std::max(1, picture.GetWidth() - 4));
        };
        const int below_arrow = 12;   // the arrow's rows lie above
        for (int y = below_arrow; y + 3 < picture.GetHeight(); ++y)
            EXPECT_LT(std::abs(row_light(y + 1) - row_light(y)), 30) << "an edge across the button at row " << y;
    });
}

// The buttons of a template's bottom row (OK, Cancel, Help side by side) each show an
// edge a user tells as a button's where they meet.
TEST_F(SongWindow, TheBottomRowButtonsShowTheirEdges) {
    with_midi_export_dialog([](CMidiExportSettingsDlg& d) {
        wxWindow* ok = d.find_item(IDOK);
        wxWindow* cancel = d.find_item(IDCANCEL);
        ASSERT_TRUE(ok && cancel);
        ASSERT_EQ(ok->GetRect().GetRight() + 1, cancel->GetRect().GetLeft());   // side by side
        const wxImage picture = gui_test::window_picture(&d, "bottom-row");
        ASSERT_TRUE(picture.IsOk());
        const wxPoint origin = d.GetClientAreaOrigin() + d.ClientToScreen(wxPoint(0, 0)) - d.GetScreenPosition();
        auto light = [&](wxPoint p) {
            p += origin;
            return picture.GetRed(p.x, p.y) + picture.GetGreen(p.x, p.y) + picture.GetBlue(p.x, p.y);
        };
        // Where they meet, a line darker than the faces beside it runs down the row.
        const wxRect r = ok->GetRect();
        int depth = 0;
        for (int y = r.y + 4; y < r.GetBottom() - 4; ++y) {
            int darkest = 3 * 255;
            for (int x = r.GetRight() - 3; x <= r.GetRight() + 3; ++x) darkest = std::min(darkest, light({x, y}));
            depth += (light({r.GetRight() - 8, y}) + light({r.GetRight() + 9, y})) / 2 - darkest;
        }
        EXPECT_GT(depth / (r.height - 8), 150) << "no edge where OK meets Cancel";
    });
}

TEST_F(SongWindow, TracksCaptionsAndCellsFitTheirDefaultWidths) {
    doc = wxGetApp().new_song();
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CTracksView*>(doc->find_tracks_view());
    ASSERT_NE(view, nullptr);
    CTracksGrid* grid = view->grid();
    CSong& song = doc->song();
    // Style tracks of long patch names, as a composed song shows them.
    for (int row = 0; row < 4; ++row) {
        CSongTrack* track = song.m_tracks.get_track(row);
        track->m_kind = TRACK_KIND_STYLE;
        track->m_style_patch_name = row % 2 ? "Fingered Electric Bass" : "Acoustic Grand Piano";
    }
    grid->relayout(true);
    view->GetFrame()->Raise();
    gui_test::display_caught_up();
    ASSERT_NE(grid->header(), nullptr);
    wxMemoryDC dc;
    dc.SetFont(grid->header()->caption_font());
    const auto& captions = grid->captions();
    for (std::size_t c = 0; c < captions.size(); ++c)
        EXPECT_GE(grid->widths()[c], dc.GetTextExtent(wxString::FromUTF8(captions[c])).x + grid->header()->m_text_indent)
            << captions[c];
    // The type cells show "Style: <patch>" whole.
    dc.SetFont(make_point_font(grid->font_face(), grid->font_size()));
    for (std::size_t c = 0; c < captions.size(); ++c)
        if (grid->columns()[c].type == TRACK_TYPE) {
            EXPECT_GE(grid->widths()[c], dc.GetTextExtent("Style: Fingered Electric Bass").x) << captions[c];
        }
    shoot(view->GetFrame(), "tracks-window");
}

// The rightmost column of the cell's ink when the cell is drawn far wider than its
// column, from the left of the cell; -1 for a cell that draws nothing.
int rightmost_ink(CTracksGrid& grid, CGridCell& cell, int height) {
    const wxRect rect(0, 0, 1000, height);
    wxBitmap bitmap(rect.GetSize(), 24);
    wxMemoryDC dc(bitmap);
    dc.SetFont(grid.GetFont());
    cell.draw_background(dc, rect);
    const SETTINGS_VALUES& v = g_settings_values;   // the grid's insets
    cell.draw(dc, wxRect(v.tracks_view_cell_left_margin, v.tracks_view_cell_top_margin,
                         rect.width - v.tracks_view_cell_left_margin - v.tracks_view_cell_right_margin,
                         rect.height - v.tracks_view_cell_top_margin - v.tracks_view_cell_bottom_margin));
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    const wxColour background = colour_of(g_settings_values.tracks_view_background_color);
    for (int x = rect.width - 1; x >= 0; --x)
        for (int y = 0; y < height; ++y)
            if (image.GetRed(x, y) != background.Red() || image.GetGreen(x, y) != background.Green() ||
                image.GetBlue(x, y) != background.Blue())
                return x;
    return -1;
}

// A song read from its file (File > Open): the columns at their built-in widths show
// their cells' texts whole.
TEST_F(SongWindow, TracksColumnsFitTheCellsOfASongRead) {
    doc = gui_test::open_song_file(current_data_root() + "/Templates/Pop 8ths.cmt");
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CTracksView*>(doc->find_tracks_view());
    ASSERT_NE(view, nullptr);
    CTracksGrid* grid = view->grid();
    ASSERT_EQ(doc->song().m_tracks.get_track(0)->m_style_patch_name, "Fingered Bass");
    const std::vector<GRID_COLUMN> defaults = default_track_columns();
    for (std::size_t c = 0; c < grid->columns().size(); ++c) {
        const GRID_COLUMN& column = grid->columns()[c];
        if (column.width != defaults[std::size_t(column.type)].width) continue;   // the user's width
        if (column.type != TRACK_NAME && column.type != TRACK_TYPE && column.type != TRACK_PORT &&
            column.type != TRACK_PATCH && column.type != TRACK_PLAYER && column.type != TRACK_ACTION)
            continue;   // bars, buttons and centred marks fill whatever width they get
        for (int row = 0; row < 6; ++row) {
            CGridCell* cell = grid->get_cell(row, int(c));
            ASSERT_NE(cell, nullptr);
            EXPECT_LT(rightmost_ink(*grid, *cell, 18), grid->widths()[c] - g_settings_values.tracks_view_cell_right_margin)
                << column.caption << " row " << row + 1;
        }
    }
}

TEST_F(SongWindow, TracksKeepAWidthTheUserChose) {
    doc = wxGetApp().new_empty_song();
    auto* view = dynamic_cast<CTracksView*>(doc->find_tracks_view());
    ASSERT_NE(view, nullptr);
    CTracksGrid* grid = view->grid();
    const std::string name = doc->song().m_track_layout_name;
    CGridLayout* layout = find_track_layout(g_track_layouts, name);
    if (!layout) GTEST_SKIP() << "no stored layout to change";
    const CGridLayout saved = *layout;
    for (GRID_COLUMN& column : layout->m_columns)
        if (column.type == TRACK_REVERB) column.width = 21;   // narrower than its caption: the user's choice
    grid->relayout(true);
    for (std::size_t c = 0; c < grid->columns().size(); ++c)
        if (grid->columns()[c].type == TRACK_REVERB) {
            EXPECT_EQ(grid->widths()[c], 21);
        }
    *layout = saved;
}

TEST_F(SongWindow, ChoosePatchColumnsAreAsWideAsTheirLongestNames) {
    const auto saved_devices = g_devices;
    const auto saved_map = g_port_channel_map;
    g_devices.clear();
    MIDI_DEVICE synth;
    synth.kind = DEVICE_INSTRUMENT;
    std::strcpy(synth.name, "Synth");
    for (int i = 0; i < 40; ++i) {
        DEVICE_PATCH p{};
        std::snprintf(p.name, sizeof p.name, i % 7 == 3 ? "Warm Analog Strings Pad %d" : "Piano %d", i);
        p.program = std::uint8_t(i);
        synth.patches.push_back(p);
    }
    ASSERT_TRUE(append_device(synth));
    for (int ch = 0; ch < 16; ++ch) set_port_channel_device(0, ch, 0);
    doc = wxGetApp().new_empty_song();
    auto* view = dynamic_cast<CTracksView*>(doc->find_tracks_view());
    ASSERT_NE(view, nullptr);
    CTracksGrid* grid = view->grid();
    CSongTrack* track = doc->song().m_tracks.get_track(0);
    track->m_kind = TRACK_KIND_MIDI;
    track->m_port = 0;
    track->m_channel = 0;
    int bank_column = -1;
    for (std::size_t c = 0; c < grid->columns().size(); ++c)
        if (grid->columns()[c].type == TRACK_BANK) bank_column = int(c);
    ASSERT_GE(bank_column, 0);
    with_modal<CChoosePatchDlg>([&] { grid->get_cell(0, bank_column)->on_lbutton_dblclk(0, 0, 0); },
                                [](CChoosePatchDlg& d) {
                                    wxListCtrl* list = d.m_patch_list;
                                    ASSERT_GT(list->GetItemCount(), 0);
                                    for (long i = 0; i < list->GetItemCount(); ++i) {
                                        wxRect r;
                                        ASSERT_TRUE(list->GetItemRect(i, r, wxLIST_RECT_LABEL));
                                        EXPECT_GE(r.width, list->GetTextExtent(list->GetItemText(i)).x)
                                            << list->GetItemText(i);
                                    }
                                    auto faults = check_layout(&d, "Choose Patch");
                                    EXPECT_TRUE(faults.empty()) << describe(faults);
                                    shoot(&d, "choose-patch");
                                    // The search leaves fewer columns; every one still shows whole.
                                    d.m_search->SetFocus();
                                    gui_test::type_keys("analog", 5);
                                    gui_test::pump_until([list] { return list->GetItemCount() < 40; }, 3000);
                                    faults = check_layout(&d, "Choose Patch, searched");
                                    EXPECT_TRUE(faults.empty()) << describe(faults);
                                    // One column, as a click on "Single column" makes it.
                                    const wxRect box = d.m_single_column->GetScreenRect();
                                    gui_test::click_at(d.m_single_column, wxPoint(8, box.height / 2));
                                    ASSERT_TRUE(gui_test::pump_until([list] { return list->InReportView(); }, 3000));
                                    faults = check_layout(&d, "Choose Patch, single column");
                                    EXPECT_TRUE(faults.empty()) << describe(faults);
                                });
    g_devices = saved_devices;
    g_port_channel_map = saved_map;
}

// The windows a new user meets on the way to a first song (MIDI Devices, File New, the
// chord sheet, Load Band Style), each opened as the user opens it.
TEST_F(SongWindow, TheFirstSongRoadReads) {
    auto fire = [](int command) {
        wxCommandEvent event(wxEVT_MENU, menu_id(command));
        g_main_frame->ProcessWindowEvent(event);
    };
    std::vector<LAYOUT_FAULT> faults;
    auto check = [&](wxWindow* window, const std::string& name) {
        const auto found = check_layout(window, name);
        faults.insert(faults.end(), found.begin(), found.end());
    };
    with_modal<CMidiDevicesDlg>([&] { fire(cmd::MIDI_DEVICES); }, [&](CMidiDevicesDlg& d) { check(&d, "MIDI Devices"); });
    with_modal<wxSingleChoiceDialog>(
        [] {
            g_main_frame->SetFocus();
            gui_test::key('n', wxMOD_CONTROL);   // File > New
        },
        [&](wxSingleChoiceDialog& d) { check(&d, "New Song"); });
    doc = wxGetApp().new_empty_song();
    ASSERT_NE(doc, nullptr);
    fire(cmd::VIEW_MEASURES);
    CMeasuresView* measures = nullptr;
    ASSERT_TRUE(gui_test::pump_until(
        [&] {
            for (wxObject* view : doc->GetViews())
                if ((measures = dynamic_cast<CMeasuresView*>(view))) return true;
            return false;
        },
        3000));
    gui_test::display_caught_up();
    check(measures->GetFrame(), "Measures");
    with_modal<CLoadStyleDlg>(
        [&] {
            wxWindow* sheet = measures->canvas();
            sheet->SetFocus();
            gui_test::pump_until([sheet] { return wxWindow::FindFocus() == sheet; }, 1000);
            gui_test::key('B', wxMOD_SHIFT);   // Load Band Style
        },
        [&](CLoadStyleDlg& d) { check(&d, "Load Band Style"); });
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << describe(faults);
}

// Both kinds of Load Grooves, with the drum list shown for a drummer and the texts of
// the transitions kind in place.
TEST(LayoutWindows, LoadGroovesFitsItsTextsInBothKinds) {
    std::vector<LAYOUT_FAULT> faults;
    MUSICIAN_STYLE drummer{};
    drummer.composer_type = COMPOSER_DRUMS;
    for (int kind : {0, 1}) {
        with_modal<CLoadGroovesDlg>(
            [&] {
                CLoadGroovesDlg dlg(wxTheApp->GetTopWindow());
                dlg.m_kind = kind;
                dlg.m_musician = &drummer;
                dlg.set_caption(kind ? "Load Transitions" : "Load Grooves");
                dlg.run();
            },
            [&](CLoadGroovesDlg& d) {
                const auto found = check_layout(&d, kind ? "Load Transitions" : "Load Grooves");
                faults.insert(faults.end(), found.begin(), found.end());
            });
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << describe(faults);
}
