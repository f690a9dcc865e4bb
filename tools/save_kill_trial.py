#!/usr/bin/env python3
"""Kills the real game with SIGKILL while it writes its saved state, and checks the file after every kill.

The game runs headless on a scene and an input script that make it write records (any scene and script will
do), with --prefs on a fresh copy of a seed store. A first run, left to finish, reports every state the store
passes through (its "save" events). Each trial then starts the same run and kills it at a random moment
between its start and the calibration run's length. After each kill the file must parse and hold, key by key,
one of those states: everything written before the write in flight, and that write either whole or not at all.
Nothing may be set aside as damaged, and the game must start again on the file it left.

--best-run starts each trial from a store whose level already has a record and its best run (a slow one, so
the run's finish beats it), lets the run go on past the finish (--frames) and aims half the kills at the finish:
those trials watch the data folder and kill within 30 ms of the first sign of the finish's writes (a run file
appearing or changing, or the record changing). After each kill the record on disk must have its run: the replay in place, or the pending one the
next start puts in place; after the restart, the one in place.

--second-writer runs a forced second writer of the same store beside the game (leapling_save_writer, past the
folder's lock, writing "ForcedWriter" = 1, 2, 3...) and kills both: the file must still read whole and hold, apart
from that key, a state the game wrote.

    tools/save_kill_trial.py --game build/dev/leapling --trials 10000
    tools/save_kill_trial.py --game build/dev/leapling --trials 2000 --best-run
    tools/save_kill_trial.py --game build/dev/leapling --trials 1000 --second-writer
"""

import argparse
import concurrent.futures
import json
import math
import os
import random
import re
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
FLOW = ROOT / "tests" / "fixtures" / "flow"
# A writer's own temporary file beside the file it replaces ("prefs.json.Ab3xZ9.tmp"); older games used one name.
TEMPORARY = re.compile(r"^(.*?)\.([A-Za-z0-9]{6}\.)?tmp$")
LOCK = "leapling.lock"
FORCED_KEY = "ForcedWriter"
# The best-run mode's old record: slow enough for the run to beat it.
OLD_RECORD = 999.5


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
    if args.frames and "--frames" not in extra:
        command += ["--frames", str(args.frames)]
    return command + list(extra)


def level_of(args):
    return args.scene.stem


def result_time(path):
    """The time on a best run's "meta result" line, or None when there is no such file or line."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.startswith("meta result "):
                    return float(line.split()[2])
                if line.startswith(("meta ghost", "seed", "@")):
                    return None
    except (OSError, ValueError, IndexError):
        return None
    return None


def prepare(args, folder):
    """A trial's data folder: the seed store and, in the best-run mode, the old record's run beside it."""
    prefs = folder / "prefs.json"
    shutil.copyfile(args.seed_prefs, prefs)
    if args.best_run:
        level = level_of(args)
        replays = folder / "replays"
        replays.mkdir(exist_ok=True)
        (replays / (level + ".replay")).write_text(
            "meta replay 1\nmeta level %s\nmeta result %s 0 0\nmeta ghost 0 0 0\nseed 0\n@0 dt 0.0166\n" %
            (level, OLD_RECORD))
    return prefs


def calibrate(args, folder):
    """Runs the game to the end three times: the states the store passes through (the same each time), and how
    long a run takes (the middle time, as a disk can stall one run)."""
    report = folder / "report.json"
    runs = []
    finishes = []
    for _ in range(3):
        shutil.rmtree(folder / "replays", ignore_errors=True)
        prefs = prepare(args, folder)
        start = time.monotonic()
        game = subprocess.Popen(game_command(args, prefs, ["--report", str(report)]), stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True)
        # The moment the finish writes its best run, for the kills aimed at it.
        old_run = folder / "replays" / (level_of(args) + ".replay")
        while game.poll() is None:
            if args.best_run and len(finishes) < len(runs) + 1 and (
                    (folder / "replays" / (level_of(args) + ".replay.pending")).exists() or
                    result_time(old_run) not in (None, OLD_RECORD)):
                finishes.append(time.monotonic() - start)
            time.sleep(0.0005)
        stderr = game.stderr.read()
        seconds = time.monotonic() - start
        if game.returncode != 0:
            sys.exit("the calibration run failed:\n" + stderr)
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
    if args.best_run:
        if len(finishes) < len(runs):
            sys.exit("the run never wrote a best run: it must finish the level faster than %s s" % OLD_RECORD)
        if result_time(folder / "replays" / (level_of(args) + ".replay")) != runs[0][1][-1].get(
                "Record" + level_of(args)):
            sys.exit("the calibration run left a record without its best run")
    finish = sorted(finishes)[len(finishes) // 2] if finishes else None
    return runs[0][1], sorted(seconds for seconds, _ in runs)[1], finish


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
        self.records = 0        # kills that left the new record (best-run mode)
        self.pending = 0        # ... whose run was still pending, put in place by the next start
        self.forced = 0         # kills that left the forced writer's last write in the file

    def add(self, index, last, temp_left, failure, record=False, pending=False, forced=False):
        with self.lock:
            self.trials += 1
            self.records += record
            self.pending += pending
            self.forced += forced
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


def check_best_run(args, folder, state):
    """After a kill: the record on disk has its run, in place or pending. Returns (failure, had record, pending)."""
    key = "Record" + level_of(args)
    record = state.get(key)
    if not record:
        return None, False, False
    replays = folder / "replays"
    in_place = result_time(replays / (level_of(args) + ".replay"))
    pending = result_time(replays / (level_of(args) + ".replay.pending"))
    if record not in (in_place, pending):
        return ("a record without its replay: %s %s, the run in place %s, the pending one %s" %
                (key, record, in_place, pending)), True, False
    return None, record != OLD_RECORD, record != in_place


def stray_files(args, folder):
    """Files beside the store that a kill may not leave (the write in flight's temporary file may stay)."""
    allowed = {"prefs.json", LOCK}
    if args.best_run:
        allowed.add("replays")
    stray = []
    for p in folder.iterdir():
        match = TEMPORARY.match(p.name)
        if p.name not in allowed and not (match and match.group(1) == "prefs.json"):
            stray.append(p.name)
    if args.best_run and (folder / "replays").is_dir():
        level = level_of(args)
        for p in (folder / "replays").iterdir():
            match = TEMPORARY.match(p.name)
            if p.name not in (level + ".replay", level + ".replay.pending") and not match:
                stray.append("replays/" + p.name)
    return stray


def temporaries(folder):
    return sum(1 for root, _, names in os.walk(folder) for name in names if TEMPORARY.match(name))


def finish_started(folder, level):
    """The finish of a best-run trial has begun writing: a run file appeared or changed, or the record did."""
    replays = folder / "replays"
    try:
        names = os.listdir(replays)
    except OSError:
        return False
    if names != [level + ".replay"]:
        return True
    if result_time(replays / (level + ".replay")) != OLD_RECORD:
        return True
    try:
        return ('"Record%s": %s' % (level, OLD_RECORD)) not in (folder / "prefs.json").read_text()
    except OSError:
        return False


def trial(number, args, states, index_of, seconds, finish, work, tally):
    rng = random.Random(args.seed * 1_000_003 + number)
    folder = work / ("trial-%d" % number)
    folder.mkdir()
    prefs = prepare(args, folder)
    game = subprocess.Popen(game_command(args, prefs), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    writer = None
    if args.second_writer:
        writer = subprocess.Popen([str(args.writer), str(prefs)], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
    if args.best_run and number % 2 == 0:
        # Aimed at the finish: the moment its writes begin, then up to 30 ms on.
        started = time.monotonic()
        while not finish_started(folder, level_of(args)) and time.monotonic() - started < 3 * seconds + 5:
            time.sleep(0.0002)
        time.sleep(rng.uniform(0.0, 0.03))
    else:
        time.sleep(rng.uniform(0.0, seconds))
    for process in (game, writer):
        if process:
            process.send_signal(signal.SIGKILL)
    for process in (game, writer):
        if process:
            process.wait()

    failure = None
    index = -1
    record = pending = forced = False
    try:
        stray = stray_files(args, folder)
        if stray:
            failure = "files beside the store: %s" % stray
        else:
            state = read_store(prefs)
            forced = FORCED_KEY in state
            if args.second_writer:
                # Whichever writer renamed last; the forced one's key aside, it holds a state the game wrote.
                state.pop(FORCED_KEY, None)
            index = index_of.get(json.dumps(state, sort_keys=True), -1)
            if index < 0:
                failure = "the store holds a state the game never wrote: %s" % json.dumps(state, sort_keys=True)
            elif args.best_run:
                failure, record, pending = check_best_run(args, folder, state)
    except (OSError, ValueError) as error:
        failure = "the store does not read: %s" % error
    temp_left = temporaries(folder) > 0
    if failure is None:
        # The game starts again on what it left, and reads it as it is.
        restart = subprocess.run(game_command(args, prefs, ["--frames", "1"]), stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE, text=True)
        if restart.returncode != 0 or "damaged" in restart.stderr:
            failure = "the game did not start again on the store: %s" % restart.stderr.strip()
        elif any(p.name.startswith("prefs.json.damaged") for p in folder.iterdir()):
            failure = "the store was set aside as damaged on the next start"
        elif temporaries(folder):
            failure = "the next start left the temporary files of the killed writers"
        elif args.best_run and record:
            level = level_of(args)
            state = read_store(prefs)
            settled = result_time(folder / "replays" / (level + ".replay"))
            if settled != state.get("Record" + level) or (folder / "replays" / (level + ".replay.pending")).exists():
                failure = "after the next start the record %s has the run %s" % (state.get("Record" + level), settled)
    if failure:
        failure = "trial %d: %s" % (number, failure)
        kept = work.parent / ("failed-trial-%d" % number)
        shutil.copytree(folder, kept, dirs_exist_ok=True)
    else:
        shutil.rmtree(folder)
    tally.add(index, len(states) - 1, temp_left, failure, record, pending, forced)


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
    parser.add_argument("--frames", type=int, help="how long each run lasts (default: the script's length)")
    parser.add_argument("--best-run", action="store_true",
                        help="through a finish that beats a record with a best run (default scene and script: "
                             "tests/fixtures/flow/Level1.tmj and Level1Run.txt, 500 frames)")
    parser.add_argument("--second-writer", action="store_true",
                        help="a forced second writer of the store beside the game")
    parser.add_argument("--writer", type=Path, help="the forced writer (default: leapling_save_writer beside --game)")
    args = parser.parse_args()
    if args.best_run:
        if args.scene == FIXTURES / "Level1.tmj":
            args.scene = FLOW / "Level1.tmj"
        if args.input == FIXTURES / "Writes.txt":
            args.input = FLOW / "Level1Run.txt"
        if args.seed_prefs == FIXTURES / "Seed.json":
            args.seed_prefs = FIXTURES / "BestRunSeed.json"
        args.frames = args.frames or 500
    if args.second_writer and not args.writer:
        args.writer = args.game.parent / "leapling_save_writer"

    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="leapling-kill-") as scratch:
        work = Path(scratch) / "trials"
        work.mkdir()
        calibration = Path(scratch) / "calibration"
        calibration.mkdir()
        states, seconds, finish = calibrate(args, calibration)
        index_of = {}
        for i, state in enumerate(states):
            index_of.setdefault(json.dumps(state, sort_keys=True), i)
        print("calibration: %d writes in %.2f s; kills fall between 0 and %.2f s" %
              (len(states) - 1, seconds, seconds), flush=True)
        if finish is not None:
            print("the best run is written %.3f s into the run; half the kills fall within 30 ms of the first sign "
                  "of it" % finish, flush=True)
        tally = Tally()
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = [pool.submit(trial, n, args, states, index_of, seconds, finish, work, tally)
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
    if args.best_run:
        print("kills that left the new record: %d, its run still pending (put in place by the next start): %d; "
              "records without their replay: %d" %
              (tally.records, tally.pending, sum("without its replay" in f for f in tally.failures)))
    if args.second_writer:
        print("kills that left the forced writer's write in the file: %d, the game's: %d; damaged files (not "
              "whole JSON, or set aside at the next start): %d, files holding a state no writer made: %d" %
              (tally.forced, tally.trials - tally.forced - len(tally.failures),
               sum("does not read" in f or "damaged" in f for f in tally.failures),
               sum("never wrote" in f for f in tally.failures)))
    print("failures: %d (%.1f s)" % (len(tally.failures), time.monotonic() - started))
    for failure in tally.failures[:20]:
        print("  " + failure)
    return 1 if tally.failures else 0


if __name__ == "__main__":
    sys.exit(main())
