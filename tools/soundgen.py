#!/usr/bin/env python3
"""Synthesises the game's sounds from the cue list in tools/sound/cues.json into WAVs.

Every cue is a sum of voices: tones (oscillators with pitch sweeps, envelopes, vibrato and
filters), note sequences written as text ("C5:1 r:0.5 E5+G5:2") and drum step patterns. The
result is 48 kHz 16-bit PCM mono. Looping cues wrap their tails onto their start so that the
end runs into the beginning without a click. Only the standard library; seeded noise; no clock.
See docs/assets.md for the cue format.
"""

import json
import math
import os
import struct
import sys
import wave
import zlib

from xorshift import XorShift32

RATE = 48000
NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


class SoundError(Exception):
    pass


def note_freq(name):
    """'A4' is 440 Hz; sharps as 'C#5', flats as 'Bb3'."""
    if isinstance(name, (int, float)):
        return float(name)
    try:
        semis = NOTE_INDEX[name[0].upper()]
        rest = name[1:]
        while rest and rest[0] in "#b":
            semis += 1 if rest[0] == "#" else -1
            rest = rest[1:]
        octave = int(rest)
    except (KeyError, ValueError, IndexError):
        raise SoundError("bad note %r" % name)
    midi = 12 * (octave + 1) + semis
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


class Noise(XorShift32):
    """White noise in [-1, 1)."""

    def __init__(self, seed):
        super().__init__(seed, 12345)

    def next(self):
        return self.next_u32() / 2147483648.0 - 1.0


def envelope(t, dur, env):
    """Attack, decay, sustain level, release (seconds, level): the release ends at `dur`."""
    a, d, s, r = env
    if t < 0 or t >= dur:
        return 0.0
    if t < a:
        level = t / a
    elif t < a + d:
        level = 1.0 - (1.0 - s) * (t - a) / d
    else:
        level = s
    rel_start = dur - r
    if r > 0 and t > rel_start:
        level *= max(0.0, (dur - t) / r)
    return level


def oscillator(wave_name, phase, duty):
    p = phase - math.floor(phase)
    if wave_name == "sine":
        return math.sin(2 * math.pi * p)
    if wave_name == "square":
        return 1.0 if p < duty else -1.0
    if wave_name == "triangle":
        return 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p
    if wave_name == "saw":
        return 2.0 * p - 1.0
    if wave_name == "bell":
        # A struck-metal tone: inharmonic partials.
        return (math.sin(2 * math.pi * p) + 0.5 * math.sin(2 * math.pi * p * 2.76) +
                0.25 * math.sin(2 * math.pi * p * 5.4))
    raise SoundError("unknown wave %r" % wave_name)


def one_pole(samples, cutoff, high=False, circular=False):
    """A one-pole low-pass (or the high-pass that is its remainder)."""
    if cutoff is None:
        return samples
    k = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)
    y = 0.0
    if circular:
        # Run once to reach the state the loop's end leaves, so the start continues from it.
        for x in samples:
            y += k * (x - y)
    out = []
    for x in samples:
        y += k * (x - y)
        out.append(x - y if high else y)
    return out


def render_tone(tone, length, seed):
    """One voice as a list of samples that starts at tone["start"]; returns (offset, samples)."""
    start = tone.get("start", 0.0)
    dur = tone.get("dur", length - start)
    n = int(round(dur * RATE))
    wave_name = tone.get("wave", "sine")
    freq = tone.get("freq", 440)
    f0, f1 = (freq, freq) if not isinstance(freq, list) else freq
    f0, f1 = note_freq(f0), note_freq(f1)
    sweep = tone.get("sweep", "exp")
    env = tone.get("env", [0.005, 0.0, 1.0, 0.02])
    gain = tone.get("gain", 1.0)
    duty = tone.get("duty", 0.5)
    vib_rate, vib_depth = tone.get("vibrato", [0.0, 0.0])
    trem_rate, trem_depth = tone.get("tremolo", [0.0, 0.0])
    noise = Noise(seed + tone.get("seed", 0))
    hold = max(1, int(RATE / tone["crush"])) if "crush" in tone else 1
    out = []
    phase = 0.0
    held = 0.0
    for i in range(n):
        t = i / RATE
        u = t / dur if dur > 0 else 0.0
        if sweep == "exp":
            f = f0 * (f1 / f0) ** u
        else:
            f = f0 + (f1 - f0) * u
        if vib_depth:
            f *= 2.0 ** (vib_depth * math.sin(2 * math.pi * vib_rate * t) / 12.0)
        phase += f / RATE
        if wave_name == "noise":
            # Noise held for one period of the frequency: higher frequency, brighter noise.
            if i % hold == 0:
                held = noise.next()
            v = held
        else:
            v = oscillator(wave_name, phase, duty)
        amp = envelope(t, dur, env) * gain
        if trem_depth:
            amp *= 1.0 - trem_depth * 0.5 * (1.0 - math.cos(2 * math.pi * trem_rate * t))
        out.append(v * amp)
    out = one_pole(out, tone.get("lowpass"))
    out = one_pole(out, tone.get("highpass"), high=True)
    return int(round(start * RATE)), out


def parse_seq(text, beat):
    """'C5:1 r:0.5 E5+G5:2' -> [(start_s, dur_s, [notes])]."""
    events = []
    t = 0.0
    for token in text.split():
        if token == "|":
            continue  # a bar line, for the reader
        try:
            pitch, beats = token.rsplit(":", 1)
            beats = float(beats)
        except ValueError:
            raise SoundError("bad sequence token %r" % token)
        if pitch != "r":
            events.append((t * beat, beats * beat, pitch.split("+")))
        t += beats
    return events, t


def expand_voice(voice, beat, bar_beats):
    """A voice's tones: a single tone, a note sequence or a drum pattern."""
    tones = []
    repeat = voice.get("repeat", 1)
    offset = voice.get("startBeat", 0) * beat
    if "seq" in voice:
        events, total = parse_seq(voice["seq"], beat)
        for r in range(repeat):
            for start, dur, pitches in events:
                for p in pitches:
                    tone = dict(voice)
                    tone.update(start=offset + r * total * beat + start,
                                dur=dur * voice.get("legato", 0.95), freq=p)
                    if "glide" in voice:
                        tone["freq"] = [p, note_freq(p) * 2 ** (voice["glide"] / 12.0)]
                    tones.append(tone)
    elif "steps" in voice:
        steps = voice["steps"].replace(" ", "").replace("|", "")
        step = beat * voice.get("stepBeats", 0.25)
        for r in range(repeat):
            for i, ch in enumerate(steps):
                if ch == ".":
                    continue
                tone = dict(voice)
                tone.update(start=offset + (r * len(steps) + i) * step,
                            gain=voice.get("gain", 1.0) * (1.0 if ch == "X" else 0.6),
                            seed=voice.get("seed", 0) + r * len(steps) + i)
                tones.append(tone)
    else:
        tones.append(voice)
    return tones


def render_cue(cue, index):
    if "tempo" in cue:
        beat = 60.0 / cue["tempo"]
        bar_beats = cue.get("beatsPerBar", 4)
        length = cue.get("bars", 1) * bar_beats * beat
    else:
        beat, bar_beats = 1.0, 4  # without a tempo, sequence lengths are in seconds
        length = cue["length"]
    loop = cue.get("loop", False)
    n = int(round(length * RATE))
    # Room for tails that run past the end: wrapped onto the start for loops, cut otherwise.
    tail = int(RATE * cue.get("tail", 2.0 if loop else 0.0))
    # Voices that last the whole loop run on past its end by the crossfade, which is then
    # faded into the start: a seamless join for noise, which never repeats by itself.
    xfade = int(RATE * cue.get("crossfade", 0.0)) if loop else 0
    tail = max(tail, xfade)
    mix = [0.0] * (n + tail)
    # Seeded by name, so adding or moving a cue leaves the others' noise as it was.
    seed = cue.get("seed", zlib.crc32(cue["name"].encode()) % 1000003)
    for vi, voice in enumerate(cue["voices"]):
        for ti, tone in enumerate(expand_voice(voice, beat, bar_beats)):
            if loop and "tremolo" in tone and tone["tremolo"][0]:
                # Whole cycles per loop, so the swell joins up at the loop point.
                cycles = max(1, round(tone["tremolo"][0] * length))
                tone = dict(tone, tremolo=[cycles / length, tone["tremolo"][1]])
            if xfade and "dur" not in tone:
                tone = dict(tone, dur=length - tone.get("start", 0.0) + xfade / RATE)
            start, samples = render_tone(tone, length, seed + vi * 1000 + ti)
            for i, v in enumerate(samples):
                j = start + i
                if j < len(mix):
                    mix[j] += v
    if xfade:
        for i in range(xfade):
            w = i / xfade
            mix[i] = mix[i] * math.sqrt(w) + mix[n + i] * math.sqrt(1.0 - w)
        mix[n:n + xfade] = [0.0] * xfade
    if loop:
        for i in range(tail):
            mix[i % n] += mix[n + i]
    mix = mix[:n]
    if loop and cue.get("lowpass"):
        mix = one_pole(mix, cue["lowpass"], circular=True)
    elif cue.get("lowpass"):
        mix = one_pole(mix, cue["lowpass"])
    gain = cue.get("gain", 0.8)
    fade = int(RATE * 0.004)
    out = []
    for i, v in enumerate(mix):
        v *= gain
        if not loop and i >= n - fade:
            v *= (n - i) / fade  # no click at the end
        v = math.tanh(v) if cue.get("saturate") else v
        out.append(max(-1.0, min(1.0, v)))
    return out


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", int(round(v * 32767))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main(argv):
    if len(argv) != 3:
        print("usage: soundgen.py CUES_JSON OUT_SOUNDS_DIR", file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as fh:
        cues = json.load(fh)["cues"]
    os.makedirs(argv[2], exist_ok=True)
    only = os.environ.get("SOUNDGEN_ONLY")  # regenerate one cue while tuning it
    for index, cue in enumerate(cues):
        if only and cue["name"] != only:
            continue
        try:
            samples = render_cue(cue, index)
        except (SoundError, KeyError, ValueError, TypeError, ZeroDivisionError) as e:
            print("soundgen: cue %s: %s" % (cue.get("name"), e), file=sys.stderr)
            return 1
        write_wav(os.path.join(argv[2], cue["name"] + ".wav"), samples)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
