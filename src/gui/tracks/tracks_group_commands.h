#pragma once
// The tracks view's commands on groups of tracks (mute, solo, combine, patches, compose
// modes, meters, layouts) and on ranges of song data (copy, cut, delete, paste).
#include <string>

class CTracksView;

void bind_tracks_group_commands(CTracksView& view);
void bind_tracks_range_commands(CTracksView& view);

// "Set Current Track to Keep (all band styles)": the undo name of a compose-mode command.
std::string compose_mode_command_name(int command);
