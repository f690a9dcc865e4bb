#!/usr/bin/env python3
"""Writes assets/scenes/Level11.tmj, LEVEL 29: three coins, each at the end of a hard move.

A moving platform carries the player over a long spiked pit under a dashing ghost; a shaft over spikes is
climbed by wall jumps; on the high floor a walker comes the other way and is jumped, and a teleport pad against
a wall too high to climb sends the player down into the last room, where an orb over the gap in a bridge of
cracking blocks lifts a jump to the last coin. Each piece was met alone in LEVEL 3 to LEVEL 15.
Run from the repository root: python3 tools/maps/level_Level11.py
"""
from backdrop import parallax
from flow_course import prop
from levels import TILESET, Level


def level11():
    level = Level(96, 28)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 12, 0, 3)
    level.solid(12, 26, 0, 1)     # the platform's pit, spiked
    level.solid(26, 32, 0, 3)
    level.solid(32, 35, 0, 1)     # the shaft's floor, spiked
    level.solid(29, 31, 6, 15)    # the hanging wall closing the shaft, three tiles above the floor
    level.solid(35, 56, 0, 15)    # the wall climbed by wall jumps and the high floor
    level.solid(56, 58, 0, top)   # a wall up to the top: only the pad gets past it
    level.solid(58, 70, 0, 3)     # the last room
    level.solid(70, 80, 0, 1)     # spikes under the bridge
    level.solid(80, 94, 0, 3)
    level.solid(94, 96, 0, top)

    level.start(4, 3)
    level.spikes(range(12, 26), 1)
    level.add("Platform", "elements/MovingPlatform", 18.5, 3 - 0.375,
              properties=[prop("MovingPlatform.speed", "float", 4)])
    level.add("Ghost", "enemies/Ghost", 19, 6.5)
    level.coins([19], 4)
    level.spikes(range(32, 35), 1)
    level.coins([34.5], 11)
    level.add("Walker", "enemies/Walker", 52, 15.5)
    level.teleports("A", (55.69, 15), (60, 3))
    for x in [70, 71, 72, 73, 77, 78, 79]:
        level.add("CrackingBlock", "elements/CrackingBlock", x + 0.5, 2.5)
    level.spikes(range(70, 80), 1)
    level.add("JumpOrb", "elements/JumpOrb", 75.5, 6)
    level.coins([75.5], 7.5)
    level.finish(88.5, 3, 84, 81, 94)
    level.plants([(3, 3), (9, 3), (27, 3), (37, 15), (42, 15), (53, 15), (62, 3), (66, 3), (82, 3), (92, 3),
                  (93, 3)])
    parallax(level, "backgrounds/RuinsParallax")
    return level


if __name__ == "__main__":
    level11().write("assets/scenes/Level11.tmj", TILESET)
