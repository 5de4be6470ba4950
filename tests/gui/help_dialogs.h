#pragma once
// The dialogs of the main window's commands that the help tests ask for help in, one a
// row, each opened by its command; every one has a Help button.
#include "gui/base/command_ids.h"

struct HELP_DIALOG {
    const char* name;
    int command;
};

inline constexpr HELP_DIALOG HELP_DIALOGS[] = {
    {"Quantize", cmd::QUANTIZE},
    {"Humanize", cmd::HUMANIZE},
    {"MidiDevices", cmd::MIDI_DEVICES},
    {"SongInformation", cmd::SONG_INFORMATION},
    {"InsertMeasures", cmd::INSERT_MEASURES},
    {"GoTo", cmd::GO_TO},
    {"MetronomeSettings", cmd::METRONOME_SETTINGS},
    {"ClockSource", cmd::CLOCK_SOURCE},
    {"PunchLoop", cmd::PUNCH_LOOP_RECORDING_SETTINGS},
    {"CreateChords", cmd::CREATE_CHORDS_FROM_TRACK_DATA},
    {"ChordPreview", cmd::CHORD_PREVIEW_SETTINGS},
    {"TransposeSong", cmd::TRANSPOSE_SONG},
    {"TransposeChords", cmd::TRANSPOSE_CHORDS},
    {"KeySignature", cmd::CHANGE_KEY_SIGNATURE},
    {"TimeSignature", cmd::CHANGE_TIME_SIGNATURE},
    {"InsertTempoChanges", cmd::INSERT_TEMPO_CHANGES},
    {"DeleteTempoChanges", cmd::DELETE_TEMPO_CHANGES},
    {"VelocityScale", cmd::VELOCITY_SCALE},
    {"VelocityCompressor", cmd::VELOCITY_COMPRESSOR},
};
