#pragma once
// The tracks window's frame: its tool bar arrives once the frame and its grid exist (the
// grid fills the frame until then), and closing the frame closes the whole song.
class wxWindow;

void install_tracks_frame(wxWindow* frame);
