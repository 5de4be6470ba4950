#include "controls2/screenshot.cpp"   // the shared screenshot helper
