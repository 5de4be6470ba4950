#pragma once
// Creates, owns, lays out and refreshes the faders of one item list (the grooves or
// the transitions of a musician, the riffs of a groove or transition) and keeps the
// look they share. It is not a window: its owner sets the area and look, builds,
// lays out and applies the changes that the posted notifications report.
#include "core/base/fader_layout.h"
#include "gui/controls/CFaderCtrl.h"

#include <wx/font.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct MUSICIAN_STYLE;
struct VORBIN_STYLE;
class wxWindow;

inline constexpr std::uint32_t WM_FADER_BANK_NOTIFY = 3326;

// What a fader shows of one item.
struct FADER_ITEM {
    std::string name;
    int weight = 0;
    bool mute = false;
    bool solo = false;
};

std::vector<FADER_ITEM> groove_fader_items(const MUSICIAN_STYLE& musician);
std::vector<FADER_ITEM> transition_fader_items(const MUSICIAN_STYLE& musician);
std::vector<FADER_ITEM> riff_fader_items(const VORBIN_STYLE& groove);

class CFaderBank {
public:
    explicit CFaderBank(wxWindow* parent);
    virtual ~CFaderBank();
    CFaderBank(const CFaderBank&) = delete;
    CFaderBank& operator=(const CFaderBank&) = delete;

    void set_notify(wxWindow* window, std::uint32_t message);

    bool build_for_grooves(const MUSICIAN_STYLE& musician) { return build(groove_fader_items(musician)); }
    bool build_for_transitions(const MUSICIAN_STYLE& musician) { return build(transition_fader_items(musician)); }
    bool build_for_riffs(const VORBIN_STYLE& groove) { return build(riff_fader_items(groove)); }
    void refresh_grooves(const MUSICIAN_STYLE& musician) { refresh(groove_fader_items(musician)); }
    void refresh_transitions(const MUSICIAN_STYLE& musician) { refresh(transition_fader_items(musician)); }
    void refresh_riffs(const VORBIN_STYLE& groove) { refresh(riff_fader_items(groove)); }

    // One fader per item, replacing the faders; false when a window cannot be made.
    bool build(const std::vector<FADER_ITEM>& items);
    // Copies the items into the faders; when the counts differ the bank is rebuilt
    // and laid out again, so a list that shrank is never read past its end.
    void refresh(const std::vector<FADER_ITEM>& items);
    void layout();
    int index_of(const CFaderCtrl* fader) const;
    void apply_look(CFaderCtrl* fader) const;
    void take_look(CFaderCtrl* fader);
    void notify(int code, CFaderCtrl* fader) const;

    int count() const { return static_cast<int>(m_faders.size()); }
    CFaderCtrl* fader(int index) const { return m_faders.at(index); }
    const RECT& content() const { return m_content; }
    const wxFont& font() const { return m_font; }

    wxWindow* m_parent;
    int m_first_id = 9999;
    RECT m_area{};
    int m_min_columns = 2;
    int m_max_columns = 3;
    int m_fader_height = 40;
    int m_horizontal_spacing = 10;
    int m_vertical_spacing = 2;
    FADER_LOOK m_look;

private:
    void delete_faders();

    std::vector<CFaderCtrl*> m_faders;   // windows of the parent, destroyed by the bank
    RECT m_content{};
    wxWindow* m_notify_window = nullptr;
    std::uint32_t m_notify_message = 0;
    wxFont m_font;
};
