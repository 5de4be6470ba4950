#include "styles/riff_compiler_call.h"

#include "app/message_boxes.h"

// The riff compiler is not part of the library yet: compiling fails with a message and
// the riff keeps its events.
int run_riff_compiler(RIFF&, COMPILER_SETUP&, CEventList&) {
    return set_error_text_f("The riff compiler is not available.");
}
