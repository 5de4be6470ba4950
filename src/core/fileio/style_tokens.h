#pragma once
// Token ids of the style records that code handles beyond the field tables
// (style_fields.cpp): begin and end markers, counted lists, paired count-and-block
// tokens and the openers of the settings blocks.
#include <cstdint>

enum : uint16_t {
    TK_SONG_STYLE_BEGIN = 16,       // "Bst"
    TK_SONG_STYLE_END = 17,         // "Est"
    TK_ISR_SONG_OPEN = 500,         // "Bis"
    TK_ISR_SONG_CLOSE = 501,        // "Eis"
    TK_BAND_STYLE_COUNT = 529,
    TK_VOICING_TABLE_COUNT = 530,
    TK_META_STREAM_COUNT = 531,
    TK_USER_PATCH_STYLE_PATCH = 555,

    TK_BAND_STYLE_BEGIN = 1000,     // "Bbs"
    TK_BAND_STYLE_END = 1001,       // "Ebs"
    TK_MUSICIAN_COUNT = 1006,
    TK_FILL_START_COUNT = 1011,
    TK_FILL_START_CLOCKS = 1012,
    TK_BAND_PROGRESSION = 1025,

    TK_MUSICIAN_BEGIN = 1500,       // "Bms"
    TK_MUSICIAN_END = 1501,         // "Ems"
    TK_GROOVE_COUNT = 1537,
    TK_TRANS_COUNT = 1538,
    TK_WORD_LIST_COUNT = 1542,
    TK_WORD_LIST = 1543,
    TK_MUSICIAN_MODE = 1600,
    TK_BENDER_OPEN = 1604,
    TK_EXPRESSION_OPEN = 1605,
    TK_HARMONY_OPEN = 1606,
    TK_DRUM_FILL_OPEN = 1607,

    TK_GROOVE_BEGIN = 2000,         // "Bgs"
    TK_GROOVE_END = 2001,           // "Egs"
    TK_TRANS_BEGIN = 2002,          // "Bts"
    TK_TRANS_END = 2003,            // "Ets"
    TK_RIFF_COUNT = 2007,
    TK_RIFF_BEGIN = 2500,           // "Bri"
    TK_RIFF_END = 2501,             // "Eri"
    TK_RIFF_EVENT_COUNT = 2537,
    TK_EVENTS_BEGIN = 2558,         // "Bes"
    TK_EVENTS_END = 2559,           // "Ees"
    TK_EVENTS = 2560,

    TK_VOICING_TABLE_BEGIN = 3500,  // "Bvt"
    TK_VOICING_TABLE_END = 3501,    // "Evt"
    TK_VOICING_BANK_COUNT = 3503,
    TK_VOICING_BANK_BEGIN = 4000,   // "Bvb"
    TK_VOICING_BANK_END = 4001,     // "Evb"
    TK_VOICING_BANK_SPECIFIC = 4002,
    TK_VOICING_COUNT = 4003,
    TK_VOICING_BEGIN = 4500,        // "Bvo"
    TK_VOICING_END = 4501,          // "Evo"

    TK_META_STREAM_BEGIN = 5000,    // "B79"
    TK_META_STREAM_END = 5001,      // "E79"
    TK_META_EVENT_COUNT = 5010,
    TK_META_EVENT_END = 5100,       // bare head
    TK_META_EVENT_FIRST = 5101,

    TK_BENDER_CLOSE = 51033,
    TK_EXPRESSION_CLOSE = 51110,
    TK_HARMONY_CLOSE = 51168,
};

inline constexpr int HARMONY_SOURCE_DEPTH = 256;
