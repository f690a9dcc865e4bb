#!/usr/bin/env python3
"""Writes assets/scenes/Level34.tmj, LEVEL 14: the turret walker, then with spikes and a spring pad.

A turret walker patrols a raised block over the start floor: its bullets fly over the head of a player who walks
under them, and a jump onto it switches its gun off. Then a spiked pit to jump, and a spring pad at the foot of the
goal's ledge, where a second turret walker patrols: the throw lands on it or beside it.
Run from the repository root: python3 tools/maps/level_Level34.py
"""
from backdrop import parallax
from levels import TILESET, Level


def level34():
    level = Level(60, 20)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 26, 0, 3)      # start floor
    level.solid(12, 20, 0, 4)     # a raised block: its walker's bullets fly over the floor
    level.solid(26, 30, 0, 1)     # a spiked pit
    level.solid(30, 38, 0, 3)     # the pad's floor
    level.solid(38, 58, 0, 8)     # the goal's ledge, five tiles up, patrolled by the second walker
    level.solid(58, 60, 0, top)

    level.start(4, 3)
    level.coins([8], 3.5)
    level.add("TurretWalker", "enemies/TurretWalker", 17, 4.5)
    level.coins([14], 6)
    level.spikes(range(26, 30), 1)
    level.coins([28], 5.5)
    level.add("Jumper", "elements/Jumper", 36.5, 3.5)
    level.add("LedgeWalker", "enemies/TurretWalker", 44, 8.5)
    level.coins([39], 9.5)
    level.finish(54.5, 8, 50, 48, 58)
    level.plants([(3, 3), (10, 3), (13, 4), (22, 3), (31, 3), (39, 8), (47, 8), (56, 8), (57, 8)])
    parallax(level)
    return level


if __name__ == "__main__":
    level34().write("assets/scenes/Level34.tmj", TILESET)
