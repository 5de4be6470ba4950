/*
 * Connects the windows below the shell to the main frame and the application through one
 * CShellServices object, so that they need to name neither. Once install_shell_services has run, a
 * service call lands here and goes on to g_main_frame, to the application found by app(), or to a
 * free function. Both objects are looked up afresh on each call. When the one needed is missing,
 * the call does nothing or answers null, false, zero or the base class's value, so callers need no
 * test of their own.
 */
#include "gui/app/main_shell_services.h"

#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/main_menus.h"
#include "gui/app/transport_follow.h"
#include "gui/app/view_window_commands.h"
#include "gui/base/command_ids.h"
#include "gui/base/shell_services.h"
#include "gui/controls/window_messages.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/CWizardStyleChildFrame.h"

namespace {

// The application object when it is ours (it is gone after exit, and other programs have their own).
CMainApp* app() { return dynamic_cast<CMainApp*>(wxTheApp); }

class CMainShellServices : public CShellServices {
public:
    wxAuiMDIParentFrame* main_frame() const override { return g_main_frame; }
    void update_title() override {
        if (g_main_frame) g_main_frame->update_title();
    }
    void song_frame_activated(bool activating) override {
        if (g_main_frame) g_main_frame->on_child_frame_activate(activating);
    }
    // An empty text means "clear the pane". Both branches first ask the frame what it shows, so
    // repeating a call with the same text changes nothing.
    void show_pane_text(const std::string& text) override {
        if (!g_main_frame) return;
        if (text.empty()) {
            if (!g_main_frame->has_no_pane_text()) g_main_frame->clear_pane_text();
        } else if (!g_main_frame->is_pane_text(text)) {
            g_main_frame->set_pane_text(text);
        }
    }
    // The leading :: here and below picks the free function of the same name; without it the
    // method would call itself without end.
    void give_ctrl_p_to_print(wxMenuBar* bar, bool print) override { ::give_ctrl_p_to_print(bar, print); }
    wxMenu* make_styles_menu() override { return ::make_styles_menu(); }
    wxMenu* make_progression_menu() override { return ::make_progression_menu(); }
    wxMenu* make_drum_fill_menu() override { return ::make_drum_fill_menu(); }
    wxMenu* make_tracks_menu() override { return ::make_tracks_menu(); }
    wxMenu* make_select_menu() override { return ::make_select_menu(); }

    void transport_refresh_all() override { ::transport_refresh_all(); }
    void transport_follow_hint(CVorbelDoc& doc, int hint, const DOCUMENT_HINT* payload,
                               std::uint32_t old_position) override {
        ::transport_follow_hint(doc, hint, payload, old_position);
    }
    bool transport_wait_dialog_up() const override { return ::transport_wait_dialog_up(); }

    wxDocManager* doc_manager() const override { return app() ? app()->doc_manager() : nullptr; }
    // The style editor has no case here: open_style_editor takes its template straight from the
    // application. A kind outside the four cases gets the same null as a missing application.
    wxDocTemplate* view_template(SONG_VIEW_KIND kind) const override {
        CMainApp* a = app();
        if (!a) return nullptr;
        switch (kind) {
            case SONG_VIEW_KIND::tracks: return a->m_tracks_template;
            case SONG_VIEW_KIND::measures: return a->m_measures_template;
            case SONG_VIEW_KIND::event_list: return a->m_event_list_template;
            case SONG_VIEW_KIND::style_builder: return a->m_style_wizard_template;
        }
        return nullptr;
    }
    wxView* open_song_view(CVorbelDoc* doc, wxDocTemplate* view_template) override {
        return ::open_song_view(doc, view_template);
    }
    // Waits twice: first until the main window is placed, then until the event loop reaches the
    // queued command. The flag is set before queueing so that the command's handler finds it. The
    // frame is tested inside the callback because that may run long after this call. wxQueueEvent
    // takes ownership of the event, so nothing here deletes it.
    void queue_tile_without_asking() override {
        when_main_window_placed([] {
            if (!g_main_frame) return;
            g_tile_without_asking = 1;
            wxQueueEvent(g_main_frame, new wxCommandEvent(wxEVT_MENU, menu_id(cmd::TILE_TRACKS_AND_MEASURES)));
        });
    }
    // Without a main frame the action is dropped, not kept for later.
    void when_main_window_placed(std::function<void()> action) override {
        if (g_main_frame) g_main_frame->when_placed(std::move(action));
    }
    CVorbelDoc* active_document() const override { return app() ? app()->get_active_document() : nullptr; }
    bool close_style_builder_in_use(CVorbelDoc* doc) override { return ::close_style_builder_in_use(doc); }
    CVorbelDoc* open_song_file(const std::string& path) override {
        return app() ? app()->open_document_file(path) : nullptr;
    }
    void collect_open_documents(std::vector<CVorbelDoc*>& docs) const override {
        if (CMainApp* a = app()) a->collect_open_documents(docs);
    }
    // Clears the remembered document if it is this one, so that no stale pointer stays behind.
    // True means only that the application exists, not that doc was the remembered one.
    bool forget_document(CVorbelDoc* doc) override {
        CMainApp* a = app();
        if (!a) return false;
        if (a->m_last_active_doc == doc) a->m_last_active_doc = nullptr;
        return true;
    }
    void play_active_song() override {
        if (CMainApp* a = app()) a->play_active_song();
    }
    void rewind_active_song() override {
        if (CMainApp* a = app()) a->rewind_active_song();
    }
    void rewind_and_play_active_song() override {
        if (CMainApp* a = app()) a->rewind_and_play_active_song();
    }
    void stop_playback() override {
        if (CMainApp* a = app()) a->stop_playback();
    }
    int compose_active_song() override { return app() ? app()->compose_active_song() : 0; }
    // The view is opened even when style_item_id is zero; only the selection step is then left
    // out.
    void open_style_editor(CVorbelDoc* doc, std::uint32_t style_item_id, bool after_song_change) override {
        CMainApp* a = app();
        wxView* view = a && doc ? ::open_song_view(doc, a->m_style_editor_template) : nullptr;
        if (!view || !view->GetFrame() || !style_item_id) return;
        // A musician already selected, or something below it, stays selected.
        int level = 0, transition = 0;
        doc->song().find_style_item_by_id(style_item_id, &level, &transition);
        // After a song change the value is STYLE_TREE_SELECT_LATER whatever the level; otherwise
        // it is 1 for a musician item and 0 for an item of another level.
        const int keep = after_song_change ? STYLE_TREE_SELECT_LATER : level == STYLE_LEVEL_MUSICIAN;
        post_window_message(view->GetFrame(), WM_STYLE_TREE_SELECT_ID, style_item_id, keep);
    }
    bool scroll_views_during_playback() const override { return app() && app()->m_scroll_views_during_playback; }
    // Callers can write through the reference, and a reference cannot be null, so without an
    // application the base class's own variable stands in.
    int& start_playback_on_midi_input() override {
        CMainApp* a = app();
        return a ? a->m_start_playback_on_midi_input : CShellServices::start_playback_on_midi_input();
    }
};

CMainShellServices g_main_shell_services;

}  // namespace

// The object is static, so the pointer handed over stays good for the whole run.
void install_shell_services() { set_shell_services(&g_main_shell_services); }
