#pragma once
// A song with an undo manager of its own, as a document's song has (the song deletes
// it), and a 4/4 time signature at clock 0 unless told otherwise.
#include "core/document/CUndoManager.h"
#include "core/song/CSong.h"

inline CUndoManager* give_song_undo(CSong& song, bool start_time_sig = true) {
    install_undo_manager_hooks();
    auto* undo = new CUndoManager;
    undo->m_song = &song;
    song.m_undo_manager = undo;
    if (start_time_sig) {
        song.m_time_sig_list.set_hold(false);
        song.m_time_sig_list.ensure_start_time_sig();
    }
    return undo;
}
