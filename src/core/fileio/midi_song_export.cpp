/*
 * Turns a song, or a single riff, into a Standard MIDI File on disk or in a string. Both song
 * exports go through prepare_song_export, which picks the clock range and tracks and loads a
 * CMidiFileExport; the writer then produces format 0 or 1. The riff export builds one track itself
 * and returns an error code, where the song exports report errors themselves and return 1 or 0.
 * Export tracks are handed to the writer, and a song's events are lent to them, so the song must
 * stay unchanged until the write is over.
 */
#include "core/fileio/midi_song_export.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/fileio/CMidiFileExport.h"
#include "core/fileio/midi_song_import.h"
#include "core/model/channel_context.h"
#include "core/song/CSong.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <new>

namespace {

// How often the denominator halves before it reaches 1 (4 -> 2, 8 -> 3).
uint8_t denominator_exponent(int denominator) {
    uint8_t e = 0;
    // Anything up to 1 gives 0, and the cap stops at 8, which is 256. A value that is no power of
    // two rounds down: 6 goes to 3, then 1, and gives 2.
    while (denominator > 1 && e < 8) {
        denominator >>= 1;
        ++e;
    }
    return e;
}

// `x` is a fresh track, in its reset state.
void make_export_track(CMidiExportTrack& x, CSong& song, CSongTrack& t, const MIDI_EXPORT_SETTINGS& s) {
    if (s.export_track_name) x.m_name = t.m_name;
    // The mask yields 0-31, so 32 cannot be mistaken for a port taken from the track.
    x.m_port = g_settings_values.midi_file_export_track_port ? static_cast<uint8_t>(t.m_port & 31) : 32;
    x.m_bank = t.m_bank;
    x.m_patch = t.m_patch;
    x.m_velocity_offset = t.m_velocity_offset;
    x.m_bend_range = t.m_bender_range;
    // 16 is the value for a track without one fixed channel; chase_context tells the two kinds
    // apart by it.
    x.m_channel = t.m_channel > 16 ? 16 : t.m_channel;
    // 255 lies outside the MIDI data range 0-127 and marks a setting that is not to be exported;
    // the same goes for the three below.
    x.m_level = s.export_level ? t.m_level : 255;
    x.m_pan = s.export_pan ? t.m_pan : 255;
    x.m_reverb = s.export_reverb ? t.m_reverb : 255;
    x.m_chorus = s.export_chorus ? t.m_chorus : 255;
    x.m_time_shift = t.m_time_shift;
    int transpose = t.m_transpose;
    // Drum tracks skip the song's transposition, since their note numbers choose instruments
    // rather than pitches. The sum is clamped before it is narrowed: 100 + 40 gives 127, where a
    // bare cast of 140 would wrap to -116.
    if (!t.is_drum_track()) transpose += song.m_song_transpose;
    x.m_transpose = static_cast<int8_t>(std::max(-128, std::min(127, transpose)));
    // The track's own array, lent: the writer reads it and takes a copy of its own
    // before it changes any event (the count-in shift).
    CEventList& events = t.m_event_list;
    x.m_events.set_events(events.events(), events.count(), events.capacity());
    // The song keeps ownership of the array, so the export track must not free it when it is
    // destroyed.
    x.m_events.set_owns_events(false);
}

// Works out the controller state in force at clock `from`, so that an excerpt can start with the
// right sound. It needs a track already filled by make_export_track, whose channel, events and mix
// settings it reads.
void chase_context(CMidiExportTrack& x, uint32_t from) {
    // A track with a fixed channel collects everything in context 0, whatever channel its events
    // carry; a multi-channel track gets a context for each channel.
    const bool single = x.m_channel < 16;
    init_channel_contexts(x.m_context.channel, single ? 0 : CONTEXT_ALL_CHANNELS);
    if (x.m_events.count() > 0)
        chase_channel_contexts(x.m_context.channel, x.m_events.events(), from,
                               single ? CONTEXT_ANY_CHANNEL : CONTEXT_ALL_CHANNELS);
    // The track's own settings are not spread over the contexts of a multi-channel track.
    if (!single) return;
    CHANNEL_CONTEXT& c = x.m_context.channel[0];
    // 128 and up means that the chase found no value, so the track's setting steps in. That may
    // itself be 255 when its export is switched off, and then the field stays unset.
    if (c.volume >= 128) c.volume = x.m_level;
    if (c.pan >= 128) c.pan = x.m_pan;
    if (c.reverb >= 128) c.reverb = x.m_reverb;
    if (c.chorus >= 128) c.chorus = x.m_chorus;
    if (c.bend_range >= 128) c.bend_range = x.m_bend_range;
    x.m_track_level_offset = c.track_level_offset;
    x.m_style_level_offset = c.style_level_offset;
    x.m_riff_level_offset = c.riff_level_offset;
    x.m_level_scale = c.track_level;
}

void copy_meta_lists(CMidiFileExport& w, CSong& song, const MIDI_EXPORT_SETTINGS& s) {
    if (s.export_tempo) w.m_tempo_list.assign(song.m_tempo_list.events());
    if (s.export_time_sig) {
        // This can add an entry to the song's own list, so it has to come before the loop reads
        // it.
        song.m_time_sig_list.ensure_start_time_sig();
        const CTimeSigEventList& list = song.m_time_sig_list;
        for (uint32_t i = 0; i < list.count() && list[i].status != EV_END_OF_TRACK; ++i) {
            EVENT32 ev{};
            ev.clocks = list[i].clocks;
            ev.status = EV_TIME_SIG;
            ev.data1 = list[i].data1;
            // The list holds the plain denominator but the file format wants its power of two: 6/8
            // is stored as 6 and 8 and goes out as 6 and 3.
            ev.data2 = denominator_exponent(list[i].data2);
            w.m_time_sig_list.append(ev);
        }
    }
    if (s.export_key_sig) {
        song.m_key_sig_list.ensure_start_key_sig();
        const CKeySigEventList& list = song.m_key_sig_list;
        for (uint32_t i = 0; i < list.count() && list[i].status != EV_END_OF_TRACK; ++i) {
            EVENT32 ev{};
            ev.clocks = list[i].clocks;
            ev.status = EV_KEY_SIG;
            ev.data1 = list[i].data1;
            ev.data2 = list[i].data2;
            w.m_key_sig_list.append(ev);
        }
    }
}

void set_count_in(CMidiFileExport& w, const MIDI_EXPORT_SETTINGS& s) {
    // With no count-in the writer's metronome fields keep the values they had.
    if (s.lead_in_count == 0) return;
    w.m_lead_in_count = s.lead_in_count;
    w.m_metronome_duration = s.metronome_duration;
    w.m_metronome_channel = s.metronome_channel;
    w.m_metronome_note = s.metronome_note;
    w.m_metronome_accent_note = s.metronome_accent_note;
    w.m_metronome_velocity = s.metronome_velocity;
    w.m_metronome_accent_velocity = s.metronome_accent_velocity;
}

// Fills the writer from the song; false when nothing can be written (message shown).
bool prepare_song_export(CMidiFileExport& w, CSong& song, const MIDI_EXPORT_SETTINGS& s,
                         std::map<uint32_t, std::string>& comments) {
    w.set_settings(&s);
    bool chase = false;
    // Asking for the selection when there is none falls through to the whole song.
    if (s.measure_choice == 1 && song.has_selection()) {
        w.m_from = song.get_select_from();
        // The range ends one clock before the selection does: selecting 480 to 960 gives 480 to
        // 959, which leaves out events on the end clock.
        w.m_to = song.get_select_to() - 1;
        chase = !s.context_unavailable && s.use_controller_context;
    } else {
        w.m_from = 0;
        w.m_to = 0xFFFFFFFF;
    }
    // The writer reads the context only when the chase ran.
    if (!chase) w.m_settings.use_controller_context = 0;

    std::vector<int> chosen;
    if (s.track_choice == 1) {
        for (int i = 0; i < song.m_tracks.get_size(); ++i)
            if (song.m_tracks.get_at(i)->m_selected) chosen.push_back(i);
        // An empty choice is refused only for selected tracks; with all audible tracks the export
        // goes on even if none qualifies.
        if (chosen.empty()) {
            warning_box("There were selected no tracks to export.");
            return false;
        }
    } else {
        // Has to run before m_track_audible is read below.
        song.send_track_audibility();
        for (int i = 0; i < song.m_tracks.get_size(); ++i)
            if (song.m_track_audible[static_cast<std::size_t>(i)] && !song.m_tracks.get_at(i)->is_blank())
                chosen.push_back(i);
    }
    for (int i : chosen) {
        auto x = std::make_unique<CMidiExportTrack>();
        make_export_track(*x, song, *song.m_tracks.get_at(i), s);
        if (chase) chase_context(*x, w.m_from);
        const int code = w.add_track(x.get());
        if (code) {
            report_error(code);
            return false;
        }
        // The writer owns the track only once add_track has succeeded. On an error code x still
        // holds it and frees it on return.
        x.release();
    }
    set_count_in(w, s);
    copy_meta_lists(w, song, s);
    if (s.export_comments) {
        song.m_comments_list.items().ensure_start_item();
        const CMeasureItemEventList& items = song.m_comments_list.items();
        for (uint32_t i = 0; i < items.count() && items[i].status != EV_END_OF_TRACK; ++i) {
            comments[uint32_t{items[i].clocks}] = song.m_comments_list.get_event_text(items[i]);
            ++w.m_comment_count;
        }
        // The writer keeps a pointer to the map, which is why the callers declare it beside the
        // writer and keep it until the write is done.
        w.m_comments = &comments;
    }
    return true;
}

}  // namespace

int export_midi_file(CSong& song, const std::string& path, const MIDI_EXPORT_SETTINGS& settings) {
    try {
        CMidiFileExport w;
        std::map<uint32_t, std::string> comments;
        // The message has been shown by now, so 0 goes back without another report.
        if (!prepare_song_export(w, song, settings, comments)) return 0;
        if (!w.write_file(settings.format ? CMidiFileExport::MODE_FORMAT_1 : CMidiFileExport::MODE_FORMAT_0, path)) {
            report_error(w.m_error);
            return 0;
        }
        return 1;
    } catch (const std::bad_alloc&) {
        report_error(ERR_OUT_OF_MEMORY);
        return 0;
    }
}

int export_midi_bytes(CSong& song, const MIDI_EXPORT_SETTINGS& settings, std::string& out) {
    try {
        CMidiFileExport w;
        std::map<uint32_t, std::string> comments;
        if (!prepare_song_export(w, song, settings, comments)) return 0;
        if (!w.write_bytes(settings.format ? CMidiFileExport::MODE_FORMAT_1 : CMidiFileExport::MODE_FORMAT_0, out)) {
            report_error(w.m_error);
            return 0;
        }
        return 1;
    } catch (const std::bad_alloc&) {
        report_error(ERR_OUT_OF_MEMORY);
        return 0;
    }
}

std::string riff_export_file_name(const RIFF& riff) {
    // strnlen bounds the read, because a name that fills the whole field need not end in a zero.
    std::string name(riff.name, strnlen(riff.name, sizeof riff.name));
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
            c == '|' || static_cast<unsigned char>(c) < 32)
            c = '_';
    // "." and ".." name directories. An ordinary name such as "A/B:C" has become "A_B_C" by now
    // and gives "A_B_C.mid".
    if (name.empty() || name == "." || name == "..") name = "Riff";
    return name + ".mid";
}

// An empty path sends the bytes to `out`; otherwise the file is written and `out` is ignored.
int export_riff_midi(CSong& song, const RIFF* riff, const MUSICIAN_STYLE* musician, const BAND_STYLE* band_style,
                     const MIDI_EXPORT_SETTINGS& s, const std::string& path, std::string* out) {
    if (!song.m_isr_song || !riff || !musician || !band_style || riff->events.count() == 0)
        return set_error_text_f("There are no riff events to export.");
    try {
        CMidiFileExport w;
        w.set_settings(&s);
        w.m_settings.use_controller_context = 0;
        w.m_from = 0;
        w.m_to = 0xFFFFFFFF;
        set_count_in(w, s);
        if (s.export_tempo) w.m_tempo_list.append_event(0, EV_TEMPO, 0, 0, band_style->tempo);
        if (s.export_time_sig)
            w.m_time_sig_list.append_event(0, EV_TIME_SIG, band_style->time_sig_numerator,
                                           denominator_exponent(band_style->time_sig_denominator), 1);
        if (s.export_key_sig)
            w.m_key_sig_list.append_event(0, EV_KEY_SIG, song.m_isr_song->legacy_settings.key,
                                          song.m_isr_song->legacy_settings.mode, 0);
        auto x = std::make_unique<CMidiExportTrack>();
        if (s.export_track_name) x->m_name.assign(riff->name, strnlen(riff->name, sizeof riff->name));
        x->m_port = 32;
        x->m_bank = musician->bank;
        x->m_patch = musician->patch;
        // A riff that plays on several channels keeps them; otherwise the musician's.
        int channels = 0, first = -1;
        for (const EVENT32& ev : riff->events) {
            // Only channel messages, 0x80 to 0xEF, carry a channel in their low four bits.
            if (ev.status == EV_END_OF_TRACK || ev.status < 0x80 || ev.status > 0xEF) continue;
            const int c = ev.status & 0x0F;
            if (first < 0) {
                first = c;
                channels = 1;
            } else if (c != first) {
                // 2 stands for "more than one", not a count: 0x90 followed by 0xB1 gives 2, and a
                // third channel leaves it there.
                channels = 2;
            }
        }
        x->m_channel = channels > 1 ? 16 : static_cast<uint8_t>(musician->channel & 0x0F);
        x->m_level = s.export_level ? 90 : 255;
        // A mix value above 127 counts as not set, and the musician's own value is used.
        auto mix = [](uint8_t mixed, uint8_t own) { return mixed <= 127 ? mixed : own; };
        x->m_pan = s.export_pan ? mix(musician->mix_settings.pan, musician->pan) : 255;
        x->m_reverb = s.export_reverb ? mix(musician->mix_settings.reverb, musician->reverb) : 255;
        x->m_chorus = s.export_chorus ? mix(musician->mix_settings.chorus, musician->chorus) : 255;
        x->m_bend_range = 2;
        for (const EVENT32& ev : riff->events) {
            if (ev.status == EV_END_OF_TRACK) break;
            // The riff's events are copied one by one here, not lent as a song track's are.
            x->m_events.append(ev);
        }
        const int code = w.add_track(x.get());
        if (code) return code;
        x.release();
        const int mode = s.format ? CMidiFileExport::MODE_FORMAT_1 : CMidiFileExport::MODE_FORMAT_0;
        if (path.empty()) {
            // When m_error is zero another code takes its place, so a failure is not returned as
            // success.
            if (!out || !w.write_bytes(mode, *out)) return w.m_error ? w.m_error : ERR_USE_ERROR_STRING;
            return ERR_NO_ERROR;
        }
        // The file is written atomically: a failed write leaves no file of that name.
        if (!w.write_file(mode, path)) return w.m_error;
        return ERR_NO_ERROR;
    } catch (const std::bad_alloc&) {
        return ERR_OUT_OF_MEMORY;
    }
}

int document_import_midi_file(CSong& song, const std::string& path, int /*flags*/) {
    return import_midi_file(song, path, nullptr);
}

int document_export_midi_file(CSong& song, const std::string& path) {
    // Fills the defaults if nothing has done so yet in this run, so exporting works without the
    // settings having been edited.
    init_song_export_settings(g_midi_export_settings);
    return export_midi_file(song, path, g_midi_export_settings) ? ERR_NO_ERROR : ERR_USE_ERROR_STRING;
}
