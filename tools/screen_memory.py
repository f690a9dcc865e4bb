#!/usr/bin/env python3
"""Memory of one screen left running: the game runs headless on a scene for a short and a long number of frames,
with no input, and the peak resident memory of both runs is printed. Whatever the game keeps per frame shows as
the difference (a line a frame is about 100 MB per million frames); the aim is the long run within --margin MB of
the short one.

    tools/screen_memory.py --game build/release/leapling --scene MainMenu --frames 100000 4000000
"""

import argparse
import os
import subprocess
import sys
import time


def peak_megabytes(command):
    """Runs `command` to its end; its peak resident memory in MB and the seconds it took."""
    started = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.monotonic() - started
    errors = process.stderr.read().decode(errors="replace")
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("%s failed:\n%s" % (" ".join(command), errors))
    return usage.ru_maxrss / 1024.0, seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", required=True, help="the leapling executable (the release build)")
    parser.add_argument("--scene", default="MainMenu")
    parser.add_argument("--frames", type=int, nargs=2, default=[100_000, 4_000_000], metavar=("SHORT", "LONG"))
    parser.add_argument("--margin", type=float, default=5.0, help="MB the long run may hold above the short one")
    args = parser.parse_args()

    figures = []
    for frames in args.frames:
        megabytes, seconds = peak_megabytes([args.game, "--headless", "--scene", args.scene, "--frames", str(frames)])
        figures.append(megabytes)
        print("%s, %d frames: peak resident %.1f MB (%.1f s)" % (args.scene, frames, megabytes, seconds), flush=True)
    growth = figures[1] - figures[0]
    verdict = "ok" if growth <= args.margin else "MISSED"
    print("%d frames - %d frames = %+.2f MB (aim: within %.0f MB) %s" %
          (args.frames[1], args.frames[0], growth, args.margin, verdict))
    return 0 if verdict == "ok" else 1


if __name__ == "__main__":
    sys.exit(main())
