#!/usr/bin/env python3
"""Writes the whole-game input scripts: the story and the speedrun, from the title screen to the title screen.

A whole run is too long to write by hand and every level already has a solution script, so this tool strings
them together. It plays the game headless as it goes: each level's solution is shifted to the frame its scene
loads, and every menu press is placed after the frame the game is really ready for it (found by playing, with a
retry a little later when the press came too early). The outputs are committed and played by the tests; write
them again after a level, its solution, a menu or the map changes:

    cmake --preset release && cmake --build --preset release
    python3 tools/story/compose_story.py build/release/leapling

The map walk between levels reads the map's links: from each level the character is sent along the direction
whose link is the next level of the catalogue.
"""

import json
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SOLUTIONS = ROOT / "tests" / "fixtures" / "solutions"
BOSS_SOLUTION = ROOT / "tests" / "fixtures" / "courses" / "BossStageRun.txt"
OUTPUT = ROOT / "tests" / "fixtures" / "story"

# How long the tool waits for the game to get somewhere before it calls the script broken, in frames.
PATIENCE = 60 * 90
# How long a press may take to lead to its scene (a fade-out), in frames.
PRESS_PATIENCE = 60 * 5
# The first step ahead when a press came too early, and how close the search gets to the first frame that works.
RETRY_STEP = 8
# A press is placed this long after the first frame it worked on, so a small change to a menu or the map does
# not make it come too early.
MARGIN = 10

DIRECTION_KEYS = {"upPoint": "Up", "downPoint": "Down", "leftPoint": "Left", "rightPoint": "Right"}


def catalogue_levels():
    """The playable scenes in catalogue order, as (scene, title) pairs, read from the catalogue's source."""
    source = (ROOT / "src" / "map" / "LEVELS_INFO.cpp").read_text()
    rows = re.findall(r'\{"(\w+)", "([^"]*)", \d+, [\d.]+f, "\w+", (true|false), "[^"]*"\}', source)
    levels = [(scene, title) for scene, title, playable in rows if playable == "true" and scene != "BossStage"]
    if not levels:
        sys.exit("compose_story: no level rows found in src/map/LEVELS_INFO.cpp")
    return levels


def map_links():
    """For each map point, its neighbours by direction key."""
    scene = json.loads((ROOT / "assets" / "scenes" / "Map.tmj").read_text())
    objects = []

    def walk(layers):
        for layer in layers:
            if layer.get("type") == "group":
                walk(layer["layers"])
            objects.extend(layer.get("objects", []))

    walk(scene["layers"])
    names = {o["id"]: o["name"] for o in objects}
    links = {}
    for o in objects:
        for prop in o.get("properties", []):
            field = prop["name"].split(".")[-1]
            if prop["name"].startswith("MapPoint.") and field in DIRECTION_KEYS:
                links.setdefault(o["name"], {})[names[prop["value"]]] = DIRECTION_KEYS[field]
    return links


def solution_events(path):
    """A solution script's timed lines as (frame, action)."""
    events = []
    for line in path.read_text().splitlines():
        match = re.match(r"@(\d+)\s+(.*?)\s*(#.*)?$", line.strip())
        if match:
            events.append((int(match.group(1)), match.group(2)))
    if not events:
        sys.exit(f"compose_story: {path} has no timed lines")
    return events


class Run:
    """An input script growing one step at a time, checked by playing it from a fresh save."""

    def __init__(self, exe, title):
        self.exe = exe
        self.lines = [(None, f"# {title}")]
        self.last = 0

    def add(self, frame, action, comment=None):
        self.lines.append((frame, action if comment is None else f"{action:<22} # {comment}"))
        self.last = max(self.last, frame)

    def note(self, text):
        self.lines.append((None, f"# {text}"))

    def text(self, extra=()):
        body = ["fps 60"]
        for frame, line in self.lines + list(extra):
            body.append(line if frame is None else f"@{frame:<6} {line}")
        return "\n".join(body) + "\n"

    def play(self, frames, extra=()):
        with tempfile.TemporaryDirectory() as work:
            script = Path(work) / "run.txt"
            script.write_text(self.text(extra))
            report = Path(work) / "report.json"
            prefs = Path(work) / "prefs.json"
            subprocess.run([self.exe, "--headless", "--scene", "MainMenu", "--input", str(script), "--frames",
                            str(frames), "--prefs", str(prefs), "--report", str(report)],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            return json.loads(report.read_text())

    def fail(self, message):
        """Stops with the message, keeping the script so far to be played and looked at."""
        kept = Path(tempfile.gettempdir()) / "compose_story_partial.txt"
        kept.write_text(self.text())
        sys.exit(f"compose_story: {message}\nthe script so far: {kept}")

    def scene_load(self, name, after, extra=(), patience=PATIENCE):
        """The first frame after `after` at which the scene loads, or None."""
        report = self.play(after + patience, extra)
        for event in report["events"]:
            if event["type"] == "scene" and event["name"] == name and event["frame"] > after:
                return event["frame"]
        return None

    def wait_for(self, name, after):
        loaded = self.scene_load(name, after)
        if loaded is None:
            self.fail(f"'{name}' never loads after frame {after}")
        return loaded

    def press_until(self, action, earliest, scene, comment):
        """Places `action` soon after the first frame from `earliest` that leads to `scene`; returns its load.

        Early presses do nothing (the map character still walking, the finish menu still revealing its medals),
        so the first frame that works is found by stepping ahead and then halving the gap."""
        def works(frame):
            return self.scene_load(scene, frame, [(frame, action)], PRESS_PATIENCE) is not None

        failed, step, frame = None, RETRY_STEP, earliest
        while not works(frame):
            failed, frame, step = frame, frame + step, step * 2
            if frame > earliest + PATIENCE:
                self.fail(f"'{action}' from frame {earliest} never leads to '{scene}'")
        while failed is not None and frame - failed > RETRY_STEP:
            middle = (failed + frame) // 2
            failed, frame = (failed, middle) if works(middle) else (middle, frame)
        placed = frame + MARGIN
        loaded = self.scene_load(scene, placed, [(placed, action)], PRESS_PATIENCE)
        if loaded is None:
            self.fail(f"'{action}' at frame {placed} does not lead to '{scene}'")
        self.add(placed, action, comment)
        print(f"  {comment}: frame {placed}, '{scene}' loads at {loaded}", file=sys.stderr)
        return loaded

    def play_level(self, scene, loaded, after_finish=False):
        """Plays the scene's solution from the frame after `loaded`; returns the frame the level was finished.

        A scene asked for in one frame starts in the next: that is the solution's frame 0. A level that follows
        a finish (the speedrun's chain) starts while the game still stands still from that finish: its first
        frame passes no game time, so the solution starts one frame later to play as it does from a fresh start."""
        solution = BOSS_SOLUTION if scene == "BossStage" else SOLUTIONS / f"{scene}.txt"
        start = loaded + (2 if after_finish else 1)
        held = set()
        for frame, action in solution_events(solution):
            self.add(start + frame, action)
            kind, _, key = action.partition(" ")
            if kind == "down":
                held.add(key)
            elif kind == "up":
                held.discard(key)
        report = self.play(self.last + PATIENCE)
        # The victory track starts with the finish (its fades are events with a volume).
        finished = next((e["frame"] for e in report["events"] if e["type"] == "music" and e["name"] == "Helmet"
                         and "value" not in e and e["frame"] > loaded), None)
        if finished is None:
            self.fail(f"the solution of '{scene}' does not finish it inside the whole run")
        # A death reloads the level and the rest of the solution may still stumble to the goal: not a clean run.
        if any(e["type"] == "sound" and e["name"] == "Death" and loaded < e["frame"] < finished
               for e in report["events"]):
            self.fail(f"the solution of '{scene}' dies inside the whole run")
        # Keys a solution still holds at the goal would walk the map character on.
        for key in sorted(held):
            self.add(max(finished, self.last) + 1, f"up {key}")
        return finished


def title_to_skins(run, mode_keys):
    run.add(30, "tap key Space", "the title screen's any key shows the menu")
    for i, key in enumerate(mode_keys):
        run.add(40 + 5 * i, f"tap key {key}")
    return run.press_until("tap key Return", 40 + 5 * len(mode_keys), "SkinSelection", "choose the mode")


def compose_story(exe):
    levels = catalogue_levels()
    links = map_links()
    run = Run(exe, "The whole story from a fresh save: title, suit, every level in order from the map with all its "
                   "coins, the boss, the closing scene and back to the title. Written by tools/story/compose_story.py.")
    skins = title_to_skins(run, [])
    on_map = run.press_until("tap key Return", skins + 30, "Map", "the first suit")
    here = None
    for scene, title in levels + [("BossStage", "BOSS")]:
        run.note(f"{title} ({scene})")
        ready = on_map + 30
        if here is not None:
            ready += 60  # the finished level's neighbours open a second after the map loads
            key = links.get(here, {}).get(scene)
            if key is None:
                run.fail(f"the map has no direct way from '{here}' to '{scene}'")
            run.add(ready, f"tap key {key}", f"walk to {title}")
            ready += 30
        loaded = run.press_until("tap key Return", ready, scene, f"PLAY {title}")
        finished = run.play_level(scene, loaded)
        here = scene
        if scene == "BossStage":
            run.wait_for("MainMenu", run.wait_for("FinalScene", finished))
            break
        on_map = run.press_until("tap key Return", finished + 60, "Map", "the finish menu's map button")
    return run


def compose_speedrun(exe):
    levels = catalogue_levels()
    run = Run(exe, "A speedrun from a fresh save: every level in catalogue order on one clock with all its coins, "
                   "the boss, the closing scene and back to the title. Written by tools/story/compose_story.py.")
    skins = title_to_skins(run, ["Down"])
    loaded = run.press_until("tap key Return", skins + 30, levels[0][0], "the first suit starts the run")
    for index, (scene, title) in enumerate(levels + [("BossStage", "BOSS")]):
        run.note(f"{title} ({scene})")
        finished = run.play_level(scene, loaded, after_finish=index > 0)
        following = levels[index + 1][0] if index + 1 < len(levels) else (
            "BossStage" if scene != "BossStage" else "FinalScene")
        loaded = run.wait_for(following, finished)
        if scene == "BossStage":
            run.wait_for("MainMenu", loaded)
            break
    return run


def main():
    if len(sys.argv) != 2 or not os.access(sys.argv[1], os.X_OK):
        sys.exit("usage: compose_story.py PATH/TO/leapling")
    for name, compose in (("Story.txt", compose_story), ("Speedrun.txt", compose_speedrun)):
        run = compose(sys.argv[1])
        OUTPUT.mkdir(parents=True, exist_ok=True)
        (OUTPUT / name).write_text(run.text())
        print(f"{name}: {run.last} frames")


if __name__ == "__main__":
    main()
