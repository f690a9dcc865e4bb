#!/usr/bin/env python3
"""Writes assets/scenes/Level25.tmj, LEVEL 34: water and the enemies that wait around it. A ghost dashes over a
pool, so the swim along its bottom ends with a jump out made once the ghost has dashed away; a chaser runs at the
player on the far bank and is jumped; a teleport pad against a wall too high to climb sends the player up into
a hall where it waits at a spiked pit's edge for a platform to ride across to the goal. Water came alone in
LEVEL 7, platforms in LEVEL 8, teleports in LEVEL 10, chasers in LEVEL 13, ghosts in LEVEL 15.

Run from the repository root: python3 tools/maps/level_Level25.py
"""
from backdrop import parallax
from flow_course import prop
from levels import TILESET, Level


def level25():
    level = Level(72, 26)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 12, 0, 3)      # start floor
    level.solid(12, 28, 0, 1)     # the pool's bottom
    level.solid(21, 22, 5, top)   # the ghost's hall hangs over the pool's end and the bank's edge
    level.solid(28, 29, 5, top)
    level.solid(28, 40, 0, 3)     # the far bank, the chaser's
    level.solid(40, 42, 0, top)   # a wall up to the top of the level: only the pad gets past it
    level.solid(42, 48, 0, 11)    # the upper hall's start
    level.solid(48, 58, 0, 9)     # the platform's pit, spiked
    level.solid(58, 70, 0, 11)    # the goal's floor
    level.solid(70, 72, 0, top)
    level.pool(12, 28, 3)

    level.start(4, 3)
    level.coins([8], 3.5)
    level.add("Ghost", "enemies/Ghost", 25, 4.9)
    level.coins([16, 24], 1.5)
    level.add("Chaser", "enemies/Chaser", 36, 3.5)
    level.coins([35], 6)
    level.teleports("A", (39.69, 3), (43.5, 11))
    level.spikes(range(48, 58), 9)
    level.add("Platform", "elements/MovingPlatform", 50, 11 - 0.375,
              properties=[prop("MovingPlatform.speed", "float", 3)])
    level.coins([53], 12)
    level.coins([61], 11.5)
    level.finish(65.5, 11, 61, 58, 70)
    level.plants([(3, 3), (10, 3), (29, 3), (33, 3), (44, 11), (46, 11), (60, 11), (68, 11), (69, 11)])
    parallax(level, "backgrounds/RuinsParallax")
    return level


if __name__ == "__main__":
    level25().write("assets/scenes/Level25.tmj", TILESET)
