#!/usr/bin/env python3
"""Writes assets/scenes/Level17.tmj, LEVEL 35, the last level before the boss: every kind of element in one long
run. A fan lifts the player onto a ledge a turret walker patrols, a shaft is climbed wall jump after wall jump,
two orbs in a row carry it over a wide spiked pit, a crumbling bridge with a gap in it and a platform cross two
more, and past a chaser a teleport pad sends it up onto the goal's ledge. Each was met alone in LEVEL 3 to
LEVEL 15 and most of them together since.

Run from the repository root: python3 tools/maps/level_Level17.py
"""
from backdrop import parallax
from flow_course import prop
from levels import TILESET, Level


def level17():
    level = Level(120, 32)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 14, 0, 3)      # start floor
    level.solid(14, 26, 0, 8)     # five tiles up: the fan's air lifts onto it
    level.solid(26, 30, 0, 5)     # the shaft's floor
    level.solid(26, 27, 13, top)  # a hanging wall closing the shaft on the left
    level.solid(30, 38, 0, 18)    # the wall climbed by wall jumps, thirteen tiles high
    level.solid(38, 50, 0, 14)    # the orbs' pit, spiked
    level.solid(50, 56, 0, 18)
    level.solid(56, 64, 0, 15)    # spikes under the bridge
    level.solid(64, 68, 0, 18)
    level.solid(68, 78, 0, 15)    # the platform's pit, spiked
    level.solid(78, 86, 0, 18)    # the chaser's floor
    level.solid(86, 88, 0, top)   # a wall up to the top of the level: only the pad gets past it
    level.solid(88, 101, 0, 23)   # the high ledge
    level.solid(101, 106, 0, 20)  # a spiked gap and the last bridge
    level.solid(106, 118, 0, 23)  # the goal's floor
    level.solid(118, 120, 0, top)

    level.start(4, 3)
    level.coins([8], 3.5)
    level.add("Fan", "elements/Fan", 13.3, 3.5)
    level.add("TurretWalker", "enemies/TurretWalker", 24, 8.5)
    level.coins([24.5], 11)
    level.coins([29.65], 10)
    level.coins([29.65], 15)
    level.spikes(range(38, 50), 14)
    level.add("JumpOrb", "elements/JumpOrb", 41.5, 21)
    level.add("JumpOrb", "elements/JumpOrb", 46, 22.5)
    level.view("Orbs", 36, 51, 14, top, 44, 20)
    level.follow("FollowFrom51", 51, 118)
    level.coins([43.8], 23.5)
    level.coins([48.2], 24.5)
    for x in (56, 57, 58, 61, 62, 63):
        level.add("CrackingBlock", "elements/CrackingBlock", x + 0.5, 17.5)
    level.spikes(range(56, 64), 15)
    level.coins([59.5], 20)
    level.spikes(range(68, 78), 15)
    level.add("Platform", "elements/MovingPlatform", 70, 18 - 0.375,
              properties=[prop("MovingPlatform.speed", "float", 4)])
    level.coins([73], 19)
    level.add("Chaser", "enemies/Chaser", 83, 18.5)
    level.coins([83], 21.3)
    level.teleports("A", (85.69, 18), (89.5, 23))
    # A ghost dashes over the gap at the height of a jump: standing at the edge under it is safe, and the jump
    # onto the crumbling bridge waits until it has dashed back over the runner's head.
    for x in (103, 104, 105):
        level.add("CrackingBlock", "elements/CrackingBlock", x + 0.5, 22.5)
    level.spikes(range(101, 106), 20)
    level.add("Ghost", "enemies/Ghost", 105, 25.2)
    level.finish(113.5, 23, 110, 106, 118)
    level.plants([(3, 3), (11, 3), (16, 8), (24, 8), (28, 5), (33, 18), (52, 18), (66, 18), (80, 18), (91, 23), (96, 23), (108, 23), (116, 23), (117, 23)])
    parallax(level, "backgrounds/RuinsParallax")
    return level


if __name__ == "__main__":
    level17().write("assets/scenes/Level17.tmj", TILESET)
