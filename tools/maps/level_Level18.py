#!/usr/bin/env python3
"""Writes assets/scenes/Level18.tmj, LEVEL 23: enemies over spikes. A walker patrols an island in a wide spiked
pit: the jump onto the island lands on it, and the stomp's bounce carries the player over the rest of the pit. A
ghost dashes back and forth over a second spiked pit, so the jump across goes just as it has come back to the near
wall, ahead of its next dash. A turret walker patrols a raised block firing over the floor: the player waits
against the block for a bullet to pass and jumps onto it. A chaser holds a short ledge over a last spiked pit,
under the goal's ledge, and the bounce off it is the way up. Walkers, chasers, turret walkers and ghosts were met
alone in LEVEL 12 to LEVEL 15, where a mistake was cheap; here every one of them stands over spikes or in the way.

Run from the repository root: python3 tools/maps/level_Level18.py
"""
from backdrop import parallax
from levels import TILESET, Level


def level18():
    level = Level(84, 20)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 12, 0, 3)      # start floor
    level.solid(12, 22, 0, 1)     # a wide spiked pit
    level.solid(14, 19, 0, 3)     # the walker's island in it
    level.solid(22, 36, 0, 3)
    level.solid(36, 41, 0, 1)     # the ghost's pit, spiked
    level.solid(33, 34, 5, top)   # the ghost's hall: walls hanging two tiles above the floor
    level.solid(44, 45, 5, top)
    level.solid(41, 58, 0, 3)
    level.solid(46, 54, 0, 4)     # a raised block the turret walker patrols, its bullets over the floor
    level.solid(58, 63, 0, 1)     # the last spiked pit
    level.solid(59, 63, 3, 5)     # a ledge over it, held by the chaser, two tiles up
    level.solid(63, 82, 0, 7)     # the goal's ledge, four tiles up: a bounce off the chaser reaches it
    level.solid(82, 84, 0, top)

    level.start(4, 3)
    level.coins([7], 3.5)
    level.spikes([12, 13, 19, 20, 21], 1)
    level.add("Walker", "enemies/Walker", 15.5, 3.5)
    level.coins([14], 5.5)
    level.coins([20.5], 5.5)     # on the bounce off the walker, over the spikes
    level.spikes(range(36, 41), 1)
    level.add("Ghost", "enemies/Ghost", 39, 6)
    level.coins([38.5], 5.5)
    level.add("TurretWalker", "enemies/TurretWalker", 50, 4.5)
    level.coins([47], 6)
    level.spikes(range(58, 63), 1)
    level.add("LedgeChaser", "enemies/Chaser", 61, 5.5)
    level.coins([62], 7.5)
    level.coins([70], 7.5)
    level.finish(78.5, 7, 74, 72, 82)
    level.plants([(3, 3), (10, 3), (17, 3), (27, 3), (33, 3), (42, 3), (47, 4), (56, 3), (66, 7), (73, 7), (80, 7), (81, 7)])
    parallax(level)
    return level


if __name__ == "__main__":
    level18().write("assets/scenes/Level18.tmj", TILESET)
