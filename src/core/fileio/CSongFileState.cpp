/*
 * Makes a song's file state on first request, then returns that same object.
 */
#include "core/fileio/CSongFileState.h"

#include "core/song/CSong.h"

CSongFileState& song_file_state(CSong& song) {
    if (!song.m_tagged_file) song.m_tagged_file = std::make_shared<CSongFileState>(&song);
    return *static_cast<CSongFileState*>(song.m_tagged_file.get());
}
