#!/usr/bin/env python3
"""Writes assets/scenes/Level23.tmj, LEVEL 12: the walking enemy.

A walker patrols a shallow dip right after the start, where a jump lands on it or over it and a mistake costs a
few seconds; a second walker patrols a raised block to be stomped on the way over; a last spike stands before the goal.
Run from the repository root: python3 tools/maps/level_Level23.py
"""
from backdrop import parallax
from levels import TILESET, Level


def level23():
    level = Level(58, 20)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 14, 0, 3)      # start floor
    level.solid(14, 22, 0, 2)     # a dip one tile deep: its walker turns at both sides
    level.solid(22, 30, 0, 3)
    level.solid(30, 36, 0, 4)     # a raised block, its walker turning at its ledges
    level.solid(36, 56, 0, 3)
    level.solid(56, 58, 0, top)

    level.start(4, 3)
    level.coins([7, 9], 3.5)
    level.add("Walker", "enemies/Walker", 16, 2.5)
    level.coins([20.5], 5)
    level.add("BlockWalker", "enemies/Walker", 32, 4.5)
    level.coins([31], 6)
    level.spikes([44], 3)
    level.coins([44.5], 5.5)
    level.finish(52.5, 3, 48, 45, 56)
    level.plants([(3, 3), (11, 3), (24, 3), (28, 3), (38, 3), (41, 3), (54, 3), (55, 3)])
    parallax(level)
    return level


if __name__ == "__main__":
    level23().write("assets/scenes/Level23.tmj", TILESET)
