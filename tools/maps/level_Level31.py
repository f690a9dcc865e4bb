#!/usr/bin/env python3
"""Writes assets/scenes/Level31.tmj, LEVEL 18: the moving elements in one run. A platform carries the player over
a spiked pit, a bridge of cracking blocks crumbles behind it over another, a turret at the bottom of a third pit
fires straight up between the jumps, a walker patrols the floor after it, and a teleport pad against a wall too
high to climb sends the player up onto the goal's ledge. Each was met alone in an earlier level: platforms,
blocks, teleports and turrets in LEVEL 8 to LEVEL 11, the walker in LEVEL 12.

Run from the repository root: python3 tools/maps/level_Level31.py
"""
from flow_course import prop
from level_Level5 import parallax
from levels import TILESET, Level


def level31():
    level = Level(70, 22)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 12, 0, 3)
    level.solid(12, 22, 0, 1)     # the platform's pit, spiked
    level.solid(22, 26, 0, 3)
    level.solid(26, 32, 0, 1)     # spikes under the bridge
    level.solid(32, 40, 0, 3)
    level.solid(40, 44, 0, 1)     # the turret's pit, spiked
    level.solid(39, 45, 13, 15)   # a slab high over it that stops its bullets
    level.solid(44, 54, 0, 3)
    level.solid(54, 56, 0, top)   # a wall up to the top of the level: only the pad gets past it
    level.solid(56, 68, 0, 8)     # the goal's ledge
    level.solid(68, 70, 0, top)

    level.start(4, 3)
    level.coins([7, 9], 3.5)
    level.spikes(range(12, 22), 1)
    level.add("Platform", "elements/MovingPlatform", 16, 3 - 0.375,
              properties=[prop("MovingPlatform.speed", "float", 4)])
    level.coins([17], 4)
    level.coins([24], 3.5)
    for x in range(26, 32):
        level.add("CrackingBlock", "elements/CrackingBlock", x + 0.5, 2.5)
    level.spikes(range(26, 32), 1)
    level.coins([28, 30], 3.5)
    level.spikes([40, 41, 43], 1)
    up = level.add("PitTurret", "elements/Turret", 42, 1.5)
    level.objects[up - 1]["rotation"] = -90
    level.coins([42], 5.5)
    level.coins([48.5], 5.5)
    level.add("Walker", "enemies/Walker", 52, 3.5)
    level.teleports("A", (53.69, 3), (57.5, 8))
    level.coins([60, 61], 8.5)
    level.finish(64.5, 8, 60, 58, 68)
    level.plants([(3, 3), (10, 3), (23, 3), (34, 3), (38, 3), (46, 3), (51, 3), (59, 8), (66, 8), (67, 8)])
    parallax(level, "RuinsParallax")
    return level


if __name__ == "__main__":
    level31().write("assets/scenes/Level31.tmj", TILESET)
