#pragma once
// Runs Choose Patch on a track; the track keeps what was chosen (OK) or gets its old
// bank, patch and fixed note back (Cancel). Gives IDOK or IDCANCEL.
class CSong;
class CSongTrack;
class wxWindow;

int run_choose_patch(wxWindow* parent, CSong& song, CSongTrack& track);
