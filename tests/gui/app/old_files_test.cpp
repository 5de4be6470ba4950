// The tools for files of the earlier generations, fired from the Styles menu as a user
// does: the style library conversions with their progress window and the Overwrite?
// question, and the migration dialog of the previous version's files.
#include "gui/app/CMainFrame.h"
#include "gui/app/CMigrateDlg.h"
#include "core/base/CFilePath.h"
#include "core/base/CRegistryKey.h"
#include "core/base/data_folders.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "gui/controls/CFolderBrowser.h"
#include "gui/controls/COverwriteDlg.h"
#include "gui/controls/CProgressDlg.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/shared_dialogs.h"
#include "core/fileio/style_files.h"
#include "gui_test_support.h"
#include "core/legacy/COldFormatConverter.h"
#include "legacy/old_song_builder.h"
#include "core/song/CSong.h"
#include "gui/base/CHelpSystem.h"
#include "gui/base/command_ids.h"
#include "gui/base/shell_hooks.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
using namespace oldsong;

namespace {

// A style library: the header, then one entry with a bass composer per name.
std::string library(const std::vector<std::string>& names) {
    std::string out(32, '\0');
    std::memcpy(&out[0], "Vw Beg StyLib", 14);
    std::memcpy(&out[18], "Vw End StyLib", 14);
    uint32_t id = 1;
    for (const std::string& name : names) {
        Bytes entry = band_record(id++, 1);
        put_str(entry, 292, name.substr(0, 32));
        append(entry, composer_record(3, 0, "Fingered Bass"));
        out.append(entry.begin(), entry.end());
    }
    return out;
}

// Chooses the item of the Styles menu with the keyboard, as a user does: Alt+Y opens
// the menu with its first item highlighted, Down moves to the item, Enter chooses it.
void choose_styles_item(int command) {
    gui_test::activate(g_main_frame);
    wxMenuBar* bar = g_main_frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    wxMenu* styles = bar->GetMenu(static_cast<size_t>(bar->FindMenu("Styles")));
    ASSERT_NE(styles, nullptr);
    // Bound once for the program: unbinding from inside a test, which runs within one
    // of the frame's own handlers, upsets the frame's handler table.
    static wxMenu* s_watched = nullptr;
    static bool s_opened = false;
    static const bool bound = [] {
        g_main_frame->Bind(wxEVT_MENU_OPEN, [](wxMenuEvent& e) {
            if (e.GetMenu() == s_watched) s_opened = true;
            e.Skip();
        });
        return true;
    }();
    (void)bound;
    s_watched = styles;
    s_opened = false;
    bool done = false, enabled = false;
    // The keys go once the menu has been up a moment (it takes its grab after it opens).
    wxLongLong opened_at = 0;
    gui_test::WhenReady choose(
        [&] {
            if (s_opened && opened_at == 0) opened_at = wxGetLocalTimeMillis();
            return opened_at != 0 && wxGetLocalTimeMillis() - opened_at >= 300;
        },
        [&] {
            wxUIActionSimulator sim;
            int downs = 0;
            for (wxMenuItem* item : styles->GetMenuItems()) {
                if (item->IsSeparator() || !item->IsEnabled()) continue;
                if (item->GetId() == menu_id(command)) {
                    enabled = true;
                    break;
                }
                ++downs;
            }
            if (enabled) {
                for (int i = 0; i < downs; ++i) sim.Char(WXK_DOWN);
                sim.Char(WXK_RETURN);
            } else {
                sim.Char(WXK_ESCAPE);
            }
            done = true;
        });
    gui_test::act_until([] { wxUIActionSimulator().Char('y', wxMOD_ALT); }, [&] { return s_opened; }, 4000);
    gui_test::pump_until([&] { return done; }, 4000);
    gui_test::pump_until_idle();
    EXPECT_TRUE(s_opened) << "Alt+Y";
    EXPECT_TRUE(enabled) << command;
}

std::vector<std::string> files_in(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The name of the band style the file holds, or "?" when it does not load.
std::string band_style_in(const fs::path& file) {
    CSong song;
    if (load_band_style_file(song, file.string()) != 0 || song.m_isr_song->band_style_count() != 1) return "?";
    return song.m_isr_song->band_styles[0].name;
}

wxDialog* progress_window() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsShown() && d->FindWindow(PROGRESS_BAR_ID)) return d;
    return nullptr;
}

template <class DLG>
void press(DLG* dlg, int id) {
    dlg->template item<CShadedButton>(id)->click();
}

// Presses one button of the Overwrite? question; the picture of the first showing is kept.
class OverwriteButton : public wxExpectModalBase<COverwriteDlg> {
public:
    OverwriteButton(int button, std::string* prompt = nullptr) : m_button(button), m_prompt(prompt) {}

protected:
    int OnInvoked(COverwriteDlg* dlg) const override {
        if (m_prompt) *m_prompt = dlg->item<wxStaticText>(OVERWRITE_PROMPT_ID)->GetLabel().utf8_string();
        press(dlg, m_button);
        return dlg->GetReturnCode();
    }

private:
    int m_button;
    std::string* m_prompt;
};

class OldFiles : public ::testing::Test {
protected:
    test::TempDir dir;
    gui_test::Choosers choose;
    fs::path out;

    void SetUp() override {
        out = dir / "out";
        fs::create_directories(out);
        choose.file = (dir / "styles.slb").string();
        choose.folder = out.string();
    }
    void write_library(const std::vector<std::string>& names) { test::write_file(choose.file, library(names)); }
};

}  // namespace

TEST_F(OldFiles, ConvertBandStyleLibraryFromTheStylesMenu) {
    write_library({"Alpha", "", "Beta"});
    const std::string proposed = g_settings_values.band_style_path + "Converted Styles";
    std::error_code ec;
    fs::remove_all(proposed, ec);
    test::BoxRecorder boxes;
    choose_styles_item(cmd::CONVERT_BAND_STYLE_LIBRARY);
    ASSERT_TRUE(gui_test::pump_until([&] { return files_in(out).size() == 3; }, 10000));
    for (const auto& box : boxes.boxes) ADD_FAILURE() << box.text;
    // The nameless style is written under a visible name; every file loads.
    EXPECT_EQ(files_in(out), (std::vector<std::string>{"Alpha.bsty", "Beta.bsty", "Untitled Band Style.bsty"}));
    EXPECT_EQ(band_style_in(out / "Alpha.bsty"), "Alpha");
    EXPECT_EQ(band_style_in(out / "Beta.bsty"), "Beta");
    EXPECT_NE(band_style_in(out / "Untitled Band Style.bsty"), "?");
    // The library dialog starts in the home folder with any ".slb"; the folder chooser
    // in the proposed folder, which exists by then.
    ASSERT_FALSE(choose.files_offered.empty());
    EXPECT_EQ(choose.files_offered.back().file_name, "*.slb");
    EXPECT_EQ(choose.files_offered.back().initial_folder, std::string(std::getenv("HOME")));
    ASSERT_FALSE(choose.folders_offered.empty());
    EXPECT_EQ(choose.folders_offered.back(), proposed);
    EXPECT_TRUE(fs::is_directory(proposed));
    EXPECT_EQ(choose.folder_titles.back(), "Choose Output Folder");

    // The drum library goes the same way into ".dsty" files; its dialog starts where the
    // last library was found.
    choose.folder = (dir / "drums").string();
    fs::create_directories(choose.folder);
    choose_styles_item(cmd::CONVERT_DRUM_STYLE_LIBRARY);
    ASSERT_TRUE(gui_test::pump_until([&] { return files_in(choose.folder).size() == 3; }, 10000));
    EXPECT_EQ(files_in(choose.folder),
              (std::vector<std::string>{"Alpha.dsty", "Beta.dsty", "Untitled Band Style.dsty"}));
    EXPECT_TRUE(fs::equivalent(choose.files_offered.back().initial_folder, dir.path()));
    EXPECT_EQ(band_style_in(fs::path(choose.folder) / "Beta.dsty"), "Beta");

    // A file that is no library is reported, and nothing is written.
    test::write_file(choose.file, std::string(64, 'x'));
    choose.folder = (dir / "none").string();
    test::BoxRecorder refused;
    choose_styles_item(cmd::CONVERT_BAND_STYLE_LIBRARY);
    ASSERT_TRUE(gui_test::pump_until([&] { return !refused.boxes.empty(); }, 10000));
    EXPECT_EQ(refused.boxes[0].text, "Unable to convert the style library " + choose.file +
                                         ".\nInvalid style library header.\nNo band style file was written.");
    EXPECT_TRUE(files_in(choose.folder).empty());
}

// A library whose second style is damaged: the first is written, and the box names the
// library, the style and what is wrong in words, and says what was written.
TEST_F(OldFiles, ADamagedStyleInALibraryIsNamedWithWhatWasWritten) {
    std::string bytes = library({"Alpha", "Beta", "Gamma"});
    const std::size_t second = 32 + V4_BAND_RECORD_SIZE + V4_COMPOSER_SIZE;
    bytes[second + V4_BAND_RECORD_SIZE + 4] = 'x';   // its musician's start marker
    test::write_file(choose.file, bytes);
    test::BoxRecorder boxes;
    choose_styles_item(cmd::CONVERT_BAND_STYLE_LIBRARY);
    ASSERT_TRUE(gui_test::pump_until([&] { return !boxes.boxes.empty(); }, 10000));
    EXPECT_EQ(boxes.boxes[0].text, "Unable to convert the style library " + choose.file +
                                       ".\nThe style \"Beta\" (entry 2) is damaged: a musician in it cannot be read.\n"
                                       "1 band style file was written into " + out.string() + ": Alpha.bsty.");
    EXPECT_EQ(files_in(out), std::vector<std::string>{"Alpha.bsty"});
}

// "Overwrite All" and "Skip All" answer once, through the real question, for the run.
TEST_F(OldFiles, OverwriteAllAndSkipAllHoldForTheConversion) {
    write_library({"Alpha", "Beta", "", "Gamma"});
    struct Case {
        int button;
        bool replaced;
    } cases[] = {{SKIP_ALL_BUTTON_ID, false}, {OVERWRITE_ALL_BUTTON_ID, true}};
    for (const Case& c : cases) {
        for (const char* name : {"Alpha.bsty", "Beta.bsty", "Untitled Band Style.bsty", "Gamma.bsty"})
            test::write_file(out / name, "old");
        std::string prompt;
        test::BoxRecorder boxes;
        wxTEST_DIALOG(choose_styles_item(cmd::CONVERT_BAND_STYLE_LIBRARY), OverwriteButton(c.button, &prompt));
        for (const auto& box : boxes.boxes) ADD_FAILURE() << box.text;
        EXPECT_EQ(prompt, "This file already exists, overwrite?\n\nAlpha.bsty");
        for (const char* name : {"Alpha.bsty", "Beta.bsty", "Untitled Band Style.bsty", "Gamma.bsty"})
            EXPECT_EQ(test::read_file(out / name) != "old", c.replaced) << name << " " << c.button;
    }
    EXPECT_EQ(band_style_in(out / "Gamma.bsty"), "Gamma");
}

namespace {

// Presses Cancel in the progress window once it shows and a first file is written.
class CancelProgress : public wxTimer {
public:
    explicit CancelProgress(fs::path folder) : m_folder(std::move(folder)) { StartOnce(1); }
    bool m_pressed = false;

    void Notify() override {
        wxDialog* progress = progress_window();
        if (!progress || files_in(m_folder).empty()) {
            StartOnce(1);
            return;
        }
        gui_test::keep_window_shot(progress, "issue-67-progress-window");
        auto* cancel = dynamic_cast<CShadedButton*>(progress->FindWindow(wxID_CANCEL));
        ASSERT_NE(cancel, nullptr);
        cancel->click();
        m_pressed = true;
    }

private:
    fs::path m_folder;
};

}  // namespace

TEST_F(OldFiles, CancelInTheProgressWindowKeepsTheWrittenFiles) {
    std::vector<std::string> names;
    for (int i = 0; i < 400; ++i) names.push_back("Style " + std::to_string(1000 + i));
    write_library(names);
    test::BoxRecorder boxes;
    CancelProgress cancel(out);
    choose_styles_item(cmd::CONVERT_BAND_STYLE_LIBRARY);
    ASSERT_TRUE(gui_test::pump_until([&] { return cancel.m_pressed; }, 20000));
    gui_test::pump_until_idle();
    for (const auto& box : boxes.boxes) ADD_FAILURE() << box.text;
    const std::vector<std::string> written = files_in(out);
    EXPECT_GE(written.size(), 1u);
    EXPECT_LT(written.size(), names.size()) << "the run stops before the next entry";
    for (const std::string& name : written) EXPECT_EQ(band_style_in(out / name) + ".bsty", name);
    EXPECT_EQ(progress_window(), nullptr);
    EXPECT_TRUE(g_main_frame->IsEnabled());
}

// The overwrite question over the progress window, as the user sees it.
TEST_F(OldFiles, OverwriteQuestionPicture) {
    write_library({"Alpha"});
    test::write_file(out / "Alpha.bsty", "old");
    class Shot : public wxExpectModalBase<COverwriteDlg> {
    protected:
        int OnInvoked(COverwriteDlg* dlg) const override {
            EXPECT_TRUE(gui_test::show_drawn(dlg));
            gui_test::keep_window_shot(dlg, "issue-67-overwrite-question");
            dlg->Hide();
            press(dlg, SKIP_BUTTON_ID);
            return dlg->GetReturnCode();
        }
    };
    wxTEST_DIALOG(choose_styles_item(cmd::CONVERT_BAND_STYLE_LIBRARY), Shot());
    EXPECT_EQ(test::read_file(out / "Alpha.bsty"), "old");
}

// --- the migration of the previous version's files ----------------------------------

namespace {

// Answers the migration dialog with a function of it; the function returns the code the
// dialog ended with (0 while it is still open).
using MigrateAnswer = gui_test::Answering<CMigrateDlg>;

struct CHECK_BOX_SEEN {
    std::string title;
    bool enabled = false, checked = false;
};

CHECK_BOX_SEEN seen(CMigrateDlg* d, int id) {
    auto* box = d->item<wxCheckBox>(id);
    return {box->GetLabel().utf8_string(), box->IsEnabled(), box->GetValue()};
}

class Migrate : public ::testing::Test {
protected:
    test::TempDir old_dir;
    std::string root = current_data_root();

    void SetUp() override {
        g_shell_hooks.run_migration_dialog = &run_migration_dialog;   // as start-up installs it
        for (const char* rel : {"Band Styles/Mine.bsty", "Band Styles/Rock/Deep/Deeper.bsty", "Drum Styles/Kit.dsty",
                                "Songs/Tune.cmp", "Songs/Sub/Two.CMP", "Songs/notes.txt"}) {
            fs::create_directories((old_dir / rel).parent_path());
            test::write_file(old_dir / rel, std::string("new ") + rel);
        }
        clear_targets();
    }
    void TearDown() override {
        fs::remove(CRegistryKey::file_path());
        clear_targets();
    }
    void clear_targets() {
        std::error_code ec;
        for (const char* rel : {"Band Styles/Mine.bsty", "Band Styles/Rock", "Drum Styles/Kit.dsty", "Songs/Tune.cmp",
                                "Songs/Sub"})
            fs::remove_all(fs::path(root) / rel, ec);
    }
    void record_previous_version(const std::string& folder) {
        CRegistryKey key;
        ASSERT_TRUE(key.open(PREVIOUS_VERSION_REGISTRY_KEY, true));
        ASSERT_TRUE(key.set_string("Folder", folder));
    }
    std::string target(const char* rel) const { return test::read_file(fs::path(root) / rel); }
};

}  // namespace

TEST_F(Migrate, TheDialogOffersCountsAndOverwriteAllCarriesOverToSongs) {
    record_previous_version(old_dir.path().string() + "/");
    test::write_file(fs::path(root) / "Band Styles/Mine.bsty", "kept");
    test::write_file(fs::path(root) / "Songs/Tune.cmp", "kept");
    std::vector<CHECK_BOX_SEEN> boxes_seen;
    int help_button = 0, f1 = 0;
    std::string prompt;
    test::BoxRecorder boxes;
    wxTEST_DIALOG(choose_styles_item(cmd::MIGRATE_FILES), MigrateAnswer([&](CMigrateDlg* d) {
                      for (int id : {MIGRATE_BAND_STYLES_ID, MIGRATE_DRUM_STYLES_ID, MIGRATE_SONGS_ID})
                          boxes_seen.push_back(seen(d, id));
                      EXPECT_TRUE(gui_test::show_drawn(d));
                      gui_test::keep_window_shot(d, "issue-67-migration-dialog");
                      f1 = gui_test::f1_help_context(d);
                      press(d, HELP_BUTTON_ID);
                      help_button = g_help_system.last_context();
                      g_help_system.close_all();
                      d->Hide();
                      press(d, IDOK);
                      return d->GetReturnCode();
                  }),
                  OverwriteButton(OVERWRITE_ALL_BUTTON_ID, &prompt));
    for (const auto& box : boxes.boxes) ADD_FAILURE() << box.text;
    ASSERT_EQ(boxes_seen.size(), 3u);
    EXPECT_EQ(boxes_seen[0].title, "Copy 2 band styles");
    EXPECT_EQ(boxes_seen[1].title, "Copy 1 drum styles");
    EXPECT_EQ(boxes_seen[2].title, "Copy 2 songs");
    for (const CHECK_BOX_SEEN& b : boxes_seen) EXPECT_TRUE(b.enabled && b.checked) << b.title;
    EXPECT_EQ(f1, MIGRATE_HELP_CONTEXT);
    EXPECT_EQ(help_button, MIGRATE_HELP_CONTEXT);
    EXPECT_EQ(prompt, "This file already exists, overwrite?\n\nMine.bsty");
    // Every file, nested folders recreated; the song was overwritten without a question.
    EXPECT_EQ(target("Band Styles/Mine.bsty"), "new Band Styles/Mine.bsty");
    EXPECT_EQ(target("Band Styles/Rock/Deep/Deeper.bsty"), "new Band Styles/Rock/Deep/Deeper.bsty");
    EXPECT_EQ(target("Drum Styles/Kit.dsty"), "new Drum Styles/Kit.dsty");
    EXPECT_EQ(target("Songs/Tune.cmp"), "new Songs/Tune.cmp");
    EXPECT_EQ(target("Songs/Sub/Two.CMP"), "new Songs/Sub/Two.CMP");
    EXPECT_FALSE(fs::exists(fs::path(root) / "Songs/notes.txt"));
}

TEST_F(Migrate, CancelInTheOverwriteQuestionKeepsTheCopiesAndTheDialog) {
    record_previous_version(old_dir.path().string() + "/");
    test::write_file(fs::path(root) / "Songs/Tune.cmp", "kept");
    int after_cancel = -1;
    wxTEST_DIALOG(choose_styles_item(cmd::MIGRATE_FILES), MigrateAnswer([&](CMigrateDlg* d) {
                      press(d, IDOK);
                      after_cancel = d->GetReturnCode();   // still open
                      press(d, IDCANCEL);
                      return d->GetReturnCode();
                  }),
                  OverwriteButton(IDCANCEL));
    EXPECT_EQ(after_cancel, 0);
    EXPECT_EQ(target("Band Styles/Rock/Deep/Deeper.bsty"), "new Band Styles/Rock/Deep/Deeper.bsty");
    EXPECT_EQ(target("Drum Styles/Kit.dsty"), "new Drum Styles/Kit.dsty");
    EXPECT_EQ(target("Songs/Sub/Two.CMP"), "new Songs/Sub/Two.CMP");   // before the question
    EXPECT_EQ(target("Songs/Tune.cmp"), "kept");
}

TEST_F(Migrate, WithoutARecordTheMenuAsksForTheFolderAndStartUpStaysSilent) {
    gui_test::Choosers choose;
    test::BoxRecorder boxes;
    // At start-up: nothing shown, no folder asked for, and not offered again.
    g_settings_values.migrate_pro_5_files = 1;
    wxTimer timer(g_main_frame, CMainFrame::MIGRATION_TIMER_ID);
    wxTimerEvent tick(timer);
    g_main_frame->ProcessWindowEvent(tick);
    EXPECT_EQ(g_settings_values.migrate_pro_5_files, 0);
    EXPECT_TRUE(choose.folders_offered.empty());
    EXPECT_TRUE(boxes.boxes.empty());

    // From the menu: the folder is asked for; Cancel there ends quietly.
    choose.folder.clear();
    choose_styles_item(cmd::MIGRATE_FILES);
    EXPECT_EQ(choose.folders_offered.size(), 1u);
    EXPECT_TRUE(boxes.boxes.empty());
    // A folder with nothing to offer says so.
    test::TempDir empty;
    choose.folder = empty.path().string();
    choose_styles_item(cmd::MIGRATE_FILES);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, NOTHING_TO_MIGRATE_TEXT);
    // The chosen folder is offered like a recorded one.
    choose.folder = old_dir.path().string();
    std::string title;
    wxTEST_DIALOG(choose_styles_item(cmd::MIGRATE_FILES), MigrateAnswer([&](CMigrateDlg* d) {
                      title = seen(d, MIGRATE_SONGS_ID).title;
                      press(d, IDCANCEL);
                      return d->GetReturnCode();
                  }));
    EXPECT_EQ(title, "Copy 2 songs");
    EXPECT_FALSE(fs::exists(fs::path(root) / "Songs/Tune.cmp"));
}

namespace {

// What the user does next at the display: clicks an item, presses a key, or waits.
struct USER_STEP {
    USER_STEP(wxWindow* click_on = nullptr) : click(click_on) {}
    static USER_STEP press(int key) {
        USER_STEP step;
        step.key = key;
        return step;
    }
    wxWindow* click = nullptr;
    int key = 0;
};

// A user at the display: every 100 ms the dialog on top (a modal one, or the progress
// window) is looked at and `act` says what to do. The pointer moves to an item on one
// look and clicks on the next. Each look starts the next one first: a click whose
// handler runs a modal loop of its own (the simulator lets events through) holds this
// look until the loop ends, and the next look must come meanwhile.
class UserAtDialogs : public wxTimer {
public:
    explicit UserAtDialogs(std::function<USER_STEP(wxDialog*)> act) : m_act(std::move(act)) { StartOnce(100); }
    ~UserAtDialogs() override { m_stopped = true; }
    void stop() {
        m_stopped = true;
        Stop();
    }

    void Notify() override {
        if (m_stopped) return;
        StartOnce(100);
        if (m_pending) {
            m_pending = false;
            m_sim.MouseClick();
            return;
        }
        wxDialog* shown = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsShownOnScreen() && d->IsEnabled() &&
                                                      (d->IsModal() || d->FindWindow(PROGRESS_BAR_ID)))
                shown = d;
        if (!shown) return;
        const USER_STEP step = m_act(shown);
        if (step.key) {
            m_sim.Char(step.key);
        } else if (step.click) {
            m_pending = true;
            m_sim.MouseMove(step.click->GetScreenPosition() + step.click->GetSize() / 2);
        }
    }

private:
    std::function<USER_STEP(wxDialog*)> m_act;
    wxUIActionSimulator m_sim;
    bool m_pending = false, m_stopped = false;
};

}  // namespace

// With files already there, each answer of the real question goes on with the run:
// "Overwrite" asks again for the next existing file, "Overwrite All" for none.
TEST_F(Migrate, OverwriteAnswersGoOnThroughEveryFile) {
    record_previous_version(old_dir.path().string() + "/");
    for (const int answer : {OVERWRITE_BUTTON_ID, OVERWRITE_ALL_BUTTON_ID}) {
        SCOPED_TRACE(answer == OVERWRITE_BUTTON_ID ? "Overwrite" : "Overwrite All");
        clear_targets();
        for (const char* rel : {"Band Styles/Mine.bsty", "Band Styles/Rock/Deep/Deeper.bsty", "Songs/Tune.cmp"}) {
            fs::create_directories((fs::path(root) / rel).parent_path());
            test::write_file(fs::path(root) / rel, "kept");
        }
        gui_test::RealDialogs real;
        test::BoxRecorder boxes;
        std::vector<std::string> prompts;
        bool copy_clicked = false;
        int waited = 0;   // ticks the question last clicked has stayed up
        UserAtDialogs user([&](wxDialog* d) -> USER_STEP {
            if (auto* migrate = dynamic_cast<CMigrateDlg*>(d)) {
                if (copy_clicked) return nullptr;
                copy_clicked = true;
                return migrate->find_item(IDOK);
            }
            if (auto* question = dynamic_cast<COverwriteDlg*>(d)) {
                const std::string prompt = question->item<wxStaticText>(OVERWRITE_PROMPT_ID)->GetLabel().utf8_string();
                if (!prompts.empty() && prompts.back() == prompt) {
                    // Clicked, not gone yet; a second later the click went to no window
                    // (a box just mapped on a busy display), and the user clicks again.
                    if (++waited < 10) return nullptr;
                    waited = 0;
                    return question->find_item(answer);
                }
                waited = 0;
                prompts.push_back(prompt);
                return question->find_item(answer);
            }
            return nullptr;
        });
        // Ends whatever is still up should the run stall, so that the test cannot hang.
        gui_test::Later stop([] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) d->EndModal(wxID_CANCEL);
        }, 20000);
        choose_styles_item(cmd::MIGRATE_FILES);
        gui_test::pump_until_idle();
        user.stop();
        for (const auto& box : boxes.boxes) ADD_FAILURE() << box.text;
        EXPECT_TRUE(stop.IsRunning()) << "the run stalled";
        EXPECT_TRUE(copy_clicked);
        const std::vector<std::string> asked =
            answer == OVERWRITE_BUTTON_ID ? std::vector<std::string>{"Mine.bsty", "Deeper.bsty", "Tune.cmp"}
                                          : std::vector<std::string>{"Mine.bsty"};
        std::vector<std::string> expected_prompts;
        for (const std::string& name : asked) expected_prompts.push_back("This file already exists, overwrite?\n\n" + name);
        EXPECT_EQ(prompts, expected_prompts);
        for (const char* rel : {"Band Styles/Mine.bsty", "Band Styles/Rock/Deep/Deeper.bsty", "Drum Styles/Kit.dsty",
                                "Songs/Tune.cmp", "Songs/Sub/Two.CMP"})
            EXPECT_EQ(target(rel), std::string("new ") + rel);
        EXPECT_EQ(progress_window(), nullptr);
        EXPECT_TRUE(g_main_frame->IsEnabled());
    }
}

namespace {

// Notes the paints of the progress window while it lives: a window that is shown but
// never drawn leaves the screen as it was (the closed folder chooser).
class ProgressPaints : public wxEventFilter {
public:
    ProgressPaints() { wxEvtHandler::AddFilter(this); }
    ~ProgressPaints() override { wxEvtHandler::RemoveFilter(this); }
    int paints = 0;
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_PAINT)
            if (auto* w = dynamic_cast<wxWindow*>(event.GetEventObject()))
                if (wxWindow* top = wxGetTopLevelParent(w); top && top->FindWindow(PROGRESS_BAR_ID)) ++paints;
        return Event_Skip;
    }
};

// Runs `body` from a running event loop, as the program's commands run from its main loop.
void from_running_loop(const std::function<void()>& body) {
    wxGUIEventLoop loop;
    wxTheApp->CallAfter([&] {
        body();
        loop.ScheduleExit(0);
    });
    loop.Run();
}

}  // namespace

// The desktop's folder chooser closes, then the progress window shows and is drawn,
// and Escape or its Cancel stops the run, with a short library and a long one.
TEST_F(OldFiles, TheProgressWindowShowsAfterTheFolderChooserAndCancels) {
    struct Case {
        int entries;
        bool escape;
    } cases[] = {{8000, true}, {8000, false}, {200, true}, {200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + (c.escape ? " entries, Escape" : " entries, Cancel"));
        std::error_code ec;
        fs::remove_all(out, ec);
        fs::create_directories(out);
        std::vector<std::string> names;
        for (int i = 0; i < c.entries; ++i) names.push_back("Style " + std::to_string(10000 + i));
        write_library(names);
        // The folder chooser: a modal box of its own, closed by the user's click.
        const std::string folder = out.string();
        set_folder_browser_hook([&folder](const std::string&, void* owner, const std::string& title, std::string& chosen) {
            wxDialog box(static_cast<wxWindow*>(owner), wxID_ANY, wxString::FromUTF8(title));
            new wxButton(&box, wxID_OK, "Select");
            chosen = folder;
            return box.ShowModal() == wxID_OK;
        });
        gui_test::RealDialogs real;
        ProgressPaints paints;
        test::BoxRecorder boxes;
        bool chosen = false, window_drawn = false, stopped = false;
        UserAtDialogs user([&](wxDialog* d) -> USER_STEP {
            if (d->GetTitle() == "Choose Output Folder" && !chosen) {
                chosen = true;
                return d->FindWindow(wxID_OK);
            }
            if (!d->FindWindow(PROGRESS_BAR_ID) || paints.paints == 0 || stopped) return {};
            window_drawn = true;
            // A short run is let finish; a long one is stopped once files come into place.
            if (c.entries < 1000 || files_in(out).empty()) return {};
            if (c.escape && files_in(out).size() < names.size() / 20) return {};   // the bar on its way
            stopped = true;
            if (c.escape) gui_test::keep_window_shot(d, "issue-76-conversion-progress");
            return c.escape ? USER_STEP::press(WXK_ESCAPE) : USER_STEP(d->FindWindow(wxID_CANCEL));
        });
        from_running_loop([&] { choose_styles_item(cmd::CONVERT_BAND_STYLE_LIBRARY); });
        user.stop();
        gui_test::pump_until_idle();
        for (const auto& box : boxes.boxes) ADD_FAILURE() << box.text;
        EXPECT_TRUE(chosen);
        const std::size_t written = files_in(out).size();
        if (c.entries < 1000) {
            // Written in a moment: done before the window may be drawn at all.
            EXPECT_EQ(written, names.size());
        } else {
            EXPECT_TRUE(window_drawn);
            EXPECT_TRUE(stopped);
            EXPECT_LT(written, names.size() / 2) << "the run went on after the user stopped it";
        }
        EXPECT_EQ(progress_window(), nullptr);
        EXPECT_TRUE(g_main_frame->IsEnabled());
    }
}
