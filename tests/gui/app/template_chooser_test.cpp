// File > New's template chooser shows its whole caption in the window manager's title bar,
// and its list opens on whole rows with the template proposed among them.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/base/settings_values.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <dlfcn.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/settings.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void run_file_new() {
    wxCommandEvent run(wxEVT_MENU, menu_id(cmd::FILE_NEW));
    g_main_frame->ProcessWindowEvent(run);
    gui_test::pump_until_idle();
}

// The first File > New takes the default template without asking: that one is done with.
void past_the_first_file_new() {
    if (wxGetApp().first_file_new_pending()) {
        run_file_new();
        if (CVorbelDoc* first = wxGetApp().get_active_document()) {
            first->Modify(false);
            wxGetApp().doc_manager()->CloseDocument(first, true);
            gui_test::pump_until_idle();
        }
    }
    ASSERT_TRUE(gui_test::activate(g_main_frame));
}

TEST(TemplateChooser, TheCaptionFitsTheTitleBar) {
    past_the_first_file_new();
    gui_test::RealDialogs real;
    wxString title;
    int width = 0, needed = 0;
    const auto chooser = [] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dlg = dynamic_cast<wxSingleChoiceDialog*>(w); dlg && dlg->IsShown()) return dlg;
        return static_cast<wxSingleChoiceDialog*>(nullptr);
    };
    gui_test::WhenReady look([&] { return chooser() != nullptr; }, [&] {
            if (wxSingleChoiceDialog* dlg = chooser()) {
                gui_test::pump_until([dlg] { return dlg->IsActive(); }, 3000);
                title = dlg->GetTitle();
                width = dlg->GetSize().x;
                // The title bar's text in a bold face, beside the icon and three buttons.
                wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
                int bold_width = 0;
                dlg->GetTextExtent(title, &bold_width, nullptr, nullptr, nullptr, &bold);
                needed = bold_width + 4 * 24;
                dlg->EndModal(wxID_CANCEL);
            }
    });
    run_file_new();
    ASSERT_FALSE(title.empty());
    EXPECT_EQ(title, "New Song - Select Song Template");
    EXPECT_GE(width, needed);
}

// The row's top and bottom (the bottom one past it) in the list's visible part, and that
// part's height (GTK's tree view of the list box).
struct ROW_SPAN {
    int top = 0, bottom = 0, visible = 0;
};
ROW_SPAN row_span(wxListBox* list, int row) {
    struct RECT_ {
        int x, y, width, height;
    };
    using Column = void* (*)(void*, int);
    using NewPath = void* (*)(const char*);
    using CellArea = void (*)(void*, void*, void*, RECT_*);
    using VisibleRect = void (*)(void*, RECT_*);
    using FreePath = void (*)(void*);
    const auto column = reinterpret_cast<Column>(dlsym(RTLD_DEFAULT, "gtk_tree_view_get_column"));
    const auto new_path = reinterpret_cast<NewPath>(dlsym(RTLD_DEFAULT, "gtk_tree_path_new_from_string"));
    const auto cell_area = reinterpret_cast<CellArea>(dlsym(RTLD_DEFAULT, "gtk_tree_view_get_background_area"));
    const auto visible_rect = reinterpret_cast<VisibleRect>(dlsym(RTLD_DEFAULT, "gtk_tree_view_get_visible_rect"));
    const auto free_path = reinterpret_cast<FreePath>(dlsym(RTLD_DEFAULT, "gtk_tree_path_free"));
    ROW_SPAN span;
    if (!column || !new_path || !cell_area || !visible_rect || !free_path) return span;
    void* path = new_path(std::to_string(row).c_str());
    RECT_ cell{}, shown{};
    cell_area(list->m_treeview, path, column(list->m_treeview, 0), &cell);
    visible_rect(list->m_treeview, &shown);
    free_path(path);
    return {cell.y, cell.y + cell.height, shown.height};
}

TEST(TemplateChooser, TheListOpensOnWholeRowsWithTheProposedTemplateShown) {
    past_the_first_file_new();
    // More templates than the list shows, the one proposed ("Normal") below the first page:
    // the list opens scrolled.
    namespace fs = std::filesystem;
    const std::string folder = g_settings_values.song_template_path;
    const std::string proposed = g_settings_values.song_default_template_name;
    std::vector<fs::path> added;
    for (int i = 1; i <= 8; ++i) {
        added.push_back(fs::path(folder) / ("Extra " + std::to_string(i) + ".cmt"));
        fs::copy_file(fs::path(folder) / (proposed + ".cmt"), added.back(), fs::copy_options::overwrite_existing);
    }
    gui_test::RealDialogs real;
    std::string fault = "no chooser";
    gui_test::Later look([&] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dlg = dynamic_cast<wxSingleChoiceDialog*>(w); dlg && dlg->IsShown()) {
                wxListBox* list = nullptr;
                for (wxWindow* child : dlg->GetChildren())
                    if (!list) list = dynamic_cast<wxListBox*>(child);
                if (!list) return;
                gui_test::pump_until([dlg] { return dlg->IsActive(); }, 3000);
                gui_test::pump_until_idle();   // the list settles where it opens
                gui_test::redrawn(list);
                gui_test::keep_window_shot(dlg, "issue-102-new-song-template-list");
                fault.clear();
                const int chosen = list->GetSelection();
                int top = std::max(0, list->GetTopItem());
                while (row_span(list, top).bottom <= 0 && top + 1 < int(list->GetCount())) ++top;   // the first row shown
                const ROW_SPAN first = row_span(list, top), proposed = row_span(list, chosen);
                if (first.top < 0) fault += "row " + std::to_string(top) + " is cut at the top; ";
                if (proposed.top < 0 || proposed.bottom > proposed.visible)
                    fault += "the proposed row " + std::to_string(chosen) + " is not wholly shown; ";
                dlg->EndModal(wxID_CANCEL);
            }
    }, 800);
    run_file_new();
    for (const fs::path& p : added) fs::remove(p);
    EXPECT_EQ(fault, "");
}

}  // namespace
