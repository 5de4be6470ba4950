#pragma once
// Where the records of one native file load go. The caller fills in the song, the
// style store and the record that receives a style file; the reader grows the target
// downwards as the file opens nested records and shrinks it as they end. Which targets
// are set decides the current kind (0-19) on which the reader dispatches each token.
#include "core/model/event32.h"
#include "core/styles/style_records.h"

#include <cstdint>
#include <vector>

class CSong;
class CTrackList;

enum : int {
    LOAD_KIND_NONE = 0,
    LOAD_KIND_SONG = 1,
    LOAD_KIND_ISR_SONG = 2,
    LOAD_KIND_BAND_STYLE = 3,
    LOAD_KIND_MUSICIAN = 4,
    LOAD_KIND_VORBIN = 5,
    LOAD_KIND_RIFF = 6,
    LOAD_KIND_RIFF_EVENTS = 7,
    LOAD_KIND_VOICING_TABLE = 8,
    LOAD_KIND_VOICING_BANK = 9,
    LOAD_KIND_VOICING = 10,
    LOAD_KIND_META_STREAM = 11,
    LOAD_KIND_META_EVENT = 12,
    LOAD_KIND_TRACKS = 13,
    LOAD_KIND_PROGRESSION = 14,
    LOAD_KIND_BENDER = 15,
    LOAD_KIND_EXPRESSION = 16,
    LOAD_KIND_HARMONY = 17,
    LOAD_KIND_DRUM_FILL = 18,
    LOAD_KIND_TEXT_LIST = 19,
};

// One pointer-and-count pair: the current record of a packed array and how many
// records are still to fill from there (0 with a pointer: one caller's record).
template <class T>
struct LOAD_PAIR {
    T* ptr = nullptr;
    int32_t count = 0;

    void set(T* p, int32_t n) {
        ptr = p;
        count = p ? n : 0;
    }
    T* take_next() {
        if (!ptr) {
            count = 0;
            return nullptr;
        }
        ++ptr;
        --count;
        if (count <= 0) {
            ptr = nullptr;
            count = 0;
        }
        return ptr;
    }
};

class CLoadTarget {
public:
    CLoadTarget() { clear(); }
    virtual ~CLoadTarget() = default;
    CLoadTarget(const CLoadTarget&) = delete;
    CLoadTarget& operator=(const CLoadTarget&) = delete;

    void clear();
    int get_kind() const;
    int set_explicit_kind(int kind);
    int explicit_kind() const { return m_explicit_kind; }

    std::vector<uint32_t> m_expected_tokens;
    void expect(uint32_t id) { m_expected_tokens.push_back(id); }
    // Removes the first entry with the id; false when there is none.
    bool remove_expected(uint32_t id);

    void set_song(CSong* song) { m_song = song; }
    CSong* get_song() const { return m_song; }
    void set_isr_song(ISR_SONG* store) { m_isr_song = store; }
    ISR_SONG* get_isr_song() const { return m_isr_song; }
    void set_track_list(CTrackList* tracks) { m_track_list = tracks; }
    CTrackList* get_track_list() const { return m_track_list; }

#define VORBEL_LOAD_PAIR(Type, plural, Plural, singular)                                    \
    void set_##plural(Type* p, int32_t n) { m_##plural.set(p, n); }                        \
    Type* get_##plural() const { return m_##plural.ptr; }                                  \
    int32_t get_##singular##_count() const { return m_##plural.count; }                   \
    Type* take_next_##singular() { return m_##plural.take_next(); }
    VORBEL_LOAD_PAIR(BAND_STYLE, band_styles, BandStyles, band_style)
    VORBEL_LOAD_PAIR(MUSICIAN_STYLE, musician_styles, MusicianStyles, musician_style)
    VORBEL_LOAD_PAIR(VORBIN_STYLE, vorbin_styles, VorbinStyles, vorbin_style)
    VORBEL_LOAD_PAIR(RIFF, riffs, Riffs, riff)
    VORBEL_LOAD_PAIR(EVENT32, riff_events, RiffEvents, riff_event)
    VORBEL_LOAD_PAIR(VOICING_TABLE, voicing_tables, VoicingTables, voicing_table)
    VORBEL_LOAD_PAIR(VOICING_BANK, voicing_banks, VoicingBanks, voicing_bank)
    VORBEL_LOAD_PAIR(VOICING, voicings, Voicings, voicing)
    VORBEL_LOAD_PAIR(META_EVENT_STREAM, meta_event_streams, MetaEventStreams, meta_event_stream)
    VORBEL_LOAD_PAIR(META_EVENT, meta_events, MetaEvents, meta_event)
#undef VORBEL_LOAD_PAIR

private:
    CSong* m_song;
    ISR_SONG* m_isr_song;
    int32_t m_explicit_kind;
    CTrackList* m_track_list;
    LOAD_PAIR<BAND_STYLE> m_band_styles;
    LOAD_PAIR<MUSICIAN_STYLE> m_musician_styles;
    LOAD_PAIR<VORBIN_STYLE> m_vorbin_styles;
    LOAD_PAIR<RIFF> m_riffs;
    LOAD_PAIR<EVENT32> m_riff_events;
    LOAD_PAIR<VOICING_TABLE> m_voicing_tables;
    LOAD_PAIR<VOICING_BANK> m_voicing_banks;
    LOAD_PAIR<VOICING> m_voicings;
    LOAD_PAIR<META_EVENT_STREAM> m_meta_event_streams;
    LOAD_PAIR<META_EVENT> m_meta_events;
};
