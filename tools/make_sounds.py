#!/usr/bin/env python3
"""Writes the placeholder sound clips of Data/Audio/.

Every clip the game asks for by name gets a short synthesised stand-in of the
right character: blips and beeps for the interface, noise bursts for impacts
and rustles, sweeps for whooshes and magic, chord loops for the music. The
output is reproducible: the same script writes the same bytes.

Usage: tools/make_sounds.py [output folder]   (default: Data/Audio beside tools/)
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def envelope(samples, attack=0.005, release=0.05):
    n = len(samples)
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i, s in enumerate(samples):
        g = 1.0
        if i < a:
            g = i / a
        if i > n - r:
            g = min(g, max(0.0, (n - i) / r))
        out.append(s * g)
    return out


def decay(samples, rate):
    return [s * math.exp(-rate * i / RATE) for i, s in enumerate(samples)]


def tone(freq, seconds, shape="sine", level=0.5, end_freq=None):
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        f = freq if end_freq is None else freq + (end_freq - freq) * i / n
        phase += f / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * p)
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif shape == "triangle":
            v = 4 * abs(p - 0.5) - 1
        else:  # saw
            v = 2 * p - 1
        out.append(v * level)
    return out


def noise(seconds, level=0.5, seed=1, smooth=0.0):
    rng = random.Random(seed)
    out = []
    prev = 0.0
    for _ in range(int(seconds * RATE)):
        v = rng.uniform(-1, 1)
        prev = prev * smooth + v * (1 - smooth)
        out.append(prev * level)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for t in tracks:
        for i, s in enumerate(t):
            out[i] += s
    return out


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def note(n):
    """Frequency of a semitone offset from A4."""
    return 440.0 * 2 ** (n / 12.0)


def chord_loop(roots, beat, shape, seed, level=0.12, bass=True):
    """A few seconds of looping chords: one chord a bar, arpeggiated on beats."""
    rng = random.Random(seed)
    bar = []
    for root in roots:
        triad = [root, root + (3 if rng.random() < 0.4 else 4), root + 7]
        for step in range(4):
            n = triad[step % 3] + (12 if step == 3 else 0)
            voice = envelope(decay(tone(note(n), beat, shape, level), 3.0), 0.004, 0.03)
            low = envelope(tone(note(root - 24), beat, "triangle", level * 0.8), 0.004, 0.03) if bass else []
            bar.append(mix(voice, low) if bass else voice)
    return concat(*bar)


def write(folder, name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = 0.9 / peak if peak > 0.9 else 1.0
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * gain)) * 32767)) for s in samples)
    with wave.open(os.path.join(folder, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def blip(freq, seconds=0.06, shape="square", level=0.35):
    return envelope(tone(freq, seconds, shape, level), 0.002, 0.02)


def thud(seconds, freq, seed, level=0.8):
    body = decay(tone(freq, seconds, "sine", level, end_freq=freq * 0.5), 18.0)
    hit = decay(noise(seconds, level * 0.5, seed, 0.7), 40.0)
    return envelope(mix(body, hit), 0.001, 0.02)


def shatter(seed):
    parts = []
    rng = random.Random(seed)
    for _ in range(6):
        f = rng.uniform(2500, 6000)
        parts.append(concat(silence(rng.uniform(0, 0.15)), decay(tone(f, 0.25, "sine", 0.2), 20.0)))
    return envelope(mix(decay(noise(0.45, 0.6, seed, 0.1), 9.0), *parts), 0.001, 0.05)


def sparkle(base, seed):
    rng = random.Random(seed)
    parts = []
    for k in range(5):
        f = note(base + rng.choice([0, 4, 7, 12, 16]))
        parts.append(concat(silence(k * 0.06), decay(tone(f, 0.3, "sine", 0.25), 10.0)))
    return envelope(mix(*parts), 0.002, 0.05)


def footsteps(step_gap, seed):
    out = []
    for k in range(2):
        out.extend(thud(0.08, 90 + 20 * k, seed + k, 0.6))
        out.extend(silence(step_gap - 0.08))
    return out


def clips():
    c = {}
    # Interface.
    c["SFX_Click.wav"] = blip(1200, 0.04)
    c["SFX_Pop.wav"] = envelope(decay(tone(600, 0.12, "sine", 0.7, end_freq=1400), 25.0), 0.001, 0.03)
    c["SFX_BeepD.wav"] = blip(note(-7), 0.15, "square", 0.3)
    c["SFX_BeepF.wav"] = blip(note(-4), 0.15, "square", 0.3)
    c["SFX_BeepG.wav"] = blip(note(-2), 0.15, "square", 0.3)
    c["SFX_Lightswitch.wav"] = concat(thud(0.03, 2000, 3, 0.5), silence(0.04), thud(0.03, 1500, 4, 0.4))
    c["SFX_Pickup.wav"] = concat(blip(note(3), 0.06, "triangle", 0.4), blip(note(10), 0.09, "triangle", 0.4))
    c["SFX_GameEnd.wav"] = concat(*[blip(note(n), 0.14, "square", 0.3) for n in (0, 4, 7, 12)],
                                  envelope(tone(note(12), 0.35, "square", 0.3), 0.002, 0.2))
    c["SFX_Disco_Success.wav"] = concat(*[blip(note(n), 0.1, "saw", 0.3) for n in (5, 9, 12, 17)])
    # Impacts and objects.
    c["SFX_Thud.wav"] = thud(0.3, 120, 5)
    c["SFX_Thud_Light.wav"] = thud(0.15, 220, 6, 0.5)
    c["SFX_Boing.wav"] = envelope(decay(tone(180, 0.45, "triangle", 0.6, end_freq=520), 4.0), 0.002, 0.05)
    c["SFX_BouquetHit.wav"] = mix(thud(0.2, 160, 7, 0.6), decay(noise(0.2, 0.3, 8, 0.4), 20.0))
    c["SFX_GlassBottle.wav"] = envelope(mix(*[decay(tone(f, 0.4, "sine", 0.3), 12.0) for f in (1800, 2700, 4100)]),
                                        0.001, 0.05)
    c["SFX_GlassCups.wav"] = concat(decay(tone(3100, 0.15, "sine", 0.4), 25.0), decay(tone(3600, 0.2, "sine", 0.4), 20.0))
    c["SFX_Shatter_1.wav"] = shatter(11)
    c["SFX_Shatter_2.wav"] = shatter(12)
    c["SFX_Shatter_3.wav"] = shatter(13)
    c["SFX_ClothesBag.wav"] = envelope(noise(0.4, 0.35, 14, 0.85), 0.03, 0.15)
    c["SFX_Tissue.wav"] = envelope(noise(0.3, 0.3, 15, 0.3), 0.02, 0.12)
    c["SFX_Zip.wav"] = envelope(mix(noise(0.35, 0.3, 16, 0.2), tone(300, 0.35, "saw", 0.15, end_freq=1200)), 0.01, 0.04)
    c["SFX_HumanEat.wav"] = concat(*[concat(envelope(noise(0.07, 0.4, 17 + k, 0.6), 0.005, 0.03), silence(0.09))
                                     for k in range(3)])
    c["SFX_BellDoor.wav"] = envelope(mix(decay(tone(note(7), 0.8, "sine", 0.4), 4.0),
                                         decay(tone(note(7) * 2.76, 0.8, "sine", 0.15), 7.0)), 0.001, 0.1)
    c["SFX_Elevator.wav"] = envelope(mix(decay(tone(note(3), 0.9, "sine", 0.35), 3.0),
                                         concat(silence(0.3), decay(tone(note(-1), 0.6, "sine", 0.35), 3.0))), 0.002, 0.1)
    # Motion and magic.
    c["SFX_Whoosh.wav"] = envelope(noise(0.35, 0.5, 18, 0.9), 0.15, 0.18)
    c["SFX_Magic.wav"] = envelope(mix(tone(400, 0.7, "sine", 0.3, end_freq=1600), sparkle(12, 19)), 0.02, 0.2)
    c["SFX_Sparkle_1.wav"] = sparkle(15, 21)
    c["SFX_Sparkle_2.wav"] = sparkle(17, 22)
    c["SFX_Sparkle_3.wav"] = sparkle(19, 23)
    c["SFX_Firework.wav"] = concat(envelope(tone(300, 0.3, "sine", 0.2, end_freq=1200), 0.01, 0.02),
                                   decay(noise(0.6, 0.8, 24, 0.5), 6.0))
    c["SFX_BouquetFireWork.wav"] = concat(envelope(tone(500, 0.2, "sine", 0.2, end_freq=1500), 0.01, 0.02),
                                          mix(decay(noise(0.5, 0.7, 25, 0.4), 7.0), sparkle(20, 26)))
    c["SFX_Cheer4.wav"] = envelope(mix(noise(0.9, 0.4, 27, 0.6),
                                       *[tone(f, 0.9, "saw", 0.04, end_freq=f * 1.2) for f in (310, 370, 450, 520)]),
                                   0.1, 0.3)
    c["SFX_Footsteps_Walk.wav"] = footsteps(0.35, 28)
    c["SFX_Footsteps_Run.wav"] = footsteps(0.2, 30)
    # Ambience loops.
    c["AMB_Indoor_Light.wav"] = mix(noise(2.0, 0.08, 31, 0.97), tone(60, 2.0, "sine", 0.03))
    c["AMB_Restaurant_Med.wav"] = mix(noise(2.0, 0.15, 32, 0.9),
                                      *[concat(silence(t), decay(tone(3000 + 400 * k, 0.1, "sine", 0.08), 30.0))
                                        for k, t in enumerate((0.3, 0.9, 1.4))])
    # Music loops: a bar of chords each, a few seconds long.
    c["BGM_MainMenu.wav"] = chord_loop([0, 5, 7, 3], 0.2, "triangle", 41)
    c["BGM_LobbyMain.wav"] = chord_loop([-2, 3, 5, 0], 0.22, "sine", 42)
    c["BGM_TransitionLevel.wav"] = chord_loop([0, 7], 0.25, "triangle", 43)
    c["BGM_BouquetBlitz.wav"] = chord_loop([2, 7, 9, 5], 0.15, "square", 44, 0.08)
    c["BGM_TowelTime.wav"] = chord_loop([-5, 0, 2, -3], 0.18, "triangle", 45)
    c["BGM_FoodFight.wav"] = chord_loop([0, -4, -2, 3], 0.14, "saw", 46, 0.08)
    c["BGM_MakeupMayhem.wav"] = chord_loop([4, 9, 11, 7], 0.17, "square", 47, 0.08)
    c["BGM_Disco.wav"] = chord_loop([-3, 2, 5, 0], 0.15, "saw", 48, 0.08)
    c["BGM_Disco_Tutorial.wav"] = chord_loop([-3, 2], 0.2, "triangle", 49)
    c["BGM_RoomRental.wav"] = chord_loop([1, 6, 8, 4], 0.18, "triangle", 50)
    c["BGM_RentalTutorial.wav"] = chord_loop([1, 8], 0.22, "sine", 51)
    c["GuitarComedy-CTE05_87.4.wav"] = chord_loop([0, 5, 0, 7], 60.0 / 87.4 / 2, "saw", 52, 0.1)
    return c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "Data", "Audio")
    os.makedirs(folder, exist_ok=True)
    for name, samples in sorted(clips().items()):
        write(folder, name, samples)
    print("wrote %d clips to %s" % (len(clips()), folder))


if __name__ == "__main__":
    main()
