#!/usr/bin/env python3
"""Writes assets/scenes/Level35.tmj, LEVEL 31: under fire.

A turret on the start's wall fires low over a pool: the bottom of the pool is safe, the jump out of it must fall
between two shots, and the floor beyond it runs under the bullets to a hanging block that stops them. A fan
there lifts the player onto a ledge a walker patrols, and from its end a moving platform carries it over a
spiked pit to the goal's ledge, where a chaser waits in a dip: jumped over, it follows, and the jump out of the
dip must come before it arrives. Water (LEVEL 7), turrets (LEVEL 11), fans (LEVEL 6), walkers (LEVEL 12),
platforms (LEVEL 8) and chasers (LEVEL 13) were each met alone.
Run from the repository root: python3 tools/maps/level_Level35.py
"""
from backdrop import parallax
from flow_course import prop
from levels import TILESET, Level


def level35():
    level = Level(96, 22)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 12, 0, 3)      # start floor
    level.solid(12, 22, 0, 1)     # the pool's bottom, two tiles down
    level.solid(22, 31, 0, 3)     # the floor under the bullets
    level.solid(26, 28, 5, 10)    # a hanging block: the turret's bullets burst on it
    level.solid(31, 50, 0, 8)     # five tiles up: the fan's air lifts onto it
    level.solid(50, 62, 0, 4)     # the platform's pit, spiked
    level.solid(62, 70, 0, 8)     # the goal's ledge
    level.solid(70, 77, 0, 6)     # a dip in it, two tiles deep, where a chaser waits
    level.solid(77, 94, 0, 8)
    level.solid(94, 96, 0, top)
    level.pool(12, 22, 3)

    level.start(4, 3)
    level.add("WallTurret", "elements/Turret", 2.5, 4.6)
    level.coins([15, 18.5], 1.5)
    level.add("Fan", "elements/Fan", 30.3, 3.5)
    level.coins([30.3], 6.5)
    level.add("Walker", "enemies/Walker", 36, 8.5)
    level.coins([43], 11)          # over the walker, at the top of the jump onto it
    # Set off against the pit's near side, the platform turns at once and shuttles over the spikes, its riding
    # surface level with the ledges.
    level.add("Platform", "elements/MovingPlatform", 51.5, 8 - 0.375,
              properties=[prop("MovingPlatform.speed", "float", 4.2)])
    level.spikes(range(50, 62), 4)
    level.coins([56], 9)
    level.add("Chaser", "enemies/Chaser", 75, 6.5)
    level.coins([72.5], 10.5)
    level.finish(88.5, 8, 83, 80, 94)
    level.plants([(3, 3), (10, 3), (23, 3), (29, 3), (33, 8), (47, 8), (64, 8), (71, 6), (80, 8), (86, 8), (92, 8), (93, 8)])
    parallax(level, "backgrounds/RuinsParallax")
    return level


if __name__ == "__main__":
    level35().write("assets/scenes/Level35.tmj", TILESET)
