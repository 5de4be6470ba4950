/*
 * Spreads a mix or patch edit from one track to the tracks that share its port and channel, then
 * passes it on to the engine and the MIDI output. The caller writes the new value into the edited
 * track first; the apply functions read it from there and copy it to the group. While a value is
 * being dragged, send_mix_value makes it heard without touching the other tracks.
 */
#include "core/song/track_group_edits.h"

#include "core/song/CSong.h"

// The result points at the list's own tracks, so writing through it changes the song. A track
// without a single channel shares nothing and is returned alone; the const_cast lets the caller
// modify it like the others.
std::vector<CSongTrack*> port_channel_group(const CTrackList& tracks, const CSongTrack& edited) {
    if (!edited.has_single_channel()) return {const_cast<CSongTrack*>(&edited)};
    std::vector<CSongTrack*> group;
    for (int i = 0; i < tracks.get_size(); ++i) {
        CSongTrack* t = tracks.get_at(i);
        if (t == &edited || (t->m_port == edited.m_port && t->m_channel == edited.m_channel)) group.push_back(t);
    }
    return group;
}

// Returns a reference so that the same lookup serves for reading and writing. Chorus is handled
// after the switch, which gives every path a return.
std::uint8_t& mix_field(CSongTrack& track, MixField field) {
    switch (field) {
        case MixField::level: return track.m_level;
        case MixField::pan: return track.m_pan;
        case MixField::reverb: return track.m_reverb;
        case MixField::chorus: break;
    }
    return track.m_chorus;
}

namespace {

void send_to_engine(CSong& song, const CSongTrack& track, MixField field, std::uint8_t value) {
    switch (field) {
        case MixField::level: song.send_track_level(&track, value); return;
        case MixField::pan: song.send_track_pan(&track, value); return;
        case MixField::reverb: song.send_track_reverb(&track, value); return;
        case MixField::chorus: song.send_track_chorus(&track, value); return;
    }
}

void send_controller(const CSongTrack& track, MixField field) {
    switch (field) {
        case MixField::level: track.send_level(-1); return;
        case MixField::pan: track.send_pan(-1); return;
        case MixField::reverb: track.send_reverb(-1); return;
        case MixField::chorus: track.send_chorus(-1); return;
    }
}

}  // namespace

void send_mix_value(CSong& song, CSongTrack& track, MixField field) {
    send_to_engine(song, track, field, mix_field(track, field));
    send_controller(track, field);
}

void apply_mix_to_port_channel(CSong& song, CSongTrack& edited, MixField field, bool send) {
    edited.set_kind_if_unset(TRACK_KIND_MIDI);
    const std::uint8_t value = mix_field(edited, field);
    for (CSongTrack* t : port_channel_group(song.m_tracks, edited)) {
        mix_field(*t, field) = value;
        // The engine keeps a level per track; pan, reverb and chorus are controllers of
        // the shared channel, so one send for the group is enough.
        if (field == MixField::level) send_to_engine(song, *t, field, value);
    }
    // This send and those after it come once the whole group holds the value, so the tracks
    // already agree when the loop contexts are rebuilt from them.
    if (field != MixField::level) send_to_engine(song, edited, field, value);
    if (send) send_controller(edited, field);
    song.send_loop_to_engine();
}

// Without `send` the group still takes the bank and patch and the thru routing is still updated;
// only the two MIDI messages are left out.
std::vector<CSongTrack*> apply_patch_to_port_channel(CSong& song, CSongTrack& edited, int row, bool send) {
    edited.set_kind_if_unset(TRACK_KIND_MIDI);
    std::vector<CSongTrack*> group = port_channel_group(song.m_tracks, edited);
    for (CSongTrack* t : group) {
        t->m_bank = edited.m_bank;
        t->m_patch = edited.m_patch;
    }
    if (send) {
        // Bank select has to go out before the program change, because a MIDI device applies a new
        // bank only at the next program change.
        edited.send_bank();
        edited.send_patch();
    }
    // The thru routing carries the drum flag, which follows the patch.
    edited.send_midi_thru_settings(static_cast<std::uint8_t>(row), song.m_song_transpose);
    return group;
}
