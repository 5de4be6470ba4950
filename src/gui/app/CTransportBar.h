#pragma once
// The strip under the main tool bar that shows where the active song is and what the
// engine does: position, time, clock source, selection, punch, loop, tempo and key
// read-outs, four lights (stop, play, record, compose) and the transport buttons. It
// never polls: its callers refresh what changed. Clicks on the read-outs open the
// matching settings; the tempo steps by 1 or 10 or is typed in place.
#include "core/platform/platform_post.h"

#include <wx/bitmap.h>
#include <wx/window.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBitmapPushButton;
class CBitmapTextCtrl;
class CBitmapToggleButton;
class CEngineMessageEvent;
class CInPlaceEdit;
class CSong;
class CVorbelDoc;

inline constexpr std::uint32_t WM_TRANSPORT_TEMPO_UP_10 = 5357;
inline constexpr std::uint32_t WM_TRANSPORT_TEMPO_DOWN_10 = 5358;
inline constexpr std::uint32_t WM_TRANSPORT_TEMPO_EDITED = 9129;

// The read-outs, in their order of creation.
enum TransportField : int {
    FIELD_POSITION, FIELD_TIME, FIELD_CLOCK_SOURCE, FIELD_SELECT_FROM, FIELD_SELECT_TO, FIELD_PUNCH_IN,
    FIELD_PUNCH_OUT, FIELD_LOOP_FROM, FIELD_LOOP_TO, FIELD_TEMPO, FIELD_KEY, FIELD_COUNT
};
enum TransportLight : int { LIGHT_STOP, LIGHT_PLAY, LIGHT_RECORD, LIGHT_COMPOSE, LIGHT_COUNT };

class CTransportBar : public wxWindow {
public:
    explicit CTransportBar(wxWindow* parent);
    ~CTransportBar() override;

    // Every read-out and light for the active song.
    void update_all();
    void update_transport_buttons(CSong* song);
    void update_position(CSong* song);
    void update_clock_source(CSong* song);
    void update_selection(CSong* song);
    void update_punch(CSong* song);
    void update_loop(CSong* song);
    void update_tempo(CSong* song, int tempo);
    void update_key_signature(CSong* song, int tonic, int mode, int flat);
    // Re-reads the pictures at the next paint (the preferences changed their names).
    void reload_bitmaps() { m_reload_bitmaps = true; Refresh(); }

    // The tempo at the active song's position moved by +1, +10, -1 or -10.
    void step_tempo(int delta);
    // A mouse event (1-6) on a read-out, as the read-out reports it.
    void field_click(TransportField field, int mouse_event);
    void open_tempo_edit();
    CInPlaceEdit* tempo_edit() const { return m_tempo_edit.get(); }

    std::string field_text(TransportField field) const;
    bool light_on(TransportLight light) const;
    CBitmapTextCtrl* field(TransportField f) const { return m_fields[f]; }
    CBitmapPushButton* button(int index) const { return m_buttons[std::size_t(index)]; }
    // x of the right end picture at the last paint, -1 when it was not drawn.
    int right_end_drawn_at() const { return m_right_end_x; }
    plat::WindowHandle engine_window() const { return m_engine_window; }
    // The pointer moved out of the bar's context menu test: the menu that would show.
    bool has_context_menu() const;
    std::uint32_t smpte_time() const { return m_smpte_time; }
    // Paints the bar and its children into dc (the screenshot and the paint share it).
    void paint_background(wxDC& dc);

private:
    // Each picture that did not load goes to `failures`, named, with why.
    bool load_bitmaps(std::vector<std::string>* failures);
    void create_children(std::vector<std::string>& picture_failures);
    void set_field(TransportField f, const std::string& text);
    void set_light(TransportLight light, bool on);
    void on_message(CEngineMessageEvent& event);
    void on_button(wxCommandEvent& event);
    void on_idle(wxIdleEvent& event);
    void on_tempo_edit_done(bool cancelled);
    void on_context_menu(wxMouseEvent& event);
    void popup_copy_of_menu(const wxString& title, const wxPoint& at);
    void run_document_command(int command);

    int m_left_border;
    int m_right_border;
    bool m_show_clocks;
    bool m_show_selection_end;
    bool m_reload_bitmaps = false;
    bool m_bitmaps_failed = false;
    std::uint32_t m_smpte_time = 0;
    int m_right_end_x = -1;
    wxBitmap m_background, m_blank_metal, m_right_end, m_led_font;
    std::array<CBitmapPushButton*, 11> m_buttons{};
    std::array<CBitmapToggleButton*, LIGHT_COUNT> m_lights{};
    std::array<CBitmapTextCtrl*, FIELD_COUNT> m_fields{};
    std::unique_ptr<CInPlaceEdit> m_tempo_edit;
    plat::WindowHandle m_engine_window = 0;
};

extern CTransportBar* g_transport_bar;

// Puts the bar above the song windows of the main frame, connects View > Transport and
// fills the song's and the shell's transport hooks.
class CMainFrame;
void install_transport_bar(CMainFrame& frame);
