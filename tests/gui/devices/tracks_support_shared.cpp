// The tracks window fixture of the tracks view tests, shared with this program.
#include "tracks/tracks_support.cpp"
