#!/usr/bin/python3
"""Writes waltz.mid: four measures of 3/4 at 150 bpm over C major, a waltz's oom-pah-pah:
a General MIDI drum track (channel 10: kick on beat 1, closed hat on beats 2 and 3), a
finger bass (program 33) on beat 1 (C, then G), and a piano (program 0) striking the
C major triad on beats 2 and 3. Run from this folder; needs python3-mido."""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content'))
from make_midi_to_style_song import PPQ, save_song, track  # noqa: E402

BAR = 3 * PPQ
END = 4 * BAR

drums, bass, piano = [], [], []
for bar in range(4):
    b = bar * BAR
    drums.append((b, 60, 36, 110))                                    # kick
    for beat in (1, 2):
        drums.append((b + beat * PPQ, 60, 42, 80))                     # closed hat
    bass.append((b, PPQ - 40, 36 if bar % 2 == 0 else 43, 96))         # C2, G2
    for beat in (1, 2):
        for n in (60, 64, 67):
            piano.append((b + beat * PPQ, PPQ - 60, n, 84))

save_song('waltz.mid', 3, 150, [track('Drums', 9, None, drums, END), track('Bass', 1, 33, bass, END),
                               track('Piano', 2, 0, piano, END)])
