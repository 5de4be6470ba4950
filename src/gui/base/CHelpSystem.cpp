#include "gui/base/CHelpSystem.h"

#include "core/app/help_contexts.h"
#include "core/base/message_boxes.h"
#include "gui/base/first_show.h"
#include "gui/base/help_pages.h"
#include "gui/base/window_placement.h"

#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlfilt.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/stream.h>

#include <algorithm>
#include <cstdio>

CHelpSystem g_help_system;

namespace {

// The help pages are ".htm" files. The desktop's type database may call that extension
// something other than "text/html" (here "application/xhtml+xml"), and the viewer then
// shows the page's source as plain text: our pages are read as HTML by their name.
// Our pages are UTF-8.
class CHelpPageFilter : public wxHtmlFilter {
public:
    bool CanRead(const wxFSFile& file) const override {
        const wxString ext = wxFileName(file.GetLocation().BeforeFirst('#')).GetExt().Lower();
        return ext == "htm" || ext == "html";
    }
    wxString ReadFile(const wxFSFile& file) const override {
        wxInputStream* in = file.GetStream();
        if (!in) return {};
        std::string bytes;
        char buf[4096];
        while (in->Read(buf, sizeof buf).LastRead() > 0) bytes.append(buf, in->LastRead());
        return wxString::FromUTF8(bytes);
    }
};

void add_help_page_filter() {
    static bool added = false;
    if (added) return;
    wxHtmlWindow::AddFilter(new CHelpPageFilter);   // the viewer owns its filters
    added = true;
}

wxNotebook* find_notebook(wxWindow* w) {
    if (!w) return nullptr;
    if (auto* nb = dynamic_cast<wxNotebook*>(w)) return nb;   // wx class records can name a base wrongly
    for (wxWindow* child : w->GetChildren())
        if (wxNotebook* nb = find_notebook(child)) return nb;
    return nullptr;
}

// Escape closes the viewer. Its keys and commands stop at its frame: they rose to the
// dialog that owns it, and Escape there ended the dialog under the viewer's feet.
void keep_keys_in_viewer(wxHtmlHelpFrame* frame) {
    frame->SetExtraStyle(frame->GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    frame->Bind(wxEVT_CHAR_HOOK, [frame](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) frame->Close();
        else event.Skip();
    });
}

// The viewer's frame is laid out before it shows: its notebook pages otherwise keep a
// placeholder size, and GTK is asked to fit the index page's list into it (a Gtk-CRITICAL).
class CHelpController : public wxHtmlHelpController {
public:
    using wxHtmlHelpController::wxHtmlHelpController;

protected:
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override {
        wxHtmlHelpFrame* frame = wxHtmlHelpController::CreateHelpFrame(data);
        keep_keys_in_viewer(frame);
        frame->Layout();
        if (wxWindow* window = frame->GetHelpWindow()) window->Layout();
        if (wxNotebook* nb = find_notebook(frame))
            for (size_t i = 0; i < nb->GetPageCount(); ++i) {
                nb->GetPage(i)->SetSize(nb->GetClientSize());
                nb->GetPage(i)->Layout();
            }
        allocate_before_first_show(frame);   // its tool bar is laid out at the frame's size
        place_over_owner(frame, GetParentWindow());
        return frame;
    }
};

}  // namespace

CHelpSystem::CHelpSystem() = default;

CHelpSystem::~CHelpSystem() { close_all(); }

void CHelpSystem::set_help_file_path(const std::string& path) {
    if (path != m_help_file_path) {
        close_all();
        m_controller.reset();
        m_book_failed = false;
    }
    m_help_file_path = path;
}

std::string CHelpSystem::book_path() const {
    const wxFileName name(wxString::FromUTF8(m_help_file_path));
    if (name.GetExt().Lower() != "chm") return m_help_file_path;
    wxFileName book(name.GetPath(), name.GetName(), "hhp");
    book.AppendDir("Help");
    return book.GetFullPath().utf8_string();
}

std::string CHelpSystem::page_for_context(int context) {
    if (const char* page = find_help_page(context)) return page;
#ifndef NDEBUG
    // A window asked for a topic the book does not have: seen here, not as a wrong page.
    std::fprintf(stderr, "help: no page for context %d; showing the contents\n", context);
#endif
    return find_help_page(HELP_CONTEXT_TOPICS);
}

bool CHelpSystem::ensure_book() {
    if (m_controller) return true;
    if (m_book_failed) return false;
    const std::string book = book_path();
    if (m_help_file_path.empty() || !wxFileName::FileExists(wxString::FromUTF8(book))) {
        m_book_failed = true;
        warning_box("Unable to open the help file " + (m_help_file_path.empty() ? std::string("(none)") : book) + ".");
        return false;
    }
    add_help_page_filter();
    auto controller = std::make_unique<CHelpController>(wxHF_DEFAULT_STYLE);
    controller->SetShouldPreventAppExit(false);
    wxLogNull quiet;
    if (!controller->AddBook(wxFileName(wxString::FromUTF8(book)))) {
        m_book_failed = true;
        warning_box("Unable to open the help file " + book + ".");
        return false;
    }
    m_controller = std::move(controller);
    return true;
}

// The viewer is made as a child of the window that asked for it (its top-level window;
// without one, the active window or the main window), and opens over it. One open over
// another window is closed first: over a modal dialog only a viewer of its own answers.
// A dialog that goes away takes its child windows along: the viewer closes with it, and
// the controller forgets the window rather than making the next viewer under a freed one.
void CHelpSystem::set_owner(wxWindow* asker) {
    wxFrame* viewer = m_controller->GetFrame();
    // A dialog that asks is the owner even before it shows: the viewer still goes with it.
    wxWindow* owner = asker ? wxGetTopLevelParent(asker) : nullptr;
    if (!owner) owner = asking_window(nullptr);
    if (viewer && owner == viewer) return;   // asked from the viewer itself: it stays as it is
    if (viewer && viewer->GetParent() != owner) close_all();
    m_controller->SetParentWindow(owner);
    if (!owner || std::find(m_watched.begin(), m_watched.end(), owner) != m_watched.end()) return;
    m_watched.push_back(owner);
    owner->Bind(wxEVT_DESTROY, [this, owner, alive = std::weak_ptr<bool>(m_alive)](wxWindowDestroyEvent& event) {
        event.Skip();
        if (alive.expired() || event.GetEventObject() != owner) return;
        std::erase(m_watched, owner);
        if (!m_controller) return;
        if (wxFrame* viewer = m_controller->GetFrame(); viewer && viewer->GetParent() == owner) close_all();
        if (m_controller->GetParentWindow() == owner) m_controller->SetParentWindow(nullptr);
    });
    // A dialog that ends (its user, or a quit ending every box) first closes its viewer: the
    // viewer over a modal dialog runs the event loop the dialog's own must return through.
    owner->Bind(wxEVT_SHOW, [this, owner, alive = std::weak_ptr<bool>(m_alive)](wxShowEvent& event) {
        event.Skip();
        if (alive.expired() || event.IsShown() || event.GetEventObject() != owner || !m_controller) return;
        if (wxFrame* viewer = m_controller->GetFrame(); viewer && viewer->GetParent() == owner) close_all();
    });
}

int CHelpSystem::show_topic(int context, wxWindow* owner) {
    m_last_context = context;
    if (!ensure_book()) return 0;
    set_owner(owner);
    // Over a modal dialog the viewer runs its own event loop, and Display returns once the
    // viewer closes. A dialog ended meanwhile could not leave its loop, which was not the
    // running one: it leaves it now.
    auto* dialog = dynamic_cast<wxDialog*>(m_controller->GetParentWindow());
    const wxWeakRef<wxDialog> modal_owner(dialog && dialog->IsModal() ? dialog : nullptr);
    const bool shown = m_controller->Display(wxString::FromUTF8(page_for_context(context)));
    if (modal_owner && !modal_owner->IsModal())
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->ScheduleExit(modal_owner->GetReturnCode());
    return shown ? 1 : 0;
}

int CHelpSystem::show_command_topic(int command, bool has_command, int default_context, wxWindow* owner) {
    if (!has_command) return show_topic(default_context, owner);
    return show_topic(help_context_for_command(command, default_context), owner);
}

int CHelpSystem::show_file(const std::string& path, wxWindow* owner) {
    if (!wxFileName::FileExists(wxString::FromUTF8(path)) || !ensure_book()) return 0;
    set_owner(owner);
    if (!m_controller->DisplayContents()) return 0;
    wxHtmlWindow* window = html_window();
    return window && window->LoadPage(wxFileSystem::FileNameToURL(wxFileName(wxString::FromUTF8(path)))) ? 1 : 0;
}

int CHelpSystem::search(wxWindow* owner) {
    if (!ensure_book()) return 0;
    set_owner(owner);
    if (!m_controller->DisplayContents()) return 0;
    if (wxNotebook* nb = find_notebook(m_controller->GetHelpWindow()))
        for (size_t i = 0; i < nb->GetPageCount(); ++i)
            if (nb->GetPageText(i) == _("Search")) nb->SetSelection(i);
    return 1;
}

int CHelpSystem::show_index(wxWindow* owner) {
    if (!ensure_book()) return 0;
    set_owner(owner);
    return m_controller->DisplayIndex() ? 1 : 0;
}

// Closed as its close box closes it: over a modal dialog the viewer runs an event loop under
// a grab of its own, which only its close ends (destroyed without it, the frame is freed
// while that loop still uses it).
void CHelpSystem::close_all() {
    if (m_controller && m_controller->GetFrame()) m_controller->GetFrame()->Close(true);
}

void CHelpSystem::release() {
    close_all();
    m_controller.reset();
}

bool CHelpSystem::is_open() const { return m_controller && m_controller->GetFrame(); }

wxHtmlWindow* CHelpSystem::html_window() const {
    if (!is_open()) return nullptr;
    wxHtmlHelpWindow* w = m_controller->GetHelpWindow();
    return w ? w->GetHtmlWindow() : nullptr;
}

std::string CHelpSystem::current_page() const {
    wxHtmlWindow* w = html_window();
    return w ? wxFileName(w->GetOpenedPage().BeforeFirst('#')).GetFullName().utf8_string() : std::string();
}

std::string CHelpSystem::current_anchor() const {
    wxHtmlWindow* w = html_window();
    return w ? w->GetOpenedAnchor().utf8_string() : std::string();
}
