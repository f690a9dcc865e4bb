#!/usr/bin/env python3
"""Writes assets/scenes/Level33.tmj, LEVEL 30: climbing over spikes.

A wall climbed by wall jumps rises out of a spiked shaft, so the climb starts with a jump from the floor's edge
onto the wall; on top, a wide spiked pit is crossed on two orbs in a row, the second taken on the way down from
the first; below the far ledge a chaser waits on the floor, its bounce leads to a jump over a spiked gap, and a
spring pad throws the runner into an orb over it, whose lift reaches the goal's ledge seven tiles up. Wall jumps
(LEVEL 3), pads (LEVEL 4), orbs (LEVEL 5) and chasers (LEVEL 13) were each met alone.
Run from the repository root: python3 tools/maps/level_Level33.py
"""
from backdrop import parallax
from levels import TILESET, Level


def level33():
    level = Level(94, 24)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 16, 0, 3)      # start floor
    level.solid(16, 19, 0, 1)     # the shaft, spiked: the climb starts with a jump onto the wall
    level.solid(19, 31, 0, 11)    # the wall, eight tiles up
    level.solid(31, 43, 0, 6)     # the orbs' pit, spiked
    level.solid(43, 52, 0, 11)    # the far ledge
    level.solid(52, 64, 0, 5)     # the chaser's floor
    level.solid(64, 67, 0, 2)     # a spiked gap
    level.solid(67, 76, 0, 5)
    level.solid(76, 92, 0, 12)    # the goal's ledge, seven tiles up: the pad and the orb over it reach it
    level.solid(92, 94, 0, top)

    level.start(4, 3)
    level.coins([8], 3.5)
    level.spikes([16, 17, 18], 1)
    level.coins([18.6], 6.5)
    level.coins([18.6], 9.5)
    level.spikes(range(31, 43), 6)
    # Over the pit the camera stands back to show the spikes, both orbs and the far ledge at once.
    level.view("Orbs", 29, 45, 6, top, 37, 12)
    level.add("JumpOrb", "elements/JumpOrb", 34, 13.5)
    level.add("JumpOrb", "elements/JumpOrb", 39.5, 13.5)
    level.coins([37], 16)
    level.coins([42.5], 16.3)
    level.add("Chaser", "enemies/Chaser", 58, 5.5)
    level.coins([59], 7.5)        # on the bounce off the chaser
    level.spikes([64, 65, 66], 2)
    level.coins([65.5], 8.5)
    level.add("Jumper", "elements/Jumper", 74.5, 5.5)
    level.coins([75.6], 9.5)
    level.add("JumpOrb", "elements/JumpOrb", 75.6, 12)
    level.finish(87.5, 12, 83, 79, 92)
    level.plants([(3, 3), (13, 3), (20, 11), (28, 11), (45, 11), (50, 11), (54, 5), (69, 5), (78, 12), (90, 12), (91, 12)])
    parallax(level)
    return level


if __name__ == "__main__":
    level33().write("assets/scenes/Level33.tmj", TILESET)
