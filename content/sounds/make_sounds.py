#!/usr/bin/env python3
"""Synthesises the game's sound clips into this folder (mono 16-bit WAV, 22050 Hz).

Run from anywhere: python3 content/sounds/make_sounds.py
With oggenc (vorbis-tools) on the path the music is written as OGG (a WAV of it would be too
big to keep here) and test_tone.ogg, a short OGG clip for the decoder's tests, is written too.
"""
import math
import os
import random
import shutil
import struct
import subprocess
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))


def note(n):
    """Frequency of a MIDI note number."""
    return 440.0 * 2 ** ((n - 69) / 12)


def tone(freq, seconds, volume=0.5, attack=0.005, release=0.05, shape="sine", glide=0.0):
    out = []
    count = int(seconds * RATE)
    phase = 0.0
    for i in range(count):
        t = i / RATE
        f = freq * (1 + glide * t / max(seconds, 1e-6))
        phase += 2 * math.pi * f / RATE
        if shape == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
            v *= 0.5
        elif shape == "triangle":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:
            v = math.sin(phase)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= min(1.0, (seconds - t) / release) if release > 0 else 1.0
        out.append(v * env * volume)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def at(offset, samples):
    return [0.0] * int(offset * RATE) + samples


def write(name, samples):
    path = os.path.join(HERE, name + ".wav")
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = min(1.0, 0.9 / peak)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in samples))
    print(path, os.path.getsize(path), "bytes")
    return path


def music():
    # Four bars of a bright loop: bass on the beat, a chord arpeggio in eighths. Exactly 4 s.
    beat = 0.5
    chords = [[60, 64, 67], [57, 60, 64], [53, 57, 60], [55, 59, 62]]
    parts = []
    for bar, chord in enumerate(chords):
        start = bar * 4 * beat
        for b in range(4):
            parts.append(at(start + b * beat, tone(note(chord[0] - 24), beat * 0.9, 0.35, release=0.1, shape="triangle")))
        for e in range(8):
            n = chord[e % 3] + (12 if e % 4 == 3 else 0)
            parts.append(at(start + e * beat / 2, tone(note(n), beat / 2 * 0.8, 0.18, release=0.08)))
    out = mix(*parts)
    length = int(16 * beat * RATE)  # pad or cut to whole bars so the loop keeps time
    return (out + [0.0] * length)[:length]


def explosion():
    rnd = random.Random(7)
    count = int(0.8 * RATE)
    out, low = [], 0.0
    for i in range(count):
        t = i / RATE
        low += (rnd.uniform(-1, 1) - low) * 0.08  # low-passed noise: a rumble
        out.append(low * 3 * math.exp(-t * 5) + rnd.uniform(-1, 1) * 0.3 * math.exp(-t * 25))
    return out


def knock_off():
    # A dull thud and a short falling buzz: pieces knocked off the stack.
    rnd = random.Random(11)
    count = int(0.3 * RATE)
    thud, low = [], 0.0
    for i in range(count):
        t = i / RATE
        low += (rnd.uniform(-1, 1) - low) * 0.15
        thud.append(low * 2.5 * math.exp(-t * 18))
    return mix(thud, tone(note(55), 0.25, 0.35, shape="square", glide=-0.4, release=0.1))


def ogg(name, samples):
    src = write(name + "_source", samples)
    out = os.path.join(HERE, name + ".ogg")
    subprocess.run([shutil.which("oggenc"), "-Q", "-q", "2", "-o", out, src], check=True)
    os.remove(src)
    print(out, os.path.getsize(out), "bytes")


def main():
    if shutil.which("oggenc"):
        ogg("bkg-music", music())
    else:
        write("bkg-music", music())
    write("pickup_item", tone(note(76), 0.15, 0.6, glide=0.5, release=0.06))
    write("level_completed", mix(*[at(i * 0.12, tone(note(n), 0.5 if i == 3 else 0.14, 0.4, release=0.1))
                                   for i, n in enumerate([72, 76, 79, 84])]))
    write("success", mix(tone(note(72), 1.0, 0.3, release=0.6), tone(note(76), 1.0, 0.3, release=0.6),
                         tone(note(79), 1.0, 0.3, release=0.6), at(0.1, tone(note(96), 0.4, 0.15, release=0.3))))
    write("coins-awarded", mix(*[at(i * 0.07, tone(note(n), 0.12, 0.35, shape="square", release=0.05))
                                 for i, n in enumerate([84, 88, 91, 96, 91, 96])]))
    write("coin", mix(tone(note(88), 0.06, 0.4, release=0.02), at(0.05, tone(note(93), 0.08, 0.4, release=0.05))))
    write("explosion", explosion())
    write("button-click", tone(note(81), 0.04, 0.5, attack=0.001, release=0.02))
    write("knock_off", knock_off())
    if shutil.which("oggenc"):
        ogg("test_tone", tone(440, 0.5, 0.5))


if __name__ == "__main__":
    main()
