// The program as a process of its own, on a fresh data root: a desktop log-out
// (SIGTERM) runs the whole exit and writes the exit files in order, also while a box or
// a popup menu is up or a window holds the mouse (asking about the song only when it
// changed), and an unreadable "Settings.ini" is reported at start-up and left byte for
// byte as it was.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CTransportBar.h"
#include "gui/app/view_window_commands.h"
#include "core/base/program_folder.h"
#include "common/test_support.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresToolBar.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksToolBar.h"
#include "gui/tracks/CTracksView.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/controls/CValueSliderCtrl.h"
#include "gui/base/shell_services.h"
#include "core/mixingboard/CBoardElement.h"
#include "core/mixingboard/CBoardElementGroup.h"
#include "core/mixingboard/band_style_mix.h"
#include "core/mixingboard/board_kinds.h"
#include "gui/mixingboard/CMixingBoardWnd.h"
#include "gui/styleeditor/CEditBandStyleFormMix.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "core/song/CSong.h"
#include "program_run.h"

#include <gtest/gtest.h>
#include <wx/aui/tabmdi.h>
#include <wx/eventfilter.h>
#include <wx/uiaction.h>

#include <sys/stat.h>
#include <zlib.h>

using namespace process_test;

namespace {

void put_u32(std::string& s, uint32_t v, bool big_endian) {
    for (int i = 0; i < 4; ++i) s += char(big_endian ? v >> (24 - 8 * i) : v >> (8 * i));
}

// 154 bytes: a 24-bit BMP header declaring 30000 x 30000 pixels, and a few of them.
std::string huge_bmp() {
    std::string b = "BM";
    put_u32(b, 154, false);
    put_u32(b, 0, false);
    put_u32(b, 54, false);
    put_u32(b, 40, false);
    put_u32(b, 30000, false);
    put_u32(b, 30000, false);
    b += std::string("\x01\x00\x18\x00", 4);   // one plane, 24 bits
    b += std::string(24, '\0');
    return b + std::string(100, '\x7f');
}

// A grey PNG of 16000 x 16000 pixels, all black: about 250 kB of file.
std::string huge_png() {
    auto chunk = [](std::string& out, const char* type, const std::string& data) {
        put_u32(out, uint32_t(data.size()), true);
        const std::string body = type + data;
        out += body;
        put_u32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))), true);
    };
    constexpr uint32_t SIDE = 16000;
    std::string header;
    put_u32(header, SIDE, true);
    put_u32(header, SIDE, true);
    header += std::string("\x08\x00\x00\x00\x00", 5);   // 8-bit grey, no interlace
    z_stream z{};
    deflateInit(&z, 9);
    const std::string row(SIDE + 1, '\0');   // filter byte, then the pixels
    std::string packed;
    char buffer[1 << 16];
    for (uint32_t y = 0; y <= SIDE; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        z.avail_in = y < SIDE ? uInt(row.size()) : 0;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, y < SIDE ? Z_NO_FLUSH : Z_FINISH);
            packed.append(buffer, sizeof buffer - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}

}  // namespace

// Pictures in the data root's "Bitmaps/" that declare sizes no transport bar needs (a
// 154-byte BMP of 30000 x 30000 pixels, a small PNG of 16000 x 16000) are refused at
// start before they are decoded, each named in the box, and the program runs on with
// the memory it needs.
TEST(ProgramProcess, PicturesLargerThanTheTransportBarUsesAreRefusedByNameAtStart) {
    ProgramRoot run;
    const fs::path bitmaps = run.root / "Application Data/Bitmaps";
    fs::create_directories(bitmaps);
    const fs::path background = bitmaps / "transport_background_cyan.bmp", font = bitmaps / "transport_led_font_cyan.bmp";
    test::write_file(background, huge_bmp());
    test::write_file(font, huge_png());
    test::write_file(run.config / "Settings.ini", "[MIDI Input Ports]\r\nmidi_input_port_01=Allow No Input\r\n\r\n"
                                                  "[MIDI Output Ports]\r\nmidi_output_port_01=MIDI Mapper\r\n");
    std::vector<std::string> env = run.environment();
    env.push_back("VORBEL_TEST_RUN_PROGRAM=1");
    Program program("/proc/self/exe", env, false);
    const std::string limit = "; a picture here may be at most 8192 x 1024.";
    EXPECT_TRUE(program.wait_for_output("box: Unable to load one or more transport bitmaps.\n\n" + background.string() +
                                            ": the picture is 30000 x 30000 pixels" + limit + "\n" + font.string() +
                                            ": the picture is 16000 x 16000 pixels" + limit + "\n",
                                        30000))
        << program.output();
    ASSERT_TRUE(program.wait_until([&] { return run.running(); }, 20000)) << program.output();
    EXPECT_LT(program.resident_kb(), 600 * 1024);
    program.terminate();
    EXPECT_EQ(program.wait_for_exit(30000), 0);
}

// A button's picture that is an empty file is named once, although the button shows it
// in two looks, and the box says that it is empty.
TEST(ProgramProcess, AnEmptyButtonPictureIsNamedOnceAsEmpty) {
    ProgramRoot run;
    const fs::path bitmaps = run.root / "Application Data/Bitmaps";
    fs::create_directories(bitmaps);
    const fs::path play = bitmaps / "transport_play_up.bmp";
    test::write_file(play, "");
    test::write_file(run.config / "Settings.ini", "[MIDI Input Ports]\r\nmidi_input_port_01=Allow No Input\r\n\r\n"
                                                  "[MIDI Output Ports]\r\nmidi_output_port_01=MIDI Mapper\r\n");
    std::vector<std::string> env = run.environment();
    env.push_back("VORBEL_TEST_RUN_PROGRAM=1");
    Program program("/proc/self/exe", env, false);
    EXPECT_TRUE(program.wait_for_output("box: Unable to load one or more transport bitmaps.\n\n" + play.string() +
                                            ": the file is empty.\n",
                                        30000))
        << program.output();
    ASSERT_TRUE(program.wait_until([&] { return run.running(); }, 20000)) << program.output();
    const std::string said = program.output();
    std::size_t named = 0;
    for (std::size_t at = said.find(play.string()); at != std::string::npos; at = said.find(play.string(), at + 1))
        ++named;
    EXPECT_EQ(named, 1u) << said;
    program.terminate();
    EXPECT_EQ(program.wait_for_exit(30000), 0);
}

namespace {

// What the program that a test runs (VORBEL_TEST_RUN_PROGRAM) does on its own while an
// environment variable names it: the filter sees every event meanwhile.
class ProgramTestFilter : public wxEventFilter {
protected:
    explicit ProgramTestFilter(const char* variable) {
        const char* which = std::getenv(variable);
        if (!which || !std::getenv("VORBEL_TEST_RUN_PROGRAM")) return;
        m_which = which;
        wxEvtHandler::AddFilter(this);
    }
    ~ProgramTestFilter() override {
        if (!m_which.empty()) wxEvtHandler::RemoveFilter(this);
    }
    // The active song once the main window shows its windows, else null.
    static CVorbelDoc* song_with_windows_up() {
        CMainApp& app = wxGetApp();
        CVorbelDoc* doc = app.main_frame() && app.main_frame()->IsShown() ? app.get_active_document() : nullptr;
        auto* tracks = doc ? dynamic_cast<CTracksView*>(doc->find_tracks_view()) : nullptr;
        return tracks && tracks->song_windows_opened() ? doc : nullptr;
    }
    std::string m_which;   // the variable's value
};

// VORBEL_TEST_OPEN_POPUP names a popup menu that a real click opens once the first song's
// windows are up: "chord sheet", "transport bar", "mute menu" or "snap menu", with
// ",changed" the song changed first. "popup up in <pid>" is printed while the menu shows.
// A click that opened no menu (on a busy display it can reach a window that is still
// being placed) is made again.
class PopupOpener : public ProgramTestFilter {
public:
    PopupOpener() : ProgramTestFilter("VORBEL_TEST_OPEN_POPUP") {}
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_MENU_OPEN && static_cast<wxMenuEvent&>(event).IsPopup()) {
            m_popup_up = true;
            std::printf("popup up in %d\n", int(getpid()));
            std::fflush(stdout);
        }
        if (!m_opening && event.GetEventType() == wxEVT_IDLE && song_windows_up()) {
            m_opening = true;
            wxTheApp->CallAfter([this] {
                m_clicks = std::make_unique<wxTimer>();
                m_clicks->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
                    if (m_popup_up) return;
                    open();
                    m_clicks->StartOnce(RETRY_MS);
                });
                m_clicks->StartOnce(500);
            });
        }
        return Event_Skip;
    }

private:
    static CVorbelDoc* song() {
        CMainApp& app = wxGetApp();
        return app.main_frame() && app.main_frame()->IsShown() ? app.get_active_document() : nullptr;
    }
    static bool song_windows_up() {
        CVorbelDoc* doc = song();
        auto* tracks = doc ? dynamic_cast<CTracksView*>(doc->find_tracks_view()) : nullptr;
        return tracks && tracks->song_windows_opened() && find_song_view(doc, wxGetApp().m_measures_template);
    }
    static void click(wxWindow* window, wxPoint at, int button = wxMOUSE_BTN_LEFT) {
        wxUIActionSimulator sim;
        sim.MouseMove(window->ClientToScreen(at));
        gui_test::pump_events(50);
        sim.MouseClick(button);
    }
    static wxPoint middle(wxWindow* window) { return wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2); }
    void open() {
        CVorbelDoc* doc = song();
        if (!doc) return;
        if (m_which.find(",changed") != std::string::npos) doc->Modify(true);
        auto* measures = dynamic_cast<CMeasuresView*>(find_song_view(doc, wxGetApp().m_measures_template));
        auto* tracks = dynamic_cast<CTracksView*>(doc->find_tracks_view());
        std::printf("opening %s\n", m_which.c_str());
        std::fflush(stdout);
        if (m_which.rfind("chord sheet", 0) == 0) {
            click(measures->canvas(), middle(measures->canvas()), wxMOUSE_BTN_RIGHT);
        } else if (m_which.rfind("transport bar", 0) == 0) {
            click(g_transport_bar, wxPoint(g_transport_bar->GetClientSize().x * 4 / 5, 10), wxMOUSE_BTN_RIGHT);
        } else if (m_which.rfind("mute menu", 0) == 0) {
            static_cast<wxAuiMDIChildFrame*>(tracks->GetFrame())->Activate();
            gui_test::pump_events(100);
            wxWindow* mute = find_tracks_tool_bar(tracks->GetFrame())->button(MUTE_MENU_ID);
            click(mute, middle(mute));
        } else if (m_which.rfind("snap menu", 0) == 0) {
            wxWindow* snap = measures->toolbar()->button(CMeasuresToolBar::SNAP_ID);
            click(snap, middle(snap));
        }
    }
    static constexpr int MUTE_MENU_ID = 2890;
    // A menu shows while its click is handled: a click still without one this long after
    // went to no window.
    static constexpr int RETRY_MS = 3000;
    bool m_opening = false;
    bool m_popup_up = false;
    std::unique_ptr<wxTimer> m_clicks;
};
PopupOpener g_popup_opener;

// VORBEL_TEST_HOLD_CAPTURE names a window whose drag a press of the display's mouse
// starts, the button held, once the first song's windows are up: "chord sheet" or "tracks
// grid"; the song is changed first. "capture held in <pid>" is printed once the window
// holds the mouse; with ",closed" its song window is closed then (the button still down)
// and "closed in <pid>" printed. A press that reached no window (one still being placed)
// is made again.
class CaptureHolder : public ProgramTestFilter {
public:
    CaptureHolder() : ProgramTestFilter("VORBEL_TEST_HOLD_CAPTURE") {}
    int FilterEvent(wxEvent& event) override {
        if (m_started || event.GetEventType() != wxEVT_IDLE) return Event_Skip;
        CVorbelDoc* doc = song_with_windows_up();
        auto* tracks = doc ? dynamic_cast<CTracksView*>(doc->find_tracks_view()) : nullptr;
        auto* measures = doc ? dynamic_cast<CMeasuresView*>(find_song_view(doc, wxGetApp().m_measures_template)) : nullptr;
        if (!tracks || !measures) return Event_Skip;
        m_started = true;
        wxView* view = m_which.rfind("chord sheet", 0) == 0 ? static_cast<wxView*>(measures) : tracks;
        wxWindow* target = view == measures ? static_cast<wxWindow*>(measures->canvas()) : tracks->grid();
        wxTheApp->CallAfter([this, doc, view, target] {
            doc->Modify(true);
            m_timer = std::make_unique<wxTimer>();
            m_timer->Bind(wxEVT_TIMER, [this, view, target](wxTimerEvent&) { press(view, target); });
            m_timer->Start(PRESS_MS);
        });
        return Event_Skip;
    }

private:
    static void say(const char* what) {
        std::printf("%s in %d\n", what, int(getpid()));
        std::fflush(stdout);
    }
    void press(wxView* view, wxWindow* target) {
        if (wxWindow::GetCapture()) {
            m_timer->Stop();
            say("capture held");
            if (m_which.find(",closed") == std::string::npos) return;
            view->GetFrame()->Close();
            wxTheApp->CallAfter([] { say("closed"); });
            return;
        }
        wxUIActionSimulator sim;
        if (m_down) sim.MouseUp();
        sim.MouseMove(target->ClientToScreen(wxPoint(target->GetClientSize().x / 2, target->GetClientSize().y / 3)));
        sim.MouseDown();
        m_down = true;
    }
    // A press is handled within this; one without a capture by then reached no window.
    static constexpr int PRESS_MS = 1000;
    bool m_started = false, m_down = false;
    std::unique_ptr<wxTimer> m_timer;
};
CaptureHolder g_capture_holder;

// VORBEL_TEST_HOLD_FADER names a Level fader that a press of the display's mouse takes
// and holds, not moving, once the first song's windows are up: "mixer" (the band style's
// mixer page in the style editor, the first musician's fader, pressed on its thumb) or
// "tracks" (the first track's Level cell, held until its popup fader comes). "fader held
// in <pid>: modified=<0|1>" is printed once the fader holds the mouse. A press that
// reached no window (one still being placed) is made again.
class FaderHolder : public ProgramTestFilter {
public:
    FaderHolder() : ProgramTestFilter("VORBEL_TEST_HOLD_FADER") {}
    int FilterEvent(wxEvent& event) override {
        if (m_started || event.GetEventType() != wxEVT_IDLE) return Event_Skip;
        CVorbelDoc* doc = song_with_windows_up();
        if (!doc) return Event_Skip;
        m_started = true;
        wxTheApp->CallAfter([this, doc] {
            if (m_which.rfind("mixer", 0) == 0) shell_services().open_style_editor(doc, 0, false);
            m_timer = std::make_unique<wxTimer>();
            m_timer->Bind(wxEVT_TIMER, [this, doc](wxTimerEvent&) { press(doc); });
            m_timer->Start(PRESS_MS);
        });
        return Event_Skip;
    }

private:
    // The first musician's Level fader on the mixer page, in screen coordinates of its
    // thumb; the page is brought up first.
    static wxWindow* mixer_fader(CVorbelDoc* doc, wxPoint& at) {
        CSongTreeView* view = nullptr;
        for (wxView* v : doc->GetViewsVector())
            if (auto* found = dynamic_cast<CSongTreeView*>(v)) view = found;
        const ISR_SONG& store = *doc->song().m_isr_song;
        if (!view || view->rebuild_count() == 0 || store.band_styles.empty() || store.band_styles[0].musicians.empty())
            return nullptr;
        auto* frame = static_cast<wxAuiMDIChildFrame*>(view->GetFrame());
        if (frame->GetMDIParentFrame()->GetActiveChild() != frame) {
            frame->Activate();
            return nullptr;
        }
        auto* page = dynamic_cast<CEditBandStyleFormMix*>(view->page());
        if (!page || page->path().lpband_style != &store.band_styles[0]) {
            view->pages().band_style = BAND_STYLE_PAGE_MIX;
            view->select_item_by_id(store.band_styles[0].id, false);
            return nullptr;
        }
        CMixingBoardWnd* board = page->board();
        CBoardElementGroup& strip = *board->get_group(0);
        for (int i = 0; i < strip.element_count(); ++i) {
            CBoardElement& e = *strip.get_element(i);
            if (e.m_index != MIX_LEVEL_FADER) continue;
            const RECT thumb = fader_thumb_rect(e);
            at = board->ClientToScreen(wxPoint(e.m_board_rect.left + (thumb.left + thumb.right) / 2,
                                               e.m_board_rect.top + (thumb.top + thumb.bottom) / 2));
            return board;
        }
        return nullptr;
    }
    // The first track's Level cell, in screen coordinates of its middle.
    static wxWindow* tracks_level(CVorbelDoc* doc, wxPoint& at) {
        auto* tracks = dynamic_cast<CTracksView*>(doc->find_tracks_view());
        CTracksGrid* grid = tracks ? tracks->grid() : nullptr;
        if (!grid) return nullptr;
        for (int c = 0; c < grid->column_count(); ++c) {
            if (grid->columns()[std::size_t(c)].type != TRACK_LEVEL) continue;
            wxRect rect;
            grid->get_cell_rect(rect, 0, c);
            at = grid->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
            return grid;
        }
        return nullptr;
    }
    void press(CVorbelDoc* doc) {
        wxWindow* held = wxWindow::GetCapture();
        // The press reached a window whose fader is still on its way (a busy machine):
        // another press would end it.
        if (m_down && !held && wxWindow::FindWindowById(VALUE_SLIDER_ID)) return;
        if (held && !(m_which.rfind("mixer", 0) == 0 ? dynamic_cast<CMixingBoardWnd*>(held) != nullptr
                                                     : held->GetId() == VALUE_SLIDER_ID))
            return;
        if (held) {
            if (m_which.find(",moved") != std::string::npos && !m_moved) {
                m_moved = true;
                wxUIActionSimulator().MouseMove(wxGetMousePosition() + wxPoint(0, -20));
                return;
            }
            m_timer->Stop();
            std::printf("fader held in %d: modified=%d\n", int(getpid()), int(doc->IsModified()));
            std::fflush(stdout);
            return;
        }
        wxUIActionSimulator sim;
        if (m_down) {
            sim.MouseUp();
            m_down = false;
        }
        wxPoint at;
        if (!(m_which.rfind("mixer", 0) == 0 ? mixer_fader(doc, at) : tracks_level(doc, at))) return;
        sim.MouseMove(at);
        sim.MouseDown();
        m_down = true;
    }
    // A press is handled, and a popup fader up, within this; one without the fader
    // holding the mouse by then reached no window.
    static constexpr int PRESS_MS = 1000;
    bool m_started = false, m_down = false, m_moved = false;
    std::unique_ptr<wxTimer> m_timer;
};
FaderHolder g_fader_holder;

// In the program that a test runs, VORBEL_TEST_REPORT_FIRST_START makes it say how its
// first start looks once the desktop has placed the main window: "welcome box:
// active=<0|1>" while the welcome box is up (then a real click on its OK), and "tiled:
// tracks=<height> measures=<height> of=<notebook height>" once the song's two windows are
// tiled and the main window has its final size, then "reported"; "pid <id>" first. With VORBEL_SCREENSHOT_DIR both moments are
// kept as pictures.
class FirstStartReport {
public:
    FirstStartReport() {
        if (!std::getenv("VORBEL_TEST_REPORT_FIRST_START") || !std::getenv("VORBEL_TEST_RUN_PROGRAM")) return;
        // wx is not up yet: the first idle time starts the look-out.
        m_start = std::make_unique<StartWhenIdle>([this] {
            say("pid " + std::to_string(getpid()));
            m_timer = std::make_unique<wxTimer>();
            m_timer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { look(); });
            m_timer->Start(100);
        });
    }

private:
    // Runs once at the first idle event of the program.
    struct StartWhenIdle : wxEventFilter {
        explicit StartWhenIdle(std::function<void()> start) : start(std::move(start)) { wxEvtHandler::AddFilter(this); }
        ~StartWhenIdle() override {
            if (start) wxEvtHandler::RemoveFilter(this);
        }
        int FilterEvent(wxEvent& event) override {
            if (start && event.GetEventType() == wxEVT_IDLE) {
                wxEvtHandler::RemoveFilter(this);
                std::exchange(start, nullptr)();
            }
            return Event_Skip;
        }
        std::function<void()> start;
    };

    static void say(const std::string& text) {
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
    }
    static wxDialog* welcome_box() {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal() && d->GetTitle() == "Welcome to VORBEL!") return d;
        return nullptr;
    }
    // The song's tracks and measures windows in panes of their own, or nulls.
    static std::pair<wxWindow*, wxWindow*> tiled_windows() {
        CVorbelDoc* doc = wxGetApp().get_active_document();
        wxView* tracks = doc ? doc->find_tracks_view() : nullptr;
        wxView* measures = doc ? find_song_view(doc, wxGetApp().m_measures_template) : nullptr;
        if (!tracks || !measures) return {};
        wxAuiNotebook* notebook = wxGetApp().main_frame()->GetNotebook();
        wxAuiTabCtrl *upper = nullptr, *lower = nullptr;
        int index = -1;
        if (!notebook->FindTab(tracks->GetFrame(), &upper, &index) ||
            !notebook->FindTab(measures->GetFrame(), &lower, &index) || upper == lower)
            return {};
        return {tracks->GetFrame(), measures->GetFrame()};
    }
    void look() {
        CMainFrame* frame = wxGetApp().main_frame();
        if (!frame || !frame->IsShown()) return;
        if (wxDialog* box = welcome_box()) {
            if (m_box_seen_at == 0) m_box_seen_at = wxGetLocalTimeMillis();
            if (wxGetLocalTimeMillis() - m_box_seen_at < 1500 || m_box_answered) return;   // as the user sees it
            m_box_answered = true;
            say("welcome box: active=" + std::to_string(box->IsActive()));
            gui_test::keep_window_shot(frame, "issue-75-first-start-welcome");
            wxWindow* ok = box->FindWindow(wxID_OK);
            wxUIActionSimulator sim;
            sim.MouseMove(ok->GetScreenRect().GetPosition() + wxPoint(ok->GetSize().x / 2, ok->GetSize().y / 2));
            sim.MouseClick();
            return;
        }
        const auto [tracks, measures] = tiled_windows();
        if (!tracks) return;
        // At its final size: maximised where a window manager runs (on a busy machine its
        // maximise lands seconds after the tile), then as it stays.
        const char* wm = std::getenv("VORBEL_TEST_WM");
        if (wm && std::string(wm) != "none" && !frame->IsMaximized()) return;
        const wxSize sizes(tracks->GetSize().y, measures->GetSize().y);
        if (sizes != m_tiled_sizes) {
            m_tiled_sizes = sizes;
            m_tiled_seen_at = wxGetLocalTimeMillis();
        }
        if (wxGetLocalTimeMillis() - m_tiled_seen_at < 1500) return;   // settled
        m_timer->Stop();
        say("tiled: tracks=" + std::to_string(tracks->GetSize().y) + " measures=" + std::to_string(measures->GetSize().y) +
            " of=" + std::to_string(frame->GetNotebook()->GetClientSize().y));
        gui_test::keep_window_shot(frame, "issue-75-first-start-tiled");
        say("reported");
    }
    std::unique_ptr<StartWhenIdle> m_start;
    std::unique_ptr<wxTimer> m_timer;
    wxLongLong m_box_seen_at = 0, m_tiled_seen_at = 0;
    wxSize m_tiled_sizes;   // the two windows' heights when last looked at
    bool m_box_answered = false;
};
FirstStartReport g_first_start_report;

// The environment of this program run as the program in the run's data root, whose
// settings ask nothing at start, with the test's own variables.
std::vector<std::string> quiet_program_env(const ProgramRoot& run, std::initializer_list<std::string> own) {
    run.write_quiet_settings();
    std::vector<std::string> env = run.environment();
    env.push_back("VORBEL_TEST_RUN_PROGRAM=1");
    env.insert(env.end(), own);
    return env;
}

}  // namespace

// A log-out while a context menu or a tool bar's drop-down menu is up: the menu ends,
// then the exit runs whole, asking about a changed song as it always does.
TEST(ProgramProcess, ALogOutWhileAPopupMenuIsUpEndsTheMenuThenRunsTheWholeExit) {
    for (const std::string popup : {"chord sheet", "transport bar", "mute menu", "snap menu", "chord sheet,changed"}) {
        SCOPED_TRACE(popup);
        ProgramRoot run;
        run.write_quiet_settings();
        std::vector<std::string> env = run.environment();
        env.push_back("VORBEL_TEST_RUN_PROGRAM=1");
        env.push_back("VORBEL_TEST_OPEN_POPUP=" + popup);
        Program program(own_display_script(), env, false, {this_program()});
        const int pid = program.wait_for_number_after("popup up in ", 30000);
        ASSERT_GT(pid, 0) << program.output();
        kill(pid, SIGTERM);
        if (popup.find(",changed") != std::string::npos) {
            // The question comes once the menu is gone; this run's answer keeps the song.
            EXPECT_TRUE(program.wait_for_output("box: Do you want to save changes to New Song 1?", 10000))
                << program.output();
            continue;
        }
        ASSERT_EQ(program.wait_for_exit(15000), 0) << program.output();
        EXPECT_NE(test::read_file(run.config / "Settings.ini").find("first_time_run=0\r\n"), std::string::npos);
        EXPECT_TRUE(fs::exists(run.devices / "portchan.bin"));
        EXPECT_FALSE(run.running());
    }
}

// A log-out while a window of a changed song holds the mouse in a drag, the button still
// down, or after the window that held it closed: the question about the song comes, and
// after its No the exit runs whole.
TEST(ProgramProcess, ALogOutWhileAWindowHoldsTheMouseAsksAboutTheSongAndRunsTheWholeExit) {
    for (const std::string holder : {"chord sheet", "tracks grid", "chord sheet,closed"}) {
        SCOPED_TRACE(holder);
        ProgramRoot run;
        Program program(own_display_script(),
                        quiet_program_env(run, {"VORBEL_TEST_HOLD_CAPTURE=" + holder, "VORBEL_TEST_BOX_ANSWER=no"}),
                        false, {this_program()});
        const bool closed = holder.find(",closed") != std::string::npos;
        const int pid = program.wait_for_number_after(closed ? "closed in " : "capture held in ", 30000);
        ASSERT_GT(pid, 0) << program.output();
        kill(pid, SIGTERM);
        EXPECT_TRUE(program.wait_for_output("box: Do you want to save changes to New Song 1?", 10000)) << program.output();
        ASSERT_EQ(program.wait_for_exit(15000), 0) << program.output();
        EXPECT_NE(test::read_file(run.config / "Settings.ini").find("first_time_run=0\r\n"), std::string::npos);
        EXPECT_TRUE(fs::exists(run.devices / "portchan.bin"));
        EXPECT_FALSE(run.running());
    }
}

// A log-out while a Level fader is pressed and held without moving, on the mixer and in
// the tracks window: the song did not change, and the exit asks nothing. Held after a
// move, the tracks window's fader ends first: the song changed, and the exit asks.
TEST(ProgramProcess, ALogOutWhileALevelFaderIsHeldAsksOnlyAboutAChange) {
    for (const std::string fader : {"mixer", "tracks", "tracks,moved"}) {
        SCOPED_TRACE(fader);
        const bool moved = fader.find(",moved") != std::string::npos;
        ProgramRoot run;
        Program program(own_display_script(),
                        quiet_program_env(run, {"VORBEL_TEST_HOLD_FADER=" + fader, "VORBEL_TEST_BOX_ANSWER=no"}),
                        false, {this_program()});
        const int pid = program.wait_for_number_after("fader held in ", 40000);
        ASSERT_GT(pid, 0) << program.output();
        EXPECT_TRUE(program.wait_for_output(": modified=" + std::string(moved ? "1" : "0"), 1000)) << program.output();
        kill(pid, SIGTERM);
        if (moved) {
            EXPECT_TRUE(program.wait_for_output("box: Do you want to save changes to New Song 1?", 10000))
                << program.output();
        }
        ASSERT_EQ(program.wait_for_exit(15000), 0) << program.output();
        if (!moved) {
            EXPECT_FALSE(program.wait_for_output("box: ", 1000)) << program.output();   // read to its end
        }
        EXPECT_FALSE(run.running());
    }
}

// A first start on a desktop: the welcome box comes up over the maximised main window
// with the keyboard, and the song's tracks and chord sheet windows are tiled at half
// the main window's height each once the window manager has maximised it (with the
// welcome message off too, where nothing waits for the box).
TEST(ProgramProcess, AFirstStartShowsTheWelcomeBoxOnTopAndTilesTheMaximisedWindow) {
    for (const bool welcome : {true, false}) {
        SCOPED_TRACE(welcome ? "welcome box" : "welcome message off");
        ProgramRoot run;
        test::write_file(run.config / "Settings.ini",
                         "[MIDI Input Ports]\r\nmidi_input_port_01=Allow No Input\r\n\r\n[MIDI Output Ports]\r\n"
                         "midi_output_port_01=MIDI Mapper\r\n\r\n[Don't Show]\r\ndont_show_welcome_message=" +
                             std::string(welcome ? "0" : "1") + "\r\n");
        std::vector<std::string> env = run.environment();
        env.push_back("VORBEL_TEST_RUN_PROGRAM=1");
        env.push_back("VORBEL_TEST_REAL_BOXES=keep");
        env.push_back("VORBEL_TEST_REPORT_FIRST_START=1");
        if (!welcome) env.push_back("VORBEL_SCREENSHOT_DIR=");   // the pictures are of the first case
        Program program(own_display_script(), env, false, {this_program()});
        const int pid = program.wait_for_number_after("pid ", 30000);
        ASSERT_GT(pid, 0) << program.output();
        ASSERT_TRUE(program.wait_for_output("reported", 30000)) << program.output();
        if (welcome) { EXPECT_NE(program.output().find("welcome box: active=1"), std::string::npos) << program.output(); }
        const size_t at = program.output().find("tiled: ");
        int tracks = 0, measures = 0, of = 0;
        ASSERT_EQ(std::sscanf(program.output().c_str() + at, "tiled: tracks=%d measures=%d of=%d", &tracks, &measures, &of), 3);
        std::printf("tiled: tracks=%d measures=%d of=%d\n", tracks, measures, of);
        EXPECT_NEAR(tracks, of / 2, of / 8) << program.output();
        EXPECT_NEAR(measures, of / 2, of / 8) << program.output();
        kill(pid, SIGTERM);
        EXPECT_EQ(program.wait_for_exit(15000), 0) << program.output();
    }
}

// A Standard MIDI File named on the command line opens (and so joins the recent files).
TEST(ProgramProcess, SigtermClosesTheWindowAndRunsTheWholeExit) {
    ProgramRoot run;
    const fs::path tune = run.dir / "tune.mid";
    test::write_file(tune, std::string("MThd\0\0\0\x06\0\x01\0\x01\0\x78", 14) +
                               std::string("MTrk\0\0\0\x0c\0\x90\x3c\x40\x78\x80\x3c\x40\0\xff\x2f\0", 20));
    // Ports chosen already, so that no question about them holds the start.
    test::write_file(run.config / "Settings.ini", "[MIDI Input Ports]\r\nmidi_input_port_01=Allow No Input\r\n\r\n"
                                                  "[MIDI Output Ports]\r\nmidi_output_port_01=MIDI Mapper\r\n");
    gui_test::FileWrites writes({run.config.string(), run.devices.string()});
    Program program(get_program_folder() + "vorbel", run.environment(), false, {tune.string()});
    ASSERT_TRUE(program.wait_until([&] { return run.running(); }, 20000)) << program.output();
    program.terminate();
    EXPECT_EQ(program.wait_for_exit(30000), 0);
    const std::vector<std::string> expected = {"Track Layouts.cfg", "Event List Layouts.cfg", "Settings.ini",
                                               "devices.ini", "stypatch.ini", "portchan.bin"};
    std::vector<std::string> exit_files = writes.order();   // the start-up seeds other files too
    std::erase_if(exit_files, [&](const std::string& f) { return std::find(expected.begin(), expected.end(), f) == expected.end(); });
    EXPECT_EQ(exit_files, expected);
    // A first start: the settings say so for the next one.
    EXPECT_NE(test::read_file(run.config / "Settings.ini").find("first_time_run=0\r\n"), std::string::npos);
    EXPECT_EQ(fs::file_size(run.devices / "portchan.bin"), 34304u);
    EXPECT_FALSE(run.running());
    EXPECT_NE(test::read_file(run.dir / "config/Halvern/registry.ini").find("File1=" + tune.string()), std::string::npos);
}

TEST(ProgramProcess, AnUnreadableSettingsFileIsReportedAndNeverReplaced) {
    ProgramRoot run;
    const fs::path settings = run.config / "Settings.ini";
    const std::string mine = "[Global Settings]\r\nfirst_time_run=0\r\n\r\n[Song]\r\nsong_default_filename=Mine\r\n";
    test::write_file(settings, mine);
    fs::permissions(settings, fs::perms::none);

    // The test program itself runs as the program, answering its boxes and printing them.
    std::vector<std::string> env = run.environment();
    env.push_back("VORBEL_TEST_RUN_PROGRAM=1");
    Program program("/proc/self/exe", env, geteuid() == 0);
    const bool told = program.wait_for_output("box: Unable to load " + settings.string(), 20000);
    if (!told && program.wait_for_exit(0) == 77) GTEST_SKIP() << "cannot run without reading every file";
    ASSERT_TRUE(told) << program.output();
    EXPECT_TRUE(program.wait_for_output("Permission denied", 1000)) << program.output();
    ASSERT_TRUE(program.wait_until([&] { return run.running(); }, 20000));
    program.terminate();
    EXPECT_EQ(program.wait_for_exit(30000), 0);

    fs::permissions(settings, fs::perms::owner_read);
    EXPECT_EQ(test::read_file(settings), mine);
    EXPECT_EQ(fs::status(settings).permissions(), fs::perms::owner_read);
    // The rest of the exit went on as usual.
    EXPECT_TRUE(fs::exists(run.devices / "portchan.bin"));
}

// A first start asks for the MIDI ports; a start whose saved ports are chosen asks
// nothing, and reports the one that is gone in the MIDI Device Errors dialog.
TEST(ProgramProcess, AFirstStartAsksForTheMidiPortsAndAGoneOneIsReported) {
    const std::string question = "box: You must select your MIDI devices before VORBEL can play and record music.";
    const std::string errors = "box: VORBEL Rozavediradi - MIDI Device Errors";
    for (const bool first : {true, false}) {
        ProgramRoot run;
        if (!first)
            test::write_file(run.config / "Settings.ini",
                             "[MIDI Input Ports]\r\nmidi_input_port_01=Loopback 1\r\n\r\n[MIDI Output Ports]\r\n"
                             "midi_output_port_01=Loopback 1\r\nmidi_output_port_02=Gone Synth\r\n");
        std::vector<std::string> env = run.environment();
        env.push_back("VORBEL_TEST_RUN_PROGRAM=1");
        Program program("/proc/self/exe", env, false);
        EXPECT_TRUE(program.wait_for_output(first ? question : errors, 20000)) << program.output();
        ASSERT_TRUE(program.wait_until([&] { return run.running(); }, 20000));
        program.terminate();
        EXPECT_EQ(program.wait_for_exit(30000), 0);
        program.wait_for_output("\n\n\n", 2000);   // the rest of its output, up to the end
        EXPECT_EQ(program.output().find(first ? errors : question), std::string::npos) << program.output();
    }
}

// A log-out or a closed window while a box runs (the welcome box of a first start, the
// error box about a broken file named on the command line, the MIDI Device Errors
// dialog before the main window): the box ends as its Cancel or only button would, and
// the exit runs whole.
TEST(ProgramProcess, AClosedWindowOrALogOutWhileABoxRunsEndsTheBoxAndRunsTheWholeExit) {
    const std::string ports = "[MIDI Input Ports]\r\nmidi_input_port_01=Allow No Input\r\n\r\n[MIDI Output Ports]\r\n"
                              "midi_output_port_01=MIDI Mapper\r\n";
    const std::string gone_port = "[MIDI Input Ports]\r\nmidi_input_port_01=Loopback 1\r\n\r\n[MIDI Output Ports]\r\n"
                                  "midi_output_port_01=Loopback 1\r\nmidi_output_port_02=Gone Synth\r\n";
    struct CASE {
        std::string box;
        const std::string& settings;
        bool broken_file;
        std::string close;   // "sigterm", or the window the program closes itself
    };
    const CASE cases[] = {
        {"Welcome to VORBEL!", ports, false, "sigterm"},
        {"Welcome to VORBEL!", ports, false, "main"},
        {"Welcome to VORBEL!", ports, false, "song"},
        {"broken.mid", ports, true, "sigterm"},
        {"broken.mid", ports, true, "main"},
        {"VORBEL Rozavediradi - MIDI Device Errors", gone_port, false, "sigterm"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.box + ", " + c.close);
        ProgramRoot run;
        test::write_file(run.config / "Settings.ini", c.settings);
        std::vector<std::string> args;
        if (c.broken_file) {
            test::write_file(run.dir / "broken.mid", "MThd\x01\x02");
            args.push_back((run.dir / "broken.mid").string());
        }
        std::vector<std::string> env = run.environment();
        env.push_back("VORBEL_TEST_RUN_PROGRAM=1");
        env.push_back("VORBEL_TEST_REAL_BOXES=" + c.close);
        Program program("/proc/self/exe", env, false, args);
        ASSERT_TRUE(program.wait_for_output("box: ", 20000)) << program.output();
        ASSERT_TRUE(program.wait_for_output(c.box, 2000)) << program.output();
        if (c.close != "sigterm") {
            ASSERT_TRUE(program.wait_for_output("closing: " + c.close, 5000)) << program.output();
            // The song's window goes, the program stays until the log-out.
            if (c.close == "song") { EXPECT_EQ(program.wait_for_exit(0), -1); }
        }
        if (c.close != "main") program.terminate();
        EXPECT_EQ(program.wait_for_exit(30000), 0) << program.output();
        const std::string saved = test::read_file(run.config / "Settings.ini");
        EXPECT_NE(saved.find("first_time_run=0\r\n"), std::string::npos);
        // The welcome box's ticked "never show again" was not answered: it greets again.
        if (c.box == "Welcome to VORBEL!") {
            EXPECT_NE(saved.find("dont_show_welcome_message=0\r\n"), std::string::npos);
        }
        EXPECT_TRUE(fs::exists(run.devices / "portchan.bin"));
        EXPECT_FALSE(run.running());
    }
}

