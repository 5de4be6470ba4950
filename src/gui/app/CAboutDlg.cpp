/*
 * Builds the About box in its constructor: the version, address, notice and playback timer state
 * stand in a column between the icon and the OK button. The values are read once, when the box is
 * made.
 */
#include "gui/app/CAboutDlg.h"

#include "gui/base/CResourceManager.h"
#include "core/model/utils.h"
#include "core/platform/platform_timer.h"
#include "gui/base/window_placement.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

CAboutDlg::CAboutDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "About VORBEL Rozavediradi") {
    auto* text = new wxBoxSizer(wxVERTICAL);
    m_title_version = new wxStaticText(this, ID_TITLE_VERSION, wxString::FromUTF8(get_title_and_version()));
    m_notice = new wxStaticText(this, ID_NOTICE, "Copyright (C) Halvern. All rights reserved.");
    text->Add(m_title_version, wxSizerFlags().Border(wxBOTTOM, 4));
    text->Add(new wxStaticText(this, wxID_ANY, WEB_ADDRESS), wxSizerFlags().Border(wxBOTTOM, 4));
    text->Add(m_notice);
    // An empty answer is shown as "not started", so the line still says something when no timer is
    // running.
    const std::string timer = plat::timer_scheduling();
    text->Add(new wxStaticText(this, wxID_ANY,
                               wxString::FromUTF8("Playback timer: " + (timer.empty() ? "not started" : timer))),
              wxSizerFlags().Border(wxTOP, 4));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Without the bitmap the row simply starts with the text.
    if (wxBitmap* icon = g_resource_manager.get_bitmap(186)) {
        row->Add(new wxStaticBitmap(this, wxID_ANY, *icon), wxSizerFlags().Border().Top());
        // The static bitmap holds its own reference to the image data, so the manager's bitmap can
        // be released straight away.
        g_resource_manager.release_bitmap(icon);
    }
    row->Add(text, wxSizerFlags(1).Border());
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    row->Add(ok, wxSizerFlags().Border().Top());
    // Fitting comes before placing, so that the box is positioned at its final size.
    SetSizerAndFit(row);
    place_over_owner(this, GetParent());
}
