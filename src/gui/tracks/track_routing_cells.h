#pragma once
// The routing and sound cells of the tracks view: output port and channel (menus on a
// double click or Ctrl+right click), bank and patch (shared by the port/channel group;
// a double click or Enter opens Choose Patch, Ctrl+Enter types), and the Mute and Solo
// switches with the modifier-key group rules of a click.
#include "core/midi/midi_port_setup.h"   // open_output_names
#include "core/song/CTrackList.h"
#include "gui/tracks/CTrackCell.h"

#include <string>
#include <vector>

// "6:name": the port from 1 and the output the engine routes it to; "No Ports".
std::string port_cell_text(int port, const std::vector<std::string>& outputs);

class CTrackPortCell : public CTrackCell {
public:
    void on_lbutton_dblclk(unsigned flags, int x, int y) override { on_rbutton_down(flags, x, y); }
    void on_rbutton_down(unsigned flags, int x, int y) override;
    void step_value(int delta) override;
    void draw(wxDC& dc, const wxRect& content_rect) override;
    void apply_change();

protected:
    bool has_edit() const override { return true; }
    std::string edit_text() const override;
    void take_typed(const std::string& text) override;
};

class CTrackChannelCell : public CTrackCell {
public:
    void on_lbutton_dblclk(unsigned flags, int x, int y) override { on_rbutton_down(flags, x, y); }
    void on_rbutton_down(unsigned flags, int x, int y) override;
    void step_value(int delta) override;
    void draw(wxDC& dc, const wxRect& content_rect) override;
    void apply_change();

protected:
    bool has_edit() const override { return true; }
    std::string edit_text() const override;
    void take_typed(const std::string& text) override;
};

// Bank and Patch.
class CTrackSoundCell : public CTrackCell {
public:
    enum class Kind { bank, patch };
    explicit CTrackSoundCell(Kind kind) : m_kind(kind) {}
    void on_lbutton_dblclk(unsigned flags, int x, int y) override;
    int on_enter_key() override;
    void step_value(int delta) override;
    void draw(wxDC& dc, const wxRect& content_rect) override;
    // The group takes the edited track's bank and patch; the other views hear of it.
    void apply_patch_to_port_channel(bool send);

protected:
    bool has_edit() const override { return true; }
    std::string edit_text() const override;
    void take_typed(const std::string& text) override;

private:
    std::string patch_text() const;
    Kind m_kind;
};

// The patch cell's text for a track: the patch name (or number), with its fixed note.
std::string track_patch_text(const CSongTrack& track);

// Mute and Solo.
class CTrackSwitchCell : public CTrackCell {
public:
    enum class Kind { mute, solo };
    explicit CTrackSwitchCell(Kind kind) : m_kind(kind) {}
    void draw_background(wxDC&, const wxRect&) override {}
    void on_lbutton_down(unsigned flags, int x, int y) override;
    void on_rbutton_down(unsigned flags, int x, int y) override;
    int on_enter_key() override;
    void draw(wxDC& dc, const wxRect& content_rect) override;

private:
    Kind m_kind;
};

// Toggles a track's mute or solo under the group rules of the keys held, and tells the
// engine and the views. Nothing for a track not in use.
void toggle_track_switch(CTracksGrid& grid, CSongTrack& track, bool solo, const CLICK_MODIFIERS& keys);
