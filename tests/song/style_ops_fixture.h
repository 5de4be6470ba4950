#pragma once
// A song whose style store is built through the song's own operations, and a walk
// that checks the store's id invariants.
#include "core/song/CSong.h"
#include "core/styles/style_item_defaults.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace styleops {

// Two band styles; band 0 has a drummer, a bass linked to the drummer and a harmony
// musician harmonizing the bass; band 1 has two musicians and names band 0 as its fill
// band style. Every musician has two grooves and a transition, each with two riffs of
// a few events. A meta event stream names both band styles; the song's band style
// list places both.
inline void build_store(CSong& song) {
    ASSERT_EQ(song.add_band_styles(2), 0);
    ISR_SONG& store = *song.m_isr_song;
    for (int b = 0; b < 2; ++b) {
        BAND_STYLE* band = &store.band_styles[b];
        set_style_text(band->name, b == 0 ? "Rock" : "Jazz");
        ASSERT_EQ(song.add_musicians(band, b == 0 ? 3 : 2, b == 0 ? MUSICIAN_DRUMMER : MUSICIAN_BASS, -1), 0);
        for (MUSICIAN_STYLE& m : band->musicians) {
            ASSERT_EQ(song.add_grooves(&m, 2), 0);
            ASSERT_EQ(song.add_transitions(&m, 1), 0);
            for (auto* array : {&m.grooves, &m.transitions}) {
                for (VORBIN_STYLE& v : *array) {
                    ASSERT_EQ(song.add_riffs(&v, 2), 0);
                    for (RIFF& r : v.riffs) {
                        ASSERT_EQ(song.add_riff_events(&r, 3), 0);
                        r.events[0].status = EV_NOTE_ON;
                        r.events[1].status = EV_NOTE_ON;
                        r.events[1].clocks = 120;
                        r.events[2].status = EV_END_OF_TRACK;
                        r.events[2].clocks = 480;
                        r.end = 480;
                    }
                }
            }
        }
    }
    BAND_STYLE& rock = store.band_styles[0];
    rock.musicians[1].linked_musician_id = rock.musicians[0].id;
    rock.musicians[2].composer_type = COMPOSER_HARMONY;
    rock.musicians[2].harmony.source_musician_id = rock.musicians[1].id;
    store.band_styles[1].fill_band_style_id = rock.id;

    ASSERT_EQ(song.add_meta_event_streams(1), 0);
    META_EVENT_STREAM* stream = &store.meta_event_streams[0];
    ASSERT_EQ(song.add_meta_events(stream, 3), 0);
    stream->meta_events[0].kind = 3;
    stream->meta_events[0].band_style_id = rock.id;
    stream->meta_events[1].kind = 4;
    stream->meta_events[1].band_style_id = store.band_styles[1].id;
    stream->meta_events[2].kind = 1;

    song.m_band_style_list.append_band_style(0, rock.id);
    song.m_band_style_list.append_band_style(1920, store.band_styles[1].id);
    song.m_band_style_list.fix_end_of_track();
}

// Every item id is nonzero and unique (the song's own id included), and every
// reference names an item that exists (or is 0).
inline void expect_store_invariants(CSong& song, const std::string& context) {
    ISR_SONG& store = *song.m_isr_song;
    std::set<uint32_t> ids{song.m_song_id};
    std::set<uint32_t> band_ids;
    auto add = [&](uint32_t id, const char* what) {
        EXPECT_NE(id, 0u) << context << ": " << what;
        EXPECT_TRUE(ids.insert(id).second) << context << ": " << what << " id " << id << " is not unique";
    };
    for (BAND_STYLE& b : store.band_styles) {
        add(b.id, "band style");
        band_ids.insert(b.id);
        for (MUSICIAN_STYLE& m : b.musicians) {
            add(m.id, "musician");
            for (auto* array : {&m.grooves, &m.transitions}) {
                for (VORBIN_STYLE& v : *array) {
                    add(v.id, "groove or transition");
                    for (RIFF& r : v.riffs) add(r.id, "riff");
                }
            }
        }
    }
    for (BAND_STYLE& b : store.band_styles) {
        if (b.fill_band_style_id) {
            EXPECT_TRUE(band_ids.count(b.fill_band_style_id)) << context << ": fill band style";
        }
        for (MUSICIAN_STYLE& m : b.musicians) {
            if (m.linked_musician_id) {
                EXPECT_TRUE(CSong::musician_id_in_band_style(&b, m.linked_musician_id)) << context << ": linked musician";
            }
            if (m.harmony.source_musician_id) {
                EXPECT_TRUE(CSong::musician_id_in_band_style(&b, m.harmony.source_musician_id))
                    << context << ": harmony source";
            }
        }
    }
    for (META_EVENT_STREAM& s : store.meta_event_streams) {
        for (META_EVENT& e : s.meta_events) {
            if (is_band_style_meta_event(&e) && e.band_style_id) {
                EXPECT_TRUE(band_ids.count(uint32_t{e.band_style_id})) << context << ": meta event band style";
            }
        }
    }
    const CCompEventList& list = song.m_band_style_list;
    for (uint32_t i = 0; i < list.count(); ++i) {
        if (list[i].status == EV_BAND_STYLE) {
            EXPECT_TRUE(band_ids.count(event_id(list[i]))) << context << ": song event";
        }
    }
    for (uint32_t id : ids) {
        EXPECT_NE(song.get_style_item(id), nullptr) << context << ": id " << id << " not found";
    }
}

}  // namespace styleops
