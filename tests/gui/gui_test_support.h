#pragma once
// Helpers for the GUI test programs.
#include "core/base/CFilePath.h"

#include <wx/modalhook.h>
#include <wx/testing.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CVorbelDoc;
class wxDialog;
class wxImage;
class wxTopLevelWindow;
class wxWindow;

namespace gui_test {

// Processes pending and idle events for up to `ms` milliseconds. Not a wait for anything:
// what a test waits for it waits for with pump_until.
void pump_events(int ms = 0);
// Processes events until pred() holds or the wait is over; returns pred(). `timeout_ms`
// bounds the wait as an idle machine with the usual build counts it (2000 without one):
// the bound grows with the slowness measured while the wait runs (test::IdleTime) and for
// a slower build, as the time limit of the test does.
bool pump_until(const std::function<bool()>& pred, int timeout_ms = -1);
// Runs events until none is queued (what a command posted, and what that posted in turn).
bool pump_until_idle(int timeout_ms = -1);

// A time that takes `ms` on an idle machine with the usual build, grown for the load now
// (test::machine_slowness) and for a slower build (VORBEL_GUI_TEST_TIMEOUT above its 60 s):
// for the limits that are not a pump_until's (which grows its own).
int scaled_ms(int ms);

// Does `act` and runs the events until `came` holds; what did not come within `wait_ms`
// (an idle machine's time, grown as pump_until grows it; the event reached no window: not
// shown yet, covered) is acted again, `tries` times in all. The one retry of every
// simulated action that waits for what it reaches or opens.
bool act_until(const std::function<void()>& act, const std::function<bool()>& came, int wait_ms,
               int tries = 3);

// Runs the events until the program caught up with the display: a round trip to the X
// server brings every event it made for what was sent to it so far (input, drawing), and
// they and what they queued run.
void display_caught_up();
// The display's pointer moved to a screen point (a pixel aside first when it is there
// already); the events run until it is there and the program's window under it (the one
// holding the mouse, when one does) handled the move.
void pointer_to(wxPoint screen);
// A mouse button pressed or released where the pointer is, the events run until the
// program's window under the pointer (or holding the mouse) had it, or, where none of its
// windows takes it, until the display's input was handled. False when the window that
// should have had it did not within the limit.
bool mouse_button(int button, bool down);
// The display's mouse wheel turned `notches` notches where the pointer is (down when
// positive), each one waiting until the program's window under the pointer had it, or,
// where none of its windows is, until the display's input was handled. False when a notch
// that should have reached a window did not.
bool wheel(int notches);
// Two clicks of the button where the pointer is, close enough for a double click; the
// events run until both reached the program's window under the pointer (see mouse_button).
bool mouse_double_click(int button = wxMOUSE_BTN_LEFT);
// A key pressed and let go on the display's keyboard with the modifier keys held for it
// (wxMOD_SHIFT, wxMOD_CONTROL, wxMOD_ALT); the events run until the program handled it.
void key(int code, int modifiers = wxMOD_NONE);
// The same for a key that a window of the program takes itself (no menu open, no mnemonic):
// pressed again while it reached none of the program's windows. False when none did.
bool key_to_window(int code, int modifiers = wxMOD_NONE);

// A real click of the display's mouse at a point of the window (client coordinates), with
// the modifier keys (wxMOD_SHIFT, wxMOD_CONTROL, wxMOD_ALT) held for it. The events run
// until the press reached the window (or a window inside it) and what it queued ran; a
// click that reached no window there is made again. False when none reached it.
bool click_at(wxWindow* window, wxPoint at, int button = wxMOUSE_BTN_LEFT, int modifiers = wxMOD_NONE);
// The same with a double click.
bool double_click_at(wxWindow* window, wxPoint at, int button = wxMOUSE_BTN_LEFT);
// The button pressed at a point of the window (client coordinates) and held; a press that
// reached no window is released and made again. False when none reached it.
bool press_at(wxWindow* window, wxPoint at, int button = wxMOUSE_BTN_LEFT);
// The pointer moved to a point of the window (client coordinates), a button held or not;
// the events run until the display has it there and the motion was handled.
void move_to(wxWindow* window, wxPoint at);
// The held button released where the pointer is, the modifier keys held for the release
// (Control for a copy); the events run until it arrived and what it queued ran.
void release(int button = wxMOUSE_BTN_LEFT, int modifiers = wxMOD_NONE);
// press_at `from`, move_to every point of `over` in turn, `while_held` (when given), then
// release with the modifiers. False when the press reached no window.
bool drag(wxWindow* window, wxPoint from, const std::vector<wxPoint>& over, int modifiers = wxMOD_NONE,
          const std::function<void()>& while_held = {});

// A song opens the windows it asks for (its chord sheet; both tiled while no place of the
// tracks window is stored) once it is read and the events run. Waits for them; with
// `tracks_forward` the song's tracks window is brought forward again, as a click on its
// tab does.
void settle_song_windows(CVorbelDoc* doc, bool tracks_forward = true);
// Window > Tile Tracks and Measures for the active song, without its question: the tiled
// layout, each window a pane of its own.
void tile_song_windows();

// Start-up asks for the MIDI ports while none are chosen, as on the fresh data root of
// every test program. The shared main registers this answer, No, for the whole run (a
// user who skips the question: the program runs without ports); a test that expects
// the question answers it itself, since its own expectation is asked first.
class MidiPortQuestionAnswer : public wxModalDialogHook {
public:
    // How often the question was answered here.
    static int answered();

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
};

// While one lives, the modal dialogs that no test hook answers run for real (the
// stray-dialog check lets them through): for tests of what happens while a box runs.
class RealDialogs {
public:
    RealDialogs();
    ~RealDialogs();
    RealDialogs(const RealDialogs&) = delete;
    RealDialogs& operator=(const RealDialogs&) = delete;
    static bool active();
};

// Draws the window, takes the display's picture with ImageMagick's `import` and keeps
// the window's part of it as "$VORBEL_SCREENSHOT_DIR/<name>.png" when that variable is
// set. False when no picture was kept.
bool keep_window_shot(wxWindow* window, const std::string& name);
// Shows the window and runs the events until the display drew it (its first paint),
// as a picture of it needs; false when no paint came within the limit.
bool show_drawn(wxWindow* window, int timeout_ms = 5000);
// Has the shown window paint itself again and runs the events until it did and the
// display has what it and the windows inside it drew; false when no paint came.
bool redrawn(wxWindow* window, int timeout_ms = 2000);
// F1 in the window as the main window answers the key there (the help event rising from
// the window to its parents); the help context last asked for. The viewer is closed again.
int f1_help_context(wxWindow* window);
// The help viewer while it is on the screen, else null.
wxTopLevelWindow* help_viewer();
// A user asks the window (a dialog that has the keyboard) for help: F1 typed on the
// display's keyboard, or a click on its Help button (`button_id`). The topic the viewer
// came up with, 0 when none came up; the viewer is closed again.
int asked_help_topic(wxTopLevelWindow* window, bool by_f1, int button_id);
// The window as the display shows it, cut from ImageMagick's picture of the whole
// display (`name` names the temporary file); not ok when no picture could be taken.
wxImage window_picture(wxWindow* window, const std::string& name);

// Asks the window for a new size (a top-level window unmaximised first) and runs the
// events until the display shows it so (the window manager may refuse it) and it has
// laid itself out at it.
void resize(wxWindow* window, wxSize size);

// Moves the shown top-level window's frame to a screen point, as a user's drag does,
// once the program has put it in its place (a move before that is undone), and runs the
// events until the display shows it there: wx tells the place asked for at once, the
// window manager moves it later. False when it did not get there.
bool move_window(wxTopLevelWindow* window, wxPoint to);

// Brings the top-level window forward and waits until it is the active one: raised, or,
// where a window manager keeps a new window from taking the keyboard away, chosen as
// from a task list. False when it did not become active.
bool activate(wxTopLevelWindow* window, int timeout_ms = 3000);
// True once the X server sends the keyboard to `window`: wx calls a window active when
// GTK is told so, and the X focus can follow later (a key typed between reaches no window).
bool has_keyboard(wxTopLevelWindow* window);

// Whether the display shows `upper` in front of `lower` (both shown top-level windows),
// by the X server's stacking of the screen's windows (their window manager's frames
// where one runs). True where the display is not X.
bool stacked_above(wxTopLevelWindow* upper, wxTopLevelWindow* lower);

// Whether a client of its own on this display can grab the pointer now (its XGrabPointer
// succeeds, then lets go): no window of this program holds the display's pointer, as a
// capture left behind would, so that clicks reach every window. True where the display
// is not X.
bool pointer_grab_free();

// The newest modal dialog on the screen, unless it is `below`; null for none.
wxDialog* newest_modal_dialog(const wxDialog* below = nullptr);
// Runs `act` in the modal dialog that `open` (a user's command or click) brings up over
// `below` (null: over the main window) once the dialog has the keyboard and lies in its
// place, then ends it if it still runs. A dialog runs an event loop of its own until it
// closes and `open` returns only then: `act` runs inside that loop. What `act` returns,
// or what went wrong before it could run.
std::string in_modal_dialog(const std::function<void()>& open, const wxDialog* below,
                            const std::function<std::string(wxDialog*)>& act);

// Types the text on the display's keyboard as a user does, each key handled before the
// next (see key) and `interval_ms` milliseconds of the events between them; capitals with
// Shift. Keys reach whatever has the focus.
void type_keys(const std::string& text, int interval_ms);

// While the object lives, work queued for later (CallAfter, posted events) waits, as it
// does in a program whose event loop is busy while the user types on: the keys typed
// meanwhile arrive first.
class QueuedWorkWaits {
public:
    QueuedWorkWaits();
    ~QueuedWorkWaits();
    QueuedWorkWaits(const QueuedWorkWaits&) = delete;
    QueuedWorkWaits& operator=(const QueuedWorkWaits&) = delete;
};

// A popup menu as the user saw it while it was up.
struct SHOWN_ITEM {
    int id = 0;
    std::string label;
    bool enabled = false, checkable = false, checked = false;
    bool submenu = false;   // it opens a menu of its own
};
struct SHOWN_MENU {
    bool shown = false;
    std::vector<SHOWN_ITEM> items;   // top-level items then those of submenus; no separators
    std::size_t top_items = 0;       // how many of them are the menu's own
    // The item of the id, or null.
    const SHOWN_ITEM* find(int id) const;
};
// Runs `open` (a user's click or key on `window`, which shows the popup); while the menu
// is up its items are read, then the item with the id `choose` is chosen with the
// keyboard (Down to it, Enter), or the menu dismissed with Escape when `choose` is 0.
// `while_up` runs while the menu shows (a screenshot). An opener whose event reached no
// window, or after which no menu came, acts again, `tries` times in all: a test that
// expects no menu passes 1.
SHOWN_MENU use_popup(wxWindow* window, const std::function<void()>& open, int choose = 0,
                     const std::function<void()>& while_up = {}, int tries = 3);
// The same, the item to choose decided once the menu's items are read: `choose_of` gives
// its id (0: Escape), or KEYS_TYPED when it typed keys of its own into the menu (a letter).
constexpr int KEYS_TYPED = -1;
SHOWN_MENU use_popup(wxWindow* window, const std::function<void()>& open,
                     const std::function<int(const SHOWN_MENU&)>& choose_of,
                     const std::function<void()>& while_up = {}, int tries = 3);
// The state of the main window's menu bar item of the id after the menu bar's own update.
SHOWN_ITEM menu_bar_item(int id);

// Sends the control's command event (wxEVT_CHECKBOX, wxEVT_CHOICE ...) with `value`,
// as a user's change does after the control took its new state.
void send_command(wxWindow* control, wxEventType type, int value);

// Answers a modal dialog of the class with a function of it (for wxTEST_DIALOG); the
// function returns the end code.
template <class DLG>
class Answering : public wxExpectModalBase<DLG> {
public:
    explicit Answering(std::function<int(DLG*)> answer) : m_answer(std::move(answer)) {}

protected:
    int OnInvoked(DLG* dlg) const override { return m_answer(dlg); }

private:
    std::function<int(DLG*)> m_answer;
};

// The engine's first two outputs open on the loopback ports while the object lives,
// with every loopback tap cleared at the start.
class LoopbackOutputs {
public:
    LoopbackOutputs();
    ~LoopbackOutputs();
    LoopbackOutputs(const LoopbackOutputs&) = delete;
    LoopbackOutputs& operator=(const LoopbackOutputs&) = delete;
};

// While the object lives the built-in synthesizer is offered ($VORBEL_SYNTH=on) on a
// machine where it reaches no audio device, whatever this one has: PipeWire, PulseAudio
// and ALSA are pointed at nothing and no JACK server is asked.
class SynthWithoutAudioDevice {
public:
    SynthWithoutAudioDevice();
    ~SynthWithoutAudioDevice();
    SynthWithoutAudioDevice(const SynthWithoutAudioDevice&) = delete;
    SynthWithoutAudioDevice& operator=(const SynthWithoutAudioDevice&) = delete;

private:
    std::vector<std::pair<std::string, std::string>> m_saved;   // name, value ("\x01": unset)
    std::string m_empty_config;
};

// Runs `action` once after `ms` milliseconds of the event loop: a safety net that ends
// what hangs, or a pause. What waits for a menu or a box waits with WhenReady or WhenUp.
class Later : public wxTimer {
public:
    explicit Later(std::function<void()> action, int ms = 250) : m_action(std::move(action)) { StartOnce(ms); }
    void Notify() override { m_action(); }

private:
    std::function<void()> m_action;
};

// Runs `action` once, at the first tick of the event loop (a modal box's or a menu's
// loop too) at which `ready` holds: what a user does once a box or a menu shows.
class WhenReady : public wxTimer {
public:
    WhenReady(std::function<bool()> ready, std::function<void()> action)
        : m_ready(std::move(ready)), m_action(std::move(action)) {
        Start(POLL_MS);
    }
    void Notify() override {
        if (!m_ready()) return;
        Stop();
        m_action();
    }
    bool done() const { return !IsRunning(); }

private:
    static constexpr int POLL_MS = 50;
    std::function<bool()> m_ready;
    std::function<void()> m_action;
};

// True while a popup menu of the toolkit is up and holds the keyboard and the mouse.
bool menu_up();
// Runs the events until no popup menu holds the keyboard and the mouse, and the display
// has them free again; false when one still does.
bool menus_closed();

// Runs the action once `find` finds its window up. A window over a modal dialog (the help
// viewer, a dialog over a dialog) runs an event loop of its own until it closes, and the
// click that opened it returns only then: the action runs inside that loop, so nothing
// waits for the window before it is up.
class WhenUp : public wxTimer {
public:
    WhenUp(std::function<wxTopLevelWindow*()> find, std::function<void(wxTopLevelWindow*)> action)
        : m_find(std::move(find)), m_action(std::move(action)) {
        StartOnce(POLL_MS);
    }
    bool ran() const { return m_ran; }
    void Notify() override {
        wxTopLevelWindow* window = m_find();
        if (!window) {
            StartOnce(POLL_MS);
            return;
        }
        m_ran = true;
        m_action(window);
    }

private:
    static constexpr int POLL_MS = 50;
    std::function<wxTopLevelWindow*()> m_find;
    std::function<void(wxTopLevelWindow*)> m_action;
    bool m_ran = false;
};

// The files finished (written and closed, or renamed into place) in some folders while
// the object lives, in the order the system saw them.
class FileWrites {
public:
    explicit FileWrites(const std::vector<std::string>& folders);
    ~FileWrites();
    FileWrites(const FileWrites&) = delete;
    FileWrites& operator=(const FileWrites&) = delete;
    // Each name at the place of its last write; hidden temporary files are left out.
    std::vector<std::string> order();

private:
    int m_fd;
    std::vector<std::string> m_names;
};

// Answers the path object's file and folder dialogs with set paths (empty: Cancel) and
// notes what they offered, while the object lives.
struct Choosers {
    Choosers();
    ~Choosers();
    Choosers(const Choosers&) = delete;
    Choosers& operator=(const Choosers&) = delete;

    std::string file, folder;
    std::vector<FILE_DIALOG_REQUEST> files_offered;
    std::vector<std::string> folders_offered;   // the folders the browser started in
    std::vector<std::string> folder_titles;

private:
    FileDialogHook m_saved_files;
    FolderBrowserHook m_saved_folders;
};

// While the object lives, PATH names only a folder of its own, where set() puts the script
// that stands in for the desktop's opener ("xdg-open"); the program's PATH comes back when
// it goes, however the test ends.
class StandInOpener {
public:
    StandInOpener();
    ~StandInOpener();
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;
    // The script (null: no opener at all).
    void set(const char* script);
    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    std::string m_path;
};

// File > Open as the main window's menu runs it, `path` chosen in its dialog: the song
// read, its windows settled; null when no song opened.
CVorbelDoc* open_song_file(const std::string& path);

}  // namespace gui_test
