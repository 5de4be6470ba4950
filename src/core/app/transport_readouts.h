#pragma once
// What the transport bar's read-outs show for a song (null: no song, dashes), and its
// tempo rules. Kept apart from the bar's window so that the texts are checked headless.
#include <cstdint>
#include <string>

class CSong;

std::string right_aligned(const std::string& text, int width);

// Read-out texts; each takes null for "no song".
std::string readout_position(CSong* song);
// Elapsed time, clocks, or the last MIDI Time Code time while the song follows it.
std::string readout_time(CSong* song, bool show_clocks, std::uint32_t smpte_time);
std::string readout_clock_source(const CSong* song);
void readout_selection(CSong* song, bool show_end, std::string& from, std::string& to);
void readout_punch(CSong* song, std::string& in, std::string& out);
void readout_loop(CSong* song, std::string& from, std::string& to);
// tempo 0: the tempo at the song position.
std::string readout_tempo(CSong* song, int tempo);
// Any argument below 0: the key signature at the song position.
std::string readout_key(CSong* song, int tonic, int mode, int flat);

// Elapsed milliseconds as minutes:seconds.milliseconds (whole hours dropped).
std::string elapsed_time_text(std::uint32_t ms);
// hours << 24 | minutes << 16 | seconds << 8 | frames.
std::string smpte_time_text(std::uint32_t smpte_time);
std::string key_signature_text(int tonic, int mode, bool flat);

// A typed tempo, read as a decimal integer (no digits: 0) and limited to 20..300.
int typed_tempo(const std::string& text);
// Where the bar's right end picture goes in a client area of `width`, or -1 when the
// area is too narrow for it.
int right_end_x(int width, int left_border, int right_border, int right_end_width);
