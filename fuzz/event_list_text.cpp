// Feeds arbitrary bytes to the event list's text import, then writes the list out and
// reads that back: every line either becomes an event or is counted as skipped.
#include "fuzz_support.h"

#include "core/model/CEventList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::quiet_boxes();
    CEventList list;
    list.import_events(fuzz::write_input("events.txt", data, size));
    const std::string out = fuzz::folder() + "export.txt";
    if (list.export_events(out)) {
        CEventList again;
        if (!again.import_events(out)) __builtin_trap();   // what we wrote we read
    }
    return 0;
}
