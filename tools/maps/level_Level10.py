#!/usr/bin/env python3
"""Writes assets/scenes/Level10.tmj, LEVEL 20: a sprint that never stops.

Everything is taken at a run, coins in lines along the way: a bridge of cracking blocks over spikes, an upright
pad thrown over onto a high ledge, an orb over a spiked pit, a second crumbling bridge up there, a step down onto a
walker's floor, a spiked pit to jump and the goal. Each piece was met alone in LEVEL 2 to LEVEL 12.
Run from the repository root: python3 tools/maps/level_Level10.py
"""
from backdrop import parallax
from levels import TILESET, Level


def spiked_bridge(level, x0, x1, floor, pit):
    """Cracking blocks from column x0 to x1 - 1 flush with a floor whose top is `floor`, spikes under them on the
    pit's floor, whose top is `pit`."""
    level.spikes(range(x0, x1), pit)
    for x in range(x0, x1):
        level.add("CrackingBlock", "elements/CrackingBlock", x + 0.5, floor - 0.5)


def level10():
    level = Level(92, 22)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 10, 0, 3)
    level.solid(10, 16, 0, 1)     # spikes under the first bridge
    level.solid(16, 22, 0, 3)
    level.solid(22, 32, 0, 8)     # five tiles up: only the pad reaches it
    level.solid(32, 39, 0, 6)     # the orb's pit, spiked
    level.solid(39, 46, 0, 8)
    level.solid(46, 52, 0, 6)     # spikes under the second bridge, up on the ledges
    level.solid(52, 60, 0, 8)
    level.solid(60, 74, 0, 5)     # a step down onto the walker's floor, a ledge at its end
    level.solid(74, 78, 0, 2)     # a spiked pit
    level.solid(78, 90, 0, 5)
    level.solid(90, 92, 0, top)

    level.start(4, 3)
    level.coins([6, 7, 8], 3.5)
    spiked_bridge(level, 10, 16, 3, 1)
    level.coins([11, 12, 13, 14, 15], 3.5)
    level.add("Jumper", "elements/Jumper", 20.5, 3.5)
    level.coins([20.5], 6.5)
    level.coins([23], 9.5)
    level.coins([25, 26, 27], 8.5)
    level.spikes(range(32, 39), 6)
    level.add("JumpOrb", "elements/JumpOrb", 35.5, 10.5)
    level.coins([34], 11.5)
    level.coins([37], 12.5)
    spiked_bridge(level, 46, 52, 8, 6)
    level.coins([47, 48.5, 50], 8.5)
    level.add("Walker", "enemies/Walker", 67.6, 5.5)
    level.coins([69], 7.7)        # on the bounce off the stomped walker
    level.spikes(range(74, 78), 2)
    level.coins([76], 8)
    level.coins([79, 80, 81, 82], 5.5)
    level.finish(85.5, 5, 80, 77, 90)
    level.plants([(3, 3), (8, 3), (17, 3), (24, 8), (30, 8), (40, 8), (44, 8), (54, 8), (58, 8), (62, 5),
                  (72, 5), (88, 5), (89, 5)])
    parallax(level)
    return level


if __name__ == "__main__":
    level10().write("assets/scenes/Level10.tmj", TILESET)
