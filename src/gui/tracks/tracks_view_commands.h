#pragma once
// The track commands the tracks view answers by their command numbers (menus, its
// tool bar and its keys reach them through the document manager).
class CTracksView;

void bind_tracks_view_commands(CTracksView& view);
