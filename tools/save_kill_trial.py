#!/usr/bin/env python3
"""Kills the real game with SIGKILL while it writes its saved state, and checks the file after every kill.

The game runs headless on a scene and an input script that make it write records (any scene and script will
do), with --prefs on a fresh copy of a seed store. A first run, left to finish, reports every state the store
passes through (its "save" events). Each trial then starts the same run and kills it at a random moment
between its start and the calibration run's length. After each kill the file must parse and hold, key by key,
one of those states: everything written before the write in flight, and that write either whole or not at all.
Nothing may be set aside as damaged, and the game must start again on the file it left.

    tools/save_kill_trial.py --game build/dev/leapling --trials 10000
"""

import argparse
import concurrent.futures
import json
import math
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests" / "fixtures" / "save"


def typed(value):
    """A value as the store means it: typed objects ({"float": "inf"}) become plain values, NaN and
    infinities None, as the headless report writes them."""
    if isinstance(value, dict) and len(value) == 1:
        kind, inner = next(iter(value.items()))
        if kind == "float":
            number = float(inner)
            return None if math.isnan(number) or math.isinf(number) else number
        if kind in ("int", "string"):
            return inner
    if isinstance(value, float) and (math.isnan(value) or math.isinf(value)):
        return None
    return value


def read_store(path):
    with open(path, "rb") as f:
        data = json.loads(f.read().decode("utf-8"))
    if not isinstance(data, dict):
        raise ValueError("the file holds no JSON object")
    return {key: typed(value) for key, value in data.items()}


def game_command(args, prefs, extra=()):
    command = [str(args.game), "--headless", "--scene", str(args.scene), "--prefs", str(prefs)]
    if args.input:
        command += ["--input", str(args.input)]
    return command + list(extra)


def calibrate(args, folder):
    """Runs the game to the end three times: the states the store passes through (the same each time), and how
    long a run takes (the middle time, as a disk can stall one run)."""
    prefs = folder / "prefs.json"
    report = folder / "report.json"
    runs = []
    for _ in range(3):
        shutil.copyfile(args.seed_prefs, prefs)
        start = time.monotonic()
        result = subprocess.run(game_command(args, prefs, ["--report", str(report)]), stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True)
        seconds = time.monotonic() - start
        if result.returncode != 0:
            sys.exit("the calibration run failed:\n" + result.stderr)
        events = json.loads(report.read_text())["events"]
        states = [read_store(args.seed_prefs)]
        states += [json.loads(event["name"]) for event in events if event["type"] == "save"]
        if read_store(prefs) != states[-1]:
            sys.exit("the store the calibration run left is not its last reported state")
        runs.append((seconds, states))
    if any(states != runs[0][1] for _, states in runs):
        sys.exit("the scene and script do not write the same states on every run")
    if len(runs[0][1]) < 2:
        sys.exit("the scene and script make no write to the saved state")
    return runs[0][1], sorted(seconds for seconds, _ in runs)[1]


class Tally:
    def __init__(self):
        self.lock = threading.Lock()
        self.trials = 0
        self.failures = []
        self.untouched = 0      # killed before its first write went through
        self.mid_run = 0        # some writes through, some not
        self.finished = 0       # every write through (killed at exit or after)
        self.leftover_temp = 0  # a temporary file of the write in flight was left beside the store
        self.reached = set()

    def add(self, index, last, temp_left, failure):
        with self.lock:
            self.trials += 1
            if failure:
                self.failures.append(failure)
                return
            self.reached.add(index)
            if index == 0:
                self.untouched += 1
            elif index == last:
                self.finished += 1
            else:
                self.mid_run += 1
            self.leftover_temp += temp_left


def trial(number, args, states, index_of, seconds, work, tally):
    rng = random.Random(args.seed * 1_000_003 + number)
    folder = work / ("trial-%d" % number)
    folder.mkdir()
    prefs = folder / "prefs.json"
    shutil.copyfile(args.seed_prefs, prefs)
    game = subprocess.Popen(game_command(args, prefs), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(rng.uniform(0.0, seconds))
    game.send_signal(signal.SIGKILL)
    game.wait()

    failure = None
    index = -1
    try:
        stray = [p.name for p in folder.iterdir() if p.name not in ("prefs.json", "prefs.json.tmp")]
        if stray:
            failure = "files beside the store: %s" % stray
        else:
            state = read_store(prefs)
            index = index_of.get(json.dumps(state, sort_keys=True), -1)
            if index < 0:
                failure = "the store holds a state the game never wrote: %s" % json.dumps(state, sort_keys=True)
    except (OSError, ValueError) as error:
        failure = "the store does not read: %s" % error
    temp_left = (folder / "prefs.json.tmp").exists()
    if failure is None:
        # The game starts again on what it left, and reads it as it is.
        restart = subprocess.run(game_command(args, prefs, ["--frames", "1"]), stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE, text=True)
        if restart.returncode != 0 or "damaged" in restart.stderr:
            failure = "the game did not start again on the store: %s" % restart.stderr.strip()
        elif any(p.name.startswith("prefs.json.damaged") for p in folder.iterdir()):
            failure = "the store was set aside as damaged on the next start"
    if failure:
        failure = "trial %d: %s" % (number, failure)
        kept = work.parent / ("failed-trial-%d" % number)
        shutil.copytree(folder, kept, dirs_exist_ok=True)
    else:
        shutil.rmtree(folder)
    tally.add(index, len(states) - 1, temp_left, failure)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", required=True, type=Path, help="the leapling executable")
    parser.add_argument("--scene", type=Path, default=FIXTURES / "Level1.tmj")
    parser.add_argument("--input", type=Path, default=FIXTURES / "Writes.txt")
    parser.add_argument("--seed-prefs", type=Path, default=FIXTURES / "Seed.json",
                        help="the store each trial starts from")
    parser.add_argument("--trials", type=int, default=10000)
    parser.add_argument("--jobs", type=int, default=4, help="trials at the same time")
    parser.add_argument("--seed", type=int, default=1, help="seeds the kill moments")
    args = parser.parse_args()

    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="leapling-kill-") as scratch:
        work = Path(scratch) / "trials"
        work.mkdir()
        states, seconds = calibrate(args, Path(scratch))
        index_of = {}
        for i, state in enumerate(states):
            index_of.setdefault(json.dumps(state, sort_keys=True), i)
        print("calibration: %d writes in %.2f s; kills fall between 0 and %.2f s" %
              (len(states) - 1, seconds, seconds), flush=True)
        tally = Tally()
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = [pool.submit(trial, n, args, states, index_of, seconds, work, tally)
                       for n in range(args.trials)]
            for future in concurrent.futures.as_completed(futures):
                future.result()
        kept = sorted(p.name for p in Path(scratch).iterdir() if p.name.startswith("failed-trial-"))
        if kept:
            keep = Path(tempfile.mkdtemp(prefix="leapling-kill-failures-"))
            for name in kept:
                shutil.copytree(Path(scratch) / name, keep / name)
            print("failed trials kept in %s" % keep)

    print("trials: %d, killed before the first write: %d, between writes: %d, after the last write: %d" %
          (tally.trials, tally.untouched, tally.mid_run, tally.finished))
    print("states reached: %d of %d; a temporary file left beside the store: %d" %
          (len(tally.reached), len(states), tally.leftover_temp))
    print("failures: %d (%.1f s)" % (len(tally.failures), time.monotonic() - started))
    for failure in tally.failures[:20]:
        print("  " + failure)
    return 1 if tally.failures else 0


if __name__ == "__main__":
    sys.exit(main())
