#!/usr/bin/env python3
"""Writes assets/scenes/Level13.tmj, LEVEL 27: a climb that chains the lifting elements.

A fan lifts the player onto a ledge five tiles up, a jump takes an orb over a spiked gap, a shaft is climbed by
wall jumps up to a high floor where two spikes are jumped, and a bridge of cracking blocks over a spiked pit
leads down into a pool, out of which a spring pad throws the player onto the goal's ledge. Each piece was met
alone in LEVEL 3 to LEVEL 9; here a mistake on one costs the climb before it.
Run from the repository root: python3 tools/maps/level_Level13.py
"""
from backdrop import parallax
from levels import TILESET, Level


def level13():
    level = Level(96, 30)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 14, 0, 3)
    level.solid(14, 21, 0, 8)     # five tiles up: only the fan's air lifts onto it
    level.solid(21, 28, 0, 6)     # the orb's gap, spiked, too wide for a jump alone
    level.solid(28, 40, 0, 8)     # the landing and the shaft's floor
    level.solid(34, 36, 11, 19)   # the hanging wall closing the shaft, three tiles above its floor
    level.solid(39, 52, 0, 18)    # the wall climbed by wall jumps, ten tiles up, and the high floor
    level.solid(52, 58, 0, 15)    # the bridge's pit, spiked
    level.solid(58, 64, 0, 18)
    level.solid(64, 68, 0, 11)    # down to the pool's bank
    level.solid(68, 76, 0, 9)     # the pool's bottom
    level.solid(76, 82, 0, 11)
    level.solid(82, 94, 0, 16)    # five tiles up: the pad throws onto it
    level.solid(94, 96, 0, top)
    level.pool(68, 76, 11)

    level.start(4, 3)
    level.coins([7, 9], 3.5)
    level.add("Fan", "elements/Fan", 13.3, 3.5)
    level.coins([13.3], 6.5)
    level.spikes(range(21, 28), 6)
    level.add("JumpOrb", "elements/JumpOrb", 24.5, 10.5)
    level.coins([23], 11.5)
    level.coins([26.5], 12.5)
    level.coins([38.5], 13)
    level.spikes([46, 47], 18)
    level.coins([47], 20.5)
    for x in range(52, 58):
        level.add("CrackingBlock", "elements/CrackingBlock", x + 0.5, 17.5)
    level.spikes(range(52, 58), 15)
    level.coins([55], 18.5)
    # From the bridge's end down to the pool the camera sinks to show where the drop lands.
    level.view("Drop", 60, 76, 9, top, 70, 14)
    level.coins([70.5, 73.5], 9.5)
    level.add("Jumper", "elements/Jumper", 80.5, 11.5)
    level.coins([82.5], 17.5)
    level.finish(89.5, 16, 85, 82, 94)
    level.plants([(3, 3), (10, 3), (16, 8), (20, 8), (29, 8), (32, 8), (41, 18), (44, 18), (50, 18), (60, 18),
                  (65, 11), (78, 11), (84, 16), (92, 16), (93, 16)])
    parallax(level, "backgrounds/RuinsParallax")
    return level


if __name__ == "__main__":
    level13().write("assets/scenes/Level13.tmj", TILESET)
