"""The background tune: a tanpura-style drone, a plucked melody in a gentle raga-like
scale and a light dholak pattern. Notes that ring past the end wrap round to the start,
so the loop joins without a seam."""

from synth import (RATE, drum_bass, drum_treble, lowpass, midi, mix_into, mul, new_rng,
                   envelope, pluck, seconds, tone)

BPM = 84
BEAT = 60.0 / BPM
BARS = 8
BEATS_PER_BAR = 4
LENGTH = BARS * BEATS_PER_BAR * BEAT  # about 22.9 s

SA = 60  # tonic (C4)

# degrees above SA in semitones; one note per half-beat, None is a rest
MELODY = [
    [0, None, 2, 4, 7, None, 4, 2],
    [4, None, None, 2, 0, None, None, None],
    [7, None, 9, 7, 4, 7, 9, 12],
    [9, None, 7, None, 4, None, None, None],
    [12, None, 9, 7, 9, None, 7, 4],
    [7, None, 4, 2, 4, None, None, None],
    [2, 4, 7, None, 4, 2, 0, None],
    [-1, None, 0, None, None, None, None, None],
]

# dholak strokes per half-beat in one bar: B low open, T treble, b soft low, - rest
DRUM_BAR = ["B", "-", "T", "t", "b", "T", "T", "-"]


def drone(buf, rng):
    # tanpura cycle Pa - Sa' - Sa' - Sa, plucked once a beat with long rings
    cycle = [SA - 5, SA, SA, SA - 12]
    beats = BARS * BEATS_PER_BAR
    for b in range(beats):
        note = cycle[b % 4]
        ring = pluck(midi(note), BEAT * 4, rng, brightness=0.35, decay=0.9995)
        mix_into(buf, lowpass(ring, 2500), at=b * BEAT, gain=0.16, wrap=True)
    # a soft sustained hum under everything, constant so it loops by itself
    n = len(buf)
    f = midi(SA - 12)
    cycles = round(f * n / RATE)
    f = cycles * RATE / n  # whole number of periods over the loop
    hum = tone(f, n / RATE)
    fifth = tone(f * 1.5, n / RATE)
    for i in range(n):
        buf[i] += 0.05 * hum[i] + 0.025 * fifth[i]


def melody(buf, rng):
    half = BEAT / 2
    for bar, notes in enumerate(MELODY):
        for k, deg in enumerate(notes):
            if deg is None:
                continue
            # hold the note until the next one starts
            hold = 1
            while k + hold < len(notes) and notes[k + hold] is None:
                hold += 1
            at = (bar * 8 + k) * half
            dur = max(0.6, hold * half + 0.5)
            note = pluck(midi(SA + 12 + deg), dur, rng, brightness=0.7, decay=0.9985)
            mix_into(buf, note, at=at, gain=0.34, wrap=True)
            # a quiet octave-down echo gives the pluck a fuller, santoor-like body
            echo = mul(tone(midi(SA + deg), dur), envelope(seconds(dur), 0.01, dur * 0.9, 2.0))
            mix_into(buf, echo, at=at, gain=0.05, wrap=True)


def drums(buf, rng):
    half = BEAT / 2
    for bar in range(BARS):
        for k, stroke in enumerate(DRUM_BAR):
            at = (bar * 8 + k) * half
            if stroke == "B":
                mix_into(buf, drum_bass(rng, 0.5, 130, 70, 0.14), at=at, gain=0.22, wrap=True)
            elif stroke == "b":
                mix_into(buf, drum_bass(rng, 0.4, 120, 75, 0.09), at=at, gain=0.12, wrap=True)
            elif stroke == "T":
                mix_into(buf, drum_treble(rng, 0.16, 460, 0.035), at=at, gain=0.12, wrap=True)
            elif stroke == "t":
                mix_into(buf, drum_treble(rng, 0.12, 520, 0.02), at=at, gain=0.07, wrap=True)


def bg_loop():
    rng = new_rng(909)
    buf = [0.0] * seconds(LENGTH)
    drone(buf, rng)
    melody(buf, rng)
    drums(buf, rng)
    return buf
