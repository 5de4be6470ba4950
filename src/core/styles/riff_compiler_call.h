#pragma once
// The one place where the style maintenance code reaches the riff compiler.
#include "core/model/CEventList.h"
#include "core/styles/style_records.h"

// Compiles `work` (a copy of the riff's events) with `setup`; 0 or an error code.
int run_riff_compiler(RIFF& riff, COMPILER_SETUP& setup, CEventList& work);
