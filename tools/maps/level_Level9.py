#!/usr/bin/env python3
"""Writes assets/scenes/Level9.tmj, LEVEL 28: a long fast run strung with coins.

Nothing here is new; what is asked is to keep running. Coins lie along every floor and on the arc of every jump:
spikes to jump, a bridge of cracking blocks over spikes that must be crossed without stopping, an upright pad onto
a ledge, a tilted pad over a wide spiked gap, two orbs in a row over a wide spiked pit, a fan up the last wall and
the goal.
Run from the repository root: python3 tools/maps/level_Level9.py
"""
from backdrop import parallax
from levels import TILESET, Level


def level9():
    level = Level(150, 24)
    top = level.top
    level.solid(0, 2, 0, top)
    level.solid(2, 30, 0, 3)
    level.solid(30, 40, 0, 1)     # spikes under the first bridge
    level.solid(40, 50, 0, 3)
    level.solid(50, 62, 0, 8)     # five tiles up: the pad throws onto it
    level.solid(62, 69, 0, 5)     # the tilted pad's gap, spiked
    level.solid(69, 88, 0, 8)
    level.solid(88, 102, 0, 6)    # the orbs' pit, spiked, too wide for one orb
    level.solid(102, 110, 0, 8)
    level.solid(110, 125, 0, 3)   # down again to the fan
    level.solid(125, 148, 0, 8)   # the last wall, five tiles up: the fan lifts onto it
    level.solid(148, 150, 0, top)

    level.start(4, 3)
    level.coins([6, 7, 8, 9, 10, 11], 3.5)
    level.spikes([16, 17], 3)
    level.arc(13.5, 19.5, 3, 3)
    level.coins([22, 23, 24, 25], 3.5)
    for x in range(30, 40):
        level.add("CrackingBlock", "elements/CrackingBlock", x + 0.5, 2.5)
    level.spikes(range(30, 40), 1)
    level.coins([31, 33, 35, 37, 39], 3.5)
    level.add("Jumper", "elements/Jumper", 48.5, 3.5)
    level.coins([50.5], 9.5)
    level.coins([53, 54, 55, 56], 8.5)
    level.add("JumperTilted", "elements/JumperTilted", 59.5, 8.5)
    level.spikes(range(62, 69), 5)
    level.view("Gap", 58, 71, 3, level.top, 65, 11)
    # The area entered last keeps the camera, so past the gap an area of its own takes up the following again.
    level.follow("RunArea", 71, 136)
    level.coins([63, 66], 15.5)
    level.coins([76, 77, 78, 79], 8.5)
    level.spikes([82], 8)
    level.coins([82.5], 10.5)
    level.spikes(range(88, 102), 6)
    level.add("JumpOrb", "elements/JumpOrb", 91.5, 10.5)
    level.coins([90], 11.5)
    level.coins([93.5], 12.5)
    level.add("JumpOrb", "elements/JumpOrb", 96, 11)
    level.coins([99], 13.5)
    level.coins([104, 105, 106], 8.5)
    level.coins([114, 115, 116, 117], 3.5)
    level.add("Fan", "elements/Fan", 124.3, 3.5)
    level.coins([124.3], 6.5)
    level.coins([130], 8.5)
    level.finish(143.5, 8, 139, 136, 148)
    level.plants([(3, 3), (12, 3), (27, 3), (42, 3), (46, 3), (52, 8), (60, 8), (75, 8), (86, 8), (103, 8), (108, 8),
                  (112, 3), (121, 3), (127, 8), (134, 8), (146, 8), (147, 8)])
    parallax(level)
    return level


if __name__ == "__main__":
    level9().write("assets/scenes/Level9.tmj", TILESET)
