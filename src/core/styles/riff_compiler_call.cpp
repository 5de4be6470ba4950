/*
 * Runs each compilation on a fresh CRiffCompiler and returns its result unchanged.
 */
#include "core/styles/riff_compiler_call.h"

#include "core/styles/CRiffCompiler.h"

int run_riff_compiler(RIFF& riff, COMPILER_SETUP& setup, CEventList& work) {
    CRiffCompiler compiler;
    return compiler.compile_event_list(riff, setup, work);
}
