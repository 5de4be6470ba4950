#pragma once
// The program's door to the playback engine: the engine library is loaded at run
// time from the program folder and its 76 entry points are bound by name, all or
// nothing. Every other part of the program calls the engine through the seq32_*
// wrappers below, which forward to the bound entry points unchanged.
#include "core/Sequencer32/VLSequencer32.h"

#include <string>

inline constexpr const char* SEQUENCER_LIBRARY = "libVLSequencer32.so";
inline constexpr const char* ALTERNATIVE_SEQUENCER_LIBRARY = "libvlmidi32.so";   // prefix vl32_, not delivered

// 1 when the engine library was chosen, 0 for the alternative one; set before loading.
extern int g_sequencer_engine_kind;

// Chooses the library by the setting sequencer_operating_system__0_autodetect__1_win9x__2_winnt,
// loads it from the program folder and binds all entry points. 1 on success; on any
// failure shows "Unable to load <path>", unloads and returns 0.
int load_sequencer_dll();
// Loads one library file by full path with the given entry point prefix ("vl16_" or "vl32_").
int load_sequencer_library(const std::string& path, const char* prefix);
void free_sequencer_dll();
bool sequencer_dll_loaded();
// The module handle of the loaded library (nullptr when none), e.g. to find test hooks.
void* sequencer_dll_handle();

#define SEQ32_DECLARE_WRAPPER(ret, name, params, args) ret seq32_##name params;
VLSEQ_ENTRY_POINTS(SEQ32_DECLARE_WRAPPER)
#undef SEQ32_DECLARE_WRAPPER
