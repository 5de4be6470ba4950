/*
 * Saves and loads song files, and loads style files, presets and voicing tables into an open song.
 * Current-format data passes through the one tagged stream held in the song's file state, so its
 * buffers are released after each use, failed ones included. Songs in the older format are told
 * apart by their first bytes and go to a loader set from outside. A song load that fails after the
 * file was opened leaves the song as new, while a failed load of another kind puts back only the
 * song's store.
 */
#include "core/fileio/song_files.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/fileio/CFile.h"
#include "core/fileio/CLoadTarget.h"
#include "core/fileio/CSongFileState.h"
#include "core/fileio/CTaggedFile.h"
#include "core/fileio/atomic_save.h"
#include "core/fileio/style_files.h"
#include "core/model/exceptions.h"
#include "core/song/CSong.h"
#include "core/styles/voicing_tables.h"

#include <cstdio>
#include <cstring>
#include <unordered_set>

namespace {

// Both hooks may stay null: then saving asks nothing, and old-format songs are refused as invalid.
UnusedBandStylesPrompt g_unused_prompt = nullptr;
OldFormatLoader g_old_format_loader = nullptr;

constexpr uint8_t CLOCK_SOURCE_LIMIT = 2;  // 0 internal, 1 MIDI Time Code

// Runs after failed loads as well. A clock source of 2 or more, which a file may hold, falls back
// to 0; 0 and 1 stay.
void finish_load(CSong& song) {
    if (song.m_sync_settings.clock_source >= CLOCK_SOURCE_LIMIT) song.m_sync_settings.clock_source = 0;
    if (song.m_isr_song) fix_voicing_table_note_ranges(*song.m_isr_song);
}

// The song as new, with the file state that a reset does not reach.
void wipe_song(CSong& song) {
    song.reset(true);
    CSongFileState& state = song_file_state(song);
    state.m_converted_settings = SONG_CONVERTED_SETTINGS{};
    state.m_native_format = 0;
}

// Pass null when the cause is not known; the message then names only the file.
int report_load_exception(const std::string& path, const CFileException* fe) {
    if (fe) return set_error_text_f("Unable to load %s.\n%s", path.c_str(), get_file_exception_text(fe->m_cause).c_str());
    return set_error_text_f("Unable to load %s.", path.c_str());
}

}  // namespace

UnusedBandStylesPrompt set_unused_band_styles_prompt(UnusedBandStylesPrompt prompt) {
    UnusedBandStylesPrompt previous = g_unused_prompt;
    g_unused_prompt = prompt;
    return previous;
}

OldFormatLoader set_old_format_loader(OldFormatLoader loader) {
    OldFormatLoader previous = g_old_format_loader;
    g_old_format_loader = loader;
    return previous;
}

int count_unused_band_styles(const CSong& song) {
    // A set, so a style used many times counts once. With styles 1, 2 and 3 in the store and only
    // 2 in the list, the result is 2. A song without a store gives 0.
    std::unordered_set<uint32_t> used;
    const CCompEventList& list = song.m_band_style_list;
    for (uint32_t i = 0; i < list.count(); ++i) {
        const EVENT32& ev = list[i];
        if (ev.status == EV_END_OF_TRACK) break;
        if (ev.status == EV_BAND_STYLE) used.insert(event_id(ev));
    }
    int unused = 0;
    if (const ISR_SONG* store = song.m_isr_song)
        for (const BAND_STYLE& b : store->band_styles)
            if (!used.count(b.id)) ++unused;
    return unused;
}

void save_song_file(CSong& song, CFile& file) {
    ensure_style_file_hooks();
    // Asked before writing starts, so the file holds the song as the prompt leaves it.
    if (!song.m_no_style_cleanup_prompt && g_unused_prompt) {
        const int unused = count_unused_band_styles(song);
        // With a threshold of 5, three unused styles pass without a prompt. A threshold of 0 still
        // needs at least one unused style.
        if (unused > 0 && unused >= g_settings_values.styles_delete_unused_styles_threshold)
            g_unused_prompt(song, unused);
    }
    CTaggedFile& stream = song_file_state(song).m_stream;
    stream.begin_write(1, 0);
    try {
        stream.write_song(&song, &file);
    } catch (...) {
        // The stream outlives this call, so a half-filled write buffer must not stay for the next
        // use. The exception goes on to the caller, who learns of the failure only that way.
        stream.free_write_buffer();
        stream.reset();
        throw;
    }
    stream.end_write();
}

// Returns 0 or an error code. File errors and lack of memory become codes here; other exceptions
// pass through to the caller.
int load_song(CSong& song, CFile& file) {
    ensure_style_file_hooks();
    CTaggedFile& stream = song_file_state(song).m_stream;
    int result = 0;
    try {
        // Songs of the previous file generations begin with "CMP" and a NUL.
        file.seek_to_begin();
        uint8_t head[20] = {};
        const uint32_t got = file.read(head, sizeof head);
        // Comparing four bytes takes in the NUL that ends the literal, so "CMPX" does not match.
        if (got >= 4 && std::memcmp(head, "CMP", 4) == 0) {
            // Byte 19 holds the version. A file too short to have one gets 0xFF and is refused by
            // the next test.
            const int version = got >= 20 ? head[19] : 0xFF;
            if (version >= 5) {
                result = set_error_text_f("Invalid file, old format file is stamped version 5 or greater.");
            } else {
                // The header bytes were already read, and the loader starts from the beginning of
                // the file.
                file.seek_to_begin();
                result = g_old_format_loader ? g_old_format_loader(song, file, version) : ERR_INVALID_SONG_FILE;
                // Old songs kept a song transpose that is applied once, into the data.
                if (result == 0 && song.m_song_transpose != 0) {
                    song.transpose(song.m_song_transpose, true, true, true);
                    // Cleared once it is in the notes, so it cannot be applied a second time.
                    song.m_song_transpose = 0;
                }
            }
            if (result != 0) wipe_song(song);
            // Set after the wipe, so the mark also stands when the old song failed to load.
            if (version < 5) song.m_converted_from_old_format = 1;
        } else {
            file.seek_to_begin();
            CLoadTarget target;
            target.set_song(&song);
            for (uint32_t id = 0; id <= 8; ++id) target.expect(id);
            // Drops what an earlier use left in the stream. load_file must not do this.
            stream.reset();
            result = stream.read(target, &file);
            stream.free_read_image();
            if (result != 0) wipe_song(song);
        }
    } catch (const CFileException& e) {
        stream.free_read_image();
        // An exception can leave the song half filled, so it is wiped before the message is made.
        wipe_song(song);
        result = report_load_exception(file.path(), &e);
    } catch (const std::bad_alloc&) {
        stream.free_read_image();
        wipe_song(song);
        result = ERR_OUT_OF_MEMORY;
    }
    finish_load(song);
    return result;
}

int load_file(CSong& song, const std::string& path, CLoadTarget& target) {
    ensure_style_file_hooks();
    // A style file, preset or voicing table that fails must not take the song's store
    // with it: the store is put back as it was.
    ISR_SONG* store = song.m_isr_song;
    // A target of the song kind is left out: its store is not saved or put back here.
    const bool guard_store = store && target.get_kind() != LOAD_KIND_SONG;
    ISR_SONG before;
    if (guard_store) before = *store;

    CTaggedFile& stream = song_file_state(song).m_stream;
    int result = 0;
    CFile file;
    int cause = 0;
    if (!file.open(path, CFile::modeRead, &cause)) {
        // Built only to get the cause into the message; it is not thrown.
        const CFileException e(cause, path);
        result = report_load_exception(path, &e);
    } else {
        try {
            // No reset here: a preset load has set the stream's preset buffer.
            result = stream.read(target, &file);
        } catch (const CFileException& e) {
            result = report_load_exception(path, &e);
        } catch (...) {
            result = report_load_exception(path, nullptr);
        }
        try {
            // The result is settled by now, so a failing close does not change it.
            file.close();
        } catch (...) {
        }
    }
    stream.free_read_image();
    // Put back before the range fix below, which then works on the store the song keeps.
    if (result != 0 && guard_store) *store = std::move(before);
    if (song.m_isr_song) fix_voicing_table_note_ranges(*song.m_isr_song);
    return result;
}

int save_song_to_path(CSong& song, const std::string& path) {
    // The 0 reports success; a failed write leaves the lambda as an exception from save_song_file.
    return save_file_atomically(path, [&](CFile& file) {
        save_song_file(song, file);
        return 0;
    });
}

int load_song_from_path(CSong& song, const std::string& path) {
    CFile file;
    int cause = 0;
    // A file that cannot be opened leaves the song untouched, unlike a failure later in load_song,
    // which wipes it.
    if (!file.open(path, CFile::modeRead, &cause)) {
        const CFileException e(cause, path);
        return report_load_exception(path, &e);
    }
    return load_song(song, file);
}
