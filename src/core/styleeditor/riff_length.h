#pragma once
// A riff's length given in measures of a time signature, and back to clocks (120 per
// quarter note).

// Clocks of one measure, as a 32-bit float (480 for 4/4, 360 for 3/4 and 6/8).
float riff_measure_clocks(int numerator, int denominator);
// The length in measures; a denominator of 0 counts as 4.
float riff_length_in_measures(unsigned clocks, int numerator, int denominator);
// The clocks of `measures`, rounded to the nearest (halves to even); never below 1,
// since a riff needs a length.
int riff_length_in_clocks(float measures, int numerator, int denominator);
