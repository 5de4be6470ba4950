#pragma once
// libfluidsynth, loaded the first time the built-in synthesizer opens: linked at start it
// brought two dozen audio, codec and console libraries into every run of the program,
// most of which never play through it. Calls go through fluid().name(...).
#include <fluidsynth.h>

#include <string>

namespace plat::detail {

#define VORBEL_FLUID_FUNCTIONS(X)                                                                         \
    X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setint) X(fluid_settings_setnum)     \
    X(fluid_settings_setstr) X(fluid_settings_getnum) X(fluid_settings_foreach_option) X(new_fluid_synth) \
    X(delete_fluid_synth) X(fluid_synth_sfload) X(fluid_synth_noteon) X(fluid_synth_noteoff)              \
    X(fluid_synth_cc) X(fluid_synth_program_change) X(fluid_synth_pitch_bend) X(fluid_synth_key_pressure) \
    X(fluid_synth_channel_pressure) X(fluid_synth_sysex) X(fluid_synth_system_reset)                      \
    X(fluid_synth_all_sounds_off) X(fluid_synth_process) X(new_fluid_audio_driver2)                       \
    X(delete_fluid_audio_driver) X(new_fluid_file_renderer) X(delete_fluid_file_renderer)                 \
    X(fluid_file_renderer_process_block) X(fluid_set_log_function)

struct FluidApi {
#define VORBEL_FLUID_MEMBER(name) decltype(&::name) name = nullptr;
    VORBEL_FLUID_FUNCTIONS(VORBEL_FLUID_MEMBER)
#undef VORBEL_FLUID_MEMBER
};

// Loads the library once; false with *error set when it or one of its functions is missing.
bool load_fluid(std::string* error);
// The functions; only after load_fluid succeeded.
const FluidApi& fluid();

}  // namespace plat::detail
