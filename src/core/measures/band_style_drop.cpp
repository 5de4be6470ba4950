/*
 * Resolves the dragged clock and the target clock to whole measures through the time signature
 * list, clears the changes that are in the way, and inserts the dragged change at the start of the
 * target measure. An independent copy then duplicates the band style and points the placed change
 * at the duplicate. The undo item is recorded ahead of the first edit, so a failed duplication can
 * be taken back with a single undo when an undo manager is given.
 */
#include "core/measures/band_style_drop.h"

#include "core/base/ini_text.h"
#include "core/base/message_boxes.h"
#include "core/document/CUndoManager.h"
#include "core/song/CSong.h"
#include "core/styles/style_item_defaults.h"

#include <cstring>

namespace {

// Both ends are inclusive. The walk runs from the last index down, so a removal shifts just the
// entries already looked at.
void remove_changes(CSong& song, std::uint32_t from, std::uint32_t thru) {
    CCompEventList& list = song.m_band_style_list;
    for (std::uint32_t i = list.count(); i-- > 0;)
        if (list[i].status == EV_BAND_STYLE && list[i].clocks >= from && list[i].clocks <= thru) list.remove_at(i);
}

}  // namespace

BandStyleDrop drop_band_style_change(CSong& song, CUndoManager* undo, const EVENT32& dragged, std::uint32_t target,
                                     bool copy, bool independent,
                                     const std::function<bool(std::string& name)>& ask_name) {
    const std::uint32_t id = event_id(dragged);
    if (!song.find_band_style(id)) return BandStyleDrop::missing_style;
    CTimeSigEventList& ts = song.m_time_sig_list;
    const int source_measure = ts.measure_at(dragged.clocks);
    const std::uint32_t source = ts.measure_to_clocks(source_measure);
    const std::uint32_t source_length = ts.measure_to_clocks(source_measure + 1) - source;
    const std::uint32_t target_start = ts.measure_start_at(target);
    const std::uint32_t target_length = ts.measure_to_clocks(ts.measure_at(target_start) + 1) - target_start;
    if (target_start == source) return BandStyleDrop::nothing;
    // A nonzero result ends the drop while the song is still untouched.
    if (undo && !undo->add_song_item(UNDO_SONG_AND_STYLES, copy ? "Copy Band Style" : "Move Band Style", &song))
        return BandStyleDrop::nothing;
    // The target is cleared for a copy too, leaving one change in the measure. A measure at 1920
    // that is 1920 clocks long loses the changes from 1920 through 3839.
    remove_changes(song, target_start, target_start + target_length - 1);
    if (!copy) remove_changes(song, source, source + source_length - 1);
    // Everything but the clock is kept, so the placed change still names the old band style until
    // the duplicate exists.
    EVENT32 change = dragged;
    change.clocks = target_start;
    EVENT32* placed = song.m_band_style_list.insert(change, false);
    if (copy && independent && placed) {
        std::uint16_t count = 0;
        const std::uint16_t index = song.find_band_style_index(id, &count);
        std::uint32_t new_id = 0;
        if (const int err = song.duplicate_band_style(index, count, &new_id)) {
            report_error(err);
            // No change may name a band style that does not exist: take the drop back.
            if (undo) undo->undo();
            return BandStyleDrop::failed;
        }
        // The insertion may have moved the list; find the placed change again.
        for (std::uint32_t i = 0; i < song.m_band_style_list.count(); ++i) {
            EVENT32& ev = song.m_band_style_list[i];
            if (ev.status == EV_BAND_STYLE && ev.clocks == target_start && event_id(ev) == id) set_event_id(ev, new_id);
        }
        if (BAND_STYLE* style = song.find_band_style(new_id)) {
            style->guid = make_song_guid();
            std::string name = style->name;
            // The callback edits the name in place; without one, the name the duplicate came with
            // is used.
            if (ask_name) ask_name(name);
            name = ini_text::trimmed(name);
            if (name.empty()) name = "New Band Style";
            set_style_text(style->name, name.c_str());
        }
    }
    return BandStyleDrop::dropped;
}
