#pragma once
// The tracks view's answers to the engine's messages while its song plays: position,
// stop, recording, tempo, key, state, MIDI Time Code drop-out and cue, and the meters.
#include <cstdint>

class CTracksView;
class wxWindow;

// Binds the engine's messages arriving at the view's frame (its engine window).
void bind_tracks_view_engine(CTracksView& view, wxWindow* frame);

// Repaints meter cells: with flags, every row whose flag is set, else the row `track`.
// Only the cells are invalidated; the paint comes with the next paint cycle. Returns how
// many cells were: none while the Meters column is absent or scrolled out to the left.
int redraw_track_meters(CTracksView& view, const std::uint8_t* flags, int track);

// The song's meter repaint at every play start.
void install_tracks_view_engine_hooks();
