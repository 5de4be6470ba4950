/*
 * Writes style items to files of their own and merges style files into a song's store. A save
 * refuses a null item, then hands a small writer function to save_style, which runs it on the
 * song's own token stream into a file that is swapped in at the end. A load prepares a CLoadTarget
 * whose innermost record says where the file's records go, and load_into passes it to load_file.
 * Loads into the store run inside merge_load, which handles the ids around the read; the
 * progression preset and the built-in voicing table bypass it, since they end in a caller's buffer
 * and a global. Both save_style and merge_load install the token hooks first, because the stream
 * handles style tokens through them.
 */
#include "core/fileio/style_files.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/fileio/CLoadTarget.h"
#include "core/fileio/CSongFileState.h"
#include "core/fileio/CTaggedFile.h"
#include "core/fileio/atomic_save.h"
#include "core/fileio/song_files.h"
#include "core/fileio/style_reader.h"
#include "core/fileio/style_writers.h"
#include "core/midi/style_patches.h"
#include "core/song/CSong.h"
#include "core/styles/compiler_setup.h"
#include "core/styles/style_item_defaults.h"
#include "core/styles/voicing_tables.h"

#include <cstring>
#include <filesystem>
#include <functional>

// Set only after a load has returned 0, so a failed load leaves the remembered folder alone. The
// musician folder also needs the caller's remember_folder.
std::string g_last_band_style_folder;
std::string g_last_drum_style_folder;
std::string g_last_musician_style_folder;

namespace {

using StreamWriter = std::function<void(CTaggedFile& stream, CFile* file)>;

// One whole-file writer run on the song's own stream, into a file that replaces the
// old one only when complete.
int save_style(CSong& song, const std::string& path, const StreamWriter& writer, AtomicFileBatch* batch = nullptr) {
    // The hooks have to be in place before the writer runs, as the stream reaches the style code
    // through them.
    ensure_style_file_hooks();
    return save_file_atomically(path, [&](CFile& file) {
        CTaggedFile& stream = song_file_state(song).m_stream;
        // A stream that cannot begin writing returns its code before the writer has produced
        // anything.
        if (const int code = stream.begin_write(1, 0)) return code;
        try {
            writer(stream, &file);
            stream.end_write();
        } catch (...) {
            // The stream belongs to the song and is used again by later loads and saves, so a
            // half-made write is dropped from it before the exception goes on to the caller.
            stream.free_write_buffer();
            stream.reset();
            throw;
        }
        return 0;
    }, batch);
}

// A save of nothing would empty the file it replaces: it is refused instead.
int refuse_null(const std::string& path) { return set_error_text_f("Unable to save %s.", path.c_str()); }

// "styles/Swing.bsty" gives "styles"; a bare "Swing.bsty" gives ".", the current folder.
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Drops the folder and the last extension: "a/Slow.Blues.x" gives "Slow.Blues". A dot in first
// place is part of the name, so ".x" stays ".x" instead of becoming empty.
std::string title_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// Fills in the two outer levels that the store loads share. A caller that loads into something
// deeper adds its band style, musician or groove afterwards, which changes the kind that load_into
// then checks.
CLoadTarget& store_target(CLoadTarget& target, CSong& song) {
    target.set_song(&song);
    target.set_isr_song(song.m_isr_song);
    return target;
}

// Reads one file into the prepared target; only a target of the awaited kind is read.
int load_into(CSong& song, const std::string& path, CLoadTarget& target, int kind) {
    // The kind check catches a target prepared to the wrong depth before the file is opened, so
    // its tokens cannot be taken for those of another record type.
    if (!song.m_isr_song || target.get_kind() != kind) return ERR_INVALID_FILE_CONTEXT;
    return load_file(song, path, target);
}

// A load into the store: marks the existing items, reads, and gives what came in fresh
// ids even when the read failed part-way, so that no id is ever there twice.
int merge_load(CSong& song, const std::function<int()>& load) {
    // The order matters: the existing items are marked before the read so that the renumbering can
    // tell them from the new ones. The store is checked first because the load functions passed in
    // use it without asking again.
    ensure_style_file_hooks();
    if (!song.m_isr_song) return ERR_INVALID_FILE_CONTEXT;
    song.clear_old_style_ids();
    const int result = load();
    song.renumber_merged_style_ids();
    return result;
}

// Port, bank and program must all agree, and the patch must be enabled on the user patch's
// channel. The channel is tested before it is used as an index, so a value of 16 or more matches
// no patch.
bool style_patch_matches(const STYLE_PATCH& p, const ISR_LEGACY_SETTINGS& s) {
    return p.port == s.user_patch_port && p.bank == s.user_patch_bank && p.program == s.user_patch_program &&
           s.user_patch_channel < 16 && p.channels[s.user_patch_channel] != 0;
}

}  // namespace

// Installs the set only when all three hooks are empty. A caller that has installed even one of
// them keeps its own set unchanged.
void ensure_style_file_hooks() {
    const STYLE_FILE_HOOKS& hooks = style_file_hooks();
    if (!hooks.write_isr_song && !hooks.read_token && !hooks.begin_read) install_style_file_hooks();
}

// ---------------------------------------------------------------- saves

int save_band_style_file(CSong& song, const std::string& path, BAND_STYLE* b) {
    if (!b) return refuse_null(path);
    return save_style(song, path, [&](CTaggedFile& s, CFile* f) { write_band_style_file(s, song, b, f); });
}

// Differs from save_band_style_file only in passing the batch on, so 0 here does not yet mean that
// the file has been replaced.
int save_band_style_file_in_batch(CSong& song, const std::string& path, BAND_STYLE* b, AtomicFileBatch& batch) {
    if (!b) return refuse_null(path);
    return save_style(song, path, [&](CTaggedFile& s, CFile* f) { write_band_style_file(s, song, b, f); }, &batch);
}

int save_drum_style_file(CSong& song, const std::string& path, BAND_STYLE* b) {
    if (!b) return refuse_null(path);
    return save_style(song, path, [&](CTaggedFile& s, CFile* f) { write_drum_style_file(s, song, b, f); });
}

int save_musician_style_file(CSong& song, const std::string& path, MUSICIAN_STYLE* m) {
    if (!m) return refuse_null(path);
    return save_style(song, path, [&](CTaggedFile& s, CFile* f) { write_musician_style_file(s, m, f); });
}

// Null entries are tolerated as long as one musician is there, and the list goes to the writer as
// it is. An empty list, or one of nulls only, is refused like a null item.
int save_musician_styles_file(CSong& song, const std::string& path, const std::vector<MUSICIAN_STYLE*>& list) {
    bool any = false;
    for (MUSICIAN_STYLE* m : list) any = any || m != nullptr;
    if (!any) return refuse_null(path);
    return save_style(song, path, [&](CTaggedFile& s, CFile* f) { write_musician_styles_file(s, list, f); });
}

int save_groove_style_file(CSong& song, const std::string& path, VORBIN_STYLE* v) {
    if (!v) return refuse_null(path);
    return save_style(song, path, [&](CTaggedFile& s, CFile* f) { write_groove_style_file(s, v, f); });
}

int save_trans_style_file(CSong& song, const std::string& path, VORBIN_STYLE* v) {
    if (!v) return refuse_null(path);
    return save_style(song, path, [&](CTaggedFile& s, CFile* f) { write_trans_style_file(s, v, f); });
}

int save_riff_file(CSong& song, const std::string& path, RIFF* r) {
    if (!r) return refuse_null(path);
    return save_style(song, path, [&](CTaggedFile& s, CFile* f) { write_riff_file(s, r, f); });
}

int save_voicing_table_file(CSong& song, const std::string& path, VOICING_TABLE* t) {
    if (!t) return refuse_null(path);
    return save_style(song, path, [&](CTaggedFile& s, CFile* f) { write_voicing_table_file(s, t, f); });
}

// Progression settings are the one item here written by a method of the stream itself and not by a
// function from style_writers.h.
int save_progression_preset_file(CSong& song, const std::string& path, const PROGRESSION_SETTINGS* p) {
    if (!p) return refuse_null(path);
    return save_style(song, path, [&](CTaggedFile& s, CFile* f) { s.write_progression_file(*p, f); });
}

// Works in three steps: names the style patch behind the user patch, selects the band styles and
// streams to write, then saves them. The first two steps change the song's own store: the patch
// name is set or emptied, and references to band styles that do not exist are set to 0.
int save_song_style_file(CSong& song, const std::string& path) {
    ISR_SONG* store = song.m_isr_song;
    if (!store) return refuse_null(path);
    ISR_LEGACY_SETTINGS& s = store->legacy_settings;

    // The user patch travels as the name of the style patch that plays it.
    const STYLE_PATCH* match = nullptr;
    // The first matching record wins. The loop is bounded by the table's count and by the size of
    // its array, so a count larger than the array does not lead past its end.
    if (s.user_patch_channel < 16) {
        const STYLE_PATCH_TABLE& table = g_style_patch_table;
        for (std::size_t i = 0; i < table.count && i < table.records.size() && !match; ++i)
            if (style_patch_matches(table.records[i], s)) match = &table.records[i];
    }
    if (match) {
        set_style_text(s.user_patch_style_patch, match->name);
    } else {
        // Any answer but Yes returns 0 without writing a file and before the stored patch name is
        // touched.
        if (yes_no_box("The user patch for this song does not have a matching style patch. If you continue with "
                       "the save, no user patch will be saved in the song style. To create a style patch for the "
                       "current user patch, go to Devices / Configure Style Patches. \n\nSave song style?") != IDYES)
            return 0;
        // An empty name is how the song style says that it carries no user patch.
        s.user_patch_style_patch[0] = '\0';
    }

    // The band styles the meta events name, with their fills, and the streams naming them.
    STYLE_SELECTION bands(store->band_styles.count(), 0);
    // Both selections hold one byte per record, at the record's index in the store: 1 means it is
    // written, 0 that it is left out.
    STYLE_SELECTION streams(store->meta_event_streams.count(), 0);
    // Selects the band style with the id; null when none has it (the caller clears the
    // reference; meta events are packed and are read and written by value).
    const auto select = [&](uint32_t id) -> BAND_STYLE* {
        // 0xFFFF is the lookup's answer for an id that no band style has.
        const uint16_t index = song.find_band_style_index(id);
        if (index == 0xFFFF || index >= bands.size()) return nullptr;
        bands[index] = 1;
        return &store->band_styles[index];
    };
    for (std::size_t si = 0; si < streams.size(); ++si) {
        META_EVENT_STREAM& stream = store->meta_event_streams[si];
        const std::size_t count = stream.meta_events.count();
        for (std::size_t i = 0; i < count; ++i) {
            META_EVENT& ev = stream.meta_events[i];
            bool missing = false;
            if (is_band_style_meta_event(&ev)) {
                BAND_STYLE* b = select(ev.band_style_id);
                if (!b) {
                    ev.band_style_id = 0;
                    missing = true;
                } else {
                    streams[si] = 1;
                    // A band style without a fill of its own borrows one from another band style,
                    // which must then be written too. When fill_length is not 0 the borrowed id is
                    // not looked at.
                    if (b->fill_length == 0 && !select(b->fill_band_style_id)) {
                        b->fill_band_style_id = 0;
                        missing = true;
                    }
                }
            }
            if (!missing && i + 1 < count && stream.meta_events[i + 1].kind == 0) break;
        }
    }
    // Checked before save_style is called, so a song whose events name no existing band style
    // leaves the file on disk alone.
    bool any = false;
    for (uint8_t b : bands) any = any || b;
    if (!any) return set_error_text_f("There were no referenced band styles found to save.");

    return save_style(song, path,
                      [&](CTaggedFile& st, CFile* f) { write_song_style(st, song, f, bands, streams); });
}

// ---------------------------------------------------------------- loads

int load_vorbin_style_files(CSong& song, const std::vector<std::string>& paths, BAND_STYLE* band_style,
                            MUSICIAN_STYLE* musician, bool transitions, bool name_from_file,
                            std::vector<std::string>* failures) {
    if (!band_style || !musician) return ERR_INVALID_FILE_CONTEXT;
    // The ids are copied out because the pointers may stop being valid as soon as one file of the
    // list fails.
    const uint32_t band_id = band_style->id, musician_id = musician->id;
    return merge_load(song, [&]() -> int {
        int first_failure = 0;
        for (const std::string& path : paths) {
            // A failed file put the store back as it was: the items are looked up again.
            band_style = song.find_band_style(band_id);
            // If the band style or the musician is no longer found there is nothing to load into,
            // so the whole list is given up, not just this file.
            musician = band_style ? CSong::find_musician(band_style, musician_id) : nullptr;
            if (!musician) return ERR_UNABLE_TO_RETRIEVE_MUSICIAN_STYLE_PTR;
            // A new target for each file: reading moves the target on to deeper records, and a
            // failed file may leave it anywhere.
            CLoadTarget target;
            store_target(target, song);
            // The count of 0 says that the record is a parent and not one waiting to be read: the
            // reader refuses a begin marker at a level whose count is below 1.
            target.set_band_styles(band_style, 0);
            target.set_musician_styles(musician, 0);
            if (const int code = load_into(song, path, target, LOAD_KIND_MUSICIAN)) {
                // The return value keeps only the first code; later failures are reported through
                // `failures` alone.
                if (!first_failure) first_failure = code;
                if (failures) {
                    // name_load_failure leaves its message in g_error_text, which is copied at
                    // once because the next failure overwrites it.
                    name_load_failure(path, code);
                    failures->push_back(g_error_text);
                }
                continue;
            }
            // The flag only picks the list whose last item is renamed. Which list the records were
            // added to was decided by the count token in the file.
            auto& list = transitions ? musician->transitions : musician->grooves;
            if (name_from_file && !list.empty()) set_style_text(list.back().name, title_of(path).c_str());
        }
        return first_failure;
    });
}

// The target is the band style, so the file's musicians are appended to it. The pointer is not
// used again after the read, when a failure may have made it stale.
int load_musician_style_file(CSong& song, const std::string& path, BAND_STYLE* band_style, bool remember_folder) {
    if (!band_style) return ERR_INVALID_FILE_CONTEXT;
    const int code = merge_load(song, [&]() {
        CLoadTarget target;
        store_target(target, song);
        target.set_band_styles(band_style, 0);
        return load_into(song, path, target, LOAD_KIND_BAND_STYLE);
    });
    if (code == 0 && remember_folder) g_last_musician_style_folder = folder_of(path);
    return code;
}

int load_band_style_file(CSong& song, const std::string& path) {
    std::size_t before = 0;
    const int code = merge_load(song, [&]() {
        // Taken inside the load function, which merge_load calls only once it knows that the song
        // has a store.
        before = song.m_isr_song->band_styles.count();
        CLoadTarget target;
        return load_into(song, path, store_target(target, song), LOAD_KIND_ISR_SONG);
    });
    if (code != 0) return code;
    ISR_SONG& store = *song.m_isr_song;
    // A file can be read without error and still hold no band style; the last one would then be an
    // old item, whose guid and track ids must stay.
    if (store.band_styles.count() > before) {
        // A band style loaded again is a new one: its own identity, no tracks yet.
        BAND_STYLE& b = store.band_styles.back();
        b.guid = new_style_guid();
        for (MUSICIAN_STYLE& m : b.musicians) m.track_id = 0;
    }
    g_last_band_style_folder = folder_of(path);
    return 0;
}

// "styles/Swing.bsty" gives "styles/Endings/Swing Ending.bsty". Only the path is built; whether
// the file exists is left to the caller.
std::string band_style_ending_path(const std::string& band_style_path) {
    const std::filesystem::path p(band_style_path);
    return (p.parent_path() / "Endings" / (p.stem().string() + " Ending.bsty")).string();
}

// Reads at the same level as a band style file, but leaves the guid and the track ids as the file
// gave them.
int load_drum_style_file(CSong& song, const std::string& path) {
    const int code = merge_load(song, [&]() {
        CLoadTarget target;
        return load_into(song, path, store_target(target, song), LOAD_KIND_ISR_SONG);
    });
    if (code == 0) g_last_drum_style_folder = folder_of(path);
    return code;
}

int load_progression_preset_file(CSong& song, const std::string& path, PROGRESSION_SETTINGS& settings) {
    ensure_style_file_hooks();
    // Starts as a copy of the caller's settings, so anything the file does not mention keeps its
    // present value.
    PROGRESSION_SETTINGS read = settings;
    CTaggedFile& stream = song_file_state(song).m_stream;
    stream.set_preset_load(&read);
    CLoadTarget target;
    const int code = load_file(song, path, target);
    // The stream lives on with the song while `read` ends with this function, so the pointer is
    // taken back before returning.
    stream.set_preset_load(nullptr);
    if (code == 0) settings = read;
    return code;
}

// All three parents are set although the riffs go into `vorbin` alone: the innermost one makes the
// kind LOAD_KIND_VORBIN, the level at which a riff count is accepted.
int load_riff_file(CSong& song, const std::string& path, BAND_STYLE* band_style, MUSICIAN_STYLE* musician,
                   VORBIN_STYLE* vorbin) {
    if (!band_style || !musician || !vorbin) return ERR_INVALID_FILE_CONTEXT;
    return merge_load(song, [&]() {
        CLoadTarget target;
        store_target(target, song);
        target.set_band_styles(band_style, 0);
        target.set_musician_styles(musician, 0);
        target.set_vorbin_styles(vorbin, 0);
        return load_into(song, path, target, LOAD_KIND_VORBIN);
    });
}

// No folder is remembered for voicing tables, and the new tables keep the names and ranges they
// were read with.
int load_voicing_table_file(CSong& song, const std::string& path) {
    return merge_load(song, [&]() {
        CLoadTarget target;
        return load_into(song, path, store_target(target, song), LOAD_KIND_ISR_SONG);
    });
}

int load_default_voicing_table(const std::string& path) {
    ensure_style_file_hooks();
    CSong reader;  // a song of its own: the table belongs to no song
    if (!reader.m_isr_song) return ERR_INVALID_FILE_CONTEXT;
    // The file's tables are appended after those the new song already has, so this count is also
    // the index of the first table read.
    const std::size_t before = reader.m_isr_song->voicing_tables.count();
    CLoadTarget target;
    if (const int code = load_into(reader, path, store_target(target, reader), LOAD_KIND_ISR_SONG)) return code;
    if (reader.m_isr_song->voicing_tables.count() <= before) return ERR_INVALID_VOICING_TABLE_COUNT;
    // The first table of the file, under the built-in name and note range whatever the file holds.
    g_default_voicing_table = std::move(reader.m_isr_song->voicing_tables[before]);
    set_style_text(g_default_voicing_table.name, "Default");
    g_default_voicing_table.low_note = 40;
    g_default_voicing_table.high_note = 64;
    // Comes last so that the expansion works on the final range of 40 to 64 and not on the one
    // from the file.
    expand_voicing_table(g_default_voicing_table);
    return 0;
}

// Borrows the file name rule of the compiler presets, then swaps the extension. The order of the
// later steps matters: the cut is made before the new extension is added, so a long name cannot
// lose its extension.
std::string style_file_name(const std::string& style_name, const std::string& extension) {
    // The preset naming rule makes any text one safe file name; its extension is replaced.
    std::string name = compiler_preset_file_name(style_name);
    // The borrowed rule ends every name with its own extension, which is cut off by length. If
    // nothing stands before it, the name becomes empty and "Untitled" takes over below.
    const std::size_t ext = std::strlen(COMPILER_SETUP_EXTENSION);
    name = name.size() > ext ? name.substr(0, name.size() - ext) : std::string();
    // Long names are cut at a character boundary so the name fits a file system's limit.
    constexpr std::size_t MAX_TITLE = 200;
    if (name.size() > MAX_TITLE) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character. If a three-byte character fills
        // bytes 199 to 201, byte 200 is a continuation, so the cut steps back to 199 and the whole
        // character is dropped.
        std::size_t cut = MAX_TITLE;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.erase(cut);
    }
    if (name.empty()) name = "Untitled";
    return name + extension;
}
