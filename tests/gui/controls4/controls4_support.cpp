// The frame, message log and pictures of the bitmap controls' tests serve these
// controls as well: one copy, built into this program too.
#include "controls3/controls3_support.cpp"
