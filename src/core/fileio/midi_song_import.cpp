#include "core/fileio/midi_song_import.h"

#include "core/base/error_codes.h"
#include "core/base/ini_text.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/fileio/CMidiFileImport.h"
#include "core/song/CSong.h"
#include "core/song/song_undo_hook.h"

#include <algorithm>
#include <new>

namespace {

constexpr int UNDO_WHOLE_SONG = 7;

// The song-wide lists a decoded track brings: tempo, signatures, comments, copyright.
void take_meta_events(CSong& song, const CMidiImportTrack::Meta& m) {
    if (m.tempo_events.count() > 0) song.m_tempo_list.assign(m.tempo_events.events());
    if (m.key_sig_events.count() > 0) {
        song.m_key_sig_list.assign(m.key_sig_events.events());
        song.m_key_sig_list.ensure_start_key_sig();
    }
    if (m.time_sig_events.count() > 0) {
        song.m_time_sig_list.assign(m.time_sig_events.events());
        song.m_time_sig_list.update_measure_numbers();
        song.m_time_sig_list.ensure_start_time_sig();
    }
    if (g_settings_values.midi_file_import_markers && m.markers.get_size() > 0) {
        song.m_comments_list.remove_all();
        const CMeasureItemEventList& items = m.markers.items();
        for (uint32_t i = 0; i < items.count() && items[i].status != EV_END_OF_TRACK; ++i) {
            const std::string text = ini_text::trimmed(m.markers.get_event_text(items[i]));
            if (!text.empty()) song.m_comments_list.append_text(items[i].clocks, text);
        }
    }
    if (g_settings_values.midi_file_import_copyright && m.rights_notices.get_size() > 0 &&
        song.m_copyright.empty())
        song.m_copyright = m.rights_notices.texts().front();
}

// Takes a parsed file into the song. Every check is made before the song is touched, so
// a failed import leaves the song as it was. With an undo name an undo item of the
// whole song is recorded first.
int import_into_song(CSong& song, CMidiFileImport& reader, const char* undo_name) {
    const bool any_events = std::any_of(reader.m_decoded_tracks.begin(), reader.m_decoded_tracks.end(),
                                        [](const auto& t) { return t->has_channel_events(); });
    if (!any_events) return set_error_text_f("Unable to find any MIDI events.");

    try {
        if (undo_name && song.m_undo_manager && g_song_add_undo_item)
            g_song_add_undo_item(song.m_undo_manager, &song, UNDO_WHOLE_SONG, undo_name);
        for (int i = 0; i < song.m_tracks.get_size(); ++i) {
            song.m_tracks.get_at(i)->reset();
            song.m_tracks.get_at(i)->m_song = &song;
        }
        const bool format1 = reader.m_format == 1;
        // Track 0's channels, split as decoded, and their settings when taken then.
        std::vector<std::unique_ptr<CEventList>>* split = nullptr;
        const std::vector<TRACK_START_SETTINGS>* split_settings = nullptr;
        int target = 0;
        for (auto& dp : reader.m_decoded_tracks) {
            CMidiImportTrack& d = *dp;
            if (d.m_meta) take_meta_events(song, *d.m_meta);
            // The song has 256 tracks: decoded tracks beyond them are left out.
            if (!d.has_channel_events() || target >= song.m_tracks.get_size()) continue;
            CSongTrack& t = *song.m_tracks.get_at(target);
            t.set_kind_if_unset(TRACK_KIND_MIDI);
            // The decoded list is not needed any more: hand its array over.
            t.m_event_list.free_events();
            t.m_event_list.swap_events(d.m_channel_events);
            if (target == 0) {
                split = &d.m_by_channel;
                split_settings = &d.m_channel_settings;
            }
            if (format1) {
                t.m_name = d.m_track_name;
                t.m_patch = d.m_start_program;
                const uint8_t msb = d.m_start_bank_msb, lsb = d.m_start_bank_lsb;
                if (msb < 128 && lsb < 128)
                    t.m_bank = static_cast<uint16_t>(msb * 128 + lsb);
                else if (msb < 128)
                    t.m_bank = static_cast<uint16_t>(msb * 128);
                else if (lsb < 128)
                    t.m_bank = lsb;
                else
                    t.m_bank = TRACK_NO_BANK;
                t.m_level = d.m_start_volume;
                t.m_pan = d.m_start_pan;
                t.m_reverb = d.m_start_reverb;
                t.m_chorus = d.m_start_chorus;
                t.m_channel = d.m_channel_used;
                if (d.m_port_prefix >= 1 && d.m_port_prefix <= 32) t.m_port = static_cast<uint8_t>(d.m_port_prefix - 1);
            }
            ++target;
        }
        // Every track was reset above: the channels always find blank tracks.
        if (reader.m_format == 0 && split && !split->empty()) {
            if (song.m_tracks.take_channel_lists(0, *split)) song.delete_track(0, false);
            if (!split_settings->empty())
                for (int i = 0; i < song.m_tracks.get_size(); ++i) {
                    CSongTrack& t = *song.m_tracks.get_at(i);
                    if (t.m_channel <= 15) (*split_settings)[t.m_channel].apply(t);
                }
        }
        if (g_settings_values.midi_file_import_extract_track_parameters)
            for (int i = 0; i < song.m_tracks.get_size(); ++i) song.m_tracks.get_at(i)->take_settings_from_events();
    } catch (const std::bad_alloc&) {
        return set_error_text_f("Insufficient memory to import MIDI file.");
    }
    return ERR_NO_ERROR;
}

// Parses what the reader holds and takes it into the song. A format 0 file is split by
// channel as it is decoded when the song splits such files, and the settings at clock 0
// taken out of each channel then when the song takes them from its tracks.
int parse_into_song(CSong& song, CMidiFileImport& reader, const char* undo_name) {
    reader.m_split_channels = g_settings_values.midi_file_import_split_format_0_midi_files != 0;
    reader.m_take_channel_settings = g_settings_values.midi_file_import_extract_track_parameters != 0;
    const int code = reader.parse();
    return code == ERR_NO_ERROR ? import_into_song(song, reader, undo_name) : code;
}

}  // namespace

int import_midi_file(CSong& song, const std::string& path, const char* undo_name) {
    CMidiFileImport reader;
    reader.m_file_name = path;
    int code = reader.read_file();
    if (code != ERR_NO_ERROR) return code;   // its texts name the file
    code = parse_into_song(song, reader, undo_name);
    // What is wrong inside the file says which file it is.
    if (code == ERR_USE_ERROR_STRING) {
        const std::string reason = g_error_text;
        code = set_error_text_f("Unable to load %s.\n%s", path.c_str(), reason.c_str());
    }
    return code;
}

int import_midi_bytes(CSong& song, const uint8_t* data, std::size_t size, const char* undo_name) {
    CMidiFileImport reader;
    int code = reader.read_bytes(data, size);
    if (code == ERR_NO_ERROR) code = parse_into_song(song, reader, undo_name);
    return code;
}

int load_midi_file_document(CSong& song, const std::string& path) {
    const int code = import_midi_file(song, path, nullptr);
    if (code) report_error(code);
    song.realign_event_lists();
    return code;
}
