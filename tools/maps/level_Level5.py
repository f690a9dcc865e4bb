#!/usr/bin/env python3
"""Writes assets/scenes/Level5.tmj, LEVEL 17: the lifting elements in one run. A fan lifts the player onto a high
ledge, a pool on the far side slows it over its coins, an upright pad throws it onto the next ledge and an orb
carries it over a spiked pit to the goal. Each of them was met alone in LEVEL 4 to LEVEL 7.

Run from the repository root: python3 tools/maps/level_Level5.py
"""
from flow_course import prop
from levels import TILESET, Level


def parallax(level, kind):
    """A parallax background of `kind` (a prefab under backgrounds/) at the map's bottom-left, moved by the camera."""
    camera = next(o["id"] for o in level.objects if o["name"] == "Camera")
    level.add("Parallax", f"backgrounds/{kind}", 0, -4, properties=[prop("BackgroundParallax.Camera", "object", camera)])


def level5():
    level = Level(65, 22)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 14, 0, 3)
    level.solid(14, 22, 0, 8)     # five tiles up: the fan's air lifts onto it
    level.solid(22, 25, 0, 3)
    level.solid(25, 32, 0, 1)     # the pool's bottom
    level.solid(32, 37, 0, 3)
    level.solid(37, 45, 0, 8)     # five tiles up again: the pad throws onto it
    level.solid(45, 52, 0, 6)     # the pit, spiked, too wide for a jump alone
    level.solid(52, 63, 0, 8)     # the goal's ledge
    level.solid(63, 65, 0, top)
    level.pool(25, 32, 3)

    level.start(4, 3)
    level.coins([7, 9], 3.5)
    level.add("Fan", "elements/Fan", 13.3, 3.5)
    level.coins([13.3], 6.5)
    level.coins([21], 8.5)
    level.coins([27, 29.5], 1.5)
    level.add("Jumper", "elements/Jumper", 35.5, 3.5)
    level.coins([37.5], 9.5)
    level.spikes(range(45, 52), 6)
    level.add("JumpOrb", "elements/JumpOrb", 48.5, 10.5)
    level.coins([47], 11.5)
    level.coins([50.5], 12.5)
    level.finish(58.5, 8, 53, 51, 63)
    level.plants([(3, 3), (10, 3), (16, 8), (21, 8), (23, 3), (33, 3), (40, 8), (54, 8), (61, 8), (62, 8)])
    parallax(level, "GrasslandParallax")
    return level


if __name__ == "__main__":
    level5().write("assets/scenes/Level5.tmj", TILESET)
