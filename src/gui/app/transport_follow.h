#pragma once
// What the song windows tell the transport bar: every field after a stop, and the
// fields an update hint of the song changed. Nothing happens without a bar.
#include <cstdint>

class CVorbelDoc;
struct DOCUMENT_HINT;

void transport_refresh_all();
void transport_follow_hint(CVorbelDoc& doc, int hint, const DOCUMENT_HINT* payload, std::uint32_t old_position);
// A waiting dialog (MIDI input or MIDI Time Code) is up.
bool transport_wait_dialog_up();
