#pragma once
// A new song with its windows settled, closed unsaved after the test: a key that goes
// astray has a song to play or change.
#include "gui/app/CMainApp.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

class OneSongTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = wxGetApp().new_empty_song();
        ASSERT_NE(doc, nullptr);
        gui_test::settle_song_windows(doc);
    }
    void TearDown() override {
        if (!doc) return;
        doc->song().stop_if_playing();
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
        gui_test::pump_until_idle();
    }
    // The song plays, or the engine's transport runs.
    bool transport_moved() const { return doc->song().is_this_song_playing() || (song_engine_isr_state() & 0xFF) != 0; }

    CVorbelDoc* doc = nullptr;
};
