"""Synthesised placeholder sounds, built from the recipes of a description file.

A recipe is a tree of JSON objects, each with one key naming what it makes:

    {"envelope": {"attack": 0.002, "release": 0.02,
                  "of": {"tone": {"freq": 1200, "seconds": 0.04, "shape": "square"}}}}

Sources: tone, noise, silence. Shaping: envelope, decay, mix, concat. Ready-made
effects: blip, thud, shatter, sparkle, footsteps, chords. A frequency is a
number in hertz or {"note": semitones from A4, "times": factor}. Only the
standard library is used and the same recipe gives the same samples on every
run (noise takes its own seed), so the clips are written byte for byte again.
"""
import io
import math
import random
import struct
import wave

RATE = 22050


class RecipeError(ValueError):
    pass


# ---- Building blocks ---------------------------------------------------------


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


SHAPES = ("sine", "square", "triangle", "saw")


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


# ---- Ready-made effects ------------------------------------------------------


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


def footsteps(gap, seed):
    out = []
    for k in range(2):
        out.extend(thud(0.08, 90 + 20 * k, seed + k, 0.6))
        out.extend(silence(gap - 0.08))
    return out


def chords(roots, beat, shape, seed, level=0.12, bass=True):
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


# ---- Recipes -----------------------------------------------------------------

# For each recipe kind: its function, its required and optional parameters, and
# which parameters are frequencies, sub-recipes ("of") or shapes.
_KINDS = {
    "tone": (tone, ("freq", "seconds"), ("shape", "level", "end_freq")),
    "noise": (noise, ("seconds",), ("level", "seed", "smooth")),
    "envelope": (envelope, ("of",), ("attack", "release")),
    "decay": (decay, ("of", "rate"), ()),
    "blip": (blip, ("freq",), ("seconds", "shape", "level")),
    "thud": (thud, ("seconds", "freq", "seed"), ("level",)),
    "shatter": (shatter, ("seed",), ()),
    "sparkle": (sparkle, ("base", "seed"), ()),
    "footsteps": (footsteps, ("gap", "seed"), ()),
    "chords": (chords, ("roots", "beat", "shape", "seed"), ("level", "bass")),
}
_FREQUENCIES = ("freq", "end_freq")
_LISTS = ("mix", "concat")
# Longer than any placeholder needs: a typo of a zero must not fill the disk.
MAX_SECONDS = 120.0


# What a clip at RATE can hold: no tone above half the rate, and notes a few
# octaves either side of A4 (a chord's root gets its third, fifth and octave,
# and a bass two octaves down).
MAX_FREQUENCY = RATE / 2
MAX_SEMITONES = 96
# Further ranges a placeholder never needs; beyond them a value is a typo.
_RANGES = {
    "level": (0.0, 10.0),
    "smooth": (0.0, 1.0),
    "rate": (0.0, 10000.0),
    "attack": (0.0, MAX_SECONDS),
    "release": (0.0, MAX_SECONDS),
    "seconds": (0.0, MAX_SECONDS),
    "beat": (0.0, MAX_SECONDS),
    "gap": (0.0, MAX_SECONDS),
    "base": (-MAX_SEMITONES, MAX_SEMITONES),
}


def _frequency(value, where):
    if isinstance(value, bool):
        raise RecipeError("%s: a frequency is a number or {\"note\": n}" % where)
    if isinstance(value, (int, float)):
        f = value
    elif isinstance(value, dict) and "note" in value and set(value) <= {"note", "times"}:
        f = note(_number(value["note"], where + ".note", -MAX_SEMITONES, MAX_SEMITONES))
        if "times" in value:
            f = f * _number(value["times"], where + ".times", 0, MAX_FREQUENCY)
    else:
        raise RecipeError("%s: a frequency is a number or {\"note\": n, \"times\": f}" % where)
    return _number(f, where, 0, MAX_FREQUENCY)


def _number(value, where, low=None, high=None):
    if isinstance(value, bool) or not isinstance(value, (int, float)) or not math.isfinite(value):
        raise RecipeError("%s: expected a number, found %r" % (where, value))
    if low is not None and not low <= value <= high:
        raise RecipeError("%s: %r is outside %g to %g" % (where, value, low, high))
    return value


def _check_length(samples, where):
    if len(samples) > MAX_SECONDS * RATE:
        raise RecipeError("%s: the sound is longer than %g seconds" % (where, MAX_SECONDS))
    return samples


def _check_seconds(value, where):
    _number(value, where)
    if value < 0 or value > MAX_SECONDS:
        raise RecipeError("%s: %r seconds is outside 0 to %g" % (where, value, MAX_SECONDS))


def render(recipe, where="recipe"):
    """The samples of a recipe, floats around 0; raises RecipeError naming the bad part."""
    if isinstance(recipe, (int, float)) and not isinstance(recipe, bool):
        raise RecipeError("%s: a bare number is no sound; use {\"silence\": seconds}" % where)
    if not isinstance(recipe, dict) or len(recipe) != 1:
        raise RecipeError("%s: a recipe is an object with one key naming its kind" % where)
    (kind, body), = recipe.items()
    here = "%s.%s" % (where, kind)
    if kind == "silence":
        _check_seconds(body, here)
        return silence(body)
    if kind in _LISTS:
        if not isinstance(body, list) or not body:
            raise RecipeError("%s: expected a list of recipes" % here)
        parts = []
        total = 0
        for i, part in enumerate(body):
            parts.append(render(part, "%s[%d]" % (here, i)))
            total += len(parts[-1]) if kind == "concat" else 0
            if total > MAX_SECONDS * RATE:
                raise RecipeError("%s: the sound is longer than %g seconds" % (here, MAX_SECONDS))
        return mix(*parts) if kind == "mix" else concat(*parts)
    if kind not in _KINDS:
        raise RecipeError("%s: unknown kind %r (known: %s)" % (where, kind, ", ".join(
            sorted(list(_KINDS) + ["silence"] + list(_LISTS)))))
    function, required, optional = _KINDS[kind]
    if not isinstance(body, dict):
        raise RecipeError("%s: expected an object of parameters" % here)
    missing = [k for k in required if k not in body]
    unknown = [k for k in body if k not in required and k not in optional]
    if missing or unknown:
        raise RecipeError("%s: %s" % (here, "; ".join(
            (["missing " + ", ".join(missing)] if missing else []) +
            (["unknown " + ", ".join(unknown)] if unknown else []))))
    args = {}
    for key, value in body.items():
        at = "%s.%s" % (here, key)
        if key == "of":
            args["samples"] = render(value, at)
        elif key in _FREQUENCIES:
            args[key] = _frequency(value, at)
        elif key == "shape":
            if value not in SHAPES:
                raise RecipeError("%s: shape is one of %s" % (at, ", ".join(SHAPES)))
            args[key] = value
        elif key == "roots":
            if not isinstance(value, list) or not value:
                raise RecipeError("%s: expected a list of semitones" % at)
            # A root's chord reaches 19 semitones up and its bass 24 down.
            args[key] = [_number(v, at, -MAX_SEMITONES + 24, MAX_SEMITONES - 19) for v in value]
        elif key == "bass":
            if not isinstance(value, bool):
                raise RecipeError("%s: expected true or false" % at)
            args[key] = value
        elif key == "seed":
            if isinstance(value, bool) or not isinstance(value, int):
                raise RecipeError("%s: a seed is a whole number" % at)
            args[key] = value
        else:
            low, high = _RANGES.get(key, (None, None))
            args[key] = _number(value, at, low, high)
    if kind == "chords" and len(args["roots"]) * 4 * args["beat"] > MAX_SECONDS:
        raise RecipeError("%s: the chords are longer than %g seconds" % (here, MAX_SECONDS))
    return _check_length(function(**args), here)


def wav_bytes(samples):
    """16-bit mono PCM at RATE, scaled down when the mix peaks above 0.9."""
    if not samples:
        raise RecipeError("the recipe makes no samples")
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = 0.9 / peak if peak > 0.9 else 1.0
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * gain)) * 32767)) for s in samples)
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return buffer.getvalue()
