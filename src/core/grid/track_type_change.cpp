/*
 * Switches a track between the style and MIDI kinds and takes over the chosen parts of a patch.
 * change_track_type records the undo item, changes the kind, applies each enabled option and
 * finally sends the settings. The order matters: undo comes before the first change and sending
 * after the last one.
 */
#include "core/grid/track_type_change.h"

#include "core/document/CUndoManager.h"
#include "core/midi/style_patches.h"
#include "core/song/CSong.h"

namespace {

void record_undo(CSong& song, bool to_style) {
    // Without an undo manager the change goes ahead and cannot be undone through one.
    if (!song.m_undo_manager) return;
    // Leaving the style kind changes the band styles too.
    if (to_style)
        song.m_undo_manager->add_song_item(UNDO_TRACKS, "Set Track Type to Style", &song);
    else
        song.m_undo_manager->add_song_item(UNDO_SONG_AND_STYLES, "Set Track Type to MIDI", &song);
}

void make_midi_track(CSongTrack& track) {
    // Asked before m_kind is overwritten below, while the track still has its old kind.
    if (track.is_style_track()) track.detach_from_band_styles();
    track.m_compose_mode = 0;
    track.unlink_linked_tracks();
    track.m_kind = TRACK_KIND_MIDI;
    track.m_style_patch_name.clear();
}

// A patch bound to fixed channels (the drum patches) takes the lowest allowed one; any
// other takes a free allowed channel on the patch's own port, so that two tracks do not
// come to share a sound by accident.
void apply_port_and_patch(const CSong& song, CSongTrack& track, const STYLE_PATCH& patch) {
    // Stays in place when no allowed channel is found in either branch, so the track then ends
    // without a channel instead of keeping its old one.
    track.m_channel = TRACK_NO_CHANNEL;
    if (patch.is_drum != 0) {
        for (uint8_t ch = 0; ch < 16; ++ch)
            if (patch.channels[ch] != 0) {
                track.m_channel = ch;
                break;
            }
    } else {
        uint8_t channel = TRACK_NO_CHANNEL;
        if (song.find_free_channel(patch.port, patch.channels, channel)) track.m_channel = channel;
    }
    track.m_port = patch.port;
    // Limited before the cast, so a bank above TRACK_NO_BANK becomes that value instead of
    // wrapping round in 16 bits.
    track.m_bank = static_cast<uint16_t>(patch.bank > TRACK_NO_BANK ? TRACK_NO_BANK : patch.bank);
    track.m_patch = patch.program > TRACK_NOT_SET ? TRACK_NOT_SET : patch.program;
}

}  // namespace

// "(V)  Piano " becomes "Piano", and "(V)" followed by nothing but spaces becomes empty. A name
// without the prefix, or with stripping off, is returned with its spaces untouched. Names shorter
// than three characters simply compare unequal.
std::string track_name_from_suggestion(const std::string& suggested, bool strip_leading_v) {
    if (!strip_leading_v || suggested.compare(0, 3, "(V)") != 0) return suggested;
    const std::string rest = suggested.substr(3);
    const auto first = rest.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return rest.substr(first, rest.find_last_not_of(' ') - first + 1);
}

void change_track_type(CSong& song, CSongTrack& track, bool to_style, const STYLE_PATCH& patch,
                       const TRACK_TYPE_OPTIONS& options) {
    record_undo(song, to_style);
    if (to_style) {
        // The switch to style sets only the kind and the patch name here; links and compose mode
        // are reset only on the way to MIDI.
        track.m_kind = TRACK_KIND_STYLE;
        track.m_style_patch_name = patch.name;
    } else {
        make_midi_track(track);
    }
    if (options.set_name) track.m_name = track_name_from_suggestion(patch.suggested_track_name, options.strip_leading_v);
    if (options.set_patch) apply_port_and_patch(song, track, patch);
    if (options.set_level) track.m_level = patch.level;
    if (options.set_velocity) track.m_velocity_offset = patch.velocity;
    if (options.set_pan) track.m_pan = patch.pan;
    if (options.set_reverb) track.m_reverb = patch.reverb;
    if (options.set_chorus) track.m_chorus = patch.chorus;
    track.send_settings();
    const int index = song.m_tracks.index_of(&track);
    // A track that is not in the song's list has a negative index and gets no thru settings; the
    // test must come before the cast to an unsigned byte.
    if (index >= 0) track.send_midi_thru_settings(static_cast<uint8_t>(index), song.m_song_transpose);
}
