#pragma once
// Standard MIDI Files written by another program, python3-mido, at 120 clocks a beat.
#include "common/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace test {

// Runs the script lines after a prologue that opens `f` and defines
// track(channel, program, notes, name=None): a track of (start, note, length) notes,
// with a program change unless program is None. The lines end with f.save(sys.argv[1]).
// True when python wrote the file.
inline bool write_midi_with_mido(const std::filesystem::path& midi, const std::string& lines) {
    static const char* const PROLOGUE = R"(
import mido, sys
f = mido.MidiFile(ticks_per_beat=120)
def track(channel, program, notes, name=None):
    t = mido.MidiTrack()
    if name is not None:
        t.append(mido.MetaMessage('track_name', name=name, time=0))
    if program is not None:
        t.append(mido.Message('program_change', channel=channel, program=program, time=0))
    events = []
    for start, number, length in notes:
        events.append((start, 1, mido.Message('note_on', channel=channel, note=number, velocity=100)))
        events.append((start + length, 0, mido.Message('note_off', channel=channel, note=number, velocity=0)))
    now = 0
    for at, _, message in sorted(events, key=lambda e: (e[0], e[1])):
        t.append(message.copy(time=at - now))
        now = at
    f.tracks.append(t)
)";
    const std::filesystem::path script = std::filesystem::path(midi).replace_extension(".py");
    write_file(script, PROLOGUE + lines);
    return std::system(("/usr/bin/python3 '" + script.string() + "' '" + midi.string() + "'").c_str()) == 0;
}

}  // namespace test
