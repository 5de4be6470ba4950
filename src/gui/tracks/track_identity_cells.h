#pragma once
// The cells that say which track a row holds and what it plays: its number (which also
// selects tracks and drags them to move or copy), name, type, player, compose mode, a
// link to its musician in the style editor, and its event count. Player, Mode and Edit
// Style look at the band style in force at the song position.
#include "gui/tracks/CTrackCell.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <string>

class CPopupMenu;
struct MUSICIAN_STYLE;
class wxTimer;

// Composer type names by type; 6 and above "None".
inline constexpr const char* COMPOSER_TYPE_NAMES[7] = {"Drums", "Bass", "Rhythm", "Melody", "Harmony", "Drum Fills",
                                                      "None"};

// The track number: selection clicks, Ctrl+right click selecting or clearing all, and
// a drag of more than 5 pixels that drops the track (or the selection) on another row,
// as a copy when Ctrl is held at the release. Beyond the top or bottom the view scrolls
// a row per 30 ms; a release while it scrolls drops nothing.
class CTrackNumberCell : public CTrackCell {
public:
    static constexpr std::uint8_t DRAG_PRESSED = 0x01;
    static constexpr std::uint8_t DRAG_DRAGGING = 0x02;
    static constexpr int SCROLL_STEP_MS = 30;

    CTrackNumberCell();
    ~CTrackNumberCell() override;

    void draw_background(wxDC&, const wxRect&) override {}
    void draw(wxDC& dc, const wxRect& content_rect) override;
    void on_lbutton_down(unsigned flags, int x, int y) override;
    void on_lbutton_up(unsigned flags, int x, int y) override;
    void on_rbutton_down(unsigned flags, int x, int y) override;
    int on_mouse_move(unsigned flags, int x, int y) override;
    int on_enter_key() override;

    void reset_drag();
    void select_click(bool ctrl, bool shift);
    void set_drag_cursor(bool copy);
    // One step of the auto-scroll; the timer calls it.
    void scroll_step();
    bool scrolling() const;
    std::uint8_t drag_flags() const { return m_drag_flags; }

private:
    void stop_scrolling();

    std::uint8_t m_drag_flags = 0;
    std::uint8_t m_press_row = 0;
    std::uint16_t m_press_y = 0;
    int m_last_y = 0;
    std::unique_ptr<wxTimer> m_scroll_timer;
};

// The name, edited in place; a named track without a kind becomes a MIDI track.
class CTrackNameCell : public CTrackCell {
public:
    void on_lbutton_down(unsigned, int, int) override {}
    void on_lbutton_dblclk(unsigned, int, int) override { begin_edit(0); }
    void on_rbutton_down(unsigned flags, int x, int y) override;
    void draw(wxDC& dc, const wxRect& content_rect) override;
    void apply_change();

protected:
    bool has_edit() const override { return true; }
    std::string edit_text() const override;
    void take_typed(const std::string& text) override;
};

// What a shown cell draws: nothing when the text is empty; the colour of the view's
// paint unless one is given.
struct SHOWN_TEXT {
    SHOWN_TEXT(std::string shown = {}, bool centre = false, std::optional<COLORREF> color = {})
        : text(std::move(shown)), centred(centre), colour(color) {}
    std::string text;
    bool centred = false;
    std::optional<COLORREF> colour;
};

// A cell that shows a text; presses do nothing, and a double click does what Enter does.
class CTrackShownCell : public CTrackCell {
public:
    void on_lbutton_down(unsigned, int, int) override {}
    void on_rbutton_down(unsigned, int, int) override {}
    void on_lbutton_dblclk(unsigned, int, int) override { on_enter_key(); }
    void draw(wxDC& dc, const wxRect& content_rect) override;
    virtual SHOWN_TEXT shown() const = 0;
};

// "MIDI", "Audio", "Style: <patch>"; a double click or Enter opens Track Type.
class CTrackTypeCell : public CTrackShownCell {
public:
    int on_enter_key() override;
    SHOWN_TEXT shown() const override;
};

// Which musician type plays a style track in the band style at the song position.
class CTrackPlayerCell : public CTrackShownCell {
public:
    SHOWN_TEXT shown() const override;
};

// The compose mode of a style track, chosen from a menu (double click, Ctrl+right click,
// Enter): the musician's mode, or the track's own when the band style has no musician.
class CTrackActionCell : public CTrackShownCell {
public:
    static constexpr int MENU_ERASE = 100;
    static constexpr int MENU_KEEP = 101;
    static constexpr int MENU_COMPOSE = 102;

    void on_lbutton_dblclk(unsigned flags, int x, int y) override;
    void on_rbutton_down(unsigned flags, int x, int y) override { on_lbutton_dblclk(flags, x, y); }
    int on_enter_key() override;
    SHOWN_TEXT shown() const override;
    // The mode menu: Compose greyed without a musician, the mode in force checked.
    void build_mode_menu(CPopupMenu& menu) const;
    // What a choice of the mode menu does (id 100 + mode).
    void choose_mode(int id);

private:
    MUSICIAN_STYLE* musician() const;
};

// "Edit Style" for a style track with a musician; its command opens the style editor.
class CTrackEditStyleCell : public CTrackShownCell {
public:
    int on_enter_key() override;
    SHOWN_TEXT shown() const override;
};

// The number of events less the End Of Track.
class CTrackEventCountCell : public CTrackShownCell {
public:
    SHOWN_TEXT shown() const override;
};

// The musician that plays the track in the band style at the song position, or null.
MUSICIAN_STYLE* track_musician_at_position(CSong& song, CSongTrack& track);
