#!/usr/bin/env python3
"""Writes assets/scenes/Level4.tmj, LEVEL 19: the long climb, the lifts one after another.

A spike on the start floor, then a shaft whose ten-tile wall is climbed by wall jumps; on top an orb carries the
player over a spiked pit, steps lead down into a pool with coins on its bottom, a fan at the far floor's end lifts
onto a high ledge, a tilted pad throws over a wide gap (an upright pad on its floor throws a short throw back up),
a walker patrols a dip, and two spikes stand before the goal. Every piece was met alone in LEVEL 2 to LEVEL 12.
Run from the repository root: python3 tools/maps/level_Level4.py
"""
from backdrop import parallax
from levels import TILESET, Level


def level4():
    level = Level(118, 26)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 21, 0, 3)      # start floor, the shaft's floor at its end
    level.solid(16, 18, 6, 17)    # the shaft's hanging wall, three tiles above the floor
    level.solid(21, 34, 0, 13)    # the wall to climb, ten tiles high
    level.solid(34, 41, 0, 11)    # the orb's pit, spiked, two tiles down
    level.solid(41, 47, 0, 13)
    level.solid(47, 53, 0, 8)     # a step down to the pool
    level.solid(53, 62, 0, 1)     # the pool's bottom
    level.solid(62, 68, 0, 3)
    level.solid(68, 78, 0, 8)     # five tiles up: the fan's air lifts onto it
    level.solid(78, 85, 0, 3)     # the gap's floor under the tilted pad's throw
    level.solid(85, 90, 0, 8)
    level.solid(90, 98, 0, 7)     # the walker's dip, one tile deep
    level.solid(98, 116, 0, 8)
    level.solid(116, 118, 0, top)
    level.pool(53, 62, 3)

    level.start(4, 3)
    level.coins([7, 8, 9], 3.5)
    level.spikes([12], 3)
    level.coins([12.5], 5.5)
    level.coins([20.5], 6)        # up the climb, where the climber hugs the wall
    level.coins([20.5], 8.5)
    level.coins([20.5], 11)
    level.coins([25, 27, 29], 13.5)
    level.spikes(range(34, 41), 11)
    level.add("JumpOrb", "elements/JumpOrb", 37.5, 15.5)
    level.coins([36], 16.5)
    level.coins([39.5], 17.5)
    level.coins([44], 13.5)
    level.coins([52], 8.5)
    level.coins([58, 59.5, 61], 1.5)
    level.add("Fan", "elements/Fan", 67.3, 3.5)
    level.coins([67.3], 6.5)
    level.add("JumperTilted", "elements/JumperTilted", 75.5, 8.5)
    # From the tilted pad to the far side of the gap the camera stands back to show the whole throw.
    level.view("Gap", 74, 86, 3, top, 81, 10.3)
    for x, y in ((79.5, 15.8), (81, 16.35), (82.5, 15.55)):  # along the throw
        level.coins([x], y)
    level.add("Jumper", "elements/Jumper", 81.5, 3.5)
    level.add("Walker", "enemies/Walker", 93, 7.5)
    level.coins([94], 10)
    level.spikes([104, 105], 8)
    level.coins([105], 10.5)
    level.coins([108, 109, 110, 111], 8.5)
    level.finish(113.5, 8, 106, 104, 116)
    level.plants([(3, 3), (10, 3), (19, 3), (22, 13), (32, 13), (42, 13), (48, 8), (63, 3), (65, 3), (70, 8),
                  (86, 8), (99, 8), (102, 8), (114, 8), (115, 8)])
    parallax(level)
    return level


if __name__ == "__main__":
    level4().write("assets/scenes/Level4.tmj", TILESET)
