#!/usr/bin/python3
"""Outside readers of the exported files, over a broad sample of exercises from the starter
library: python3-mido reads every MIDI file; MuseScore 3 (when given) opens every sheet
without a message and its own MIDI export of the sheet plays the same pitches in the same
order as our melody track. Exit 77 when mido is missing (the test is skipped)."""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

try:
    import mido
except ImportError:
    print("python3-mido is not installed")
    sys.exit(77)

TONICS = ["C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"]
INSTRUMENTS = [-1] + list(range(1, 19))
# MuseScore's own lines in a clean conversion.
QUIET = re.compile(r"^(QStandardPaths: .*|convert <.*|\s*to <.*|\.\.\. success!|)$")


def sample(count):
    """Deterministic spread over modes, schemas, patterns, instruments, metres and options."""
    for i in range(count):
        args = ["--mode", str(1 + i * 7 % 47), "--schema", str(1 + i * 5 % 14),
                "--pattern", str(1 + i % 16), "--instrument", str(INSTRUMENTS[i * 3 % 19]),
                "--style", "metronome-3/4" if i % 3 == 0 else "metronome-4/4",
                "--silence", str(i % 3), "--tempo", str(60 + 7 * i), "--choruses", "1"]
        args += ["--circle"] if i % 4 == 1 else ["--tonic", TONICS[i * 5 % 12]]
        if i % 2:
            args.append("--chord-per-bar")
        if i % 5 == 2:
            args.append("--down-first")
        yield "x%02d" % i, args


def melody(path, track=None):
    midi = mido.MidiFile(path)
    tracks = midi.tracks if track is None else [midi.tracks[track]]
    return midi, [m.note for t in tracks for m in t
                  if m.type == "note_on" and m.velocity > 0 and m.channel != 9]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--mscore", default="")
    parser.add_argument("--count", type=int, default=40)
    options = parser.parse_args()
    failures = []
    with tempfile.TemporaryDirectory(prefix="orvanel-readers-") as tmp:
        env = dict(os.environ, ORVANEL_DESKTOP=os.path.join(tmp, "desktop"), HOME=tmp,
                   XDG_RUNTIME_DIR=tmp, QT_QPA_PLATFORM="offscreen")
        library = os.path.join(tmp, "Orvanel.tdb")
        shutil.copy(options.library, library)
        jobs = []
        for name, args in sample(options.count):
            base = os.path.join(tmp, name)
            run = subprocess.run([options.cli, "export", "--library", library,
                                  "--musicxml", base + ".musicxml", "--midi", base + ".mid"]
                                 + args, env=env, capture_output=True, text=True)
            if run.returncode != 0:
                failures.append("%s %s: %s" % (name, " ".join(args), run.stderr.strip()))
                continue
            midi, notes = melody(base + ".mid", 1)
            if midi.type != 1 or midi.ticks_per_beat != 120 or not notes:
                failures.append("%s: type %d, %d ticks, %d notes" %
                                (name, midi.type, midi.ticks_per_beat, len(notes)))
            jobs.append({"in": base + ".musicxml", "out": base + "-mscore.mid",
                         "name": name, "notes": notes})
        if options.mscore:
            job_file = os.path.join(tmp, "job.json")
            with open(job_file, "w") as f:
                json.dump([{"in": j["in"], "out": j["out"]} for j in jobs], f)
            run = subprocess.run([options.mscore, "-j", job_file], env=env,
                                 capture_output=True, text=True, timeout=500)
            noise = [l for l in (run.stdout + run.stderr).splitlines() if not QUIET.match(l)]
            if run.returncode != 0 or noise:
                failures.append("MuseScore: exit %d\n%s" % (run.returncode, "\n".join(noise)))
            for j in jobs:
                if not os.path.exists(j["out"]):
                    failures.append("%s: MuseScore wrote no MIDI file" % j["name"])
                    continue
                _, theirs = melody(j["out"])
                if theirs != j["notes"]:
                    first = next((k for k, (a, b) in enumerate(zip(theirs, j["notes"]))
                                  if a != b), min(len(theirs), len(j["notes"])))
                    failures.append("%s: MuseScore plays %d notes, we play %d; first difference "
                                    "at note %d" % (j["name"], len(theirs), len(j["notes"]), first))
        print("%d exercises exported, %s" % (len(jobs), "checked by MuseScore" if options.mscore
                                             else "MuseScore not used"))
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
