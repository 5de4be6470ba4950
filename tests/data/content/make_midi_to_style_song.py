#!/usr/bin/python3
"""Writes midi_to_style_song.mid: four measures of 4/4 at 100 bpm with a General MIDI
drum track (channel 10), an electric bass (program 34, finger) and a piano (program 1),
over C for two measures and F for two. Run from this folder; needs python3-mido. Its
track() and save_song() also serve the other fixtures."""
import mido

PPQ = 480
BAR = 4 * PPQ


def track(name, channel, program, notes, end=BAR * 4):
    """notes: (start tick, length in ticks, note, velocity); the track lasts to `end`"""
    t = mido.MidiTrack()
    t.append(mido.MetaMessage('track_name', name=name, time=0))
    if program is not None:
        t.append(mido.Message('program_change', channel=channel, program=program, time=0))
    events = []
    for start, length, note, velocity in notes:
        events.append((start, 1, mido.Message('note_on', channel=channel, note=note, velocity=velocity)))
        events.append((start + length, 0, mido.Message('note_off', channel=channel, note=note, velocity=0)))
    now = 0
    for tick, _, msg in sorted(events, key=lambda e: (e[0], e[1])):
        t.append(msg.copy(time=tick - now))
        now = tick
    t.append(mido.MetaMessage('end_of_track', time=end - now if end > now else 0))
    return t


def save_song(path, numerator, bpm, tracks):
    """A format 1 file: a tempo track in numerator/4 at bpm, then the tracks."""
    song = mido.MidiFile(ticks_per_beat=PPQ)
    meta = mido.MidiTrack()
    meta.append(mido.MetaMessage('time_signature', numerator=numerator, denominator=4, time=0))
    meta.append(mido.MetaMessage('set_tempo', tempo=mido.bpm2tempo(bpm), time=0))
    meta.append(mido.MetaMessage('end_of_track', time=0))
    song.tracks.append(meta)
    song.tracks.extend(tracks)
    song.save(path)


if __name__ == '__main__':
    drums, bass, piano = [], [], []
    for bar in range(4):
        b = bar * BAR
        for eighth in range(8):
            drums.append((b + eighth * PPQ // 2, 60, 42, 80))              # closed hat
        for beat in (0, 2):
            drums.append((b + beat * PPQ, 60, 36, 110))                    # kick
        for beat in (1, 3):
            drums.append((b + beat * PPQ, 60, 38, 105))                    # snare
        root = 36 if bar < 2 else 41                                       # C2, F2
        for beat, step in ((0, 0), (1, 0), (2, 7), (3, 12)):
            bass.append((b + beat * PPQ, PPQ - 40, root + step, 96))
        chord = (60, 64, 67) if bar < 2 else (60, 65, 69)                  # C, F/C
        for beat in (0, 2):
            for n in chord:
                piano.append((b + beat * PPQ, 2 * PPQ - 60, n, 84))

    save_song('midi_to_style_song.mid', 4, 100, [track('Drums', 9, None, drums), track('Bass', 1, 33, bass),
                                                track('Piano', 2, 0, piano)])
