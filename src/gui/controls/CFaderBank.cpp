#include "gui/controls/CFaderBank.h"

#include "core/base/settings_values.h"
#include "gui/controls/window_messages.h"
#include "core/styles/style_records.h"

#include <wx/settings.h>
#include <wx/window.h>

#include <algorithm>

namespace {
std::vector<FADER_ITEM> vorbin_items(const CStyleArray<VORBIN_STYLE, MAX_VORBIN_STYLES>& list) {
    std::vector<FADER_ITEM> items;
    for (const VORBIN_STYLE& v : list)
        items.push_back({std::string(v.name, strnlen(v.name, sizeof v.name)), v.weight,
                         (v.flags & VORBIN_MUTED) != 0, (v.flags & VORBIN_SOLO) != 0});
    return items;
}
}   // namespace

std::vector<FADER_ITEM> groove_fader_items(const MUSICIAN_STYLE& musician) { return vorbin_items(musician.grooves); }

std::vector<FADER_ITEM> transition_fader_items(const MUSICIAN_STYLE& musician) {
    return vorbin_items(musician.transitions);
}

std::vector<FADER_ITEM> riff_fader_items(const VORBIN_STYLE& groove) {
    std::vector<FADER_ITEM> items;
    for (const RIFF& r : groove.riffs)
        items.push_back({std::string(r.name, strnlen(r.name, sizeof r.name)), r.weight,
                         (r.flags2 & RIFF_F2_MUTED) != 0, (r.flags2 & RIFF_F2_SOLO) != 0});
    return items;
}

CFaderBank::CFaderBank(wxWindow* parent)
    : m_parent(parent),
      m_font(wxFontInfo(g_settings_values.weight_faders_font_point_size_times_10 / 10.0)
                 .FaceName(wxString::FromUTF8(g_settings_values.weight_faders_font_name))) {}

CFaderBank::~CFaderBank() { delete_faders(); }

void CFaderBank::delete_faders() {
    for (CFaderCtrl* fader : m_faders) fader->Destroy();
    m_faders.clear();
}

void CFaderBank::set_notify(wxWindow* window, std::uint32_t message) {
    m_notify_window = window;
    m_notify_message = message;
}

bool CFaderBank::build(const std::vector<FADER_ITEM>& items) {
    delete_faders();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* fader = new CFaderCtrl;
        if (!fader->create_control(m_parent, wxRect(), m_first_id + static_cast<int>(i), wxTAB_TRAVERSAL | wxWANTS_CHARS)) {
            delete fader;
            return false;
        }
        fader->m_bank = this;
        fader->m_look = m_look;
        m_faders.push_back(fader);
    }
    refresh(items);
    return true;
}

void CFaderBank::refresh(const std::vector<FADER_ITEM>& items) {
    if (items.size() != m_faders.size()) {
        build(items);
        layout();
        return;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        CFaderCtrl* fader = m_faders[i];
        fader->m_value = items[i].weight;
        fader->m_name = items[i].name;
        fader->m_mute = items[i].mute;
        fader->m_solo = items[i].solo;
        fader->SetLabel(wxString::Format("%i - %s", items[i].weight, wxString::FromUTF8(items[i].name)));
        fader->Refresh();
    }
}

void CFaderBank::layout() {
    if (m_faders.empty()) return;
    FADER_BANK_GEOMETRY geometry;
    geometry.area = m_area;
    geometry.min_columns = m_min_columns;
    geometry.max_columns = m_max_columns;
    geometry.fader_height = m_fader_height;
    geometry.vertical_spacing = m_vertical_spacing;
    geometry.scroll_bar_height = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, m_parent);
    const FADER_BANK_LAYOUT result = layout_fader_bank(geometry, count());
    m_content = result.content;
    for (std::size_t i = 0; i < m_faders.size(); ++i) {
        const RECT& r = result.faders[i];
        m_faders[i]->SetSize(r.left, r.top, r.right - r.left, r.bottom - r.top);
        m_faders[i]->Refresh();
    }
}

int CFaderBank::index_of(const CFaderCtrl* fader) const {
    const auto it = std::find(m_faders.begin(), m_faders.end(), fader);
    return it == m_faders.end() ? -1 : static_cast<int>(it - m_faders.begin());
}

void CFaderBank::apply_look(CFaderCtrl* fader) const { fader->m_look = m_look; }

void CFaderBank::take_look(CFaderCtrl* fader) {
    m_look = fader->m_look;
    for (CFaderCtrl* each : m_faders) {
        apply_look(each);
        each->Refresh();
    }
    notify(FBN_COLORS, fader);
}

void CFaderBank::notify(int code, CFaderCtrl* fader) const {
    post_window_message(m_notify_window, m_notify_message, static_cast<plat::WParam>(code),
                        reinterpret_cast<plat::LParam>(fader));
}
