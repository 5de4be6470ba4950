#pragma once
// Help: our own HTML help book shown by wxWidgets' help viewer. A topic is opened by
// its context number, a menu command's topic through the command table; the search
// page and the index have their own calls. Each call opens the viewer the one way:
// over the window that asked (a dialog's Help button and F1 alike; see set_owner), as
// every dialog opens. Every help window closes with the program.
#include <memory>
#include <string>
#include <vector>

class wxHtmlHelpController;
class wxHtmlWindow;
class wxWindow;

class CHelpSystem {
public:
    CHelpSystem();
    virtual ~CHelpSystem();
    CHelpSystem(const CHelpSystem&) = delete;
    CHelpSystem& operator=(const CHelpSystem&) = delete;

    // The configured help file (program folder + help_file_name). A ".chm" name stands
    // for our book of the same name: "Help/<name>.hhp" in the program folder.
    void set_help_file_path(const std::string& path);
    const std::string& help_file_path() const { return m_help_file_path; }
    std::string book_path() const;

    // Each returns 1 when the viewer shows the page, 0 when nothing opened.
    int show_topic(int context, wxWindow* owner = nullptr);
    int show_command_topic(int command, bool has_command, int default_context, wxWindow* owner = nullptr);
    // A file of its own (a text such as "Readme.txt") in the viewer, beside the book.
    int show_file(const std::string& path, wxWindow* owner = nullptr);
    int search(wxWindow* owner = nullptr);
    int show_index(wxWindow* owner = nullptr);
    void close_all();
    // Closes the viewer and lets go of it; at exit, before the window system goes.
    void release();

    // The book page of a context number, "page.htm" or "page.htm#part" (the contents
    // page for one without its own).
    static std::string page_for_context(int context);
    // The page the viewer shows now and the part of it scrolled to (empty when closed); for tests.
    std::string current_page() const;
    std::string current_anchor() const;
    // The context last asked for (many share the contents page); for tests.
    int last_context() const { return m_last_context; }
    // The viewer's page window (null when closed).
    wxHtmlWindow* html_window() const;
    bool is_open() const;

private:
    bool ensure_book();
    void set_owner(wxWindow* asker);

    std::string m_help_file_path;
    std::unique_ptr<wxHtmlHelpController> m_controller;
    bool m_book_failed = false;
    int m_last_context = 0;
    std::vector<wxWindow*> m_watched;   // owners whose end closes their viewer, while they live
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);   // for the owners' destroy handlers
};

extern CHelpSystem g_help_system;
