#pragma once
// A band style placed at the start of a song, with one bass musician per given track,
// and a style patch table of an instrument and a drum kit.
#include "core/midi/style_patches.h"
#include "core/song/CSong.h"

#include <cstring>

#include <gtest/gtest.h>

#include <vector>

namespace tracks_test {

inline BAND_STYLE* add_band_style_for(CSong& song, const std::vector<CSongTrack*>& tracks, bool placed = true) {
    const int index = song.m_isr_song->band_style_count();
    if (song.add_band_styles(1) != 0) return nullptr;
    BAND_STYLE* band = &song.m_isr_song->band_styles[index];
    if (song.add_musicians(band, uint32_t(tracks.size()), MUSICIAN_BASS, -1) != 0) return nullptr;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        tracks[i]->m_kind = TRACK_KIND_STYLE;
        band->musicians[i].track_id = tracks[i]->m_id;
        band->musicians[i].composer_type = COMPOSER_BASS;
        band->musicians[i].track_mode = TRACK_MODE_KEEP;
    }
    if (placed) {
        song.m_band_style_list.append_band_style(0, band->id);
        song.m_band_style_list.fix_end_of_track();
    }
    return band;
}

// "Bass" (program 33 on any channel) and "Kit" (a drum patch on channel 10), while it lives.
class BassAndKitPatches {
public:
    BassAndKitPatches() : m_saved(g_style_patch_table) {
        g_style_patch_table.allocate();
        STYLE_PATCH bass = make_default_style_patch("Bass");
        bass.program = 33;
        STYLE_PATCH kit = make_default_style_patch("Kit");
        kit.is_drum = 1;
        std::memset(kit.channels, 0, sizeof kit.channels);
        kit.channels[9] = 1;
        g_style_patch_table.records[0] = bass;
        g_style_patch_table.records[1] = kit;
        g_style_patch_table.count = 2;
    }
    ~BassAndKitPatches() { g_style_patch_table = m_saved; }
    BassAndKitPatches(const BassAndKitPatches&) = delete;
    BassAndKitPatches& operator=(const BassAndKitPatches&) = delete;

private:
    STYLE_PATCH_TABLE m_saved;
};

}  // namespace tracks_test
