#pragma once
// The notes the chord voicing editor sounds: on the chord preview style patch, on the
// highest channel the patch allows apart from the preview bass channel. Before a
// note-on that follows a quiet time (the patch change window), the patch's bank,
// program and mix go out first, so a run of quick previews sends them once.
#include <cstdint>
#include <string>

struct STYLE_PATCH;

struct CHORD_VOICING_PREVIEW {
    std::uint32_t last_message_ms = 0;
    bool sent_any = false;
};

// The channel for the patch, -1 when none is left.
int preview_channel(const STYLE_PATCH& patch, int bass_channel);
// True when a note-on at now_ms should send the patch first.
bool preview_needs_patch(const CHORD_VOICING_PREVIEW& state, std::uint32_t now_ms, int window_ms);

// Sounds (0x90) or silences (0x80) the note of an NRK_NOTE lparam ((note << 16) | status).
// False, sending nothing, when the patch is missing, a drum patch or has no channel:
// the caller beeps.
bool send_chord_voicing_preview(CHORD_VOICING_PREVIEW& state, const std::string& patch_name, std::intptr_t lparam);
