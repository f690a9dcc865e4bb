#!/usr/bin/env python3
"""The level-metrics tool: its reading and editing of input scripts, its windows and detours, and one real row.

    python3 tests/tools/level_metrics_test.py [--game build/dev/leapling]

Without --game the row test is skipped; ctest passes the build's executable.
"""

import importlib.machinery
import os
import re
import subprocess
import sys
import types
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "tools", "levels", "metrics")
GAME = None


def load_tool():
    # The tool is a script without a .py name, so it is loaded from its path.
    module = types.ModuleType("level_metrics")
    module.__file__ = TOOL
    importlib.machinery.SourceFileLoader("level_metrics", TOOL).exec_module(module)
    return module


metrics = load_tool()

SOLUTION = """# a comment line
fps 60
@9    down key Right      # held to the end
@40   tap key Space
@100  down key Left
@130  up key Left
@130  tap key Space
@160  down key Left
"""


class ScriptTest(unittest.TestCase):
    def setUp(self):
        self.script = metrics.Script.parse(SOLUTION)

    def test_presses_are_downs_and_taps_and_releases_also_move(self):
        self.assertEqual([e.text() for e in self.script.presses()],
                         ["@9 down key Right", "@40 tap key Space", "@100 down key Left", "@130 tap key Space",
                          "@160 down key Left"])
        self.assertEqual(len(self.script.movable()), 6)

    def test_left_is_counted_while_held_and_to_the_end_of_the_run(self):
        left = metrics.LEFT_KEYS
        for until, frames in ((50, 0), (120, 20), (150, 30), (200, 70)):
            with self.subTest(until=until):
                self.assertEqual(self.script.held_frames(left, until), frames)
        pad = metrics.Script.parse("@0 down pad1 dpleft\n@60 up pad1 dpleft\n@70 tap key A\n")
        self.assertEqual(pad.held_frames(left, 1000), 61)

    def test_moving_one_event_keeps_frames_in_order_and_refuses_frame_0(self):
        release = next(e for e in self.script.events if e.verb == "up")
        moved = self.script.moved(release, -40).text().splitlines()
        self.assertEqual(moved[1:4], ["@9 down key Right", "@40 tap key Space", "@90 up key Left"])
        self.assertIn("@100 down key Left", moved)
        self.assertIsNone(self.script.moved(self.script.events[0], -10))
        shifted = self.script.shifted(-12).text().splitlines()
        self.assertEqual(shifted[1:3], ["@0 down key Right", "@28 tap key Space"])

    def test_a_press_left_out_takes_its_release_with_it(self):
        first_left = next(e for e in self.script.events if e.text() == "@100 down key Left")
        left_out = self.script.without(first_left).text()
        self.assertNotIn("@100 down key Left", left_out)
        self.assertNotIn("@130 up key Left", left_out)
        self.assertIn("@160 down key Left", left_out)
        tap = next(e for e in self.script.events if e.verb == "tap")
        self.assertEqual(len(metrics.Script.parse(self.script.without(tap).text()).events), 5)

    def test_bad_lines_name_the_line(self):
        for text, message in (("@x down key Right", "bad frame"), ("@3", "a frame with no event"),
                              ("jump now", "unknown line")):
            with self.subTest(text=text):
                with self.assertRaisesRegex(ValueError, "s.txt:1: " + message):
                    metrics.Script.parse(text, "s.txt")


class MeasureTest(unittest.TestCase):
    def test_a_window_is_the_unbroken_run_of_offsets_around_0(self):
        ok, bad = True, False
        cases = (
            ({-2: ok, -1: ok, 1: ok, 2: bad, 3: ok}, 3, (-2, 1)),
            ({-1: bad, 1: bad}, 3, (0, 0)),
            ({d: ok for d in range(-3, 4) if d}, 3, (-3, 3)),
            ({1: ok, 2: ok}, 3, (0, 2)),  # offsets before frame 0 are left out and end the range
        )
        for results, reach, window in cases:
            with self.subTest(results=results):
                self.assertEqual(metrics.window_of({0: ok, **results}, reach), window)

    def test_coins_inside_a_way_out_and_back_are_detour_coins(self):
        def track(points):
            return [(10 * i, x, y) for i, (x, y) in enumerate(points)]

        straight = track([(x, 0) for x in range(20)])
        shaft = track([(0, 0), (1, 0), (2, 0), (2, -3), (2, -6), (2, -3), (2, 0), (3, 0), (4, 0)])
        hop = track([(0, 0), (1, 2), (2, 3), (2, 2), (2, 0), (3, 0)])  # up and back within 4 tiles
        self.assertEqual(metrics.detour_coins(straight, [15, 95]), 0)
        self.assertEqual(metrics.detour_coins(shaft, [5, 40, 45, 75]), 2)
        self.assertEqual(metrics.detour_coins(hop, [20]), 0)

    def test_the_bands_name_every_miss(self):
        row = {"number": 12, "scene": "Level23", "share": 0.5, "shift2": True, "left_seconds": 0.0,
               "span": 3.0, "detour_coins": 0, "optional_coins": 0,
               "window": {"frames": 4, "low": -1, "high": 2, "press": "@40 tap key Space", "limit": 25},
               "bots": {"goal": [0, 12], "all_coins": [], "best_coins": 3}}
        misses = metrics.check_bands([row], whole_game=True)
        self.assertTrue(any("4-frame window at `@40 tap key Space`, narrower than 5" in m for m in misses))
        self.assertTrue(any("50 % of the time target" in m for m in misses))
        self.assertTrue(any("reaches the goal (jump held; jump every 12 frames)" in m for m in misses))
        self.assertEqual(sum(m.endswith("fewer than 10") for m in misses), 3)
        # Some levels alone say nothing of the counts over the game.
        self.assertEqual(sum(m.endswith("fewer than 10") for m in metrics.check_bands([row], whole_game=False)), 0)
        # A window as wide as the moves measured cannot fail a floor above it: it was not measured that far.
        row["window"].update(frames=5, low=-2, high=2, limit=5)
        row["number"] = 3
        self.assertTrue(any("measured up to 5 frames only, not the 8" in m
                            for m in metrics.check_bands([row], whole_game=False)))

    def test_the_catalogue_holds_35_levels_in_display_order(self):
        levels = metrics.read_catalogue()
        self.assertEqual([lv.number for lv in levels], list(range(1, 36)))
        self.assertEqual((levels[1].scene, levels[1].coins, levels[1].target), ("Level21", 5, 9.3))
        self.assertEqual([lv.scene for lv in metrics.pick_levels(levels, "2,Level20")], ["Level21", "Level20"])


class RowTest(unittest.TestCase):
    @unittest.skipIf(GAME is None and "--game" not in sys.argv, "no game executable given")
    def test_level_1_gives_one_well_formed_row(self):
        done = subprocess.run([sys.executable, TOOL, "--game", GAME, "--levels", "1", "--window", "2", "--step", "12",
                               "--jobs", "3"], capture_output=True, text=True, timeout=600)
        self.assertEqual(done.returncode, 0, done.stderr)
        rows = [line for line in done.stdout.splitlines() if line.startswith("| LEVEL")]
        self.assertEqual(len(rows), 1, done.stdout)
        # Five presses, never Left, a way a few tiles high, a share of the target, a window named by its press.
        pattern = (r"\| LEVEL 1 \| Level1 \| 5 \| 0\.00 \| \d+\.\d \| [+-]\d+\.\d \| \d+ \| \d+ \| "
                   r"\d+\.\d\d / 14\.4 s = \d+ % \| ≥?\d+ \([+-]\d\.\.[+-]\d\) `@\d+ (down|up|tap) key \w+` \| "
                   r"(yes|no) \| — \|")
        self.assertRegex(rows[0], pattern)


if __name__ == "__main__":
    if "--game" in sys.argv:
        at = sys.argv.index("--game")
        GAME = sys.argv[at + 1]
        del sys.argv[at:at + 2]
    unittest.main()
