/*
 * Joins a list's dump into one text and passes it to a replaceable writer guarded by a mutex.
 */
#include "core/model/event_list_diagnostics.h"

#include "core/base/app_services.h"
#include "core/model/CEventList.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {
std::mutex g_writer_mutex;
ClipboardTextWriter g_writer;
}  // namespace

ClipboardTextWriter set_clipboard_text_writer(ClipboardTextWriter writer) {
    std::lock_guard lock(g_writer_mutex);
    std::swap(g_writer, writer);
    return writer;
}

bool dump_to_clipboard(const CEventList& list) {
    std::vector<std::string> lines;
    list.dump(lines, true);
    std::string text;
    for (const std::string& line : lines) text += line;
    ClipboardTextWriter writer;
    {
        std::lock_guard lock(g_writer_mutex);
        // Calling a copy after the lock is released lets the writer run long, or replace itself,
        // without a deadlock.
        writer = g_writer;
    }
    const bool ok = writer && writer(text);
    app_default_beep();
    return ok;
}
