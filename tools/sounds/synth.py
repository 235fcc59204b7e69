"""Small synthesis kit for the game's sound effects: oscillators, envelopes,
a plucked string, hand-drum strokes and a WAV writer (mono, 22050 Hz, 16-bit)."""

import math
import random
import struct
import wave

RATE = 22050


def seconds(n):
    return int(round(n * RATE))


def silence(duration):
    return [0.0] * seconds(duration)


def mix_into(buf, sig, at=0.0, gain=1.0, wrap=False):
    """Add sig into buf starting at time `at`; with wrap the overflow re-enters at the
    start, which is how the background loop stays seamless."""
    start = seconds(at)
    n = len(buf)
    for i, s in enumerate(sig):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += s * gain
    return buf


def envelope(n, attack, release, curve=3.0):
    """Attack ramp, then exponential-ish decay to zero at the end of n samples."""
    a = max(1, seconds(attack))
    r = max(1, seconds(release))
    out = []
    for i in range(n):
        if i < a:
            v = i / a
        else:
            v = 1.0
        tail = n - i
        if tail < r:
            v *= (tail / r) ** curve
        out.append(v)
    return out


def decay_env(n, tau):
    return [math.exp(-i / (tau * RATE)) for i in range(n)]


def tone(freq, duration, shape="sine", phase=0.0, vibrato=0.0, vib_rate=5.0):
    n = seconds(duration)
    out = []
    ph = phase
    for i in range(n):
        t = i / RATE
        f = freq(t) if callable(freq) else freq
        if vibrato:
            f *= 1.0 + vibrato * math.sin(2 * math.pi * vib_rate * t)
        ph += 2 * math.pi * f / RATE
        if shape == "sine":
            out.append(math.sin(ph))
        elif shape == "triangle":
            x = (ph / (2 * math.pi)) % 1.0
            out.append(4 * abs(x - 0.5) - 1)
        elif shape == "soft_square":
            out.append(math.tanh(3 * math.sin(ph)))
        else:
            raise ValueError(shape)
    return out


def noise(duration, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(seconds(duration))]


def lowpass(sig, cutoff):
    """One-pole low-pass; enough to soften noise bursts and plucks."""
    x = math.exp(-2 * math.pi * cutoff / RATE)
    out, y = [], 0.0
    for s in sig:
        y = (1 - x) * s + x * y
        out.append(y)
    return out


def highpass(sig, cutoff):
    low = lowpass(sig, cutoff)
    return [a - b for a, b in zip(sig, low)]


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def add(*sigs):
    n = max(len(s) for s in sigs)
    out = [0.0] * n
    for s in sigs:
        for i, v in enumerate(s):
            out[i] += v
    return out


def scale(sig, g):
    return [s * g for s in sig]


def pluck(freq, duration, rng, brightness=0.5, decay=0.996):
    """Karplus-Strong string: a noise burst in a tuned delay line with a damping filter."""
    period = max(2, int(round(RATE / freq)))
    line = [rng.uniform(-1, 1) for _ in range(period)]
    line = lowpass(line, 2000 + 6000 * brightness)
    out = []
    idx = 0
    prev = 0.0
    for _ in range(seconds(duration)):
        cur = line[idx]
        nxt = decay * 0.5 * (cur + prev)
        prev = cur
        line[idx] = nxt
        out.append(cur)
        idx = (idx + 1) % period
    # the noise burst carries a DC offset; a gentle high-pass takes it out
    return mul(highpass(out, 30), envelope(len(out), 0.002, 0.05, 1.0))


def drum_bass(rng, duration=0.5, f0=140.0, f1=70.0, tau=0.12):
    """Open low stroke of a hand drum: a sine that glides down in pitch."""
    body = tone(lambda t: f1 + (f0 - f1) * math.exp(-t / 0.04), duration)
    body = mul(body, decay_env(len(body), tau))
    slap = lowpass(noise(0.02, rng), 1800)
    slap = mul(slap, decay_env(len(slap), 0.006))
    return add(body, scale(slap, 0.4))


def drum_treble(rng, duration=0.18, freq=420.0, tau=0.04):
    """Sharp rim stroke: a short ringing tone over a filtered click."""
    ring = tone(freq, duration)
    ring = mul(ring, decay_env(len(ring), tau))
    click = highpass(noise(duration, rng), 1500)
    click = mul(click, decay_env(len(click), 0.008))
    return add(scale(ring, 0.6), scale(click, 0.5))


def fade(sig, fade_in=0.005, fade_out=0.01):
    n = len(sig)
    a, r = seconds(fade_in), seconds(fade_out)
    out = list(sig)
    for i in range(min(a, n)):
        out[i] *= i / a
    for i in range(min(r, n)):
        out[n - 1 - i] *= i / r
    return out


def normalise(sig, peak=0.89):
    top = max((abs(s) for s in sig), default=0.0)
    if top == 0:
        return list(sig)
    return [s * peak / top for s in sig]


def write_wav(path, sig):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for s in sig:
            v = max(-1.0, min(1.0, s))
            frames += struct.pack("<h", int(round(v * 32767)))
        w.writeframes(bytes(frames))


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def new_rng(seed):
    return random.Random(seed)
