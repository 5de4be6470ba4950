#pragma once
// Settings that a tracks view edit gives to a whole port/channel group: the tracks on
// the edited track's port and channel share its level, pan, reverb, chorus, bank and
// patch. The caller marks the document modified and redraws.
#include <cstdint>
#include <vector>

class CSong;
class CSongTrack;
class CTrackList;

// Every track on the edited track's port and channel (itself included, in list order);
// the edited track alone when it has no channel.
std::vector<CSongTrack*> port_channel_group(const CTrackList& tracks, const CSongTrack& edited);

enum class MixField { level, pan, reverb, chorus };
std::uint8_t& mix_field(CSongTrack& track, MixField field);

// A value being dragged: to the engine while the song plays and as the controller.
void send_mix_value(CSong& song, CSongTrack& track, MixField field);

// The edited track becomes a MIDI track when it had no kind, its group takes its value,
// and the engine hears it: the level of every group track, the pan, reverb or chorus of
// the edited track only. With `send` the controller goes out on its port and channel.
// Last the engine's loop contexts are rebuilt.
void apply_mix_to_port_channel(CSong& song, CSongTrack& edited, MixField field, bool send);

// The group takes the edited track's bank and patch; with `send` bank select and program
// change go out; then the MIDI thru routing of row `row` follows. Returns the group.
std::vector<CSongTrack*> apply_patch_to_port_channel(CSong& song, CSongTrack& edited, int row, bool send);
