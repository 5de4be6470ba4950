/*
 * Finds, reads and changes the text item of one measure in either the part name list or the
 * comments list. Reading and writing share the same lookup, so the item shown is the item that
 * gets replaced. A change is a removal followed by an insertion, done after the undo item has been
 * recorded.
 */
#include "core/measures/measure_text_items.h"

#include "core/base/ini_text.h"
#include "core/document/CUndoManager.h"
#include "core/model/CTextEventList.h"
#include "core/song/CSong.h"


namespace {

// The index of the measure's item in the list, or -1.
int item_in_measure(CTextEventList& list, std::uint32_t start, std::uint32_t length) {
    CMeasureItemEventList& items = list.items();
    EVENT32* ev = items.find_first_at_or_after(start);
    // The end is exclusive: for a measure at 1920 with length 1920, an item at 3840 belongs to the
    // next measure.
    if (!ev || ev->status != EV_MEASURE_ITEM || ev->clocks >= start + length) return -1;
    return static_cast<int>(items.index_of(ev));
}

}  // namespace

CTextEventList& measure_text_list(CSong& song, MeasureTextKind kind) {
    return kind == MeasureTextKind::part_name ? song.m_part_name_list : song.m_comments_list;
}

std::string measure_text(CSong& song, MeasureTextKind kind, std::uint32_t start, std::uint32_t length) {
    CTextEventList& list = measure_text_list(song, kind);
    const int index = item_in_measure(list, start, length);
    return index < 0 ? std::string() : list.get_event_text(list.items()[static_cast<std::uint32_t>(index)]);
}

bool set_measure_text(CSong& song, CUndoManager* undo, MeasureTextKind kind, std::uint32_t start,
                      std::uint32_t length, const std::string& answer) {
    const bool part = kind == MeasureTextKind::part_name;
    const int type = part ? UNDO_PART_NAMES : UNDO_COMMENTS;
    const std::string noun = part ? "Part Name" : "Comments";
    const std::string text = ini_text::trimmed(answer);
    CTextEventList& list = measure_text_list(song, kind);
    int index = item_in_measure(list, start, length);
    // Returns ahead of the undo call, so an empty answer leaves no undo step without effect.
    if (index < 0 && text.empty()) return false;
    const char* verb = index < 0 ? "Add " : text.empty() ? "Delete " : "Edit ";
    if (undo) undo->add_song_item(type, (verb + noun).c_str(), &song);
    // The undo item may have copied the list; find the item again.
    CTextEventList& now = measure_text_list(song, kind);
    index = item_in_measure(now, start, length);
    // An edited item keeps its own clock: one at 1930 in a measure that starts at 1920 goes back
    // in at 1930. A new item goes to the measure's start.
    std::uint32_t clock = start;
    if (index >= 0) {
        clock = now.items()[static_cast<std::uint32_t>(index)].clocks;
        now.remove_text(index);
    }
    if (!text.empty()) now.insert_text(clock, text);
    return true;
}
