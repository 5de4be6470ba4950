#pragma once
// The undo and redo history of one song. Every editing command records an item
// holding a copy of exactly what it is about to change; undo puts the copy back and
// keeps what it replaced on the redo list, redo does the reverse. The undo list is
// bounded by an estimated size in kilobytes; the oldest items go first.
#include "core/song/CSong.h"
#include "core/styles/style_records.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum UNDO_TYPE : std::int32_t {
    UNDO_ALL_BAND_STYLES = 1,
    UNDO_BAND_STYLE = 2,
    UNDO_MUSICIAN_STYLE = 3,
    UNDO_VORBIN_STYLE = 4,
    UNDO_RIFF = 5,
    UNDO_SONG_AND_STYLES = 6,
    UNDO_SONG = 7,
    UNDO_TRACKS = 8,
    UNDO_BAND_STYLE_CHANGES = 9,
    UNDO_CHORDS = 10,
    UNDO_KEY_SIGS = 11,
    UNDO_CHORDS_AND_KEY_SIGS = 12,
    UNDO_COMMENTS = 13,
    UNDO_LINE_BREAKS = 14,
    UNDO_MEASURES_PER_LINE = 15,
    UNDO_PART_NAMES = 16,
    UNDO_TEMPOS = 17,
    UNDO_TIME_SIGS = 18,
    UNDO_PROGRESSION_STYLES = 19,
    UNDO_DRUM_FILLS = 20,
    UNDO_LISTED_TRACKS = 21,
};

inline constexpr int UNDO_NAME_SIZE = 64;

using BandStyleArray = decltype(ISR_SONG::band_styles);
using MetaStreamArray = decltype(ISR_SONG::meta_event_streams);
using RiffEventArray = decltype(RIFF::events);

// One recorded item. The style records own their sub-arrays, so each copy here is deep.
struct UNDO_ITEM {
    std::int32_t type = 0;
    char name[UNDO_NAME_SIZE] = {};
    std::unique_ptr<CSong> song_copy;                // types 6..21
    std::uint8_t track_indexes[SONG_TRACK_COUNT] = {};   // type 21, in listed order
    std::uint16_t track_count = 0;
    BandStyleArray band_styles;                      // type 1: the whole array; type 2: one record
    MetaStreamArray meta_streams;                    // type 1
    std::unique_ptr<MUSICIAN_STYLE> musician;        // type 3
    std::unique_ptr<VORBIN_STYLE> vorbin_style;      // type 4
    RiffEventArray riff_events;                      // type 5
    bool riff_compiled = false;                      // type 5: whether those events were compiled
    std::uint32_t count = 0;                         // 1: band styles, 2: 1, 5: riff events
    std::int32_t owner_id = 0;                       // types 2..5
};

using UndoList = std::vector<std::unique_ptr<UNDO_ITEM>>;

class CVorbelDoc;

class CUndoManager {
public:
    CUndoManager();
    virtual ~CUndoManager();
    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;

    void clear();

    // Add operations: 1 for success (also when nothing had to be recorded), 0 for a
    // failure already reported. Commands pass to_redo 0 and clear_redo 1.
    int add_song_item(int type, const char* name, CSong* song = nullptr, int to_redo = 0, int clear_redo = 1);
    int add_all_band_styles_item(const char* name, ISR_SONG* store, int to_redo = 0, int clear_redo = 1);
    int add_band_style_item(const char* name, BAND_STYLE* band_style, int to_redo = 0, int clear_redo = 1);
    int add_musician_style_item(const char* name, MUSICIAN_STYLE* musician, int to_redo = 0, int clear_redo = 1);
    int add_vorbin_style_item(const char* name, VORBIN_STYLE* vorbin_style, int to_redo = 0, int clear_redo = 1);
    int add_riff_item(const char* name, RIFF* riff, int to_redo = 0, int clear_redo = 1);

    // The redo companions: the live data of types 1..5 moves into the item, and the
    // caller must replace it at once.
    int add_song_redo_item(int type, const char* name, CSong* song = nullptr) {
        return add_song_item(type, name, song, 1, 1);
    }
    int add_all_band_styles_redo_item(const char* name, ISR_SONG* store) {
        return add_all_band_styles_item(name, store, 1, 1);
    }
    int add_band_style_redo_item(const char* name, BAND_STYLE* b) { return add_band_style_item(name, b, 1, 1); }
    int add_musician_style_redo_item(const char* name, MUSICIAN_STYLE* m) {
        return add_musician_style_item(name, m, 1, 1);
    }
    int add_vorbin_style_redo_item(const char* name, VORBIN_STYLE* v) { return add_vorbin_style_item(name, v, 1, 1); }
    int add_riff_redo_item(const char* name, RIFF* r) { return add_riff_item(name, r, 1, 1); }

    // Applies the items 0..last_index of the undo list (from_redo 0) or the redo list
    // (from_redo 1), newest first; -1 means one item. Returns 0, 1 with the message in
    // g_error_text, or ERR_OUT_OF_MEMORY (both lists emptied).
    int apply_items(int last_index, int from_redo);
    int undo(int last_index = -1) { return apply_items(last_index, 0); }
    int redo(int last_index = -1) { return apply_items(last_index, 1); }
    // Drops the newest undo item, recorded for an edit that then changed nothing: the
    // document's changed mark goes back to what it was before that item.
    void discard_last_undo_item();

    // Size estimates in bytes.
    static std::uint64_t list_size_bytes(const UndoList& list);
    static std::uint64_t item_size_bytes(const UNDO_ITEM& item);
    static std::uint64_t song_size_bytes(const CSong& song, int type);
    static std::uint64_t band_styles_size_bytes(const BAND_STYLE* band_styles, std::size_t count);
    static std::uint64_t musician_size_bytes(const MUSICIAN_STYLE& musician);
    static std::uint64_t vorbin_size_bytes(const VORBIN_STYLE& vorbin_style);
    static std::uint64_t riff_size_bytes(const RIFF& riff);
    static std::uint64_t riff_events_size_bytes(std::size_t count) { return 16u * count; }

    int undo_count() const { return static_cast<int>(m_undo_list.size()); }
    int redo_count() const { return static_cast<int>(m_redo_list.size()); }
    // The name of the newest item of a list; "" when it is empty.
    std::string undo_name() const;
    std::string redo_name() const;

    UndoList m_undo_list;   // newest at index 0
    UndoList m_redo_list;   // newest at index 0
    CSong* m_song = nullptr;
    std::int32_t m_last_type = 0;
    std::int32_t m_recording_suspended = 0;
    std::int32_t m_limit_kb = 0;

private:
    // The undo item recorded last, while nothing has been undone or skipped since: what
    // discarding it must put back.
    bool m_newest_item_discardable = false;
    CVorbelDoc* m_newest_item_doc = nullptr;   // whose changed mark the newest item set
    bool m_modified_before_newest_item = true;

    bool skip_recording(int to_redo);
    void mark_modified(CSong* song);
    void trim_to_limit(std::uint64_t new_size);
    void prepare(int to_redo, int clear_redo, std::uint64_t new_size);
    void push(std::unique_ptr<UNDO_ITEM> item, int to_redo);
    int apply_one(UndoList& list, int from_redo);
};

// Sets the song's part of the name field: at most 63 bytes, cut at a character boundary.
void set_undo_item_name(UNDO_ITEM& item, const char* name);

// Copies the parts of `from` that an item type covers into `to` (listed tracks of
// type 21 are given by index). Normalises the key and time signature lists and the
// measure-item lists of both songs as the recording and applying steps do.
void copy_song_parts(CSong& from, CSong& to, int type, const std::uint8_t* indexes, int index_count);

// Installs the song's hooks that clear and delete its undo manager.
void install_undo_manager_hooks();

// Called after every apply_items, also after a failure: the program refreshes the
// transport bar and the main window title.
void set_undo_refresh_hook(std::function<void()> hook);
