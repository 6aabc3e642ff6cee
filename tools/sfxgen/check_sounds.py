#!/usr/bin/env python3
"""Sanity check for the generated sounds, since nobody can listen in CI.

    python3 tools/sfxgen/check_sounds.py tools/sfxgen/recipes.json assets/sounds

For every sound in the recipe file: the WAV exists and is 16-bit mono 22050 Hz
PCM, is not silent, does not clip, has the expected length (effects 0.05-1.0 s,
music 8-16 s), and music loops join without a jump (the step from the last
sample back to the first is no bigger than the steps just around it).
Also reports stray .wav files that no recipe produces. Exits 1 on any failure.
"""
import array
import json
import math
import sys
import wave
from pathlib import Path

RATE = 22050
LIMITS = {"sfx": (0.05, 1.0), "bgm": (8.0, 16.0)}


def check(path, section):
    problems = []
    try:
        with wave.open(str(path), "rb") as w:
            if (w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getcomptype()) != (1, 2, RATE, "NONE"):
                return ["not 16-bit mono %d Hz PCM" % RATE], None
            pcm = array.array("h", w.readframes(w.getnframes()))
    except (OSError, wave.Error, EOFError) as e:
        return ["unreadable: %s" % e], None
    if sys.byteorder == "big":
        pcm.byteswap()
    n = len(pcm)
    secs = n / RATE
    lo, hi = LIMITS[section]
    if not lo <= secs <= hi:
        problems.append("length %.3f s outside %.2f-%.2f s" % (secs, lo, hi))
    if n < 2:
        return problems + ["no samples"], None
    peak = max(abs(s) for s in pcm)
    rms = math.sqrt(sum(s * s for s in pcm) / n)
    at_rail = sum(1 for s in pcm if abs(s) >= 32767)
    if rms < 300:
        problems.append("nearly silent (rms %.0f)" % rms)
    if peak >= 32767 or at_rail:
        problems.append("clips (%d samples at full scale)" % at_rail)
    mean = sum(pcm) / n
    if abs(mean) > 500:
        problems.append("DC offset %.0f" % mean)
    info = {"secs": secs, "peak": peak, "rms": rms}
    if section == "bgm":
        # A click shows as a step at the seam far bigger than the steps right
        # around it (the file's end running into its start).
        around = list(pcm[-64:]) + list(pcm[:64])
        local = sorted(abs(around[i + 1] - around[i]) for i in range(len(around) - 1) if i != 63)
        typical = local[-1]
        seam = abs(pcm[0] - pcm[-1])
        info["seam"] = seam
        info["first"], info["last"] = pcm[0], pcm[-1]
        info["typical"] = typical
        if seam > max(typical, 64):
            problems.append("loop seam jumps %d (first %d, last %d; nearby steps <= %d)"
                            % (seam, pcm[0], pcm[-1], typical))
    else:
        if abs(pcm[0]) > 2000 or abs(pcm[-1]) > 200:
            problems.append("starts or ends away from zero (%d ... %d)" % (pcm[0], pcm[-1]))
    return problems, info


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    recipes = json.loads(Path(sys.argv[1]).read_text())
    root = Path(sys.argv[2])
    failed = 0
    total = 0
    expected = set()
    for section in ("bgm", "sfx"):
        for name in recipes.get(section, {}):
            if name.startswith("_"):
                continue
            path = root / section / (name + ".wav")
            expected.add(path.resolve())
            if not path.exists():
                print("FAIL %s: missing" % path)
                failed += 1
                continue
            total += path.stat().st_size
            problems, info = check(path, section)
            if problems:
                failed += 1
                print("FAIL %s: %s" % (path, "; ".join(problems)))
            else:
                extra = ""
                if "seam" in info:
                    extra = "  seam: first %d last %d, step %d (nearby <= %d)" % (info["first"], info["last"], info["seam"], info["typical"])
                print("ok   %-26s %6.3f s  peak %5d  rms %5.0f%s"
                      % (section + "/" + name, info["secs"], info["peak"], info["rms"], extra))
    for stray in sorted(root.glob("*/*.wav")):
        if stray.resolve() not in expected:
            print("FAIL %s: no recipe makes this file" % stray)
            failed += 1
    print("%d files checked, %d bytes, %d failed" % (len(expected), total, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
