#!/usr/bin/env python3
"""Writes assets/scenes/Level19.tmj, LEVEL 13: the chaser, and stomping as a way up.

A chaser waits in a pit between two low walls: it runs at the player who drops in, and a jump onto it flattens
it, with a floor all round so nothing else can hurt. A second chaser holds a short ledge over a spiked pit, below the
goal's ledge: a jump lands on it and its bounce carries the player on up.
Run from the repository root: python3 tools/maps/level_Level19.py
"""
from backdrop import parallax
from levels import TILESET, Level


def level19():
    level = Level(58, 20)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 12, 0, 3)      # start floor
    level.solid(12, 14, 0, 5)     # low wall into the chaser's pit
    level.solid(14, 25, 0, 3)     # the pit's floor
    level.solid(25, 27, 0, 5)     # low wall out of it
    level.solid(27, 32, 0, 3)
    level.solid(32, 37, 0, 1)     # a spiked pit
    level.solid(33, 37, 3, 5)     # a ledge over it against the goal's ledge, two tiles up, held by the second chaser
    level.solid(37, 56, 0, 7)     # the goal's ledge, four tiles up: a bounce off the chaser reaches it
    level.solid(56, 58, 0, top)

    level.start(4, 3)
    level.coins([7], 3.5)
    level.add("Chaser", "enemies/Chaser", 16, 3.5)
    level.coins([20], 4)
    level.spikes(range(32, 37), 1)
    level.add("LedgeChaser", "enemies/Chaser", 35, 5.5)
    level.coins([36], 7.5)
    level.coins([44], 7.5)
    level.finish(52.5, 7, 48, 46, 56)
    level.plants([(3, 3), (10, 3), (14, 3), (24, 3), (28, 3), (40, 7), (47, 7), (54, 7), (55, 7)])
    parallax(level)
    return level


if __name__ == "__main__":
    level19().write("assets/scenes/Level19.tmj", TILESET)
