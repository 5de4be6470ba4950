// Printing a measures window: the Print command with its settings dialog and the font
// dialog, and the chord sheet written to PDF by the print job the program runs, without
// a printer or the system's print dialog.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/base/data_folders.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "clipboard/clipboard_fixture.h"
#include "gui/controls/CColorButton.h"
#include "core/measures/CPrintSettings.h"
#include "gui/document/CVorbelDoc.h"
#include "core/model/chord_types.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/measures/CPrintMeasuresSettingsDlg.h"
#include "gui/measures/CPrinterFontSettingsDlg.h"
#include "gui/measures/print_to_file.h"
#include "core/measures/print_file_names.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/menu.h>
#include <wx/printdlg.h>
#include <wx/gtk/print.h>

#include <dlfcn.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

using namespace clipboard_test;

namespace {

// The print job run on a PDF surface: A4 at 300 pixels per inch, every page the job has.
bool printout_to_pdf(wxPrintout& po, const std::string& file) {
    // A4 in points, 72 to the inch. At 300 pixels per inch that is 2480 by 3507 pixels, the
    // fraction cut off.
    const double w_pt = 595.276, h_pt = 841.89;
    const int dpi = 300;
    const int w_px = int(w_pt / 72 * dpi), h_px = int(h_pt / 72 * dpi);
    cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), w_pt, h_pt);
    cairo_t* cr = cairo_create(surface);
    // The surface measures in points while the printout draws in printer pixels; the factor 0.24
    // maps 300 pixels onto 72 points.
    cairo_scale(cr, 72.0 / dpi, 72.0 / dpi);
    bool ok = true;
    {
        wxGraphicsContext* gc = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
        // The wxGCDC takes ownership of the graphics context and deletes it at the end of this
        // block, which is why the block must end before cairo_destroy. Until then gc may still be
        // used for the Flush below.
        wxGCDC dc(gc);
        po.SetDC(&dc);
        // Resolution and page size are set before OnPreparePrinting, because a printout lays out
        // its pages from them. The calls that follow keep the order of wxWidgets' own print
        // framework.
        po.SetPPIScreen(96, 96);
        po.SetPPIPrinter(dpi, dpi);
        po.SetPageSizePixels(w_px, h_px);
        po.SetPageSizeMM(210, 297);
        po.SetPaperRectPixels({0, 0, w_px, h_px});
        po.OnPreparePrinting();
        int min_page = 0, max_page = 0, from = 0, to = 0;
        // Asked only after OnPreparePrinting, when the printout has been able to work out how many
        // pages it has.
        po.GetPageInfo(&min_page, &max_page, &from, &to);
        po.OnBeginPrinting();
        ok = po.OnBeginDocument(from, to);
        // Ends at the last page, at the first page the printout does not have, or at the first one
        // that fails; ok then carries the failure to the result.
        for (int p = from; ok && p <= to && po.HasPage(p); ++p) {
            ok = po.OnPrintPage(p);
            // What the context still holds must reach cairo before cairo_show_page closes the page
            // and begins an empty one, or it would be missing or land on the next page.
            gc->Flush();
            cairo_show_page(cr);
        }
        po.OnEndDocument();
        po.OnEndPrinting();
        // The device context dies with this block while the printout lives on in the caller, so
        // its pointer is taken away.
        po.SetDC(nullptr);
    }
    cairo_destroy(cr);
    // Finishing writes the rest of the PDF, so an error in writing the file shows in the status
    // only afterwards, and the status has to be read before the surface is destroyed.
    cairo_surface_finish(surface);
    ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

// pdfinfo's page count.
int page_count(const std::string& pdf);

// Runs a shell command and returns what it wrote to standard output. The exit status is not looked
// at; a command that writes nothing gives an empty string.
std::string run_output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

int page_count(const std::string& pdf) {
    const std::string info = run_output("pdfinfo '" + pdf + "'");
    const std::size_t at = info.find("Pages:");
    // The 6 skips "Pages:" itself and atoi skips the blanks behind it, so "Pages:   1" gives 1.
    // Output without that line gives -1, which matches no expected count.
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// The text of the pages without blanks, so that spacing does not matter.
std::string packed_text(const std::string& pdf) {
    std::string out;
    for (char c : run_output("pdftotext -layout '" + pdf + "' -"))
        if (c != ' ') out += c;
    return out;
}

// A PPM page as written by pdftoppm: its size and its pixels, three bytes each.
struct PPM_PAGE {
    // The pixels run row by row from the top, so the one at x, y begins at byte (y * width + x) *
    // 3.
    int width = 0, height = 0;
    std::vector<unsigned char> px;
};
// Reads the text header (format mark, width, height, highest value) and then the raw bytes. A file
// that cannot be opened leaves width and height at 0 and gives a page without pixels.
PPM_PAGE read_ppm(const std::string& ppm_file) {
    std::ifstream in(ppm_file, std::ios::binary);
    std::string magic;
    PPM_PAGE page;
    int max = 0;
    in >> magic >> page.width >> page.height >> max;
    // One blank character separates the header from the pixels. Left unread, it would shift every
    // colour by one byte.
    in.get();
    page.px.resize(std::size_t(page.width) * page.height * 3);
    in.read(reinterpret_cast<char*>(page.px.data()), std::streamsize(page.px.size()));
    return page;
}

// True when some pixel of the page is neither grey nor white.
bool has_coloured_pixel(const std::string& ppm_file) {
    const std::vector<unsigned char> px = read_ppm(ppm_file).px;
    for (std::size_t i = 0; i + 2 < px.size(); i += 3) {
        const int r = px[i], g = px[i + 1], b = px[i + 2];
        // Grey has three equal channels, so the spread between the largest and smallest tells
        // colour. The blue 0, 105, 179 has a spread of 179; a spread of up to 24 still passes as
        // grey.
        if (std::max({r, g, b}) - std::min({r, g, b}) > 24) return true;
    }
    return false;
}

// The blank columns left of and right of what is printed on a PPM page (a pixel darker
// than near-white).
std::pair<int, int> inked_columns(const std::string& ppm_file) {
    // Finds the leftmost and rightmost column with ink. On a page 331 pixels wide with ink from
    // column 12 to 318 the result is 12 and 12; a blank page gives the full width on both sides.
    const PPM_PAGE page = read_ppm(ppm_file);
    const int w = page.width;
    int first = w, last = -1;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &page.px[(std::size_t(y) * w + x) * 3];
            // The darkest channel decides, so a strong colour counts as ink even where its other
            // channels are bright.
            if (std::min({p[0], p[1], p[2]}) >= 200) continue;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    return {first, w - 1 - last};
}

// Prints a small song of known content through the view's real Print command. Only the last step,
// s_run_printout, is replaced: it draws the job into the PDF the tests then examine and counts the
// jobs in prints.
class PrintMeasures : public ::testing::Test {
protected:
    void SetUp() override {
        CMainApp& app = wxGetApp();
        gui_test::Answering<wxSingleChoiceDialog> choose_style([](wxSingleChoiceDialog* dlg) {
            dlg->SetSelection(4);
            return wxID_OK;
        });
        wxTEST_DIALOG(app.on_file_new(), choose_style);
        doc = app.get_active_document();
        ASSERT_NE(doc, nullptr);
        // The song is filled before the view is made, so the sheet opens on its final content.
        build_song();
        view = dynamic_cast<CMeasuresView*>(app.m_measures_template->CreateView(doc));
        ASSERT_NE(view, nullptr);
        gui_test::pump_until_idle();
        // Questions are answered with Yes and their texts kept, so that a test can check the
        // wording. The hooks in force before are saved for TearDown.
        saved_hooks = set_ui_hooks(UiHooks{{}, [this](const std::string& text, int) {
                                                questions.push_back(text);
                                                return IDYES;
                                            },
                                           {}, {}});
        // The hook is static and captures this fixture, so it must not outlive the test; TearDown
        // puts the former one back.
        CMeasuresView::s_run_printout = [this](CMeasuresView&, wxPrintout& po, wxPrintDialogData&) {
            ++prints;
            return printout_to_pdf(po, pdf);
        };
        // The settings file lies at one path for all tests, and a leftover from an earlier one
        // would replace the defaults they expect.
        std::filesystem::remove(CPrintSettings::default_path());
    }
    void TearDown() override {
        // Done before the check for a null document, because the hooks hold a pointer to this
        // fixture and would stay installed if SetUp had failed later on.
        set_ui_hooks(saved_hooks);
        CMeasuresView::s_run_printout = saved_run;
        if (!doc) return;
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
        gui_test::pump_until_idle();
    }
    CSong& song() { return doc->song(); }
    // The start clock of a measure counted from 0: bar(4) is where the measure printed as 5
    // begins.
    std::uint32_t bar(int measure) { return song().m_time_sig_list.measure_to_clocks(measure); }

    // Ten measures of 4/4 with a chord each, two band styles, two part names, a comment
    // with an ampersand and a drum fill; no tracks.
    void build_song() {
        CSong& s = song();
        // The lists have different types, and comments and part names keep their events inside
        // items(), so each is brought to the common base to be emptied in one loop.
        for (CEventList* list : {static_cast<CEventList*>(&s.m_chord_list), static_cast<CEventList*>(&s.m_band_style_list),
                                 static_cast<CEventList*>(&s.m_comments_list.items()),
                                 static_cast<CEventList*>(&s.m_part_name_list.items()),
                                 static_cast<CEventList*>(&s.m_drum_fill_list)})
            list->free_events();
        // The tracks remain but lose their events, so notes from the template cannot move the
        // song's end behind the tenth measure.
        for (int i = 0; i < s.m_tracks.get_size(); ++i) s.m_tracks.get_at(i)->m_event_list.free_events();
        s.m_title = "Harbour Lights Waltz";
        s.m_author = "Ilse Quorn";
        const char* chords[] = {"C", "Dm7", "Em", "F6", "G7", "Am", "Bb", "Cmaj7", "D9", "E7"};
        for (int m = 0; m < 10; ++m) {
            EVENT32 ev{};
            ASSERT_EQ(parse_chord_name(chords[m], &ev), 1);
            ev.clocks = bar(m);
            ev.status = EV_CHORD;
            s.m_chord_list.insert(ev, true);
        }
        const char* bands[] = {"Porch Swing", "Night Bossa"};
        for (int b = 0; b < 2; ++b) {
            ASSERT_EQ(s.add_band_styles(1), 0);
            // add_band_styles appends, so the style just added is the last one. Its id, stored in
            // the event below, ties the change in the song to this style.
            BAND_STYLE& style = s.m_isr_song->band_styles.back();
            std::strcpy(style.name, bands[b]);
            EVENT32 ev{};
            // The changes stand in measures 1 and 5, so a range of measures 6 and 7 holds none.
            ev.clocks = bar(b * 4);
            ev.status = EV_BAND_STYLE;
            set_event_id(ev, style.id);
            s.m_band_style_list.insert(ev, true);
        }
        s.m_part_name_list.insert_text(bar(0), "Intro");
        s.m_part_name_list.insert_text(bar(4), "Verse");
        // An ampersand can be taken for a shortcut mark when text is drawn, and would then vanish;
        // the PDF is searched for it.
        s.m_comments_list.insert_text(bar(2), "Rock & Roll");
        s.set_drum_fill(bar(3), DRUM_FILL_FULL_MEASURE, 0);
        // With a selection left over, the dialog would propose its measures instead of the whole
        // song.
        s.clear_selection(false, nullptr, false, false);
    }

    // Print with the settings dialog answered by `answer`.
    void print(std::function<int(CPrintMeasuresSettingsDlg*)> answer) {
        // on_print runs as from the menu, and when it opens the settings dialog the answer is
        // called in place of the user. What the answer returns becomes the result of the modal
        // dialog.
        wxTEST_DIALOG(view->on_print(), Answering<CPrintMeasuresSettingsDlg>(std::move(answer)));
    }
    void print_ok() {
        print([](CPrintMeasuresSettingsDlg* d) {
            press(d, IDOK);
            // Pressing OK runs the dialog's own handler, and the code that handler ended with is
            // passed on, so a dialog that refused OK would not count as accepted.
            return d->GetReturnCode();
        });
    }

    CVorbelDoc* doc = nullptr;
    CMeasuresView* view = nullptr;
    UiHooks saved_hooks;
    // Taken when the fixture is constructed, before SetUp puts its own function in place.
    decltype(CMeasuresView::s_run_printout) saved_run = CMeasuresView::s_run_printout;
    std::vector<std::string> questions;
    int prints = 0;
    test::TempDir dir;
    // Built from dir, which therefore has to be declared before it: members are initialized in the
    // order of their declaration.
    std::string pdf = (dir / "sheet.pdf").string();
};

}  // namespace

TEST_F(PrintMeasures, TitledSongPrintsToPdf) {
    // The end is the first clock behind the song, so one clock less lies in the last measure,
    // number 9 counted from 0. The range and the chords expected below rest on these ten measures.
    ASSERT_EQ(song().m_time_sig_list.measure_at(song().get_end_clocks(false) - 1), 9);
    print([](CPrintMeasuresSettingsDlg* d) {
        EXPECT_EQ(d->GetTitle(), "Print Measures Settings");
        // No selection: measure 1 through the last measure holding an event.
        EXPECT_EQ(d->item<CValueEdit>(PMS_FIRST_MEASURE_ID)->get_value(), 1);
        EXPECT_EQ(d->item<CValueEdit>(PMS_LAST_MEASURE_ID)->get_value(), 10);
        // The test answers the dialog without it being shown; it is shown here for the picture.
        d->Show();
        gui_test::keep_window_shot(d, "issue-38-print-measures-settings");
        press(d, IDOK);
        return d->GetReturnCode();
    });
    ASSERT_EQ(prints, 1);
    EXPECT_TRUE(std::filesystem::exists(CPrintSettings::default_path())) << "saved on OK";
    EXPECT_EQ(page_count(pdf), 1);
    const std::string text = packed_text(pdf);
    for (const char* expected : {"HarbourLightsWaltz", "IlseQuorn", "-1-", "Rock&Roll", "PorchSwing",
                                 "NightBossa", "Intro", "Verse"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The chord names in measure order.
    std::size_t at = 0;
    for (const char* chord : {"Dm7", "F6", "G7", "Cmaj7", "D9", "E7"}) {
        // Each search starts where the last chord was found, so a chord printed ahead of the one
        // before it is missed and reported.
        const std::size_t found = text.find(chord, at);
        EXPECT_NE(found, std::string::npos) << chord << "\n" << text;
        if (found != std::string::npos) at = found;
    }
    EXPECT_NE(run_output("pdffonts '" + pdf + "'").find("yes"), std::string::npos) << "fonts are embedded";
    const std::string png = (dir / "page").string();
    // At 40 pixels per inch a page is small to scan. pdftoppm adds the page number to the name it
    // is given, so a PDF of one page gives page-1.ppm.
    ASSERT_EQ(std::system(("pdftoppm -r 40 -f 1 -l 1 '" + pdf + "' '" + png + "'").c_str()), 0);
    EXPECT_TRUE(has_coloured_pixel(png + "-1.ppm")) << "band style and part name boxes are coloured";
    // The staff begins the sheet's own margin (0.05 in) inside the printable area, which
    // leaves a quarter inch of the paper unprinted: 0.3 in, 12 pixels at 40 per inch.
    const auto [left, right] = inked_columns(png + "-1.ppm");
    // One pixel less than the 12 worked out above, to allow for rounding and for the soft edge of
    // the staff.
    EXPECT_GE(left, 11);
    EXPECT_GE(right, 11);
    if (const char* shots = std::getenv("VORBEL_SCREENSHOT_DIR"))
        std::system(("pdftoppm -r 60 -png -f 1 -l 1 -singlefile '" + pdf + "' '" + shots +
                     "/issue-38-chord-sheet-page-1'").c_str());

    // Black and white: not a coloured pixel on the page.
    print([](CPrintMeasuresSettingsDlg* d) {
        // The button asks before it replaces the colours; the hook from SetUp says yes and keeps
        // the question, which is compared at the end.
        press(d, PMS_BLACK_AND_WHITE_ID);
        press(d, IDOK);
        return d->GetReturnCode();
    });
    ASSERT_EQ(prints, 2);
    // Writes over the picture of the first print, so the check below sees only the second one.
    ASSERT_EQ(std::system(("pdftoppm -r 40 -f 1 -l 1 '" + pdf + "' '" + png + "'").c_str()), 0);
    EXPECT_FALSE(has_coloured_pixel(png + "-1.ppm"));
    EXPECT_EQ(questions.back(), "Clear all colors and replace with black and white colors?");
}

// A song saved as "My First Song" without a title of its own: Print to File proposes
// "My First Song.pdf" beside it, and the sheet's header prints that name.
TEST_F(PrintMeasures, AnUntitledSongPrintsItsFileNameAndProposesItsPdfBesideIt) {
    // The literal title "Untitled" counts as no title here, and the last check makes sure that it
    // is not printed.
    song().m_title = "Untitled";
    const std::string path = (dir / "My First Song.cmp").string();
    ASSERT_TRUE(doc->OnSaveDocument(wxString::FromUTF8(path)));
    wxPrintDialogData data;
    // Fills in the print data as for a print but opens no dialog, so the proposed file can be read
    // from it directly.
    prepare_print_dialog_data(data, doc);
    EXPECT_EQ(proposed_print_uri(data.GetPrintData()), file_uri((dir / "My First Song.pdf").string()));
    print_ok();
    ASSERT_EQ(prints, 1);
    const std::string text = packed_text(pdf);
    EXPECT_NE(text.find("MyFirstSong"), std::string::npos) << text;
    EXPECT_EQ(text.find("Untitled"), std::string::npos) << text;
}

// The printer chosen at a print ("Print to File") is where the next print dialog
// starts; the file it proposes is still the song's own PDF.
TEST_F(PrintMeasures, ThePrinterChosenAtAPrintIsWhereTheNextPrintStarts) {
    using Get = const char* (*)(void*);
    using Set = void (*)(void*, const char*);
    // The GTK functions are looked up in the libraries already loaded, so the test needs no GTK
    // headers. The types above must match GTK's declarations, since no compiler checks the cast.
    const auto get_printer = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_print_settings_get_printer"));
    const auto set_printer = reinterpret_cast<Set>(dlsym(RTLD_DEFAULT, "gtk_print_settings_set_printer"));
    ASSERT_TRUE(get_printer && set_printer);
    ASSERT_TRUE(doc->OnSaveDocument(wxString::FromUTF8((dir / "Blues.cmp").string())));
    std::vector<std::string> offered, files;
    // Takes the place of the fixture's function for this test, so it has to count prints and write
    // the PDF itself. It captures the two lists above by reference; TearDown removes it before
    // another test can print.
    CMeasuresView::s_run_printout = [&](CMeasuresView&, wxPrintout& po, wxPrintDialogData& data) {
        auto* native = wxDynamicCast(data.GetPrintData().GetNativeData(), wxGtkPrintNativeData);
        EXPECT_NE(native, nullptr);
        if (!native) return false;
        const char* printer = get_printer(native->GetPrintConfig());
        // GTK gives null when no printer is set, and a std::string must not be made from null.
        offered.push_back(printer ? printer : "");
        files.push_back(proposed_print_uri(data.GetPrintData()));
        set_printer(native->GetPrintConfig(), "Print to File");   // the user's choice
        ++prints;
        return printout_to_pdf(po, pdf);
    };
    print_ok();
    print_ok();
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_NE(offered[0], "Print to File");
    // The first job set the printer in its print data, and the second dialog must start from that
    // choice, while the file next to it comes from the song again.
    EXPECT_EQ(offered[1], "Print to File");
    EXPECT_EQ(files[1], file_uri((dir / "Blues.pdf").string()));
    keep_print_data(wxPrintData());   // the next tests start from the defaults
}

// A new song, changed and never saved, without a title: the sheet's header and the
// proposed file carry its name without the modified mark.
TEST_F(PrintMeasures, AnUntitledChangedSongPrintsItsNameWithoutTheModifiedMark) {
    song().m_title.clear();
    // Marks the document as changed, which puts an asterisk behind its readable name. The next
    // lines cut that one character off to get the name expected in print.
    doc->set_modified(true);
    const std::string shown = doc->GetUserReadableName().utf8_string();
    ASSERT_EQ(shown.back(), '*');
    const std::string name = shown.substr(0, shown.size() - 1);
    wxPrintDialogData data;
    prepare_print_dialog_data(data, doc);
    const std::string folder = g_song_folder.empty() ? g_settings_values.song_path : g_song_folder;
    EXPECT_EQ(proposed_print_uri(data.GetPrintData()), file_uri(proposed_print_path("", name, folder)));
    // %2A is the asterisk as a percent code in a URI (character 42), so the mark is looked for in
    // its escaped form.
    EXPECT_EQ(proposed_print_uri(data.GetPrintData()).find("%2A"), std::string::npos);
    // Ctrl+P in the chord sheet, as the user prints.
    view->canvas()->SetFocus();
    ASSERT_TRUE(gui_test::pump_until([this] { return wxWindow::FindFocus() == view->canvas(); }, 1000));
    wxTEST_DIALOG(
        {
            wxUIActionSimulator().Char('p', wxMOD_CONTROL);
            gui_test::pump_until([&] { return prints == 1; }, 3000);
        },
        Answering<CPrintMeasuresSettingsDlg>([](CPrintMeasuresSettingsDlg* d) {
            press(d, IDOK);
            return d->GetReturnCode();
        }));
    ASSERT_EQ(prints, 1);
    const std::string text = packed_text(pdf);
    // Blanks are taken out of the name as packed_text takes them out of the page, or a name like
    // "Song 1" could not be found.
    std::string packed_name;
    for (char c : name)
        if (c != ' ') packed_name += c;
    EXPECT_NE(text.find(packed_name), std::string::npos) << text;
    EXPECT_EQ(text.find(packed_name + "*"), std::string::npos) << text;
}

// The system print dialog itself on "Print to File", showing the proposed file. It is
// run through GTK directly (wx's own run goes through the modal hooks, which answer
// every dialog of a test without showing it) and cancelled once its picture is taken.
// Only with VORBEL_SCREENSHOT_DIR set: it shows what the test above checks.
TEST_F(PrintMeasures, ThePrintDialogShowsTheProposedFile) {
    const char* shots = std::getenv("VORBEL_SCREENSHOT_DIR");
    if (!shots) GTEST_SKIP() << "VORBEL_SCREENSHOT_DIR is not set";
    ASSERT_TRUE(doc->OnSaveDocument(wxString::FromUTF8((dir / "My First Song.cmp").string())));
    wxPrintDialogData data;
    prepare_print_dialog_data(data, doc);
    auto* native = wxDynamicCast(data.GetPrintData().GetNativeData(), wxGtkPrintNativeData);
    ASSERT_NE(native, nullptr);
    using New = void* (*)();
    using SetSettings = void (*)(void*, void*);
    using SetPrinter = void (*)(void*, const char*);
    using SetPages = void (*)(void*, int);
    using Run = int (*)(void*, int, void*, void*);
    // Mirrors the memory layout of GLib's list node, so the order of the three pointers must not
    // change.
    struct List {   // GLib's GList
        void* data;
        List* next;
        List* prev;
    };
    using Toplevels = List* (*)();
    using Response = void (*)(void*, int);
    using Unref = void (*)(void*);
    auto sym = [](const char* name) { return dlsym(RTLD_DEFAULT, name); };
    auto op_new = reinterpret_cast<New>(sym("gtk_print_operation_new"));
    auto set_settings = reinterpret_cast<SetSettings>(sym("gtk_print_operation_set_print_settings"));
    auto set_printer = reinterpret_cast<SetPrinter>(sym("gtk_print_settings_set_printer"));
    auto set_pages = reinterpret_cast<SetPages>(sym("gtk_print_operation_set_n_pages"));
    auto run = reinterpret_cast<Run>(sym("gtk_print_operation_run"));
    auto toplevels = reinterpret_cast<Toplevels>(sym("gtk_window_list_toplevels"));
    auto response = reinterpret_cast<Response>(sym("gtk_dialog_response"));
    auto unref = reinterpret_cast<Unref>(sym("g_object_unref"));
    auto list_free = reinterpret_cast<Unref>(sym("g_list_free"));
    // Despite its name this tells whether a window is mapped, that is, on the screen. The title
    // comparison below is what picks out the print dialog.
    auto is_dialog = reinterpret_cast<int (*)(void*)>(sym("gtk_widget_get_mapped"));
    auto title_of = reinterpret_cast<const char* (*)(void*)>(sym("gtk_window_get_title"));
    // A function the loaded libraries do not have comes back null, so all of them are checked
    // before the first is called.
    ASSERT_TRUE(op_new && set_settings && set_printer && set_pages && run && toplevels && response && unref &&
                list_free && is_dialog && title_of);
    // Chosen in advance so that the dialog opens on this printer and shows its file field with the
    // proposed name.
    set_printer(native->GetPrintConfig(), "Print to File");
    void* op = op_new();
    set_settings(op, native->GetPrintConfig());
    // GTK has to know the number of pages before it begins to render; one is enough, as the dialog
    // is cancelled.
    set_pages(op, 1);
    bool shot = false;
    const auto print_dialog_up = [&] {
        List* windows = toplevels();
        bool up = false;
        for (List* w = windows; w; w = w->next)
            up = up || (is_dialog(w->data) && title_of(w->data) && std::string(title_of(w->data)) == "Print");
        // Frees the list nodes only; the windows in it still belong to GTK.
        list_free(windows);
        return up;
    };
    // Set up before the operation runs, because run does not return while the dialog is open. The
    // callback takes the picture from inside that wait and then ends it.
    gui_test::WhenReady later(print_dialog_up, [&] {
            gui_test::display_caught_up();   // drawn
            const std::string file = std::string(shots) + "/issue-55-print-to-file.png";
            shot = std::system(("import -window Print '" + file + "'").c_str()) == 0;
            List* windows = toplevels();
            for (List* w = windows; w; w = w->next)
                if (is_dialog(w->data) && title_of(w->data) && std::string(title_of(w->data)) == "Print")
                    response(w->data, -6);   // GTK_RESPONSE_CANCEL
            list_free(windows);
        });
    run(op, 0, nullptr, nullptr);   // GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG
    unref(op);
    // Stays false if the dialog never came up or import failed.
    EXPECT_TRUE(shot);
}

TEST_F(PrintMeasures, SelectionRangeAndRowsWithoutContent) {
    // Measures 6-7: no band style change and no comment in them.
    song().m_select_from = bar(5);
    // The selection ends before its last clock: bar(7) is the start of measure 8, so the dialog
    // proposes 6 through 7.
    song().m_select_to = bar(7);
    CPrintSettings* seen = nullptr;
    print([&](CPrintMeasuresSettingsDlg* d) {
        EXPECT_EQ(d->item<CValueEdit>(PMS_FIRST_MEASURE_ID)->get_value(), 6);
        EXPECT_EQ(d->item<CValueEdit>(PMS_LAST_MEASURE_ID)->get_value(), 7);
        // The record the dialog works on, kept to see after the job which rows printing switched
        // off.
        seen = d->m_settings;
        press(d, IDOK);
        return d->GetReturnCode();
    });
    ASSERT_EQ(prints, 1);
    ASSERT_NE(seen, nullptr);
    // Nothing of the kind lies in the range, so the row is left out for this job only. The file
    // read back below still holds 1.
    EXPECT_EQ(seen->print_band_style_changes, 0);
    EXPECT_EQ(seen->print_comments, 0);
    // The line runs on to its fourth measure, 9.
    const std::string text = packed_text(pdf);
    EXPECT_EQ(text.find("NightBossa"), std::string::npos) << "no band style box";
    // The printed line holds measures 6 to 9, the chords Am, Bb, Cmaj7 and D9. E7 belongs to
    // measure 10 and would show that too much was printed.
    EXPECT_NE(text.find("Am"), std::string::npos);
    EXPECT_NE(text.find("D9"), std::string::npos);
    EXPECT_EQ(text.find("E7"), std::string::npos);
    // The file keeps the switches as the user left them.
    CPrintSettings saved;
    saved.load(CPrintSettings::default_path());
    EXPECT_EQ(saved.print_band_style_changes, 1);
    EXPECT_EQ(saved.print_comments, 1);

    // A range past the song's end prints to its last measure; Cancel prints nothing.
    print([](CPrintMeasuresSettingsDlg* d) {
        type(d, PMS_FIRST_MEASURE_ID, "9");
        // Far more than the ten measures there are; the single page checked below shows that the
        // range was cut to the song.
        type(d, PMS_LAST_MEASURE_ID, "2000000");
        press(d, IDOK);
        return d->GetReturnCode();
    });
    EXPECT_EQ(prints, 2);
    EXPECT_EQ(page_count(pdf), 1);
    print([](CPrintMeasuresSettingsDlg* d) {
        press(d, IDCANCEL);
        return d->GetReturnCode();
    });
    EXPECT_EQ(prints, 2);
}

TEST_F(PrintMeasures, SettingsDialogFieldsPresetsAndReset) {
    {
        // The inner block closes the stream, so the file is complete before the dialog loads it.
        // Several values are out of range on purpose, to see them corrected on loading.
        std::ofstream f(CPrintSettings::default_path());
        f << "[Body]\nhash_mark_type=9\nmeasures_per_line=0\nprint_hash_marks=1\n"
             "hash_mark_height_modifier_quarter=0\nhash_mark_height_modifier_8th=0\n[Chord Font]\nfont_point_size=0\n";
    }
    song().m_hash_mark_type = 9;
    // Without events here the song has no measures-per-line value of its own to bring in.
    song().m_measures_per_line_list.free_events();
    print([&](CPrintMeasuresSettingsDlg* d) {
        // A reference to the dialog's own record, so the effect of each button can be read while
        // the dialog is still open.
        CPrintSettings& s = *d->m_settings;
        // The list position is not the stored value: type 9 is the entry at position 5.
        EXPECT_EQ(selection(d, PMS_HASH_MARK_TYPE_ID), 5);
        EXPECT_EQ(d->item<CColorComboBox>(PMS_HASH_MARK_TYPE_ID)->get_selected_text(), "Do not display any hash marks");
        EXPECT_EQ(s.chord_font.font_point_size, 1.0) << "clamped on load";
        EXPECT_EQ(d->item<wxTextCtrl>(PMS_LEFT_MARGIN_ID)->GetValue(), "0.050");
        // Colour presets: the view's colours leave the title's; black and white blacken it.
        s.title_font.color = RGB(200, 0, 0);
        press(d, PMS_GET_VIEW_COLORS_ID);
        EXPECT_EQ(questions.back(), "Clear all colors and replace with Measures View colors?");
        EXPECT_EQ(s.title_font.color, RGB(200, 0, 0));
        EXPECT_EQ(s.page_bk_color, g_settings_values.measures_view_background_color);
        // The button holds a pointer to the colour in the record, so it shows the new one without
        // being told.
        EXPECT_EQ(*d->item<CColorButton>(PMS_PAGE_BK_COLOR_ID)->m_color, s.page_bk_color);
        press(d, PMS_BLACK_AND_WHITE_ID);
        EXPECT_EQ(s.title_font.color, RGB(0, 0, 0));
        EXPECT_EQ(s.part_name_bk_color, RGB(255, 255, 255));

        // Reset keeps the range and gives every other default at once.
        type(d, PMS_FIRST_MEASURE_ID, "1");
        type(d, PMS_LAST_MEASURE_ID, "10");
        // Set in the record behind the dialog's back, so that the 4 checked after the reset proves
        // that the default was written again.
        s.measures_per_line = 7;
        press(d, PMS_RESET_ID);
        EXPECT_EQ(questions.back(), "Reset all settings to their default values?");
        EXPECT_FALSE(std::filesystem::exists(CPrintSettings::default_path()));
        EXPECT_EQ(s.measures_per_line, 4);
        EXPECT_EQ(s.hash_mark_type, 4);
        // The typed range 1 to 10 came through the reset, stored from 0 as 0 and 9.
        EXPECT_EQ(s.first_measure, 0);
        EXPECT_EQ(s.last_measure, 9);
        EXPECT_EQ(s.part_name_bk_color, RGB(0x00, 0x69, 0xB3));
        // The control has to show the default too; otherwise OK would read the old number back
        // into the record.
        EXPECT_EQ(d->item<CValueEdit>(PMS_MEASURES_PER_LINE_ID)->get_value(), 4);

        // The range typed as 1 - 10 is stored as 0 and 9; the margins as typed.
        type(d, PMS_FIRST_MEASURE_ID, "1");
        type(d, PMS_LAST_MEASURE_ID, "10");
        d->item<wxTextCtrl>(PMS_TOP_MARGIN_ID)->ChangeValue("0.25");
        d->item<wxTextCtrl>(PMS_BOTTOM_MARGIN_ID)->ChangeValue("none");
        tick(d, PMS_PAGE_NUMBER_ON_PAGE_1_ID, false);
        press(d, IDCANCEL);
        // The field says 0.25, but the record keeps the default 0.05 that the reset gave it.
        EXPECT_EQ(s.extra_top_margin, 0.05) << "Cancel reads nothing";
        return d->GetReturnCode();
    });
    EXPECT_EQ(prints, 0);

    print([&](CPrintMeasuresSettingsDlg* d) {
        type(d, PMS_FIRST_MEASURE_ID, "1");
        type(d, PMS_LAST_MEASURE_ID, "10");
        d->item<wxTextCtrl>(PMS_TOP_MARGIN_ID)->ChangeValue("0.25");
        d->item<wxTextCtrl>(PMS_BOTTOM_MARGIN_ID)->ChangeValue("none");
        // The record stores the opposite of the box: unticked becomes skip_page_number_on_page_1 =
        // 1.
        tick(d, PMS_PAGE_NUMBER_ON_PAGE_1_ID, false);
        press(d, IDOK);
        return d->GetReturnCode();
    });
    // A fresh record read from the file, so the checks see what OK saved and not what the dialog
    // had in memory.
    CPrintSettings saved;
    saved.load(CPrintSettings::default_path());
    EXPECT_EQ(saved.first_measure, 0);
    EXPECT_EQ(saved.last_measure, 9);
    EXPECT_EQ(saved.extra_top_margin, 0.25);
    // The text "none" typed as the bottom margin is no number and is stored as 0.
    EXPECT_EQ(saved.extra_bottom_margin, 0.0);
    EXPECT_EQ(saved.skip_page_number_on_page_1, 1);
    EXPECT_EQ(packed_text(pdf).find("-1-"), std::string::npos) << "no number on page 1";
}

// The sample's text, in the font it shows, fits the box's room for text: none of it cut.
static void expect_sample_whole(CPrinterFontSettingsDlg* d) {
    auto* sample = d->item<wxTextCtrl>(PRINTER_FONT_SAMPLE_ID);
    int width = 0;
    sample->GetTextExtent(sample->GetValue(), &width, nullptr);
    // The control's size for a given text width includes its borders, so outer widths are compared
    // with each other. It is asked again after each change of style, as bold or another face
    // changes the width.
    EXPECT_LE(sample->GetSizeFromTextSize(width).x, sample->GetSize().x) << sample->GetFont().GetFaceName();
}

TEST_F(PrintMeasures, FontDialogEditsTheRecordAndCancelRestoresIt) {
    CPrintSettings s;
    s.load(CPrintSettings::default_path());
    // The dialog writes through the pointer it is given, so the record has to live until run
    // returns.
    auto edit_font = [](PRINT_FONT* font, const char* caption) {
        CPrinterFontSettingsDlg dlg(wxGetApp().GetTopWindow());
        dlg.m_font = font;
        dlg.m_caption = caption;
        dlg.run();
    };
    wxTEST_DIALOG(
        edit_font(&s.title_font, "Title Font"),
        Answering<CPrinterFontSettingsDlg>([](CPrinterFontSettingsDlg* d) {
            EXPECT_EQ(d->GetTitle(), "Title Font");
            EXPECT_EQ(d->item<CColorComboBox>(PRINTER_FONT_NAME_ID)->get_selected_text(), "Verdana");
            EXPECT_EQ(d->item<wxTextCtrl>(PRINTER_FONT_SIZE_ID)->GetValue(), "36.000");
            EXPECT_EQ(d->item<wxTextCtrl>(PRINTER_FONT_TOP_MARGIN_ID)->GetValue(), "0.000");
            EXPECT_EQ(d->item<wxTextCtrl>(PRINTER_FONT_BOTTOM_MARGIN_ID)->GetValue(), "0.050");
            EXPECT_TRUE(ticked(d, PRINTER_FONT_BOLD_ID));
            EXPECT_TRUE(ticked(d, PRINTER_FONT_ITALIC_ID));
            EXPECT_FALSE(ticked(d, PRINTER_FONT_UNDERLINE_ID));
            EXPECT_EQ(d->item<wxTextCtrl>(PRINTER_FONT_SAMPLE_ID)->GetValue(), "Sample Text");
            // Shown so that the controls have their real sizes when the sample is measured.
            d->Show();
            expect_sample_whole(d);
            gui_test::keep_window_shot(d, "issue-38-printer-font-settings");
            // The two ticks go into the record at once. Cancel therefore has to write the former
            // values back, which is checked after the dialog: bold 1 and underline 0.
            tick(d, PRINTER_FONT_BOLD_ID, false);
            tick(d, PRINTER_FONT_UNDERLINE_ID, true);
            EXPECT_EQ(d->m_font->underline, 1) << "the record follows the dialog";
            expect_sample_whole(d);
            press(d, IDCANCEL);
            return d->GetReturnCode();
        }));
    EXPECT_EQ(s.title_font.bold, 1);
    EXPECT_EQ(s.title_font.underline, 0);

    // A typed size is stored by OK without a sample update.
    wxTEST_DIALOG(
        edit_font(&s.chord_font, ""),
        Answering<CPrinterFontSettingsDlg>([](CPrinterFontSettingsDlg* d) {
            // ChangeValue sends no text event, unlike typing, so the dialog learns of the new size
            // only when OK reads the field.
            d->item<wxTextCtrl>(PRINTER_FONT_SIZE_ID)->ChangeValue("14.5");
            press(d, IDOK);
            return d->GetReturnCode();
        }));
    EXPECT_EQ(s.chord_font.font_point_size, 14.5);
    EXPECT_EQ(s.chord_font.face_name, "Verdana");
}

TEST_F(PrintMeasures, CtrlPPrintsInTheMeasuresWindowOnly) {
    wxUIActionSimulator sim;
    view->canvas()->SetFocus();
    gui_test::pump_until([this] { return wxWindow::FindFocus() == view->canvas(); }, 1000);
    wxMenuBar* bar = g_main_frame->GetMenuBar();
    // The part behind the tab is what wxWidgets makes the shortcut from, so the label shows
    // whether Ctrl+P belongs to Print at the moment.
    EXPECT_EQ(bar->GetLabel(menu_id(cmd::FILE_PRINT)), "&Print...\tCtrl+P");
    auto ctrl_p = [&] {
        sim.Char('p', wxMOD_CONTROL);
        // The simulated key arrives through the event loop, so the dialog opens and the job runs
        // while this waits.
        gui_test::pump_until([&] { return prints == 1; }, 3000);
    };
    wxTEST_DIALOG(ctrl_p(), Answering<CPrintMeasuresSettingsDlg>([](CPrintMeasuresSettingsDlg* d) {
                      press(d, IDOK);
                      return d->GetReturnCode();
                  }));
    EXPECT_EQ(prints, 1);

    // Another window of the song takes the key back for the piano roll.
    wxCommandEvent tracks(wxEVT_MENU, menu_id(cmd::VIEW_TRACKS));
    g_main_frame->ProcessWindowEvent(tracks);
    gui_test::pump_until_idle();
    EXPECT_NE(wxGetApp().get_active_view(), view);
    // Without the part behind the tab, Print is still in the menu but no longer takes the key.
    EXPECT_EQ(bar->GetLabel(menu_id(cmd::FILE_PRINT)), "&Print...");
}
