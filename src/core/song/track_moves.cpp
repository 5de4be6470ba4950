/*
 * Moves or copies tracks by rearranging the track pointers in the song's list. An insert is paired
 * with a removal, so the list keeps its length, and for a moment a track can stand in it twice.
 * The selection is gathered as pointers before anything changes, since row numbers shift during
 * the work. Refusals are decided before the first change.
 */
#include "core/song/track_moves.h"

#include "core/song/CSong.h"

#include <vector>

namespace {

bool in_list(int row) { return row >= 0 && row < SONG_TRACK_COUNT; }

std::vector<CSongTrack*> selected_tracks(const CTrackList& tracks) {
    std::vector<CSongTrack*> out;
    for (int i = 0; i < tracks.get_size(); ++i)
        if (tracks.get_at(i)->m_selected) out.push_back(tracks.get_at(i));
    return out;
}

// Puts a track back into the list at `index` under its own id.
void reinsert(CTrackList& tracks, int index, CSongTrack* track) {
    // insert_track numbers the track from the counter it is given, so starting one below lets the
    // track come out with its old id. The local variable keeps the song's own counter out of this.
    std::uint32_t id = track->m_id - 1;
    tracks.insert_track(index, track, id);
}

// The list's last (blank) track moves to `index` with a new id and becomes a copy.
void copy_onto_last_blank(CSong& song, int index, const CSongTrack& source) {
    CTrackList& tracks = song.m_tracks;
    CSongTrack* blank = tracks.get_at(tracks.get_size() - 1);
    // The insert pushes the blank's old entry down to the new last row, so removing the last row
    // drops the duplicate and not another track.
    tracks.insert_track(index, blank, song.m_next_track_id);
    tracks.remove_at(tracks.get_size() - 1);
    blank->copy_from(source, false);
}

}  // namespace

int move_tracks(CSong& song, int from, int to) {
    CTrackList& tracks = song.m_tracks;
    const std::vector<CSongTrack*> selected = selected_tracks(tracks);
    int current = to;
    if (!selected.empty()) {
        if (!in_list(to)) return TRACK_MOVE_REFUSED;
        // Inserting at the same row in reverse keeps list order: for B and D, D goes in first and
        // B then lands above it.
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) reinsert(tracks, to, *it);
        const int block_end = to + int(selected.size());
        // Selected entries outside the new block are the old positions. Going from the end down
        // keeps the rows still to be checked in place.
        for (int i = tracks.get_size() - 1; i >= 0; --i)
            if (tracks.get_at(i)->m_selected && (i < to || i >= block_end)) tracks.remove_at(i);
        // Removing old entries above the block shifts it up. With A B C D E, B and D selected and
        // `to` 2, the result is A B D C E and the block starts at row 1.
        current = tracks.index_of(selected.front());
    } else {
        if (from == to || !in_list(from) || !in_list(to)) return TRACK_MOVE_REFUSED;
        CSongTrack* moved = tracks.get_at(from);
        if (to < from) {
            tracks.remove_at(from);
            reinsert(tracks, to, moved);
        } else if (to == from + 1) {
            // Neighbours are swapped, because inserting at `to` and then removing `from` would
            // leave the track where it was.
            tracks.set_at(from, tracks.get_at(to));
            tracks.set_at(to, moved);
        } else {
            reinsert(tracks, to, moved);
            tracks.remove_at(from);
        }
    }
    tracks.deselect_all();
    return current;
}

int copy_tracks(CSong& song, int from, int to) {
    CTrackList& tracks = song.m_tracks;
    if (!in_list(to)) return TRACK_MOVE_REFUSED;
    const std::vector<CSongTrack*> selected = selected_tracks(tracks);
    const int needed = selected.empty() ? 1 : int(selected.size());
    // Each copy uses up one trailing blank, so the count is checked before the first copy and a
    // refusal leaves the list unchanged.
    if (tracks.count_trailing_blank_tracks() < needed) return TRACK_COPY_NO_BLANKS;
    if (selected.empty()) {
        if (!in_list(from)) return TRACK_MOVE_REFUSED;
        copy_onto_last_blank(song, to, *tracks.get_at(from));
    } else {
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) copy_onto_last_blank(song, to, **it);
    }
    tracks.deselect_all();
    return to;
}
