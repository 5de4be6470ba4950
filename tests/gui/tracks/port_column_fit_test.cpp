// The tracks window's Port column shows its port's whole name once the ports open after
// the window did, as at the program's first start (MIDI Devices answered after it).
#include "gui/app/CMainApp.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"
#include "gui/tracks/track_routing_cells.h"
#include "gui_test_support.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>

namespace {

TEST(PortColumn, FitsThePortNameOfPortsOpenedAfterTheWindow) {
    CVorbelDoc* doc = wxGetApp().new_empty_song();
    ASSERT_NE(doc, nullptr);
    CSongTrack& piano = *doc->song().m_tracks.get_at(0);
    piano.m_kind = TRACK_KIND_MIDI;
    piano.m_name = "Piano";
    doc->UpdateAllViews();
    gui_test::settle_song_windows(doc);
    auto* view = dynamic_cast<CTracksView*>(doc->find_tracks_view());
    ASSERT_NE(view, nullptr);
    CTracksGrid* grid = view->grid();
    ASSERT_TRUE(gui_test::show_drawn(grid));
    {
        gui_test::LoopbackOutputs ports;
        ASSERT_FALSE(open_output_names().empty());
        gui_test::redrawn(grid);   // painted with the new names
        gui_test::pump_until_idle();   // and what that queued
        const std::string text = port_cell_text(doc->song().m_tracks.get_at(0)->m_port, open_output_names());
        wxClientDC dc(grid);
        grid->select_cell_font(dc);
        const int needed = dc.GetTextExtent(wxString::FromUTF8(text)).x;
        grid->restore_cell_font(dc);
        int port = -1;
        for (int c = 0; c < grid->column_count(); ++c)
            if (grid->columns()[std::size_t(c)].type == TRACK_PORT) port = c;
        ASSERT_GE(port, 0);
        EXPECT_GT(grid->widths()[std::size_t(port)], needed) << "\"" << text << "\"";
    }
    doc->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
    gui_test::pump_until_idle();
}

}  // namespace
