#pragma once
// Names chords from notes. Fed live note and sustain pedal events it tracks the keys
// that sound and, each time a key is added, lists candidate chords for them (best
// first) and posts a message to its owner window. The matching functions also name the
// chords of recorded track data.
#include "core/compose/chord_kinds.h"
#include "core/model/CChordSpecArray.h"
#include "core/model/event32.h"
#include "core/platform/platform_post.h"

#include <cstdint>

class CChordRecognizer {
public:
    static constexpr uint32_t MAX_MATCHES = 11;
    static constexpr uint32_t MAX_NOTES_NAMED = 12;

    CChordRecognizer();
    virtual ~CChordRecognizer() = default;
    CChordRecognizer(const CChordRecognizer&) = delete;
    CChordRecognizer& operator=(const CChordRecognizer&) = delete;

    void feed_event(const EVENT32& ev);
    void identify_chord();

    void match_at_root(const uint8_t* notes, uint32_t n, int root, uint16_t* matches, uint32_t& count,
                       bool append) const;
    void match_all_roots(const uint8_t* notes, uint32_t n, uint16_t* matches, uint32_t& count) const;
    // notes ascending; up to two readings: the chord over the lowest note, then a
    // slash reading over it.
    void match_over_bass(const uint8_t* notes, uint32_t n, uint16_t* matches, uint32_t& count) const;
    static void insert_match(uint16_t match, uint16_t* matches, uint32_t& count);
    static bool has_required_tones(const uint8_t* notes, uint32_t n, int kind, int root);
    static void build_kind_masks();
    void order_candidates();

    // Row k flags every pitch class that kind k allows above its root.
    static const uint8_t (&kind_masks())[CHORD_KIND_COUNT][12];

    plat::WindowHandle m_owner = 0;
    uint32_t m_message = 0;
    uint8_t m_key = 0;
    uint8_t m_mode = 0;
    int32_t m_accept_sevenths = 0;
    CChordSpecArray m_candidates;
    uint8_t m_held[128] = {};
    uint8_t m_sustained[128] = {};
    uint8_t m_notes[256] = {};
    uint32_t m_note_count = 0;
    int32_t m_pedal_down = 0;
    uint16_t m_matches[12] = {};
    uint32_t m_match_count = 0;

private:
    void add_candidate(uint8_t type, uint8_t root, uint8_t bass);
    void add_match(uint16_t match);
    void name_single_note(uint8_t pc);
    void name_interval(uint8_t first, uint8_t second);
    bool is_final_kind(unsigned kind) const;
};
