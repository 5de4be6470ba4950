#pragma once
// The bass note that a chord preview sounds under the chord: the style patch named by
// the preview setting (else "Fingered Bass") is set up on the preview bass channel of
// its port, then the note-on goes out; the note-off repeats the kept message as a
// note-off to the same port.
#include <cstdint>

struct STYLE_PATCH;

struct PREVIEW_BASS_NOTE {
    bool sounding = false;
    std::uint8_t port = 0;
    std::uint8_t status = 0;   // the note-on's
    std::uint8_t note = 0;
    std::uint8_t velocity = 0;
};

// False, sending nothing, when neither patch is in the style patch table (never asks).
bool start_preview_bass_note(int note, PREVIEW_BASS_NOTE& kept);
// Nothing when no note sounds.
void stop_preview_bass_note(PREVIEW_BASS_NOTE& kept);
// The patch's bank, program, level, pan, reverb and chorus on its port and the channel,
// each as its sending setting allows.
void send_preview_patch(const STYLE_PATCH& patch, int channel);
