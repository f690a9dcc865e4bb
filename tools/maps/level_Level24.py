#!/usr/bin/env python3
"""Writes assets/scenes/Level24.tmj, LEVEL 15: the dashing ghost.

A ghost dashes from wall to wall of a hall above the floor: walking under it is safe, coins lie on the floor
beneath it. In the second hall a walker patrols a step under another ghost: the jump onto the step waits until
the ghost has dashed away, and the walker is jumped (or stomped) beyond the ghost's reach.
Run from the repository root: python3 tools/maps/level_Level24.py
"""
from flow_course import prop
from levels import TILESET, Level


def level24():
    level = Level(62, 20)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 60, 0, 3)
    level.solid(13, 14, 5, top)   # the first hall's walls hang two tiles above the floor
    level.solid(24, 25, 5, top)
    level.solid(31, 43, 0, 4)     # a step the walker patrols, turning at its ends
    level.solid(30, 31, 6, top)   # the second hall's walls, two tiles above the step
    level.solid(44, 45, 6, top)
    level.solid(60, 62, 0, top)

    level.start(4, 3)
    level.add("Parallax", "backgrounds/GrasslandParallax", 0, -4,
              properties=[prop("BackgroundParallax.Camera", "object", 2)])
    level.coins([7, 9], 3.5)
    level.add("Ghost1", "enemies/Ghost", 18.5, 6)
    level.coins([16, 18.5, 21], 3.5)
    level.add("Walker", "enemies/Walker", 35, 4.5)
    level.add("Ghost2", "enemies/Ghost", 37, 7)
    level.coins([28], 3.5)
    level.coins([37], 4.5)
    level.coins([33.8], 6)        # on the jump onto the step, made once the ghost has dashed away
    level.coins([39.5], 6.5)
    level.coins([46, 49, 51], 3.5)
    level.finish(55.5, 3, 51, 48, 60)
    level.plants([(3, 3), (6, 3), (11, 3), (27, 3), (33, 4), (41, 4), (46, 3), (58, 3), (59, 3)])
    return level


if __name__ == "__main__":
    level24().write("assets/scenes/Level24.tmj", TILESET)
