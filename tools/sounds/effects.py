"""The short sound effects. Each function returns a list of float samples at RATE;
every effect gets its own fixed seed so the files come out the same each run."""

import math

from synth import (RATE, add, decay_env, drum_bass, drum_treble, envelope, highpass,
                   lowpass, midi, mix_into, mul, new_rng, noise, pluck, scale, seconds,
                   silence, tone)


def click():
    rng = new_rng(101)
    body = mul(tone(lambda t: 1800 - 900 * min(1, t / 0.02), 0.05), decay_env(seconds(0.05), 0.01))
    tick = mul(highpass(noise(0.05, rng), 3000), decay_env(seconds(0.05), 0.003))
    return add(body, scale(tick, 0.5))


def select():
    body = mul(tone(880, 0.09), envelope(seconds(0.09), 0.003, 0.08, 2.0))
    over = mul(tone(1320, 0.09), decay_env(seconds(0.09), 0.02))
    return add(scale(body, 0.7), scale(over, 0.2))


def bell(freq, duration, tau=0.5):
    """Struck metal: a few inharmonic partials that fade at different speeds."""
    parts = [(1.0, 1.0, tau), (2.76, 0.45, tau * 0.5), (5.4, 0.25, tau * 0.3), (8.93, 0.1, tau * 0.2)]
    n = seconds(duration)
    out = [0.0] * n
    for ratio, amp, t in parts:
        sig = mul(tone(freq * ratio, duration), decay_env(n, t))
        out = add(out, scale(sig, amp))
    return mul(out, envelope(n, 0.002, 0.05, 1.0))


def chime():
    buf = silence(1.2)
    for k, note in enumerate([76, 81, 88]):
        mix_into(buf, bell(midi(note), 0.9, 0.4), at=k * 0.09, gain=0.5)
    return buf


def sparkle():
    rng = new_rng(202)
    buf = silence(0.9)
    notes = [84, 88, 91, 96, 93, 100]
    for k, note in enumerate(notes):
        mix_into(buf, bell(midi(note), 0.4, 0.12), at=k * 0.06 + rng.uniform(0, 0.015), gain=0.35)
    shimmer = mul(highpass(noise(0.9, rng), 6000), envelope(seconds(0.9), 0.05, 0.7, 2.0))
    return add(buf, scale(shimmer, 0.08))


def whoosh():
    rng = new_rng(303)
    n = seconds(0.6)
    raw = noise(0.6, rng)
    # sweep a low-pass upward and back down for the rush of air
    out, y = [], 0.0
    for i, s in enumerate(raw):
        t = i / n
        cutoff = 300 + 3500 * math.sin(math.pi * t) ** 2
        x = math.exp(-2 * math.pi * cutoff / RATE)
        y = (1 - x) * s + x * y
        out.append(y)
    shape = [math.sin(math.pi * i / n) ** 1.5 for i in range(n)]
    return mul(out, shape)


def pop():
    body = tone(lambda t: 300 + 900 * math.exp(-t / 0.015), 0.12)
    return mul(body, decay_env(len(body), 0.03))


def coin():
    buf = silence(0.5)
    mix_into(buf, mul(tone(midi(83), 0.08, "soft_square"), decay_env(seconds(0.08), 0.05)), gain=0.4)
    tail = mul(tone(midi(88), 0.42, "soft_square"), envelope(seconds(0.42), 0.002, 0.35, 2.0))
    mix_into(buf, add(scale(tail, 0.4), scale(bell(midi(88), 0.42, 0.2), 0.3)), at=0.07)
    return buf


def drum():
    rng = new_rng(404)
    buf = silence(0.7)
    mix_into(buf, drum_bass(rng, 0.7, 160, 65, 0.18), gain=1.0)
    mix_into(buf, drum_treble(rng, 0.25, 520, 0.05), at=0.0, gain=0.35)
    return buf


def vs():
    rng = new_rng(505)
    buf = silence(1.4)
    for at in (0.0, 0.16):
        mix_into(buf, drum_bass(rng, 0.8, 150, 55, 0.2), at=at, gain=0.8)
    swell = mul(highpass(noise(0.5, rng), 1500), [i / seconds(0.5) for i in range(seconds(0.5))])
    mix_into(buf, swell, at=0.05, gain=0.15)
    for note in (50, 57, 62):
        stab = mul(tone(midi(note), 1.0, "soft_square"), envelope(seconds(1.0), 0.01, 0.8, 2.0))
        mix_into(buf, lowpass(stab, 2500), at=0.34, gain=0.22)
    mix_into(buf, bell(midi(74), 1.0, 0.4), at=0.34, gain=0.25)
    return buf


def brass(note, duration):
    """Bright sustained horn-like note: soft square through a low-pass, slight vibrato."""
    sig = tone(midi(note), duration, "soft_square", vibrato=0.004, vib_rate=5.5)
    sig = lowpass(sig, 3000)
    return mul(sig, envelope(len(sig), 0.03, min(0.25, duration * 0.5), 1.5))


def fanfare():
    rng = new_rng(606)
    buf = silence(2.2)
    phrase = [(67, 0.0, 0.16), (72, 0.16, 0.16), (76, 0.32, 0.16), (79, 0.5, 0.3), (76, 0.82, 0.16), (79, 1.0, 1.1)]
    for note, at, dur in phrase:
        mix_into(buf, brass(note, dur + 0.05), at=at, gain=0.35)
        mix_into(buf, brass(note - 12, dur + 0.05), at=at, gain=0.15)
    for note in (72, 76, 79, 84):
        mix_into(buf, bell(midi(note), 1.1, 0.5), at=1.0, gain=0.12)
    for at in (0.0, 0.5, 1.0):
        mix_into(buf, drum_bass(rng, 0.5, 150, 65, 0.15), at=at, gain=0.5)
    return buf


def claim():
    rng = new_rng(707)
    buf = silence(1.0)
    for k, note in enumerate([72, 76, 79, 84]):
        mix_into(buf, pluck(midi(note), 0.6, rng, 0.8, 0.998), at=k * 0.07, gain=0.5)
    mix_into(buf, bell(midi(96), 0.6, 0.25), at=0.28, gain=0.2)
    return buf


def popup():
    up = tone(lambda t: 500 + 700 * min(1, t / 0.12), 0.22)
    up = mul(up, envelope(len(up), 0.005, 0.15, 2.0))
    return add(scale(up, 0.6), scale(bell(midi(86), 0.3, 0.1), 0.3))


def score_tick():
    body = mul(tone(1560, 0.05), decay_env(seconds(0.05), 0.012))
    return body


EFFECTS = {
    "click": (click, "UI tap on any button"),
    "select": (select, "softer tap: category button or thumbnail"),
    "chime": (chime, "a panel opens"),
    "sparkle": (sparkle, "an item is applied to the model"),
    "whoosh": (whoosh, "camera zoom in or out on the model"),
    "pop": (pop, "a badge, popup element or particle pops in"),
    "coin": (coin, "one coin counted or received"),
    "drum": (drum, "single dhol hit (countdown beats, stings)"),
    "vs": (vs, "versus sting when the opponent is revealed"),
    "fanfare": (fanfare, "short win fanfare"),
    "claim": (claim, "reward claimed"),
    "popup": (popup, "a popup appears"),
    "score_tick": (score_tick, "one step of a score bar filling"),
}
