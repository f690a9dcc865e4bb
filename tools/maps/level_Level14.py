#!/usr/bin/env python3
"""Writes assets/scenes/Level14.tmj, LEVEL 24: over the spikes by air. A tilted pad throws the player over a wide
spiked pit, an orb carries it over a second, a fan lifts it onto a high ledge, wall jumps climb the last wall, and
on top a jump over a gap lands on a bridge of cracking blocks over a last row of spikes, to the goal; below every throw there
are spikes. Pads, orbs, fans and wall jumps were each met alone in LEVEL 3 to
LEVEL 9, where a miss was cheap, and the lifting ones together over safe floors in LEVEL 17.

Run from the repository root: python3 tools/maps/level_Level14.py
"""
from backdrop import parallax
from flow_course import LIFT
from levels import TILESET, Level


def level14():
    level = Level(76, 24)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 12, 0, 3)      # start floor
    level.solid(12, 19, 0, 1)     # the pad's pit, spiked
    level.solid(19, 26, 0, 3)
    level.solid(26, 33, 0, 1)     # the orb's pit, spiked
    level.solid(33, 40, 0, 3)
    level.solid(40, 48, 0, 8)     # five tiles up: only the fan's air reaches it
    level.solid(43, 45, 12, 16)   # a hanging wall closing the climb's shaft
    level.solid(48, 55, 0, 16)    # the last wall, eight tiles up, climbed by wall jumps
    level.solid(55, 63, 0, 13)    # spikes under a gap and a bridge of cracking blocks
    level.solid(63, 74, 0, 16)    # the goal's ledge
    level.solid(74, 76, 0, top)

    level.start(4, 3)
    level.add("JumperTilted", "elements/JumperTilted", 9.5, 3.5)
    # From the pad to the far side of the pit the camera stands back to show the whole throw, then follows again.
    level.view("Pit", 8, 20, -LIFT, top, 15, 7)
    level.follow("FollowOnArea", 20, level.width)
    level.spikes(range(12, 19), 1)
    level.coins([15], 11)
    level.spikes(range(26, 33), 1)
    level.add("JumpOrb", "elements/JumpOrb", 29.5, 5.5)
    level.coins([31.5], 7.5)
    level.add("Fan", "elements/Fan", 39.3, 3.5)
    level.coins([39.3], 6.5)
    level.coins([47.5], 12)
    for x in range(57, 63):
        level.add("CrackingBlock", "elements/CrackingBlock", x + 0.5, 15.5)
    level.spikes(range(55, 63), 13)
    level.coins([56], 18.5)
    level.finish(69.5, 16, 65, 62, 74)
    level.plants([(3, 3), (10, 3), (20, 3), (25, 3), (34, 3), (41, 8), (46, 8), (50, 16), (64, 16), (72, 16), (73, 16)])
    parallax(level)
    return level


if __name__ == "__main__":
    level14().write("assets/scenes/Level14.tmj", TILESET)
