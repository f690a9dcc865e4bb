#!/usr/bin/env python3
"""Synthesises the placeholder sounds of the gallery scene, until the game's sound set exists.

Run from the repository root: python3 tools/make_placeholder_sounds.py
The output is committed; running it again rewrites the same bytes.
"""
import math
import struct
import wave
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
RATE = 22050


def write_wav(path, samples):
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def chime(seconds=0.35, notes=(880.0, 1318.5)):
    """Two bell-like partials with a fast attack and an exponential fade, so it loops nowhere and clicks never."""
    count = int(RATE * seconds)
    samples = []
    for i in range(count):
        t = i / RATE
        envelope = min(1.0, t / 0.005) * math.exp(-t * 9.0)
        tone = sum(math.sin(2.0 * math.pi * f * t) / (n + 1) for n, f in enumerate(notes))
        samples.append(0.5 * envelope * tone)
    return samples


if __name__ == "__main__":
    write_wav(ROOT / "assets/sounds/gallery/chime.wav", chime())
